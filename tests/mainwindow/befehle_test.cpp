/*
 * Clicks the main window's menu commands by name and checks which password was asked for, which
 * procedure ran, which window opened and which question was shown. allesRegistrieren fills the
 * shared umgebung() with small recorders that write into a Protokoll, so no real database, dialog
 * or help viewer is needed. Tests that run commands register first, then build the window with
 * neu(), click, and compare the protocol with the expected entries. A ScriptedScope supplies the
 * answers to message boxes and keeps the questions for inspection. Two further tests compare the
 * command table and the designed layout with a hand-written list of password functions, and with
 * nothing registered.
 */
#include "fixture.h"

#include "mainwindow/befehle.h"
#include "mainwindow/hauptlayout.h"
#include "platform/meldung/meldung.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QMdiArea>
#include <QSet>

using namespace hauptfenster;
using namespace toolbar;

namespace {

// Names that are no command: submenus, separators, the window list and the two display fields.
bool ohneBefehl(const Tool& t)
{
    // A tool with a sub-band only opens that submenu, so it counts as having no command whatever
    // its name is.
    return !t.SubBand.isEmpty() || t.ToolType == ddTTSeparator || t.ToolType == ddTTWindowList
           || t.Name == u"Hilfstext" || t.Name == u"Datum";
}

// Modal or ending commands that the loop below leaves out; they have tests of their own.
const QSet<QString> kModal = {QStringLiteral("Infoüber"), QStringLiteral("OptionenMenuanpassen"),
                              QStringLiteral("mTextanpassen"), QStringLiteral("Ende")};

// Shared record of what the registered functions were asked to do. Tests clear the lists between
// steps so that a comparison covers just the last click.
struct Protokoll {
    QList<int> passwoerter;
    // Read at the moment a password is asked for, not at registration. False makes each request
    // fail while its number is still recorded.
    bool passwortOk = true;
    QStringList aufrufe;   // "procedure(args)" and "window:mode"
};

// Installs the recorders in umgebung(). They hold p by reference, so p must outlive the last
// command a test runs. Call this before neu(): a window built with nothing registered has its
// dependent commands disabled.
void allesRegistrieren(Protokoll& p)
{
    auto& u = umgebung();
    u.hilfeDatei = QStringLiteral("TORVALA.CHM");
    // The number is recorded before the answer is given, so refused requests show up in the
    // protocol too.
    u.funktionPasswortPruefen = [&p](int fn) {
        p.passwoerter << fn;
        return p.passwortOk;
    };
    // Each procedure writes "name(arguments)" into the protocol.
    auto rufe = [&p](const char* name, const QVariantList& args = {}) {
        QStringList a;
        // QVariant turns the arguments into text: a bool becomes true or false, and an int its
        // decimal digits. MandantOeffnen with 7 is therefore recorded as "MandantOeffnen(7)".
        for (const QVariant& v : args) a << v.toString();
        p.aufrufe << QString::fromUtf8(name) + u'(' + a.join(u',') + u')';
    };
    // rufe is a local of this function, so each recorder takes a copy of it. The copies still
    // refer to the same p.
    u.kern.MandantOeffnen = [rufe](int nr) { rufe("MandantOeffnen", {nr}); return true; };
    u.kern.HauptdatenbankOeffnen = [rufe] { rufe("HauptdatenbankOeffnen"); return true; };
    u.kern.HauptdatenbankSchliessen = [rufe] { rufe("HauptdatenbankSchliessen"); };
    u.kern.VerbindungsdatenbankOeffnen = [rufe] { rufe("VerbindungsdatenbankOeffnen"); };
    u.kern.DatenbankReparierenKomprimieren = [rufe](const QString& d, bool r, bool o, bool b) {
        rufe("DatenbankReparierenKomprimieren", {d, r, o, b});
        return true;
    };
    u.kern.HauptdatenbankExecute = [rufe](const QString& sql, bool f) { rufe("HauptdatenbankExecute", {sql, f}); };
    // The callback has no parameter, but a 0 is recorded so that the entry has the form
    // "ziel(modus)" which the loop over the command table builds for dialogs. Callbacks recorded
    // without arguments end in "()".
    u.kern.DatenlaufwerkEinstellen = [rufe] { rufe("DatenlaufwerkEinstellen", {0}); };
    u.buchung.BuchungsjahrWechsel = [rufe] { rufe("BuchungsjahrWechsel", {0}); };
    u.buchung.BuchungsjahrLoeschen = [rufe] { rufe("BuchungsjahrLoeschen", {0}); };
    u.buchung.BuchungsReorganisation = [rufe](bool a, bool b) { rufe("BuchungsReorganisation", {a, b}); };
    u.buchung.DatenImport = [rufe] { rufe("DatenImport", {0}); };
    u.mandanten.MandantWechselForm = [rufe](int art) { rufe("MandantWechselForm", {art}); };
    u.mandanten.MandantKomprimieren = [rufe] { rufe("MandantKomprimieren", {0}); };
    u.mandanten.MandantUmkopieren = [rufe] { rufe("MandantUmkopieren"); };
    u.optionen.OptionenAllgemeines = [rufe] { rufe("OptionenAllgemeines", {0}); };
    u.optionen.Sicherheitskonzept = [rufe] { rufe("Sicherheitskonzept", {0}); };
    u.optionen.Archivierung = [rufe] { rufe("Archivierung", {0}); };
    u.optionen.ExterneDatenbank = [rufe](int d) { rufe("ExterneDatenbank", {d}); };
    u.optionen.WebUpdateStarten = [rufe] { rufe("WebUpdateStarten", {0}); };
    // Returns true for a successful run. The maintenance test replaces this function to play a
    // failing one.
    u.optionen.DatensicherungKomponente = [rufe](const Datensicherungsauftrag& a) {
        rufe("DatensicherungKomponente", {a.mandantDatei});
        return true;
    };
    u.plattform.HtmlHelp = [rufe](const QString& d, int b, int x) { rufe("HtmlHelp", {d, b, x}); };
    // Hands back the name and size it was given, like a user who confirms the dialog without
    // changing anything.
    u.plattform.SchriftAuswahlDialog = [rufe](const QString& n, int pt) {
        rufe("SchriftAuswahlDialog", {n, pt});
        return std::optional<std::pair<QString, int>>(std::pair(n, pt));
    };
    // Pointers to members let one loop fill the seven window factories. The text beside each is
    // what appears in the protocol and the title, and it can differ from the member's name, as
    // with Gebäude.
    const std::pair<FensterFabrik Fenster::*, QString> fenster[] = {
        {&Fenster::Buchungsmaske, QStringLiteral("Buchungsmaske")}, {&Fenster::StammMaske, QStringLiteral("StammMaske")},
        {&Fenster::StammTabellen, QStringLiteral("StammTabellen")}, {&Fenster::Abrechnung, QStringLiteral("Abrechnung")},
        {&Fenster::Gebaeude, QStringLiteral("Gebäude")},           {&Fenster::Kontoblatt, QStringLiteral("Kontoblatt")},
        {&Fenster::GrafikEA, QStringLiteral("GrafikEA")}};
    // n is captured by copy because the table is gone when the factory is called later.
    for (const auto& [mitglied, n] : fenster)
        u.fenster.*mitglied = [&p, n](int modus) {
            // StammMaske opened in mode 1 is recorded as "StammMaske:1". An entry means a window
            // was really created, so bringing an existing one to the front leaves no trace here.
            p.aufrufe << n + u':' + QString::number(modus);
            auto* f = new QWidget;
            f->setObjectName(n);
            // Captions as the windows show their modes.
            static const QHash<int, QString> teile = {
                {1, QStringLiteral("Konten")}, {3, QStringLiteral("Vorlagen")}, {404, QStringLiteral("Journal-Liste")},
                {1301, QStringLiteral("Wohnungs-Liste")}, {0, QStringLiteral("Jahresabrechnung Sach-")}};
            // Mode 404 of StammTabellen gives "StammTabellen Journal-Liste". A mode missing from
            // the table, such as 705, gives just the name and a space. The titles matter because
            // the search for an already open window is tested with them.
            f->setWindowTitle(n + u' ' + teile.value(modus));
            return f;
        };
}

// The password functions of the designed menus, written down from the design's tables; every
// tool not named here has none.
const QHash<QString, int> kFunktionen = {
    {QStringLiteral("BuchenBearbeiten"), 1}, {QStringLiteral("BuchenDauerbuchungen"), 2},
    {QStringLiteral("BuchenHochzählautomatik"), 3}, {QStringLiteral("BuchenImport"), 4},
    {QStringLiteral("BuchenBuchungsjahr"), 5}, {QStringLiteral("Buchungsjahr"), 5},
    {QStringLiteral("AuswertenAbrechnung"), 6}, {QStringLiteral("AuswertenWirtschaftsplan"), 7},
    {QStringLiteral("AuswertenRücklagen"), 8}, {QStringLiteral("AuswertenKontoblatt"), 9},
    {QStringLiteral("OPKontoblatt"), 10}, {QStringLiteral("AuswertenJournal"), 11},
    {QStringLiteral("AuswertenBWA"), 12}, {QStringLiteral("AuswertenSuSa"), 13},
    {QStringLiteral("OPSaldenlisten"), 14}, {QStringLiteral("OPAdressenliste"), 15},
    {QStringLiteral("OPMahnwesen"), 16}, {QStringLiteral("OPListe"), 17},
    {QStringLiteral("OPRechnungsbuch"), 18}, {QStringLiteral("OPZahlungsverkehr"), 19},
    {QStringLiteral("AuswertenWohnungsliste"), 20}, {QStringLiteral("AuswertenKontenplan"), 21},
    {QStringLiteral("AuswertenVorlagenliste"), 22}, {QStringLiteral("AuswertenEA"), 23},
    {QStringLiteral("StammdatenGebäude"), 24}, {QStringLiteral("StammdatenKonten"), 25},
    {QStringLiteral("OPPersonenkonten"), 26}, {QStringLiteral("OPVorgang"), 27},
    {QStringLiteral("StammdatenVorlagen"), 28}, {QStringLiteral("StammdatenMandantenAllgemein"), 29},
    {QStringLiteral("StammdatenMandanten-Wechsel"), 30}, {QStringLiteral("AktiverMandant"), 30},
    {QStringLiteral("MandantSuchname"), 30}, {QStringLiteral("StammdatenMandantNeu"), 31},
    {QStringLiteral("StammdatenMandantlöschen"), 32}, {QStringLiteral("StammdatenBuchungsjahrlöschen"), 33},
    {QStringLiteral("ReparaturKomprimieren"), 34}, {QStringLiteral("ReparaturReorganisation"), 34},
    {QStringLiteral("ReparaturGrundwerte"), 34}, {QStringLiteral("ReparaturReparieren"), 34},
    {QStringLiteral("OptionenAllgemeines"), 35}, {QStringLiteral("OptionenDatenlaufwerk"), 36},
    {QStringLiteral("OptionenExterneDatenbank"), 37}, {QStringLiteral("OptionenDTAVerbindung"), 38},
    {QStringLiteral("OptionenDatensicherung"), 39}, {QStringLiteral("OptionenDatenrücksicherung"), 40},
    {QStringLiteral("ErweitertesSicherheitskonzept"), 41}, {QStringLiteral("Archiv"), 42},
};

} // namespace

// Compares in both directions: from the command table to the list, and from the list back to the
// table. A new guarded command therefore needs an entry in kFunktionen as well.
TEST_F(Hauptfenster, PasswortfunktionenWieEntworfen)
{
    // The command table guards each command with its designed function, all 42 of them.
    QSet<int> nummern;
    for (const Befehl& b : befehlstabelle()) {
        // A tool missing from kFunktionen yields 0, so a command that gains a password function
        // without being listed fails here.
        EXPECT_EQ(b.funktion, kFunktionen.value(b.tool, 0)) << b.tool.toStdString();
        if (b.funktion > 0) nummern << b.funktion;
    }
    // The set counts shared numbers once. The list has 48 names, but 5 stands for two of them, 30
    // for three and 34 for four, which leaves 42 different numbers.
    EXPECT_EQ(nummern.size(), 42);
    // Catches a listed tool that has been renamed or dropped from the command table, which the
    // loop above would not notice.
    for (auto it = kFunktionen.begin(); it != kFunktionen.end(); ++it)
        EXPECT_NE(befehlZu(it.key()), nullptr) << it.key().toStdString();

    // The designed layout, as built before the command table has had its say, carries the same
    // numbers in every band and in the customise list; so does the running main window.
    auto pruefen = [](const ActiveBar& bar, const char* wo) {
        // The same name can stand in several bands and in the customise list, so each place is
        // checked and the message names the band.
        for (int i = 0; i < bar.BandCount(); ++i)
            for (const auto& t : bar.BandItem(i)->Tools)
                EXPECT_EQ(t->Funktion, kFunktionen.value(t->Name, 0))
                    << wo << ": " << t->Name.toStdString() << " in " << bar.BandItem(i)->Name.toStdString();
        for (const auto& t : bar.Tools)
            EXPECT_EQ(t->Funktion, kFunktionen.value(t->Name, 0)) << wo << ": " << t->Name.toStdString();
    };
    // A bare bar without a main window shows the numbers the layout itself sets.
    ActiveBar entwurf;
    hauptLayoutAufbauen(&entwurf);
    pruefen(entwurf, "design");
    pruefen(*neu().ActiveBar21, "main window");
}

// Nothing is registered here on purpose, so the enabled state follows from the command table
// alone.
TEST_F(Hauptfenster, JedesToolDerMenuesHatSeinenBefehl)
{
    MDIForm1& f = neu();
    QSet<QString> gesehen;
    for (int i = 0; i < f.ActiveBar21->BandCount(); ++i) {
        Band* b = f.ActiveBar21->BandItem(i);
        for (const auto& t : b->Tools) {
            if (ohneBefehl(*t)) continue;
            const Befehl* bf = befehlZu(t->Name);
            // Must be an ASSERT, because bf is dereferenced below.
            ASSERT_NE(bf, nullptr) << t->Name.toStdString() << " in " << b->Name.toStdString();
            // With nothing registered, every command that needs a window, a procedure or a password is off.
            EXPECT_EQ(t->Enabled, bf->braucht.empty() && bf->funktion == 0) << t->Name.toStdString();
            // Collects the names met in the bands for the reverse check after the loop.
            gesehen << t->Name;
        }
    }
    // And every command of the table stands in the menus, except the two of the system pop-ups.
    for (const Befehl& b : befehlstabelle())
        if (b.tool != u"Nächstes Fenster" && b.tool != u"mTextanpassen") {
            EXPECT_TRUE(gesehen.contains(b.tool)) << b.tool.toStdString();
        }

    // A disabled command does nothing even when called by name.
    bool gefragt = false;
    // Sets the flag and grants the password. If the flag stays false, the click ended before the
    // password check and was not merely refused by it.
    umgebung().funktionPasswortPruefen = [&](int) { return gefragt = true; };
    f.ActiveBar21->ClickToolByName(QStringLiteral("StammdatenKonten"));
    EXPECT_FALSE(gefragt);
    EXPECT_TRUE(f.mdiArea()->subWindowList().isEmpty());
}

// Runs the command table entry by entry in one window, so whatever a command leaves behind has to
// be undone before the next one.
TEST_F(Hauptfenster, JederBefehlFragtNachSeinemPasswortUndLaeuft)
{
    Protokoll p;
    allesRegistrieren(p);
    MDIForm1& f = neu();
    ui::ScriptedScope s;
    // A stock of Yes answers lets commands that ask a question go on to their procedure.
    s->antworten.assign(200, ui::vbYes);
    for (const Befehl& b : befehlstabelle()) {
        if (kModal.contains(b.tool)) continue;
        // Cleared for each command, so the checks below see only its own entries.
        p.passwoerter.clear();
        p.aufrufe.clear();
        ASSERT_TRUE(f.ActiveBar21->ClickToolByName(b.tool) || b.tool == u"Nächstes Fenster") << b.tool.toStdString();
        // This command stands in a system pop-up and may not be found by name, so the handler is
        // called directly. The temporary tool lives until the end of this statement, which covers
        // the call.
        if (b.tool == u"Nächstes Fenster") f.ActiveBar21_ToolClick(std::make_unique<Tool>(8003, b.tool).get());
        // Left on, the help mode would make the next click open help instead of running its
        // command. Qt stacks override cursors, so the one belonging to this mode is taken off too.
        if (b.tool == u"Direkthilfe") {
            EXPECT_TRUE(f.ActiveBar21->WhatsThisMode());
            f.ActiveBar21->SetWhatsThisMode(false);
            QApplication::restoreOverrideCursor();
        }
        // The whole list is compared: one request with the command's own number, neither a second
        // one nor another number.
        if (b.funktion > 0) EXPECT_EQ(p.passwoerter, QList<int>{b.funktion}) << b.tool.toStdString();
        else EXPECT_TRUE(p.passwoerter.isEmpty()) << b.tool.toStdString();
        // A ziel of OptionenAllgemeines with modus 0 must appear as "OptionenAllgemeines(0)".
        // BuchungsReorganisation takes two flags instead of a mode and needs its own text. The
        // check uses contains, since a command may record further calls around its dialog.
        if (b.art == Befehlsart::Dialog) {
            const QString erwartet = b.ziel == u"BuchungsReorganisation" ? QStringLiteral("BuchungsReorganisation(true,false)")
                                                                         : b.ziel + u'(' + QString::number(b.modus) + u')';
            EXPECT_TRUE(p.aufrufe.contains(erwartet)) << b.tool.toStdString() << ": " << p.aufrufe.join(u' ').toStdString();
        }
    }
    EXPECT_NE(wert(QStringLiteral("LetzterBefehlZeitpunkt")), QVariant());
}

// Counts factory calls to tell a new window from one brought to the front, then checks how
// commands treat the windows left open.
TEST_F(Hauptfenster, FensterBefehleOeffnenOderHolenNachVorn)
{
    Protokoll p;
    allesRegistrieren(p);
    MDIForm1& f = neu();
    QMdiArea* mdi = f.mdiArea();
    f.ActiveBar21->ClickToolByName(QStringLiteral("StammdatenKonten"));
    f.ActiveBar21->ClickToolByName(QStringLiteral("StammdatenKonten"));
    // Two clicks, one entry: the second click found the open window.
    EXPECT_EQ(p.aufrufe, QStringList{QStringLiteral("StammMaske:1")});
    f.ActiveBar21->ClickToolByName(QStringLiteral("AuswertenBWA"));
    f.ActiveBar21->ClickToolByName(QStringLiteral("AuswertenBWA"));
    f.ActiveBar21->ClickToolByName(QStringLiteral("AuswertenJournal"));
    f.ActiveBar21->ClickToolByName(QStringLiteral("AuswertenJournal"));
    // The flats list's title does not contain its caption part: a further window each time.
    f.ActiveBar21->ClickToolByName(QStringLiteral("AuswertenWohnungsliste"));
    f.ActiveBar21->ClickToolByName(QStringLiteral("AuswertenWohnungsliste"));
    // The factory has no caption for mode 705, and both clicks opened a window. The journal in
    // mode 404 has its caption in the title and was opened once.
    EXPECT_EQ(p.aufrufe.count(QStringLiteral("StammTabellen:705")), 2);
    EXPECT_EQ(p.aufrufe.count(QStringLiteral("StammTabellen:404")), 1);
    EXPECT_EQ(p.aufrufe.count(QStringLiteral("StammTabellen:1301")), 2);
    f.ActiveBar21->ClickToolByName(QStringLiteral("OPKontoblatt"));
    EXPECT_TRUE(p.aufrufe.contains(QStringLiteral("Kontoblatt:1")));
    // Settlements open once per mode unless several are allowed.
    f.ActiveBar21->ClickToolByName(QStringLiteral("AuswertenAbrechnung"));
    f.ActiveBar21->ClickToolByName(QStringLiteral("AuswertenAbrechnung"));
    EXPECT_EQ(p.aufrufe.count(QStringLiteral("Abrechnung:0")), 1);
    // With the setting on, a third click opens a second settlement although one in the same mode
    // is already open.
    wertSetzen(QStringLiteral("AbrechnungenMehrfachAufrufbar"), true);
    f.ActiveBar21->ClickToolByName(QStringLiteral("AuswertenAbrechnung"));
    EXPECT_EQ(p.aufrufe.count(QStringLiteral("Abrechnung:0")), 2);
    // One StammMaske, two BWA, one journal, two flats lists, one Kontoblatt and two settlements
    // make nine.
    EXPECT_EQ(mdi->subWindowList().size(), 9);

    // A command that changes the client asks first; No keeps every window and runs nothing.
    ui::ScriptedScope s;
    s->antworten = {ui::vbNo};
    p.aufrufe.clear();
    f.ActiveBar21->ClickToolByName(QStringLiteral("StammdatenMandantNeu"));
    // The client procedure must not have been reached after the No.
    EXPECT_TRUE(p.aufrufe.isEmpty());
    EXPECT_EQ(mdi->subWindowList().size(), 9);
    // "Alle schließen" closes without a question.
    s->clear();
    f.ActiveBar21->ClickToolByName(QStringLiteral("miAlleschließen"));
    EXPECT_TRUE(mdi->subWindowList().isEmpty());
    EXPECT_TRUE(s->meldungen.empty());
}

// Works through the repair, copy and restore commands in one window. The blocks build on each
// other: answers, messages and protocol are reset in between, and later blocks replace registered
// functions.
TEST_F(Hauptfenster, WartungsbefehleFragenMitIhrenTexten)
{
    Protokoll p;
    allesRegistrieren(p);
    wertSetzen(QStringLiteral("AktuelleMandantNr"), 7);
    TestFolder daten;
    // TORV001.MDB and torv002.mdb have 11 characters and TORV1234.MDB has 12, so these three are
    // repaired. TORV01.MDB and ANDERE.MDB have 10 and stay out. The lower-case name shows that
    // case does not matter.
    for (const char* n : {"TORV001.MDB", "TORV1234.MDB", "TORV01.MDB", "torv002.mdb", "ANDERE.MDB"}) daten.write(QString::fromLatin1(n), "x");
    wertSetzen(QStringLiteral("DatenVerzeichnis"), daten.path() + u'/');
    MDIForm1& f = neu();
    ui::ScriptedScope s;

    s->antworten = {ui::vbNo};
    f.ActiveBar21->ClickToolByName(QStringLiteral("ReparaturGrundwerte"));
    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_EQ(s->meldungen[0].titel, QStringLiteral("Grundwerte einstellen"));
    // The second button of a Yes/No box is No, so pressing Enter does not start the deletion.
    EXPECT_EQ(s->meldungen[0].buttons, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2);
    EXPECT_TRUE(p.aufrufe.isEmpty());
    s->antworten = {ui::vbYes};
    f.ActiveBar21->ClickToolByName(QStringLiteral("ReparaturGrundwerte"));
    ASSERT_EQ(p.aufrufe.size(), 2);
    // Only the start of the statement is compared. The client is opened again after the deletion,
    // with the number set above.
    EXPECT_TRUE(p.aufrufe[0].startsWith(QStringLiteral("HauptdatenbankExecute(DELETE * FROM Einstellungen WHERE NOT(")));
    EXPECT_EQ(p.aufrufe[1], QStringLiteral("MandantOeffnen(7)"));

    p.aufrufe.clear();
    // Without this, meldungen[0] would still be the question of the previous command.
    s->clear();
    s->antworten = {ui::vbYes};
    f.ActiveBar21->ClickToolByName(QStringLiteral("ReparaturReparieren"));
    EXPECT_EQ(s->meldungen[0].text, QStringLiteral("Möchten Sie alle Mandanten-Datenbanken reparieren?"));
    QStringList repariert = p.aufrufe.filter(QStringLiteral("DatenbankReparierenKomprimieren"));
    repariert.sort();
    // Names of 10 characters or fewer are left out; four-digit clients are in.
    EXPECT_EQ(repariert.size(), 3) << p.aufrufe.join(u' ').toStdString();
    EXPECT_TRUE(repariert.contains(QStringLiteral("DatenbankReparierenKomprimieren(TORV1234.MDB,true,false,false)")));
    // The main database is closed before the first repair and opened again after the last one.
    EXPECT_EQ(p.aufrufe.first(), QStringLiteral("HauptdatenbankSchliessen()"));
    EXPECT_EQ(p.aufrufe.last(), QStringLiteral("HauptdatenbankOeffnen()"));

    // Copying asks with Yes as default and needs no password.
    p.aufrufe.clear();
    // The repair commands above have already recorded their function 34, which would hide whether
    // copying asks for a password.
    p.passwoerter.clear();
    s->clear();
    s->antworten = {ui::vbYes};
    f.ActiveBar21->ClickToolByName(QStringLiteral("ReparaturUmkopieren"));
    EXPECT_TRUE(p.passwoerter.isEmpty());
    // No default button is given, so the first one, Yes, is preselected, unlike in the question
    // about the basic values.
    EXPECT_EQ(s->meldungen[0].buttons, ui::vbYesNo + ui::vbQuestion);
    EXPECT_EQ(s->meldungen[0].titel, ui::kStandardTitel);
    EXPECT_EQ(p.aufrufe, QStringList{QStringLiteral("MandantUmkopieren()")});

    // A restore re-opens the client; when that fails, client 0.
    p.aufrufe.clear();
    wertSetzen(QStringLiteral("AktuelleMandantNr"), 7);
    // Reports failure, yet the client must still be opened again, because the main database has
    // been closed by then.
    umgebung().optionen.DatensicherungKomponente = [&](const Datensicherungsauftrag& a) {
        p.aufrufe << QStringLiteral("Komponente:") + QString::number(a.hilfeKontext) + u':' + a.mandantDatei;
        return false;
    };
    // Only client 0 can be opened, so the attempt with 7 fails and forces the fallback.
    umgebung().kern.MandantOeffnen = [&](int nr) {
        p.aufrufe << QStringLiteral("MandantOeffnen(") + QString::number(nr) + u')';
        return nr == 0;
    };
    f.ActiveBar21->ClickToolByName(QStringLiteral("OptionenDatenrücksicherung"));
    // The full order counts: close, run the component, try client 7, then client 0. The file name
    // carries the client number padded to three digits, so 7 becomes TORV007.MDB.
    EXPECT_EQ(p.aufrufe, (QStringList{QStringLiteral("HauptdatenbankSchliessen()"),
                                      QStringLiteral("Komponente:660:") + daten.path() + QStringLiteral("/TORV007.MDB"),
                                      QStringLiteral("MandantOeffnen(7)"), QStringLiteral("MandantOeffnen(0)")}));
    EXPECT_TRUE(wahr(QStringLiteral("MandantenlisteVeraltet")));

    // A restore that put the menu layout back leaves it to the next start.
    umgebung().optionen.DatensicherungKomponente = [&](Datensicherungsauftrag& a) {
        // The order is passed by non-const reference so that the component can report which files
        // it replaced.
        a.ersetzt = {dir.write(QStringLiteral("TorvalaMenu.cb2"), "zurückgesichert")};
        return false;
    };
    f.ActiveBar21->ClickToolByName(QStringLiteral("OptionenDatenrücksicherung"));
    // Unloading normally writes the menu layout to this file, which would overwrite the restored
    // one.
    f.MDIForm_Unload();
    EXPECT_EQ(dir.read(QStringLiteral("TorvalaMenu.cb2")), QByteArray("zurückgesichert"));
}

// Edits the saved layout so that two guarded commands claim to need no password, loads it in a
// second window and checks that both still ask.
TEST_F(Hauptfenster, BearbeiteteLayoutdateiHebtKeinPasswortAuf)
{
    Protokoll p;
    // Refusing the password makes the result clear: the numbers are recorded, but no procedure may
    // follow.
    p.passwortOk = false;
    allesRegistrieren(p);
    MDIForm1& f = neu();
    // Writes the layout file that is edited below; the first window has no other use here.
    f.MDIForm_Unload();
    // By hand: a guarded repair moved into the function bar with number 0, and the font tool renamed
    // to the client deletion.
    QFile datei(dir.file(QStringLiteral("TorvalaMenu.cb2")));
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(datei.readAll());
    datei.close();
    // The line break in the search text limits the match to the complete name.
    text.replace(QStringLiteral("Name=Schriftart\n"), QStringLiteral("Name=StammdatenMandantlöschen\nFunktion=0\n"));
    const int leiste = text.indexOf(QStringLiteral("Name=mtbHauptleiste"));
    ASSERT_GT(leiste, 0);
    // The first [Tool] after the band's name ends the band's header, so text inserted there
    // becomes the band's first tool.
    const int nachKopf = text.indexOf(QStringLiteral("[Tool]"), leiste);
    text.insert(nachKopf, QStringLiteral("[Tool]\nID=1\nName=ReparaturKomprimieren\nCaption=Frei\nFunktion=0\n"));
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
    datei.write(text.toUtf8());
    datei.close();

    MDIForm1& g = neu();
    Band* b = g.ActiveBar21->Bands(QStringLiteral("mtbHauptleiste"));
    // Proves that the edited file was really loaded. Otherwise the checks below could pass on the
    // unchanged layout.
    ASSERT_EQ(b->Tools.Item(0)->Name, QStringLiteral("ReparaturKomprimieren"));
    ui::ScriptedScope s;
    s->antworten.assign(5, ui::vbYes);
    // Clicks the tool objects of this band, since a search by name might find the same command
    // elsewhere.
    g.ActiveBar21->ClickTool(b->Tools.Item(0), b);
    g.ActiveBar21->ClickTool(b->Tools(QStringLiteral("StammdatenMandantlöschen")), b);
    EXPECT_EQ(p.passwoerter, (QList<int>{34, 32}));
    EXPECT_TRUE(p.aufrufe.filter(QStringLiteral("MandantKomprimieren")).isEmpty());
    EXPECT_TRUE(p.aufrufe.filter(QStringLiteral("MandantWechselForm")).isEmpty());
    // The file says 0, but the loaded tool carries 34 again: the number in the layout file does
    // not decide.
    EXPECT_EQ(b->Tools.Item(0)->Funktion, 34);
}

// In help mode a click opens the help topic and neither runs the command nor asks for its
// password, although AuswertenEA has function 23.
TEST_F(Hauptfenster, DirekthilfeOeffnetDieHilfeZumTool)
{
    Protokoll p;
    allesRegistrieren(p);
    MDIForm1& f = neu();
    f.ActiveBar21->ClickToolByName(QStringLiteral("Direkthilfe"));
    // Drops what switching the mode on may have recorded, so the comparison sees the second click
    // alone.
    p.aufrufe.clear();
    p.passwoerter.clear();
    f.ActiveBar21->ClickToolByName(QStringLiteral("AuswertenEA"));
    // Takes off the help cursor, which is set for the whole application and would otherwise last
    // beyond this test.
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(p.aufrufe, QStringList{QStringLiteral("HtmlHelp(TORVALA.CHM,15,380)")});
    EXPECT_TRUE(p.passwoerter.isEmpty());
    EXPECT_TRUE(f.mdiArea()->subWindowList().isEmpty());
}

// Imitates a tool freshly dragged into the function bar and ends the customising twice, first
// without and then with changes to take over.
TEST_F(Hauptfenster, NachDemAnpassenBekommenNeueToolsIhreBilder)
{
    MDIForm1& f = neu();
    Band* leiste = f.ActiveBar21->Bands(QStringLiteral("mtbHauptleiste"));
    // This local variable hides the fixture's neu() for the rest of the test.
    Tool* neu = leiste->Tools.Insert(0, *f.ActiveBar21->Tools(QStringLiteral("AuswertenBWA")));
    // Picture, file and caption position are emptied because the inserted tool starts from an
    // existing one and could bring them along.
    neu->Picture = QIcon();
    neu->PictureFile.clear();
    neu->CaptionPosition = ddCPNone;
    emit f.ActiveBar21->CustomizeEnd(false);
    // With false, the new tool is left as it is.
    EXPECT_TRUE(neu->PictureFile.isEmpty());
    emit f.ActiveBar21->CustomizeEnd(true);
    // Only the end of the path is compared, without regard to case, so the icon directory does not
    // matter.
    EXPECT_TRUE(neu->PictureFile.endsWith(QStringLiteral("BWA32.ICO"), Qt::CaseInsensitive));
    EXPECT_EQ(neu->CaptionPosition, ddCPBelow);
    // The customise texts are not set again by that run.
    f.ActiveBar21->SetLocalizationText(0, QStringLiteral("x"));
    emit f.ActiveBar21->CustomizeEnd(true);
    EXPECT_EQ(f.ActiveBar21->LocalizationText(0), QStringLiteral("x"));
}
