// Two workstations on one client (two connections to the sample client file), through the
// windows that write a field by a statement of their own: the building and flat records and
// their extra values, the earlier rows of a change of occupancy and the time-dependent allocation
// values; and the building window's deletes (a building, a flat with its rows, a letter). The
// other workstation acts between this window's reading of a row and the user's change. What the
// other stored is kept; nothing is written to a row deleted there or for a definition, occupancy
// or key deleted there; a row changed, moved or held there is not deleted; nothing is said but a
// delete's own question; the user's own second change, the heating share's partner and a delete
// after the user's own change go through.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

#include "core/einstellungsdatei.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "gebaeude/window/belegungswechsel.h"
#include "gebaeude/window/gebaeudefenster.h"
#include "mainwindow/umgebung.h"
#include "mandant_umgebung.h"
#include "platform/db/dao.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/meldung/modalschleife.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/tdbgrid.h"
#include "support/testfolder.h"
#include "verbrauch/window/zeitumlagenfenster.h"
#include "support/pfade.h"

using gebaeude::BelegungsWechsel;
using gebaeude::Gebaeude;
using verbrauch::ZeitUmlagen;

// A namespace of its own: the test programs are built in unity batches beside the other
// two-workstation tests.
namespace zweinutzer_felder {

// Both workstations on a fresh copy of the sample client, booking year 2026.
struct Arbeitsplaetze {
    // Declared before `dort`, so it is destroyed after it: the folder that holds the client file
    // outlives the second connection to it.
    TestFolder ordner;
    // The other workstation's connection. It stays empty when the sample client could not be
    // opened, which is why the destructor tests it before closing.
    db::Database dort;
    // Whether the sample client opened. A constructor cannot use ASSERT_TRUE, so the result is
    // kept here and `tabelle` asserts it before it runs the case.
    bool offen = false;
    // `modus` is db::dbPessimistic or db::dbOptimistic. The program's global state is reset first
    // and the settings file is pointed into the test folder before the client is opened, so
    // nothing of the previous case carries over into this one.
    explicit Arbeitsplaetze(int modus)
    {
        kernZuruecksetzen();
        programm().GrafikVerzeichnis = testpfade::programm(u"/Grafik/");
        setTorvalaIniPfad(ordner.file(QStringLiteral("TORVALA.INI")));
        offen = beispielmandantOeffnen(ordner);
        if (!offen) return;
        buchungsjahrOeffnen(2026);
        hauptfenster::umgebung().programmVerzeichnis = ordner.path() + QStringLiteral("/");
        // The record locking mode under test. It is set before the case builds its window, as
        // `ablauf` runs after this constructor.
        programm().SatzsperreModus = modus;
        // Opened under the name of the database the program already has open, so both connections
        // work on the same file. As a Database object of its own it can change and hold rows
        // independently of the window's connection.
        dort = db::workspace().OpenDatabase(mandant().Hauptdatenbank.Name());
    }
    ~Arbeitsplaetze()
    {
        // The second connection goes first, then transactions still open on the workspace are
        // rolled back, and the global state is reset last. A case that failed halfway therefore
        // leaves no open transaction to the next one.
        if (dort) dort.Close();
        while (db::workspace().transaktionsTiefe() > 0) db::workspace().Rollback();
        hauptfenster::umgebungZuruecksetzen();
        setTorvalaIniPfad(QString());
        kernZuruecksetzen();
    }
};

// The rows a statement reads, each as its fields joined by "|", the rows by " / ".
QString gespeichert(const QString& sql)
{
    // Reads through the window's connection, not through `dort`, so the expected text is what this
    // workstation finds in the file. A statement without rows gives the empty string; the cases
    // use that as "nothing left", as for a deleted flat.
    QStringList zeilen;
    db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(sql, db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList f;
        for (int i = 0; i < rs.Fields().Count(); ++i) {
            const QVariant v = rs.Fields(i).Value();
            // Dates are put in one fixed form so the expected texts can spell them out. A null
            // field becomes an empty part: an occupancy from 01.04.2021 without an end reads
            // "01.04.2021|".
            f << (v.typeId() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("dd.MM.yyyy")) : v.toString());
        }
        zeilen << f.join(u'|');
    }
    return zeilen.join(QStringLiteral(" / "));
}

// A picture of each case's window as it ends: TORVALA_BILDSCHIRMFOTOS=<folder> gets one per case.
QString& fotoName()
{
    // Set by `tabelle` before each case and read by `foto` inside the case, so the case functions
    // need no parameter for it.
    static QString name;
    return name;
}
// Does nothing unless the environment variable is set. With it, the first case of the pessimistic
// run is saved as zweinutzer_0p.png and the same case of the optimistic run as zweinutzer_0o.png.
void foto(QWidget& w)
{
    if (const QString ordner = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); !ordner.isEmpty())
        w.grab().save(QDir(ordner).filePath(QStringLiteral("zweinutzer_") + fotoName() + QStringLiteral(".png")));
}

// dbFailOnError makes a statement that cannot be carried out raise an error instead of being
// dropped silently; otherwise a case could pass although the other workstation never acted. The
// text is read as UTF-8 because table and field names contain umlauts.
void sql(db::Database& d, const char* s) { d.Execute(QString::fromUtf8(s), db::dbFailOnError); }
// Wraps a statement as the other workstation's action, to be run later, when the window has
// already read its rows. Only the pointer is captured, so `s` must outlive the case; string
// literals do.
std::function<void(db::Database&)> dort(const char* s)
{
    return [s](db::Database& d) { sql(d, s); };
}
// For the cases in which the other workstation stays idle. They check that the user's own earlier
// change is not mistaken for a foreign one.
void nichts(db::Database&) {}

// The other workstation holds a row (a pessimistic edit), until the case ends.
db::Recordset& gehalten()
{
    // Static, so that the recordset and with it the lock survive the lambda in `haelt` that opened
    // it. There is one slot: a case can hold one row at a time.
    static db::Recordset rs;
    return rs;
}
// The statement has to yield a row, as Edit needs a current record. Nothing is ever written
// through this recordset; `loslassen` cancels the edit.
std::function<void(db::Database&)> haelt(const char* s)
{
    return [s](db::Database& d) {
        // Pessimistic whatever mode the case runs in: with this lock type Edit itself takes the
        // lock. Under optimistic locking the row would be locked no earlier than Update, and the
        // window would meet no resistance.
        gehalten() = d.OpenRecordset(QString::fromUtf8(s), db::dbOpenDynaset, 0, db::dbPessimistic);
        gehalten().Edit();
    };
}
// Called by `tabelle` after every case, also those that held nothing; the test on the first line
// makes that a no-op.
void loslassen()
{
    if (!gehalten()) return;
    gehalten().CancelUpdate();
    gehalten().Close();
    // Back to an empty recordset, so the next call sees that nothing is held and does not cancel
    // or close a second time.
    gehalten() = db::Recordset();
}

// Key events go to the focus widget, and there is none without an active window, hence the wait.
// The ASSERT leaves only this helper: the failure is recorded, but the calling case runs on.
void zeigen(QWidget& w, int breite, int hoehe)
{
    w.resize(breite, hoehe);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

void zelleKlicken(QTableWidget* g, int z, int s)
{
    // Scrolled into view first because visualRect is in viewport coordinates; a click at the
    // centre of a cell outside the visible part would not land on it.
    g->scrollToItem(g->item(z, s));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(z, s)).center());
}

// Ctrl+Del on a row of a grid.
void zeileLoeschen(QTableWidget* g, int z)
{
    // The click makes the row the current one, which is the row the shortcut is meant for. The
    // short wait afterwards runs the event loop, so that work the window has put off is done
    // before the case goes on.
    zelleKlicken(g, z, 0);
    QTest::keyClick(g, Qt::Key_Delete, Qt::ControlModifier);
    QTest::qWait(10);
}

// Types over the text of a cell and confirms with Enter; the window reads again from the event
// loop.
void zelleTippen(QTableWidget* g, int z, int s, const QString& text)
{
    zelleKlicken(g, z, s);
    QTest::keyClick(g, Qt::Key_F2);
    QApplication::processEvents();
    // The open editor is found by its having the focus. If F2 opened none, the focus is still on
    // the grid and the ASSERT stops here, instead of typing into the grid itself.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, g) << "no cell editor opened";
    // Selected as a whole so that the typed text replaces the old one: typing 3 over 1 must give
    // 3, not 13.
    if (auto* e = qobject_cast<QLineEdit*>(editor)) e->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(10);
}

// The rows of a grid, their first `spalten` cells joined by "|", the rows by " / ".
QString zeilen(const QTableWidget* g, int spalten)
{
    QStringList z;
    for (int i = 0; i < g->rowCount(); ++i) {
        QStringList f;
        // A cell without an item counts as empty text, so the columns keep their places in the
        // joined string: a time value without an end gives "01.01.2026||3".
        for (int s = 0; s < spalten; ++s) f << (g->item(i, s) ? g->item(i, s)->text() : QString());
        z << f.join(u'|');
    }
    return z.join(QStringLiteral(" / "));
}

// ---- the building window, on the sample's first building and flat

// Shows the page of the window that holds the widget.
void seiteZeigen(Gebaeude& f, QWidget* w)
{
    // The tabs are nested: page t of C1Tab1 holds the tab widget C1Tab2_t. The page sought is the
    // inner one that is an ancestor of the widget. If no page holds it, the tabs stay as they are.
    auto* tabs = f.findChild<QTabWidget*>(QStringLiteral("C1Tab1"));
    for (int t = 0; t < 3; ++t) {
        auto* seiten = f.findChild<QTabWidget*>(QStringLiteral("C1Tab2_%1").arg(t));
        // `seiten` is tested in the loop condition, so an outer page without an inner tab widget
        // is passed over.
        for (int i = 0; seiten && i < seiten->count(); ++i)
            if (seiten->widget(i)->isAncestorOf(w)) {
                // Both levels have to be switched. A widget on a hidden page can take neither the
                // mouse click nor the focus that the typing helpers rely on.
                tabs->setCurrentIndex(t);
                seiten->setCurrentIndex(i);
                QApplication::processEvents();
                return;
            }
    }
}

QWidget* feld(Gebaeude& f, const char* name)
{
    QWidget* w = f.findChild<QWidget*>(QString::fromUtf8(name));
    // An EXPECT, since a function with a return value cannot use ASSERT. A missing input is
    // reported by its name and null is returned; `feldText` then gives an empty text and
    // `feldTippen` does nothing.
    EXPECT_NE(w, nullptr) << name;
    return w;
}

QString feldText(Gebaeude& f, const char* name)
{
    QWidget* w = feld(f, name);
    // A TDBNumber is asked through its own Text(), other inputs as line edits. A widget of neither
    // kind gives an empty text, which shows up as an empty part in the compared string.
    if (auto* n = qobject_cast<ui::TDBNumber*>(w)) return n->Text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    return {};
}

// The user types over an input of the records and leaves it with Tab.
void feldTippen(Gebaeude& f, const char* name, const QString& text)
{
    QWidget* w = feld(f, name);
    if (!w) return;
    seiteZeigen(f, w);
    // A real click rather than setFocus, so the input gets the focus the way it does for a user.
    // Line edits and spin boxes need separate casts to select their old content.
    QTest::mouseClick(w, Qt::LeftButton);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) s->selectAll();
    // Sent to the focus widget and not to `w`, because the focus may lie on a child of the input
    // that does the editing. It is asked for again before the Tab for the same reason.
    QTest::keyClicks(QApplication::focusWidget(), text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
}

// The building window; the other workstation acts; the user does `aendern`. What the window then
// shows: `zeigt`.
QString imGebaeude(db::Database& d, const std::function<void(db::Database&)>& anderer, const std::function<void(Gebaeude&)>& aendern,
                   const std::function<QString(Gebaeude&)>& zeigt)
{
    // The order is the point of every case: the window is built and has read its rows before
    // `anderer` runs, so from then on it shows an older state than the file holds.
    Gebaeude f;
    zeigen(f, 1100, 750);
    // The cases address building 1 and flat 1 by number in their statements. If the window opened
    // on other records, the user and the other workstation would be working on different rows.
    EXPECT_EQ(f.aktuelleObjektNr(), 1);
    EXPECT_EQ(f.aktuelleWohnungNr(), 1);
    anderer(d);
    aendern(f);
    QApplication::processEvents();
    // Read while the window still exists: `f` is a local and is gone when the function returns,
    // before `tabelle` looks into the database.
    const QString gezeigt = zeigt(f);
    foto(f);
    return gezeigt;
}

std::function<void(Gebaeude&)> tippe(const char* name, const char* text)
{
    // Both pointers are kept until the case runs, so callers pass string literals.
    return [name, text](Gebaeude& f) { feldTippen(f, name, QString::fromUtf8(text)); };
}

std::function<QString(Gebaeude&)> zeigtFelder(std::initializer_list<const char*> namen)
{
    // Copied into a list because the array behind an initializer_list ends with the expression
    // that made it, whereas the returned function is called later.
    const QList<const char*> n(namen);
    return [n](Gebaeude& f) {
        QStringList t;
        for (const char* name : n) t << feldText(f, name);
        // The building and flat the window stands on are appended to every result. This shows
        // whether a deleted record has left the list: with no fields asked for, "1/2" means
        // building 1, now on flat 2, and "0/0" that no building is left.
        t << QString::number(f.aktuelleObjektNr()) + u'/' + QString::number(f.aktuelleWohnungNr());
        return t.join(u'|');
    };
}

// The extra values of the flat (grid 14 numbers, 15 texts) or the definitions (12, 13).
QTableWidget* zusatz(Gebaeude& f, int grid)
{
    auto* g = f.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_%1").arg(grid));
    // The flat's values (grids 14 and 15) are on the outer page 2, the definitions (12 and 13) on
    // page 1. The page must be in front before the caller clicks into the returned grid.
    f.findChild<QTabWidget*>(QStringLiteral("C1Tab1"))->setCurrentIndex(grid >= 14 ? 2 : 1);
    QApplication::processEvents();
    return g;
}

std::function<void(Gebaeude&)> zusatzTippen(int grid, int spalte, const char* text)
{
    // Works on the first row of the grid. For grid 14 that is "Kabelanschlüsse" with its value in
    // column 1; in grid 12 the name itself is in column 0.
    return [grid, spalte, text](Gebaeude& f) { zelleTippen(zusatz(f, grid), 0, spalte, QString::fromUtf8(text)); };
}

std::function<void(Gebaeude&)> definitionLoeschen()
{
    // No answer is queued here, unlike in `datensatzLoeschen`. The question itself is checked
    // through the case's `frage`.
    return [](Gebaeude& f) { zeileLoeschen(zusatz(f, 12), 0); };
}

// ---- deleting in the building window: the building or flat of the page shown (the question
// answered Yes), a letter of the building's history (Ctrl+Del)

// The building window on a second building without flats (Nr 2), which the user chose in the
// list.
QString imLeerenGebaeude(db::Database& d, const std::function<void(db::Database&)>& anderer, const std::function<void(Gebaeude&)>& aendern,
                         const std::function<QString(Gebaeude&)>& zeigt)
{
    // Inserted before the window is built, so that it is in the list the window reads. The flat
    // sample building 1 stays beside it, which is why a successful delete leaves a count of 1 and
    // the window on "1/1".
    sql(mandant().Hauptdatenbank, "INSERT INTO Objekt (Nr, GebäudeNr, Suchname) VALUES (2, '00002', 'Garagenhof Nord')");
    Gebaeude f;
    zeigen(f, 1100, 750);
    QTableView* liste = f.findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid1"))->ansicht();
    // Rows count from 0, so row 1 is the second building. The EXPECT after the click makes sure
    // that it was really chosen before the other workstation changes Nr 2.
    const QModelIndex zweites = liste->model()->index(1, 1);
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualRect(zweites).center());
    QApplication::processEvents();
    EXPECT_EQ(f.aktuelleObjektNr(), 2);
    anderer(d);
    aendern(f);
    QApplication::processEvents();
    const QString gezeigt = zeigt(f);
    foto(f);
    return gezeigt;
}

// "Löschen" (Alt+L) on the building's or the flat's page, answered Yes.
std::function<void(Gebaeude&)> datensatzLoeschen(bool wohnung)
{
    return [wohnung](Gebaeude& f) {
        // The shortcut is the same for both kinds of record, so the page shown decides what is
        // deleted. Without switching to it first, Alt+L could hit the building instead of the
        // flat.
        seiteZeigen(f, feld(f, wohnung ? "Wohnung.Suchname" : "Objekt.Suchname"));
        // The cast holds only while `tabelle`'s ScriptedScope has its responder installed, so this
        // may run only inside a case. The assignment replaces answers still queued; one Yes is
        // enough for the one question.
        static_cast<ui::ScriptedResponder&>(ui::responder()).antworten = {ui::vbYes};
        QTest::keyClick(&f, Qt::Key_L, Qt::AltModifier);
        QApplication::processEvents();
    };
}

// "Löschen" on the flat's page; the other workstation acts while the question, which counted the
// flat's rows, is open; Yes.
std::function<void(Gebaeude&)> wohnungLoeschenBeiDerFrage(db::Database& d, const std::function<void(db::Database&)>& anderer)
{
    // `d` is captured by reference. It is the connection held by the case's Arbeitsplaetze, which
    // outlives the window and this function.
    return [&d, anderer](Gebaeude& f) {
        const std::function<void(const ui::Meldung&)> echt = ui::modalSchleife();
        bool getan = false;
        // Hooks into the moment a message is open: the other workstation acts there, after the
        // window has counted the rows for the question and before the answer Yes takes effect.
        // `anderer` in the general run is then `nichts`.
        ui::modalSchleife() = [&](const ui::Meldung& m) {
            // The exchange lets the other workstation act at the first message only. A further
            // message would otherwise run its statement again, for example insert the heating cost
            // twice.
            if (!std::exchange(getan, true)) anderer(d);
            if (echt) echt(m);
        };
        datensatzLoeschen(true)(f);
        // Must be put back before returning: the replacement refers to `getan`, `echt` and
        // `anderer` of this call, which no longer exist afterwards.
        ui::modalSchleife() = echt;
    };
}

// The flat's heating cost line, and the building and flat shown.
QString zeigtHeizkosten(Gebaeude& f)
{
    // A missing grid gives "kein Grid" instead of a null access. The grid's three cells and the
    // position are set apart by " | ", so a new heating cost reads "01.02.2027||111,00 | 1/1".
    auto* g = f.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_6"));
    return (g ? zeilen(g, 3) : QStringLiteral("kein Grid")) + QStringLiteral(" | ") + QString::number(f.aktuelleObjektNr()) + u'/'
           + QString::number(f.aktuelleWohnungNr());
}

// The user's own change of an input, then "Löschen".
std::function<void(Gebaeude&)> tippeUndLoesche(const char* name, const char* text, bool wohnung)
{
    // The window's own change makes the stored row differ from the one it first read. The delete
    // must compare with the row as the user left it, and the question must already show the new
    // text.
    return [=](Gebaeude& f) {
        tippe(name, text)(f);
        datensatzLoeschen(wohnung)(f);
    };
}

QTableWidget* hausHistorie(Gebaeude& f)
{
    auto* g = f.findChild<QTableWidget*>(QStringLiteral("TDBGrid3_19"));
    // The grid lies on an inner page, and the click that picks the letter's row reaches it only
    // when that page is shown.
    seiteZeigen(f, g);
    return g;
}

// Row 0 is letter Nr 1: the grid shows the newest date first, 20.04.2026, down to 03.11.2025. A
// plain function suffices, as it already has the signature `imGebaeude` takes for the user's
// action.
void briefLoeschen(Gebaeude& f) { zeileLoeschen(hausHistorie(f), 0); }

// The dates and remarks of the building's letters.
QString zeigtHistorie(Gebaeude& f) { return zeilen(hausHistorie(f), 2); }

std::function<QString(Gebaeude&)> zeigtZusatz(int grid)
{
    // The definitions' numbers are not shown.
    return [grid](Gebaeude& f) { return zeilen(zusatz(f, grid), grid >= 14 ? 2 : 1); };
}

// ---- the change of occupancy of the tenants of flat 2 (one row: Nr 11 from 01.04.2021, open)

QString belegungKorrigieren(db::Database& d, const std::function<void(db::Database&)>& anderer,
                            const std::function<void(QTableWidget*)>& aendern)
{
    BelegungsWechsel w;
    // Opened for flat 2, whose tenant row Nr 11 the cases change by number.
    w.Daten(2, QFont(), QStringLiteral("Mieter-Belegung"), 3);
    zeigen(w, 900, 650);
    auto* g = w.findChild<QTableWidget*>(QStringLiteral("TDBGrid2"));
    // Fixes the starting point before the other workstation acts: one row whose end is empty. A
    // changed sample client fails here and not in the later comparison.
    EXPECT_EQ(zeilen(g, 2), QStringLiteral("01.04.2021|"));
    anderer(d);
    aendern(g);
    QApplication::processEvents();
    foto(w);
    return zeilen(g, 2);
}

std::function<void(QTableWidget*)> zelle(int spalte, const char* text)
{
    // Used for both windows: column 0 is the start, column 1 the end, and in the time values
    // column 2 is the value.
    return [spalte, text](QTableWidget* g) { zelleTippen(g, 0, spalte, QString::fromUtf8(text)); };
}

// Expects the delete to be carried out without a question; the cases that use it have no `frage`,
// so a message would fail them.
void ersteZeileLoeschen(QTableWidget* g) { zeileLoeschen(g, 0); }

// ---- the time values of the tenant of flat 2 (occupancy 11), key "Personen" (Nr 4): one value,
// Nr 8, 3 from 01.01.2026, open (the sample's value of 2025 taken away)

ZeitUmlagen* zeitfenster(ZeitUmlagen& f)
{
    // Done through the window's connection before the window reads, so exactly one value is left
    // and the row number 0 used by the cases is unambiguous. Date literals in these statements are
    // month first: #03-01-2026# is 1 March.
    mandant().Hauptdatenbank.Execute(QStringLiteral("DELETE * FROM Verbrauchswerte WHERE Zeitschlüssel AND BelegungNr = 11 AND Von < #01-01-2026#"),
                                     db::dbFailOnError);
    f.Daten(QFont(), 11, 2);
    zeigen(f, 1000, 700);
    // Start, empty end, value. The cases depend on this row being open, since several of them set
    // its end or add a value after it.
    EXPECT_EQ(zeilen(f.werte(), 3), QStringLiteral("01.01.2026||3"));
    return &f;
}

QString zeitwertKorrigieren(db::Database& d, const std::function<void(db::Database&)>& anderer,
                            const std::function<void(QTableWidget*)>& aendern)
{
    ZeitUmlagen f;
    zeitfenster(f);
    anderer(d);
    aendern(f.werte());
    // A wait instead of a single processEvents, to give the window time to read its values again
    // from the event loop before they are compared.
    QTest::qWait(10);
    foto(f);
    return zeilen(f.werte(), 3);
}

// "Neuer Wert" from the date `ab` with the value 4; the other workstation acts before "Speichern".
// What the window then shows: the values, whether it is still in its input, and the start date.
QString neuerZeitwert(db::Database& d, const std::function<void(db::Database&)>& anderer, const QString& ab)
{
    ZeitUmlagen f;
    zeitfenster(f);
    // F9 is sent to the grid of occupancies, so it gets the focus first. The EXPECT below confirms
    // that the window has gone into its input mode; without it the date and the number would be
    // typed into nothing.
    f.belegungen()->setFocus();
    QTest::keyClick(f.belegungen(), Qt::Key_F9);
    EXPECT_TRUE(f.eingabeModus());
    auto* datum = f.findChild<ui::TDBDate*>(QStringLiteral("TDBDate1"));
    datum->setFocus();
    // The input already holds a date, which the typed one has to replace.
    datum->selectAll();
    QTest::keyClicks(datum, ab);
    auto* zahl = f.findChild<ui::TDBNumber*>(QStringLiteral("TDBNumber1"));
    QTest::mouseClick(zahl, Qt::LeftButton);
    QTest::keyClicks(zahl, QStringLiteral("4"));
    // Acts after the user has filled in everything and just before saving, so the start date was
    // chosen from a list of values that is now out of date.
    anderer(d);
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("Command1_1")), Qt::LeftButton);
    QApplication::processEvents();
    foto(f);
    // The suffix tells refusal from success. "[ab 02.07.2026]" means the input is still open and
    // its start date now reads so; "[fertig]" means the value was saved and the input closed.
    return zeilen(f.werte(), 3) + (f.eingabeModus() ? QStringLiteral(" [ab ") + datum->Text() + u']' : QStringLiteral(" [fertig]"));
}

void tabelle()
{
    // The two percentages are read together because they belong together: 18 and 82 in the sample,
    // 25 and 75 after the case that types a new share, 100 each time.
    const QString objekt = QStringLiteral("SELECT GebäudeNr, Hausmeister, Versammlungsort, Brauchwasserprozent, Heizungprozent FROM Objekt"
                                          " WHERE Nr = 1");
    const QString objekte = QStringLiteral("SELECT COUNT(*) FROM Objekt");
    const QString wohnung = QStringLiteral("SELECT WohnungNr, Bemerkung, Zimmer FROM Wohnung WHERE Nr = 1");
    const QString werte = QStringLiteral("SELECT ZusatzwerteNr, Wert, Info FROM ZusatzwerteWohnung WHERE WohnungNr = 1 ORDER BY ZusatzwerteNr");
    const QString definitionen = QStringLiteral("SELECT Nr, Bezeichnung FROM Zusatzwerte ORDER BY Nr");
    // Like `definitionen` but with the kind, needed where the other workstation changes nothing
    // but the kind and the names alone would look untouched.
    const QString arten = QStringLiteral("SELECT Nr, Bezeichnung, Art FROM Zusatzwerte ORDER BY Nr");
    // Expected message texts are compared whole, character by character, including the \r line
    // breaks and the no-break space used further down. They contain the name as the window read
    // it, not the one stored meanwhile.
    const char* loeschfrage = "Möchten Sie die Zusatzwerte: Kabelanschlüsse für alle Wohnungen löschen?";
    const QString leeresGebaeude = QStringLiteral("SELECT GebäudeNr, Suchname FROM Objekt WHERE Nr = 2");
    const char* gebaeudefrage = "Möchten Sie das aktuelle Gebäude\r\rGebäude-Nr: 00002\rSuchname: Garagenhof Nord\r\rwirklich löschen?";
    // The flat with its remark and the count of its occupancies.
    const QString wohnungMitZeilen =
        QStringLiteral("SELECT WohnungNr, Bemerkung, (SELECT COUNT(*) FROM Belegung WHERE WohnungNr = 1) FROM Wohnung WHERE Nr = 1");
    // The count is of all dependent rows: 4 occupancies and 2 extra values, as the other
    // statements here show, which leaves 4 of the 10 for the readings. Changing the sample's first
    // flat means changing this number too.
    const char* wohnungsfrage = "Möchten Sie die aktuelle Wohnung\r\rWohnung-Nr: 00001\rSuchname: WE 01 Erdgeschoss links\r\r"
                                "mit ihren Belegungen, Zusatzwerten und Verbrauchswerten (10\u00A0Zeilen)\rwirklich löschen?";
    // Reads in the order of Nr, while the window lists the letters by date, newest first. The two
    // expected texts of a letter case are therefore built differently.
    const QString briefe = QStringLiteral("SELECT Nr, Bemerkung FROM Briefhistorie WHERE GebäudeNr = 1 ORDER BY Nr");
    const QString belegung = QStringLiteral("SELECT Von, Bis FROM Belegung WHERE WohnungNr = 2 AND Art = 'M'");
    // Sorted with the oldest start first, the reverse of the window's list. With two values the
    // expected stored and shown texts have their rows in opposite order.
    const QString zeitwerte = QStringLiteral("SELECT Von, Bis, Verbrauch FROM Verbrauchswerte WHERE Zeitschlüssel AND BelegungNr = 11 ORDER BY Von");
    // One case: what happens, what is stored afterwards and what the window showed at the end.
    // `gespeichert` is the expected answer to `abfrage`, `gezeigt` the expected result of
    // `ablauf`. Both are needed, since a refused change must neither reach the file nor stay on
    // the screen.
    const struct Fall {
        const char* name;
        std::function<QString(db::Database& dort)> ablauf;   // what the window shows at the end
        QString abfrage;
        const char* gespeichert;
        const char* gezeigt;
        const char* frage = nullptr;   // the one question asked, else no message at all
    } faelle[] = {
        // The building's record.
        {"Hausmeister stored there too: the second is refused, the stored one shown",
         [](db::Database& d) {
             // Both change the same field from the same old text, the other workstation first. The
             // later write must not win.
             return imGebaeude(d, dort("UPDATE Objekt SET Hausmeister = 'Hausmeister A' WHERE Nr = 1"), tippe("Objekt.Hausmeister", "Hausmeister B"),
                               zeigtFelder({"Objekt.Hausmeister"}));
         },
         objekt, "00001|Hausmeister A|Gemeindesaal St. Martin, Kassel|18|82", "Hausmeister A|1/1"},
        {"another field stored there: both stay",
         [](db::Database& d) {
             // Passes only if the window writes the one field that was typed. Writing the whole
             // record back would restore the old Versammlungsort over "Rathaus".
             return imGebaeude(d, dort("UPDATE Objekt SET Versammlungsort = 'Rathaus' WHERE Nr = 1"), tippe("Objekt.Hausmeister", "Hausmeister B"),
                               zeigtFelder({"Objekt.Hausmeister"}));
         },
         objekt, "00001|Hausmeister B|Rathaus|18|82", "Hausmeister B|1/1"},
        {"building renumbered there: nothing written under the number not seen",
         [](db::Database& d) {
             // The typed field itself is untouched there, yet nothing is written: the record now
             // has a number the user has not seen. The row is still found by its Nr 1, so finding
             // it is not enough to write.
             return imGebaeude(d, dort("UPDATE Objekt SET GebäudeNr = '00009' WHERE Nr = 1"), tippe("Objekt.Hausmeister", "Hausmeister B"),
                               zeigtFelder({"Objekt.GebäudeNr", "Objekt.Hausmeister"}));
         },
         objekt, "00009|Hausmeisterservice Brandt|Gemeindesaal St. Martin, Kassel|18|82", "00009|Hausmeisterservice Brandt|1/1"},
        {"building deleted there: nothing written, it leaves the list",
         [](db::Database& d) {
             // The sample has one building, so after the delete the window has none to stand on
             // and reports "0/0".
             return imGebaeude(d, dort("DELETE * FROM Objekt WHERE Nr = 1"), tippe("Objekt.Hausmeister", "Hausmeister B"), zeigtFelder({}));
         },
         objekte, "0", "0/0"},
        {"the user's own second change and the heating share's partner go through",
         [](db::Database& d) {
             return imGebaeude(d, dort("UPDATE Objekt SET Versammlungsort = 'Rathaus' WHERE Nr = 1"),
                               [](Gebaeude& f) {
                                   // The second text has to be compared with "Hausmeister B",
                                   // which the window stored itself, not with the text it first
                                   // read; otherwise the user would be refused by his own change.
                                   feldTippen(f, "Objekt.Hausmeister", QStringLiteral("Hausmeister B"));
                                   feldTippen(f, "Objekt.Hausmeister", QStringLiteral("Hausmeister C"));
                                   // Typed twice because this input also changes its partner. The
                                   // second write must accept the pair the first one left, and the
                                   // result has to add up: 25 and 100 - 25 = 75.
                                   feldTippen(f, "Objekt.Brauchwasserprozent", QStringLiteral("30"));
                                   feldTippen(f, "Objekt.Brauchwasserprozent", QStringLiteral("25"));
                               },
                               zeigtFelder({"Objekt.Hausmeister", "Objekt.Heizungprozent"}));
         },
         objekt, "00001|Hausmeister C|Rathaus|25|75", "Hausmeister C|75|1/1"},
        // The flat's record.
        {"flat's remark stored there too: the second is refused",
         [](db::Database& d) {
             return imGebaeude(d, dort("UPDATE Wohnung SET Bemerkung = 'Bemerkung A' WHERE Nr = 1"), tippe("Wohnung.Bemerkung", "Bemerkung B"),
                               zeigtFelder({"Wohnung.Bemerkung"}));
         },
         wohnung, "00001|Bemerkung A|3", "Bemerkung A|1/1"},
        {"flat's rooms changed there: both stay",
         [](db::Database& d) {
             // Both changes are stored, but the window goes on showing 3 rooms although the file
             // has 4: a successful write to the remark does not bring the other field up to date
             // on the screen.
             return imGebaeude(d, dort("UPDATE Wohnung SET Zimmer = 4 WHERE Nr = 1"), tippe("Wohnung.Bemerkung", "Bemerkung B"),
                               zeigtFelder({"Wohnung.Bemerkung", "Wohnung.Zimmer"}));
         },
         wohnung, "00001|Bemerkung B|4", "Bemerkung B|3|1/1"},
        {"flat deleted there: nothing written, it leaves the list",
         [](db::Database& d) {
             // The statement also counts rows with the typed remark, so a write that landed on
             // another flat, or made a new row, would be noticed and not just the missing Nr 1.
             return imGebaeude(d, dort("DELETE * FROM Wohnung WHERE Nr = 1"), tippe("Wohnung.Bemerkung", "Bemerkung B"), zeigtFelder({}));
         },
         QStringLiteral("SELECT COUNT(*) FROM Wohnung WHERE Nr = 1 OR Bemerkung = 'Bemerkung B'"), "0", "1/2"},
        // The flat's extra values: definition 1 "Kabelanschlüsse" (number 1), 2 "Schließanlage Nr." ("SL-12-01").
        {"extra value stored there too: the second is refused",
         [](db::Database& d) {
             // Definition 1 keeps its content in Wert and definition 2 in Info, so each stored row
             // has one of its last two parts empty.
             return imGebaeude(d, dort("UPDATE ZusatzwerteWohnung SET Wert = 2 WHERE Nr = 1"), zusatzTippen(14, 1, "3"), zeigtZusatz(14));
         },
         werte, "1|2| / 2||SL-12-01", "Kabelanschlüsse|2"},
        {"another extra value stored there: both stay",
         [](db::Database& d) {
             // The other workstation changes a different row of the same flat. Only the value of
             // the definition typed into is compared and written.
             return imGebaeude(d, dort("UPDATE ZusatzwerteWohnung SET Info = 'SL-A' WHERE Nr = 2"), zusatzTippen(14, 1, "3"), zeigtZusatz(14));
         },
         werte, "1|3| / 2||SL-A", "Kabelanschlüsse|3"},
        {"extra value's definition deleted there: no value is stored for it",
         [](db::Database& d) {
             return imGebaeude(d,
                               [](db::Database& x) {
                                   // The definition's values are removed first and then the
                                   // definition itself, so no value is left that refers to it. The
                                   // window still shows the row and must not create the value
                                   // anew.
                                   sql(x, "DELETE * FROM ZusatzwerteWohnung WHERE ZusatzwerteNr = 1");
                                   sql(x, "DELETE * FROM Zusatzwerte WHERE Nr = 1");
                               },
                               zusatzTippen(14, 1, "3"), zeigtZusatz(14));
         },
         werte, "2||SL-12-01", ""},
        {"extra value's definition renamed there: no value under the name not seen",
         [](db::Database& d) {
             // The stored value is still 1, as the window read it, but the name beside it is not.
             // The typed 3 is dropped and the window shows the new name with the old value.
             return imGebaeude(d, dort("UPDATE Zusatzwerte SET Bezeichnung = 'Kabel-TV' WHERE Nr = 1"), zusatzTippen(14, 1, "3"), zeigtZusatz(14));
         },
         werte, "1|1| / 2||SL-12-01", "Kabel-TV|1"},
        {"extra value made there for a flat that had none: the second is refused",
         [](db::Database& d) {
             return imGebaeude(d,
                               [](db::Database& x) {
                                   sql(x, "DELETE * FROM ZusatzwerteWohnung WHERE Nr = 2");
                                   sql(x, "INSERT INTO ZusatzwerteWohnung (ZusatzwerteNr, WohnungNr, Info) VALUES (2, 1, 'SL-B')");
                               },
                               [](Gebaeude& f) {
                                   // The window has read the flat without a value of definition 2 yet.
                                   zelleTippen(zusatz(f, 15), 0, 1, QStringLiteral("SL-C"));
                               },
                               zeigtZusatz(15));
         },
         werte, "1|1| / 2||SL-B", "Schließanlage Nr.|SL-B"},
        {"the user's own second extra value goes through",
         [](db::Database& d) {
             return imGebaeude(d, nichts,
                               [](Gebaeude& f) {
                                   // The first change takes the value from 1 to 3, so the second
                                   // must be measured against 3. With a comparison against the 1
                                   // first read, 4 would be refused.
                                   zelleTippen(zusatz(f, 14), 0, 1, QStringLiteral("3"));
                                   zelleTippen(zusatz(f, 14), 0, 1, QStringLiteral("4"));
                               },
                               zeigtZusatz(14));
         },
         werte, "1|4| / 2||SL-12-01", "Kabelanschlüsse|4"},
        {"definition renamed there too: the second name is refused",
         [](db::Database& d) {
             // The " / " at the end of the shown text comes from a second, empty row that the grid
             // of definitions has after the one definition of this kind.
             return imGebaeude(d, dort("UPDATE Zusatzwerte SET Bezeichnung = 'Kabel A' WHERE Nr = 1"), zusatzTippen(12, 0, "Kabel B"),
                               zeigtZusatz(12));
         },
         definitionen, "1|Kabel A / 2|Schließanlage Nr.", "Kabel A / "},
        {"definition deleted there: the name is not written back",
         [](db::Database& d) {
             return imGebaeude(d, dort("DELETE * FROM Zusatzwerte WHERE Nr = 1"), zusatzTippen(12, 0, "Kabel B"), zeigtZusatz(12));
         },
         definitionen, "2|Schließanlage Nr.", ""},
        {"the user's own second name goes through",
         [](db::Database& d) {
             return imGebaeude(d, nichts,
                               [](Gebaeude& f) {
                                   zelleTippen(zusatz(f, 12), 0, 0, QStringLiteral("Kabel B"));
                                   zelleTippen(zusatz(f, 12), 0, 0, QStringLiteral("Kabel C"));
                               },
                               zeigtZusatz(12));
         },
         definitionen, "1|Kabel C / 2|Schließanlage Nr.", "Kabel C / "},
        {"definition moved to the other kind there: the name is not written",
         [](db::Database& d) {
             // The name is unchanged there; only the kind differs. The window's grid 12 shows one
             // kind, so the definition disappears from it and the typed name is not stored.
             return imGebaeude(d, dort("UPDATE Zusatzwerte SET Art = 'I' WHERE Nr = 1"), zusatzTippen(12, 0, "Kabel B"), zeigtZusatz(12));
         },
         arten, "1|Kabelanschlüsse|I / 2|Schließanlage Nr.|I", ""},
        {"definition renamed there: the delete leaves it",
         [](db::Database& d) {
             // The question names "Kabelanschlüsse", the name the window read. What the user
             // agreed to delete is no longer what is stored, so the definition stays and its new
             // name is shown.
             return imGebaeude(d, dort("UPDATE Zusatzwerte SET Bezeichnung = 'Kabel A' WHERE Nr = 1"), definitionLoeschen(), zeigtZusatz(12));
         },
         definitionen, "1|Kabel A / 2|Schließanlage Nr.", "Kabel A / ", loeschfrage},
        {"definition held there: not deleted, nothing said",
         [](db::Database& d) { return imGebaeude(d, haelt("SELECT * FROM Zusatzwerte WHERE Nr = 1"), definitionLoeschen(), zeigtZusatz(12)); },
         werte, "1|1| / 2||SL-12-01", "Kabelanschlüsse / ", loeschfrage},
        {"the user's own name, then the delete goes through",
         [](db::Database& d) {
             return imGebaeude(d, nichts,
                               [](Gebaeude& f) {
                                   // The rename has to become the window's known state at once:
                                   // the question then names "Kabel B", and the delete takes the
                                   // definition and the flat's value of it, leaving the row of
                                   // definition 2.
                                   zelleTippen(zusatz(f, 12), 0, 0, QStringLiteral("Kabel B"));
                                   zeileLoeschen(zusatz(f, 12), 0);
                               },
                               zeigtZusatz(12));
         },
         werte, "2||SL-12-01", "", "Möchten Sie die Zusatzwerte: Kabel B für alle Wohnungen löschen?"},
        // Deleting a building: the question shows its number and name.
        {"building renamed there: the delete leaves it",
         [](db::Database& d) {
             // The question is still asked with the old name; the difference is found after the
             // Yes, and the window then shows the name stored there.
             return imLeerenGebaeude(d, dort("UPDATE Objekt SET Suchname = 'Garagenhof Süd' WHERE Nr = 2"), datensatzLoeschen(false),
                                     zeigtFelder({"Objekt.GebäudeNr", "Objekt.Suchname"}));
         },
         leeresGebaeude, "00002|Garagenhof Süd", "00002|Garagenhof Süd|2/0", gebaeudefrage},
        {"building renumbered there: the delete leaves it",
         [](db::Database& d) {
             return imLeerenGebaeude(d, dort("UPDATE Objekt SET GebäudeNr = '00009' WHERE Nr = 2"), datensatzLoeschen(false),
                                     zeigtFelder({"Objekt.GebäudeNr", "Objekt.Suchname"}));
         },
         leeresGebaeude, "00009|Garagenhof Nord", "00009|Garagenhof Nord|2/0", gebaeudefrage},
        {"building held there: not deleted, nothing said",
         [](db::Database& d) {
             return imLeerenGebaeude(d, haelt("SELECT * FROM Objekt WHERE Nr = 2"), datensatzLoeschen(false),
                                     zeigtFelder({"Objekt.Suchname"}));
         },
         leeresGebaeude, "00002|Garagenhof Nord", "Garagenhof Nord|2/0", gebaeudefrage},
        {"building deleted there: nothing said, it leaves the list",
         [](db::Database& d) {
             // The user agrees to delete something already gone. That is not an error worth a
             // message: the question stays the only text, and the window moves on to building 1.
             return imLeerenGebaeude(d, dort("DELETE * FROM Objekt WHERE Nr = 2"), datensatzLoeschen(false), zeigtFelder({}));
         },
         objekte, "1", "1/1", gebaeudefrage},
        {"the user's own name, then the building's delete goes through",
         [](db::Database& d) {
             return imLeerenGebaeude(d, nichts, tippeUndLoesche("Objekt.Suchname", "Garagenhof West", false), zeigtFelder({}));
         },
         objekte, "1", "1/1",
         "Möchten Sie das aktuelle Gebäude\r\rGebäude-Nr: 00002\rSuchname: Garagenhof West\r\rwirklich löschen?"},
        // Deleting a flat, with its occupancies, extra values and readings.
        {"flat's remark changed there: the delete leaves it and its rows",
         [](db::Database& d) {
             // The count of occupancies in the stored text proves that the dependent rows were
             // left too: 4 before and 4 after. A delete that took the rows before noticing the
             // changed flat would show 0.
             return imGebaeude(d, dort("UPDATE Wohnung SET Bemerkung = 'Bemerkung A' WHERE Nr = 1"), datensatzLoeschen(true),
                               zeigtFelder({"Wohnung.Bemerkung"}));
         },
         wohnungMitZeilen, "00001|Bemerkung A|4", "Bemerkung A|1/1", wohnungsfrage},
        {"flat moved to another building there: the delete leaves it, it leaves the list",
         [](db::Database& d) {
             return imGebaeude(d,
                               [](db::Database& x) {
                                   // Building 2 is made first, so that the flat is moved to a
                                   // building that exists. The flat keeps its rows and leaves the
                                   // list of building 1, where the window goes on to flat 2.
                                   sql(x, "INSERT INTO Objekt (Nr, GebäudeNr, Suchname) VALUES (2, '00002', 'Garagenhof Nord')");
                                   sql(x, "UPDATE Wohnung SET ObjektNr = 2 WHERE Nr = 1");
                               },
                               datensatzLoeschen(true), zeigtFelder({}));
         },
         wohnungMitZeilen, "00001|Balkon 2025 saniert; Zweitschlüssel beim Hausmeister|4", "1/2", wohnungsfrage},
        {"flat held there: not deleted, nor its rows, nothing said",
         [](db::Database& d) {
             return imGebaeude(d, haelt("SELECT * FROM Wohnung WHERE Nr = 1"), datensatzLoeschen(true), zeigtFelder({"Wohnung.Suchname"}));
         },
         wohnungMitZeilen, "00001|Balkon 2025 saniert; Zweitschlüssel beim Hausmeister|4", "WE 01 Erdgeschoss links|1/1", wohnungsfrage},
        {"the flat's owner held there: nothing deleted, nothing said",
         [](db::Database& d) {
             // Here a dependent row is locked, not the flat. The delete covers several tables and
             // must be all or nothing, so the remaining 3 occupancies have to survive as well.
             return imGebaeude(d, haelt("SELECT * FROM Belegung WHERE Nr = 1"), datensatzLoeschen(true),
                               zeigtFelder({"Wohnung.Suchname"}));
         },
         wohnungMitZeilen, "00001|Balkon 2025 saniert; Zweitschlüssel beim Hausmeister|4", "WE 01 Erdgeschoss links|1/1", wohnungsfrage},
        {"flat deleted there: nothing said, it leaves the list",
         [](db::Database& d) { return imGebaeude(d, dort("DELETE * FROM Wohnung WHERE Nr = 1"), datensatzLoeschen(true), zeigtFelder({})); },
         wohnungMitZeilen, "", "1/2", wohnungsfrage},
        // The question counted the flat's rows: the delete takes those, or nothing.
        {"a heating cost of the flat stored there while the question was open: nothing deleted, the row shown",
         [](db::Database& d) {
             // The question spoke of 10 rows and there are 11 when the answer arrives. The new row
             // is one the user was not told about, so the delete is abandoned and the grid shows
             // the heating cost: 111 appears as "111,00".
             return imGebaeude(d, nichts,
                               wohnungLoeschenBeiDerFrage(d, dort("INSERT INTO Belegung (WohnungNr, Art, Von, Wert) VALUES (1, 'H', #02-01-2027#, 111)")),
                               zeigtHeizkosten);
         },
         wohnungMitZeilen, "00001|Balkon 2025 saniert; Zweitschlüssel beim Hausmeister|5", "01.02.2027||111,00 | 1/1", wohnungsfrage},
        {"a row of the flat deleted there while the question was open: nothing deleted",
         [](db::Database& d) {
             // The count can also be too high: 9 rows instead of the 10 agreed to. The stored text
             // "1|4|1" means the flat, its 4 occupancies and the one extra value left over.
             return imGebaeude(d, nichts, wohnungLoeschenBeiDerFrage(d, dort("DELETE * FROM ZusatzwerteWohnung WHERE Nr = 2")),
                               zeigtFelder({"Wohnung.Suchname"}));
         },
         QStringLiteral("SELECT (SELECT COUNT(*) FROM Wohnung WHERE Nr = 1), (SELECT COUNT(*) FROM Belegung WHERE WohnungNr = 1), "
                        "(SELECT COUNT(*) FROM ZusatzwerteWohnung WHERE WohnungNr = 1) FROM Objekt WHERE Nr = 1"),
         "1|4|1", "WE 01 Erdgeschoss links|1/1", wohnungsfrage},
        {"the user's own remark, then the flat's delete goes through with its rows",
         [](db::Database& d) {
             // The statement also counts occupancies whose flat no longer exists, so a delete that
             // left rows behind without their flat would fail the case.
             return imGebaeude(d, nichts, tippeUndLoesche("Wohnung.Bemerkung", "Bemerkung B", true), zeigtFelder({}));
         },
         QStringLiteral("SELECT COUNT(*) FROM Belegung WHERE WohnungNr = 1 OR WohnungNr NOT IN (SELECT Nr FROM Wohnung)"), "0", "1/2",
         wohnungsfrage},
        // Deleting a letter of the building's history (20.04.2026, Nr 1): no question.
        {"letter's remark changed there: the delete leaves it",
         [](db::Database& d) {
             return imGebaeude(d, dort("UPDATE Briefhistorie SET Bemerkung = 'Einladung verschoben' WHERE Nr = 1"), briefLoeschen, zeigtHistorie);
         },
         briefe, "1|Einladung verschoben / 3|Baumfällarbeiten im Innenhof / 4|Betriebskostenabrechnung 2025 folgt / 5|Wartung der Heizungsanlage",
         "20.04.2026|Einladung verschoben / 10.02.2026|Baumfällarbeiten im Innenhof / 15.01.2026|Betriebskostenabrechnung 2025 folgt / "
         "03.11.2025|Wartung der Heizungsanlage"},
        {"letter held there: not deleted, nothing said",
         [](db::Database& d) { return imGebaeude(d, haelt("SELECT * FROM Briefhistorie WHERE Nr = 1"), briefLoeschen, zeigtHistorie); },
         briefe,
         "1|Einladung zur Eigentümerversammlung am 12.05.2026 / 3|Baumfällarbeiten im Innenhof / 4|Betriebskostenabrechnung 2025 folgt / "
         "5|Wartung der Heizungsanlage",
         "20.04.2026|Einladung zur Eigentümerversammlung am 12.05.2026 / 10.02.2026|Baumfällarbeiten im Innenhof / "
         "15.01.2026|Betriebskostenabrechnung 2025 folgt / 03.11.2025|Wartung der Heizungsanlage"},
        {"letter deleted there: nothing said, it leaves the list",
         [](db::Database& d) { return imGebaeude(d, dort("DELETE * FROM Briefhistorie WHERE Nr = 1"), briefLoeschen, zeigtHistorie); },
         briefe, "3|Baumfällarbeiten im Innenhof / 4|Betriebskostenabrechnung 2025 folgt / 5|Wartung der Heizungsanlage",
         "10.02.2026|Baumfällarbeiten im Innenhof / 15.01.2026|Betriebskostenabrechnung 2025 folgt / 03.11.2025|Wartung der Heizungsanlage"},
        {"the letter as shown goes",
         [](db::Database& d) { return imGebaeude(d, nichts, briefLoeschen, zeigtHistorie); },
         briefe, "3|Baumfällarbeiten im Innenhof / 4|Betriebskostenabrechnung 2025 folgt / 5|Wartung der Heizungsanlage",
         "10.02.2026|Baumfällarbeiten im Innenhof / 15.01.2026|Betriebskostenabrechnung 2025 folgt / 03.11.2025|Wartung der Heizungsanlage"},
        // The rows so far of a change of occupancy.
        {"occupancy's start moved there: its end is not written beside the start not seen",
         [](db::Database& d) {
             // The end cell is unchanged there, but an end of 31.12.2025 was chosen for a period
             // beginning on 01.04.2021. Since the start is now 01.05.2021, the end is not stored.
             return belegungKorrigieren(d, dort("UPDATE Belegung SET Von = #05-01-2021# WHERE Nr = 11"), zelle(1, "31.12.2025"));
         },
         belegung, "01.05.2021|", "01.05.2021|"},
        {"occupancy's end set there too: the second is refused",
         [](db::Database& d) {
             return belegungKorrigieren(d, dort("UPDATE Belegung SET Bis = #06-30-2026# WHERE Nr = 11"), zelle(1, "31.12.2025"));
         },
         belegung, "01.04.2021|30.06.2026", "01.04.2021|30.06.2026"},
        {"occupancy deleted there: nothing written",
         [](db::Database& d) { return belegungKorrigieren(d, dort("DELETE * FROM Belegung WHERE Nr = 11"), zelle(1, "31.12.2025")); },
         belegung, "", "01.04.2021|"},
        {"the user's own second correction goes through",
         [](db::Database& d) {
             // Three corrections in a row on one occupancy: the end, the end again and then the
             // start. Each has to take the row the previous one left as its basis, including the
             // end when the start is changed.
             return belegungKorrigieren(d, nichts, [](QTableWidget* g) {
                 zelleTippen(g, 0, 1, QStringLiteral("31.12.2025"));
                 zelleTippen(g, 0, 1, QStringLiteral("31.01.2026"));
                 zelleTippen(g, 0, 0, QStringLiteral("01.05.2021"));
             });
         },
         belegung, "01.05.2021|31.01.2026", "01.05.2021|31.01.2026"},
        {"occupancy's end set there: the delete leaves it",
         [](db::Database& d) { return belegungKorrigieren(d, dort("UPDATE Belegung SET Bis = #06-30-2026# WHERE Nr = 11"), ersteZeileLoeschen); },
         belegung, "01.04.2021|30.06.2026", "01.04.2021|30.06.2026"},
        {"occupancy held there: not deleted, nothing said",
         [](db::Database& d) { return belegungKorrigieren(d, haelt("SELECT * FROM Belegung WHERE Nr = 11"), ersteZeileLoeschen); },
         belegung, "01.04.2021|", "01.04.2021|"},
        {"the user's own correction, then the delete goes through",
         [](db::Database& d) {
             return belegungKorrigieren(d, nichts, [](QTableWidget* g) {
                 // After this the stored row has an end that the window did not read at the
                 // beginning. The delete goes through only if the window knows this end as its
                 // own.
                 zelleTippen(g, 0, 1, QStringLiteral("31.12.2025"));
                 zeileLoeschen(g, 0);
             });
         },
         belegung, "", ""},
        // The time-dependent values.
        {"time value changed there: the end typed here is written beside it",
         [](db::Database& d) {
             // The value and the end are independent, so both changes are kept. The window reads
             // the row again after writing and so also shows the 4 stored there.
             return zeitwertKorrigieren(d, dort("UPDATE Verbrauchswerte SET Verbrauch = 4 WHERE Nr = 8"), zelle(1, "31.12.2026"));
         },
         zeitwerte, "01.01.2026|31.12.2026|4", "01.01.2026|31.12.2026|4"},
        {"time value changed there too: the second is refused",
         [](db::Database& d) {
             return zeitwertKorrigieren(d, dort("UPDATE Verbrauchswerte SET Verbrauch = 4 WHERE Nr = 8"), zelle(2, "5"));
         },
         zeitwerte, "01.01.2026||4", "01.01.2026||4"},
        {"time value's start moved there: nothing written beside the start not seen",
         [](db::Database& d) {
             // The value 3 is as shown, but it now applies from 01.03.2026. The start is part of
             // what the user judged by, so a typed 5 is not written.
             return zeitwertKorrigieren(d, dort("UPDATE Verbrauchswerte SET Von = #03-01-2026# WHERE Nr = 8"), zelle(2, "5"));
         },
         zeitwerte, "01.03.2026||3", "01.03.2026||3"},
        {"time value deleted there: nothing written, it leaves the list",
         [](db::Database& d) { return zeitwertKorrigieren(d, dort("DELETE * FROM Verbrauchswerte WHERE Nr = 8"), zelle(1, "31.12.2026")); },
         zeitwerte, "", ""},
        {"the user's own second time value correction goes through",
         [](db::Database& d) {
             return zeitwertKorrigieren(d, nichts, [](QTableWidget* g) {
                 // Ends with the value changed twice and then the end: the second value is checked
                 // against 5, and the end is accepted beside the 6 the window wrote itself.
                 zelleTippen(g, 0, 2, QStringLiteral("5"));
                 zelleTippen(g, 0, 2, QStringLiteral("6"));
                 zelleTippen(g, 0, 1, QStringLiteral("31.12.2026"));
             });
         },
         zeitwerte, "01.01.2026|31.12.2026|6", "01.01.2026|31.12.2026|6"},
        {"time value changed there: the delete leaves it",
         [](db::Database& d) { return zeitwertKorrigieren(d, dort("UPDATE Verbrauchswerte SET Verbrauch = 4 WHERE Nr = 8"), ersteZeileLoeschen); },
         zeitwerte, "01.01.2026||4", "01.01.2026||4"},
        {"time value held there: not deleted, nothing said",
         [](db::Database& d) { return zeitwertKorrigieren(d, haelt("SELECT * FROM Verbrauchswerte WHERE Nr = 8"), ersteZeileLoeschen); },
         zeitwerte, "01.01.2026||3", "01.01.2026||3"},
        {"the user's own time value correction, then the delete goes through",
         [](db::Database& d) {
             return zeitwertKorrigieren(d, nichts, [](QTableWidget* g) {
                 zelleTippen(g, 0, 2, QStringLiteral("5"));
                 zeileLoeschen(g, 0);
             });
         },
         zeitwerte, "", ""},
        {"new value after one added there: the date moves on past it, nothing written",
         [](db::Database& d) {
             return neuerZeitwert(d,
                                  [](db::Database& x) {
                                      // The old value is closed on 30.06. before the next one
                                      // starts on 01.07., so the two periods do not overlap. The
                                      // newest value now starts later than the 01.03. the user
                                      // typed.
                                      sql(x, "UPDATE Verbrauchswerte SET Bis = #06-30-2026# WHERE Nr = 8");
                                      // Names no Nr for the new row. It starts on 1 July 2026 and
                                      // has no end; the window proposes the day after that start,
                                      // 02.07.2026, and stays in its input.
                                      sql(x, "INSERT INTO Verbrauchswerte (BelegungNr, WohnungNr, VerbrauchsstellenNr, Zeitschlüssel, Von, Verbrauch)"
                                             " VALUES (11, 2, 4, True, #07-01-2026#, 5)");
                                  },
                                  QStringLiteral("01.03.2026"));
         },
         zeitwerte, "01.01.2026|30.06.2026|3 / 01.07.2026||5", "01.07.2026||5 / 01.01.2026|30.06.2026|3 [ab 02.07.2026]"},
        {"new value after the newest value's end was set there: never before that end",
         [](db::Database& d) {
             // The typed 01.03.2026 lies inside the period that now ends on 31.05.2026. The start
             // moves to the next free day, 01.06.2026, and the user has to save again.
             return neuerZeitwert(d, dort("UPDATE Verbrauchswerte SET Bis = #05-31-2026# WHERE Nr = 8"), QStringLiteral("01.03.2026"));
         },
         zeitwerte, "01.01.2026|31.05.2026|3", "01.01.2026|31.05.2026|3 [ab 01.06.2026]"},
        {"new value whose occupancy was deleted there: refused as a failed insert, nothing written, the input stays",
         [](db::Database& d) { return neuerZeitwert(d, dort("DELETE * FROM Belegung WHERE Nr = 11"), QStringLiteral("01.03.2026")); },
         zeitwerte, "01.01.2026||3", "01.01.2026||3 [ab 01.03.2026]",
         "Fehler beim Erzeugen der neuen Belegung!\rNr: 3201\rBeschreibung: Sie können keinen Datensatz hinzufügen oder ändern, da ein "
         "Datensatz in der Tabelle 'Belegung' mit diesem Datensatz in Beziehung stehen muss."},
        {"new value after a later one added there closes that one",
         [](db::Database& d) {
             return neuerZeitwert(d,
                                  [](db::Database& x) {
                                      // 2026 is not a leap year, so the first period ends on
                                      // 28.02. and the next begins on 01.03. without a gap.
                                      sql(x, "UPDATE Verbrauchswerte SET Bis = #02-28-2026# WHERE Nr = 8");
                                      sql(x, "INSERT INTO Verbrauchswerte (BelegungNr, WohnungNr, VerbrauchsstellenNr, Zeitschlüssel, Von, Verbrauch)"
                                             " VALUES (11, 2, 4, True, #03-01-2026#, 5)");
                                  },
                                  QStringLiteral("01.09.2026"));
         },
         zeitwerte, "01.01.2026|28.02.2026|3 / 01.03.2026|31.08.2026|5 / 01.09.2026||4",
         "01.09.2026||4 / 01.03.2026|31.08.2026|5 / 01.01.2026|28.02.2026|3 [fertig]"},
    };
    // The expected texts do not depend on the locking mode; each case has to give the same result
    // in both.
    for (const int modus : {db::dbPessimistic, db::dbOptimistic})
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.name) + (modus == db::dbPessimistic ? " (pessimistic)" : " (optimistic)"));
            // The case's position in the table serves as its number, so inserting a case shifts
            // the picture names of those after it.
            fotoName() = QString::number(&f - faelle) + (modus == db::dbPessimistic ? QStringLiteral("p") : QStringLiteral("o"));
            // A new copy of the client for every case and mode, since the cases delete and change
            // the same few rows. The ASSERT below ends the whole table if it cannot be opened.
            Arbeitsplaetze p(modus);
            ASSERT_TRUE(p.offen);
            // Declared after `p`, so it ends before the workstations are torn down. It must be in
            // place before the case runs, as it supplies the answers and collects the message
            // texts.
            ui::ScriptedScope antworten;
            // The window lives only inside this call. Everything checked below is therefore the
            // state after it has been closed.
            EXPECT_EQ(f.ablauf(p.dort), QString::fromUtf8(f.gezeigt));
            // Before `p` goes at the end of the loop: the held recordset is static and belongs to
            // the connection that `p` closes.
            loslassen();
            EXPECT_EQ(gespeichert(f.abfrage), QString::fromUtf8(f.gespeichert));
            // The complete list is compared, so an additional message fails the case just as a
            // missing question does.
            EXPECT_EQ(antworten->texte(), f.frage ? QStringList{QString::fromUtf8(f.frage)} : QStringList{});
        }
}

} // namespace zweinutzer_felder

// All cases run in this one test; the SCOPED_TRACE text names the case and locking mode of a
// failure.
TEST(ZweiArbeitsplaetze, FieldStatementsWriteOnlyOverWhatTheWindowShowed)
{
    zweinutzer_felder::tabelle();
}
