// The general options: options and client settings, the password grid, the stored layouts and the
// database info, driven by keys and mouse on the shown dialog.
#include "clients/window/optionenallgemeines.h"
#include "core/mandant.h"
#include "core/passwort.h"
#include "core/programm.h"
#include "mandant_umgebung.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/layouts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test gets a new fixture with client 1 created and opened and the font, pop-up and colour
// choosers replaced by stubs. The helpers then send mouse and key events to the shown dialog
// instead of calling its slots. The dialog is a local of the test body, so it is gone before the
// environment u is torn down.
class Optionen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The client has to exist before it can be opened, and every dialog below reads the open
        // client.
        u.mandantAnlegen(1);
        u.oeffnen(1);
        // The three setters are static, so a replacement outlives the test that installed it.
        // Setting them again here keeps a lambda that captured the locals of FontAndColourChoosers
        // by reference from being called after those locals are gone.
        OptionenAllgemeines::setSchriftwahl({});
        // 0 stands for a pop-up closed without a choice; entries count from 1.
        OptionenAllgemeines::setPopupwahl([](QWidget*, const QStringList&, const QPoint&) { return 0; });
        OptionenAllgemeines::setFarbwahl([](QWidget*, const QColor&) { return std::optional<QColor>(); });
    }

    // A failed ASSERT in this helper leaves the helper only, and the test goes on with its next
    // line.
    void zeigen(OptionenAllgemeines& d)
    {
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        // Keyboard focus depends on the active window; without it passwortTippen would find no
        // focus widget to type into.
        QApplication::setActiveWindow(&d);
    }
    void tab(OptionenAllgemeines& d, int i)
    {
        // The click goes to the tab bar itself, because tabRect gives coordinates of the bar and
        // not of the tab widget.
        QTabBar* leiste = d.VSIndexTab1->tabBar();
        QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->tabRect(i).center());
        ASSERT_EQ(d.VSIndexTab1->currentIndex(), i);
    }
    // A check box may be much wider than its text and then need not react to a click in its empty
    // middle, so the click lands 4 pixels from the left edge, on the indicator. radio does the
    // same at 6 pixels, while push buttons can be hit in the centre.
    static void klick(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2)); }
    static void knopf(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center()); }
    static void radio(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }
    // Double-click a password cell, type, Enter.
    void passwortTippen(OptionenAllgemeines& d, int zeile, const QString& text)
    {
        QTableWidget* g = d.TDBGrid1[0];
        // With 43 rows the wanted one may lie outside the visible part. visualItemRect answers in
        // viewport coordinates, so the row is scrolled in first and the clicks go to the viewport,
        // not to the table.
        g->scrollToItem(g->item(zeile, 1));
        const QRect r = g->visualItemRect(g->item(zeile, 1));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
        // The cell editor exists only while editing and is reached through the focus. If the
        // double-click opened none, the cast gives null and the typing is skipped.
        auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(e, nullptr);
        // The editor starts empty even where a password is stored, so Enter without typing clears
        // the password. The callers use this by passing an empty text.
        EXPECT_EQ(e->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(e->text().isEmpty());
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
        // The view writes the cell after the key is handled.
        QApplication::processEvents();
    }
    // Grid row n, function n and PasswortSchluessel(n) belong together, so a test can type into
    // row 2 and read gespeichert(2). The result is the stored text, to be checked with
    // PasswortHashPruefen, not the password itself; empty means free access.
    static QString gespeichert(int n) { return EinstellungLesen(PasswortSchluessel(n), QString(), false, true); }

    MandantUmgebung u;
};

TEST_F(Optionen, OptionsAndClientSettingsOnOk)
{
    // Every value set here is the opposite of what the clicks further down leave behind, so a
    // control that is not connected to its option shows up as an unchanged value.
    auto& o = programm().ProgrammOptionen;
    o.TabellenOhneZebramuster = false;
    o.AbrechnungenMehrfachAufrufbar = true;
    o.IconFensterToolbarTextanzeige = 4;
    mandant().MandantOptionen.Belegorientiert = true;
    mandant().MandantOptionen.OPBuchungsart = true;
    mandant().MandantOptionen.OPStandardFaelligTage = 14;
    // This setting is prepared in the settings table only, unlike the three above, which are set
    // in the client options held in memory.
    ASSERT_TRUE(EinstellungSchreiben(QStringLiteral("OPVorgangEdit"), QStringLiteral("1")));

    OptionenAllgemeines d;
    // The status bar state is handed in before showing and fetched with statuszeile() after OK; it
    // is not among the program options compared below.
    d.setStatuszeile(true);
    zeigen(d);
    EXPECT_TRUE(d.Vx3dCheck1[0]->isChecked());
    // Box 3 is unchecked because TabellenOhneZebramuster is false: it shows the option as it
    // stands, without turning it round.
    EXPECT_FALSE(d.Vx3dCheck1[3]->isChecked());
    EXPECT_TRUE(d.Vx3dCheck1[7]->isChecked());
    EXPECT_TRUE(d.Vx3dCheck1[18]->isChecked());
    EXPECT_TRUE(d.Vx3dCheck1[19]->isChecked());
    EXPECT_TRUE(d.SSDBOptSet1[1]->isChecked());
    EXPECT_EQ(d.TDBNumber1->value(), 14);
    // The stored number 4 comes up as the entry "Unten"; the first entry, chosen below with Home,
    // is stored as 0.
    EXPECT_EQ(d.Combo3->currentText(), QStringLiteral("Unten"));

    // One click turns each box round: 0, 7, 18 and 19 go off, 3 goes on.
    for (int i : {0, 3, 7, 18, 19}) klick(d.Vx3dCheck1[size_t(i)]);
    radio(d.SSDBOptSet1[0]);
    d.TDBNumber1->setFocus();
    // Selecting everything makes the typed digits replace the 14 instead of being added to it.
    d.TDBNumber1->selectAll();
    QTest::keyClicks(d.TDBNumber1, QStringLiteral("30"));
    // Enter moves on like Tab.
    QTest::keyClick(d.TDBNumber1, Qt::Key_Return);
    EXPECT_FALSE(d.TDBNumber1->hasFocus());
    tab(d, 1);
    d.Combo3->setFocus();
    QTest::keyClick(d.Combo3, Qt::Key_Home);
    EXPECT_EQ(d.Combo3->currentIndex(), 0);
    // In Commask1, index 1 is OK and index 0 is Cancel.
    knopf(d.Commask1[1]);
    EXPECT_EQ(d.result(), QDialog::Accepted);

    EXPECT_FALSE(d.statuszeile());
    EXPECT_TRUE(o.TabellenOhneZebramuster);
    EXPECT_FALSE(o.AbrechnungenMehrfachAufrufbar);
    EXPECT_EQ(o.IconFensterToolbarTextanzeige, 0);
    // The client options must change in both places, in the object the running program uses and in
    // the settings table, so each is checked twice.
    const auto& mo = mandant().MandantOptionen;
    EXPECT_FALSE(mo.Belegorientiert);
    EXPECT_FALSE(mo.OPBuchungsart);
    EXPECT_EQ(mo.OPStandardFaelligTage, 30);
    EXPECT_EQ(EinstellungLesen(QStringLiteral("Belegorientiert")), QStringLiteral("0"));
    EXPECT_EQ(EinstellungLesen(QStringLiteral("OPBuchungsart")), QStringLiteral("0"));
    EXPECT_EQ(EinstellungLesen(QStringLiteral("OPStandardFaelligTage")), QStringLiteral("30"));
    EXPECT_EQ(EinstellungLesen(QStringLiteral("OPVorgangEdit")), QStringLiteral("0"));
}

TEST_F(Optionen, PasswordsNeverShownStoredAsHashes)
{
    // Three starting points are set up: function 35 has a regular password, 37 an older scrambled
    // value, and 40 has no row at all.
    ASSERT_TRUE(FunktionPasswortSetzen(35, QStringLiteral("abc")));
    // A value of an older file: only scrambled.
    ASSERT_TRUE(EinstellungSchreiben(PasswortSchluessel(37), PasswortVerwuerfeln(QStringLiteral("xy"))));
    u.ausfuehren(QStringLiteral("TORV001.MDB"), QStringLiteral("DELETE FROM Einstellungen WHERE Einstellung = 'FormStatus40:'"));

    OptionenAllgemeines d;
    zeigen(d);
    tab(d, 2);
    QTableWidget* g = d.TDBGrid1[0];
    ASSERT_EQ(g->rowCount(), 43);
    EXPECT_EQ(g->item(0, 0)->text(), QStringLiteral("Mandantwechsel bzw. -Aktivierung"));
    EXPECT_EQ(g->item(42, 0)->text(), QStringLiteral("Stammdaten / Archivierung / Betriebsprüfung"));
    // "abc" and "xy" both appear as five stars, so the cell does not give away the length. Row 40,
    // which is missing in the table, looks the same as a function without a password.
    for (int n = 0; n < 43; ++n) {
        const QString zelle = g->item(n, 1)->text();
        EXPECT_EQ(zelle, n == 35 || n == 37 ? QStringLiteral("*****") : QString()) << n;
    }
    passwortTippen(d, 2, QStringLiteral("geheim"));   // five characters at most
    EXPECT_EQ(g->item(2, 1)->text(), QStringLiteral("*****"));
    passwortTippen(d, 35, QString());                 // emptied: free access
    EXPECT_EQ(g->item(35, 1)->text(), QString());
    // A picture of the dialog for review: TORVALA_BILDSCHIRMFOTO=<file.png>.
    if (const QString foto = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTO"); !foto.isEmpty()) d.grab().save(foto);
    knopf(d.Commask1[1]);

    EXPECT_TRUE(istPasswortHash(gespeichert(2)));
    // The sixth letter of "geheim" is dropped, not refused: what was stored is the hash of
    // "gehei".
    EXPECT_TRUE(PasswortHashPruefen(gespeichert(2), QStringLiteral("gehei")));
    EXPECT_EQ(gespeichert(35), QString());
    // Nobody touched row 37, yet OK turned its scrambled value into a hash of the same password.
    EXPECT_TRUE(istPasswortHash(gespeichert(37)));
    EXPECT_TRUE(PasswortHashPruefen(gespeichert(37), QStringLiteral("xy")));
    // Every row exists afterwards, the missing one as empty text.
    EXPECT_EQ(u.abfragen(QStringLiteral("TORV001.MDB"),
                         QStringLiteral("SELECT Count(*) FROM Einstellungen WHERE Einstellung Like 'FormStatus??:'")).toInt(), 43);
    EXPECT_EQ(gespeichert(40), QString());
}

// Another workstation stores client settings and passwords while this dialog is open; OK here
// writes what this user changed and leaves the rest as the other one stored it.
TEST_F(Optionen, OkWritesOnlyWhatWasChangedHereAndKeepsAnotherUsersSettings)
{
    auto& mo = mandant().MandantOptionen;
    // Memory and settings table start with the same values, so every later difference comes from
    // the other workstation or from this dialog.
    mo.Belegorientiert = true;
    mo.OPBuchungsart = true;
    mo.OPStandardFaelligTage = 14;
    for (const auto& [name, wert] : {std::pair{"Belegorientiert", "1"}, {"OPBuchungsart", "-1"}, {"OPStandardFaelligTage", "14"},
                                     {"OPVorgangEdit", "0"}})
        ASSERT_TRUE(EinstellungSchreiben(QString::fromLatin1(name), QString::fromLatin1(wert)));
    // Values of an older file, only scrambled: left alone here, OK would keep them as hashes.
    ASSERT_TRUE(EinstellungSchreiben(PasswortSchluessel(3), PasswortVerwuerfeln(QStringLiteral("abc"))));
    ASSERT_TRUE(EinstellungSchreiben(PasswortSchluessel(37), PasswortVerwuerfeln(QStringLiteral("xy"))));
    // Both rows are missing when the dialog opens. The other workstation adds 40 in the meantime,
    // 41 stays missing until OK.
    u.ausfuehren(QStringLiteral("TORV001.MDB"), QStringLiteral("DELETE FROM Einstellungen WHERE Einstellung IN ('FormStatus40:', 'FormStatus41:')"));

    OptionenAllgemeines d;
    zeigen(d);
    // Writes to the table directly, past the open dialog and the options in memory, as another
    // workstation would. UPDATE reaches existing rows only, which is why function 40 needs an
    // INSERT below.
    auto setzen = [&](const QString& name, const QString& wert) {
        u.ausfuehren(QStringLiteral("TORV001.MDB"),
                     QStringLiteral("UPDATE Einstellungen SET Wert = '%1' WHERE Einstellung = '%2'").arg(wert, name));
    };
    setzen(QStringLiteral("OPStandardFaelligTage"), QStringLiteral("21"));
    setzen(QStringLiteral("Belegorientiert"), QStringLiteral("0"));
    setzen(QStringLiteral("OPBuchungsart"), QStringLiteral("0"));
    // One hash serves all three functions and is compared as text afterwards, so hashing it again
    // or replacing it would be noticed.
    const QString ihrPasswort = PasswortHash(QStringLiteral("neu"));
    setzen(PasswortSchluessel(3), ihrPasswort);
    setzen(PasswortSchluessel(37), ihrPasswort);
    u.ausfuehren(QStringLiteral("TORV001.MDB"),
                 QStringLiteral("INSERT INTO Einstellungen (Einstellung, Wert) VALUES ('FormStatus40:', '%1')").arg(ihrPasswort));

    // Box 18 and the password of row 2 are the only changes made in this dialog.
    klick(d.Vx3dCheck1[18]);
    tab(d, 2);
    passwortTippen(d, 2, QStringLiteral("ab"));
    knopf(d.Commask1[1]);
    ASSERT_EQ(d.result(), QDialog::Accepted);

    // The dialog was opened with 14 and still shows it; writing back every field on OK would have
    // undone the 21.
    EXPECT_EQ(EinstellungLesen(QStringLiteral("OPStandardFaelligTage")), QStringLiteral("21"));
    EXPECT_EQ(EinstellungLesen(QStringLiteral("Belegorientiert")), QStringLiteral("0"));
    EXPECT_EQ(EinstellungLesen(QStringLiteral("OPBuchungsart")), QStringLiteral("0"));
    EXPECT_EQ(EinstellungLesen(QStringLiteral("OPVorgangEdit")), QStringLiteral("1"));
    EXPECT_TRUE(PasswortHashPruefen(gespeichert(2), QStringLiteral("ab")));
    // Functions 3 and 37 were scrambled when the dialog read them, and 40 was missing. Neither the
    // conversion to hashes nor the adding of empty rows may overwrite what arrived since.
    for (int n : {3, 37, 40}) EXPECT_EQ(gespeichert(n), ihrPasswort) << n;
    // The row still missing is added, empty.
    EXPECT_EQ(u.abfragen(QStringLiteral("TORV001.MDB"), QStringLiteral("SELECT Count(*) FROM Einstellungen WHERE Einstellung = 'FormStatus41:'")).toInt(), 1);
    EXPECT_EQ(gespeichert(41), QString());
}

TEST_F(Optionen, AbbruchAndEscKeepEverything)
{
    ASSERT_TRUE(FunktionPasswortSetzen(1, QStringLiteral("q")));
    const QString vorher = gespeichert(1);
    programm().ProgrammOptionen.TabellenOhneZebramuster = false;
    // Cancel runs first, then Esc, each with a dialog of its own. The second pass relies on the
    // first having changed nothing.
    for (bool esc : {false, true}) {
        OptionenAllgemeines d;
        zeigen(d);
        klick(d.Vx3dCheck1[3]);
        tab(d, 2);
        passwortTippen(d, 1, QStringLiteral("neu"));
        if (esc) {
            // The focus moves to the grid because Esc pressed there has to reach the dialog and
            // close it, not just end an edit.
            d.TDBGrid1[0]->setFocus();
            QTest::keyClick(d.TDBGrid1[0], Qt::Key_Escape);
        } else {
            knopf(d.Commask1[0]);
        }
        EXPECT_EQ(d.result(), QDialog::Rejected);
        // Rejected is also the result of a dialog that was never closed, so only this line proves
        // that it went away.
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(gespeichert(1), vorher);
        EXPECT_FALSE(programm().ProgrammOptionen.TabellenOhneZebramuster);
    }
}

TEST_F(Optionen, FontAndColourChoosers)
{
    programm().ProgrammSchrift = {QStringLiteral("Tahoma"), 10, false};
    programm().SymbolleistenSchrift = {QStringLiteral("Tahoma"), 10, false};
    programm().ProgrammOptionen.VideoleisteFarbeHintergrund = 0xFF0000;
    QStringList gefragt;
    // The stub notes which font it was offered and always answers Arial 33. It and the pop-up stub
    // hold references to locals, so changing popup later changes the answer of the installed stub.
    OptionenAllgemeines::setSchriftwahl([&](QWidget*, const QString& name, int punkte, int) -> std::optional<std::pair<QString, int>> {
        gefragt << name + QString::number(punkte);
        return std::make_pair(QStringLiteral("Arial"), 33);
    });
    int popup = 0;
    OptionenAllgemeines::setPopupwahl([&](QWidget*, const QStringList& e, const QPoint&) {
        EXPECT_EQ(e.value(0), QStringLiteral("Farbe für den Hintergrund auswählen"));
        return popup;
    });
    OptionenAllgemeines::setFarbwahl([](QWidget*, const QColor&) { return std::optional<QColor>(QColor(255, 0, 0)); });

    OptionenAllgemeines d;
    zeigen(d);
    EXPECT_EQ(d.SchriftInfo->text(), QStringLiteral("Tahoma   Größe: 10"));
    klick(d.SchriftInfo);
    EXPECT_EQ(d.SchriftInfo->text(), QStringLiteral("Arial   Größe: 33"));
    // Program font and toolbar font are separate; choosing one must leave the label of the other
    // alone.
    EXPECT_EQ(d.SchriftInfoSymbolleiste->text(), QStringLiteral("Tahoma   Größe: 10"));
    tab(d, 1);
    klick(d.VideoleisteFarbe);   // pop-up dismissed: nothing
    popup = 1;
    klick(d.VideoleisteFarbe);
    knopf(d.Commask1[1]);
    // Exactly one entry: the chooser was opened once, with the font in use at that time as its
    // preset.
    EXPECT_EQ(gefragt, QStringList{QStringLiteral("Tahoma10")});
    // No size limit here; the next start replaces sizes out of range.
    EXPECT_EQ(programm().ProgrammSchrift.Name, QStringLiteral("Arial"));
    EXPECT_EQ(programm().ProgrammSchrift.Groesse, 33);
    EXPECT_EQ(programm().SymbolleistenSchrift.Name, QStringLiteral("Tahoma"));
    // Red sits in the lowest byte, so QColor(255, 0, 0) becomes 0x0000FF. The value at the start
    // was 0xFF0000, and a conversion with the bytes swapped would look like no change.
    EXPECT_EQ(programm().ProgrammOptionen.VideoleisteFarbeHintergrund, 0x0000FF);
}

TEST_F(Optionen, StoredToolbarsAndLayoutsDeleted)
{
    const QString prog = programm().ProgrammVerzeichnis;
    // Four files, but the list shows three: names beginning with "Menu" are listed without that
    // prefix and the extension, and TorvalaMenu.cb2 does not begin with it.
    for (const char* n : {"MenuBuchungsmaske.cb2", "MenuKontoblatt.cb2", "MenuStammMaske.cb2", "TorvalaMenu.cb2"}) {
        QFile f(prog + QString::fromUtf8(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString layouts = prog + QStringLiteral("TorvalaTabellenLayout.GRD");
    for (const char* n : {"Journal", "Konten"}) ASSERT_TRUE(ui::layoutdatei::schreiben(layouts, QString::fromUtf8(n), QJsonObject{{"x", 1}}));

    // Takes the place of the message boxes: questions are answered from antworten in order and
    // recorded in meldungen, so no box waits for a user.
    ui::ScriptedScope s;
    OptionenAllgemeines d;
    zeigen(d);
    tab(d, 1);
    QListWidget* leisten = d.List1[0];
    ASSERT_EQ(leisten->count(), 3);
    EXPECT_EQ(leisten->item(0)->text(), QStringLiteral("Buchungsmaske"));
    EXPECT_EQ(leisten->currentRow(), 0);
    // The last entry; "No" keeps it.
    QTest::mouseClick(leisten->viewport(), Qt::LeftButton, {}, leisten->visualItemRect(leisten->item(2)).center());
    s->antworten = {ui::vbNo, ui::vbYes};
    knopf(d.Commask1[4]);
    EXPECT_TRUE(QFile::exists(prog + QStringLiteral("MenuStammMaske.cb2")));
    knopf(d.Commask1[4]);
    EXPECT_FALSE(QFile::exists(prog + QStringLiteral("MenuStammMaske.cb2")));
    ASSERT_EQ(leisten->count(), 2);
    // The deleted entry was the last, row 2, so the selection moves up to the new last row and the
    // button can be used again at once.
    EXPECT_EQ(leisten->currentRow(), 1);
    ASSERT_EQ(s->meldungen.size(), 2u);
    EXPECT_EQ(s->meldungen[0].titel, QStringLiteral("Symbolleisten-Datei löschen"));
    EXPECT_EQ(s->meldungen[0].text, QStringLiteral("Möchten Sie die Menüdatei 'StammMaske' löschen?\r\r"
                                                   "Beim nächsten Öffnen des jeweiligen Arbeitsfensters würde\r"
                                                   "dann eine Grundeinstellung für die Symbolleiste erfolgen.\r\r"
                                                   "Beachten Sie bitte, dass das jeweilige Arbeitsfenster\r"
                                                   "geschlossen sein muss, damit die Grundeinstellung wirksam\r"
                                                   "werden kann."));
    EXPECT_EQ(s->meldungen[0].buttons, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton1);

    // Layouts: one, then all; the main window's own layout files stay.
    s->clear();
    s->antworten = {ui::vbYes, ui::vbYes};
    ASSERT_EQ(d.List1[1]->count(), 2);
    knopf(d.Commask1[6]);
    // Button 6 removes the selected layout, here the first one, "Journal".
    EXPECT_EQ(ui::layoutdatei::namen(layouts), QStringList{QStringLiteral("Konten")});
    EXPECT_EQ(d.List1[1]->currentItem()->text(), QStringLiteral("Konten"));
    EXPECT_TRUE(s->meldungen[0].text.contains(QStringLiteral("eine Grundeinstellung für Tabellenaufbau und Sortierung erfolgen")));
    knopf(d.Commask1[7]);
    // Deleting all layouts removes the file itself rather than leaving an empty one.
    EXPECT_FALSE(QFile::exists(layouts));
    EXPECT_EQ(d.List1[1]->count(), 0);
    // Button 5 clears all listed toolbars, and the main window's own file is spared because it was
    // never in the list.
    knopf(d.Commask1[5]);
    EXPECT_EQ(leisten->count(), 0);
    EXPECT_TRUE(QFile::exists(prog + QStringLiteral("TorvalaMenu.cb2")));
    // Empty lists ask nothing.
    s->clear();
    knopf(d.Commask1[5]);
    knopf(d.Commask1[7]);
    EXPECT_TRUE(s->meldungen.empty());
}

TEST_F(Optionen, InfoShowsUserTablesWithRowCounts)
{
    const QString datei = QStringLiteral("TORV001.MDB");
    const int konten = u.abfragen(datei, QStringLiteral("SELECT Count(*) FROM Konten")).toInt();
    OptionenAllgemeines d;
    zeigen(d);
    tab(d, 3);
    QTableWidget* g = d.TDBGrid1[1];
    // Looking rows up by table name keeps the test independent of the order in the grid.
    QHash<QString, QString> zeilen;
    for (int r = 0; r < g->rowCount(); ++r) zeilen.insert(g->item(r, 0)->text(), g->item(r, 1)->text());
    ASSERT_TRUE(zeilen.contains(QStringLiteral("Konten")));
    EXPECT_EQ(zeilen.value(QStringLiteral("Konten")), QString::number(konten));
    // A newly created client has no bookings yet, and a table without rows must still be listed,
    // with 0.
    EXPECT_EQ(zeilen.value(QStringLiteral("Journal")), QStringLiteral("0"));
    for (const QString& n : zeilen.keys()) EXPECT_FALSE(n.startsWith(QStringLiteral("sqlite_")) || n.startsWith(QStringLiteral("MSys"))) << n.toStdString();
    // The folder differs from run to run, so only the beginning and the end of the text are
    // compared.
    EXPECT_TRUE(d.DatenbankInfo->text().startsWith(QStringLiteral("Datenbank: ")));
    EXPECT_TRUE(d.DatenbankInfo->text().endsWith(QStringLiteral("TORV001.MDB")));
}

} // namespace
