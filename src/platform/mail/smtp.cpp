/*
 * Turns a mail into MIME bytes and hands them to an SMTP server over a blocking socket. senden
 * checks account and recipients, reads the attachment, then drives one Sitzung through greeting,
 * EHLO, optional STARTTLS, optional login, sender, recipients, message and QUIT. The server's EHLO
 * answer helps decide how the text is encoded, so the message is built late in the conversation.
 * Inside Sitzung, antwort fills the capability list and the last answer, from which anmelden,
 * achtBitMoeglich and fehler draw.
 */
#include "platform/mail/smtp.h"
#include "platform/datei/arbeitsordner.h"

#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSslSocket>
#include <QTimeZone>

namespace mail {

namespace {

// Header values lose line breaks and other control characters, so that no text can add a header.
QString einzeilig(const QString& text)
{
    QString aus;
    aus.reserve(text.size());
    // Each control character becomes one space, so the length stays as reserved: "a\r\nBcc: x"
    // turns into "a  Bcc: x" on one line.
    for (const QChar c : text) aus += c.unicode() < 0x20 || c.unicode() == 0x7F ? QChar(u' ') : c;
    return aus;
}

bool nurAscii(const QByteArray& b)
{
    // The cast matters where char is signed: a byte such as 0xC3 would be negative there and pass
    // as ASCII. Empty input counts as ASCII.
    for (const char c : b)
        if (uchar(c) >= 0x80) return false;
    return true;
}

// RFC 2047 encoded words of at most 75 characters, cut between whole UTF-8 characters.
QByteArray kopfwert(const QString& text)
{
    const QString zeile = einzeilig(text);
    const QByteArray roh = zeile.toUtf8();
    if (nurAscii(roh)) return roh;
    QList<QByteArray> woerter;
    QByteArray stueck;
    for (int i = 0; i < zeile.size(); ++i) {
        QString zeichen(zeile[i]);
        // A surrogate pair is taken as one character, since half a pair has no UTF-8 form.
        if (zeile[i].isHighSurrogate() && i + 1 < zeile.size()) zeichen += zeile[++i];
        const QByteArray b = zeichen.toUtf8();
        // 45 bytes become 60 base64 characters; with the 12 of "=?UTF-8?B?" and "?=" a word has at
        // most 72.
        if (stueck.size() + b.size() > 45) {
            woerter << stueck;
            stueck.clear();
        }
        stueck += b;
    }
    if (!stueck.isEmpty()) woerter << stueck;
    QByteArray aus;
    for (const QByteArray& w : woerter) {
        // A line break followed by a blank continues the header; readers drop that blank between
        // two encoded words, so the text joins up again.
        if (!aus.isEmpty()) aus += "\r\n ";
        aus += "=?UTF-8?B?" + w.toBase64() + "?=";
    }
    return aus;
}

QByteArray zeilenCrLf(const QString& text)
{
    QString t = text;
    // CR LF must go first: were lone CRs replaced before it, one CR LF would count as two line
    // ends. "a\r\nb\rc" comes out as "a\r\nb\r\nc".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    t.replace(u'\n', QStringLiteral("\r\n"));
    return t.toUtf8();
}

QByteArray quotedPrintable(const QByteArray& text)
{
    QByteArray aus;
    const QList<QByteArray> zeilen = text.split('\n');
    for (int z = 0; z < zeilen.size(); ++z) {
        QByteArray zeile = zeilen[z];
        // The CR belongs to the line end, which is written anew below; left in, it would be
        // encoded as =0D.
        if (zeile.endsWith('\r')) zeile.chop(1);
        int laenge = 0;
        for (int i = 0; i < zeile.size(); ++i) {
            const uchar c = uchar(zeile[i]);
            // A blank or tab at the end of a line may be stripped in transport, so it is written
            // as =20 or =09.
            const bool amEnde = i == zeile.size() - 1;
            QByteArray teil;
            if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !amEnde)) teil = QByteArray(1, char(c));
            else teil = "=" + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
            // 75 characters leave room for the "=" of a soft break, giving 76 at most. The check
            // comes before a whole unit is added, so an escape such as =C3 is not torn apart.
            if (laenge + teil.size() > 75) {
                aus += "=\r\n";
                laenge = 0;
            }
            aus += teil;
            laenge += teil.size();
        }
        if (z + 1 < zeilen.size()) aus += "\r\n";
    }
    return aus;
}

QByteArray base64Zeilen(const QByteArray& daten)
{
    const QByteArray b = daten.toBase64();
    QByteArray aus;
    // 76 characters hold 57 bytes. The last line gets its CR LF too, so the closing boundary
    // starts on a line of its own; empty data gives no line.
    for (int i = 0; i < b.size(); i += 76) aus += b.mid(i, 76) + "\r\n";
    return aus;
}

QByteArray dateiTyp(const QString& datei)
{
    // Judged by the last suffix, in upper or lower case: "Liste.2.PDF" counts as pdf. The content
    // is not looked at.
    const QString endung = QFileInfo(datei).suffix().toLower();
    if (endung == u"pdf") return "application/pdf";
    if (endung == u"xml") return "application/xml";
    if (endung == u"rtf") return "application/rtf";
    if (endung == u"xls" || endung == u"xlsx") return "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
    if (endung == u"htm" || endung == u"html") return "text/html";
    if (endung == u"txt" || endung == u"csv") return "text/plain";
    return "application/octet-stream";
}

// A file name parameter: plain when it is printable ASCII, else RFC 2231 UTF-8.
QByteArray dateinameParameter(const QString& name)
{
    const QByteArray roh = einzeilig(name).toUtf8();
    bool einfach = nurAscii(roh);
    // A quote or backslash would need escaping between quotes, so such a name is percent-encoded
    // as well. "Prüfung.pdf" becomes filename*=UTF-8''Pr%C3%BCfung.pdf.
    for (const char c : roh)
        if (c == '"' || c == '\\') einfach = false;
    if (einfach) return "filename=\"" + roh + "\"";
    return "filename*=UTF-8''" + roh.toPercentEncoding();
}

QByteArray adressliste(const QStringList& adressen)
{
    QStringList bereinigt;
    for (const QString& a : adressen) bereinigt << einzeilig(a);
    return bereinigt.join(QStringLiteral(", ")).toUtf8();
}

// Gives the part's own headers, the blank line and the text. Text beyond ASCII goes raw only with
// achtBit, which senden must also have announced to the server as BODY=8BITMIME.
QByteArray textTeil(const Nachricht& n, bool achtBit)
{
    const QByteArray text = zeilenCrLf(n.text);
    QByteArray aus = "Content-Type: text/plain; charset=UTF-8\r\n";
    if (nurAscii(text)) return aus + "Content-Transfer-Encoding: 7bit\r\n\r\n" + text;
    if (achtBit) return aus + "Content-Transfer-Encoding: 8bit\r\n\r\n" + text;
    return aus + "Content-Transfer-Encoding: quoted-printable\r\n\r\n" + quotedPrintable(text);
}

// One SMTP conversation over a socket that waits for each answer.
class Sitzung {
public:
    explicit Sitzung(int warten) : m_warten(warten) {}

    // With Tls the handshake comes before the server's first word; otherwise its greeting is read
    // unencrypted. Either way commands may start only after the 220.
    bool verbinden(const Konto& k)
    {
        if (k.sicherheit == Sicherheit::Tls) {
            m_s.connectToHostEncrypted(k.server, quint16(k.port));
            if (!m_s.waitForEncrypted(m_warten)) return fehler(QStringLiteral("Keine verschlüsselte Verbindung zu %1:%2").arg(k.server).arg(k.port));
        } else {
            m_s.connectToHost(k.server, quint16(k.port));
            if (!m_s.waitForConnected(m_warten)) return fehler(QStringLiteral("Keine Verbindung zu %1:%2").arg(k.server).arg(k.port));
        }
        return antwort() == 220 || fehler(QStringLiteral("Der Server meldet sich nicht bereit"));
    }

    // EHLO fills the capability list through antwort. A server that refuses it gets the older
    // HELO.
    bool hallo()
    {
        QString name = QHostInfo::localHostName();
        if (name.isEmpty()) name = QStringLiteral("localhost");
        if (befehl("EHLO " + name.toLatin1()) == 250) return true;
        return befehl("HELO " + name.toLatin1()) == 250 || fehler(QStringLiteral("Der Server nimmt die Anmeldung nicht an"));
    }

    bool tlsStarten()
    {
        if (befehl("STARTTLS") != 220) return fehler(QStringLiteral("Der Server bietet kein STARTTLS an"));
        m_s.startClientEncryption();
        // The 220 to STARTTLS is still the last answer, and fehler prefers that to the socket's
        // error; so the socket's error is put into the text here.
        if (!m_s.waitForEncrypted(m_warten)) return fehler(QStringLiteral("Die Verschlüsselung kam nicht zustande: %1").arg(m_s.errorString()));
        // The protocol wants a new greeting after the handshake, since a server may offer other
        // capabilities, such as AUTH, once encrypted.
        return hallo();
    }

    bool anmelden(const QString& benutzer, const QString& passwort)
    {
        // LOGIN is used when the server names it but not PLAIN. In all other cases, even with no
        // AUTH listed, PLAIN is tried.
        if (m_faehig.contains("AUTH") && !m_faehig.contains("PLAIN") && m_faehig.contains("LOGIN")) {
            if (befehl("AUTH LOGIN") != 334 || befehl(benutzer.toUtf8().toBase64()) != 334 ||
                befehl(passwort.toUtf8().toBase64(), true) != 235)
                return fehler(QStringLiteral("Anmeldung abgelehnt"));
            return true;
        }
        // NUL, user, NUL, password: "u" and "p" give the bytes 00 75 00 70, sent as AHUAcA==. The
        // NULs are built by length because a "\0" literal would count as empty text.
        const QByteArray plain = QByteArray(1, '\0') + benutzer.toUtf8() + QByteArray(1, '\0') + passwort.toUtf8();
        return befehl("AUTH PLAIN " + plain.toBase64(), true) == 235 || fehler(QStringLiteral("Anmeldung abgelehnt"));
    }

    bool achtBitMoeglich() const { return m_faehig.contains("8BITMIME"); }

    // Sends one line and returns the code of its answer, 0 when none came. The line must hold no
    // CR LF, which would begin a second command.
    int befehl(const QByteArray& zeile, bool geheim = false)
    {
        m_letzterBefehl = geheim ? QByteArray("(Anmeldedaten)") : zeile;
        m_s.write(zeile + "\r\n");
        return antwort();
    }

    bool daten(const QByteArray& nachricht)
    {
        if (befehl("DATA") != 354) return fehler(QStringLiteral("Der Server nimmt die Nachricht nicht an"));
        QByteArray gestopft;
        gestopft.reserve(nachricht.size() + 64);
        // A line holding just a dot ends the message, so each line that starts with a dot gets a
        // second one, which the server removes: ".b" travels as "..b".
        for (const QByteArray& z : nachricht.split('\n')) {
            if (z.startsWith('.')) gestopft += '.';
            gestopft += z + '\n';
        }
        // The loop puts a line feed after the last piece too, one more than the message had.
        gestopft.chop(1);
        if (!gestopft.endsWith("\r\n")) gestopft += "\r\n";
        m_s.write(gestopft + ".\r\n");
        return antwort() == 250 || fehler(QStringLiteral("Der Server hat die Nachricht abgelehnt"));
    }

    // The mail's fate is settled by now, so the answer to QUIT is awaited for a second at most and
    // not judged. abort then closes without further waiting.
    void beenden()
    {
        if (m_s.state() == QAbstractSocket::ConnectedState) {
            m_s.write("QUIT\r\n");
            m_s.waitForBytesWritten(m_warten);
            m_s.waitForReadyRead(1000);
        }
        m_s.abort();
    }

    // Returns false so that callers can write "check || fehler(...)". The first failure is kept;
    // later ones do not overwrite it.
    bool fehler(const QString& text)
    {
        if (m_fehler.isEmpty()) {
            m_fehler = text;
            if (!m_letzteAntwort.isEmpty()) m_fehler += QStringLiteral("\rServer: ") + QString::fromUtf8(m_letzteAntwort).trimmed();
            else if (m_s.error() != QAbstractSocket::UnknownSocketError) m_fehler += QStringLiteral("\r") + m_s.errorString();
        }
        return false;
    }
    QString fehlertext() const { return m_fehler; }

private:
    // The code of a (possibly multi-line) answer; 0 when none came.
    int antwort()
    {
        // Cleared first, so that after a timeout fehler does not quote the answer to an earlier
        // command.
        m_letzteAntwort.clear();
        for (;;) {
            // The limit applies to each wait for more bytes, not to the answer as a whole. A
            // closed connection ends here as well.
            while (!m_s.canReadLine())
                if (!m_s.waitForReadyRead(m_warten)) return 0;
            const QByteArray zeile = m_s.readLine();
            m_letzteAntwort += zeile;
            // A hyphen after the code announces more lines: "250-AUTH PLAIN LOGIN" adds three
            // words and reads on, while "250 8BITMIME" adds one and ends the answer with 250.
            if (zeile.size() >= 4 && zeile[3] == '-') {
                m_faehig << zeile.mid(4).trimmed().toUpper();
                continue;
            }
            if (zeile.startsWith("250 ")) m_faehig << zeile.mid(4).trimmed().toUpper();
            return zeile.left(3).toInt();
        }
    }

    QSslSocket m_s;
    int m_warten;
    QString m_fehler;
    QByteArray m_letzteAntwort, m_letzterBefehl;
    // Capabilities named in EHLO answers; "AUTH PLAIN LOGIN" adds its words too.
    struct Faehigkeiten {
        QList<QByteArray> worte;
        void operator<<(const QByteArray& zeile) { worte += zeile.split(' '); }
        bool contains(const char* w) const { return worte.contains(QByteArray(w)); }
    } m_faehig;
};

}  // namespace

QStringList adressenZerlegen(const QString& text)
{
    QStringList aus;
    for (const QString& teil : text.split(QRegularExpression(QStringLiteral("[,;]")))) {
        const QString a = einzeilig(teil).trimmed();
        if (!a.isEmpty()) aus << a;
    }
    return aus;
}

namespace {

QByteArray mimeNachricht(const Nachricht& n, const QString& absender, const QDateTime& zeit, bool achtBit, const QByteArray& anhang)
{
    QByteArray kopf;
    // The time is turned into UTC to match the fixed +0000, and the C locale keeps day and month
    // names English whatever the system's language.
    kopf += "Date: " + QLocale::c().toString(zeit.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss")).toLatin1() + " +0000\r\n";
    kopf += "From: " + einzeilig(absender).toUtf8() + "\r\n";
    // With neither To nor Cc, a placeholder group stands in for the recipients, so Bcc addresses
    // do not show.
    if (!n.an.isEmpty()) kopf += "To: " + adressliste(n.an) + "\r\n";
    else if (n.cc.isEmpty()) kopf += "To: undisclosed-recipients:;\r\n";
    if (!n.cc.isEmpty()) kopf += "Cc: " + adressliste(n.cc) + "\r\n";
    kopf += "Subject: " + kopfwert(n.betreff) + "\r\n";
    const QString domaene = absender.section(u'@', 1).trimmed();
    kopf += "Message-ID: <" + QByteArray::number(zeit.toMSecsSinceEpoch()) + "." +
            QByteArray::number(QRandomGenerator::global()->generate64(), 36) + "@" +
            (domaene.isEmpty() ? QByteArray("torvala") : einzeilig(domaene).toUtf8()) + ">\r\n";
    kopf += "MIME-Version: 1.0\r\n";
    if (n.anhang.isEmpty()) return kopf + textTeil(n, achtBit);

    // "=_" cannot occur in quoted-printable or base64 output, and the random number makes a clash
    // with plain text unlikely.
    const QByteArray grenze = "=_Torvala_" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    kopf += "Content-Type: multipart/mixed; boundary=\"" + grenze + "\"\r\n\r\n";
    // The CR LF after the text belongs to the boundary that follows, not to the text.
    kopf += "--" + grenze + "\r\n" + textTeil(n, achtBit) + "\r\n";
    kopf += "--" + grenze + "\r\nContent-Type: " + dateiTyp(n.anhang) + "\r\nContent-Transfer-Encoding: base64\r\n";
    kopf += "Content-Disposition: attachment; " + dateinameParameter(QFileInfo(n.anhang).fileName()) + "\r\n\r\n";
    kopf += base64Zeilen(anhang);
    kopf += "--" + grenze + "--\r\n";
    return kopf;
}

// The attached file as it lies under its own name: the export it is lies in a folder the office
// may write, and a link a colleague laid there since it was written would send what it points at
// (a file only this user may read) to the recipients. Nor is a pipe waited on. nullopt with the
// reason.
std::optional<QByteArray> anhangLesen(const QString& pfad, QString* fehler)
{
    bool keineEigene = false;
    // keineEigene separates a refused file from an unreadable one; the link test below just picks
    // the wording.
    std::optional<QByteArray> inhalt = datei::eigeneLesen(pfad, &keineEigene);
    if (inhalt) return inhalt;
    if (!keineEigene) *fehler = QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(pfad);
    else if (QFileInfo(pfad).isSymLink())
        *fehler = QStringLiteral("Die Datei %1 ist ein Verweis auf eine andere Datei. Sie wird nicht angehängt, und es wird nichts durch "
                                 "sie hindurch gelesen.")
                      .arg(pfad);
    else *fehler = QStringLiteral("Die Datei %1 ist keine gewöhnliche Datei. Sie wird nicht angehängt.").arg(pfad);
    return std::nullopt;
}

} // namespace

// Drops the reason when the file cannot be read and writes an empty attachment. senden reads the
// file itself and so can stop with the reason.
QByteArray mimeNachricht(const Nachricht& n, const QString& absender, const QDateTime& zeit, bool achtBit)
{
    QString fehler;
    const QByteArray anhang = n.anhang.isEmpty() ? QByteArray() : anhangLesen(n.anhang, &fehler).value_or(QByteArray());
    return mimeNachricht(n, absender, zeit, achtBit, anhang);
}

Ergebnis senden(const Konto& konto, const QString& passwort, const Nachricht& n, int wartezeitMs)
{
    Ergebnis e;
    if (konto.server.trimmed().isEmpty()) {
        e.fehler = QStringLiteral("Es ist kein Postausgangsserver (SMTP) eingestellt.");
        return e;
    }
    if (!konto.absender.contains(u'@')) {
        e.fehler = QStringLiteral("Es ist keine Absenderadresse eingestellt.");
        return e;
    }
    const QStringList empfaenger = n.an + n.cc + n.bcc;
    if (empfaenger.isEmpty()) {
        e.fehler = QStringLiteral("Die EMail hat keinen Empfänger.");
        return e;
    }
    // Read once, before anything goes: what is sent is what was read here.
    std::optional<QByteArray> anhang;
    // On failure the reason is already in e.fehler and e.ok is still false; no connection has been
    // opened yet.
    if (!n.anhang.isEmpty() && !(anhang = anhangLesen(n.anhang, &e.fehler))) return e;
    Sitzung s(wartezeitMs);
    auto adresse = [](const QString& a) { return "<" + einzeilig(a).remove(u'<').remove(u'>').trimmed().toUtf8() + ">"; };
    // The order is the protocol's: encryption comes before the login, so with StartTls the
    // password is not sent unless the handshake succeeded. The first failing step skips the rest.
    bool ok = s.verbinden(konto) && s.hallo() && (konto.sicherheit != Sicherheit::StartTls || s.tlsStarten()) &&
              (konto.benutzer.isEmpty() || s.anmelden(konto.benutzer, passwort));
    // One value steers both the BODY parameter and the text's encoding; the two must agree.
    const bool achtBit = ok && !n.siebenBit && s.achtBitMoeglich();
    if (ok) ok = s.befehl("MAIL FROM:" + adresse(konto.absender) + (achtBit ? " BODY=8BITMIME" : "")) == 250 ||
                 s.fehler(QStringLiteral("Der Server nimmt den Absender nicht an"));
    // Bcc recipients are named here and not in the headers. One refusal stops the sending before
    // DATA, so no recipient gets the mail; 251 means accepted for forwarding.
    for (const QString& a : empfaenger) {
        if (!ok) break;
        const int code = s.befehl("RCPT TO:" + adresse(a));
        ok = code == 250 || code == 251 || s.fehler(QStringLiteral("Der Server nimmt den Empfänger %1 nicht an").arg(a));
    }
    if (ok) ok = s.daten(mimeNachricht(n, konto.absender, QDateTime::currentDateTimeUtc(), achtBit, anhang.value_or(QByteArray())));
    s.beenden();
    e.ok = ok;
    if (!ok) e.fehler = s.fehlertext();
    return e;
}

}  // namespace mail
