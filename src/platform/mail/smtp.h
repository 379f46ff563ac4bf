#pragma once
// The mail module: a mail with an optional file attached, written as MIME and sent by SMTP
// (plain, STARTTLS or TLS from the start; AUTH PLAIN or LOGIN when a user is set).

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace mail {

enum class Sicherheit { Keine = 0, StartTls = 1, Tls = 2 };

struct Konto {
    QString server;
    int port = 25;
    Sicherheit sicherheit = Sicherheit::Keine;
    QString benutzer;   // empty: no login
    QString absender;   // the From address
};

struct Nachricht {
    QStringList an, cc, bcc;
    QString betreff, text;
    QString anhang;   // path of the attached file; empty: none
    // Send the text as quoted-printable even when the server takes 8-bit text.
    bool siebenBit = false;
};

struct Ergebnis {
    bool ok = false;
    QString fehler;   // what failed, with the server's answer
};

// Addresses joined by "," or ";" as the windows keep them; blanks trimmed, empty ones dropped.
QStringList adressenZerlegen(const QString& text);

// The message as it goes after DATA (lines ended by CR LF, not yet dot-stuffed). Bcc is not
// written. `achtBit`: the text may go as 8-bit UTF-8.
QByteArray mimeNachricht(const Nachricht& n, const QString& absender, const QDateTime& zeit, bool achtBit);

// Sends and waits for the server (at most `wartezeitMs` per answer).
Ergebnis senden(const Konto& konto, const QString& passwort, const Nachricht& n, int wartezeitMs = 30000);

}  // namespace mail
