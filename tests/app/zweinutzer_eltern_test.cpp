// Two workstations on one client (two connections to the sample client file): the other deletes a
// building, a flat, a person, an occupancy or a consumption point after this window read its
// lists, as the program's own deletes leave the file; this window then writes from what it read.
// Nothing is written that names the row gone, the window says what its own failure says (or
// nothing), and its lists show what is stored. Without the delete, the write is made.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QElapsedTimer>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>

#include "abrechnung/window/abrechnungsfenster.h"
#include "abrechnung/window/abrgpositionen.h"
#include "app/kernanbindung.h"
#include "buchung/window/buchungsmaske.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/window/eingabefelder.h"
#include "gebaeude/window/belegungswechsel.h"
#include "gebaeude/window/gebaeudefenster.h"
#include "gridkit/dienste.h"
#include "kontoblatt/window/planzahlendialog.h"
#include "mainwindow/umgebung.h"
#include "mandant_umgebung.h"
#include "openitems/window/opautomatikfenster.h"
#include "platform/db/dao.h"
#include "platform/db/jetsql.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/tdbcombo.h"
#include "platform/ui/tdbgrid.h"
#include "platform/vb/konvertierung.h"
#include "stamm/modus.h"
#include "stamm/window/stammmaske.h"
#include "support/modalfenster.h"
#include "support/modalschleife.h"
#include "support/testfolder.h"
#include "support/verwaist.h"
#include "verbrauch/window/verbrauchsstellenfenster.h"
#include "verbrauch/window/verbrauchswertefenster.h"
#include "verbrauch/window/zeitumlagenfenster.h"
#include "support/pfade.h"

// A namespace of its own: the test programs are built in unity batches beside the other
// two-workstation tests.
namespace zweinutzer_eltern {

struct Arbeitsplaetze {
    TestFolder ordner;
    db::Database dort;
    bool offen = false;
    explicit Arbeitsplaetze(int modus, int jahr = 2026)
    {
        kernZuruecksetzen();
        offen = beispielmandantOeffnen(ordner);
        if (!offen) return;
        buchungsjahrOeffnen(jahr);
        FesteListenSetzen();   // the account kinds of the lists and the open-item kinds, as the program's start sets them
        programm().SatzsperreModus = modus;
        programm().GrafikVerzeichnis = testpfade::programm(u"/Grafik/");
        // The windows' tool bands keep their layouts in the program folder.
        auto& u = hauptfenster::umgebung();
        u.programmVerzeichnis = ordner.path() + QStringLiteral("/");
        u.grafikVerzeichnis = testpfade::programm(u"/Grafik/");
        dort = db::workspace().OpenDatabase(mandant().Hauptdatenbank.Name());
    }
    ~Arbeitsplaetze()
    {
        gridkit::diensteZuruecksetzen();
        if (dort) dort.Close();
        while (db::workspace().transaktionsTiefe() > 0) db::workspace().Rollback();
        hauptfenster::umgebungZuruecksetzen();
        kernZuruecksetzen();
    }
};

void sql(db::Database& d, const QString& s) { d.Execute(s, db::dbFailOnError); }
// The rows naming a row gone that the other workstation's last delete left (or the file held
// before): history, not written by this one.
QStringList& geerbt()
{
    static QStringList zeilen;
    return zeilen;
}
using Handlung = std::function<void(db::Database&)>;
Handlung dort(std::initializer_list<const char*> anweisungen)
{
    QStringList l;
    for (const char* s : anweisungen) l << QString::fromUtf8(s);
    return [l](db::Database& d) {
        for (const QString& s : l) sql(d, s);
        geerbt() = verwaisteNachlassZeilen(d);
    };
}
void nichts(db::Database&) {}
// What the program's delete of a flat leaves: the flat gone with its time lines, extra values and readings.
Handlung wohnungGeloescht(int nr)
{
    return [nr](db::Database& d) {
        for (const char* tabelle : {"Belegung", "ZusatzwerteWohnung", "Verbrauchswerte"})
            sql(d, QStringLiteral("DELETE * FROM %1 WHERE WohnungNr = %2").arg(QString::fromLatin1(tabelle)).arg(nr));
        sql(d, QStringLiteral("DELETE * FROM Wohnung WHERE Nr = %1").arg(nr));
        geerbt() = verwaisteNachlassZeilen(d);
    };
}
const Handlung wohnungZehnGeloescht = wohnungGeloescht(10);

QString feldText(const QVariant& v)
{
    if (vb::IsNull(v)) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date().toString(Qt::ISODate);
    return vb::CStr(v);
}

// The rows a statement reads, each as its fields joined by "|", the rows by " / ".
QString gespeichert(const QString& abfrage)
{
    QStringList zeilen;
    db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(abfrage, db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList f;
        for (int i = 0; i < rs.Fields().Count(); ++i) f << feldText(rs.Fields(i).Value());
        zeilen << f.join(u'|');
    }
    return zeilen.join(QStringLiteral(" / "));
}

void zeigen(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

void klicken(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

// For review: TORVALA_BILDSCHIRMFOTOS=<folder> keeps a picture of the window as the test leaves it.
void foto(QWidget& w, const QString& name)
{
    if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
        w.grab().save(ordner + u'/' + name + QStringLiteral(".png"));
}

void tippen(QLineEdit* e, const QString& text)
{
    QTest::mouseClick(e, Qt::LeftButton);
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Tab);
}

// A bound list (TDBGrid): the rows of a field, and a click on the row holding `text` there.
int spalte(ui::TDBGrid* g, const QString& feld)
{
    for (int i = 0; i < g->spaltenAnzahl(); ++i)
        if (g->spalte(i)->DataField() == feld) return i;
    return -1;
}
QStringList listenTexte(ui::TDBGrid* g, const QString& feld)
{
    QAbstractItemModel* m = g->ansicht()->model();
    while (m->canFetchMore(QModelIndex())) m->fetchMore(QModelIndex());
    QStringList t;
    for (int z = 0; z < m->rowCount(); ++z) t << m->index(z, spalte(g, feld)).data().toString();
    return t;
}
void listenKlicken(ui::TDBGrid* g, const QString& feld, const QString& text)
{
    const int z = int(listenTexte(g, feld).indexOf(text));
    ASSERT_GE(z, 0) << text.toStdString();
    QTableView* v = g->ansicht();
    const QModelIndex i = v->model()->index(z, spalte(g, feld));
    v->scrollTo(i);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
}

// A plain table: the texts of a column, and a click on the row holding `text` there.
QStringList spaltenTexte(QTableWidget* t, int s)
{
    QStringList l;
    for (int z = 0; z < t->rowCount(); ++z) l << (t->item(z, s) ? t->item(z, s)->text() : QString());
    return l;
}
void zeileKlicken(QTableWidget* t, int s, const QString& text)
{
    const int z = int(spaltenTexte(t, s).indexOf(text));
    ASSERT_GE(z, 0) << text.toStdString();
    t->scrollToItem(t->item(z, s));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->item(z, s)).center());
}
void zelleTippen(QTableWidget* t, int z, int s, const QString& text)
{
    t->setFocus();
    t->setCurrentCell(z, s);
    QTest::keyClicks(t, text.left(1));
    QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

// ---- the building window: a new flat ------------------------------------------------------------

// Building 00002, which the other workstation made, chosen in the list; the other acts; "Neu" as a
// new flat. Shows the buildings the list then holds.
QString wohnungNeu(db::Database& d, const Handlung& andere)
{
    sql(mandant().Hauptdatenbank, QStringLiteral("INSERT INTO Objekt (Nr, GebäudeNr, Suchname) VALUES (2, '00002', 'Neues Gebäude')"));
    gridkit::dienste().popupAuswahl = [](const QStringList&, bool, QWidget*, const QString&, int, int, int) { return 2; };
    gebaeude::Gebaeude f;
    f.resize(1100, 750);
    zeigen(f);
    auto* haeuser = f.findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid1"));
    listenKlicken(haeuser, QStringLiteral("GebäudeNr"), QStringLiteral("00002"));
    EXPECT_EQ(f.aktuelleObjektNr(), 2);
    andere(d);
    QTest::keyClick(&f, Qt::Key_F9);
    QApplication::processEvents();
    return listenTexte(haeuser, QStringLiteral("GebäudeNr")).join(u',');
}

// ---- the change of occupancy --------------------------------------------------------------------

// A garage rent of 50 from 01.02.2027 for flat 10, which the other workstation made; the other
// acts; "Speichern", Yes. Shows whether the dialog is still open.
QString garageEintragen(db::Database& d, const Handlung& andere)
{
    sql(mandant().Hauptdatenbank, QStringLiteral("INSERT INTO Wohnung (Nr, WohnungNr, ObjektNr, Suchname) VALUES (10, '00010', 1, 'WE 10')"));
    gebaeude::BelegungsWechsel w;
    w.Daten(10, QApplication::font(), QStringLiteral("Garagenmiete"), 5);
    zeigen(w);
    tippen(w.findChild<ui::TDBDate*>(QStringLiteral("TDBDate1"))->editFeld(), QStringLiteral("01.02.2027"));
    tippen(w.findChild<ui::TDBNumber*>(QStringLiteral("TDBNumber1"))->editFeld(), QStringLiteral("50"));
    andere(d);
    klicken(w.findChild<QPushButton*>(QStringLiteral("Speichern")));
    return w.isVisible() ? QStringLiteral("offen") : QStringLiteral("geschlossen");
}

// The other workstation acts while the first box (the window's question) is open.
void beiDerFrage(db::Database& d, const Handlung& andere, const std::function<void()>& schritt)
{
    bool getan = false;
    const std::function<void(const ui::Meldung&)> echt = ui::modalSchleife();
    ui::modalSchleife() = [&](const ui::Meldung& m) {
        if (!getan) {
            getan = true;
            andere(d);
        }
        echt(m);
    };
    schritt();
    ui::modalSchleife() = echt;
}

// Nora Neu, a tenant of no flat yet, chosen as the new tenant of flat 2 from 01.02.2027 (or,
// with `leerstand`, the vacancy box ticked after); "Speichern"; the other acts while the question
// is open (or, `vorher`, before "Speichern"), then Yes. Shows whether the dialog is still open and
// the tenants its list offers.
QString mieterinEintragen(db::Database& d, const Handlung& andere, bool vorher = false, bool leerstand = false)
{
    sql(mandant().Hauptdatenbank,
        QStringLiteral("INSERT INTO Personenkonten (OPKontoNr, AdressNr, Suchname, Mieter) VALUES ('00026', 26, 'Neu, Nora', True)"));
    gebaeude::BelegungsWechsel w;
    w.Daten(2, QApplication::font(), QStringLiteral("Mieter-Belegung"), 3);
    zeigen(w);
    auto* adressen = w.findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid1"));
    listenKlicken(adressen, QStringLiteral("Suchname"), QStringLiteral("Neu, Nora"));
    tippen(w.findChild<ui::TDBDate*>(QStringLiteral("TDBDate1"))->editFeld(), QStringLiteral("01.02.2027"));
    if (leerstand) klicken(w.findChild<QCheckBox*>(QStringLiteral("Leerstand")));
    if (vorher) {
        andere(d);
        klicken(w.findChild<QPushButton*>(QStringLiteral("Speichern")));
    } else {
        beiDerFrage(d, andere, [&] { klicken(w.findChild<QPushButton*>(QStringLiteral("Speichern"))); });
    }
    return (w.isVisible() ? QStringLiteral("offen ") : QStringLiteral("geschlossen "))
           + (w.isVisible() ? listenTexte(adressen, QStringLiteral("OPKontoNr")).join(u',') : QString());
}

// ---- the meter readings -------------------------------------------------------------------------

// The readings window on an occupancy (its Nr and flat), a new reading of 100 to 200 typed for its
// first meter; the other acts; "Speichern". Shows the periods and the meters of the entry.
QString ablesen(db::Database& d, const Handlung& andere, int belegungNr, int wohnungNr)
{
    verbrauch::Verbrauchswerte f;
    f.Daten(QApplication::font(), belegungNr, wohnungNr);
    f.resize(1000, 700);
    zeigen(f);
    EXPECT_FALSE(f.aendernModus());
    QTableWidget* eingabe = f.eingabe();
    zelleTippen(eingabe, 0, 3, QStringLiteral("100"));
    zelleTippen(eingabe, 0, 4, QStringLiteral("200"));
    andere(d);
    klicken(f.findChild<QPushButton*>(QStringLiteral("Command1_1")));
    return spaltenTexte(f.zeitraeume(), 0).join(u',') + QStringLiteral(" [") + spaltenTexte(eingabe, 0).join(u',') + u']';
}

// Nora Neu moves into flat 7 at the start of 2026: the Nr of her occupancy.
int noraZiehtEin()
{
    db::Database& h = mandant().Hauptdatenbank;
    sql(h, QStringLiteral("INSERT INTO Personenkonten (OPKontoNr, AdressNr, Suchname, Mieter) VALUES ('00026', 26, 'Neu, Nora', True)"));
    sql(h, QStringLiteral("INSERT INTO Belegung (WohnungNr, Art, Von, AdressNr, Leerstand) VALUES (7, 'M', #01-01-2026#, 26, False)"));
    db::Recordset rs = h.OpenRecordset(QStringLiteral("SELECT Nr FROM Belegung WHERE AdressNr = 26"), db::dbOpenSnapshot);
    return rs.Fields(0).Value().toInt();
}

// ---- the consumption points ---------------------------------------------------------------------

// The points window on "Stromzähler Keller" (of flat 2); the other acts; the user clicks flat
// 00010, which the other workstation made. Shows the flats the list then holds, and the one marked.
QString punktZuordnen(db::Database& d, const Handlung& andere)
{
    sql(mandant().Hauptdatenbank, QStringLiteral("INSERT INTO Wohnung (Nr, WohnungNr, ObjektNr, Suchname) VALUES (10, '00010', 1, 'WE 10')"));
    verbrauch::Verbrauchsstellen f;
    f.Daten(QApplication::font(), false, 0);
    f.resize(900, 600);
    zeigen(f);
    zeileKlicken(f.liste(), 0, QStringLiteral("Stromzähler Keller"));
    andere(d);
    zeileKlicken(f.wohnungen(), 0, QStringLiteral("00010"));
    // The flat list is marked again once the click has ended.
    QApplication::processEvents();
    const QList<QTableWidgetItem*> markiert = f.wohnungen()->selectedItems();
    return spaltenTexte(f.wohnungen(), 0).join(u',') + QStringLiteral(" [") + (markiert.isEmpty() ? QString() : markiert.first()->text())
           + u']';
}

TEST(ZweiArbeitsplaetzeEltern, NoWriteNamesARowTheOtherWorkstationDeleted)
{
    const QString neueBelegung = QStringLiteral("Fehler beim Erzeugen der neuen Belegung!\rNr: 3201\rBeschreibung: Sie können keinen Datensatz "
                                                "hinzufügen oder ändern, da ein Datensatz in der Tabelle '%1' mit diesem Datensatz in "
                                                "Beziehung stehen muss.");
    const QString neueWerte = QStringLiteral("Fehler beim Erzeugen der neuen Verbrauchswerte!\rNr: 3201\rBeschreibung: Sie können keinen "
                                             "Datensatz hinzufügen oder ändern, da ein Datensatz in der Tabelle '%1' mit diesem Datensatz "
                                             "in Beziehung stehen muss.");
    const QString garageFrage = QStringLiteral("Wechsel für folgende Daten durchführen:\r\n\r\nAb : 01.02.2027\r\nfür: 50,00  als: Garagenmiete");
    const QString noraFrage = QStringLiteral("Wechsel für folgende Daten durchführen:\r\n\r\nAb : 01.02.2027\r\nfür: 00026 / Neu, Nora");
    const QString wohnungen = QStringLiteral("SELECT WohnungNr, ObjektNr FROM Wohnung WHERE ObjektNr = 2");
    const QString garagen = QStringLiteral("SELECT WohnungNr, Von, Wert FROM Belegung WHERE Art = 'G' AND Von = #02-01-2027#");
    const QString mieter = QStringLiteral("SELECT Nr, Von, Bis, AdressNr FROM Belegung WHERE WohnungNr = 2 AND Art = 'M' ORDER BY Von");
    // The sample's readings end at Nr 105.
    const QString ablesungen = QStringLiteral("SELECT BelegungNr, VerbrauchsstellenNr, ZählerAlt, ZählerNeu FROM Verbrauchswerte WHERE Nr > 105 ORDER BY Nr");
    const QString punkt = QStringLiteral("SELECT Nr, WohnungNr FROM Verbrauchsstellen WHERE Nr = 5");
    int nora = 0;   // her occupancy, where a case makes one
    const struct Fall {
        const char* name;
        std::function<QString(db::Database&)> ablauf;   // what the window shows at the end
        QString abfrage;
        QString gespeichert;
        QStringList meldungen;
        QString gezeigt;
    } faelle[] = {
        {"building deleted there: no flat is made in it, nothing is said, the list shows the buildings stored",
         [](db::Database& d) { return wohnungNeu(d, dort({"DELETE * FROM Objekt WHERE Nr = 2"})); }, wohnungen, QString(), {},
         QStringLiteral("00001")},
        {"nothing there: the flat is made in the building", [](db::Database& d) { return wohnungNeu(d, nichts); }, wohnungen,
         QStringLiteral("00010|2"), {}, QStringLiteral("00001,00002")},
        {"flat deleted there: no garage rent is entered for it, the dialog stays open",
         [](db::Database& d) { return garageEintragen(d, wohnungZehnGeloescht); }, garagen, QString(),
         {garageFrage, neueBelegung.arg(QStringLiteral("Wohnung"))}, QStringLiteral("offen")},
        {"nothing there: the garage rent is entered", [](db::Database& d) { return garageEintragen(d, nichts); }, garagen,
         QStringLiteral("10|2027-02-01|50"), {garageFrage}, QStringLiteral("geschlossen")},
        {"person deleted there: she is not entered as the tenant, the list no longer offers her",
         [](db::Database& d) { return mieterinEintragen(d, dort({"DELETE * FROM Personenkonten WHERE AdressNr = 26"})); }, mieter,
         QStringLiteral("11|2021-04-01||11"), {noraFrage, neueBelegung.arg(QStringLiteral("Personenkonten"))},
         QStringLiteral("offen 00011,00012,00013,00014,00015")},
        {"person deleted there before the save: no question, she is not entered, the list no longer offers her",
         [](db::Database& d) { return mieterinEintragen(d, dort({"DELETE * FROM Personenkonten WHERE AdressNr = 26"}), true); }, mieter,
         QStringLiteral("11|2021-04-01||11"), {neueBelegung.arg(QStringLiteral("Personenkonten"))},
         QStringLiteral("offen 00011,00012,00013,00014,00015")},
        {"person deleted there, the vacancy ticked: the vacancy is entered",
         [](db::Database& d) { return mieterinEintragen(d, dort({"DELETE * FROM Personenkonten WHERE AdressNr = 26"}), true, true); },
         QStringLiteral("SELECT Nr, Von, Bis, Leerstand FROM Belegung WHERE WohnungNr = 2 AND Art = 'M' ORDER BY Von"),
         QStringLiteral("11|2021-04-01|2027-01-31|Falsch / %1|2027-02-01||Wahr"),
         {QStringLiteral("Wechsel für folgende Daten durchführen:\r\n\r\nAb : 01.02.2027\r\nfür: Leerstand")},
         QStringLiteral("geschlossen ")},
        {"nothing there: she is entered as the tenant", [](db::Database& d) { return mieterinEintragen(d, nichts); }, mieter,
         QStringLiteral("11|2021-04-01|2027-01-31|11 / %1|2027-02-01||26"), {noraFrage}, QStringLiteral("geschlossen ")},
        {"occupancy deleted there: no reading is written for it",
         [&](db::Database& d) {
             nora = noraZiehtEin();
             return ablesen(d, dort({"DELETE * FROM Belegung WHERE AdressNr = 26"}), nora, 7);
         },
         ablesungen, QString(), {neueWerte.arg(QStringLiteral("Belegung"))},
         QStringLiteral(" [Heizkostenverteiler,Warmwasserzähler,Kaltwasserzähler]")},
        {"nothing there: the reading is written for the occupancy",
         [&](db::Database& d) {
             nora = noraZiehtEin();
             return ablesen(d, nichts, nora, 7);
         },
         ablesungen, QStringLiteral("%2|1|100|200"), {}, QStringLiteral("01.01.2026 - 31.12.2026 [Heizkostenverteiler,Warmwasserzähler,Kaltwasserzähler]")},
        {"point deleted there: no reading of the period is written, its meter leaves the entry",
         [](db::Database& d) {
             return ablesen(d, dort({"DELETE * FROM Verbrauchswerte WHERE VerbrauchsstellenNr = 1", "DELETE * FROM Verbrauchsstellen WHERE Nr = 1"}),
                            11, 2);
         },
         ablesungen, QString(), {neueWerte.arg(QStringLiteral("Verbrauchsstellen"))},
         QStringLiteral("01.01.2026 - 31.12.2026,01.01.2025 - 31.12.2025 [Warmwasserzähler,Kaltwasserzähler,Stromzähler Keller]")},
        {"flat deleted there: the point is not given it, nothing is said, the list shows the flats stored",
         [](db::Database& d) { return punktZuordnen(d, wohnungZehnGeloescht); }, punkt, QStringLiteral("5|2"), {},
         QStringLiteral("00001,00002,00003,00004,00005,00006,00007,00008,00009 [00002]")},
        {"nothing there: the point is given the flat", [](db::Database& d) { return punktZuordnen(d, nichts); }, punkt,
         QStringLiteral("5|10"), {}, QStringLiteral("00001,00002,00003,00004,00005,00006,00007,00008,00009,00010 [00010]")},
    };
    for (const int modus : {db::dbPessimistic, db::dbOptimistic})
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.name) + (modus == db::dbPessimistic ? " (pessimistic)" : " (optimistic)"));
            Arbeitsplaetze p(modus);
            ASSERT_TRUE(p.offen);
            ui::ScriptedScope antworten;
            antworten->antworten = {ui::vbYes, ui::vbOK};
            const auto boxen = echteModalschleife(*antworten);
            nora = 0;
            geerbt() = verwaisteNachlassZeilen(mandant().Hauptdatenbank);
            EXPECT_EQ(f.ablauf(p.dort), f.gezeigt);
            EXPECT_EQ(gespeichert(f.abfrage), QString(f.gespeichert).replace(QStringLiteral("%1"), QString::number(
                                                                                                     gespeichert(QStringLiteral("SELECT MAX(Nr) FROM Belegung")).toInt()))
                                                  .replace(QStringLiteral("%2"), QString::number(nora)));
            EXPECT_EQ(antworten->texte(), f.meldungen);
            EXPECT_EQ(verwaisteZeilen(mandant().Hauptdatenbank), QStringList());
            EXPECT_EQ(neuVerwaist(mandant().Hauptdatenbank, geerbt()), QStringList());
        }
}

// ---- the booking window -------------------------------------------------------------------------

const QString kBezugFehlt = QStringLiteral("Nr: 3201\rBeschreibung: Sie können keinen Datensatz hinzufügen oder ändern, da ein "
                                           "Datensatz in der Tabelle '%1' mit diesem Datensatz in Beziehung stehen muss.");

// The booking window on the sample's journal, its inputs bound as the program binds them.
struct Buchungsfenster {
    buchung::Buchungsmaske m;
    Buchungsfenster()
    {
        auto& o = programm().ProgrammOptionen;
        o.NeuEingabeFortsetzen = false;
        // A new booking copies date, side, account and building of the current one, as a fresh
        // installation has it.
        for (const int feld : {0, 2, 4, 9}) o.BuchungsMaskeKopierfeld[std::size_t(feld)] = true;
        EingabefelderAnbinden();
        m.resize(1000, 700);
        zeigen(m);
        QApplication::processEvents();
    }
    ~Buchungsfenster()
    {
        m.close();
        eingabefelderZustandZuruecksetzen();
    }
    template <class T>
    T* kind(const char* name)
    {
        T* w = m.findChild<T*>(QString::fromUtf8(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // Typed into the combo or input and left with Tab, as a user does.
    void eingeben(const char* feld, const QString& text)
    {
        QWidget* w = m.findChild<QWidget*>(QString::fromUtf8(feld));
        QLineEdit* zeile = nullptr;
        if (auto* c = qobject_cast<ui::TDBCombo*>(w)) zeile = c->editFeld();
        else if (auto* n = qobject_cast<ui::TDBNumber*>(w)) zeile = n->editFeld();
        ASSERT_TRUE(zeile) << feld;
        QTest::mouseClick(zeile, Qt::LeftButton);
        zeile->selectAll();
        QTest::keyClicks(zeile, text);
        QTest::keyClick(zeile, Qt::Key_Tab);
    }
    void taste(Qt::Key k) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &m, k); }
    // What the entry shows: input mode, text, building, flat.
    QString gezeigt()
    {
        return (m.eingabemodus() ? QStringLiteral("Eingabe ") : QStringLiteral("Liste ")) + kind<ui::TDBCombo>("VorlageText")->Text() + u'|'
               + kind<ui::TDBCombo>("Gebäude")->Text() + u'|' + kind<ui::TDBCombo>("Wohnung")->Text();
    }
};

// A new booking "Waisentest" on counter account 8000 for 10, for the building or flat typed into
// its combo (`feld`); the other acts; F9 saves. Shows what the entry shows then.
QString buchen(db::Database& d, const Handlung& andere, const char* feld, const QString& name)
{
    Buchungsfenster b;
    b.taste(Qt::Key_F9);
    EXPECT_TRUE(b.m.eingabemodus());
    b.eingeben("VorlageText", QStringLiteral("Waisentest"));
    b.eingeben("KontoAusgang", QStringLiteral("1200"));
    b.eingeben("KontoGegen", QStringLiteral("8000"));
    b.eingeben("TDBNumber1_0", QStringLiteral("10"));
    b.eingeben(feld, name);
    andere(d);
    b.taste(Qt::Key_F9);
    foto(b.m, b.m.eingabemodus() ? QStringLiteral("eltern_buchung_abgelehnt") : QStringLiteral("eltern_buchung"));
    return b.gezeigt();
}

// The sample's bank charges of January (LfdNr 66, on no building or flat) clicked in the journal
// and changed: Alt+E, flat "WE 07" typed; the other acts; F9. Shows what the entry shows then.
QString aendern(db::Database& d, const Handlung& andere)
{
    Buchungsfenster b;
    QTableView* v = b.m.journal()->ansicht();
    const int lfd = b.m.journal()->Columns().Item(QStringLiteral("LfdNr"))->ColIndex();
    const int text = b.m.journal()->Columns().Item(QStringLiteral("Buchungstext"))->ColIndex();
    while (v->model()->canFetchMore(QModelIndex())) v->model()->fetchMore(QModelIndex());
    for (int z = 0; z < v->model()->rowCount(); ++z)
        if (v->model()->index(z, lfd).data().toInt() == 66) {
            const QModelIndex i = v->model()->index(z, text);
            v->scrollTo(i);
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
        }
    if (b.m.aktuelleLfdNr() != 66) return QStringLiteral("nicht auf der Buchung");
    QTest::keyClick(b.m.journal()->ansicht(), Qt::Key_E, Qt::AltModifier);
    if (!b.m.eingabemodus()) return QStringLiteral("keine Änderung");
    b.eingeben("Wohnung", QStringLiteral("WE 07"));
    andere(d);
    b.taste(Qt::Key_F9);
    return (b.m.eingabemodus() ? QStringLiteral("Eingabe ") : QStringLiteral("Liste ")) + b.kind<ui::TDBCombo>("Wohnung")->Text();
}

// A booking for building 2 saved; the other acts; F9 starts the next new booking, which copies the
// building of the one saved. Shows the building the new row holds and the entry shows.
QString naechsteBuchung(db::Database& d, const Handlung& andere)
{
    Buchungsfenster b;
    b.taste(Qt::Key_F9);
    b.eingeben("VorlageText", QStringLiteral("Waisentest"));
    b.eingeben("KontoAusgang", QStringLiteral("1200"));
    b.eingeben("KontoGegen", QStringLiteral("8000"));
    b.eingeben("TDBNumber1_0", QStringLiteral("10"));
    b.eingeben("Gebäude", QStringLiteral("Haus Zwei"));
    b.taste(Qt::Key_F9);
    EXPECT_FALSE(b.m.eingabemodus());
    andere(d);
    b.taste(Qt::Key_F9);
    EXPECT_TRUE(b.m.eingabemodus());
    return gespeichert(QStringLiteral("SELECT ObjektNr FROM Journal WHERE Neubuchung")) + u'|' + b.kind<ui::TDBCombo>("Gebäude")->Text();
}

// A booking names a building or flat as stored when it is saved: one the other workstation deleted
// after the user chose it fails the save as a row naming a row that is not there, nothing is
// written, and the entry stays as typed; the next new booking does not copy it. Without the
// delete, the booking is saved with it.
TEST(ZweiArbeitsplaetzeEltern, ABookingNamesNoBuildingOrFlatDeletedThere)
{
    const QString fehler = QStringLiteral("Fehler beim Speichern der Daten!\r") + kBezugFehlt;
    // The sample's journal ends at LfdNr 854.
    const QString gebucht = QStringLiteral("SELECT Buchungstext, ObjektNr, WohnungNr FROM Journal WHERE (LfdNr > 854 AND NOT Neubuchung)"
                                           " OR (LfdNr = 66 AND WohnungNr IS NOT NULL)");
    const Handlung hausZweiGeloescht = dort({"DELETE * FROM Objekt WHERE Nr = 2"});
    const struct Fall {
        const char* name;
        std::function<QString(db::Database&)> ablauf;
        QString gespeichert;
        QStringList meldungen;
        QString gezeigt;
    } faelle[] = {
        {"flat deleted there: refused, the entry stays",
         [](db::Database& d) { return buchen(d, wohnungGeloescht(7), "Wohnung", QStringLiteral("WE 07")); },
         QString(), {fehler.arg(QStringLiteral("Wohnung"))}, QStringLiteral("Eingabe Waisentest|Lindenstraße 12|WE 07 3. OG links")},
        {"nothing there: booked on the flat and its building",
         [](db::Database& d) { return buchen(d, nichts, "Wohnung", QStringLiteral("WE 07")); }, QStringLiteral("Waisentest|1|7"), {},
         QStringLiteral("Liste Waisentest|Lindenstraße 12|WE 07 3. OG links")},
        {"building deleted there: refused, the entry stays",
         [&](db::Database& d) { return buchen(d, hausZweiGeloescht, "Gebäude", QStringLiteral("Haus Zwei")); }, QString(),
         {fehler.arg(QStringLiteral("Objekt"))}, QStringLiteral("Eingabe Waisentest|Haus Zwei|")},
        {"nothing there: booked on the building", [](db::Database& d) { return buchen(d, nichts, "Gebäude", QStringLiteral("Haus Zwei")); },
         QStringLiteral("Waisentest|2|"), {}, QStringLiteral("Liste Waisentest|Haus Zwei|")},
        {"building deleted there after a booking on it: the next booking does not copy it",
         [&](db::Database& d) { return naechsteBuchung(d, hausZweiGeloescht); }, QStringLiteral("Waisentest|2|"), {}, QStringLiteral("|")},
        {"nothing there: the next booking copies the building",
         [](db::Database& d) { return naechsteBuchung(d, nichts); }, QStringLiteral("Waisentest|2|"), {}, QStringLiteral("2|Haus Zwei")},
        {"flat deleted there while a booking is changed: refused, the change stays",
         [](db::Database& d) { return aendern(d, wohnungGeloescht(7)); }, QString(), {fehler.arg(QStringLiteral("Wohnung"))},
         QStringLiteral("Eingabe WE 07 3. OG links")},
        {"nothing there: the booking is changed to the flat", [](db::Database& d) { return aendern(d, nichts); },
         QStringLiteral("Kontoführungsgebühren 01/2026|1|7"), {},
         QStringLiteral("Liste WE 07 3. OG links")},
    };
    for (const int modus : {db::dbPessimistic, db::dbOptimistic})
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.name) + (modus == db::dbPessimistic ? " (pessimistic)" : " (optimistic)"));
            Arbeitsplaetze p(modus);
            ASSERT_TRUE(p.offen);
            sql(mandant().Hauptdatenbank, QStringLiteral("INSERT INTO Objekt (Nr, GebäudeNr, Suchname) VALUES (2, '00002', 'Haus Zwei')"));
            geerbt() = verwaisteNachlassZeilen(mandant().Hauptdatenbank);
            ui::ScriptedScope antworten;
            antworten->antworten = {ui::vbOK};
            const auto boxen = echteModalschleife(*antworten);
            EXPECT_EQ(f.ablauf(p.dort), f.gezeigt);
            EXPECT_EQ(gespeichert(gebucht), f.gespeichert);
            EXPECT_EQ(antworten->texte(), f.meldungen);
            EXPECT_EQ(verwaisteZeilen(mandant().Hauptdatenbank), QStringList());
            EXPECT_EQ(neuVerwaist(mandant().Hauptdatenbank, geerbt()), QStringList());
        }
}

// ---- the automatic open-item postings -----------------------------------------------------------

const QString kOPFehler = QStringLiteral("Es ist ein Fehler beim Verbuchen aufgetreten!\rOP-Bereich(OP-Vorgang)\r\r") + kBezugFehlt;

// The other workstation acts while the first box (the window's question) is open; real boxes.
struct BeiDerFrage {
    bool getan = false;
    std::function<void(const ui::Meldung&)> echt;
    BeiDerFrage(db::Database& d, Handlung andere) : echt(ui::modalSchleife())
    {
        ui::modalSchleife() = [this, &d, andere](const ui::Meldung& m) {
            if (!std::exchange(getan, true)) andere(d);
            echt(m);
        };
    }
    ~BeiDerFrage() { ui::modalSchleife() = echt; }
};

QRadioButton* radio(QWidget& w, const QString& text)
{
    for (QRadioButton* k : w.findChildren<QRadioButton*>())
        if (k->text().remove(u'&').trimmed() == text) return k;
    ADD_FAILURE() << "no option " << text.toStdString();
    return nullptr;
}

// The rents of January 2027 proposed as debit postings; "Buchen", Yes; the other acts while the
// question is open.
void mietenBuchen(db::Database& d, const Handlung& andere)
{
    openitems::OPAutomatikFenster f;
    f.Daten(QFont(), -1);
    f.resize(1024, 703);
    zeigen(f);
    for (const char* text : {"Sollstellungen (neue OP's)", "Miete"})
        if (QRadioButton* r = radio(f, QString::fromUtf8(text))) QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(8, r->height() / 2));
    auto* zeitraum = f.findChild<QComboBox*>(QStringLiteral("TDBCombo1_2"));
    zeitraum->setFocus();
    while (zeitraum->currentIndex() < 2) QTest::keyClick(zeitraum, Qt::Key_Down);
    BeiDerFrage frage(d, andere);
    klicken(f.findChild<QPushButton*>(QStringLiteral("Command1_1")));
}

// The automatic run charges each row's building and flat as stored: a flat the other workstation
// deleted while the question was open fails its row with the open-item posting's message, and
// the others are charged.
TEST(ZweiArbeitsplaetzeEltern, TheAutomaticRunChargesNoFlatDeletedThere)
{
    const QString frage = QStringLiteral("Sollstellungen (neue OP's)\r\rMöchten Sie die automatische Verbuchung der\r4 ermittelten "
                                         "Buchungen jetzt vornehmen?");
    const QString summe = QStringLiteral("Sollstellungen (neue OP's)\r\rErzeugte Buchungen: %1\rFehlerhafte Buchungen: %2\r"
                                         "Nicht gebucht wegen aktiviertem Monatsabschluss: 0");
    const QString mieten = QStringLiteral("SELECT OPKontoNr, WohnungNr, Brutto FROM Journal WHERE OPHausVorgang = 'MI' AND Belegdatum >= "
                                          "#01-01-2027# ORDER BY OPKontoNr");
    const struct Fall {
        const char* name;
        Handlung andere;
        QString gespeichert;
        QStringList meldungen;
    } faelle[] = {
        {"flat 9 deleted there: its tenant's row fails", wohnungGeloescht(9), QStringLiteral("00011|2|690 / 00013|5|655 / 00014|6|665"),
         {frage, kOPFehler.arg(QStringLiteral("Wohnung")), summe.arg(3).arg(1)}},
        {"nothing there: every tenant is charged", nichts, QStringLiteral("00011|2|690 / 00013|5|655 / 00014|6|665 / 00015|9|780"),
         {frage, summe.arg(4).arg(0)}},
    };
    for (const int modus : {db::dbPessimistic, db::dbOptimistic})
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.name) + (modus == db::dbPessimistic ? " (pessimistic)" : " (optimistic)"));
            Arbeitsplaetze p(modus, 2027);
            ASSERT_TRUE(p.offen);
            geerbt() = verwaisteNachlassZeilen(mandant().Hauptdatenbank);
            ui::ScriptedScope antworten;
            antworten->antworten = {ui::vbYes};
            const auto boxen = echteModalschleife(*antworten);
            mietenBuchen(p.dort, f.andere);
            EXPECT_EQ(gespeichert(mieten), f.gespeichert);
            EXPECT_EQ(antworten->texte(), f.meldungen);
            EXPECT_EQ(verwaisteZeilen(mandant().Hauptdatenbank), QStringList());
            EXPECT_EQ(neuVerwaist(mandant().Hauptdatenbank, geerbt()), QStringList());
        }
}

// ---- the settlement -----------------------------------------------------------------------------

// The annual settlement of the sample through the program's wiring (its "Buchen" opens the
// automatic postings), on the owners' tab with Becker's statement of flat 8 (occupancy 9).
struct Abrechnungsplatz {
    std::unique_ptr<abrechnung::Abrechnungsfenster> w;
    Abrechnungsplatz()
    {
        hauptfenster::umgebungZuruecksetzen();
        kernAnbinden();
        w = std::make_unique<abrechnung::Abrechnungsfenster>(0);
        w->resize(1200, 800);
        zeigen(*w);
        QApplication::processEvents();
        waehlen(9);
    }
    ~Abrechnungsplatz()
    {
        w.reset();
        hauptfenster::umgebungZuruecksetzen();
    }
    abrechnung::Abrechnung& a() { return w->rechnung(); }
    ui::TDBCombo* auswahl() { return w->findChild<ui::TDBCombo*>(QStringLiteral("TDBCombo1_0")); }
    // The occupancies the owners' list offers, by Nr.
    QStringList liste()
    {
        QStringList l;
        for (int z = 0; z <= a().Auswahl[0].obersteZeile(); ++z) l << a().Auswahl[0].wert(z, 10).toString();
        return l;
    }
    // The occupancy chosen with the arrow keys, as a user chooses it.
    void waehlen(int belegungNr)
    {
        const int zeile = int(liste().indexOf(QString::number(belegungNr)));
        ASSERT_GE(zeile, 0);
        auswahl()->setFocus();
        while (a().AuswahlZeile[0] < zeile) QTest::keyClick(auswahl()->editFeld(), Qt::Key_Down);
        ASSERT_EQ(a().AuswahlZeile[0], zeile);
    }
    // The occupancy the statement shown was computed for, and the combo's text.
    QString gezeigt()
    {
        const abrechnung::Abrechnungsstand& st = w->stand(0);
        return st.auswahl.wert(st.auswahlZeile, 10).toString() + u'|' + auswahl()->editFeld()->text();
    }
    void neuBerechnen() { QTest::keyClick(w->grid(0)->ansicht(), Qt::Key_R, Qt::ControlModifier); }
    // The booking texts the automatic postings proposed.
    QStringList vorschlag;
    // "Buchen" of the owners' tab; in the automatic postings the accounts 1400 and 8000, "Buchen".
    void buchen()
    {
        vorschlag.clear();
        imFenster<openitems::OPAutomatikFenster>([this](openitems::OPAutomatikFenster* f) {
            auto* grid = f->findChild<QTableWidget*>(QStringLiteral("TDBGrid1"));
            for (int z = 0; grid && z < grid->rowCount(); ++z) vorschlag << (grid->item(z, 2) ? grid->item(z, 2)->text() : QString());
            for (const auto& [feld, konto] : {std::pair{"TDBText1_0", "1400"}, std::pair{"TDBText1_1", "8000"}}) {
                auto* e = f->findChild<QLineEdit*>(QString::fromLatin1(feld));
                e->setFocus();
                e->selectAll();
                QTest::keyClicks(e, QString::fromLatin1(konto));
                QTest::keyClick(e, Qt::Key_Tab);
            }
            klicken(f->findChild<QPushButton*>(QStringLiteral("Command1_1")));
        });
        klicken(w->findChild<QPushButton*>(QStringLiteral("Command1_0")));
    }
};

// What the program's delete of Becker's occupancy leaves: the occupancy gone with its readings.
const Handlung belegungNeunGeloescht = dort({"DELETE * FROM Verbrauchswerte WHERE BelegungNr = 9", "DELETE * FROM Belegung WHERE Nr = 9"});

// A recompute (Ctrl+R) computes no statement for an occupancy the other workstation deleted, alone
// or with its flat: the owners' list is read again and the statement is that of its first row.
TEST(ZweiArbeitsplaetzeEltern, ASettlementComputesNoOccupancyDeletedThere)
{
    const QString bergmann = QStringLiteral("1|WE 01 Erdgeschoss links [Bergmann, Klaus von: 01.07.95 - offen]");
    const QString becker = QStringLiteral("9|WE 08 3. OG rechts [Becker, Sabine von: 01.08.20 - offen]");
    const struct Fall {
        const char* name;
        bool nebeneinander;   // all statements of the building
        Handlung andere;
        QString gezeigt;
        int abrechnungen;   // occupancies listed, and computed side by side
    } faelle[] = {
        {"flat 8 deleted there", false, wohnungGeloescht(8), bergmann, 9},
        {"occupancy 9 deleted there", false, belegungNeunGeloescht, bergmann, 9},
        {"nothing there", false, nichts, becker, 10},
        {"flat 8 deleted there, all statements", true, wohnungGeloescht(8), bergmann, 9},
        {"nothing there, all statements", true, nichts, becker, 10},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Arbeitsplaetze p(db::dbPessimistic);
        ASSERT_TRUE(p.offen);
        ui::ScriptedScope antworten;
        Abrechnungsplatz s;
        if (f.nebeneinander) klicken(s.w->findChild<QCheckBox*>(QStringLiteral("Vx3dCheck2_0")));
        f.andere(p.dort);
        s.neuBerechnen();
        foto(*s.w, s.liste().contains(QStringLiteral("9")) ? QStringLiteral("eltern_abrechnung") : QStringLiteral("eltern_abrechnung_neu_gelesen"));
        EXPECT_EQ(s.gezeigt(), f.gezeigt);
        EXPECT_EQ(s.liste().size(), f.abrechnungen);
        EXPECT_EQ(s.auswahl()->ListCount(), f.abrechnungen);
        // Side by side: four leading columns, a block of five per occupancy, eighteen behind.
        if (f.nebeneinander) { EXPECT_EQ(s.a().Ergebnis[0].spalten(), 4 + 5 * f.abrechnungen + 18); }
        EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
    }
}

// "Buchen" posts a statement only while the occupancy it was computed for is stored: one the other
// workstation deleted after the statement was computed, alone or with its flat, fails each of its
// rows, and the statements beside it are posted.
TEST(ZweiArbeitsplaetzeEltern, ASettlementPostsNoOccupancyDeletedThere)
{
    const QString neu = QStringLiteral("SELECT WohnungNr, Count(*) FROM Journal WHERE OPHausVorgang = 'AB' GROUP BY WohnungNr ORDER BY WohnungNr");
    const QString frage = QStringLiteral("Sollstellungen (neue OP's)\r\rMöchten Sie die automatische Verbuchung der\r%1 ermittelten "
                                         "Buchungen jetzt vornehmen?");
    const QString summe = QStringLiteral("Sollstellungen (neue OP's)\r\rErzeugte Buchungen: %1\rFehlerhafte Buchungen: %2\r"
                                         "Nicht gebucht wegen aktiviertem Monatsabschluss: 0");
    // Becker's statement is her result and the write-offs of four Hausgeld and reserve items.
    const QString andere = QStringLiteral("1|1 / 2|1 / 3|1 / 4|2 / 5|1 / 6|1 / 7|2 / 9|1");
    const struct Fall {
        const char* name;
        bool nebeneinander;   // all statements of the building
        Handlung andere;
        QString gespeichert;
        QStringList meldungen;
        const char* vorschlag = nullptr;   // the text of the first row proposed
    } faelle[] = {
        {"flat 8 deleted there, one statement", false, wohnungGeloescht(8), QString(), {frage.arg(5), summe.arg(0).arg(5)}},
        {"occupancy 9 deleted there, one statement", false, belegungNeunGeloescht, QString(), {frage.arg(5), summe.arg(0).arg(5)}},
        {"nothing there, one statement", false, nichts, QStringLiteral("8|5"), {frage.arg(5), summe.arg(5).arg(0)},
         "Abrechnung 2026/12 Becker, Sabine"},
        // Flat and occupancy stored, the person's account renumbered there: the statement is no
        // longer refused for its occupancy, but its person is gone, and the open-item posting
        // refuses an item for a person no longer stored, as in any automatic run. (Her bookings
        // went with her new number: no write-off is proposed.)
        {"person's account renumbered there, one statement", false,
         dort({"UPDATE Personenkonten SET OPKontoNr = '00099' WHERE OPKontoNr = '00009'",
               "UPDATE Journal SET OPKontoNr = '00099' WHERE OPKontoNr = '00009'",
               "UPDATE OPVorgang SET OPKontoNr = '00099' WHERE OPKontoNr = '00009'"}),
         QString(), {frage.arg(1), kOPFehler.arg(QStringLiteral("Personenkonten")), summe.arg(0).arg(1)}, "Abrechnung 2026/12 00009"},
        {"flat 8 deleted there, all statements", true, wohnungGeloescht(8), andere, {frage.arg(15), summe.arg(10).arg(5)}},
        {"nothing there, all statements", true, nichts, QStringLiteral("1|1 / 2|1 / 3|1 / 4|2 / 5|1 / 6|1 / 7|2 / 8|5 / 9|1"),
         {frage.arg(15), summe.arg(15).arg(0)}},
    };
    for (const int modus : {db::dbPessimistic, db::dbOptimistic})
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.name) + (modus == db::dbPessimistic ? " (pessimistic)" : " (optimistic)"));
            Arbeitsplaetze p(modus);
            ASSERT_TRUE(p.offen);
            geerbt() = verwaisteNachlassZeilen(mandant().Hauptdatenbank);
            ui::ScriptedScope antworten;
            antworten->antworten = {ui::vbYes};
            const auto boxen = echteModalschleife(*antworten);
            Abrechnungsplatz s;
            if (f.nebeneinander) klicken(s.w->findChild<QCheckBox*>(QStringLiteral("Vx3dCheck2_0")));
            f.andere(p.dort);
            s.buchen();
            // Her statement is proposed by her name; with her account gone, all the same, named by the
            // account number it was computed for.
            if (f.vorschlag) { EXPECT_EQ(s.vorschlag.value(0), QString::fromUtf8(f.vorschlag)); }
            EXPECT_EQ(gespeichert(neu), f.gespeichert);
            EXPECT_EQ(antworten->texte(), f.meldungen);
            EXPECT_EQ(verwaisteZeilen(mandant().Hauptdatenbank), QStringList());
            EXPECT_EQ(neuVerwaist(mandant().Hauptdatenbank, geerbt()), QStringList());
        }
}

// The other workstation posts what the automatic postings window shows, as a posting run leaves
// the file: per row its journal row and its open item (made, or its amount and rest moved by the
// row's amount; gone once both are 0). `tage`: its booking day so many days later.
void dortGebuchtAm(db::Database& d, int tage)
{
    using db::sql::literal;
    using namespace openitems;
    const OPAutomatikFenster* f = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* o = qobject_cast<OPAutomatikFenster*>(w); o && o->isVisible()) f = o;
    ASSERT_NE(f, nullptr);
    const auto zahl = [&](const QString& abfrage) {
        db::Recordset rs = d.OpenRecordset(abfrage, db::dbOpenSnapshot);
        return rs.Fields(0).Value().toInt();
    };
    for (const Vorschlag& v : f->logik().AutomatikBuchungen) {
        const QString betrag = literal(v[SpBetrag]);
        const QList<QPair<QString, QString>> journal{
            {QStringLiteral("LfdNr"), QString::number(zahl(QStringLiteral("SELECT Max(LfdNr) FROM Journal")) + 1)},
            {QStringLiteral("Belegdatum"), literal(QVariant(v[SpBelegdatum].toDate().addDays(tage)))},
            {QStringLiteral("Belegnummer"), literal(v[SpBelegnummer])},
            {QStringLiteral("Buchungstext"), literal(v[SpBuchungstext])}, {QStringLiteral("Rechenart"), QStringLiteral("'B'")},
            {QStringLiteral("EA"), QStringLiteral("False")}, {QStringLiteral("Ausgangskonto"), literal(v[SpAusgangskonto])},
            {QStringLiteral("Gegenkonto"), literal(v[SpGegenkonto])}, {QStringLiteral("Brutto"), betrag}, {QStringLiteral("Netto"), betrag},
            {QStringLiteral("UStBetrag"), QStringLiteral("0")}, {QStringLiteral("UStProzent"), QStringLiteral("0")},
            {QStringLiteral("OPKontoNr"), literal(v[SpOPKontoNr])}, {QStringLiteral("OPKontoArt"), QStringLiteral("'K'")},
            {QStringLiteral("OPVorgangsArt"), QStringLiteral("'R'")}, {QStringLiteral("OPZahlungsArt"), QStringLiteral("'N'")},
            {QStringLiteral("ObjektNr"), literal(v[SpObjektNr])}, {QStringLiteral("WohnungNr"), literal(v[SpWohnungNr])},
            {QStringLiteral("OPVorgangsNr"), literal(v[SpOPVorgangsNr])}, {QStringLiteral("OPHausVorgang"), QStringLiteral("'AB'")},
            {QStringLiteral("OPVorgangsNrIntern"), literal(v[SpOPVorgangsNrIntern])},
            {QStringLiteral("OPVorgangsDatum"), literal(v[SpOPVorgangsDatum])}, {QStringLiteral("OPFaelligDatum"), literal(v[SpOPFaelligDatum])},
            {QStringLiteral("Buchungsart"), QStringLiteral("'SO'")}};
        QStringList namen, werte;
        for (const auto& [n, w] : journal) {
            namen << n;
            werte << w;
        }
        sql(d, QStringLiteral("INSERT INTO Journal (%1) VALUES (%2)").arg(namen.join(u','), werte.join(u',')));
        const QString posten = QStringLiteral(" WHERE OPKontoNr = %1 AND VorgangsNr = %2 AND OPKontoArt = 'K' AND Vorgangsart = 'R'")
                                   .arg(literal(v[SpOPKontoNr]), literal(v[SpOPVorgangsNr]));
        if (zahl(QStringLiteral("SELECT Count(*) FROM OPVorgang") + posten) > 0)
            sql(d, QStringLiteral("UPDATE OPVorgang SET Betrag = Betrag + %1, Rest = Rest + %1, VorgangsDatum = %2, FaelligDatum = %3")
                           .arg(betrag, literal(v[SpOPVorgangsDatum]), literal(v[SpOPFaelligDatum]))
                       + posten);
        else
            sql(d, QStringLiteral("INSERT INTO OPVorgang (OPKontoNr, VorgangsNr, OPKontoArt, Vorgangsart, OPHausVorgang, OPVorgangsNrIntern, "
                                  "ObjektNr, WohnungNr, VorgangsDatum, FaelligDatum, Betrag, Rest) VALUES (%1, %2, 'K', 'R', 'AB', %3, %4, %5, %6, "
                                  "%7, %8, %8)")
                       .arg(literal(v[SpOPKontoNr]), literal(v[SpOPVorgangsNr]), literal(v[SpOPVorgangsNrIntern]), literal(v[SpObjektNr]),
                            literal(v[SpWohnungNr]), literal(v[SpOPVorgangsDatum]), literal(v[SpOPFaelligDatum]), betrag));
        sql(d, QStringLiteral("DELETE * FROM OPVorgang") + posten + QStringLiteral(" AND Betrag = 0 AND Rest = 0"));
    }
}

void dortGebucht(db::Database& d) { dortGebuchtAm(d, 0); }

// One statement is posted once however many clerks post it: the other workstation posts Becker's
// statement while this one's question is open, from the same proposal (or on a later booking day
// than this one's), and this run then fails her settlement row and its write-offs; her open items
// are those of one posting. The same clerk
// posting the statement again after it was posted proposes it anew, with a write-off of the first
// run's settlement item, and that run is posted: the open items stay those of one posting.
TEST(ZweiArbeitsplaetzeEltern, ASettlementResultIsPostedOnce)
{
    const QString frage = QStringLiteral("Sollstellungen (neue OP's)\r\rMöchten Sie die automatische Verbuchung der\r%1 ermittelten "
                                         "Buchungen jetzt vornehmen?");
    const QString summe = QStringLiteral("Sollstellungen (neue OP's)\r\rErzeugte Buchungen: %1\rFehlerhafte Buchungen: %2\r"
                                         "Nicht gebucht wegen aktiviertem Monatsabschluss: 0");
    const QString offen = QStringLiteral("SELECT VorgangsNr, OPHausVorgang, Betrag, Rest FROM OPVorgang WHERE OPKontoNr = '00009' ORDER BY VorgangsNr");
    const QString ab = QStringLiteral("SELECT OPVorgangsNr, Brutto FROM Journal WHERE OPKontoNr = '00009' AND OPHausVorgang = 'AB' ORDER BY LfdNr");
    struct Fall {
        const char* name;
        bool zweimal;   // this clerk posts the statement a second time
        Handlung andere;
        QStringList meldungen;
        int buchungen;   // journal rows of the settlement
    };
    const Fall faelle[] = {
        {"nothing there", false, nichts, {frage.arg(5), summe.arg(5).arg(0)}, 5},
        {"posted there while the question was open", false, dortGebucht, {frage.arg(5), summe.arg(0).arg(5)}, 5},
        {"posted there on a later day while the question was open", false, [](db::Database& d) { dortGebuchtAm(d, 10); },
         {frage.arg(5), summe.arg(0).arg(5)}, 5},
        {"posted again here after the first posting", true, nichts,
         {frage.arg(5), summe.arg(5).arg(0), frage.arg(2), summe.arg(2).arg(0)}, 7},
    };
    // Becker's open items after one posting: her result 1.226,56 as the settlement item, her
    // Hausgeld and reserve items of January to October paid, those of November and December
    // written off (and so gone).
    QStringList einmal{QStringLiteral("AB-2026/12|AB|1226,56|1226,56")};
    for (int m = 1; m <= 10; ++m) einmal << QStringLiteral("HG-2026/%1|HG|279|0").arg(m, 2, 10, QLatin1Char('0'));
    for (int m = 1; m <= 10; ++m) einmal << QStringLiteral("RL-2026/%1|RL|51,3|0").arg(m, 2, 10, QLatin1Char('0'));
    for (const int modus : {db::dbPessimistic, db::dbOptimistic})
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.name) + (modus == db::dbPessimistic ? " (pessimistic)" : " (optimistic)"));
            Arbeitsplaetze p(modus);
            ASSERT_TRUE(p.offen);
            ui::ScriptedScope antworten;
            antworten->antworten = {ui::vbYes, ui::vbOK, ui::vbYes};
            const auto boxen = echteModalschleife(*antworten);
            Abrechnungsplatz s;
            if (f.zweimal) s.buchen();
            {
                BeiDerFrage waehrend(p.dort, f.andere);
                s.buchen();
            }
            EXPECT_EQ(antworten->texte(), f.meldungen);
            EXPECT_EQ(gespeichert(offen), einmal.join(QStringLiteral(" / ")));
            const QStringList buchungen = gespeichert(ab).split(QStringLiteral(" / "), Qt::SkipEmptyParts);
            EXPECT_EQ(buchungen.size(), f.buchungen) << buchungen.join(u',').toStdString();
            EXPECT_EQ(buchungen.filter(QStringLiteral("AB-2026/12|")).size(), f.zweimal ? 3 : 1) << buchungen.join(u',').toStdString();
        }
}

// ---- the master data of an account ---------------------------------------------------------------

void werkzeugKlicken(QWidget& fenster, const QString& name)
{
    for (QToolBar* leiste : fenster.findChildren<QToolBar*>())
        for (QAction* a : leiste->actions())
            if (a->objectName() == name) {
                QTest::mouseClick(leiste->widgetForAction(a), Qt::LeftButton);
                return;
            }
    ADD_FAILURE() << "no tool " << name.toStdString();
}

// The account chosen in the master data window's list, "Ändern", `text` chosen in the combo of
// `feld` with the arrow keys; the other acts; F9. Shows whether the change is still open and what
// the combo shows.
QString kontoAendern(db::Database& d, const Handlung& andere, const QString& konto, const char* feld, const QString& text)
{
    stamm::StammMaske m(stamm::ArtKonten);
    m.resize(1100, 760);
    zeigen(m);
    int zeile = -1;
    for (int z = 0; z < m.zeilenAnzahl(); ++z)
        if (m.zeilenSchluessel(z) == konto) zeile = z;
    if (zeile < 0) return QStringLiteral("nicht in der Liste");
    m.zeileSetzen(zeile);
    werkzeugKlicken(m, QStringLiteral("Ändern"));
    auto* c = qobject_cast<QComboBox*>(m.feld(QString::fromUtf8(feld)));
    if (!c) return QStringLiteral("kein Feld");
    c->setFocus();
    for (int i = 0; i < c->count() && c->currentText() != text; ++i) QTest::keyClick(c, Qt::Key_Down);
    andere(d);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &m, Qt::Key_F9);
    foto(m, m.eingabemodus() ? QStringLiteral("eltern_konto_abgelehnt") : QStringLiteral("eltern_konto"));
    // Whether the drop-down still offers it: a row shown in it that can be chosen. And whether the
    // arrow keys bring it back once the user has moved off it.
    bool angeboten = false;
    for (int i = 0; i < c->count(); ++i)
        if (c->itemText(i) == text && !static_cast<QListView*>(c->view())->isRowHidden(i)
            && (c->model()->flags(c->model()->index(i, 0)) & Qt::ItemIsEnabled))
            angeboten = true;
    const QString gezeigt = (m.eingabemodus() ? QStringLiteral("Ändern|") : QStringLiteral("gespeichert|")) + c->currentText();
    QString liste;
    if (m.eingabemodus()) {
        // Its drop-down: Enter on the choice shown closes it, the choice kept as shown; Down goes on
        // to a row offered, and Enter takes it.
        c->setFocus();
        c->showPopup();
        QTest::keyClick(c->view(), Qt::Key_Return);
        const bool behalten = !c->view()->isVisible() && c->currentText() == text;
        c->showPopup();
        QTest::keyClick(c->view(), Qt::Key_Down);
        QTest::keyClick(c->view(), Qt::Key_Return);
        const bool weiter = !c->view()->isVisible() && c->currentText() != text;
        if (c->view()->isVisible()) c->hidePopup();
        if (!behalten || !weiter) liste += QStringLiteral(" [Liste klemmt]");
        // Escape in its open drop-down closes the drop-down alone, as in every other one.
        c->setFocus();
        c->showPopup();
        QTest::keyClick(c->view(), Qt::Key_Escape);
        if (c->view()->isVisible()) {
            c->hidePopup();
            liste += QStringLiteral(" [Liste bleibt offen]");
        }
        if (!m.eingabemodus()) return gezeigt + QStringLiteral(" [Escape bricht die Eingabe ab]");
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Up);
        for (int i = 0; i < c->count(); ++i) QTest::keyClick(c, Qt::Key_Down);
        if (c->currentText() == text) angeboten = true;
        // Given up: the window's list shows no account that is gone.
        werkzeugKlicken(m, QStringLiteral("Schließen"));
        for (int z = 0; z < m.zeilenAnzahl(); ++z)
            if (gespeichert(QStringLiteral("SELECT Count(*) FROM Konten WHERE KontoNr = '%1'").arg(m.zeilenSchluessel(z))) == u"0")
                liste += QStringLiteral(" [gelöscht in der Liste: %1]").arg(m.zeilenSchluessel(z));
    }
    return gezeigt + (angeboten ? QStringLiteral(" [angeboten]") : QString()) + liste;
}

// An account's reserve building and automatic VAT account are saved only while they are stored:
// one the other workstation deleted after the user chose it fails the save with the engine's
// lines, nothing of it is written, and the change stays open as typed; its drop-down no longer
// offers the row that is gone, nor, once the change is given up, the window's list an account that
// is gone.
TEST(ZweiArbeitsplaetzeEltern, AnAccountNamesNoBuildingOrAccountDeletedThere)
{
    const QString fehler = QStringLiteral("Fehler beim Speichern der Daten!\r") + kBezugFehlt;
    const QString konten = QStringLiteral("SELECT KontoNr, RücklageObjektNr, AutomatikUSt FROM Konten WHERE KontoNr IN ('0800', '4000')");
    const struct Fall {
        const char* name;
        std::function<QString(db::Database&)> ablauf;
        QString gespeichert;
        QStringList meldungen;
        QString gezeigt;
    } faelle[] = {
        {"building deleted there: the reserve is not given it",
         [](db::Database& d) {
             return kontoAendern(d, dort({"DELETE * FROM Objekt WHERE Nr = 4"}), QStringLiteral("0800"), "RücklageObjektNr",
                                 QStringLiteral("Haus Vier"));
         },
         QStringLiteral("0800|1| / 4000||"), {fehler.arg(QStringLiteral("Objekt"))}, QStringLiteral("Ändern|Haus Vier")},
        {"nothing there: the reserve is the building's",
         [](db::Database& d) { return kontoAendern(d, nichts, QStringLiteral("0800"), "RücklageObjektNr", QStringLiteral("Haus Vier")); },
         QStringLiteral("0800|4| / 4000||"), {}, QStringLiteral("gespeichert|Haus Vier [angeboten]")},
        {"VAT account deleted there: the account is not given it",
         [](db::Database& d) {
             return kontoAendern(d, dort({"DELETE * FROM Kontenwerte WHERE KontoNr = '1576'", "DELETE * FROM Konten WHERE KontoNr = '1576'"}),
                                 QStringLiteral("4000"), "AutomatikUSt", QStringLiteral("1576 Vorsteuer 19 %"));
         },
         QStringLiteral("0800|1| / 4000||"), {fehler.arg(QStringLiteral("Konten"))}, QStringLiteral("Ändern|1576 Vorsteuer 19 %")},
        {"nothing there: the account books its VAT on it",
         [](db::Database& d) { return kontoAendern(d, nichts, QStringLiteral("4000"), "AutomatikUSt", QStringLiteral("1576 Vorsteuer 19 %")); },
         QStringLiteral("0800|1| / 4000||1576"), {}, QStringLiteral("gespeichert|1576 Vorsteuer 19 % [angeboten]")},
    };
    for (const int modus : {db::dbPessimistic, db::dbOptimistic})
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.name) + (modus == db::dbPessimistic ? " (pessimistic)" : " (optimistic)"));
            Arbeitsplaetze p(modus);
            ASSERT_TRUE(p.offen);
            sql(mandant().Hauptdatenbank, QStringLiteral("INSERT INTO Objekt (Nr, GebäudeNr, Suchname) VALUES (4, '00004', 'Haus Vier')"));
            geerbt() = verwaisteNachlassZeilen(mandant().Hauptdatenbank);
            ui::ScriptedScope antworten;
            antworten->antworten = {ui::vbOK};
            const auto boxen = echteModalschleife(*antworten);
            EXPECT_EQ(f.ablauf(p.dort), f.gezeigt);
            EXPECT_EQ(gespeichert(konten), f.gespeichert);
            EXPECT_EQ(antworten->texte(), f.meldungen);
            EXPECT_EQ(verwaisteZeilen(mandant().Hauptdatenbank), QStringList());
            EXPECT_EQ(neuVerwaist(mandant().Hauptdatenbank, geerbt()), QStringList());
        }
}

// ---- the settlement positions ---------------------------------------------------------------------

// The positions editor on "Treppenhausreinigung" (position 22), its tenants' key typed over with
// `key` (a user-defined or a time-dependent key) from the drop-down; the other acts; the row left
// with the arrow key. Shows the key the row then shows, and whether the drop-down still offers
// `key`.
QString schluesselWaehlen(db::Database& d, const Handlung& andere, const QString& key)
{
    abrechnung::AbrgPositionen f(mandant().Hauptdatenbank, 0);
    zeigen(f);
    int zeile = -1;
    for (int z = 0; z < f.TDBGrid1->rowCount(); ++z)
        if (f.TDBGrid1->item(z, 1) && f.TDBGrid1->item(z, 1)->text() == QStringLiteral("Treppenhausreinigung")) zeile = z;
    if (zeile <= 0) return QStringLiteral("nicht in der Liste");
    QTest::mouseClick(f.TDBGrid1->viewport(), Qt::LeftButton, {}, f.TDBGrid1->visualItemRect(f.TDBGrid1->item(zeile, 1)).center());
    // Chosen from the key's drop-down with the arrow keys.
    ui::TDBCombo* schluessel = f.TDBCombo1[0];
    QTest::mouseClick(schluessel->editFeld(), Qt::LeftButton);
    QTest::keyClick(schluessel->editFeld(), Qt::Key_F4);
    if (!schluessel->IsOpen()) return QStringLiteral("keine Liste");
    QTableView* liste = schluessel->liste()->ansicht();
    for (int i = 0; i < liste->model()->rowCount() && liste->currentIndex().data().toString() != key; ++i)
        QTest::keyClick(liste, Qt::Key_Down);
    QTest::keyClick(liste, Qt::Key_Return);
    andere(d);
    f.TDBGrid1->setFocus();
    QTest::keyClick(f.TDBGrid1, Qt::Key_Up);
    QTest::keyClick(f.TDBGrid1, Qt::Key_Down);
    foto(f, QStringLiteral("eltern_position"));
    const QString gezeigt = f.TDBCombo1[0]->Text();
    // What the key's drop-down offers now.
    QTest::mouseClick(schluessel->editFeld(), Qt::LeftButton);
    QTest::keyClick(schluessel->editFeld(), Qt::Key_F4);
    if (!schluessel->IsOpen()) return gezeigt + QStringLiteral(" [keine Liste]");
    bool angeboten = false;
    for (int i = 0; i < liste->model()->rowCount(); ++i)
        if (liste->model()->index(i, 0).data().toString() == key) angeboten = true;
    QTest::keyClick(liste, Qt::Key_Escape);
    return gezeigt + (angeboten ? QStringLiteral(" [angeboten]") : QString());
}

// A position is given a user-defined or time-dependent key only while it is stored: one the other
// workstation deleted after the key list was read is not written (the settlement, finding keys by
// name, would allocate nothing by it), nothing is said, the row shows its key as stored, and the
// key lists no longer offer the key that is gone.
TEST(ZweiArbeitsplaetzeEltern, APositionNamesNoKeyDeletedThere)
{
    const QString position = QStringLiteral("SELECT Mieterschlüssel1, ArtMieterschlüssel1 FROM Abrechnungspositionen WHERE Nr = 22");
    const QString kabel = QStringLiteral("Kabelanschlüsse"), personen = QStringLiteral("Personen");
    const struct Fall {
        const char* name;
        QString schluessel;
        Handlung andere;
        QString gespeichert;
        QString gezeigt;
    } faelle[] = {
        {"key deleted there: the position keeps its key, the drop-down no longer offers it", kabel,
         dort({"DELETE * FROM ZusatzwerteWohnung WHERE ZusatzwerteNr = 1", "DELETE * FROM Zusatzwerte WHERE Nr = 1"}),
         QStringLiteral("Wohnfläche|0"), QStringLiteral("Wohnfläche")},
        {"nothing there: the position allocates by the key", kabel, nichts, QStringLiteral("Kabelanschlüsse|-1"),
         QStringLiteral("Kabelanschlüsse [angeboten]")},
        {"time-dependent key deleted there: the position keeps its key, the drop-down no longer offers it", personen,
         dort({"DELETE * FROM Verbrauchswerte WHERE VerbrauchsstellenNr = 4", "DELETE * FROM Verbrauchsstellen WHERE Nr = 4"}),
         QStringLiteral("Wohnfläche|0"), QStringLiteral("Wohnfläche")},
        {"nothing there: the position allocates by the time-dependent key", personen, nichts, QStringLiteral("Personen|-2"),
         QStringLiteral("Personen [angeboten]")},
    };
    for (const int modus : {db::dbPessimistic, db::dbOptimistic})
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.name) + (modus == db::dbPessimistic ? " (pessimistic)" : " (optimistic)"));
            Arbeitsplaetze p(modus);
            ASSERT_TRUE(p.offen);
            geerbt() = verwaisteNachlassZeilen(mandant().Hauptdatenbank);
            ui::ScriptedScope antworten;
            EXPECT_EQ(schluesselWaehlen(p.dort, f.andere, f.schluessel), f.gezeigt);
            EXPECT_EQ(gespeichert(position), f.gespeichert);
            EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
            EXPECT_EQ(verwaisteZeilen(mandant().Hauptdatenbank), QStringList());
            EXPECT_EQ(neuVerwaist(mandant().Hauptdatenbank, geerbt()), QStringList());
        }
}

// ---- the time values ----------------------------------------------------------------------------

// The time values of Richter's occupancy 15 (flat 6) for the key "Personen": F9, a value of 3 from
// 01.01.2027 typed; the other acts; "Speichern". Shows whether the input is still open with the
// date and value it shows, then, the input given up, whether the lists still offer Richter's
// occupancy and the key, and the caption of the values.
QString zeitwertEintragen(db::Database& d, const Handlung& andere)
{
    verbrauch::ZeitUmlagen f;
    f.Daten(QFont(), 15, 6);
    f.resize(1000, 700);
    zeigen(f);
    f.belegungen()->setFocus();
    QTest::keyClick(f.belegungen(), Qt::Key_F9);
    if (!f.eingabeModus()) return QStringLiteral("keine Eingabe");
    tippen(f.findChild<ui::TDBDate*>(QStringLiteral("TDBDate1"))->editFeld(), QStringLiteral("01.01.2027"));
    tippen(f.findChild<ui::TDBNumber*>(QStringLiteral("TDBNumber1"))->editFeld(), QStringLiteral("3"));
    andere(d);
    klicken(f.findChild<QPushButton*>(QStringLiteral("Command1_1")));
    foto(f, f.eingabeModus() ? QStringLiteral("eltern_zeitwert_abgelehnt") : QStringLiteral("eltern_zeitwert"));
    const QString gezeigt = (f.eingabeModus() ? QStringLiteral("Eingabe|") : QStringLiteral("Liste|"))
                            + f.findChild<ui::TDBDate*>(QStringLiteral("TDBDate1"))->Text() + u'|'
                            + f.findChild<ui::TDBNumber*>(QStringLiteral("TDBNumber1"))->Text();
    // The input given up ("Abbruch"): are Richter's occupancy and the key still offered?
    if (f.eingabeModus()) klicken(f.findChild<QPushButton*>(QStringLiteral("Command1_0")));
    const auto angeboten = [](QTableWidget* liste, const QString& text) {
        for (int z = 0; z < liste->rowCount(); ++z)
            if (liste->item(z, 0) && liste->item(z, 0)->text() == text) return true;
        return false;
    };
    return gezeigt + (angeboten(f.belegungen(), QStringLiteral("Richter, Elke")) ? QStringLiteral(" [Richter]") : QString())
           + (angeboten(f.findChild<QTableWidget*>(QStringLiteral("TDBGrid3")), QStringLiteral("Personen")) ? QStringLiteral(" [Personen]")
                                                                                                              : QString())
           + QStringLiteral(" {") + f.findChild<QLabel*>(QStringLiteral("WerteTitel"))->text() + u'}';
}

// A new time value for an occupancy or a key the other workstation deleted meanwhile is refused
// with the failed insert's message and lines naming the table of the row gone, the input stays
// open with what was typed, and nothing is written; given up, the lists no longer offer the row
// gone. Without the delete, the value is added and the one before it closed.
TEST(ZweiArbeitsplaetzeEltern, ATimeValueIsNotAddedToAnOccupancyDeletedThere)
{
    const QString werte = QStringLiteral("SELECT BelegungNr, Von, Bis, Verbrauch FROM Verbrauchswerte WHERE VerbrauchsstellenNr = 4"
                                         " AND WohnungNr = 6 ORDER BY Von");
    const struct Fall {
        const char* name;
        Handlung andere;
        QString gespeichert;
        QStringList meldungen;
        QString gezeigt;
    } faelle[] = {
        {"occupancy deleted there: refused, the input stays",
         dort({"DELETE * FROM Verbrauchswerte WHERE BelegungNr = 15", "DELETE * FROM Belegung WHERE Nr = 15"}), QString(),
         {QStringLiteral("Fehler beim Erzeugen der neuen Belegung!\r") + kBezugFehlt.arg(QStringLiteral("Belegung"))},
         QStringLiteral("Eingabe|01.01.2027|3,00 [Personen] {Umlagewerte für: Personen}")},
        // As the key window deletes a key: its values go with it.
        {"key deleted there: refused, the input stays",
         dort({"DELETE * FROM Verbrauchswerte WHERE VerbrauchsstellenNr = 4", "DELETE * FROM Verbrauchsstellen WHERE Nr = 4"}), QString(),
         {QStringLiteral("Fehler beim Erzeugen der neuen Belegung!\r") + kBezugFehlt.arg(QStringLiteral("Verbrauchsstellen"))},
         QStringLiteral("Eingabe|01.01.2027|3,00 [Richter] {Umlagewerte für: }")},
        {"nothing there: the value is added", nichts, QStringLiteral("15|2026-01-01|2026-12-31|2 / 15|2027-01-01||3"), {},
         QStringLiteral("Liste|| [Richter] [Personen] {Umlagewerte für: Personen}")},
    };
    for (const int modus : {db::dbPessimistic, db::dbOptimistic})
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.name) + (modus == db::dbPessimistic ? " (pessimistic)" : " (optimistic)"));
            Arbeitsplaetze p(modus);
            ASSERT_TRUE(p.offen);
            ui::ScriptedScope antworten;
            antworten->antworten = {ui::vbOK};
            const auto boxen = echteModalschleife(*antworten);
            EXPECT_EQ(zeitwertEintragen(p.dort, f.andere), f.gezeigt);
            EXPECT_EQ(gespeichert(werte), f.gespeichert);
            EXPECT_EQ(antworten->texte(), f.meldungen);
            EXPECT_EQ(verwaisteZeilen(mandant().Hauptdatenbank), QStringList());
        }
}

// ---- the plan figures -----------------------------------------------------------------------------

// The plan figures of building 4 "Haus Vier", which the other workstation made; the other acts;
// 777 typed as the plan figure of account 4000 for 2026. Shows what the cell shows then.
QString planzahlTippen(db::Database& d, const Handlung& andere)
{
    kontoblatt::Planzahlen f;
    f.setDaten(QApplication::font(), 4, {{QStringLiteral("Lindenstraße 12"), 1}, {QStringLiteral("Haus Vier"), 4}}, 2026);
    zeigen(f);
    int zeile = -1;
    for (int r = 0; r < f.TDBGrid1->rowCount(); ++r)
        if (f.TDBGrid1->item(r, 0)->text() == QStringLiteral("4000")) zeile = r;
    if (zeile < 0) return QStringLiteral("nicht in der Liste");
    andere(d);
    zelleTippen(f.TDBGrid1, zeile, 3, QStringLiteral("777"));
    QApplication::processEvents();
    foto(f, QStringLiteral("eltern_planzahl"));
    return f.TDBGrid1->item(zeile, 3)->text();
}

// A plan figure is written for a building only while it is stored: for one the other workstation
// deleted after the dialog read its list, the write fails with its message and the engine's
// lines, and the cell keeps its value.
TEST(ZweiArbeitsplaetzeEltern, APlanFigureNamesNoBuildingDeletedThere)
{
    const QString plan = QStringLiteral("SELECT Planzahl FROM Kontenwerte WHERE KontoNr = '4000' AND Buchungsjahr = 2026");
    const struct Fall {
        const char* name;
        Handlung andere;
        QString gespeichert;
        QStringList meldungen;
        QString gezeigt;
    } faelle[] = {
        {"building deleted there: no figure", dort({"DELETE * FROM Objekt WHERE Nr = 4"}), QStringLiteral("1; 3400;"),
         {QStringLiteral("Die Planzahl konnte nicht gespeichert werden!\r") + kBezugFehlt.arg(QStringLiteral("Objekt"))}, QString()},
        {"nothing there: the figure is the building's", nichts, QStringLiteral("1; 3400;4; 777"), {}, QStringLiteral("777,00")},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Arbeitsplaetze p(db::dbPessimistic);
        ASSERT_TRUE(p.offen);
        sql(mandant().Hauptdatenbank, QStringLiteral("INSERT INTO Objekt (Nr, GebäudeNr, Suchname) VALUES (4, '00004', 'Haus Vier')"));
        geerbt() = verwaisteNachlassZeilen(mandant().Hauptdatenbank);
        ui::ScriptedScope antworten;
        antworten->antworten = {ui::vbOK};
        const auto boxen = echteModalschleife(*antworten);
        EXPECT_EQ(planzahlTippen(p.dort, f.andere), f.gezeigt);
        EXPECT_EQ(gespeichert(plan), f.gespeichert);
        EXPECT_EQ(antworten->texte(), f.meldungen);
        EXPECT_EQ(neuVerwaist(mandant().Hauptdatenbank, geerbt()), QStringList());
    }
}

// Coming back from the print preview, by "Drucken" or by the grid's pop-up "Tabelle ausdrucken",
// the plan figures are read again: a figure the other workstation stored meanwhile shows, one typed
// and not yet confirmed as the preview opened is stored and shows, and the cursor is back on the
// first row and the first plan column.
TEST(ZweiArbeitsplaetzeEltern, PlanFiguresAreReadAgainAfterThePreview)
{
    for (const bool ueberPopup : {false, true}) {
        SCOPED_TRACE(ueberPopup ? "Tabelle ausdrucken" : "Drucken");
        Arbeitsplaetze p(db::dbPessimistic);
        ASSERT_TRUE(p.offen);
        sql(mandant().Hauptdatenbank, QStringLiteral("INSERT INTO Objekt (Nr, GebäudeNr, Suchname) VALUES (4, '00004', 'Haus Vier')"));
        // The figure is typed for a later revenue or expense account with values for 2026; the
        // other workstation stores one for account 4000, the first row.
        const QString konto = gespeichert(QStringLiteral("SELECT Konten.KontoNr FROM Konten INNER JOIN Kontenwerte ON Konten.KontoNr = "
                                                         "Kontenwerte.KontoNr WHERE Konten.Kontoart IN ('A', 'E') AND "
                                                         "Kontenwerte.Buchungsjahr = 2026 AND Konten.KontoNr > '4000' ORDER BY Konten.KontoNr"))
                                  .section(QStringLiteral(" / "), 0, 0);
        ASSERT_FALSE(konto.isEmpty());
        const QString planzahl = QStringLiteral("SELECT Planzahl FROM Kontenwerte WHERE KontoNr = '%1' AND Buchungsjahr = 2026");
        ui::ScriptedScope antworten;
        gridkit::dienste().popupAuswahl = [](const QStringList&, bool, QWidget*, const QString&, int, int, int) { return 1; };
        kontoblatt::Planzahlen f;
        f.setDaten(QApplication::font(), 4, {{QStringLiteral("Lindenstraße 12"), 1}, {QStringLiteral("Haus Vier"), 4}}, 2026);
        zeigen(f);
        const QStringList konten = spaltenTexte(f.TDBGrid1, 0);
        const int zeile = int(konten.indexOf(konto));
        ASSERT_EQ(konten.indexOf(QStringLiteral("4000")), 0);
        ASSERT_GT(zeile, 0);
        // Typed and left open.
        f.TDBGrid1->setFocus();
        f.TDBGrid1->setCurrentCell(zeile, 3);
        QTest::keyClicks(f.TDBGrid1, QStringLiteral("5"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("55"));
        ASSERT_NE(QApplication::focusWidget(), f.TDBGrid1);
        imFenster<QPrintPreviewDialog>([&](QPrintPreviewDialog* vorschau) {
            sql(p.dort, QStringLiteral("UPDATE Kontenwerte SET Planzahl = '1; 3400;4; 888' WHERE KontoNr = '4000' AND Buchungsjahr = 2026"));
            vorschau->reject();
        });
        if (ueberPopup) {
            const QRect zelle = f.TDBGrid1->visualItemRect(f.TDBGrid1->item(zeile, 3));
            QTest::mouseClick(f.TDBGrid1->viewport(), Qt::RightButton, {}, zelle.center());
        } else {
            QTest::mouseClick(f.Drucken, Qt::LeftButton);
        }
        // What a window manager does as the preview goes.
        if (!f.isActiveWindow()) f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        // Read again as the activation is handled.
        QTest::qWaitFor([&] { return f.TDBGrid1->item(0, 3)->text() == QStringLiteral("888,00"); });
        EXPECT_EQ(f.TDBGrid1->item(0, 3)->text(), QStringLiteral("888,00"));
        EXPECT_EQ(f.TDBGrid1->item(zeile, 3)->text(), QStringLiteral("555,00"));
        EXPECT_TRUE(gespeichert(planzahl.arg(konto)).endsWith(QStringLiteral("4; 555"))) << gespeichert(planzahl.arg(konto)).toStdString();
        EXPECT_EQ(f.TDBGrid1->currentRow(), 0);
        EXPECT_EQ(f.TDBGrid1->currentColumn(), 3);
        EXPECT_TRUE(antworten->texte().isEmpty()) << antworten->texte().join(u'|').toStdString();
        foto(f, QStringLiteral("eltern_planzahlen_nach_vorschau"));
    }
}

// The dialog's own message box leaves the grid as it was: a figure refused because the other
// workstation deleted the building, the cursor stays where Tab took it.
TEST(ZweiArbeitsplaetzeEltern, PlanFiguresStayAsTheyWereAfterTheirOwnMessage)
{
    Arbeitsplaetze p(db::dbPessimistic);
    ASSERT_TRUE(p.offen);
    sql(mandant().Hauptdatenbank, QStringLiteral("INSERT INTO Objekt (Nr, GebäudeNr, Suchname) VALUES (4, '00004', 'Haus Vier')"));
    ui::ScriptedScope antworten;
    antworten->antworten = {ui::vbOK};
    const auto boxen = echteModalschleife(*antworten);
    kontoblatt::Planzahlen f;
    f.setDaten(QApplication::font(), 4, {{QStringLiteral("Lindenstraße 12"), 1}, {QStringLiteral("Haus Vier"), 4}}, 2026);
    zeigen(f);
    ASSERT_GT(f.TDBGrid1->rowCount(), 2);
    sql(p.dort, QStringLiteral("DELETE * FROM Objekt WHERE Nr = 4"));
    zelleTippen(f.TDBGrid1, 2, 3, QStringLiteral("777"));
    ASSERT_EQ(antworten->texte().size(), 1);
    if (!f.isActiveWindow()) f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QApplication::processEvents();
    EXPECT_EQ(f.TDBGrid1->currentRow(), 2);
    EXPECT_EQ(f.TDBGrid1->currentColumn(), 5);
    EXPECT_EQ(f.TDBGrid1->item(2, 3)->text(), QString());
}

} // namespace zweinutzer_eltern
