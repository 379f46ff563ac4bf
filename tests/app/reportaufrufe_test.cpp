// Every report the program asks the print dialog for, printed on the sample client by the caller
// that asks for it, with every shipped file the dialog lists for that call: each file ships,
// prints, cuts no text, and finds every name its layout uses. The new reports' pages are compared
// with stored files.
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <cmath>

#include "abrechnung/window/abrechnungsfenster.h"
#include "clients/window/mandantwechselform.h"
#include "core/einstellungsdatei.h"
#include "core/fensterhilfen.h"
#include "core/mandant.h"
#include "core/mandantdateien.h"
#include "core/programm.h"
#include "core/zahlenformate.h"
#include "core/zeitraum.h"
#include "gebaeude/briefe.h"
#include "gebaeude/briefhistorie.h"
#include "gebaeude/erhoehung.h"
#include "gebaeude/window/gebaeudefenster.h"
#include "gridkit/dienste.h"
#include "kontoblatt/druck.h"
#include "kontoblatt/window/grafikfenster.h"
#include "listen/window/stammtabellen.h"
#include "mainwindow/umgebung.h"
#include "openitems/window/opbrieftext.h"
#include "platform/db/dao.h"
#include "platform/db/jetsql.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/print/reportdatei.h"
#include "platform/print/schriftmass.h"
#include "platform/print/textausgabe.h"
#include "platform/print/window/fensteroberflaeche.h"
#include "platform/print/window/maler.h"
#include "platform/ui/tdbgrid.h"
#include "reports/belegdruck.h"
#include "reports/druckauswahl.h"
#include "reports/fixture.h"
#include "reports/reportaufrufe.h"
#include "stamm/modus.h"
#include "stamm/window/stammmaske.h"
#include "support/druckdialog.h"
#include "support/golden.h"
#include "support/modalfenster.h"
#include "support/pfade.h"

using berichte::Reportaufruf;

namespace {

// Ends in a slash, because the file names are appended to it directly.
const QString kAlleErwartet = testpfade::quelle(u"/tests/app/erwartet/");

// The reports this round added: their pages are stored for review.
const QStringList kNeu = {"OPVorg1.LST", "OPVorg1.CRD", "OPRgBuch1.LST", "G1OPRG1.LST", "G2OPRG1.LST", "G3OPRG1.LST", "OPZa1.LST",
                          "S1Wohnung1.LST", "S2Wohnung1.LST", "S3Wohnung1.LST", "S5Wohnung1.LST", "S7Wohnung1.LST",
                          "KontoKarte1.CRD", "Vorlage1.CRD", "Vorl1.CRD", "Vorl1.LBL", "OPAdr1.CRD", "OPAdr1.LBL", "Mandant1.CRD",
                          "Gebäude1.CRD", "Wohnung1.CRD", "Konto1.LST", "Jour1.LST", "BelegdruckJournal1.LST",
                          "AbrgMehrhausOhneBelegungGesamt1.LST"};

// 1 gives LBL and 3 gives CRD; every other number, 2 included, falls through to LST.
QString endung(int art)
{
    return art == 1 ? QStringLiteral("LBL") : art == 3 ? QStringLiteral("CRD") : QStringLiteral("LST");
}

// The files of a call as the print dialog lists them, of its own base name: base name, a number,
// the extension of a kind the dialog offers.
QStringList dateienDesAufrufs(const QString& ordner, const berichte::Reportwunsch& w)
{
    // Without alleArten the pattern takes one extension, that of the call's own projektart.
    QStringList arten{endung(w.projektart)};
    if (w.alleArten) arten = {QStringLiteral("LST"), QStringLiteral("CRD"), QStringLiteral("LBL")};
    // The digits must follow the base name directly: for base name Konto and LST, Konto1.LST
    // matches, while KontoKarte1.CRD does not. The base name is escaped because it is text and not
    // a pattern.
    const QRegularExpression muster(QStringLiteral("^") + QRegularExpression::escape(w.basisname) + QStringLiteral("\\d+\\.(")
                                        + arten.join(u'|') + QStringLiteral(")$"),
                                    QRegularExpression::CaseInsensitiveOption);
    QStringList aus;
    // Sorted by name, so that the files of a call are printed in the same order on each run.
    for (const QString& d : QDir(ordner).entryList(QDir::Files, QDir::Name))
        if (muster.match(d).hasMatch()) aus << d;
    return aus;
}

// The helpers below start one caller each, with real clicks and keys where there is a window.
// ausloesen() maps a report call to its helper; the tests either go through it or call a helper
// directly. The print itself is observed from outside, by the Druckausgabe and Druckdialog objects
// that a test creates before the call.
class AlleReports : public BerichtTest {
protected:
    void SetUp() override
    {
        BerichtTest::SetUp();
        FesteListenSetzen();
        // Set before the first EinstellungSchreiben, so that the settings written by the tests
        // land in the test's own folder.
        setTorvalaIniPfad(ordner.file(QStringLiteral("TORVALA.INI")));
        // The master data windows keep their tool layouts in the program folder, not where the test runs.
        hauptfenster::umgebungZuruecksetzen();
        hauptfenster::umgebung().programmVerzeichnis = ordner.path() + u'/';
        // A business year 2026 that begins in January, whatever the sample client holds; the
        // stored pages depend on these dates.
        mandant().AktuellesBuchungsjahr = 2026;
        mandant().GeschaeftsjahrAbweichend = false;
        mandant().GeschaeftsjahrStartmonat = 1;
        ZahlenformateSetzen();
        MonatSperreLesen();
        GeschaeftsjahrSetzen(2026);
        ZeitraumSetzen(0);
        // The letters take the first letter template of the sample.
        db::Recordset rs = datenbank().OpenRecordset(QStringLiteral("SELECT Nr, [Text] FROM Briefvorlagen WHERE Kategorie <> 'Mahnung' ORDER BY Nr"),
                                                     db::dbOpenSnapshot);
        // The setting takes the template's text, field 1, and not its number. A sample without
        // such a template leaves the setting unwritten.
        if (!rs.Eof()) EinstellungSchreiben(QStringLiteral("OPAktuelleBriefvorlage"), rs.Fields(1).Value().toString(), true);
    }
    void TearDown() override
    {
        // The number formats are shared state filled by ZahlenformateSetzen, so they go back to
        // their initial values for the tests that follow.
        zahlenformatstand() = Zahlenformatstand{};
        setTorvalaIniPfad(QString());
        hauptfenster::umgebungZuruecksetzen();
        // The base class comes last, the reverse of SetUp, because the steps above still undo what
        // was built on top of it.
        BerichtTest::TearDown();
    }

    // Shows a window and makes it the active one, which the key presses and focus changes of the
    // helpers rely on. The result of the wait is dropped on purpose: a window that does not become
    // active in time is not a failure in itself.
    template <class W>
    static void zeigen(W& w, QSize groesse = QSize(1100, 760))
    {
        w.resize(groesse);
        w.show();
        QApplication::setActiveWindow(&w);
        (void)QTest::qWaitForWindowActive(&w);
    }
    static void werkzeug(QWidget& fenster, const QString& name)
    {
        // Searches the tool bars at any depth for the action with this object name. An action
        // without a widget in the bar is passed over, as a user could not click it either.
        for (QToolBar* leiste : fenster.findChildren<QToolBar*>())
            for (QAction* a : leiste->actions())
                if (a->objectName() == name && leiste->widgetForAction(a)) {
                    // The button is clicked instead of triggering the action, so a disabled tool
                    // does nothing here, as for the user.
                    QTest::mouseClick(leiste->widgetForAction(a), Qt::LeftButton);
                    return;
                }
        // This failure does not stop the caller: it goes on and closes its window, and the checks
        // on the printed document follow.
        ADD_FAILURE() << "kein Werkzeug " << name.toStdString();
    }
    // Clicks near the left edge, where the mark of an option sits. Qt ignores clicks on the empty
    // area to the right of a check box's or option's label, which the centre of a wide one may
    // hit.
    static void optionKlicken(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }
    // Chooses by keys, as a user would: Home for entry 0, then one Down per step, so index 3 is
    // Home and three times Down. An index beyond the end stays on the last entry.
    static void eintragWaehlen(QComboBox* c, int index)
    {
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Home);
        for (int i = 0; i < index; ++i) QTest::keyClick(c, Qt::Key_Down);
    }

    // Both sonder and erstes choose an entry of Combo1[1], and 0 means leave it as the window
    // opened it. No caller passes both; if one did, sonder would win because it is applied second.
    void liste(int nr, int sonder = 0, int erstes = 0)
    {
        listen::StammTabellen f;
        f.Daten(nr);
        zeigen(f);
        if (erstes) eintragWaehlen(f.Combo1[1], erstes);   // the journal's building
        if (sonder) eintragWaehlen(f.Combo1[1], sonder);
        // Button 1, the second option, turns list 705 into the percentage report; without
        // m_prozent the same list prints with its preset option.
        if (nr == 705 && m_prozent) optionKlicken(f.SSDBOptSet1[1]->button(1));
        // Puts list 1202 on the first entry of the other box, so the print does not depend on the
        // preset one.
        if (nr == 1202) eintragWaehlen(f.Combo1[0], 0);
        if (m_serienbrief) {
            // The letter goes through a text dialog of its own. Its handler is registered before
            // the tool is clicked, because the click does not return until that dialog is closed.
            imFenster<openitems::OPBrieftext>([](openitems::OPBrieftext* d) { werkzeug(*d, QStringLiteral("Drucken")); });
            werkzeug(f, QStringLiteral("OPBrief"));
        } else {
            werkzeug(f, QStringLiteral("Drucken"));
        }
        f.close();
    }

    // Inside this class stamm:: still means the namespace, although the method has the same name:
    // a name before :: is looked up among namespaces and types only. The same holds for
    // abrechnung().
    void stamm(int art, const QString& tool)
    {
        stamm::StammMaske m(art);
        zeigen(m, QSize(1100, 760));
        // Rows count from 0, so this moves to the second record where there is one; with a single
        // record the window keeps its row.
        if (m.zeilenAnzahl() > 1) m.zeileSetzen(1);
        // The letter tool alone asks for the text first; the other tools go straight to the print.
        if (tool == u"OPBrief")
            imFenster<openitems::OPBrieftext>([](openitems::OPBrieftext* d) { werkzeug(*d, QStringLiteral("Drucken")); });
        werkzeug(m, tool);
        m.close();
    }

    void gebaeudeFenster(bool wohnung, const QString& tool)
    {
        gebaeude::Gebaeude f;
        zeigen(f, QSize(1100, 750));
        // The tab has to be in front before the tool is clicked, because the same tool prints a
        // different report for the building (tab 1) than for the flat (tab 2).
        f.findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->setCurrentIndex(wohnung ? 2 : 1);
        werkzeug(f, tool);
        f.close();
    }

    // Returns the key Nr of the building with the lowest GebäudeNr, not that number itself. The
    // letters, the heating settings and the inserted bookings all go through it, so they concern
    // the same building. There is no check for an empty table: the sample must hold a building.
    int erstesGebaeude()
    {
        return datenbank().OpenRecordset(QStringLiteral("SELECT TOP 1 Nr FROM Objekt ORDER BY GebäudeNr"), db::dbOpenSnapshot).Fields(0).Value().toInt();
    }

    // Fills the order for one of the three letters and prints it. The amount in erhoehung matters
    // for the increase letter alone; the other two ignore it.
    void brief(Reportaufruf a, vb::Currency erhoehung = vb::Currency::fromRaw(100000))
    {
        gebaeude::BriefAuftrag b;
        b.aufruf = a;
        const int objekt = erstesGebaeude();
        // The building letter needs no tenant: its query goes by the building, and the history
        // entry is filed under "M" with the building's key.
        if (a == Reportaufruf::GebaeudeBrief) {
            b.abfrage = gebaeude::GebaeudebriefAbfrage(objekt, true);
            b.historieArt = QStringLiteral("M");
            b.gebaeudeNr = objekt;
        } else {
            // The tenant in the flat with the lowest WohnungNr of that building. Sorting makes the
            // choice the same on each run, so the letter pages can be compared with stored ones.
            db::Recordset rs = datenbank().OpenRecordset(
                QStringLiteral("SELECT TOP 1 Wohnung.Nr, Belegung.AdressNr FROM Wohnung, Belegung WHERE Belegung.WohnungNr = Wohnung.Nr "
                               "AND Belegung.Art = 'M' AND Wohnung.ObjektNr = %1 ORDER BY Wohnung.WohnungNr").arg(objekt),
                db::dbOpenSnapshot);
            // Leaves brief() without printing; the test then notices that no document has come.
            ASSERT_FALSE(rs.Eof());
            const int wohnungNr = rs.Fields(0).Value().toInt(), adresse = rs.Fields(1).Value().toInt();
            b.historieArt = QStringLiteral("W");
            b.wohnungNr = wohnungNr;
            b.adressNr = adresse;
            // Both flat letters are filed under "W" with flat and address; they differ in the
            // query that supplies the letter's data.
            if (a == Reportaufruf::WohnungBrief) {
                b.abfrage = gebaeude::WohnungsbriefAbfrage(adresse, wohnungNr, objekt);
            } else {
                // By amount and without rounding, so the sum passed in erhoehung reaches the
                // letter unchanged.
                gebaeude::ErhoehungsOptionen o{0, gebaeude::Methode::Betrag, gebaeude::WohnungsWahl::Aktuelle, gebaeude::ErhoehungsRundung::Ohne};
                // The increase runs in the order the program needs: read the proposal for this one
                // flat, put the amount in, then prepare the letters with effect from 1 July 2026.
                // The query afterwards picks the prepared letters by their marks.
                auto zeilen = gebaeude::VorschlagLesen(datenbank(), o, objekt, wohnungNr);
                gebaeude::VorschlagBerechnen(zeilen, o, 0, erhoehung);
                const QList<int> marken = gebaeude::BriefVorbereiten(datenbank(), zeilen, 0, QDate(2026, 7, 1), {});
                // Without marks there is no letter to query, so nothing is printed.
                ASSERT_FALSE(marken.isEmpty());
                b.abfrage = gebaeude::BriefAbfrage(marken);
                b.bemerkung = QStringLiteral("Erhöhung Miete ab 01.07.2026");
            }
        }
        gebaeude::BriefDrucken(b, nullptr);
    }

    // Opens the settlement window in one mode, brings one tab to the front and prints its grid.
    // The multi-house box is looked up by tab, Vx3dCheck3_2 for tab 2, the other by a single name.
    // A box that is missing or hidden is left alone, and one already in the wanted state is not
    // clicked, since a click would flip it.
    void abrechnung(int modus, int tab, bool mehrhaus = false, bool ohneBelegung = false)
    {
        abrechnung::Abrechnungsfenster f(modus);
        zeigen(f, QSize(1200, 800));
        QTabBar* leiste = f.findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->tabBar();
        // Tab 0 gets no click: the window is taken to open on it.
        if (tab) QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->tabRect(tab).center());
        // The boxes keep their state from the last window: set as this print wants them.
        for (const auto& [name, an] : {std::pair{QStringLiteral("Vx3dCheck3_%1").arg(tab), mehrhaus}, std::pair{QStringLiteral("Vx3dCheck4"), ohneBelegung}})
            if (auto* b = f.findChild<QCheckBox*>(name); b && b->isVisible() && b->isChecked() != an) b->click();
        // The print is started by its keyboard shortcut Alt+D, sent to the view of the tab's own
        // grid, so that this grid is the one printed.
        QTest::keyClick(f.grid(tab)->ansicht(), Qt::Key_D, Qt::AltModifier);
        f.close();
    }

    // A link database of the bookkeeping (1) or cash-book (2) program with one booking.
    void verbindungAnlegen(int art)
    {
        // The kind decides the file name: 1 gives QXBU001.MDB, anything else QXKA001.MDB. The
        // tables inside are the same for both.
        const QString datei = ordner.file(art == 1 ? QStringLiteral("QXBU001.MDB") : QStringLiteral("QXKA001.MDB"));
        // The client lets go of an earlier link database before its file is deleted; otherwise it
        // would keep a handle to a file that is being replaced.
        mandant().VerbindungsDB = db::Database();
        // Needed when a test calls this twice in the same folder, because CreateDatabase refuses a
        // file that already exists.
        QFile::remove(datei);
        db::Database d = db::workspace().CreateDatabase(datei);
        // The table has the columns the prints read and one row later on, so a "SELECT * FROM
        // Journal" without a condition stands on that booking.
        d.Execute(QStringLiteral("CREATE TABLE Journal (LfdNr LONG, Belegdatum DATETIME, Belegnummer TEXT(10), Buchungstext TEXT(100), "
                                 "Ausgangskonto TEXT(10), Gegenkonto TEXT(10), UStKonto TEXT(10), Brutto CURRENCY, Netto CURRENCY, "
                                 "UStBetrag CURRENCY, EA BIT, OPKontoNr TEXT(10), OPVorgangsNr TEXT(20), OPKontoArt TEXT(1), "
                                 "OPVorgangsArt TEXT(1), OPZahlungsArt TEXT(1), Identnummer TEXT(20), Splittbuchung BIT)"),
                  db::dbFailOnError);
        d.Execute(QStringLiteral("CREATE TABLE Splittbuchungen (LfdNr LONG, KontoNr TEXT(10), Soll CURRENCY, Haben CURRENCY, Buchungstext TEXT(100))"),
                  db::dbFailOnError);
        d.Execute(QStringLiteral("CREATE TABLE Konten (KontoNr TEXT(10), Bezeichnung TEXT(50), Kontoart TEXT(1), Auswertungsart TEXT(1), "
                                 "Auswertungsseite TEXT(1))"),
                  db::dbFailOnError);
        QString werte = QStringLiteral("CREATE TABLE Kontenwerte (KontoNr TEXT(10), Buchungsjahr SHORT, ABSoll CURRENCY, ABHaben CURRENCY");
        // Adds 24 columns, Monat01Soll and Monat01Haben up to Monat12Haben. The month is padded to
        // two digits, and one arg() call fills both places of %1.
        for (int m = 1; m <= 12; ++m) werte += QStringLiteral(", Monat%1Soll CURRENCY, Monat%1Haben CURRENCY").arg(m, 2, 10, QLatin1Char('0'));
        d.Execute(werte + u')', db::dbFailOnError);
        d.Execute(QStringLiteral("INSERT INTO Konten VALUES ('1200', 'Bank', 'B', 'B', 'A')"), db::dbFailOnError);
        // Jet reads dates between # signs as month/day/year, so this is 2 March 2026. The booking
        // lies on account 1200, the one the account sheets with a link database are printed for.
        d.Execute(QStringLiteral("INSERT INTO Journal VALUES (1, #03/02/2026#, 'QX-1', 'Übertrag aus der Buchhaltung', '1200', '8000', '', "
                                 "150, 150, 0, True, '', '', '', '', '', 'ID-1', False)"),
                  db::dbFailOnError);
        // Handed to the client once tables and rows are there, together with the kind, so the
        // prints find a complete database.
        mandant().VerbindungsDB = d;
        mandant().Verbindungsart = art;
    }

    // Prints an account sheet for the whole of 2026. With verbindung 0 it is read from the client
    // itself; 1 or 2 first builds the matching link database and marks the account as an external
    // one.
    void kontoblattDruck(const QString& konto, bool op, bool monate, int verbindung)
    {
        if (verbindung) verbindungAnlegen(verbindung);
        kontoblatt::Druckauftrag a;
        a.auswahl.KontoNr = konto;
        a.auswahl.OPModus = op;
        a.auswahl.Monatssummen = monate;
        a.auswahl.ExterneKonten = verbindung > 0;
        a.auswahl.Verbindungsart = verbindung;
        a.auswahl.Von = QDate(2026, 1, 1);
        a.auswahl.Bis = QDate(2026, 12, 31);
        // The query is derived from the selection, so it is made after the last field is set; a
        // later change to a.auswahl would not reach it.
        a.abfrage = kontoblatt::BuchungenAbfrage(a.auswahl);
        kontoblatt::KontoblattDrucken(a);
    }

    // Prints one voucher: from the client the booking with LfdNr 12, from a link database its
    // single booking. The last argument of BelegDrucken tells the two sources apart.
    void beleg(int verbindung)
    {
        if (verbindung) {
            verbindungAnlegen(verbindung);
            db::Recordset rs = mandant().VerbindungsDB.OpenRecordset(QStringLiteral("SELECT * FROM Journal"), db::dbOpenDynaset);
            berichte::BelegDrucken(rs, nullptr, true);
            return;
        }
        // The voucher test further down changes the text of this same booking before it calls
        // beleg(0), so the two numbers have to stay equal.
        db::Recordset rs = datenbank().OpenRecordset(QStringLiteral("SELECT * FROM Journal WHERE LfdNr = 12"), db::dbOpenDynaset);
        berichte::BelegDrucken(rs, nullptr, false);
    }

    // Both charts are printed by the window's own command "Drucken". The first kind needs no data
    // from here, the second is given a small table.
    void grafik(bool ea)
    {
        if (ea) {
            kontoblatt::GrafikEA g;
            zeigen(g);
            g.befehl(QStringLiteral("Drucken"));
            g.close();
            return;
        }
        kontoblatt::Grafik1 g;
        // The first row holds the column heads, with an empty corner. Each further row starts with
        // the name of its series, followed by one value per month: Soll is 120 in Januar and 80.5
        // in Februar.
        kontoblatt::Wertetabelle w{{QString(), QStringLiteral("Januar"), QStringLiteral("Februar")},
                                   {QStringLiteral("Soll"), 120.0, 80.5},
                                   {QStringLiteral("Haben"), 40.0, 0.0}};
        g.setDaten(w, QStringLiteral("Konto 1200"), false, QString(), QStringLiteral("Konto 1200 Bank"));
        zeigen(g);
        g.befehl(QStringLiteral("Drucken"));
        g.close();
    }

    void mandantenliste()
    {
        // Read before the window is created, so that the window finds the list of clients filled.
        MandantenlisteEinlesen();
        MandantWechselForm f;
        f.setActArt(0);
        zeigen(f, QSize(700, 500));
        QTest::mouseClick(f.Command1[2], Qt::LeftButton);
        f.close();
    }

    // Runs the caller of the report as the user starts it.
    void ausloesen(Reportaufruf a)
    {
        // Both flags are cleared on each call, since the cases for BWAProzent and Serienbrief set
        // them for liste() and would otherwise affect the next report.
        m_prozent = m_serienbrief = false;
        using enum Reportaufruf;
        // There is no default branch, so a compiler that warns about unhandled enumerators points
        // out a new report without a case. At run time such a value ends at the failure below the
        // switch.
        switch (a) {
        case Beleg: return beleg(0);
        case BelegQXBuch: return beleg(1);
        case BelegQXKasse: return beleg(2);
        case Kontenblatt: return kontoblattDruck(QStringLiteral("1210"), false, false, 0);
        case KontenblattMonate: return kontoblattDruck(QStringLiteral("1210"), false, true, 0);
        case KontenblattQXBuch: return kontoblattDruck(QStringLiteral("1200"), false, false, 1);
        case KontenblattQXKasse: return kontoblattDruck(QStringLiteral("1200"), false, false, 2);
        case OPKontenblatt: return kontoblattDruck(QStringLiteral("00008"), true, false, 0);
        case OPKontenblattMonate: return kontoblattDruck(QStringLiteral("00008"), true, true, 0);
        case Grafik: return grafik(false);
        case GrafikEA: return grafik(true);
        case Kontenliste: return liste(401);
        case Vorlagenliste: return liste(402);
        case Journalliste: return liste(404);
        // Entry 1 is the second of the box, the first one after the preset; so the journal is
        // printed for one building.
        case JournallisteGebaeude: return liste(404, 0, 1);
        case BWAZeitraum: return liste(705);
        case BWAProzent: m_prozent = true; return liste(705);
        case SummenSalden: return liste(706);
        case Dauerbuchungen: return liste(802);
        case Adressenliste: return liste(1103);
        case OPSaldenliste: return liste(1104);
        case Vorgangsliste: return liste(1105);
        case Rechnungsbuch: return liste(1106);
        // Lists 1106 and 1301 cover several reports each: the third kind of print is reached by
        // the number of the entry in Combo1[1], here 1 to 3 and for list 1301 up to 7.
        case RechnungsbuchMonate: return liste(1106, 1);
        case RechnungsbuchArten: return liste(1106, 2);
        case RechnungsbuchKonten: return liste(1106, 3);
        case Mahnwesen: return liste(1202);
        case Zahlungsverkehr: return liste(1203);
        case Wohnungsliste: return liste(1301);
        case Eigentuemerliste: return liste(1301, 1);
        case Mieterliste: return liste(1301, 2);
        case UmlageschluesselIntern: return liste(1301, 3);
        case Belegungshistorie: return liste(1301, 5);
        case Wertehistorie: return liste(1301, 7);
        case Serienbrief: m_serienbrief = true; return liste(1103);
        case KontoKarte: return stamm(stamm::ArtKonten, QStringLiteral("Drucken"));
        case StammKontenliste: return stamm(stamm::ArtKonten, QStringLiteral("Listen"));
        case VorlageKarte: return stamm(stamm::ArtVorlagen, QStringLiteral("Drucken"));
        case StammVorlagenliste: return stamm(stamm::ArtVorlagen, QStringLiteral("Listen"));
        case PersonKarte: return stamm(stamm::ArtPersonenkonten, QStringLiteral("Drucken"));
        case StammAdressenliste: return stamm(stamm::ArtPersonenkonten, QStringLiteral("Listen"));
        case VorgangKarte: return stamm(stamm::ArtOPVorgang, QStringLiteral("Drucken"));
        case StammVorgangsliste: return stamm(stamm::ArtOPVorgang, QStringLiteral("Listen"));
        case MandantKarte: return stamm(stamm::ArtMandant, QStringLiteral("Drucken"));
        case Brief: return stamm(stamm::ArtPersonenkonten, QStringLiteral("OPBrief"));
        case Mandantenliste: return mandantenliste();
        case GebaeudeDrucken: return gebaeudeFenster(false, QStringLiteral("Drucken"));
        case GebaeudeListen: return gebaeudeFenster(false, QStringLiteral("Listen"));
        case WohnungDrucken: return gebaeudeFenster(true, QStringLiteral("Drucken"));
        case WohnungListen: return gebaeudeFenster(true, QStringLiteral("Listen"));
        // The three letters share one helper, which tells them apart by the call it is given.
        case GebaeudeBrief:
        case WohnungBrief:
        case Erhoehungsbrief: return brief(a);
        // The first number is the window's mode, the second its tab. The reserve statement is the
        // one report here that needs mode 2; the others come from mode 0 and differ by tab and by
        // the two boxes.
        case AbrgEigentuemer: return abrechnung(0, 0);
        case AbrgMehrhausEigentuemer: return abrechnung(0, 0, true);
        case AbrgRuecklagen: return abrechnung(2, 0);
        case AbrgMieter: return abrechnung(0, 1);
        case AbrgGesamt: return abrechnung(0, 2);
        case AbrgOhneBelegungGesamt: return abrechnung(0, 2, false, true);
        case AbrgMehrhausGesamt: return abrechnung(0, 2, true);
        case AbrgMehrhausOhneBelegungGesamt: return abrechnung(0, 2, true, true);
        case AbrgKontennachweis: return abrechnung(0, 3);
        case AbrgHeizkosten: return abrechnung(0, 4);
        case AbrgVerbrauch: return abrechnung(0, 5);
        case AbrgZeitwerte: return abrechnung(0, 6);
        }
        // Reached for a value that no case handles; the cases themselves return.
        ADD_FAILURE() << "kein Aufruf für " << int(a);
    }

    // The sample building's heating costs settled by the manager by the heating-cost ordinance
    // (the sample leaves them to an outside firm), with the year's fuel consumption in litres.
    void eigeneHeizkostenabrechnung()
    {
        // Has to run before the window is opened by abrechnung(), so that the settlement is
        // calculated with the changed building. The change stays for the rest of the test.
        datenbank().Execute(QStringLiteral("UPDATE Objekt SET Heizkostenabrechnung = 'S', Heizkostenverteilung = 'H' WHERE Nr = %1")
                                .arg(erstesGebaeude()),
                            db::dbFailOnError);
        // The key is composed of the building's Nr and the last day of the year: for Nr 1 it reads
        // GesamtverbrauchObjektNr:1Bis:31.12.2026. The consumption is stored as text.
        EinstellungSchreiben(QStringLiteral("GesamtverbrauchObjektNr:%1Bis:31.12.2026").arg(erstesGebaeude()), QStringLiteral("6000"));
    }

    // Set by ausloesen() and read by liste(). A test that calls liste() directly works with the
    // initial false.
    bool m_prozent = false, m_serienbrief = false;
};

// Variables a layout may use that only some of its callers define, as the callers' Parts have it:
// the list window's selection and sort lines, the settlement's text rows of the modes that have
// them, the address of one building (a multi-house settlement has none). They print empty.
const QSet<QString> kNichtUeberall = {"allgemeines.selektionallgemein", "allgemeines.selektionspeziell",
                                      "allgemeines.sortierungreihenfolge", "abrechnung.einleitungstext",
                                      "abrechnung.abschlusstext", "gebäude.strasse", "gebäude.plz", "gebäude.ort"};

// The names a layout uses that the print left undefined, with the names it had; sums, pages and
// names built from others are the engine's own.
QStringList fehlendeNamen(const druck::ReportDefinition& def, const druck::Definitionen& d, QString* vorhanden = nullptr)
{
    // Names are compared in lower case, so a layout may spell a field differently from the print.
    // The entries of kNichtUeberall must be lower case for the same reason.
    QSet<QString> da;
    QStringList felder;
    for (const auto& [n, w] : d.felder + d.variablen) da.insert(n.toLower());
    for (const auto& [n, w] : d.felder) felder << n;
    // Collects the fields alone, without the variables; it serves as the text of a failure
    // message.
    if (vorhanden) *vorhanden = felder.join(u' ');
    QStringList fehlt;
    for (const QString& n : def.benutzteNamen())
        if (!da.contains(n.toLower()) && !kNichtUeberall.contains(n.toLower())) fehlt << n;
    // Sorted, so that the failure message does not depend on the order in the layout.
    fehlt.sort();
    return fehlt;
}

} // namespace

// Goes through the report calls and, within each, through the files the dialog would list for it.
// Two sets keep account: gedruckt of the files printed, verglichen of those compared with a stored
// page. After the loop they show whether a shipped report was left out or an entry of kNeu was not
// reached.
TEST_F(AlleReports, EveryReportOfTheProgramShipsAndPrintsWholeOnTheSampleClient)
{
    ui::ScriptedScope antworten;
    drucktest::Flaeche<druck::Druckflaeche> flaeche;
    // One file can belong to several calls: OPVorg1.LST, for one, is printed by a list window and
    // by the master data window. The stored page belongs to the first of these calls, and the
    // later ones are not compared.
    QSet<QString> gedruckt, verglichen;
    for (const Reportaufruf a : berichte::alleReportaufrufe()) {
        const berichte::Reportwunsch& w = berichte::reportwunsch(a);
        SCOPED_TRACE((w.aufrufer + u' ' + w.basisname).toStdString());
        // Looked up in the test's folder, from which the reports are also printed.
        const QStringList dateien = dateienDesAufrufs(ordner.path(), w);
        // A file of the kind the call asks for ships.
        EXPECT_FALSE(dateien.filter(QRegularExpression(QStringLiteral("\\.") + endung(w.projektart) + u'$', QRegularExpression::CaseInsensitiveOption)).isEmpty())
            << "keine Reportdatei";
        for (const QString& datei : dateien) {
            SCOPED_TRACE(datei.toStdString());
            // Each pass as the user starts it afresh: the printer's job, the dialog choosing the file.
            mandant().Verbindungsart = 0;
            // The previous pass may have left a link database open; without it the next call reads
            // the client's own data again.
            mandant().VerbindungsDB = db::Database();
            // Job and dialog are new for each file, so the first base name and the last document
            // seen below belong to this print.
            drucktest::Druckausgabe ausgabe;
            drucktest::Druckdialog dialog;
            dialog.report = datei;
            // The scripted messages outlive the pass, so they are emptied here; texte() then holds
            // what this print alone has shown.
            antworten->meldungen.clear();
            ausloesen(a);
            // An empty list means the caller did not ask the print dialog at all. This has to be
            // an ASSERT, because the next lines take the first element.
            ASSERT_FALSE(dialog.basisnamen.isEmpty());
            EXPECT_EQ(dialog.basisnamen.first(), w.basisname);
            // Compares what the caller passed to the dialog with the entry in the table of report
            // calls; if they differ, the files tried here would not be those the user is offered.
            EXPECT_EQ(dialog.vorgefunden.first().AlleReportarten, w.alleArten);
            EXPECT_EQ(dialog.vorgefunden.first().ProjektartVorgabe, w.projektart);
            const druck::Dokument& dok = ausgabe.job.letztesDokument();
            ASSERT_FALSE(dok.seiten.isEmpty()) << "nichts gedruckt";
            QStringList gekuerzt;
            // The two texts go in by one arg() call. Put in one after the other, a %3 inside the
            // printed text would be taken for a placeholder.
            for (const druck::Kuerzung& k : dok.gekuerzt) gekuerzt << QStringLiteral("Seite %1: \"%2\" als \"%3\"").arg(k.seite).arg(k.text, k.gezeigt);
            EXPECT_TRUE(gekuerzt.isEmpty()) << gekuerzt.join(u'\n').toStdString();
            // The layout is read again from its file, to learn which names it uses and hold them
            // against those the print has defined.
            const auto def = druck::reportDateiLesen(ordner.file(datei));
            ASSERT_TRUE(def);
            QString vorhanden;
            // Compared with an empty list instead of asked for isEmpty(), so that a failure shows
            // the missing names, followed by the fields that were there.
            EXPECT_EQ(fehlendeNamen(*def, ausgabe.job.definitionen(), &vorhanden), QStringList()) << vorhanden.toStdString();
            // The question about raising the dunning levels belongs to the dunning print and is
            // expected; another message counts as an error.
            QStringList fehler;
            for (const QString& t : antworten->texte())
                if (!t.startsWith(QStringLiteral("Sollen jetzt die Mahnstufen erhöht werden?"))) fehler << t;
            EXPECT_TRUE(fehler.isEmpty()) << fehler.join(u'|').toStdString();
            gedruckt.insert(datei);
            // Remembered before the comparison, so a page that differs is reported once and still
            // counts as compared.
            if (kNeu.contains(datei) && !verglichen.contains(datei)) {
                verglichen.insert(datei);
                // For looking at them: TORVALA_BILDSCHIRMFOTOS=<folder> keeps each new report's first page.
                if (const QString fotos = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !fotos.isEmpty())
                    druck::seitenBild(dok, 0, 6.0).save(QDir(fotos).filePath(QString(datei).replace(u'.', u'_') + QStringLiteral(".png")));
                // The stored file's name comes from the report's: OPVorg1.LST becomes
                // opvorg1_lst.txt. A copy of the name is changed, because replace() works in place
                // and datei is still needed.
                EXPECT_TRUE(gleichGoldenerDatei(druck::dokumentText(dok), kAlleErwartet + QString(datei).replace(u'.', u'_').toLower() + QStringLiteral(".txt")));
            }
        }
    }
    // And every shipped report is one of them.
    QStringList nie;
    // Reads the folder of the source tree and not the test's copy, so a report added there without
    // a caller shows up here.
    for (const QString& d : QDir(testpfade::quelle(u"/data/Reports")).entryList(QDir::Files))
        if (!gedruckt.contains(d)) nie << d;
    EXPECT_TRUE(nie.isEmpty()) << nie.join(u' ').toStdString();
    // A name in kNeu that no call lists, because of a typing error or a removed file, makes this
    // count fall short.
    EXPECT_EQ(verglichen.size(), kNeu.size());
}

// A tenant's statement and the heating-cost statement as PDF, for looking at them:
//   TORVALA_PDF=/tmp/abrechnung build/tests/app/test_app --gtest_filter=*StatementsAsPdf*
// writes /tmp/abrechnung_mieter.pdf and /tmp/abrechnung_heizkosten.pdf.
TEST_F(AlleReports, StatementsAsPdfOnRequest)
{
    const QString basis = qEnvironmentVariable("TORVALA_PDF");
    if (basis.isEmpty()) GTEST_SKIP() << "only on request";
    // Tab 1 is the tenants' statement, tab 4 the heating costs. The order matters: the building is
    // switched to its own heating settlement for the second one, and the tenants' statement is
    // printed before that change.
    for (const auto& [tab, name] : {std::pair{1, QStringLiteral("_mieter.pdf")}, std::pair{4, QStringLiteral("_heizkosten.pdf")}}) {
        const QString pdf = basis + name;
        SCOPED_TRACE(pdf.toStdString());
        // A file of an earlier run would make the check for existence below pass without an
        // export.
        QFile::remove(pdf);
        ui::ScriptedScope antworten;
        drucktest::Druckausgabe ausgabe;
        drucktest::Druckdialog dialog(druck::ZielExport);
        // Called with the print parameters while the dialog runs; it sets format and target as the
        // user would. Here Exportdatei carries the full path.
        dialog.weitereWahl = [pdf](DruckParameterTyp& dp) {
            dp.Exportformat = QStringLiteral("PDF");
            dp.Exportdatei = pdf;
        };
        if (tab == 4) eigeneHeizkostenabrechnung();
        abrechnung(0, tab);
        EXPECT_TRUE(QFile::exists(pdf));
        EXPECT_TRUE(ausgabe.job.letztesDokument().gekuerzt.isEmpty());
    }
}

// A year with a seven-digit cost (1.234.567,89 on the stairwell cleaning, paid from the reserve)
// and a plan of the same for the next year: the owners' statement, alone and of a multi-house
// estate, the tenants', the reserve statement and the owners' plan print every figure whole, in
// the size of its row. With TORVALA_PDF=<base> each goes to <base>_<name>.pdf through the
// dialog's PDF export, for looking at it (pdftoppm -png -r 60).
TEST_F(AlleReports, StatementsWithSevenDigitAmountsPrintEveryFigureWhole)
{
    // The booking takes the next free LfdNr, the highest plus one. The date is month first, so 30
    // June 2026, and the amount has a decimal point, as SQL needs it whatever the country's
    // settings.
    datenbank().Execute(QStringLiteral("INSERT INTO Journal (LfdNr, Belegnummer, Belegdatum, Buchungstext, Ausgangskonto, Gegenkonto, UStProzent, "
                                       "Brutto, Netto, UStBetrag, EA, Rechenart, ObjektNr, Rücklagenausgabe, Neubuchung, Korrekturbuchung) "
                                       "SELECT MAX(LfdNr) + 1, '00009999', #06/30/2026#, 'Sanierung Treppenhaus', '1600', '4030', 0, 1234567.89, "
                                       "1234567.89, 0, True, 'B', %1, True, False, False FROM Journal")
                            .arg(erstesGebaeude()),
                        db::dbFailOnError);
    // Planzahl is a text of building key and amount, each ended by a semicolon: for building 1 it
    // becomes 1;1234567.89;. The year is 2027 because the plan is the one for the following year.
    datenbank().Execute(QStringLiteral("UPDATE Kontenwerte SET Planzahl = '%1;1234567.89;' WHERE KontoNr = '4030' AND Buchungsjahr = 2027")
                            .arg(erstesGebaeude()),
                        db::dbFailOnError);
    const QString pdf = qEnvironmentVariable("TORVALA_PDF");
    // The plan uses the same layout as the owners' statement, so datei cannot tell the cases
    // apart; name does, in the messages and in the names of the files written.
    const struct {
        int modus, tab;
        bool mehrhaus;
        const char* datei;
        const char* name;
    } faelle[] = {
        {0, 0, false, "AbrgEigentümer1.LST", "eigentuemer"},
        {0, 0, true, "AbrgMehrhausEigentümer1.LST", "mehrhaus"},
        {0, 1, false, "AbrgMieter1.LST", "mieter"},
        {2, 0, false, "AbrgRücklagen1.LST", "ruecklagen"},
        {1, 0, false, "AbrgEigentümer1.LST", "wirtschaftsplan"},
    };
    QString golden;
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        ui::ScriptedScope antworten;
        drucktest::Druckausgabe ausgabe;
        // Without the environment variable the print goes to the preview, and no PDF is written.
        drucktest::Druckdialog dialog(pdf.isEmpty() ? druck::ZielVorschau : druck::ZielExport);
        dialog.report = QString::fromUtf8(f.datei);
        // The lambda refers to f and pdf of this pass, which is sufficient because the dialog
        // lives no longer than the pass.
        if (!pdf.isEmpty())
            dialog.weitereWahl = [&](DruckParameterTyp& dp) {
                dp.Exportformat = QStringLiteral("PDF");
                dp.Exportdatei = pdf + u'_' + QString::fromUtf8(f.name) + QStringLiteral(".pdf");
            };
        abrechnung(f.modus, f.tab, f.mehrhaus);
        const druck::Dokument& dok = ausgabe.job.letztesDokument();
        ASSERT_FALSE(dok.seiten.isEmpty());
        QStringList gekuerzt;
        for (const druck::Kuerzung& k : dok.gekuerzt) gekuerzt << QStringLiteral("Seite %1: \"%2\" als \"%3\"").arg(k.seite).arg(k.text, k.gezeigt);
        EXPECT_TRUE(gekuerzt.isEmpty()) << gekuerzt.join(u'\n').toStdString();
        // Every figure in the size of its row: the layouts have room for it.
        for (const druck::Seite& s : dok.seiten)
            for (const druck::Element& e : s.elemente)
                if (e.art == druck::Element::Text && e.text.contains(QRegularExpression(QStringLiteral("\\d,\\d\\d$")))) {
                    // The pattern takes texts that end in a comma and exactly two digits:
                    // 1.234.567,89 is checked, 2.788,7500 is not. A smaller size would mean the
                    // figure had been shrunk to fit its column.
                    EXPECT_EQ(e.schrift.groesse, 9) << e.text.toStdString();
                }
        // The first statement, up to the next one's first page.
        QString erste;
        // One print holds the statements of several owners or tenants, and each counts its own
        // pages. The text is therefore cut where "Seite 1 von" appears again after the first page,
        // which keeps the stored file short.
        for (int i = 0; i < dok.seiten.size(); ++i) {
            const QString t = druck::seitenText(dok.seiten[i]);
            if (i > 0 && t.contains(QStringLiteral("Seite 1 von"))) break;
            erste += QStringLiteral("--- Seite %1 ---\n").arg(i + 1) + t;
        }
        golden += QStringLiteral("=== ") + QString::fromUtf8(f.datei) + u'\n' + erste;
        if (const QString fotos = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !fotos.isEmpty())
            druck::seitenBild(dok, 0, 6.0).save(QDir(fotos).filePath(QStringLiteral("Siebenstellig_") + QString::fromUtf8(f.name) + QStringLiteral(".png")));
    }
    // This is 3.570,00 more than the inserted cost of 1.234.567,89, so it shows a total that
    // includes the cost and not the cost itself.
    EXPECT_TRUE(golden.contains(QStringLiteral("1.238.137,89"))) << golden.toStdString();
    EXPECT_TRUE(golden.contains(QStringLiteral("1.234.567,89"))) << golden.toStdString();
    EXPECT_TRUE(gleichGoldenerDatei(golden, kAlleErwartet + QStringLiteral("siebenstellige_abrechnungen.txt")));
}

// The heating-cost breakdown of a building that settles its own heating prints every line whole,
// the formula with its result ("= 2.788,7500") included.
TEST_F(AlleReports, TheOwnHeatingCostBreakdownPrintsWhole)
{
    ui::ScriptedScope antworten;
    drucktest::Druckausgabe ausgabe;
    drucktest::Druckdialog dialog;
    // Before the window opens, because the settlement is to be calculated with the changed
    // building.
    eigeneHeizkostenabrechnung();
    abrechnung(0, 4);
    const druck::Dokument& dok = ausgabe.job.letztesDokument();
    QStringList gekuerzt;
    for (const druck::Kuerzung& k : dok.gekuerzt) gekuerzt << k.text;
    EXPECT_TRUE(gekuerzt.isEmpty()) << gekuerzt.join(u'\n').toStdString();
    // A stored file of its own, marked _selbst, since the same layout prints other lines when an
    // outside firm settles the heating.
    EXPECT_TRUE(gleichGoldenerDatei(druck::dokumentText(dok), kAlleErwartet + QStringLiteral("abrgheizkosten1_lst_selbst.txt")));
    EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
}

// The totals-and-balances list exported as a workbook ends with the sums the printed list ends
// with, typed as numbers under their columns.
TEST_F(AlleReports, TheTotalsAndBalancesWorkbookEndsWithTheSumRow)
{
    ui::ScriptedScope antworten;
    drucktest::Druckausgabe ausgabe;
    drucktest::Druckdialog dialog(druck::ZielExport);
    const QString datei = ordner.file(QStringLiteral("susa2026.xls"));
    dialog.weitereWahl = [this](DruckParameterTyp& dp) {
        dp.Exportformat = QStringLiteral("XLS");
        // For the workbook, path and file name are given separately, the path with its closing
        // slash.
        dp.Exportpfad = ordner.path() + u'/';
        dp.Exportdatei = QStringLiteral("susa2026.xls");
    };
    liste(706);
    // The old name is written as the workbook it is.
    EXPECT_FALSE(QFile::exists(datei));
    // The export appends the x: susa2026.xls is asked for and susa2026.xlsx is written. An ASSERT,
    // because the script below needs the file.
    ASSERT_TRUE(QFile::exists(datei + u'x'));
    // The script prints the first row, the last row, and then True or False for each of the
    // columns 3 to 6, counted from 0: the sum of the rows between head and last row, rounded to
    // two places, against the last row's value. Empty cells count as 0. It needs python3 with the
    // openpyxl module.
    const QString skript = QStringLiteral(
        "import sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
        "zeilen = list(ws.iter_rows(values_only=True))\n"
        "print(zeilen[0])\n"
        "print(zeilen[-1])\n"
        "for s in range(3, 7):\n"
        "    print(round(sum(z[s] or 0 for z in zeilen[1:-1]), 2) == round(zeilen[-1][s] or 0, 2))\n");
    // section() drops the first two lines, the printed rows; what remains are the four results,
    // one per column. Text in place of numbers would break the summing and so fail here as well.
    EXPECT_EQ(programmAusgabe(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), skript, datei + u'x'}).section(u'\n', 2),
              QStringLiteral("True\nTrue\nTrue\nTrue\n"));
    // Runs the script a second time and looks at the first two lines, which the check above has
    // cut off.
    const QStringList kopfUndSumme = programmAusgabe(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), skript, datei + u'x'}).split(u'\n');
    EXPECT_TRUE(kopfUndSumme.value(0).startsWith(QStringLiteral("('Konto', 'Bezeichnung'"))) << kopfUndSumme.value(0).toStdString();
    // The rows come as Python tuples, in which None is an empty cell: the sum row has its label in
    // the first column and leaves the two after it empty.
    EXPECT_TRUE(kopfUndSumme.value(1).startsWith(QStringLiteral("('Summe', None, None, "))) << kopfUndSumme.value(1).toStdString();
}

namespace {

// A tenant whose letters go to another address, on all five lines.
const QStringList kFuenfZeilen = {QStringLiteral("Frau"), QStringLiteral("Dr. Lisa Wagner"), QStringLiteral("c/o Kanzlei Brandt & Partner"),
                                  QStringLiteral("Lerchenweg 3"), QStringLiteral("35390 Gießen")};

// The pages of a document that are addressed to the person: those that name her.
QStringList seitenAn(const druck::Dokument& dok, const QString& name)
{
    // Picks the pages by a plain search in their text, so a page that mentions the name in passing
    // is taken as well. No hit gives an empty list, which the caller has to check.
    QStringList aus;
    for (const druck::Seite& s : dok.seiten)
        if (const QString t = druck::seitenText(s); t.contains(name)) aus << t;
    return aus;
}

// The five lines, each on a line of its own below the one before.
bool alleZeilenUntereinander(const QString& seite, const QStringList& zeilen)
{
    const QStringList reihen = seite.split(u'\n');
    // The position moves on with each hit, so a line is searched for below the one before it. Two
    // address lines printed side by side therefore fail, while other text between them is allowed.
    qsizetype ab = 0;
    for (const QString& z : zeilen) {
        while (ab < reihen.size() && !reihen[ab].contains(z)) ++ab;
        // The end of the page was reached without finding this line. The check also comes before
        // the position is advanced past the hit.
        if (ab == reihen.size()) return false;
        ++ab;
    }
    return true;
}

} // namespace

// Every letter, card, list and label that prints a person's address prints all five lines of it:
// a tenant with her address on five lines, dunned, written to by the building, the flat and the
// increase, her settlement, her account's and her item's cards, the address list and the labels.
// The labels keep every line inside their own label.
TEST_F(AlleReports, AFiveLineAddressPrintsWholeInEveryLetterCardListAndLabel)
{
    ui::ScriptedScope antworten;
    // The texts go through sql::literal, which turns them into SQL literals; the ampersand and the
    // slash in them are part of the value.
    datenbank().Execute(QStringLiteral("UPDATE Personenkonten SET Adresse1 = %1, Adresse2 = %2, Adresse3 = %3, Adresse4 = %4, Adresse5 = %5 "
                                       "WHERE OPKontoNr = '00011'")
                            .arg(db::sql::literal(kFuenfZeilen[0]), db::sql::literal(kFuenfZeilen[1]), db::sql::literal(kFuenfZeilen[2]),
                                 db::sql::literal(kFuenfZeilen[3]), db::sql::literal(kFuenfZeilen[4])),
                        db::dbFailOnError);
    // Her additional payment for 2025 is overdue: she gets a dunning letter.
    datenbank().Execute(QStringLiteral("INSERT INTO OPVorgang (OPKontoNr, VorgangsNr, OPKontoArt, Vorgangsart, OPHausVorgang, ObjektNr, "
                                       "WohnungNr, Betrag, Rest, VorgangsDatum, FaelligDatum, Mahnstufe, Mahnsperre) VALUES ('00011', "
                                       "'AB-2025/0011', 'K', 'R', 'AB', %1, 2, 86.4, 86.4, #10/01/2026#, #10/31/2026#, 0, False)")
                            .arg(erstesGebaeude()),
                        db::dbFailOnError);
    // Like stamm(), but for the record with the given key instead of the second one. The key is
    // the account number for a person and the VorgangsNr for an open item.
    const auto aufDemKonto = [this](int art, const QString& schluessel, const QString& tool) {
        stamm::StammMaske m(art);
        zeigen(m, QSize(1100, 760));
        for (int i = 0; i < m.zeilenAnzahl(); ++i)
            if (m.zeilenSchluessel(i) == schluessel) m.zeileSetzen(i);
        // Checks that the key was found. A failure leaves the lambda before the print, and the
        // missing document then fails the test further down.
        ASSERT_EQ(m.zeilenSchluessel(m.aktuelleZeile()), schluessel);
        if (tool == u"OPBrief")
            imFenster<openitems::OPBrieftext>([](openitems::OPBrieftext* d) { werkzeug(*d, QStringLiteral("Drucken")); });
        werkzeug(m, tool);
        m.close();
    };
    // Pairs a report file with the action that prints it. The entries with [&] use aufDemKonto and
    // so depend on that local; the table must not outlive the test body.
    const struct {
        const char* datei;
        std::function<void()> drucken;
    } drucke[] = {
        {"OPMahn1.LST", [this] { liste(1202); }},
        {"OPBrf1.CRD", [&] { aufDemKonto(stamm::ArtPersonenkonten, QStringLiteral("00011"), QStringLiteral("OPBrief")); }},
        {"GebäudeBrief1.CRD", [this] { brief(Reportaufruf::GebaeudeBrief); }},
        {"WohnungBrief1.CRD", [this] { brief(Reportaufruf::WohnungBrief); }},
        {"BriefErhöhung1.CRD", [this] { brief(Reportaufruf::Erhoehungsbrief); }},
        {"AbrgMieter1.LST", [this] { abrechnung(0, 1); }},
        {"OPAdr1.CRD", [&] { aufDemKonto(stamm::ArtPersonenkonten, QStringLiteral("00011"), QStringLiteral("Drucken")); }},
        {"OPVorg1.CRD", [&] { aufDemKonto(stamm::ArtOPVorgang, QStringLiteral("AB-2025/0011"), QStringLiteral("Drucken")); }},
        {"OPAdr1.LST", [this] { liste(1103); }},
        {"OPAdr1.LBL", [this] { liste(1103); }},
    };
    QString golden;
    for (const auto& d : drucke) {
        const QString datei = QString::fromUtf8(d.datei);
        SCOPED_TRACE(datei.toStdString());
        // A new job for each piece, so that its last document is the one d.drucken() has just
        // made.
        drucktest::Druckausgabe ausgabe;
        drucktest::Druckdialog dialog;
        dialog.report = datei;
        d.drucken();
        const druck::Dokument& dok = ausgabe.job.letztesDokument();
        QStringList gekuerzt;
        for (const druck::Kuerzung& k : dok.gekuerzt) gekuerzt << QStringLiteral("Seite %1: \"%2\" als \"%3\"").arg(k.seite).arg(k.text, k.gezeigt);
        EXPECT_TRUE(gekuerzt.isEmpty()) << gekuerzt.join(u'\n').toStdString();
        // The second address line, her name, serves to find her pages among those of the other
        // tenants.
        const QStringList seiten = seitenAn(dok, kFuenfZeilen[1]);
        ASSERT_FALSE(seiten.isEmpty()) << "kein Blatt an sie";
        // The list is the exception: it has no five lines to look for, so its table is searched
        // for a cell holding the lines joined by comma and space.
        if (datei == u"OPAdr1.LST") {
            // The list gives the address in one cell, its lines joined.
            bool gefunden = false;
            for (const QList<druck::Zelle>& zeile : dok.tabelle)
                for (const druck::Zelle& z : zeile) gefunden = gefunden || z.text == kFuenfZeilen.join(QStringLiteral(", "));
            EXPECT_TRUE(gefunden);
        } else {
            for (const QString& s : seiten) EXPECT_TRUE(alleZeilenUntereinander(s, kFuenfZeilen)) << s.toStdString();
        }
        // Her pages alone are stored, so a change to another tenant's page does not touch this
        // file.
        golden += QStringLiteral("=== ") + datei + u'\n' + seiten.join(QString());
        if (const QString fotos = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !fotos.isEmpty())
            for (int i = 0; i < dok.seiten.size(); ++i)
                if (druck::seitenText(dok.seiten[i]).contains(kFuenfZeilen[1])) {
                    druck::seitenBild(dok, i, 6.0).save(QDir(fotos).filePath(QStringLiteral("Anschrift_") + QString(datei).replace(u'.', u'_') + QStringLiteral(".png")));
                    break;
                }
        // What follows concerns the label sheet alone.
        if (datei != u"OPAdr1.LBL") continue;
        // Every text of a label lies inside that label, whatever the label next to it holds.
        const auto def = druck::reportDateiLesen(ordner.file(datei));
        ASSERT_TRUE(def);
        const druck::Etiketten& e = def->etiketten;
        for (int s = 0; s < dok.seiten.size(); ++s)
            for (const druck::Element& el : dok.seiten[s].elemente) {
                if (el.art != druck::Element::Text) continue;
                // The text's top left corner tells which label it belongs to: its distance from
                // the margin, divided by label size plus gap, cut to a whole number. With labels
                // 60 wide and a gap of 5, a text 70 from the margin is in column 1, which spans 65
                // to 125. One that starts at 62 counts for column 0, which ends at 60, and fails.
                const int spalte = int((el.rechteck.left() - def->randLinks) / (e.breite + e.abstandX));
                const int zeile = int((el.rechteck.top() - def->randOben) / (e.hoehe + e.abstandY));
                const QRectF etikett(def->randLinks + spalte * (e.breite + e.abstandX), def->randOben + zeile * (e.hoehe + e.abstandY), e.breite,
                                     e.hoehe);
                // The label is widened by a tiny amount, because the positions are sums of
                // floating-point numbers and a text flush with the edge could miss it by rounding.
                EXPECT_TRUE(etikett.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(el.rechteck))
                    << "Seite " << s + 1 << ": \"" << el.text.toStdString() << "\" reicht aus seinem Etikett";
            }
    }
    EXPECT_TRUE(gleichGoldenerDatei(golden, kAlleErwartet + QStringLiteral("fuenfzeilige_anschrift.txt")));
    // The pattern keeps the messages that do not begin with the question about the dunning levels,
    // which list 1202 may ask; what is left must be empty.
    EXPECT_TRUE(antworten->texte().filter(QRegularExpression(QStringLiteral("^(?!Sollen jetzt die Mahnstufen)"))).isEmpty())
        << antworten->texte().join(u'|').toStdString();
}

// The master data window's lists know no selection or sort of the list window, nor the split of
// the open items: the line that names them is left out, not printed as a lone "·", the title
// names no account after a "·", and the split has no heading over nothing.
TEST_F(AlleReports, TheMasterDataListsPrintNoEmptySelectionLine)
{
    ui::ScriptedScope antworten;
    // The stored files have names of their own, ending in _stammdaten, because the same layouts
    // print with different headings when the list window calls them.
    const struct {
        int art;
        const char* datei;
        const char* golden;
    } faelle[] = {
        {stamm::ArtVorlagen, "Vorl1.LST", "vorl1_lst_stammdaten.txt"},
        {stamm::ArtPersonenkonten, "OPAdr1.LST", "opadr1_lst_stammdaten.txt"},
        {stamm::ArtOPVorgang, "OPVorg1.LST", "opvorg1_lst_stammdaten.txt"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.datei);
        drucktest::Druckausgabe ausgabe;
        drucktest::Druckdialog dialog;
        dialog.report = QString::fromUtf8(f.datei);
        stamm(f.art, QStringLiteral("Listen"));
        const druck::Dokument& dok = ausgabe.job.letztesDokument();
        ASSERT_FALSE(dok.seiten.isEmpty());
        for (const druck::Seite& s : dok.seiten)
            for (const druck::Textzeile& z : druck::seitenZeilen(s)) {
                // A heading with nothing in it would leave its separator at the start of the line,
                // and a title without its account would leave one at the end. Spaces are trimmed
                // first, since the separator has them around it.
                EXPECT_FALSE(z.text.trimmed().startsWith(u'·')) << z.text.toStdString();
                EXPECT_FALSE(z.text.trimmed().endsWith(u'·')) << z.text.toStdString();
            }
        EXPECT_FALSE(druck::dokumentText(dok).contains(QStringLiteral("Aufteilung nach Arten")));
        EXPECT_TRUE(gleichGoldenerDatei(druck::dokumentText(dok), kAlleErwartet + QString::fromUtf8(f.golden)));
    }
}

// A booking text as long as its field prints whole on every voucher, of words and of one wide
// letter: it wraps under "Buchungstext:" and the table moves down below its last line.
TEST_F(AlleReports, TheVoucherPrintsABookingTextAsLongAsItsFieldWhole)
{
    const QString woerter = QStringLiteral("Rechnung Nr. 2026-0815 der Firma Schwarzenberger-Hohenzollern Haustechnik GmbH, Wartung Heizung 3/26");
    const QString ue(100, QChar(u'Ü'));
    // The booking text's column is TEXT(100), so this is the longest text it takes; the check
    // guards the length when the wording is changed.
    ASSERT_EQ(woerter.size(), 100);
    // The position in this array is the kind of link database: 0 for the client's own journal, 1
    // and 2 as in verbindungAnlegen().
    const char* dateien[] = {"BelegdruckJournal1.LST", "QXBuchBelegdruckJournal1.LST", "QXKasseBelegdruckJournal1.LST"};
    QString golden;
    for (const QString& text : {woerter, ue})
        for (int verbindung = 0; verbindung < 3; ++verbindung) {
            const QString datei = QString::fromUtf8(dateien[verbindung]);
            SCOPED_TRACE((datei + u' ' + text.left(10)).toStdString());
            ui::ScriptedScope antworten;
            // The pass before may have connected a link database; the first voucher of the next
            // text is printed from the client again.
            mandant().Verbindungsart = 0;
            mandant().VerbindungsDB = db::Database();
            drucktest::Druckausgabe ausgabe;
            drucktest::Druckdialog dialog;
            dialog.report = datei;
            if (verbindung) {
                verbindungAnlegen(verbindung);
                // The update has no condition, because the link database holds a single booking.
                // beleg() cannot be used here: it would create the database anew and lose the long
                // text, so the voucher is printed directly.
                mandant().VerbindungsDB.Execute(QStringLiteral("UPDATE Journal SET Buchungstext = ") + db::sql::literal(text), db::dbFailOnError);
                db::Recordset rs = mandant().VerbindungsDB.OpenRecordset(QStringLiteral("SELECT * FROM Journal"), db::dbOpenDynaset);
                berichte::BelegDrucken(rs, nullptr, true);
            } else {
                datenbank().Execute(QStringLiteral("UPDATE Journal SET Buchungstext = ") + db::sql::literal(text) + QStringLiteral(" WHERE LfdNr = 12"),
                                    db::dbFailOnError);
                beleg(0);
            }
            const druck::Dokument& dok = ausgabe.job.letztesDokument();
            ASSERT_EQ(dok.seiten.size(), 1);
            // A word wider than its line is split over lines, which the engine records; nothing of
            // it is left out.
            for (const druck::Kuerzung& k : dok.gekuerzt) EXPECT_EQ(QString(k.gezeigt).remove(u'\n'), k.text) << k.gezeigt.toStdString();
            // The text made of words can be wrapped at its spaces, so not even a split word is
            // accepted; for the 100 letters without a space a split is unavoidable.
            if (text == woerter) {
                EXPECT_TRUE(dok.gekuerzt.isEmpty());
            }
            // Its lines, beside the label and under each other, give the text whole; the table's
            // heads lie below the last of them.
            QStringList zeilen;
            // Both start at 0. A table head that is not found leaves kopf at 0 and fails the last
            // comparison, because unten has grown by then.
            double unten = 0, kopf = 0;
            for (const druck::Element& e : dok.seiten[0].elemente) {
                if (e.art != druck::Element::Text) continue;
                // Picks the lines of the booking text by place and content: left edge at 55, top
                // at 61 or lower, and a piece of the text itself. The content alone would not do,
                // as a short text elsewhere could also be part of it.
                if (qAbs(e.rechteck.left() - 55) < 1e-6 && e.rechteck.top() >= 15 + 46 - 1e-6 && !e.text.isEmpty() && text.contains(e.text)) {
                    // A line must not begin above the end of the one before it, so overlapping
                    // lines fail.
                    EXPECT_GE(e.rechteck.top(), unten - 1e-6);
                    zeilen << e.text;
                    unten = e.rechteck.bottom();
                }
                if (e.text == u"Sollbetrag") kopf = e.rechteck.top();
            }
            EXPECT_GT(zeilen.size(), 1);
            // Wrapping swallows the space at the end of a line, and join() adds one even where a
            // word was split. Spaces are therefore removed on both sides before comparing.
            EXPECT_EQ(zeilen.join(u' ').remove(u' '), QString(text).remove(u' '));
            EXPECT_GE(kopf, unten - 1e-6);
            // The page from the voucher's title down to the table's first row.
            golden += QStringLiteral("=== ") + datei + u'\n';
            bool drin = false;
            // Copying begins with the line that holds "Buchungsbeleg" and ends with the first one
            // that holds "Summe", which is still included. The head of the page above the title is
            // left out of the stored file.
            for (const druck::Textzeile& z : druck::seitenZeilen(dok.seiten[0])) {
                drin = drin || z.text.contains(QStringLiteral("Buchungsbeleg"));
                if (drin) golden += z.text + u'\n';
                if (z.text.contains(QStringLiteral("Summe"))) break;
            }
            if (const QString fotos = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !fotos.isEmpty())
                druck::seitenBild(dok, 0, 6.0).save(QDir(fotos).filePath(QStringLiteral("Beleg_%1_%2.png").arg(verbindung).arg(text == ue ? 2 : 1)));
        }
    EXPECT_TRUE(gleichGoldenerDatei(golden, kAlleErwartet + QStringLiteral("belegdruck_langer_text.txt")));
}

// The client's heading line as long as its field (255 characters) heads the account list whole:
// it wraps, and the title and address below it move down.
TEST_F(AlleReports, TheAccountListPrintsAHeadingAsLongAsItsFieldWhole)
{
    ui::ScriptedScope antworten;
    const QString kopf = QStringLiteral("Wohnungseigentümergemeinschaft Schwarzenberger-Hohenzollern-Straße 117–119, vertreten durch die "
                                        "Hausverwaltungsgesellschaft Brandenburg-Kleinmachnow mbH & Co. KG, Geschäftsführer Dr. Maximilian "
                                        "Freiherr von Wartensleben, Registergericht Potsdam HRB 471108");
    // Guards the length: after a change of the wording the test would otherwise no longer try a
    // full field.
    ASSERT_EQ(kopf.size(), 255);
    // Without a condition, so it reaches whichever row of the table the print reads.
    datenbank().Execute(QStringLiteral("UPDATE Mandant SET FormularKopfzeile = ") + db::sql::literal(kopf), db::dbFailOnError);
    drucktest::Druckausgabe ausgabe;
    drucktest::Druckdialog dialog;
    dialog.report = QStringLiteral("Konto1.LST");
    liste(401);
    const druck::Dokument& dok = ausgabe.job.letztesDokument();
    ASSERT_FALSE(dok.seiten.isEmpty());
    QStringList gekuerzt;
    for (const druck::Kuerzung& k : dok.gekuerzt) gekuerzt << k.text;
    EXPECT_TRUE(gekuerzt.isEmpty()) << gekuerzt.join(u'\n').toStdString();
    // Every page's head, down to the table's first row.
    QString golden;
    for (int i = 0; i < dok.seiten.size(); ++i) {
        golden += QStringLiteral("--- Seite %1 ---\n").arg(i + 1);
        const QList<druck::Textzeile> zeilen = druck::seitenZeilen(dok.seiten[i]);
        for (qsizetype z = 0; z < zeilen.size(); ++z) {
            golden += zeilen[z].text + u'\n';
            if (z > 1 && zeilen[z - 2].text.contains(QStringLiteral("USt-Satz"))) break;
        }
    }
    EXPECT_TRUE(gleichGoldenerDatei(golden, kAlleErwartet + QStringLiteral("konto1_lst_lange_kopfzeile.txt")));
    if (const QString fotos = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !fotos.isEmpty())
        druck::seitenBild(dok, 0, 6.0).save(QDir(fotos).filePath(QStringLiteral("Konto1_lange_Kopfzeile.png")));
}

// An address line too wide for its label, a c/o of 47 characters and a place of 46, prints whole
// in a smaller size inside its label; the label's other lines keep their size.
TEST_F(AlleReports, ALabelSetsAnAddressLineTooWideWholeInASmallerSize)
{
    ui::ScriptedScope antworten;
    const QStringList zeilen = {QStringLiteral("Frau"), QStringLiteral("Dr. Lisa Wagner"), QStringLiteral("c/o Hausverwaltungsgesellschaft Brandenburg mbH"),
                                QStringLiteral("Lerchenweg 3"), QStringLiteral("35390 Gießen-Kleinlinden-Allendorf an der Lahn")};
    datenbank().Execute(QStringLiteral("UPDATE Personenkonten SET Adresse1 = %1, Adresse2 = %2, Adresse3 = %3, Adresse4 = %4, Adresse5 = %5 "
                                       "WHERE OPKontoNr = '00011'")
                            .arg(db::sql::literal(zeilen[0]), db::sql::literal(zeilen[1]), db::sql::literal(zeilen[2]), db::sql::literal(zeilen[3]),
                                 db::sql::literal(zeilen[4])),
                        db::dbFailOnError);
    drucktest::Druckausgabe ausgabe;
    drucktest::Druckdialog dialog;
    dialog.report = QStringLiteral("OPAdr1.LBL");
    liste(1103);
    const druck::Dokument& dok = ausgabe.job.letztesDokument();
    EXPECT_TRUE(dok.gekuerzt.isEmpty()) << dok.gekuerzt.value(0).text.toStdString();
    const auto def = druck::reportDateiLesen(ordner.file(QStringLiteral("OPAdr1.LBL")));
    ASSERT_TRUE(def);
    // Maps each address line to the element that prints it. The first hit fixes the page and later
    // pages are passed over, so the five lines have to be found on one sheet; a text that occurs
    // twice there keeps the later element.
    QMap<QString, druck::Element> gefunden;
    int seite = -1;
    for (int s = 0; s < dok.seiten.size(); ++s)
        for (const druck::Element& e : dok.seiten[s].elemente)
            if (e.art == druck::Element::Text && zeilen.contains(e.text) && (seite < 0 || seite == s)) {
                gefunden[e.text] = e;
                seite = s;
            }
    // Also guards the look-ups below: operator[] would insert an empty element for a line that was
    // not found.
    ASSERT_EQ(gefunden.size(), 5) << QStringList(gefunden.keys()).join(u'|').toStdString();
    for (const QString& z : {zeilen[2], zeilen[4]}) {
        SCOPED_TRACE(z.toStdString());
        const druck::Element& e = gefunden[z];
        // The other lines are set in size 8, so a smaller one shows that the line was shrunk; the
        // lower bound keeps it legible.
        EXPECT_LT(e.schrift.groesse, 8);
        EXPECT_GT(e.schrift.groesse, 5.5);
        // Measures the text in the font actually used and asks that it fit into its box with 1 to
        // spare, so nothing is cut at the right edge.
        EXPECT_LE(druck::textBreite(e.text, e.schrift), e.rechteck.width() - 1 + 1e-6);
        // Inside its label, whichever of the three across it is.
        const double spalte = std::fmod(e.rechteck.left() - def->randLinks, def->etiketten.breite + def->etiketten.abstandX);
        // The remainder after whole steps of label plus gap is the distance from the label's own
        // left edge. With labels 60 wide and a gap of 5, a box 132 from the margin gives 132 - 2 *
        // 65 = 2.
        EXPECT_NEAR(spalte, 2, 1e-6);
        // From that distance the box must end within the label's width, or the line would run into
        // the gap or the next label.
        EXPECT_LE(spalte + e.rechteck.width(), def->etiketten.breite + 1e-6);
    }
    for (const QString& z : {zeilen[0], zeilen[1], zeilen[3]}) EXPECT_EQ(gefunden[z].schrift.groesse, 8) << z.toStdString();
    // Her label's lines under each other, as printed.
    EXPECT_TRUE(alleZeilenUntereinander(druck::seitenText(dok.seiten[seite]), zeilen));
    if (const QString fotos = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !fotos.isEmpty())
        druck::seitenBild(dok, seite, 6.0).save(QDir(fotos).filePath(QStringLiteral("OPAdr1_LBL_lange_Zeilen.png")));
}

// The increase letter of the sample's template asks for the planned amount, the new value, with
// two places: an increase "auf", not "um", that amount.
TEST_F(AlleReports, TheIncreaseLetterGivesThePlannedAmountWithTwoPlaces)
{
    ui::ScriptedScope antworten;
    // Chosen by its Suchname, because SetUp has stored the first letter template of the sample,
    // and this test is about the wording of a particular one.
    db::Recordset rs = datenbank().OpenRecordset(QStringLiteral("SELECT [Text] FROM Briefvorlagen WHERE Suchname = 'Ankündigung Mieterhöhung'"),
                                                 db::dbOpenSnapshot);
    ASSERT_FALSE(rs.Eof());
    // Replaces the template stored by SetUp, and has to happen before brief() prints.
    EinstellungSchreiben(QStringLiteral("OPAktuelleBriefvorlage"), rs.Fields(0).Value().toString(), true);
    drucktest::Druckausgabe ausgabe;
    drucktest::Druckdialog dialog;
    dialog.report = QStringLiteral("BriefErhöhung1.CRD");
    // 807.3 is handed over with one decimal place on purpose: the letter has to print it as
    // 807,30.
    brief(Reportaufruf::Erhoehungsbrief, vb::Currency::fromDouble(807.3));
    const druck::Dokument& dok = ausgabe.job.letztesDokument();
    const QString text = druck::dokumentText(dok);
    // simplified() turns line breaks and repeated spaces into single spaces, so the phrase is
    // found even where the letter wraps inside it. The stored page below is compared with the text
    // as printed.
    EXPECT_TRUE(QString(text).simplified().contains(QStringLiteral("Erhöhung auf 807,30 €"))) << text.toStdString();
    EXPECT_TRUE(dok.gekuerzt.isEmpty());
    EXPECT_TRUE(gleichGoldenerDatei(text, kAlleErwartet + QStringLiteral("brieferhoehung1_crd.txt")));
    if (const QString fotos = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !fotos.isEmpty())
        druck::seitenBild(dok, 0, 6.0).save(QDir(fotos).filePath(QStringLiteral("BriefErhoehung1_CRD.png")));
}
