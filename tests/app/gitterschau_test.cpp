// The grid sweep: every editable grid of the windows of the window sweep's list (fensterliste.cpp),
// each window opened once on the sample client as the user opens it. In each grid a plain Del, the
// keypad's Del (NumLock off) and a Del inside an open cell's editor delete nothing the client file
// holds; the Del the window's rules give for deleting (with Shift, Ctrl or Alt) deletes the current
// row, after its question where it has one. Number and date cells refuse a slip and show the
// stored value again at once, take a date in every form a date input takes, and store what was
// typed into an open cell by each of the window's ways of saving. Every text cell that writes a
// text field holds no more than the field, typed or pasted past its size. Everything else is
// checked by reading the client file. The booking window's balance grids, which take no typing,
// show a booking of seven digits and its balances whole.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QComboBox>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QDialog>
#include <QPointer>
#include <algorithm>
#include <iostream>
#include <gtest/gtest.h>

#include "core/mandant.h"
#include "fensterliste.h"
#include "tastenhilfe.h"
#include "gebaeude/window/mietassistent.h"
#include "mainwindow/mdiform1.h"
#include "platform/db/database.h"
#include "platform/db/jetsql.h"
#include "platform/db/recordset.h"
#include "platform/db/tabledef.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/tdbgrid.h"
#include "platform/vb/fehler.h"
#include "stamm/window/stammmaske.h"
#include "support/zellbild.h"

using namespace hauptfenster;

namespace {

using Gitterschau = fensterliste::Beispielmandant;

// Cases whose mend is other work not yet in this branch: their findings are printed, not failed.
const QStringList kNochOffen = {};

QVariant abfrage(const QString& sql)
{
    QVariant v;
    vb::weiterBeiFehler([&] {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(sql, db::dbOpenSnapshot);
        if (!rs.Eof()) v = rs.Fields(0).Value();
    });
    return v;
}
int anzahl(const QString& sql) { return abfrage(sql).toInt(); }

// Every row a query gives, its fields joined: what the client file holds of a grid's cells.
QString inhaltVon(const QString& sql)
{
    QStringList zeilen;
    vb::weiterBeiFehler([&] {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(sql, db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList felder;
            for (int i = 0; i < rs.Fields().Count(); ++i) felder << rs.Fields(i).Value().toString();
            zeilen << felder.join(u';');
        }
    });
    return zeilen.join(u'|');
}

// The view of a grid: a table widget itself, or the rows of the data grid.
QAbstractItemView* ansichtVon(QWidget* fenster, const QString& name)
{
    // No name: the data grid the window shows (the list window names none).
    if (name.isEmpty()) {
        for (ui::TDBGrid* g : fenster->findChildren<ui::TDBGrid*>())
            if (g->isVisible()) return g->ansicht();
        return nullptr;
    }
    for (QWidget* w : fenster->findChildren<QWidget*>(name)) {
        if (auto* t = qobject_cast<QTableWidget*>(w)) return t;
        if (auto* g = qobject_cast<ui::TDBGrid*>(w)) return g->ansicht();
    }
    return nullptr;
}

// The page that holds w brought to the front.
void seiteZeigen(QWidget* fenster, QWidget* w)
{
    for (QWidget* p = w; p && p != fenster; p = p->parentWidget())
        if (auto* stapel = qobject_cast<QStackedWidget*>(p->parentWidget()); stapel && stapel->currentWidget() != p)
            if (auto* reiter = qobject_cast<QTabWidget*>(stapel->parentWidget())) reiter->setCurrentWidget(p);
    // The positions editor shows its texts under the last tab of its strip.
    if (auto* leiste = fenster->findChild<QTabBar*>(QStringLiteral("C1Tab1")); leiste && !w->isVisible())
        QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->tabRect(leiste->count() - 1).center());
    QTest::qWait(20);
}

QString zellText(QAbstractItemView* v, int z, int s) { return v->model()->index(z, s).data(Qt::DisplayRole).toString(); }

QLineEdit* offenerEditor(QAbstractItemView* v)
{
    auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return e && v->viewport()->isAncestorOf(e) ? e : nullptr;
}

void klicken(QAbstractItemView* v, int z, int s)
{
    const QModelIndex i = v->model()->index(z, s);
    v->scrollTo(i);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
    QTest::qWait(20);
}

// The cell clicked and its editor open, its text selected: a grid whose click on the current cell
// opens it does so after the double-click time; a grid that opens a cell on typing gets a digit;
// else a double click opens it (F2 is the pocket calculator in some windows, a double click opens
// the text editor in others).
QLineEdit* oeffnen(QAbstractItemView* v, int z, int s)
{
    klicken(v, z, s);
    if (!QTest::qWaitFor([&] { return offenerEditor(v) != nullptr; }, QApplication::doubleClickInterval() + 100)) {
        if (v->editTriggers() & QAbstractItemView::AnyKeyPressed) {
            // Opened by a digit, then back to the cell's text as the other ways open it.
            QTest::keyClick(v, Qt::Key_0);
            if (QLineEdit* e = offenerEditor(v)) e->setText(zellText(v, z, s));
        } else {
            const QModelIndex i = v->model()->index(z, s);
            QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
        }
        QTest::qWait(20);
    }
    QLineEdit* e = offenerEditor(v);
    if (e) e->selectAll();
    return e;
}

// A cell the user has clicked, with no editor open: an editor the click opened is left by Esc.
void nurMarkieren(QAbstractItemView* v, int z, int s)
{
    klicken(v, z, s);
    if (QLineEdit* e = offenerEditor(v)) QTest::keyClick(e, Qt::Key_Escape);
    QTest::qWait(10);
    v->setFocus();
}

// What the client file holds of a grid, its window's own step that writes what the grid holds
// (a save, where the grid writes only with the record), and the delete the window's rules give.
struct Gitter {
    QString grid;
    QString zaehlen;                    // SQL: the rows of the client file the grid shows
    QString loeschtaste;                // the Part's key for deleting the current row; empty: none
    QString frage;                      // the start of its question, empty: none
    std::function<void(QWidget*)> schreiben;   // what writes the grid's rows (none: every change at once)
    int zeile = 0, spalte = 0;          // the cell the keys are pressed on
    // Rows the window holds and stores only later (a proposal), counted where zaehlen is empty.
    std::function<int(QWidget*)> zeilen = {};
    // What the client file holds of the grid's cells: no key but the window's own may change it.
    std::function<QString()> inhalt = {};
};

struct Fall {
    QString was;
    QString fenster;                    // the sweep's name of the window
    std::vector<Gitter> gitter;
    std::function<void(QWidget*)> vorher;
    // The window's cells: slips refused, dates taken, typing stored by each way of saving.
    std::function<QStringList(QWidget*, ui::ScriptedResponder&)> zellen;
    // Run after the Del keys: the window's ways of saving that close it.
    std::function<QStringList(QWidget*, ui::ScriptedResponder&)> zuletzt = {};
};

// The Del keys on a grid; the problems found.
QStringList loeschen(QWidget* fenster, const Gitter& g, ui::ScriptedResponder& antworten)
{
    QStringList fehler;
    QAbstractItemView* v = ansichtVon(fenster, g.grid);
    if (!v) return {g.grid + QStringLiteral(": keine Tabelle")};
    seiteZeigen(fenster, v);
    if (!v->isVisible() || v->model()->rowCount() <= g.zeile) return {g.grid + QStringLiteral(": keine Zeile")};
    auto gespeichert = [&] {
        if (g.schreiben) g.schreiben(fenster);
        QTest::qWait(20);
        return g.zaehlen.isEmpty() ? g.zeilen(fenster) : anzahl(g.zaehlen);
    };
    const int vorher = gespeichert();
    const QString vorherInhalt = g.inhalt ? g.inhalt() : QString();
    v = ansichtVon(fenster, g.grid);
    const struct {
        const char* wie;
        std::function<void()> taste;
    } nichtLoeschend[] = {
        {"Entf", [&] { QTest::keyClick(v, Qt::Key_Delete); }},
        {"Entf des Ziffernblocks", [&] { QTest::keyClick(v, Qt::Key_Delete, Qt::KeypadModifier); }},
        {"Entf im Zelleditor", [&] {
             if (QLineEdit* e = oeffnen(v, g.zeile, g.spalte)) {
                 e->setCursorPosition(0);
                 QTest::keyClick(e, Qt::Key_Delete);
                 QTest::keyClick(e, Qt::Key_Escape);
             }
         }},
    };
    for (const auto& n : nichtLoeschend) {
        antworten.clear();
        nurMarkieren(v, g.zeile, g.spalte);
        n.taste();
        QTest::qWait(20);
        const int nachher = gespeichert();
        v = ansichtVon(fenster, g.grid);
        if (nachher != vorher)
            fehler << g.grid + QStringLiteral(": ") + QString::fromUtf8(n.wie) + QStringLiteral(" löscht ") + QString::number(vorher - nachher)
                          + QStringLiteral(" Zeilen");
        if (g.inhalt && g.inhalt() != vorherInhalt) fehler << g.grid + QStringLiteral(": ") + QString::fromUtf8(n.wie) + QStringLiteral(" ändert Gespeichertes");
        if (!antworten.meldungen.empty()) fehler << g.grid + QStringLiteral(": ") + QString::fromUtf8(n.wie) + QStringLiteral(" fragt \"") + antworten.meldungen[0].text + u'"';
    }
    // Ctrl+Del: the current row alone goes, after the question where there is one.
    antworten.clear();
    antworten.antworten = {ui::vbYes};
    nurMarkieren(v, g.zeile, g.spalte);
    QTest::keyClick(v, Qt::Key_Delete, Qt::ControlModifier);
    QTest::qWait(20);
    const int nachher = gespeichert();
    const bool gefragt = !antworten.meldungen.empty() && antworten.meldungen[0].text.startsWith(g.frage);
    if (g.loeschtaste.isEmpty() && nachher != vorher)
        fehler << g.grid + QStringLiteral(": Strg+Entf löscht, wo nichts gelöscht wird");
    if (g.loeschtaste.isEmpty() && g.inhalt && g.inhalt() != vorherInhalt) fehler << g.grid + QStringLiteral(": Strg+Entf ändert Gespeichertes");
    if (!g.loeschtaste.isEmpty() && nachher >= vorher) fehler << g.grid + QStringLiteral(": ") + g.loeschtaste + QStringLiteral(" löscht nichts");
    if (!g.loeschtaste.isEmpty() && !g.frage.isEmpty() && !gefragt) fehler << g.grid + QStringLiteral(": keine Frage vor dem Löschen");
    if (g.frage.isEmpty() && !antworten.meldungen.empty()) fehler << g.grid + QStringLiteral(": Meldung \"") + antworten.meldungen[0].text + u'"';
    antworten.clear();
    return fehler;
}

// Typing into a cell and leaving it by `weg`; the cell's text afterwards.
QString eingeben(QAbstractItemView* v, int z, int s, const QString& text, Qt::Key weg = Qt::Key_Return)
{
    QLineEdit* e = oeffnen(v, z, s);
    if (!e) return QStringLiteral("<kein Editor>");
    QTest::keyClicks(e, text);
    QTest::keyClick(e, weg);
    // The cell shows what it took once its editor has gone, later on a slow machine.
    const QPointer<QLineEdit> offen(e);
    (void)QTest::qWaitFor([&] { return !offen || !offen->isVisible(); }, 2000);
    QTest::qWait(30);
    return zellText(v, z, s);
}

QDate datum(const QVariant& v) { return v.toDateTime().date(); }

// The change of occupancy's rows so far: a slip refused at once, every form of a date stored,
// an open cell taken by "Speichern" and by a row change.
QStringList belegungZellen(QWidget* d, ui::ScriptedResponder& antworten)
{
    QStringList fehler;
    auto* v = d->findChild<QTableWidget*>(QStringLiteral("TDBGrid2"));
    const int nr = anzahl(QStringLiteral("SELECT Nr FROM Belegung WHERE Art = 'M' AND WohnungNr = 2 ORDER BY Von DESC"));
    auto von = [&] { return datum(abfrage(QStringLiteral("SELECT Von FROM Belegung WHERE Nr = %1").arg(nr))); };
    const QDate alt = von();
    const QString altText = zellText(v, 0, 0);
    for (const QString& patzer : {QStringLiteral("31.02."), QStringLiteral("1O0"), QString()}) {
        const QString gezeigt = eingeben(v, 0, 0, patzer, Qt::Key_Tab);
        if (von() != alt) fehler << QStringLiteral("Von \"") + patzer + QStringLiteral("\" gespeichert");
        if (gezeigt != altText) fehler << QStringLiteral("Von \"") + patzer + QStringLiteral("\" zeigt \"") + gezeigt + u'"';
    }
    const struct {
        QString text;
        QDate soll;
    } formen[] = {{QStringLiteral("2.4.2021"), QDate(2021, 4, 2)}, {QStringLiteral("03.05.21"), QDate(2021, 5, 3)}};
    for (const auto& f : formen) {
        const QString gezeigt = eingeben(v, 0, 0, f.text);
        if (von() != f.soll) fehler << QStringLiteral("Von \"") + f.text + QStringLiteral("\" nicht gespeichert");
        if (gezeigt != f.soll.toString(QStringLiteral("dd.MM.yyyy"))) fehler << QStringLiteral("Von \"") + f.text + QStringLiteral("\" zeigt \"") + gezeigt + u'"';
    }
    // "Speichern" takes the open cell first; its question cancelled, the window stays.
    if (QLineEdit* e = oeffnen(v, 0, 0)) {
        QTest::keyClicks(e, QStringLiteral("03.04.2021"));
        antworten.antworten = {ui::vbCancel};
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("Speichern")), Qt::LeftButton);
        QTest::qWait(30);
        if (von() != QDate(2021, 4, 3)) fehler << QStringLiteral("Speichern nimmt die offene Zelle nicht");
    }
    // The end of the newest row emptied and the start corrected again, left by a click elsewhere.
    if (QLineEdit* e = oeffnen(v, 0, 0)) {
        QTest::keyClicks(e, QStringLiteral("1.4.2021"));
        klicken(v, 0, 1);
        if (von() != QDate(2021, 4, 1)) fehler << QStringLiteral("der Zellwechsel nimmt die offene Zelle nicht");
    }
    antworten.clear();
    return fehler;
}

// The time values: a slip in the value or a date refused and the stored value shown at once.
QStringList zeitwertZellen(QWidget* d, ui::ScriptedResponder&)
{
    QStringList fehler;
    auto* v = d->findChild<QTableWidget*>(QStringLiteral("TDBGrid2"));
    if (v->rowCount() == 0) return {QStringLiteral("keine Umlagewerte")};
    auto stand = [] {
        QStringList r;
        for (const char* feld : {"Sum(Verbrauch)", "Max(Von)", "Max(Bis)", "Min(Von)", "Count(Bis)"})
            r << abfrage(QStringLiteral("SELECT %1 FROM Verbrauchswerte WHERE Zeitschlüssel").arg(QLatin1String(feld))).toString();
        return r;
    };
    const QStringList vorher = stand();
    const struct {
        int spalte;
        QString patzer;
    } patzer[] = {{2, QStringLiteral("1O0")}, {2, QString()}, {0, QStringLiteral("31.02.")}, {0, QStringLiteral("1O0")}, {1, QStringLiteral("31.02.2025")}};
    for (const auto& p : patzer) {
        const QString alt = zellText(v, 0, p.spalte);
        const QString gezeigt = eingeben(v, 0, p.spalte, p.patzer, Qt::Key_Tab);
        if (stand() != vorher) fehler << QStringLiteral("\"") + p.patzer + QStringLiteral("\" gespeichert");
        if (gezeigt != alt) fehler << QStringLiteral("Spalte %1: \"").arg(p.spalte) + p.patzer + QStringLiteral("\" zeigt \"") + gezeigt + u'"';
        if (QLineEdit* e = offenerEditor(v)) QTest::keyClick(e, Qt::Key_Escape);
    }
    for (const auto& [text, soll] : {std::pair{QStringLiteral("2.4.2024"), QDate(2024, 4, 2)}, std::pair{QStringLiteral("01.03.24"), QDate(2024, 3, 1)}}) {
        eingeben(v, 0, 0, text);
        if (anzahl(QStringLiteral("SELECT Count(*) FROM Verbrauchswerte WHERE Zeitschlüssel AND Von = ") + db::sql::literal(soll)) != 1)
            fehler << QStringLiteral("Von \"") + text + QStringLiteral("\" nicht gespeichert");
    }
    return fehler;
}

// The master data window on template 6, being edited, its schedule in front.
stamm::StammMaske* vorlage6(QWidget* w)
{
    auto* m = qobject_cast<stamm::StammMaske*>(w);
    if (!m) m = w->findChild<stamm::StammMaske*>();
    if (!m) return nullptr;
    if (!m->eingabemodus()) {
        for (int z = 0; z < m->zeilenAnzahl(); ++z)
            if (m->zeilenSchluessel(z) == u"6") m->zeileSetzen(z);
        m->liste()->setFocus();
        QTest::keyClick(m->liste(), Qt::Key_Return);
        QTest::qWait(20);
    }
    if (auto* reiter = m->findChild<QTabWidget*>(QStringLiteral("TabOne1"))) reiter->setCurrentIndex(1);
    QTest::qWait(20);
    return m;
}

// The template saved by F9 from the window's focus, then opened again for editing.
void vorlageSpeichern(QWidget* w)
{
    QWidget* fokus = QApplication::focusWidget();
    QTest::keyClick(fokus && w->isAncestorOf(fokus) ? fokus : w, Qt::Key_F9);
    QTest::qWait(30);
    vorlage6(w);
}

QToolButton* werkzeugKnopf(QWidget* w, const QString& name)
{
    for (QToolButton* k : w->findChildren<QToolButton*>())
        if (k->isVisible() && k->defaultAction() && k->defaultAction()->objectName() == name) return k;
    return nullptr;
}

// The schedule: month and day in their ranges, typing stored by F9, by the save tool and by a row
// change followed by F9.
QStringList dauerZellen(QWidget* w, ui::ScriptedResponder&)
{
    QStringList fehler;
    stamm::StammMaske* m = vorlage6(w);
    if (!m || !m->eingabemodus()) return {QStringLiteral("Vorlage 6 lässt sich nicht bearbeiten")};
    QAbstractItemView* v = ansichtVon(m, QStringLiteral("TDBGrid2_1"));
    const QString monate = QStringLiteral("SELECT Count(*) FROM Dauerbuchungen WHERE VorlagenNr = 6 AND Monat = %1");
    const QString tage = QStringLiteral("SELECT Count(*) FROM Dauerbuchungen WHERE VorlagenNr = 6 AND Tag = %1");
    // Row 4 holds month 5; every month is posted on the 28th.
    for (const auto& [spalte, patzer] : {std::pair{0, QStringLiteral("13")}, std::pair{0, QStringLiteral("1O0")}, std::pair{1, QStringLiteral("32")},
                                         std::pair{1, QStringLiteral("0")}}) {
        const QString alt = zellText(v, 4, spalte);
        const QString gezeigt = eingeben(v, 4, spalte, patzer);
        vorlageSpeichern(w);
        v = ansichtVon(m, QStringLiteral("TDBGrid2_1"));
        if (anzahl(monate.arg(5)) != 1 || anzahl(tage.arg(28)) != 12) fehler << QStringLiteral("\"") + patzer + QStringLiteral("\" gespeichert");
        if (gezeigt != alt) fehler << QStringLiteral("\"") + patzer + QStringLiteral("\" zeigt \"") + gezeigt + u'"';
    }
    // A day typed into the open cell and saved at once: by the key, by the tool, after a row change.
    const struct {
        const char* weg;
        int tag;
        std::function<void()> speichern;
    } wege[] = {
        {"F9", 15, [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9); }},
        {"Speichern-Werkzeug", 16, [&] {
             if (QToolButton* k = werkzeugKnopf(m, QStringLiteral("Neu"))) QTest::mouseClick(k, Qt::LeftButton);
             else fehler << QStringLiteral("kein Werkzeug Speichern");
         }},
        {"Zeilenwechsel", 17, [&] {
             klicken(v, 0, 0);
             vorlageSpeichern(w);
         }},
    };
    for (const auto& weg : wege) {
        v = ansichtVon(m, QStringLiteral("TDBGrid2_1"));
        if (QLineEdit* e = oeffnen(v, 4, 1)) {
            QTest::keyClicks(e, QString::number(weg.tag));
            weg.speichern();
            QTest::qWait(30);
        }
        if (anzahl(monate.arg(5) + QStringLiteral(" AND Tag = %1").arg(weg.tag)) != 1)
            fehler << QString::fromUtf8(weg.weg) + QStringLiteral(" speichert den getippten Tag nicht");
        vorlage6(w);
    }
    return fehler;
}

// The increase assistant: a slip in "Neuer Betrag" is refused and the proposed amount shows at
// once; the grid's rows are the proposal, held by the window until the increase is written.
int vorschlagZeilen(QWidget* d)
{
    auto* m = qobject_cast<gebaeude::MietAssistent*>(d);
    return m ? int(m->vorschlag().size()) : -1;
}

QStringList erhoehungZellen(QWidget* d, ui::ScriptedResponder&)
{
    QStringList fehler;
    auto* m = qobject_cast<gebaeude::MietAssistent*>(d);
    QAbstractItemView* v = ansichtVon(d, QStringLiteral("TDBGrid1"));
    if (!m || !v || m->vorschlag().isEmpty()) return {QStringLiteral("kein Vorschlag")};
    const vb::Currency alt = m->vorschlag()[0].NeuWert;
    const QString altText = zellText(v, 0, 7);
    for (const QString& patzer : {QStringLiteral("1O0"), QStringLiteral("abc")}) {
        const QString gezeigt = eingeben(v, 0, 7, patzer, Qt::Key_Tab);
        if (m->vorschlag().isEmpty() || m->vorschlag()[0].NeuWert != alt) fehler << QStringLiteral("Neuer Betrag \"") + patzer + QStringLiteral("\" übernommen");
        if (gezeigt != altText) fehler << QStringLiteral("Neuer Betrag \"") + patzer + QStringLiteral("\" zeigt \"") + gezeigt + u'"';
        if (QLineEdit* e = offenerEditor(v)) QTest::keyClick(e, Qt::Key_Escape);
    }
    return fehler;
}

// "Erhöhung vornehmen" writes the amount still being typed into the open cell.
QStringList erhoehungSpeichern(QWidget* d, ui::ScriptedResponder& antworten)
{
    auto* m = qobject_cast<gebaeude::MietAssistent*>(d);
    QAbstractItemView* v = ansichtVon(d, QStringLiteral("TDBGrid1"));
    if (!m || !v || m->vorschlag().isEmpty()) return {QStringLiteral("kein Vorschlag zum Erhöhen")};
    const int wohnung = m->vorschlag()[0].Nr;
    QLineEdit* e = oeffnen(v, 0, 7);
    if (!e) return {QStringLiteral("Neuer Betrag: kein Editor")};
    QTest::keyClicks(e, QStringLiteral("777"));
    antworten.clear();
    antworten.antworten = {ui::vbYes};
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("Command1_1")), Qt::LeftButton);
    QTest::qWait(50);
    if (anzahl(QStringLiteral("SELECT Count(*) FROM Belegung WHERE Art = 'I' AND Wert = 777 AND WohnungNr = %1").arg(wohnung)) != 1)
        return {QStringLiteral("Erhöhung vornehmen schreibt den getippten Betrag nicht: ") + antworten.texte().join(u'|')};
    return {};
}

// The plan figures: a slip is refused and the stored figure shows at once, a figure in the
// locale's form is stored rounded, and a figure still being typed is stored when the building is
// changed and when the dialog is closed by its frame's button.
QString planzahlen() { return inhaltVon(QStringLiteral("SELECT KontoNr, Buchungsjahr, Planzahl FROM Kontenwerte ORDER BY KontoNr, Buchungsjahr")); }

struct Planzelle {
    QString konto;
    int jahr = 0;
    QString planzahl() const
    {
        return abfrage(QStringLiteral("SELECT Planzahl FROM Kontenwerte WHERE KontoNr = %1 AND Buchungsjahr = %2").arg(db::sql::literal(konto)).arg(jahr)).toString();
    }
    // The amount stored under the building key, as the stored text has it.
    bool haelt(const QString& betrag) const
    {
        return QRegularExpression(QStringLiteral(R"((^|;)\s*-?\d+;\s*)") + QRegularExpression::escape(betrag) + QStringLiteral(R"((;|$))")).match(planzahl()).hasMatch();
    }
};

Planzelle planzelle(QAbstractItemView* v)
{
    const QString kopf = v->model()->headerData(3, Qt::Horizontal).toString();
    return {zellText(v, 0, 0), kopf.right(4).toInt()};
}

QStringList planZellen(QWidget* d, ui::ScriptedResponder&)
{
    QStringList fehler;
    QAbstractItemView* v = ansichtVon(d, QStringLiteral("TDBGrid1"));
    if (!v || v->model()->rowCount() == 0) return {QStringLiteral("keine Konten")};
    const Planzelle z = planzelle(v);
    const QString vorher = planzahlen();
    for (const QString& patzer : {QStringLiteral("1O0"), QStringLiteral("abc")}) {
        const QString alt = zellText(v, 0, 3);
        const QString gezeigt = eingeben(v, 0, 3, patzer, Qt::Key_Tab);
        if (planzahlen() != vorher) fehler << QStringLiteral("Planwert \"") + patzer + QStringLiteral("\" gespeichert");
        if (gezeigt != alt) fehler << QStringLiteral("Planwert \"") + patzer + QStringLiteral("\" zeigt \"") + gezeigt + u'"';
        if (QLineEdit* e = offenerEditor(v)) QTest::keyClick(e, Qt::Key_Escape);
    }
    eingeben(v, 0, 3, QStringLiteral("1234,567"));
    if (!z.haelt(QStringLiteral("1234.57"))) fehler << QStringLiteral("Planwert 1234,567 gespeichert als \"") + z.planzahl() + u'"';
    // A building chosen while a figure is being typed: the figure goes to the building it was
    // typed for.
    auto* gebaeude = d->findChild<QComboBox*>(QStringLiteral("TDBCombo1"));
    if (QLineEdit* e = oeffnen(v, 0, 3); e && gebaeude && gebaeude->count() > 1) {
        QTest::keyClicks(e, QStringLiteral("77"));
        QTest::mouseClick(gebaeude, Qt::LeftButton);
        if (QApplication::activePopupWidget() && tastenhilfe::popupAbwarten()) QTest::keyClick(tastenhilfe::bereitesPopup(), Qt::Key_Escape);
        QTest::keyClick(gebaeude, gebaeude->currentIndex() + 1 < gebaeude->count() ? Qt::Key_Down : Qt::Key_Up);
        QTest::qWait(50);
        if (!z.haelt(QStringLiteral("77"))) fehler << QStringLiteral("der Gebäudewechsel nimmt den getippten Planwert nicht: \"") + z.planzahl() + u'"';
    }
    return fehler;
}

QStringList planSchliessen(QWidget* d, ui::ScriptedResponder&)
{
    QAbstractItemView* v = ansichtVon(d, QStringLiteral("TDBGrid1"));
    if (!v || v->model()->rowCount() == 0) return {QStringLiteral("keine Konten")};
    const Planzelle z = planzelle(v);
    QLineEdit* e = oeffnen(v, 0, 3);
    if (!e) return {QStringLiteral("Planwert: kein Editor")};
    QTest::keyClicks(e, QStringLiteral("88"));
    d->close();   // the frame's close button
    QTest::qWait(50);
    if (!z.haelt(QStringLiteral("88"))) return {QStringLiteral("das Schließen nimmt den getippten Planwert nicht: \"") + z.planzahl() + u'"'};
    return {};
}

// The positions editor's general texts: a text still being typed is stored when the editor is
// closed by its frame's button.
QStringList texteSchliessen(QWidget* d, ui::ScriptedResponder&)
{
    QAbstractItemView* v = ansichtVon(d, QStringLiteral("TDBGrid2_0"));
    if (!v || v->model()->rowCount() == 0) return {QStringLiteral("keine Texte")};
    seiteZeigen(d, v);
    QLineEdit* e = oeffnen(v, 0, 1);
    if (!e) return {QStringLiteral("Text: kein Editor")};
    QTest::keyClicks(e, QStringLiteral("Summe der Kosten"));
    d->close();
    QTest::qWait(50);
    if (anzahl(QStringLiteral("SELECT Count(*) FROM Abrechnungspositionen WHERE [Text] = 'Summe der Kosten'")) != 1)
        return {QStringLiteral("das Schließen nimmt den getippten Text nicht")};
    return {};
}

// The passwords: the one typed into the open cell is stored by "OK".
QStringList passwortSpeichern(QWidget* d, ui::ScriptedResponder&)
{
    QAbstractItemView* v = ansichtVon(d, QStringLiteral("TDBGrid1_0"));
    if (!v) return {QStringLiteral("keine Passwörter")};
    seiteZeigen(d, v);
    const QString schluessel = QStringLiteral("SELECT Wert FROM Einstellungen WHERE Einstellung = 'FormStatus05:'");
    const QString vorher = abfrage(schluessel).toString();
    QLineEdit* e = oeffnen(v, 5, 1);
    if (!e) return {QStringLiteral("Passwort: kein Editor")};
    QTest::keyClicks(e, QStringLiteral("abc"));
    for (QPushButton* k : d->findChildren<QPushButton*>())
        if (k->text() == u"OK") QTest::mouseClick(k, Qt::LeftButton);
    QTest::qWait(50);
    const QString nachher = abfrage(schluessel).toString();
    if (nachher.isEmpty() || nachher == vorher) return {QStringLiteral("OK speichert das getippte Passwort nicht")};
    return {};
}

// A list of the list window: typing into a cell changes nothing the client file holds.
QStringList listeZellen(QWidget* w, ui::ScriptedResponder&)
{
    QAbstractItemView* v = ansichtVon(w, QString());
    if (!v || v->model()->rowCount() == 0) return {QStringLiteral("keine Zeile")};
    const QString vorher = inhaltVon(QStringLiteral("SELECT * FROM OPVorgang ORDER BY VorgangsNr"));
    QStringList fehler;
    for (int s = 0; s < v->model()->columnCount() && s < 8; ++s) {
        if (auto* t = qobject_cast<QTableView*>(v); t && t->isColumnHidden(s)) continue;
        eingeben(v, 0, s, QStringLiteral("1O0"));
        if (QLineEdit* e = offenerEditor(v)) QTest::keyClick(e, Qt::Key_Escape);
    }
    if (inhaltVon(QStringLiteral("SELECT * FROM OPVorgang ORDER BY VorgangsNr")) != vorher) fehler << QStringLiteral("Getipptes geändert");
    return fehler;
}

// The readings being entered: a slip in a meter reading is refused and the cell shows what it
// held at once; a reading still being typed is stored by "Speichern".
QStringList ablesungZellen(QWidget* d, ui::ScriptedResponder& antworten)
{
    QStringList fehler;
    auto* v = d->findChild<QTableWidget*>(QStringLiteral("TDBGrid2"));
    if (!v || v->rowCount() == 0) return {QStringLiteral("keine Ablesung")};
    const QString stand = QStringLiteral("SELECT Sum(ZählerNeu) FROM Verbrauchswerte WHERE NOT Zeitschlüssel");
    const QVariant vorher = abfrage(stand);
    for (const QString& patzer : {QStringLiteral("1O0"), QString()}) {
        const QString alt = zellText(v, 0, 4);
        const QString gezeigt = eingeben(v, 0, 4, patzer, Qt::Key_Tab);
        if (gezeigt != alt) fehler << QStringLiteral("Zähler Neu \"") + patzer + QStringLiteral("\" zeigt \"") + gezeigt + u'"';
        if (QLineEdit* e = offenerEditor(v)) QTest::keyClick(e, Qt::Key_Escape);
    }
    if (abfrage(stand) != vorher) fehler << QStringLiteral("ein Patzer ist gespeichert");
    // A reading taken, so that the readings can be saved; then one typed and saved at once.
    const double alt = QLocale(QLocale::German).toDouble(zellText(v, 0, 4));
    eingeben(v, 0, 4, QLocale(QLocale::German).toString(alt + 1, 'f', 2));
    if (QLineEdit* e = oeffnen(v, 0, 4)) {
        QTest::keyClicks(e, QLocale(QLocale::German).toString(alt + 2, 'f', 2));
        antworten.antworten = {ui::vbYes};
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("Command1_1")), Qt::LeftButton);
        QTest::qWait(50);
        if (anzahl(QStringLiteral("SELECT Count(*) FROM Verbrauchswerte WHERE NOT Zeitschlüssel AND ZählerNeu = ") + QString::number(alt + 2, 'g', 15)) != 1)
            fehler << QStringLiteral("Speichern nimmt die getippte Ablesung nicht: ") + antworten.texte().join(u'|');
    }
    antworten.clear();
    return fehler;
}

// A text cell of the first row, found by its column's heading, and the field it writes. (The letter
// templates' list opens its cells only in its editing, where the data grid holds each column to
// its field itself.)
struct Textzelle {
    QString fenster;   // the sweep's name of the window
    QString grid;
    QString kopf;
    QString tabelle, feld;
};

std::vector<Textzelle> textzellen()
{
    const QString haus = QStringLiteral("StammdatenGebäude");
    return {
        {haus, QStringLiteral("TDBGrid3_12"), QStringLiteral("Freie Umlageschlüssel"), QStringLiteral("Zusatzwerte"), QStringLiteral("Bezeichnung")},
        {haus, QStringLiteral("TDBGrid3_13"), QStringLiteral("Freie Zusatzinfos"), QStringLiteral("Zusatzwerte"), QStringLiteral("Bezeichnung")},
        {haus, QStringLiteral("TDBGrid3_15"), QStringLiteral("Info"), QStringLiteral("ZusatzwerteWohnung"), QStringLiteral("Info")},
        {haus + QStringLiteral(".OPBuchen"), QStringLiteral("TDBGrid1"), QStringLiteral("Text"), QStringLiteral("Journal"), QStringLiteral("Buchungstext")},
        {QStringLiteral("AuswertenAbrechnung.Ändern"), QStringLiteral("TDBGrid2_0"), QStringLiteral("Text"), QStringLiteral("Abrechnungspositionen"),
         QStringLiteral("Text")},
    };
}

// The cell's editor pasted past the field's size, then filled to one short of it and typed past
// it: it holds no more than the field. Esc drops it.
QStringList textzellePruefen(QWidget* fenster, const Textzelle& z)
{
    QAbstractItemView* v = ansichtVon(fenster, z.grid);
    if (!v) return {z.grid + QStringLiteral(": keine Tabelle")};
    seiteZeigen(fenster, v);
    int spalte = -1;
    for (int s = 0; s < v->model()->columnCount(); ++s)
        if (v->model()->headerData(s, Qt::Horizontal).toString().simplified() == z.kopf) spalte = s;
    if (spalte < 0 || v->model()->rowCount() == 0) return {z.grid + QStringLiteral(": keine Zelle \"") + z.kopf + u'"'};
    int groesse = 0;
    vb::weiterBeiFehler([&] { groesse = mandant().Hauptdatenbank.TableDefs().Item(z.tabelle).Fields().Item(z.feld).Size(); });
    if (groesse <= 0) return {z.grid + QStringLiteral(": das Feld ") + z.tabelle + u'.' + z.feld + QStringLiteral(" hat keine Größe")};
    QStringList fehler;
    for (const bool einfuegen : {true, false}) {
        QLineEdit* e = oeffnen(v, 0, spalte);
        if (!e) return fehler << z.grid + QStringLiteral(": kein Editor in \"") + z.kopf + u'"';
        QApplication::clipboard()->setText(QString(einfuegen ? groesse + 10 : groesse - 1, u'1'));
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        if (!einfuegen) QTest::keyClicks(e, QStringLiteral("234"));
        if (e->text().size() > groesse)
            fehler << z.grid + u'/' + z.kopf + QStringLiteral(" hält ") + QString::number(e->text().size()) + QStringLiteral(" Zeichen ")
                          + (einfuegen ? QStringLiteral("eingefügt") : QStringLiteral("getippt")) + QStringLiteral(", das Feld ") + z.tabelle + u'.' + z.feld
                          + u' ' + QString::number(groesse);
        QTest::keyClick(e, Qt::Key_Escape);
        QTest::qWait(10);
    }
    return fehler;
}

// The booking window's balance grids with a booking of seven digits (the bank's last booking made
// one of 1.190.000,00 to account 4200, the journal read again by Ctrl+R and the row clicked): each
// figure of both grids is drawn whole where the grid has the room. The booking is put back.
QStringList saldenZellen(QWidget* w, ui::ScriptedResponder&)
{
    const QStringList felder = {QStringLiteral("Gegenkonto"), QStringLiteral("UStKonto"), QStringLiteral("Brutto"),
                                QStringLiteral("Netto"), QStringLiteral("UStBetrag"), QStringLiteral("EA")};
    const QList<QVariant> neu = {QStringLiteral("4200"), QVariant(), 1190000, 1190000, 0, true};
    QList<QVariant> alt;
    // The bank's last booking made the one of seven digits, and back again.
    auto tauschen = [&](bool hin) {
        vb::weiterBeiFehler([&] {
            db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
                QStringLiteral("SELECT * FROM Journal WHERE LfdNr = (SELECT Max(LfdNr) FROM Journal WHERE Ausgangskonto = '1200')"), db::dbOpenDynaset);
            if (rs.Eof()) return;
            rs.Edit();
            for (int i = 0; i < felder.size(); ++i) {
                if (hin) alt << rs.Fields(felder[i]).Value();
                rs.Fields(felder[i]).setValue(hin ? neu[i] : alt[i]);
            }
            rs.Update();
        });
    };
    tauschen(true);
    if (alt.size() != felder.size()) return {QStringLiteral("keine Buchung der Bank")};
    QStringList fehler;
    QAbstractItemView* v = ansichtVon(w, QStringLiteral("TDBGrid1"));
    if (!v) fehler << QStringLiteral("kein Journal");
    else {
        v->setFocus();
        QTest::keyClick(v, Qt::Key_R, Qt::ControlModifier);
        QTest::qWait(50);
        v = ansichtVon(w, QStringLiteral("TDBGrid1"));
        while (v->model()->canFetchMore({})) v->model()->fetchMore({});
        bool gefunden = false;
        for (int z = v->model()->rowCount() - 1; z >= 0 && !gefunden; --z)
            for (int s = 0; s < v->model()->columnCount() && !gefunden; ++s)
                if (zellText(v, z, s) == u"1.190.000,00") {
                    klicken(v, z, s);
                    gefunden = true;
                }
        if (!gefunden) fehler << QStringLiteral("die Buchung steht nicht im Journal");
        QTest::qWait(30);
        int zahlen = 0;
        for (int seite = 0; seite < 2; ++seite) {
            auto* t = w->findChild<QTableWidget*>(QStringLiteral("TKonto%1").arg(seite));
            if (!t || !t->isVisible()) {
                fehler << QStringLiteral("TKonto%1: nicht zu sehen").arg(seite);
                continue;
            }
            const auto gezeigt = zellbild::gezeigt(t);
            for (int z = 0; z < t->rowCount(); ++z)
                for (int s = 1; s < t->columnCount(); ++s) {
                    const QString text = t->item(z, s) ? t->item(z, s)->text() : QString();
                    if (text.isEmpty()) continue;
                    ++zahlen;
                    if (gezeigt.value({z, s}) != text)
                        fehler << QStringLiteral("TKonto%1 %2/%3: \"%4\" gezeigt als \"%5\"")
                                      .arg(seite)
                                      .arg(t->item(z, 0)->text(), t->horizontalHeaderItem(s)->text(), text, gezeigt.value({z, s}));
                }
        }
        if (zahlen < 4) fehler << QStringLiteral("nur %1 Zahlen in den Salden").arg(zahlen);
    }
    tauschen(false);
    return fehler;
}

std::vector<Fall> faelle()
{
    const QString haus = QStringLiteral("StammdatenGebäude");
    return {
        {QStringLiteral("Vorlagen, Dauerbuchung"), QStringLiteral("StammdatenVorlagen"),
         {{QStringLiteral("TDBGrid2_1"), QStringLiteral("SELECT Count(*) FROM Dauerbuchungen WHERE VorlagenNr = 6"),
           QStringLiteral("Umschalt/Strg/Alt+Entf"), QString(), vorlageSpeichern, 2, 0}},
         [](QWidget* w) { vorlage6(w); }, dauerZellen},
        {QStringLiteral("Gebäude, Zusatzwerte und Briefhistorien"), haus,
         {{QStringLiteral("TDBGrid3_14"), QStringLiteral("SELECT Count(*) FROM ZusatzwerteWohnung"), QString(), QString(), {}, 0, 1},
          {QStringLiteral("TDBGrid3_15"), QStringLiteral("SELECT Count(*) FROM ZusatzwerteWohnung"), QString(), QString(), {}, 0, 1},
          {QStringLiteral("TDBGrid3_12"), QStringLiteral("SELECT Count(*) FROM Zusatzwerte WHERE Art = 'U'"), QStringLiteral("Umschalt/Strg/Alt+Entf"),
           QStringLiteral("Möchten Sie die Zusatzwerte: "), {}, 0, 0},
          {QStringLiteral("TDBGrid3_13"), QStringLiteral("SELECT Count(*) FROM Zusatzwerte WHERE Art = 'I'"), QStringLiteral("Umschalt/Strg/Alt+Entf"),
           QStringLiteral("Möchten Sie die Zusatzwerte: "), {}, 0, 0},
          {QStringLiteral("TDBGrid3_18"), QStringLiteral("SELECT Count(*) FROM Briefhistorie"), QStringLiteral("Umschalt/Strg/Alt+Entf"), QString(), {}, 0, 1},
          {QStringLiteral("TDBGrid3_19"), QStringLiteral("SELECT Count(*) FROM Briefhistorie"), QStringLiteral("Umschalt/Strg/Alt+Entf"), QString(), {}, 0, 1}},
         [](QWidget* w) {
             // A flat with values of its own, the first of the list.
             if (auto* reiter = w->findChild<QTabWidget*>(QStringLiteral("C1Tab1"))) reiter->setCurrentIndex(2);
             QTest::qWait(30);
         },
         [](QWidget* w, ui::ScriptedResponder&) {
             QStringList fehler;
             // A key value that is no number is refused; the stored value shows.
             QAbstractItemView* v = ansichtVon(w, QStringLiteral("TDBGrid3_14"));
             seiteZeigen(w, v);
             if (!v || v->model()->rowCount() == 0) return QStringList{QStringLiteral("TDBGrid3_14: keine Zeile")};
             const QString alt = zellText(v, 0, 1);
             const QVariant vorher = abfrage(QStringLiteral("SELECT Sum(Wert) FROM ZusatzwerteWohnung"));
             const QString gezeigt = eingeben(v, 0, 1, QStringLiteral("1O0"), Qt::Key_Tab);
             if (abfrage(QStringLiteral("SELECT Sum(Wert) FROM ZusatzwerteWohnung")) != vorher) fehler << QStringLiteral("\"1O0\" gespeichert");
             if (gezeigt != alt) fehler << QStringLiteral("\"1O0\" zeigt \"") + gezeigt + u'"';
             if (QLineEdit* e = offenerEditor(v)) QTest::keyClick(e, Qt::Key_Escape);
             return fehler;
         }},
        {QStringLiteral("Wechsel der Mieter-Belegung"), haus + QStringLiteral(".Belegungswechsel"),
         {{QStringLiteral("TDBGrid2"), QStringLiteral("SELECT Count(*) FROM Belegung"), QStringLiteral("Umschalt/Strg/Alt+Entf"), QString(), {}, 0, 0}},
         {}, belegungZellen},
        {QStringLiteral("Zeitabhängige Umlagewerte"), haus + QStringLiteral(".Zeitumlagen"),
         {{QStringLiteral("TDBGrid2"), QStringLiteral("SELECT Count(*) FROM Verbrauchswerte WHERE Zeitschlüssel"), QStringLiteral("Umschalt/Strg/Alt+Entf"), QString(), {}, 0, 2}},
         {}, zeitwertZellen},
        {QStringLiteral("Verbrauchswerte, Ablesungen und Zeiträume"), haus + QStringLiteral(".Verbrauchswerte"),
         {{QStringLiteral("TDBGrid3"), QStringLiteral("SELECT Count(*) FROM Verbrauchswerte WHERE NOT Zeitschlüssel"), QStringLiteral("Umschalt/Strg/Alt+Entf"),
           QStringLiteral("Möchten Sie die Verbrauchswerte für:"), {}, 0, 0}},
         [](QWidget* d) {
             if (auto* aendern = d->findChild<QPushButton*>(QStringLiteral("EingabeModus_1")); aendern && aendern->isEnabled())
                 QTest::mouseClick(aendern, Qt::LeftButton);
             QTest::qWait(30);
         },
         ablesungZellen},
        {QStringLiteral("Brieftexte"), QStringLiteral("OPMahnwesen.OPBrief"),
         {{QStringLiteral("TDBGrid1"), QStringLiteral("SELECT Count(*) FROM Briefvorlagen"), QStringLiteral("Umschalt/Strg/Alt+Entf"), QString(), {}, 0, 1}},
         {}, {}},
        {QStringLiteral("Automatische OP-Buchungen"), haus + QStringLiteral(".OPBuchen"),
         {{QStringLiteral("TDBGrid1"), QStringLiteral("SELECT Count(*) FROM Journal"), QString(), QString(), {}, 0, 2}},
         [](QWidget* d) {
             for (const QString& wahl : {QStringLiteral("&Zahlungsbuchungen"), QStringLiteral("Hausgeld")})
                 for (QRadioButton* r : d->findChildren<QRadioButton*>())
                     if (r->text() == wahl) QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
             auto* zeitraum = d->findChild<QComboBox*>(QStringLiteral("TDBCombo1_2"));
             zeitraum->setFocus();
             while (zeitraum->currentIndex() < 1) QTest::keyClick(zeitraum, Qt::Key_Down);
             QTest::qWait(20);
         },
         [](QWidget* d, ui::ScriptedResponder& antworten) {
             // The grid takes the amount as typed; the posting run refuses it and posts nothing.
             QStringList fehler;
             QAbstractItemView* v = ansichtVon(d, QStringLiteral("TDBGrid1"));
             if (!v || v->model()->rowCount() == 0) return QStringList{QStringLiteral("kein Vorschlag")};
             const int vorher = anzahl(QStringLiteral("SELECT Count(*) FROM Journal"));
             eingeben(v, 0, 7, QStringLiteral("1O0"));
             antworten.clear();
             antworten.antworten = {ui::vbYes};
             if (auto* buchen = d->findChild<QPushButton*>(QStringLiteral("Buchen")); buchen && buchen->isEnabled())
                 QTest::mouseClick(buchen, Qt::LeftButton);
             else
                 for (QPushButton* k : d->findChildren<QPushButton*>())
                     if (k->text() == u"Buchen" && k->isEnabled()) QTest::mouseClick(k, Qt::LeftButton);
             QTest::qWait(50);
             if (anzahl(QStringLiteral("SELECT Count(*) FROM Journal")) != vorher) fehler << QStringLiteral("\"1O0\" wird gebucht");
             const QStringList texte = antworten.texte();
             if (std::none_of(texte.begin(), texte.end(), [](const QString& t) { return t.startsWith(QStringLiteral("Bei der automatischen Verbuchung sind Fehler aufgetreten!")); }))
                 fehler << QStringLiteral("keine Meldung: ") + antworten.texte().join(u'|');
             antworten.clear();
             return fehler;
         }},
        {QStringLiteral("Erhöhungs-Assistent"), haus + QStringLiteral(".Erhöhen"),
         {{QStringLiteral("TDBGrid1"), QString(), QString(), QString(), {}, 0, 7, vorschlagZeilen}},
         [](QWidget* d) {
             // Five per cent give the flat a new amount.
             QTest::mouseClick(d->findChild<QWidget*>(QStringLiteral("TDBNumber1_0")), Qt::LeftButton);
             QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
             QTest::qWait(20);
         },
         erhoehungZellen, erhoehungSpeichern},
        {QStringLiteral("Planzahlen"), QStringLiteral("AuswertenWirtschaftsplan.Planzahlen"),
         {{QStringLiteral("TDBGrid1"), QStringLiteral("SELECT Count(*) FROM Kontenwerte"), QString(), QString(), {}, 0, 3, {}, planzahlen}},
         {}, planZellen, planSchliessen},
        {QStringLiteral("Abrechnungspositionen, Allgemeine Texte"), QStringLiteral("AuswertenAbrechnung.Ändern"),
         {{QStringLiteral("TDBGrid2_0"), QStringLiteral("SELECT Count(*) FROM Abrechnungspositionen"), QString(), QString(), {}, 0, 1, {},
           [] { return inhaltVon(QStringLiteral("SELECT Nr, [Text] FROM Abrechnungspositionen ORDER BY Nr")); }}},
         {}, {}, texteSchliessen},
        {QStringLiteral("Passwörter"), QStringLiteral("OptionenAllgemeines"),
         {{QStringLiteral("TDBGrid1_0"), QStringLiteral("SELECT Count(*) FROM Einstellungen"), QString(), QString(), {}, 1, 1, {},
           [] { return inhaltVon(QStringLiteral("SELECT Einstellung, Wert FROM Einstellungen WHERE Einstellung LIKE 'FormStatus*' ORDER BY Einstellung")); }}},
         {}, {}, passwortSpeichern},
        {QStringLiteral("Buchungsfenster, Salden"), QStringLiteral("BuchenBearbeiten"), {}, {}, saldenZellen},
        {QStringLiteral("Zahlungsverkehr, Liste"), QStringLiteral("OPZahlungsverkehr"),
         {{QString(), QStringLiteral("SELECT Count(*) FROM OPVorgang"), QString(), QString(), {}, 0, 1, {},
           [] { return inhaltVon(QStringLiteral("SELECT * FROM OPVorgang ORDER BY VorgangsNr")); }}},
         {}, listeZellen},
    };
}

} // namespace

TEST_F(Gitterschau, EntfLoeschtNurWasDieTasteLoeschtUndGetippteZellenWerdenGespeichertOderAbgelehnt)
{
    // Every flat has a letter in its history, as the buildings have.
    mandant().Hauptdatenbank.Execute(QStringLiteral("INSERT INTO Briefhistorie (Kategorie, Verfasser, Datum, Bemerkung, HistorieArt, WohnungNr)"
                                                    " SELECT 'Information', 'Sommer', #1/15/2026#, 'Ablesetermin', 'W', Nr FROM Wohnung"),
                                     db::dbFailOnError);
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    const std::vector<fensterliste::Fenster> alle = fensterliste::alle();
    QStringList fehler, offen;
    // A window a key opens that the grid's rules do not give (a modal one would stop the sweep) is
    // a finding, and closed.
    QPointer<QWidget> imTest;
    bool laeuft = false;
    QStringList fremde;
    QTimer waechter;
    waechter.setInterval(200);
    QObject::connect(&waechter, &QTimer::timeout, [&] {
        QWidget* m = QApplication::activeModalWidget();
        if (!laeuft || !m || m == imTest || !m->isVisible()) return;
        fremde << fensterliste::dialogName(m);
        if (auto* d = qobject_cast<QDialog*>(m)) d->reject();
        else m->close();
    });
    waechter.start();
    for (const Fall& fall : faelle()) {
        SCOPED_TRACE(fall.was.toStdString());
        const auto eintrag = std::find_if(alle.begin(), alle.end(), [&](const fensterliste::Fenster& e) { return e.name == fall.fenster; });
        ASSERT_NE(eintrag, alle.end()) << fall.fenster.toStdString();
        QStringList befunde;
        auto pruefen = [&](QWidget* w) {
            laeuft = true;
            if (fall.vorher) fall.vorher(w);
            for (const Textzelle& z : textzellen())
                if (z.fenster == fall.fenster) befunde << textzellePruefen(w, z);
            if (fall.zellen) befunde << fall.zellen(w, *antworten);
            for (const Gitter& g : fall.gitter) befunde << loeschen(w, g, *antworten);
            if (fall.zuletzt) befunde << fall.zuletzt(w, *antworten);
            // The window is left as the user leaves it: an edit under way cancelled.
            antworten->antworten = {ui::vbNo, ui::vbNo};
            laeuft = false;
        };
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        bool dialog = false;
        fremde.clear();
        const fensterliste::Geoeffnet g = fensterliste::oeffnen(f, *eintrag, [&](QWidget* m) {
            dialog = true;
            imTest = m;
            pruefen(m);
        });
        imTest = nullptr;
        for (const QString& d : fremde) befunde << QStringLiteral("öffnet ") + d;
        if (!dialog && g.fenster && g.fenster->widget()) pruefen(g.fenster->widget());
        else if (!dialog) befunde << QStringLiteral("kein Fenster");
        for (const QString& b : befunde) (kNochOffen.contains(fall.was) ? offen : fehler) << fall.was + QStringLiteral(": ") + b;
        for (QMdiSubWindow* sw : f.mdiArea()->subWindowList()) sw->close();
        QTest::qWait(30);
        antworten->clear();
    }
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
    if (!offen.isEmpty()) std::cout << "Noch offen (andere Arbeit):\n" << offen.join(u'\n').toStdString() << std::endl;
}
