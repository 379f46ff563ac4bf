// The mail module against a real SMTP server on loopback; what arrives is read back with
// Python's mail parser.
#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QPushButton>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/mail/postausgang.h"
#include "platform/mail/smtp.h"
#include "platform/mail/window/mailfenster.h"
#include "support/smtpserver.h"
#include "support/testfolder.h"

namespace {

// A secret store in memory; `da` says whether the desktop has one.
struct Ablage : mail::Geheimnisablage {
    bool da = true;
    // Not owned. The map belongs to the fixture and outlives the store, so a new Ablage on the
    // same map finds what an earlier one saved.
    QHash<QString, QString>* inhalt;
    explicit Ablage(QHash<QString, QString>* i, bool da) : da(da), inhalt(i) {}
    bool verfuegbar() override { return da; }
    // Without a store the && stops before the insert: nothing is kept and the result is false.
    // With one, the comma expression inserts and then yields true.
    bool speichern(const QString& k, const QString& g) override { return da && (inhalt->insert(k, g), true); }
    std::optional<QString> lesen(const QString& k) override
    {
        // No store and no entry look the same to the caller: both give nullopt.
        if (!da || !inhalt->contains(k)) return std::nullopt;
        return inhalt->value(k);
    }
    void loeschen(const QString& k) override { inhalt->remove(k); }
};

class MailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs against a server
        // that is not there.
        ASSERT_TRUE(server.laeuft());
        // The settings live in a map of the fixture, so a test can look through everything the
        // module has stored and no real settings are touched.
        mail::setEinstellungsablage({[this](const QString& k, const QString& v) { return einstellungen.value(k, v); },
                                     [this](const QString& k, const QString& w) { einstellungen.insert(k, w); }});
        mail::setGeheimnisablage(std::make_unique<Ablage>(&geheimnisse, true));
    }
    // The mail module keeps these settings for the whole process, and the lambdas point into this
    // fixture. They must go before the fixture does, or a later call would reach a destroyed
    // object.
    void TearDown() override
    {
        mail::setEinstellungsablage({});
        mail::setGeheimnisablage(nullptr);
        mail::setKennwortAbfrage(nullptr);
    }
    // With no user name the mail goes out without a login, which the server's record shows as an
    // empty LOGIN line.
    mail::Konto konto(const QString& benutzer = QString()) const
    {
        return {QStringLiteral("127.0.0.1"), server.port(), mail::Sicherheit::Keine, benutzer, QStringLiteral("buero@torvala.example")};
    }

    SmtpServer server;
    TestFolder ordner;
    QHash<QString, QString> einstellungen, geheimnisse;
};

}  // namespace

TEST_F(MailTest, NachrichtMitAnhangKommtMitBetreffTextUndDateiAn)
{
    // 9 + 5000 + 3 = 5012 bytes. The last three are not valid UTF-8 and hold a zero byte, so
    // treating the file as text or stopping at the zero would change the size or the hash compared
    // below.
    const QByteArray pdf = QByteArray("%PDF-1.4\n") + QByteArray(5000, 'x') + QByteArray("\xE4\x00\xFF", 3);
    mail::Nachricht n;
    n.an = {QStringLiteral("mieter@example.de")};
    n.cc = {QStringLiteral("verwalter@example.de")};
    n.bcc = {QStringLiteral("archiv@example.de")};
    n.betreff = QStringLiteral("Abrechnung Größe & Preis für Müller");
    // A line with a single dot ends the message in SMTP. The sender has to double it on the way,
    // and the text must still arrive whole, with the lines behind it.
    n.text = QStringLiteral("Sehr geehrte Frau Müller,\n.\nanbei die Abrechnung.\n");
    n.anhang = ordner.write(QStringLiteral("Abrechnung März.pdf"), pdf);
    const mail::Ergebnis e = mail::senden(konto(QStringLiteral("buero")), QStringLiteral("geheim"), n, 10000);
    ASSERT_TRUE(e.ok) << e.fehler.toStdString();

    const QStringList da = server.nachrichten(1);
    ASSERT_EQ(da.size(), 1);
    EXPECT_EQ(SmtpServer::lesen(da[0]),
              QStringLiteral("From: buero@torvala.example\nTo: mieter@example.de\nCc: verwalter@example.de\n"
                             "Subject: Abrechnung Größe & Preis für Müller\n"
                             "Text: Sehr geehrte Frau Müller,\\n.\\nanbei die Abrechnung.\\n\nText-Kodierung: 8bit\n"
                             "Anhang: Abrechnung März.pdf application/pdf %1 %2\n")
                  .arg(pdf.size())
                  .arg(QString::fromLatin1(QCryptographicHash::hash(pdf, QCryptographicHash::Sha256).toHex())));
    // The blind copy goes by the envelope only.
    EXPECT_EQ(SmtpServer::umschlag(da[0]),
              QStringLiteral("MAIL FROM <buero@torvala.example> BODY=8BITMIME\n"
                             "RCPT TO <mieter@example.de> <verwalter@example.de> <archiv@example.de>\nLOGIN buero:geheim\n"));
}

TEST_F(MailTest, SiebenBitSendetDenTextQuotedPrintableUndKeinBetreffFuegtKopfzeilenAn)
{
    mail::Nachricht n;
    n.an = {QStringLiteral("a@example.de")};
    // The line break would start a header of its own and add a recipient. CR and LF each become a
    // space, hence the two spaces in the expected subject, and "Bcc:" stays plain text.
    n.betreff = QStringLiteral("Hallo\r\nBcc: fremd@example.de");
    // The equals sign is the escape character of quoted-printable, so it has to be encoded just
    // like the umlauts to come back unchanged.
    n.text = QStringLiteral("Grüße = 100 %");
    n.siebenBit = true;
    ASSERT_TRUE(mail::senden(konto(), QString(), n, 10000).ok);
    const QStringList da = server.nachrichten(1);
    ASSERT_EQ(da.size(), 1);
    // The text arrives with a line break at its end although n.text has none.
    EXPECT_EQ(SmtpServer::lesen(da[0]), QStringLiteral("From: buero@torvala.example\nTo: a@example.de\nSubject: Hallo  Bcc: fremd@example.de\n"
                                                       "Text: Grüße = 100 %\\n\nText-Kodierung: quoted-printable\n"));
    // In seven bit mode MAIL FROM carries no BODY=8BITMIME, and the address from the subject is
    // not among the recipients.
    EXPECT_EQ(SmtpServer::umschlag(da[0]), QStringLiteral("MAIL FROM <buero@torvala.example>\nRCPT TO <a@example.de>\nLOGIN \n"));
}

TEST_F(MailTest, FehlerWerdenGemeldetNichtAlsErfolg)
{
    mail::Nachricht n;
    n.an = {QStringLiteral("a@example.de")};
    // Three ways to fail: the server rejects the password, no server is set, and nothing answers
    // on the port. A rejected login also passes on the server's own reply behind a \r.
    struct Fall {
        mail::Konto konto;
        QString kennwort;
        QString erwartet;
    } faelle[] = {
        {konto(QStringLiteral("buero")), QStringLiteral("falsch"), QStringLiteral("Anmeldung abgelehnt\rServer: 535 falsch")},
        {{QString(), 25, mail::Sicherheit::Keine, {}, QStringLiteral("a@b.de")}, {}, QStringLiteral("Es ist kein Postausgangsserver (SMTP) eingestellt.")},
        {{QStringLiteral("127.0.0.1"), 1, mail::Sicherheit::Keine, {}, QStringLiteral("a@b.de")}, {}, QStringLiteral("Keine Verbindung zu 127.0.0.1:1")},
    };
    for (const Fall& f : faelle) {
        const mail::Ergebnis e = mail::senden(f.konto, f.kennwort, n, 5000);
        EXPECT_FALSE(e.ok);
        // Only the start is compared, since further details may follow the expected text.
        EXPECT_TRUE(e.fehler.startsWith(f.erwartet)) << e.fehler.toStdString();
    }
    // Server and account are fine here; the missing recipient alone must stop the mail.
    mail::Nachricht ohne;
    EXPECT_EQ(mail::senden(konto(), QString(), ohne, 5000).fehler, QStringLiteral("Die EMail hat keinen Empfänger."));
    // None of the failed attempts may have left a message at the server, not even a partial one.
    EXPECT_TRUE(server.nachrichten(1, 200).isEmpty());
}

// The attachment is an export in a folder the office may write: a link a colleague laid under its
// name since it was written (to a file only the user may read) sends nothing of what it points at,
// nor does a pipe hold the mail; the user is told and nothing goes.
TEST_F(MailTest, EinAnhangDerEinVerweisOderEinePipeIstGehtNicht)
{
    // A folder apart from the one with the attachment, so the link leads out of it.
    TestFolder draussen;
    const QString geheim = draussen.write(QStringLiteral("geheim.txt"), "nur für mich");
    const QString anhang = ordner.file(QStringLiteral("Abrechnung.pdf"));
    mail::Nachricht n;
    n.an = {QStringLiteral("mieter@example.de")};
    n.anhang = anhang;
    struct Fall {
        bool verweis;
        QString erwartet;
    } faelle[] = {
        {true, QStringLiteral("Die Datei %1 ist ein Verweis auf eine andere Datei. Sie wird nicht angehängt, und es wird nichts durch sie "
                              "hindurch gelesen.")},
        {false, QStringLiteral("Die Datei %1 ist keine gewöhnliche Datei. Sie wird nicht angehängt.")},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.verweis ? "Verweis" : "Pipe");
        const QByteArray a = QFile::encodeName(anhang);
        // Link and pipe are laid under the same name in turn. Both calls fail if the name exists,
        // which is why each pass ends with unlink.
        ASSERT_EQ(f.verweis ? ::symlink(QFile::encodeName(geheim).constData(), a.constData()) : ::mkfifo(a.constData(), 0666), 0);
        // Opening a pipe to read normally blocks until someone writes to it. Nobody does here, so
        // the test would hang if the attachment were simply opened.
        const mail::Ergebnis e = mail::senden(konto(), QString(), n, 5000);
        EXPECT_FALSE(e.ok);
        EXPECT_EQ(e.fehler, f.erwartet.arg(anhang));
        // Building the message directly must not read through the link either. The secret text is
        // the whole file, so its Base64 form would appear exactly like this in an attachment; from
        // the middle of a file the groups of three bytes could fall differently.
        EXPECT_FALSE(mail::mimeNachricht(n, QStringLiteral("a@b.de"), QDateTime::currentDateTimeUtc(), true).contains(
            QByteArray("nur für mich").toBase64()));
        ::unlink(a.constData());
    }
    EXPECT_TRUE(server.nachrichten(1, 200).isEmpty());
}

// The password goes to the desktop's secret store when there is one, else it is kept only for
// this run; the settings file never holds it.
TEST_F(MailTest, KennwortNieInDenEinstellungen)
{
    for (const bool schluesselbund : {true, false}) {
        SCOPED_TRACE(schluesselbund);
        // Both passes share the fixture's maps. Without clearing them, the second would find the
        // password the first one saved.
        geheimnisse.clear();
        einstellungen.clear();
        mail::setGeheimnisablage(std::make_unique<Ablage>(&geheimnisse, schluesselbund));
        {
            mail::KontoDialog d;
            d.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
            // Saving can be chosen only where there is a store to save to.
            EXPECT_EQ(d.KennwortSpeichern->isEnabled(), schluesselbund);
            // keyClicks adds to what the field already holds, so a preset server name has to go
            // first.
            d.Server->clear();
            QTest::keyClicks(d.Server, QStringLiteral("127.0.0.1"));
            d.Port->setValue(server.port());
            QTest::keyClicks(d.Benutzer, QStringLiteral("buero"));
            QTest::keyClicks(d.Kennwort, QStringLiteral("geheim"));
            QTest::keyClicks(d.Absender, QStringLiteral("buero@torvala.example"));
            // Clicks near the left edge, on the box itself: the widget can be wider than its
            // label, and a click in the middle might then miss.
            if (schluesselbund) QTest::mouseClick(d.KennwortSpeichern, Qt::LeftButton, {}, QPoint(5, d.KennwortSpeichern->height() / 2));
            // Return in a line edit presses the dialog's default button, so this accepts the
            // dialog as a user would.
            QTest::keyClick(d.Absender, Qt::Key_Return);
            EXPECT_EQ(d.result(), QDialog::Accepted);
        }
        EXPECT_EQ(einstellungen.value(QStringLiteral("Benutzer")), QStringLiteral("buero"));
        // Looks through the values of all settings, whatever their keys, and also finds the
        // password inside a longer text.
        for (const QString& w : einstellungen) EXPECT_FALSE(w.contains(QStringLiteral("geheim")));
        EXPECT_EQ(geheimnisse.size(), schluesselbund ? 1 : 0);

        // This run knows it either way; a new run finds it only in the store, and asks otherwise.
        mail::Nachricht n;
        n.an = {QStringLiteral("a@example.de")};
        ASSERT_TRUE(mail::versenden(n).ok);
        // Setting a store anew stands for a new start of the program: the password kept for this
        // run is gone, while the map still holds what was saved.
        mail::setGeheimnisablage(std::make_unique<Ablage>(&geheimnisse, schluesselbund));
        int gefragt = 0;
        // Answers like a user who cancels. It counts in gefragt by reference, so it is taken out
        // again at the end of the pass, before gefragt goes out of scope.
        mail::setKennwortAbfrage([&](const mail::Konto&) -> std::optional<QString> {
            ++gefragt;
            return std::nullopt;
        });
        const mail::Ergebnis e = mail::versenden(n);
        EXPECT_EQ(e.ok, schluesselbund);
        // With the password in the store nobody is asked. Without it the question comes exactly
        // once, and cancelling ends the attempt instead of asking again.
        EXPECT_EQ(gefragt, schluesselbund ? 0 : 1);
        if (!schluesselbund) {
            EXPECT_EQ(e.fehler, QStringLiteral("Ohne Kennwort kann die EMail nicht gesendet werden."));
        }
        mail::setKennwortAbfrage(nullptr);
    }
}
