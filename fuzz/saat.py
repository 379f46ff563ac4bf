#!/usr/bin/env python3
"""Seeds for one fuzz target from the sample data and the program's own texts.

saat.py <target> <source folder> <seed folder>
"""
import glob
import io
import os
import re
import struct
import sys
import zipfile

ziel, quellen, saat = sys.argv[1], sys.argv[2], sys.argv[3]
n = 0


def ablegen(inhalt):
    global n
    if isinstance(inhalt, str):
        inhalt = inhalt.encode("utf-8")
    n += 1
    with open(os.path.join(saat, "%05d" % n), "wb") as f:
        f.write(inhalt)


def lesen(pfad):
    with open(pfad, encoding="utf-8", errors="replace") as f:
        return f.read()


def quelltexte(*muster):
    for m in muster:
        for pfad in glob.glob(os.path.join(quellen, m), recursive=True):
            yield lesen(pfad)


def literale(text):
    """The string literals of a C++ text, with their escapes undone as far as seeds need."""
    for m in re.finditer(r'"((?:[^"\\\n]|\\.)*)"', text):
        yield m.group(1).replace('\\"', '"').replace("\\\\", "\\").replace("\\r", "\r").replace("\\n", "\n").replace("\\t", "\t")


def sql_anweisungen(text):
    """Statements of an SQL file, one per ";" at a line end, comments dropped."""
    ohne = "\n".join(z for z in text.splitlines() if not z.lstrip().startswith("--"))
    for a in re.split(r";\s*\n", ohne):
        if a.strip():
            yield a.strip()


if ziel == "format":
    muster = {"", "#,##0.00", "###,###,##0.00", "0.00%", "#,##0.00 \\S;#,##0.00 \\H;0.00 \\±;0.00 \\±", "##0.00##",
              "0,,", "#.##", "dd.mm.yyyy", "ddd, dd. mmm yyyy hh:nn:ss", "yyyymmdd", "ww/q/y/w", "General Date",
              "Long Date", "Medium Date", "Short Date", "Long Time", "Medium Time", "Short Time", "General Number",
              "Currency", "Fixed", "Standard", "Percent", "Yes/No", "True/False", "On/Off", "\\E\\i\\n;\\A\\u\\s",
              "\"Text\" 0;(0);\"null\";\"Null\"", "%0000000000000.000000000", "00:", "dddddd", "mmmm"}
    for text in quelltexte("src/**/*.cpp"):
        for m in re.finditer(r'Format\([^;]{0,120}?QStringLiteral\("((?:[^"\\]|\\.)*)"\)', text):
            muster.add(m.group(1).replace("\\\\", "\\"))
    werte = [bytes([0]) + struct.pack("<d", 1234.5), bytes([0]) + struct.pack("<d", -5.09e306),
             bytes([1]) + struct.pack("<q", 123456789), bytes([2]) + struct.pack("<q", 2460000),
             bytes([3]) + struct.pack("<q", 60000 << 20), bytes([4]) + struct.pack("<q", 3600000),
             bytes([5]) + struct.pack("<q", 1), bytes([6]) + bytes(8), bytes([7]) + struct.pack("<q", -42),
             bytes([9]) + struct.pack("<f", 0.1) + bytes(4)]
    for m in sorted(muster):
        for w in werte:
            ablegen(w + m.encode("utf-8"))
        ablegen(bytes([10]) + bytes(8) + "31.12.2024".encode() + b"\0" + m.encode("utf-8"))
        ablegen(bytes([10]) + bytes(8) + "1.234,5".encode() + b"\0" + m.encode("utf-8"))

elif ziel == "jetsql":
    gesehen = set()
    for text in quelltexte("src/**/*.cpp", "tests/platform/db/*.cpp", "tests/gridkit/*.cpp"):
        for l in literale(text):
            if re.match(r"\s*(SELECT|INSERT|UPDATE|DELETE|TRANSFORM|CREATE|ALTER|DROP)\b", l, re.I) and l not in gesehen:
                gesehen.add(l)
                ablegen(l)
    for pfad in [os.path.join(quellen, "data/schema.sql")]:
        for a in sql_anweisungen(lesen(pfad)):
            ablegen(a)
    for pfad in sorted(glob.glob(os.path.join(quellen, "data/beispiel/*.sql")))[:3]:
        for i, a in enumerate(sql_anweisungen(lesen(pfad))):
            if i < 20:
                ablegen(a)
    for b in ["Belegdatum >= #01-01-2024# AND Brutto Mod 7 = 1", "Buchungstext LIKE '*[M]iete*'",
              "(Buchungstext & Gegenkonto) LIKE '*O''B*' ", "Format(Brutto, '#,##0.00') = '1.190,00'"]:
        ablegen(b)
    # findings of earlier runs, kept so that every run tries them again
    for b in ["DELETE Konten.* FROM Konten, (SELECT KontoNr FROM Konten) AS x WHERE Konten.KontoNr = x.KontoNr",
              "UPDATE Konten LEFT JOIN Journal ON Konten.KontoNr = Journal.KontoNr "
              "SET Konten.Bezeichnung = (SELECT Max(Buchungstext) FROM Journal) WHERE Journal.LfdNr IS NULL"]:
        ablegen(b)

elif ziel == "ini":
    schluessel = set()
    for text in quelltexte("src/**/*.cpp"):
        for m in re.finditer(r'INI(?:Lesen|Schreiben)\([^,]*,\s*QStringLiteral\("([^"]+)"\),\s*QStringLiteral\("([^"]+)"\)', text):
            schluessel.add((m.group(1), m.group(2)))
    abschnitte = {}
    for a, s in sorted(schluessel):
        abschnitte.setdefault(a, []).append(s)
    ganz = ""
    for a, liste in abschnitte.items():
        ganz += "[%s]\r\n" % a + "".join("%s=%d\r\n" % (s, i) for i, s in enumerate(liste))
    ablegen(ganz)
    ablegen("\ufeff[FensterStatus]\nState=2\nTop=1e400\n; Kommentar\n[AlleMandanten]\nEAFormat=\"1\"\nLeer=\n")
    ablegen("[a]\nx = 'y'\n[A]\nX=z\n[b\n=ohne\n\n[ü]\nÄ=ö\r\n")

elif ziel == "rtf":
    for pfad in sorted(glob.glob(os.path.join(quellen, "data/beispiel/*.sql"))):
        for m in re.finditer(r"'(\{\\rtf(?:[^']|'')*)'", lesen(pfad)):
            ablegen(m.group(1).replace("''", "'"))
    ablegen("Zeile 1\r\nZeile 2\tTab\x01\x0b")
    ablegen("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset238 Arial;}}\\uc2\\u8364?? \\'80\\'0d\\'0a{\\*\\x y}\\par}")

elif ziel == "report":
    for pfad in sorted(glob.glob(os.path.join(quellen, "data/Reports/*"))):
        with open(pfad, "rb") as f:
            ablegen(f.read())

elif ziel == "zip":
    inhalt = lesen(os.path.join(quellen, "data/schema.sql")).encode("utf-8")[:3000]
    for art in (zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED):
        for namen in (["TORV001.MDB"], ["TORV001.MDB", "TORV002.MDB"], ["../TORV001.MDB"], ["ordner/TORV001.MDB"]):
            puffer = io.BytesIO()
            with zipfile.ZipFile(puffer, "w", art) as z:
                for name in namen:
                    z.writestr(name, inhalt)
            ablegen(puffer.getvalue())

elif ziel == "jetimport":
    for version, seite in ((0, 2048), (1, 4096), (2, 4096)):
        kopf = b"\x00\x01\x00\x00" + (b"Standard Jet DB" if version < 2 else b"Standard ACE DB") + b"\x00"
        kopf += bytes([version])
        for seiten in (1, 3):
            ablegen(kopf + bytes(seite * seiten - len(kopf)))
else:
    sys.exit("saat.py: unknown target " + ziel)
