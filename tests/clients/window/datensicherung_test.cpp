// The backup and restore dialog, driven by keys and mouse.
#include "clients/window/datensicherung.h"
#include "core/einstellungsdatei.h"
#include "core/heute.h"
#include "core/mandant.h"
#include "mandant_umgebung.h"
#include "platform/meldung/meldung.h"
#include "platform/zip/archiv.h"
#include "support/modalschleife.h"
#include "support/ordnertausch.h"
#include "support/testfolder.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Each test gets its own client environment and backup folder. SetUp leaves three files that fit
// the file set: TORV001.MDB in the data folder, Bericht1.LST and TORVALA.INI in the programme
// folder. Tests count on these three in lists and totals, so a further file written here would
// change the expected numbers.
class DatensicherungFenster : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The day is pinned because it goes into the archive name and the message texts: 14 March
        // 2026 gives TorvalaSicherung_20260314.ZIP and "14.03.2026". With the real date the
        // expected strings would fail on other days.
        setHeute([] { return QDate(2026, 3, 14); });
        u.mandantAnlegen(1, 2026, QStringLiteral("Eins"));
        // The content is the mark by which a later read tells the saved state from a changed one.
        u.programmOrdner.write(QStringLiteral("Bericht1.LST"), "gesichert");
        INISchreiben(QString(), QStringLiteral("AlleMandanten"), QStringLiteral("Schriftpoint"), 10);
    }
    // The fixed day is held outside the fixture, so it has to be taken back or it would reach
    // tests that run later in the same process.
    void TearDown() override { setHeute({}); }

    // Both modes get the same folders, file set and settings section; just the flag differs. That
    // is what lets a restore dialog find the folder and archives that a backup dialog left behind.
    DatensicherungAngaben angaben(bool sichern) const
    {
        DatensicherungAngaben a;
        a.datenVerzeichnis = u.datenPfad();
        a.programmVerzeichnis = u.programmPfad();
        a.sichern = sichern;
        a.titel = QStringLiteral("Datensicherung Torvala");
        // Three full-path patterns parted by semicolons. The folder paths must end with a
        // separator, since the patterns are appended to them directly.
        a.dateisatz = u.datenPfad() + QStringLiteral("TORV*.MDB;") + u.programmPfad() + QStringLiteral("*.LST;") + u.programmPfad()
                      + QStringLiteral("*.INI");
        // The start of the archive name; the day as year, month, day and the ending follow it.
        a.satzName = QStringLiteral("TorvalaSicherung");
        // The chosen backup folder is kept in this file and section under the key
        // DatensicherungOrdner, which some tests write themselves before they open the dialog.
        a.iniDatei = u.programmPfad() + QStringLiteral("TORVALA.INI");
        a.iniAbschnitt = QStringLiteral("AlleMandanten");
        return a;
    }
    // ASSERT_TRUE returns from the function it stands in, so it needs a void function and, when it
    // fails, leaves just this helper: the calling test is marked as failed but goes on.
    static void zeigen(QDialog& f)
    {
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        // Keyboard focus and Alt keys depend on the active window, so being visible is not enough
        // for the key-driven tests.
        QApplication::setActiveWindow(&f);
    }
    // TORVALA_BILDSCHIRMFOTO=<stem> keeps a picture of the dialog for review.
    static void foto(QWidget& w, const char* teil)
    {
        // An unset and an empty variable both mean no picture. With the stem "bild" and the part
        // "_sichern" the file is bild_sichern.png.
        if (const QString stamm = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTO"); !stamm.isEmpty())
            w.grab().save(stamm + QString::fromLatin1(teil) + QStringLiteral(".png"));
    }
    // Joins the first two columns of each top-level row, as in "TORV001.MDB|wird ersetzt". The
    // rows keep the order of the tree, so a comparison checks the order as well as the content.
    static QStringList zeilen(const QTreeWidget* t)
    {
        QStringList l;
        for (int i = 0; i < t->topLevelItemCount(); ++i) l << t->topLevelItem(i)->text(0) + u'|' + t->topLevelItem(i)->text(1);
        return l;
    }

    MandantUmgebung u;
    // Backups go here, apart from the data and programme folders. The hand-made archives also take
    // their source files from here.
    TestFolder ablage;
};


// The box as the user sees it, while it is open, when pictures are asked for.
void boxFotografieren(QTimer& foto, const QString& name)
{
    // The click that opens the box does not return until the box is closed, so the picture is
    // taken from a timer that fires in the box's own event loop. The timer is captured by
    // reference and the connection ends with it; the name is copied, as callers pass a temporary.
    QObject::connect(&foto, &QTimer::timeout, [&foto, name] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        const QString stamm = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTO");
        // Before the box is open a tick does nothing and the timer runs on. Without the variable
        // it keeps ticking until the test's QTimer is destroyed.
        if (!box || stamm.isEmpty()) return;
        box->grab().save(stamm + name);
        foto.stop();
    });
    // It has to repeat, because the first ticks may come before the box is up.
    foto.start(5);
}
} // namespace

TEST_F(DatensicherungFenster, SichernUndZuruecksichern)
{
    // Message texts gather in meldungen, and the entries of antworten answer the questions in
    // their order.
    ui::ScriptedScope s;
    // The folder is not created here: the run has to make it, as the check for the archive further
    // down shows.
    const QString ordner = ablage.path() + QStringLiteral("/Sicherungen");
    {
        // The block destroys the backup dialog before the restore dialog is built, so the folder
        // can reach the second one through the settings alone.
        Datensicherung f(nullptr, angaben(true));
        zeigen(f);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Datensicherung Torvala"));
        EXPECT_EQ(f.Dateien->topLevelItemCount(), 3);
        EXPECT_TRUE(f.Hinweis->text().endsWith(QStringLiteral("TorvalaSicherung_20260314.ZIP")));
        f.Ordner->setFocus();
        // The typed keys would otherwise be inserted into the text already in the field; with
        // everything selected they replace it.
        f.Ordner->selectAll();
        QTest::keyClicks(f.Ordner, ordner);
        foto(f, "_sichern");
        QTest::mouseClick(f.Ausfuehren, Qt::LeftButton);
        // ASSERT rather than EXPECT, because the next line indexes the list and would read past
        // its end if it were empty.
        ASSERT_EQ(s->meldungen.size(), 1u);
        EXPECT_TRUE(s->meldungen[0].text.startsWith(QStringLiteral("Die Datensicherung wurde erfolgreich erstellt!")));
        EXPECT_FALSE(f.isVisible());
    }
    EXPECT_TRUE(QFileInfo::exists(ordner + QStringLiteral("/TorvalaSicherung_20260314.ZIP")));
    // One saved file is changed and one is added after the backup, so the restore has to bring
    // back the first and leave the second alone.
    u.programmOrdner.write(QStringLiteral("Bericht1.LST"), "geändert");
    u.programmOrdner.write(QStringLiteral("Bericht2.LST"), "nicht gesichert");

    // Drops the messages of the backup, so the counts below start from zero.
    s->clear();
    Datensicherung r(nullptr, angaben(false));
    zeigen(r);
    // The folder chosen for the backup is proposed again.
    EXPECT_EQ(r.Ordner->text(), ordner);
    ASSERT_EQ(r.Sicherungen->count(), 1);
    EXPECT_EQ(r.Sicherungen->item(0)->text(), QStringLiteral("Sicherung vom: 14.03.2026, Datei: TorvalaSicherung_20260314.ZIP"));
    foto(r, "_ruecksichern");
    // The list comes from the archive and not from the folder: Bericht2.LST is there by now but is
    // not shown.
    EXPECT_EQ(zeilen(r.Dateien), (QStringList{"TORV001.MDB|wird ersetzt", "Bericht1.LST|wird ersetzt", "TORVALA.INI|wird ersetzt"}));

    // Asked first: No changes nothing.
    s->antworten = {ui::vbNo};
    QTest::mouseClick(r.Ausfuehren, Qt::LeftButton);
    // One message is the question alone; after No there is no closing message.
    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_TRUE(s->meldungen[0].text.startsWith(QStringLiteral("Möchten Sie die Datensicherung vom 14.03.2026")))
        << s->meldungen[0].text.toStdString();
    EXPECT_EQ(u.programmOrdner.read(QStringLiteral("Bericht1.LST")), QByteArray("geändert"));
    EXPECT_TRUE(r.isVisible());

    s->clear();
    s->antworten = {ui::vbYes};
    QTest::mouseClick(r.Ausfuehren, Qt::LeftButton);
    // The question comes first and the closing message second, hence index 1 below.
    ASSERT_EQ(s->meldungen.size(), 2u);
    EXPECT_TRUE(s->meldungen[1].text.startsWith(QStringLiteral("Die Rücksicherung wurde erfolgreich beendet!")));
    EXPECT_EQ(u.programmOrdner.read(QStringLiteral("Bericht1.LST")), QByteArray("gesichert"));
    // A restore overwrites what the archive holds and does not clear away files that were added
    // since.
    EXPECT_EQ(u.programmOrdner.read(QStringLiteral("Bericht2.LST")), QByteArray("nicht gesichert"));
    EXPECT_TRUE(r.ersetzt().contains(u.programmPfad() + QStringLiteral("Bericht1.LST")));
    EXPECT_FALSE(r.isVisible());
}

// A colleague on the backup folder swaps the run's work folder for a link to a folder of his while
// the backup runs: the message says what happened, naming the archive and the work folder; the
// dialog stays open, and nothing is written or removed where the link points.
TEST_F(DatensicherungFenster, EinVertauschterArbeitsordnerWirdGemeldet)
{
    ui::ScriptedScope s;
    Modalschleife schleife;
    const QString ordner = ablage.path() + QStringLiteral("/Sicherungen");
    ASSERT_TRUE(QDir().mkpath(ordner));
    const QString archiv = ordner + QStringLiteral("/TorvalaSicherung_20260314.ZIP");
    TestFolder draussen;
    ordnertausch::draussenFuellen(draussen.path());
    // The state of the outside folder before the run. Comparing names and contents at the end
    // shows both a stray write and a stray removal.
    const QMap<QString, QByteArray> vorher = ordnertausch::eintraege(draussen.path());
    Datensicherung f(nullptr, angaben(true));
    f.Ordner->setText(ordner);
    zeigen(f);
    // The box as the user sees it, while it is open.
    QTimer foto;
    boxFotografieren(foto, QStringLiteral("_vertauscht.png"));
    // The swap has to be set up before the click that starts the run, and the object must live on,
    // since its verweis() is part of the expected message.
    ordnertausch::Tausch tausch(2, draussen.path());
    QTest::mouseClick(f.Ausfuehren, Qt::LeftButton);

    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_EQ(s->meldungen[0].text, QStringLiteral("Fehler beim Erstellen der Datensicherung!\r\r") + archiv
                                        + QStringLiteral("\r\rFehler-Nr: 75\rBeschreibung: Der Arbeitsordner ") + tausch.verweis()
                                        + QStringLiteral(" wurde während des Laufs umbenannt oder ersetzt. Die Datei wurde deshalb nicht "
                                                         "geschrieben; außerhalb des Arbeitsordners wurde nichts gelöscht."));
    EXPECT_EQ(schleife.gezeigt, 1);
    EXPECT_TRUE(f.isVisible());
    // A run that fails leaves no file under the archive's name, not even a partial one.
    EXPECT_FALSE(QFileInfo::exists(archiv));
    EXPECT_EQ(ordnertausch::eintraege(draussen.path()), vorher);
}

// A client database lies under the name of today's archive: the user is not asked whether to
// replace it; the box says, in the words of every writer, that it keeps its place, and the dialog
// stays open with the database as it was.
TEST_F(DatensicherungFenster, EineMandantenDatenbankUnterDemNamenDesArchivsWirdNichtErsetzt)
{
    ui::ScriptedScope s;
    Modalschleife schleife;
    const QString ordner = ablage.path() + QStringLiteral("/Sicherungen");
    ASSERT_TRUE(QDir().mkpath(ordner));
    const QString archiv = ordner + QStringLiteral("/TorvalaSicherung_20260314.ZIP");
    // A real database is copied under the .ZIP name, so it has to be recognised by its content;
    // the name gives no hint.
    ASSERT_TRUE(QFile::copy(u.datenPfad() + QStringLiteral("TORV001.MDB"), archiv));
    const QByteArray vorher = ablage.read(QStringLiteral("Sicherungen/TorvalaSicherung_20260314.ZIP"));
    Datensicherung f(nullptr, angaben(true));
    f.Ordner->setText(ordner);
    zeigen(f);
    QTimer foto;
    boxFotografieren(foto, QStringLiteral("_datenbank.png"));
    // The answer is there for the wrong case: if the dialog did ask, Yes would let it replace the
    // database, and the message count and the final comparison would both fail.
    s->antworten = {ui::vbYes};
    QTest::mouseClick(f.Ausfuehren, Qt::LeftButton);

    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_EQ(s->meldungen[0].text, QStringLiteral("Fehler beim Erstellen der Datensicherung!\r\r") + archiv
                                        + QStringLiteral("\r\rFehler-Nr: 75\rBeschreibung: Die Datei ") + archiv
                                        + QStringLiteral(" ist eine Mandanten-Datenbank. Sie wird nicht ersetzt; die Datei wurde nicht "
                                                         "geschrieben."));
    EXPECT_EQ(schleife.gezeigt, 1);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(ablage.read(QStringLiteral("Sicherungen/TorvalaSicherung_20260314.ZIP")), vorher);
}

// Stray entries named like clients in the data folder: the backup is made all the same and its
// closing box, worded as a backup without them, names each with its reason.
TEST_F(DatensicherungFenster, NenntWasAusDemDatenordnerNichtGesichertWurde)
{
    ui::ScriptedScope s;
    Modalschleife schleife;
    const QString daten = u.datenPfad();
    // The target comes first and the new link second. The link leads to a sound database, so the
    // reason for leaving it out can be just that it is a link. The encoded names are temporaries
    // that live until the call has returned.
    ASSERT_EQ(::symlink(QFile::encodeName(daten + QStringLiteral("TORV001.MDB")).constData(),
                        QFile::encodeName(daten + QStringLiteral("TORV002.MDB")).constData()),
              0);
    // With the link above and the text file below, this makes one stray file for each of the three
    // reasons the closing box gives.
    u.datenOrdner.write(QStringLiteral("TORV004.MDB"), QByteArray());
    u.datenOrdner.write(QStringLiteral("TORV005.MDB"), "KontoNr;Bezeichnung\r\n");
    const QString ordner = ablage.path() + QStringLiteral("/Sicherungen");
    Datensicherung f(nullptr, angaben(true));
    f.Ordner->setText(ordner);
    zeigen(f);
    QTimer foto;
    boxFotografieren(foto, QStringLiteral("_ohne_einige.png"));
    QTest::mouseClick(f.Ausfuehren, Qt::LeftButton);

    ASSERT_EQ(s->meldungen.size(), 1u);
    const QString archiv = ordner + QStringLiteral("/TorvalaSicherung_20260314.ZIP");
    EXPECT_EQ(s->meldungen[0].text, QStringLiteral("Die Datensicherung wurde ohne einige Dateien des Datenordners erstellt!\r\rDatei: ")
                                        + archiv + QStringLiteral("\rGesicherte Dateien: 3\r\rNicht gesichert (Datenordner ") + daten
                                        + QStringLiteral("):\rTORV002.MDB ist ein Verweis auf eine andere Datei.\rTORV004.MDB ist leer.\r"
                                                         "TORV005.MDB ist keine Mandanten-Datenbank von Torvala."));
    EXPECT_EQ(schleife.gezeigt, 1);
    // Files left out do not make the run a failure, so the dialog closes as after a full backup.
    EXPECT_FALSE(f.isVisible());
    QStringList eintraege = packer::eintraege(archiv);
    // Sorted so that the test does not depend on the order in which the archive was written.
    eintraege.sort();
    // Four entries against "Gesicherte Dateien: 3" in the box: the list TORVALA-SICHERUNG.TXT is
    // packed too but not counted.
    EXPECT_EQ(eintraege, (QStringList{"Daten/TORV001.MDB", "Programm/Bericht1.LST", "Programm/TORVALA.INI", "TORVALA-SICHERUNG.TXT"}));
}

// The counts read as German does; an archive that is no backup of ours is marked as such when it
// is chosen, and cannot be restored.
TEST_F(DatensicherungFenster, ZaehltRichtigUndKennzeichnetEineFremdeDateiBeimWaehlen)
{
    ui::ScriptedScope s;
    const QString ordner = ablage.path() + QStringLiteral("/Sicherungen");
    ASSERT_TRUE(QDir().mkpath(ordner));
    QString beschreibung;
    // Built without the dialog so that the archive holds exactly one file, which brings out the
    // singular in the texts below. The description is printed if the call does not return 0.
    ASSERT_EQ(DatensicherungErstellen({{u.programmPfad() + QStringLiteral("Bericht1.LST"), QStringLiteral("Programm/Bericht1.LST"), false}},
                                      ordner + QStringLiteral("/TorvalaSicherung_20260314.ZIP"), &beschreibung),
              0)
        << beschreibung.toStdString();
    // The archive name and the entry name both look right, so the file is offered in the list. It
    // has no TORVALA-SICHERUNG.TXT, and that is missing from what makes it a backup.
    ASSERT_EQ(packer::packen(ablage.write(QStringLiteral("x"), "fremd"), ordner + QStringLiteral("/TorvalaSicherung_20260101.ZIP"),
                             QStringLiteral("Daten/TORV001.MDB")),
              0);
    // Must be written before the dialog is built, which takes its folder from here.
    INISchreiben(QString(), QStringLiteral("AlleMandanten"), QStringLiteral("DatensicherungOrdner"), ordner);

    Datensicherung r(nullptr, angaben(false));
    zeigen(r);
    // The newer backup comes first: row 0 is 14 March and is selected at the start, row 1 is 1
    // January.
    ASSERT_EQ(r.Sicherungen->count(), 2);
    EXPECT_EQ(r.Hinweis->text(), QStringLiteral("1 Datei wird ersetzt, 0 neu angelegt."));
    EXPECT_TRUE(r.Ausfuehren->isEnabled());

    QTest::keyClick(r.Sicherungen, Qt::Key_Down);
    ASSERT_EQ(r.Sicherungen->currentRow(), 1);
    foto(r, "_fremd");
    EXPECT_EQ(r.Hinweis->text(), QStringLiteral("Die Datei ist keine Datensicherung von Torvala. Diese Datei kann nicht zurückgesichert werden."));
    EXPECT_EQ(r.Sicherungen->item(1)->text(),
              QStringLiteral("Sicherung vom: 01.01.2026, Datei: TorvalaSicherung_20260101.ZIP (nicht zurücksicherbar)"));
    EXPECT_EQ(r.Dateien->topLevelItemCount(), 0);
    EXPECT_FALSE(r.Ausfuehren->isEnabled());

    // Going back shows that the button follows the selected row and does not stay disabled after
    // an unusable archive.
    QTest::keyClick(r.Sicherungen, Qt::Key_Up);
    EXPECT_TRUE(r.Ausfuehren->isEnabled());
    // The question's wording is all that matters here, so No ends the run without restoring.
    s->antworten = {ui::vbNo};
    QTest::mouseClick(r.Ausfuehren, Qt::LeftButton);
    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_TRUE(s->meldungen[0].text.contains(
        QStringLiteral("Dabei werden ersetzt: 0 Mandanten-Datenbanken und 1 Programmdatei; neu angelegt werden 0 Dateien")))
        << s->meldungen[0].text.toStdString();
}

// Every access key of the dialog belongs to one control, in both modes; Alt+S presses "Sichern"
// each time, not the folder field on every other press.
TEST_F(DatensicherungFenster, JedeZugriffstasteHatEinZielUndAltSSichert)
{
    ui::ScriptedScope s;
    for (const bool sichern : {true, false}) {
        Datensicherung f(nullptr, angaben(sichern));
        QStringList tasten;
        // Goes through the nested children too, so a control inside a group or panel is covered.
        for (QWidget* w : f.findChildren<QWidget*>()) {
            QString text;
            // A label's key counts just when the label has a buddy, as it then moves the focus
            // there. Widgets that are neither such a label nor a button leave the text empty and
            // give no key.
            if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) text = l->text();
            if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
            if (const QKeySequence k = QKeySequence::mnemonic(text); !k.isEmpty()) tasten << k.toString();
        }
        // Without a lower bound, a dialog that had lost its keys would pass the next check, as an
        // empty list holds no duplicates.
        EXPECT_GE(tasten.size(), 4) << sichern;
        // The set drops duplicates: five keys with Alt+S among them twice give 4 against 5, and
        // the list is printed.
        EXPECT_EQ(QSet<QString>(tasten.begin(), tasten.end()).size(), tasten.size()) << tasten.join(u' ').toStdString();
    }

    // Today's backup is there already: the first Alt+S is answered No and leaves the dialog open,
    // the second replaces it.
    const QString ordner = ablage.path() + QStringLiteral("/Sicherungen");
    ASSERT_TRUE(QDir().mkpath(ordner));
    const QString archiv = ordner + QStringLiteral("/TorvalaSicherung_20260314.ZIP");
    // Three bytes that are no client database, so the dialog asks about replacing the file instead
    // of refusing. The length is used again at the end.
    ablage.write(QStringLiteral("Sicherungen/TorvalaSicherung_20260314.ZIP"), "alt");
    Datensicherung f(nullptr, angaben(true));
    f.Ordner->setText(ordner);
    zeigen(f);
    // The focus is put on the file list, so the key has to work from elsewhere in the dialog and
    // not just on the button.
    f.Dateien->setFocus();
    s->antworten = {ui::vbNo, ui::vbYes};
    // A button's key presses it at once.
    QTest::keyClick(&f, Qt::Key_S, Qt::AltModifier);
    (void)QTest::qWaitFor([&] { return !s->meldungen.empty(); }, 1000);
    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_TRUE(s->meldungen[0].text.endsWith(QStringLiteral("ist bereits vorhanden. Soll sie ersetzt werden?")));
    EXPECT_TRUE(f.isVisible());
    // The first press and its box may have moved the focus, so the key goes to whichever widget
    // has it now, or to the dialog if none has.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f, Qt::Key_S, Qt::AltModifier);
    (void)QTest::qWaitFor([&] { return s->meldungen.size() >= 3; }, 1000);
    // The question answered No, the question answered Yes, and the closing message.
    ASSERT_EQ(s->meldungen.size(), 3u);
    EXPECT_TRUE(s->meldungen[2].text.startsWith(QStringLiteral("Die Datensicherung wurde erfolgreich erstellt!")));
    EXPECT_FALSE(f.isVisible());
    // More than the three bytes of "alt", so the old file really was replaced.
    EXPECT_GT(QFileInfo(archiv).size(), 3);
}

// An archive with names outside the backup's file set: the dialog says which it leaves out when
// the archive is chosen, in its question and in its closing message, and restores only the set.
TEST_F(DatensicherungFenster, NenntWasNichtZurueckgesichertWird)
{
    ui::ScriptedScope s;
    const QString ordner = ablage.path() + QStringLiteral("/Sicherungen");
    ASSERT_TRUE(QDir().mkpath(ordner));
    QList<QPair<QString, QString>> eintraege;
    // The head of the list that marks an archive as a backup; a line "Datei: " with the entry's
    // name follows for each file.
    QString liste = QStringLiteral("Torvala Datensicherung 1\nErstellt: 14.03.2026 10:00\n");
    // Just the first name fits the file set. The other two lie under Programm/ but match neither
    // *.LST nor *.INI.
    for (const auto& [name, inhalt] : {std::pair{"Programm/Bericht1.LST", "aus der Sicherung"},
                                       std::pair{"Programm/TORVALA.RUECKSICHERUNG", "Torvala Rücksicherung 2\n"},
                                       std::pair{"Programm/torvala", "ELF"}}) {
        // The number of entries so far serves as the name of the source file, so the three files
        // become 0, 1 and 2 and do not overwrite each other.
        eintraege.push_back({ablage.write(QString::number(eintraege.size()), inhalt), QString::fromUtf8(name)});
        // The foreign names are entered in the list as well, so being listed does not get a file
        // restored; its name has to fit the set.
        liste += QStringLiteral("Datei: ") + QString::fromUtf8(name) + u'\n';
    }
    // Packed after the loop, when the text of the list is complete.
    eintraege.push_back({ablage.write(QStringLiteral("liste"), liste.toUtf8()), QStringLiteral("TORVALA-SICHERUNG.TXT")});
    ASSERT_EQ(packer::packen(eintraege, ordner + QStringLiteral("/TorvalaSicherung_20260314.ZIP")), 0);
    INISchreiben(QString(), QStringLiteral("AlleMandanten"), QStringLiteral("DatensicherungOrdner"), ordner);

    Datensicherung r(nullptr, angaben(false));
    zeigen(r);
    foto(r, "_ausgelassen");
    EXPECT_EQ(zeilen(r.Dateien), QStringList{"Bericht1.LST|wird ersetzt"});
    EXPECT_EQ(r.Hinweis->text(), QStringLiteral("1 Datei wird ersetzt, 0 neu angelegt. 2 Dateien gehören zu keiner Datensicherung und "
                                                "werden nicht zurückgesichert: Programm/TORVALA.RUECKSICHERUNG, Programm/torvala"));
    s->antworten = {ui::vbYes};
    QTest::mouseClick(r.Ausfuehren, Qt::LeftButton);
    ASSERT_EQ(s->meldungen.size(), 2u);
    // The same ending is expected in the question and in the closing message. The boxes put one
    // name on each line, while the dialog's own line joins them with commas.
    const QString genannt = QStringLiteral("\r\rNicht zurückgesichert, da sie zu keiner Datensicherung gehören:\r"
                                           "Programm/TORVALA.RUECKSICHERUNG\rProgramm/torvala");
    EXPECT_TRUE(s->meldungen[0].text.endsWith(genannt)) << s->meldungen[0].text.toStdString();
    EXPECT_EQ(s->meldungen[1].text, QStringLiteral("Die Rücksicherung wurde erfolgreich beendet!\r\rZurückgesicherte Dateien: 1") + genannt);
    EXPECT_EQ(u.programmOrdner.read(QStringLiteral("Bericht1.LST")), QByteArray("aus der Sicherung"));
    // Looks in the folder itself, so the test does not rely on what the messages claim.
    EXPECT_FALSE(QFileInfo::exists(u.programmPfad() + QStringLiteral("TORVALA.RUECKSICHERUNG")));
    EXPECT_FALSE(QFileInfo::exists(u.programmPfad() + QStringLiteral("torvala")));
}

// An archive made by hand may carry hundreds of other names: the dialog's line and its messages
// name the first ten and count the rest, so that the question's buttons stay on the screen.
TEST_F(DatensicherungFenster, NenntVonVielenAusgelassenenDieErstenZehn)
{
    ui::ScriptedScope s;
    const QString ordner = ablage.path() + QStringLiteral("/Sicherungen");
    ASSERT_TRUE(QDir().mkpath(ordner));
    QList<QPair<QString, QString>> eintraege{{ablage.write(QStringLiteral("bericht"), "aus der Sicherung"), QStringLiteral("Programm/Bericht1.LST")}};
    QString liste = QStringLiteral("Torvala Datensicherung 1\nErstellt: 14.03.2026 10:00\nDatei: Programm/Bericht1.LST\n");
    QStringList fremde;
    for (int i = 0; i < 300; ++i) {
        // Padded to three digits, so 7 gives fremd007.txt and the order by name is the same as the
        // order by number. The ending .txt is in no pattern of the file set.
        const QString name = QStringLiteral("Programm/fremd%1.txt").arg(i, 3, 10, QLatin1Char('0'));
        eintraege.push_back({ablage.write(QString::number(i), "x"), name});
        liste += QStringLiteral("Datei: ") + name + u'\n';
        fremde << name;
    }
    eintraege.push_back({ablage.write(QStringLiteral("liste"), liste.toUtf8()), QStringLiteral("TORVALA-SICHERUNG.TXT")});
    ASSERT_EQ(packer::packen(eintraege, ordner + QStringLiteral("/TorvalaSicherung_20260314.ZIP")), 0);
    INISchreiben(QString(), QStringLiteral("AlleMandanten"), QStringLiteral("DatensicherungOrdner"), ordner);

    Datensicherung r(nullptr, angaben(false));
    zeigen(r);
    foto(r, "_viele_ausgelassen");
    // 300 foreign names, of which 10 are written out and 290 counted. The one restorable file is
    // counted apart from them.
    EXPECT_EQ(r.Hinweis->text(), QStringLiteral("1 Datei wird ersetzt, 0 neu angelegt. 300 Dateien gehören zu keiner Datensicherung und "
                                                "werden nicht zurückgesichert: ")
                                     + fremde.first(10).join(QStringLiteral(", ")) + QStringLiteral(" und 290 weitere"));
    s->antworten = {ui::vbYes};
    QTest::mouseClick(r.Ausfuehren, Qt::LeftButton);
    ASSERT_EQ(s->meldungen.size(), 2u);
    const QString genannt = QStringLiteral("\r\rNicht zurückgesichert, da sie zu keiner Datensicherung gehören:\r")
                            + fremde.first(10).join(u'\r') + QStringLiteral("\rund 290 weitere");
    // Prints just the end of the text on failure, which is the part compared.
    EXPECT_TRUE(s->meldungen[0].text.endsWith(genannt)) << s->meldungen[0].text.right(400).toStdString();
    EXPECT_EQ(s->meldungen[1].text, QStringLiteral("Die Rücksicherung wurde erfolgreich beendet!\r\rZurückgesicherte Dateien: 1") + genannt);
    EXPECT_EQ(u.programmOrdner.read(QStringLiteral("Bericht1.LST")), QByteArray("aus der Sicherung"));
}
