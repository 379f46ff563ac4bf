// The e-mail window, the export window and the report sent as mail, driven with clicks and keys;
// mails go to a real SMTP server on loopback and are read back with Python's mail parser.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QPixmap>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>

#include "core/einstellungsdatei.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "platform/db/dao.h"
#include "platform/mail/postausgang.h"
#include "platform/meldung/meldung.h"
#include "platform/print/typen.h"
#include "platform/print/window/fensteroberflaeche.h"
#include "platform/ui/tdbgrid.h"
#include "reports/fixture.h"
#include "reports/reportausgabe.h"
#include "reports/window/dateiexportfenster.h"
#include "reports/window/emailversand.h"
#include "support/golden.h"
#include "support/smtpserver.h"
#include "support/zweiterarbeitsplatz.h"

using namespace berichte;

namespace {

// Clicks as a user can: a hidden or disabled button fails the test and gets no click. The
// assertion returns only from this helper, so the calling test runs on after the failure.
void klick(QAbstractButton* b)
{
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
    // A check box or option button reacts only on its mark and label, and the centre of a wide one
    // may lie beyond both; hence the point 6 pixels from the left edge.
    const bool schalter = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
    QTest::mouseClick(b, Qt::LeftButton, {}, schalter ? QPoint(6, b->height() / 2) : b->rect().center());
}

// With TORVALA_BILDER set to a folder, the shown window is saved there as a picture.
void bildSpeichern(QWidget& w, const QString& name)
{
    const QString ordner = qEnvironmentVariable("TORVALA_BILDER");
    if (!ordner.isEmpty()) w.grab().save(ordner + u'/' + name + QStringLiteral(".png"));
}

// Typed key by key; letters beyond ASCII come as key events with their text.
void tasten(QWidget* w, const QString& text)
{
    // The loop takes one UTF-16 unit at a time: in "März" the "ä" goes the second way, the other
    // three letters the first. A character outside the basic plane would arrive as two halves.
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(w, char(c.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// Fixture that keeps everything the mail window reaches for inside the test: account settings come
// from a hash that points at the local SMTP server, mailto links land in a list, and messages are
// answered by the scripted responder. The hooks are global and hold this object, so TearDown has
// to take them out again.
class Mailfenster : public BerichtTest {
protected:
    void SetUp() override
    {
        BerichtTest::SetUp();
        setTorvalaIniPfad(ordner.file("TORVALA.INI"));
        // The server must be listening before its port is put into the settings below. A failure
        // here also keeps the test body from running.
        ASSERT_TRUE(server.laeuft());
        // The callbacks look into the hash at each call, so it may be filled after they are
        // installed; a key missing there yields the caller's default.
        mail::setEinstellungsablage({[this](const QString& k, const QString& v) { return konto.value(k, v); },
                                     [this](const QString& k, const QString& w) { konto.insert(k, w); }});
        konto = {{"Server", "127.0.0.1"}, {"Port", QString::number(server.port())}, {"Absender", "buero@torvala.example"}};
        // Records the link instead of starting a mail program, and reports success to the window.
        EmailVersand::setMailtoOeffner([this](const QString& m) {
            geoeffnet << m;
            return true;
        });
        nutzer().clear();
    }
    void TearDown() override
    {
        // The hooks capture this fixture and must be gone before it is destroyed; the base is torn
        // down last because it was set up first.
        EmailVersand::setMailtoOeffner(nullptr);
        mail::setEinstellungsablage({});
        setTorvalaIniPfad(QString());
        BerichtTest::TearDown();
    }
    // The cast is unchecked: the responder in force must be a scripted one whenever this is
    // called.
    ui::ScriptedResponder& nutzer() { return static_cast<ui::ScriptedResponder&>(ui::responder()); }
    // The condition goes into the SQL as it stands. The fixed order by account number is what lets
    // tests compare lists row by row.
    db::Recordset personen(const QString& bedingung)
    {
        return datenbank().OpenRecordset("SELECT * FROM Personenkonten WHERE " + bedingung + " ORDER BY OPKontoNr", db::dbOpenDynaset);
    }
    // Has to run before any click, since klick accepts only visible buttons.
    void zeigen(EmailVersand& w)
    {
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
    // Replaces subject and text by selecting the old content and typing over it, so an empty
    // argument types nothing and leaves the old content in place. Return is pressed between lines
    // only: two lines give "a\nb" without a final break.
    void tippen(EmailVersand& w, const QString& betreff, const QStringList& zeilen)
    {
        w.MskText1->setFocus();
        w.MskText1->selectAll();
        tasten(w.MskText1, betreff);
        w.MskText2->setFocus();
        w.MskText2->selectAll();
        for (int i = 0; i < zeilen.size(); ++i) {
            if (i > 0) QTest::keyClick(w.MskText2, Qt::Key_Return);
            tasten(w.MskText2, zeilen[i]);
        }
    }

    SmtpServer server;
    // Stands in for the stored mail account; what the mail module writes lands here as well.
    QHash<QString, QString> konto;
    // The mailto links in the order the window asked to open them.
    QStringList geoeffnet;
};

}  // namespace

TEST_F(Mailfenster, EinzelmailUeberDasMailmodulKommtMitBetreffUndTextOhneAnhangAn)
{
    db::Recordset rs = personen("OPKontoNr = '00002'");
    {
        // The window lives in its own block: it is closed and destroyed before the settings are
        // read, so the values checked at the end come from the INI file.
        EmailVersand w;
        w.EmailAufruf(QFont(), rs, "schaefer@example.de", 6);
        zeigen(w);
        EXPECT_FALSE(w.C1Elastic2[0]->isVisible());
        EXPECT_EQ(w.MskText0->text(), "schaefer@example.de");
        EXPECT_TRUE(w.Option1[0]->isChecked());
        // Command1[4] follows the chosen road: disabled with the first option, enabled with the
        // second, which sends through the mail module.
        EXPECT_FALSE(w.Command1[4]->isEnabled());
        klick(w.Option1[1]);
        EXPECT_TRUE(w.Command1[4]->isEnabled());
        // This click takes the tick away, which is why "0" is expected for EMailmitDialog below.
        klick(w.MitEmailDialog);
        // The placeholder in the text is written in lower case on purpose: the expected mail shows
        // it filled all the same, so case must not matter.
        tippen(w, "Abrechnung {Personenkonten.Suchname}", {"{personenkonten.briefanrede}", "anbei die Abrechnung vom {Allgemeines.AusgabeReportDatum}."});
        bildSpeichern(w, "EmailVersand");
        klick(w.Command1[1]);
        // Sending leaves the window open and moves the focus to the button that closes it.
        EXPECT_TRUE(w.Command1[0]->hasFocus());
        EXPECT_TRUE(w.isVisible());
        klick(w.Command1[0]);
    }
    const QStringList da = server.nachrichten(1);
    ASSERT_EQ(da.size(), 1);
    // The reader prints the body on one line with its breaks as a literal \n, hence the doubled
    // backslashes. An attachment would add a line "Anhang:", so its absence is checked too.
    EXPECT_EQ(SmtpServer::lesen(da[0]), "From: buero@torvala.example\nTo: schaefer@example.de\nSubject: Abrechnung Schäfer, Monika\n"
                                        "Text: Sehr geehrte Frau Schäfer,\\nanbei die Abrechnung vom 15.03.2026.\\n\nText-Kodierung: 8bit\n");
    // No message and no mailto link: the mail went over SMTP alone.
    EXPECT_TRUE(nutzer().meldungen.empty());
    EXPECT_TRUE(geoeffnet.isEmpty());
    // The road and the options are kept for the next opening.
    EXPECT_EQ(INILesen(QString(), "EMail", "EMailFunktionWindows", "?"), "0");
    EXPECT_EQ(INILesen(QString(), "EMail", "EMailmitDialog", "?"), "0");
    // The default comes back, which proves that a single mail never wrote the key for serial
    // mails.
    EXPECT_EQ(INILesen(QString(), "EMail", "EMailSerienMail", "unberührt"), "unberührt");
}

// "An" and its arrow are one control: Enter and Tab in "An" go on to "Betreff" as Enter there
// goes on to the text, and what is typed next lands there.
TEST_F(Mailfenster, EnterInAnGehtAufDenBetreff)
{
    db::Recordset rs = personen("OPKontoNr = '00002'");
    EmailVersand w;
    w.EmailAufruf(QFont(), rs, "schaefer@example.de", 6);
    zeigen(w);
    for (const Qt::Key taste : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab}) {
        SCOPED_TRACE(taste);
        // Each key moves the focus away, so it is put back before the next one.
        w.MskText0->setFocus();
        QTest::keyClick(w.MskText0, taste);
        EXPECT_EQ(QApplication::focusWidget(), w.MskText1);
    }
    w.MskText0->setFocus();
    QTest::keyClick(w.MskText0, Qt::Key_Return);
    // Types into whatever has the focus, not into the subject field by name; a wrong focus would
    // put the text elsewhere and fail the checks below.
    tasten(QApplication::focusWidget(), "Abrechnung");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.MskText2);
    EXPECT_EQ(w.MskText1->text(), "Abrechnung");
    EXPECT_EQ(w.MskText0->text(), "schaefer@example.de");
}

// One mail to all recipients goes out as a mailto link: SerienMail[0] puts the addresses into CC,
// SerienMail[1] into BCC, while the preselected SerienMail[2] stands for one mail per row.
TEST_F(Mailfenster, MailAnAlleFuelltNurDasReportdatumUndWarnt)
{
    db::Recordset rs = personen("Email IS NOT NULL");
    // Bookmarks count from index 1; the empty entry at 0 is no recipient, so four entries give
    // three addresses.
    QList<QByteArray> marken{QByteArray()};
    QStringList adressen;
    for (int i = 0; i < 3 && !rs.Eof(); ++i, rs.MoveNext()) {
        marken << rs.Bookmark();
        adressen << rs("Email").Value().toString();
    }
    ASSERT_EQ(adressen.size(), 3);
    // The loop above has moved the recordset past the rows it collected.
    rs.MoveFirst();
    EmailVersand w;
    // The serial call comes after the general one and before the window is shown; the address
    // stays empty here because the list is built from the marked rows.
    w.EmailAufruf(QFont(), rs, QString(), -1);
    w.EmailSerienAufruf(marken, true, true);
    zeigen(w);
    EXPECT_TRUE(w.C1Elastic2[0]->isVisible());
    EXPECT_TRUE(w.SerienMail[2]->isChecked());
    EXPECT_EQ(w.MskText0->text(), adressen.join(","));
    klick(w.SerienMail[0]);
    tippen(w, "Info {Personenkonten.Briefanrede} {Allgemeines.AusgabeReportDatum}", {"Größe & Preis"});

    // Answers are used in order: Cancel stops the first attempt before a link is opened, OK lets
    // the second one through. Both attempts give the warning, hence two messages.
    nutzer().antworten = {ui::vbCancel, ui::vbOK};
    klick(w.Command1[1]);
    EXPECT_TRUE(geoeffnet.isEmpty());
    klick(w.Command1[1]);
    ASSERT_EQ(nutzer().meldungen.size(), 2u);
    EXPECT_TRUE(nutzer().meldungen[0].text.startsWith("In einer Mail an alle Empfänger wird nur {Allgemeines.AusgabeReportDatum} eingesetzt"));
    // The personal placeholder stays in the subject with its braces encoded as %7B and %7D; only
    // the date is filled in. The "&" of the text must become %26, as a bare one would start a new
    // field of the link.
    EXPECT_EQ(geoeffnet, QStringList{"mailto:?CC=" + adressen.join(",") +
                                     "&Subject=Info%20%7BPersonenkonten.Briefanrede%7D%2015.03.2026&Body=Gr%C3%B6%C3%9Fe%20%26%20Preis"});

    // BCC with the other separator; changing the separator rebuilds the list.
    geoeffnet.clear();
    klick(w.SerienMail[1]);
    w.Combo1[0]->setFocus();
    QTest::keyClick(w.Combo1[0], Qt::Key_Down);
    EXPECT_EQ(w.MskText0->text(), adressen.join(";"));
    // With an empty subject the link has no Subject part at all, and the body follows the
    // addresses directly.
    w.MskText1->clear();
    klick(w.Command1[1]);
    EXPECT_EQ(geoeffnet, QStringList{"mailto:?BCC=" + adressen.join(";") + "&Body=Gr%C3%B6%C3%9Fe%20%26%20Preis"});
}

TEST_F(Mailfenster, EinzelneMailsJeMarkierteZeileMitIhrenVariablen)
{
    db::Recordset rs = personen("Email IS NOT NULL");
    QList<QByteArray> marken{QByteArray()};
    QStringList erwartet;
    for (int i = 0; i < 3 && !rs.Eof(); ++i, rs.MoveNext()) {
        marken << rs.Bookmark();
        // Expected mails are built from the same rows as the bookmarks, in the form "To:
        // address|Subject: Hallo name".
        erwartet << "To: " + rs("Email").Value().toString() + "|Subject: Hallo " + rs("Suchname").Value().toString();
    }
    EmailVersand w;
    // The recordset still stands where the loop left it, so the right names can come only from the
    // bookmarks, not from its current row.
    w.EmailAufruf(QFont(), rs, QString(), -1);
    w.EmailSerienAufruf(marken, true, true);
    zeigen(w);
    klick(w.Option1[1]);
    klick(w.MitEmailDialog);
    EXPECT_TRUE(w.SerienMail[2]->isChecked());
    tippen(w, "Hallo {Personenkonten.Suchname}", {"Text"});
    // Sending one by one must not leave a single address in the field: the whole list is expected
    // there again afterwards.
    const QString liste = w.MskText0->text();
    klick(w.Command1[1]);
    EXPECT_EQ(w.MskText0->text(), liste);
    const QStringList da = server.nachrichten(3);
    ASSERT_EQ(da.size(), 3);
    QStringList ist;
    for (const QString& m : da) {
        // Cuts each mail down to its recipient and subject line; a line that is missing becomes an
        // empty string. The comparison below covers the order of arrival as well.
        const QStringList zeilen = SmtpServer::lesen(m).split('\n');
        ist << zeilen.filter("To: ").value(0) + "|" + zeilen.filter("Subject: ").value(0);
    }
    EXPECT_EQ(ist, erwartet);
    EXPECT_TRUE(nutzer().meldungen.empty());
}

// Subject and text are stored as one value joined by a bar, so bars typed by the user have to
// survive saving and loading without moving the border between the two.
TEST_F(Mailfenster, VorlageMitStrichUndLetzteMail)
{
    db::Recordset rs = personen("OPKontoNr = '00002'");
    {
        EmailVersand w;
        w.EmailAufruf(QFont(), rs, "x@example.de", 6);
        zeigen(w);
        // Entry 0 is the line for "no template"; a count of 1 therefore means that none is stored.
        EXPECT_EQ(w.Combo1[1]->count(), 1);
        EXPECT_EQ(w.Combo1[1]->itemText(0), "keine Mail-Vorlage gewählt");
        tippen(w, "Rechnung | März", {"Zeile | eins", "zwei"});
        // Prepared before the click, because saving asks for the template's name at once.
        nutzer().eingaben = {QString("Rechnungen")};
        klick(w.Command1[2]);
        EXPECT_EQ(w.Combo1[1]->count(), 2);
        // Makes the next window open with this subject and text, which the second block checks
        // first.
        klick(w.LetzteEMailSpeichern);
        klick(w.Command1[0]);
    }
    EXPECT_EQ(EinstellungLesen("EMailVorlageKunden00001"), "Rechnungen");
    {
        EmailVersand w;
        w.EmailAufruf(QFont(), rs, "x@example.de", 6);
        zeigen(w);
        EXPECT_EQ(w.MskText1->text(), "Rechnung | März");
        EXPECT_EQ(w.MskText2->toPlainText(), "Zeile | eins\nzwei");
        // Overwrites both fields so that the template's content can only have come back through
        // the choice in the list. With no template chosen, deleting is disabled.
        tippen(w, "anders", {"anders"});
        EXPECT_FALSE(w.Command1[3]->isEnabled());
        w.Combo1[1]->setFocus();
        QTest::keyClick(w.Combo1[1], Qt::Key_Down);
        EXPECT_EQ(w.MskText1->text(), "Rechnung | März");
        EXPECT_EQ(w.MskText2->toPlainText(), "Zeile | eins\nzwei");
        nutzer().antworten = {ui::vbYes};
        klick(w.Command1[3]);
        EXPECT_EQ(nutzer().meldungen.back().text, "Möchten Sie die folgende gespeicherte Vorlage löschen?\r\n\r\nRechnungen");
        EXPECT_EQ(w.Combo1[1]->count(), 1);
        klick(w.LetzteEMailSpeichern);
        klick(w.Command1[0]);
    }
    // The serial family never saw the customers' template.
    EXPECT_TRUE(vorlagenLaden(datenbank(), "EMailVorlageSerienBrief").isEmpty());
}

// Task "folder|speichern|name" or "folder|loeschen|name": another workstation's e-mail window for a
// customer account saves its subject and text as a template of that name, or deletes the template
// of that name.
TEST(MailvorlagenHelfer, Helfer)
{
    // In a normal run there is no task, the split gives fewer than three parts and the test is
    // skipped. A template name must not contain a bar, as that would make four.
    const QStringList auftrag = ZweiterProzess::auftrag().split(u'|');
    if (auftrag.size() != 3) GTEST_SKIP() << "runs only as the second process";
    // This test has no fixture, so it opens the client's data, sets the INI path and installs a
    // responder itself, and undoes the first two at the end.
    ASSERT_TRUE(zweiterarbeitsplatz::mandantOeffnen(auftrag[0]));
    setTorvalaIniPfad(auftrag[0] + QStringLiteral("/TORVALA.INI"));
    ui::ScriptedScope nutzer;
    db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset("SELECT * FROM Personenkonten WHERE OPKontoNr = '00002'", db::dbOpenDynaset);
    {
        EmailVersand w;
        w.EmailAufruf(QFont(), rs, "x@example.de", 6);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        const QString name = auftrag[2];
        if (auftrag[1] == u"speichern") {
            w.MskText1->setText("Betreff " + name);
            w.MskText2->setPlainText("Text " + name);
            nutzer->eingaben = {name};
            klick(w.Command1[2]);
        } else {
            const int i = w.Combo1[1]->findText(name);
            // findText gives -1 for an unknown name, and 0 is the line for "no template"; neither
            // may be deleted.
            ASSERT_GT(i, 0);
            w.Combo1[1]->setFocus();
            // Index i is reached with i key presses only from entry 0, where a new window's list
            // starts.
            for (int k = 0; k < i; ++k) QTest::keyClick(w.Combo1[1], Qt::Key_Down);
            nutzer->antworten = {ui::vbYes};
            klick(w.Command1[3]);
        }
        klick(w.Command1[0]);
    }
    // Tells the calling test that the work was reached to its end; endl flushes, so the word is
    // out before this process waits.
    std::cout << "fertig" << std::endl;
    ZweiterProzess::bereitMeldenUndWarten();
    // The recordset belongs to the client's database and is released before that is reset.
    rs = db::Recordset();
    setTorvalaIniPfad(QString());
    mandantZuruecksetzen();
}

// Another workstation saves and deletes templates while this window shows its list: each saved
// template keeps a number of its own, the numbers stay 1 to n, and "Löschen" takes only the
// template shown, wherever a renumbering has moved it, and nothing when it is gone.
TEST_F(Mailfenster, VorlagenZweierArbeitsplaetzeBehaltenIhreNummernUndLoeschenNurDieGezeigte)
{
    // Runs the helper in a second process and waits for it to finish, so its change is in the
    // database before the next step here. A failed start returns from this lambda only.
    const auto dort = [&](const QString& aktion, const QString& name) {
        ZweiterProzess p(QStringLiteral("MailvorlagenHelfer.Helfer"), ordner.path() + u'|' + aktion + u'|' + name);
        ASSERT_TRUE(p.bereit()) << p.bisher().toStdString();
        EXPECT_TRUE(p.abwarten().contains("fertig"));
    };
    // Reads the database rather than the window's list. Each entry looks like "00001=Alt:Betreff
    // Alt", the number being the last five characters of the key.
    const auto gespeichert = [&] {
        QStringList ist;
        for (const Vorlage& v : vorlagenLaden(datenbank(), "EMailVorlageKunden")) ist << v.schluessel.right(5) + "=" + v.name + ":" + v.betreff;
        return ist;
    };
    // Starts at 1 to leave out the line for "no template".
    const auto liste = [](EmailVersand& w) {
        QStringList namen;
        for (int i = 1; i < w.Combo1[1]->count(); ++i) namen << w.Combo1[1]->itemText(i);
        return namen;
    };
    // Home goes to entry 0 first, so that the number of Down presses equals the index. For an
    // unknown name the index is -1, no key follows and entry 0 stays chosen.
    const auto waehlen = [](EmailVersand& w, const QString& name) {
        w.Combo1[1]->setFocus();
        QTest::keyClick(w.Combo1[1], Qt::Key_Home);
        for (int k = 0; k < w.Combo1[1]->findText(name); ++k) QTest::keyClick(w.Combo1[1], Qt::Key_Down);
    };
    // Stored before the window opens, so it is in the list from the start, under number 1.
    datenbank().Execute("INSERT INTO Einstellungen (Einstellung, Wert, memowert) VALUES ('EMailVorlageKunden00001', 'Alt', 'Betreff Alt|Text Alt')",
                        db::dbFailOnError);
    db::Recordset rs = personen("OPKontoNr = '00002'");
    EmailVersand w;
    w.EmailAufruf(QFont(), rs, "x@example.de", 6);
    zeigen(w);
    ASSERT_EQ(liste(w), QStringList{"Alt"});

    dort("speichern", "A-Vorlage");
    // This window still lists only "Alt" and would count 2 as free, but the other process has just
    // taken it; the new template must get 3.
    tippen(w, "Betreff B-Vorlage", {"Text B-Vorlage"});
    nutzer().eingaben = {QString("B-Vorlage")};
    klick(w.Command1[2]);
    EXPECT_EQ(gespeichert(), QStringList({"00001=Alt:Betreff Alt", "00002=A-Vorlage:Betreff A-Vorlage", "00003=B-Vorlage:Betreff B-Vorlage"}));
    EXPECT_EQ(liste(w), QStringList({"Alt", "A-Vorlage", "B-Vorlage"}));

    // "A-Vorlage" is shown as number 2; the other deletes "Alt", and "A-Vorlage" moves to 1.
    waehlen(w, "A-Vorlage");
    ASSERT_TRUE(w.Command1[3]->isEnabled());
    dort("loeschen", "Alt");
    nutzer().antworten = {ui::vbYes};
    klick(w.Command1[3]);
    // After the other's deletion number 2 belongs to "B-Vorlage", so deleting by the remembered
    // number would take the wrong one. "A-Vorlage" goes, and "B-Vorlage" moves on from 2 to 1.
    EXPECT_EQ(gespeichert(), QStringList({"00001=B-Vorlage:Betreff B-Vorlage"}));
    EXPECT_EQ(liste(w), QStringList({"B-Vorlage"}));

    // "B-Vorlage" is shown; the other deletes it and saves "C-Vorlage" under its number.
    waehlen(w, "B-Vorlage");
    dort("loeschen", "B-Vorlage");
    dort("speichern", "C-Vorlage");
    nutzer().antworten = {ui::vbYes};
    klick(w.Command1[3]);
    // Number 1 now holds another template than the one shown, so nothing is deleted even though
    // the question was answered with Yes; the list catches up with the database.
    EXPECT_EQ(gespeichert(), QStringList({"00001=C-Vorlage:Betreff C-Vorlage"}));
    EXPECT_EQ(liste(w), QStringList({"C-Vorlage"}));
    klick(w.Command1[0]);
}

// A report exported to Excel and mailed in one go: the output parameters are filled by hand, and
// the attachment is compared with the file on disk.
TEST_F(Mailfenster, ReportAlsExportdateiPerMail)
{
    setDruckJob(&job);
    drucktest::Flaeche<druck::Druckflaeche> echt;
    // With this option off, the mail goes out from within the report call, and no window has to be
    // operated.
    programm().ProgrammOptionen.EMailDruckMitDialog = false;
    auto& dp = DruckParameter();
    dp.Reportdatei = programm().ProgrammVerzeichnis + "Konto1.LST";
    dp.Projektart = druck::LL_PROJECT_LIST;
    dp.Ausgabeziel = druck::ZielExport;
    dp.Exportformat = "XLS";
    // Asked for as .XLS, but written and attached as .XLSX, as the expected attachment name below
    // shows.
    dp.Exportdatei = "Konten.XLS";
    dp.Exportpfad = programm().ProgrammVerzeichnis;
    dp.AlsEMailSenden = true;
    dp.EMailAdresse = "buchhaltung@example.de";
    dp.EMailBetreff = "Kontenliste";
    db::Recordset rs = datenbank().OpenRecordset("SELECT * FROM Konten ORDER BY KontoNr", db::dbOpenSnapshot);
    ASSERT_EQ(ReportAusgeben(rs, dp.Projektart, false, {QByteArray()}, dp.Design, dp.Reportdatei, dp.Ausgabeziel, {ReportVariable{}}, dp.Kopien,
                             nullptr, nullptr, QString()),
              Ausgabeergebnis::Abgeschlossen);
    const QString datei = job.letzteDatei();
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is still there after sending; its size and SHA-256 must match what the server
    // received, so the attachment is proven byte for byte.
    const QByteArray inhalt = f.readAll();
    const QStringList da = server.nachrichten(1);
    ASSERT_EQ(da.size(), 1);
    // The test sets no mail text, so "Reportausgabe" is the body the program supplies by itself.
    EXPECT_EQ(SmtpServer::lesen(da[0]),
              QString("From: buero@torvala.example\nTo: buchhaltung@example.de\nSubject: Kontenliste\nText: Reportausgabe\n"
                      "Text-Kodierung: 7bit\nAnhang: Konten.XLSX application/vnd.openxmlformats-officedocument.spreadsheetml.sheet %1 %2\n")
                  .arg(inhalt.size())
                  .arg(QString::fromLatin1(QCryptographicHash::hash(inhalt, QCryptographicHash::Sha256).toHex())));
}

TEST_F(Mailfenster, ExportfensterSchreibtTextUndExcelInDenDatenordner)
{
    const QString sql = "SELECT OPKontoNr, Suchname, ABSoll FROM Personenkonten WHERE OPKontoNr <= '00003' ORDER BY OPKontoNr";
    {
        DateiExport d;
        d.setRsDaten(sql, false, datenbank().OpenRecordset(sql, db::dbOpenSnapshot));
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        EXPECT_EQ(d.Dateiname->text(), "EXPORT.TXT");
        EXPECT_EQ(d.Feldtrennzeichen->currentText(), ";");
        // Puts quotes around the values, numbers included, but not around the field names in the
        // first line.
        klick(d.Anfuehrung);
        klick(d.OK);
        EXPECT_FALSE(d.isVisible());
    }
    // The text file has one byte per character: "ä" is E4, and "ş", which has no place in that
    // character set, becomes "?". The literal is split after \xE4 because the following "fe" would
    // be read as more hex digits.
    EXPECT_EQ(ordner.read("EXPORT.TXT"), QByteArray("OPKontoNr;Suchname;ABSoll\r\n\"00001\";\"Bergmann, Klaus\";\"0\"\r\n"
                                                    "\"00002\";\"Sch\xE4" "fer, Monika\";\"0\"\r\n\"00003\";\"Yilmaz, Ay?e und Mehmet\";\"0\"\r\n"));
    {
        DateiExport d;
        d.setRsDaten(sql, false, datenbank().OpenRecordset(sql, db::dbOpenSnapshot));
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        QTabBar* reiter = d.Seiten->tabBar();
        // The format buttons lie on the second page and are not visible, so not clickable for
        // klick, until its tab is chosen.
        QTest::mouseClick(reiter, Qt::LeftButton, {}, reiter->tabRect(1).center());
        klick(d.Format[1]);
        EXPECT_EQ(d.Dateiname->text(), "EXPORT.XLSX");
        bildSpeichern(d, "DateiExport");
        klick(d.OK);
    }
    const QString skript = "import sys, openpyxl\nws = openpyxl.load_workbook(open(sys.argv[1], 'rb')).active\n"
                           "for z in ws.iter_rows(values_only=True): print(z)\n";
    // Balances print without quotes, so they are stored as numbers, while account numbers stay
    // text and keep their leading zeros. Unlike the text file, the workbook keeps the "ş".
    EXPECT_EQ(programmAusgabe("/usr/bin/python3", {"-c", skript, ordner.file("EXPORT.XLSX")}),
              "('OPKontoNr', 'Suchname', 'ABSoll')\n('00001', 'Bergmann, Klaus', 0)\n('00002', 'Schäfer, Monika', 0)\n"
              "('00003', 'Yilmaz, Ayşe und Mehmet', 0)\n");
    // A crosstab and a grid offer only the text writer.
    for (const bool mitRaster : {false, true}) {
        DateiExport d;
        ui::TDBGrid raster;
        // The recordset is an empty one, so the window has only the SQL text beginning with
        // TRANSFORM to recognise the crosstab by.
        if (mitRaster) d.setGridDaten(&raster);
        else d.setRsDaten("TRANSFORM Sum(x) SELECT a FROM t GROUP BY a PIVOT b", false, db::Recordset());
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        EXPECT_FALSE(d.Seiten->isTabEnabled(1));
        // Without a file name there is nothing to write to, so OK must be disabled.
        d.Dateiname->clear();
        EXPECT_FALSE(d.OK->isEnabled());
    }
}
