#!/usr/bin/env python3
# A small SMTP server for tests: listens on a free loopback port, prints the port, and writes
# every message it receives as mailNNN.eml (the DATA as sent) and mailNNN.txt (envelope and login)
# into the folder given. EHLO offers AUTH PLAIN LOGIN and 8BITMIME.
import base64, os, socketserver, sys, threading

ordner = sys.argv[1]
zaehler = [0]
sperre = threading.Lock()


class Sitzung(socketserver.StreamRequestHandler):
    def antwort(self, text):
        self.wfile.write((text + "\r\n").encode())
        self.wfile.flush()

    def zeile(self):
        return self.rfile.readline().decode("utf-8", "replace").rstrip("\r\n")

    def handle(self):
        self.antwort("220 pruefstand ESMTP")
        absender, empfaenger, login = "", [], ""
        while True:
            befehl = self.rfile.readline()
            if not befehl:
                return
            befehl = befehl.decode("utf-8", "replace").rstrip("\r\n")
            gross = befehl.upper()
            if gross.startswith("EHLO"):
                self.wfile.write(b"250-pruefstand\r\n250-AUTH PLAIN LOGIN\r\n250 8BITMIME\r\n")
            elif gross.startswith("HELO"):
                self.antwort("250 pruefstand")
            elif gross.startswith("AUTH PLAIN"):
                teile = base64.b64decode(befehl.split()[2]).split(b"\0")
                login = teile[1].decode() + ":" + teile[2].decode()
                self.antwort("235 ok" if teile[2] == b"geheim" else "535 falsch")
            elif gross.startswith("AUTH LOGIN"):
                self.antwort("334 VXNlcm5hbWU6")
                benutzer = base64.b64decode(self.zeile()).decode()
                self.antwort("334 UGFzc3dvcmQ6")
                kennwort = base64.b64decode(self.zeile()).decode()
                login = benutzer + ":" + kennwort
                self.antwort("235 ok" if kennwort == "geheim" else "535 falsch")
            elif gross.startswith("MAIL FROM:"):
                absender, empfaenger = befehl[10:].strip(), []
                self.antwort("250 ok")
            elif gross.startswith("RCPT TO:"):
                empfaenger.append(befehl[8:].strip())
                self.antwort("250 ok")
            elif gross == "DATA":
                self.antwort("354 weiter")
                daten = b""
                while True:
                    z = self.rfile.readline()
                    if not z or z in (b".\r\n", b".\n"):
                        break
                    if z.startswith(b".."):
                        z = z[1:]
                    daten += z
                with sperre:
                    zaehler[0] += 1
                    name = os.path.join(ordner, "mail%03d" % zaehler[0])
                with open(name + ".tmp", "wb") as f:
                    f.write(daten)
                with open(name + ".txt", "w") as f:
                    f.write("MAIL FROM %s\nRCPT TO %s\nLOGIN %s\n" % (absender, " ".join(empfaenger), login))
                os.replace(name + ".tmp", name + ".eml")
                self.antwort("250 angenommen")
            elif gross == "QUIT":
                self.antwort("221 tschuess")
                return
            else:
                self.antwort("502 unbekannt")


socketserver.ThreadingTCPServer.allow_reuse_address = True
server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), Sitzung)
print(server.server_address[1], flush=True)
server.serve_forever()
