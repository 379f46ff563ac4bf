// The type-ahead sweep: in every work window of the sweep's list, each list shown is clicked on its
// first row and a letter typed that another row starts with. Where the highlight moves, the window
// must show what a click on that row shows: its fields, its other lists and the texts its print
// dialog offers ("Aktuelles Konto -> …").
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include "fensterliste.h"
#include "tastenhilfe.h"
#include "mainwindow/mdiform1.h"
#include "platform/ui/tdbgrid.h"

using namespace hauptfenster;
using fensterliste::Beispielmandant;

namespace {

using Buchstabenschau = Beispielmandant;

// The windows where a typed letter moves to a row whose record shows otherwise: the sweep must find
// a list there that does so, or it proves nothing.
const QStringList kMitDatensatz = {QStringLiteral("AuswertenKontoblatt"), QStringLiteral("StammdatenKonten"),
                                   QStringLiteral("StammdatenGebäude"), QStringLiteral("BuchenBearbeiten")};

QString zellText(QTableView* v, int z, int s) { return v->model()->index(z, s).data().toString(); }

// What a table shows: its row count and the texts of its first rows in the columns shown.
QStringList tabelle(QTableView* v)
{
    QStringList r{QStringLiteral("%1 Zeilen").arg(v->model()->rowCount())};
    for (int z = 0; z < std::min(v->model()->rowCount(), 25); ++z) {
        QStringList zeile;
        for (int s = 0; s < v->model()->columnCount(); ++s)
            if (!v->isColumnHidden(s)) zeile << zellText(v, z, s);
        r << zeile.join(u'|');
    }
    return r;
}

// Every text the window shows outside the list `ausser`: fields, labels, choices and other lists,
// also those on the pages of its tabs not shown at present.
QStringList anzeige(QWidget* fenster, QWidget* ausser)
{
    QStringList r;
    for (QWidget* w : fenster->findChildren<QWidget*>()) {
        if (w->isHidden() || w == ausser || ausser->isAncestorOf(w)) continue;
        const QString wer = QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName() + QStringLiteral(": ");
        if (auto* l = qobject_cast<QLabel*>(w)) r << wer + l->text();
        else if (auto* e = qobject_cast<QLineEdit*>(w)) r << wer + e->text();
        else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) r << wer + s->text();
        else if (auto* c = qobject_cast<QComboBox*>(w)) r << wer + c->currentText();
        else if (auto* t = qobject_cast<QTextEdit*>(w)) r << wer + t->toPlainText();
        else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) r << wer + p->toPlainText();
        else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) r << wer + (b->isChecked() ? u'x' : u'o');
        else if (auto* v = qobject_cast<QTableView*>(w)) r << wer + tabelle(v).join(u'/');
    }
    return r;
}

// The texts of the dialog the window's "Drucken" opens, closed again by Esc; empty without one.
QStringList druckdialog(QWidget* fenster)
{
    QAction* drucken = nullptr;
    for (QAction* a : fenster->findChildren<QAction*>(QStringLiteral("Drucken")))
        if (a->isEnabled() && a->isVisible()) drucken = a;
    if (!drucken) return {};
    QStringList r;
    QTimer waechter;
    waechter.setInterval(40);
    QObject::connect(&waechter, &QTimer::timeout, [&] {
        if (QWidget* p = QApplication::activePopupWidget()) {
            // Closed once it is there as the user has it.
            if (p == tastenhilfe::bereitesPopup()) QTest::keyClick(p, Qt::Key_Escape);
            return;
        }
        QWidget* m = QApplication::activeModalWidget();
        if (!m || !m->isVisible()) return;
        waechter.stop();
        for (QAbstractButton* b : m->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isCheckable()) r << b->text();
        QPointer<QWidget> pm(m);
        QTest::keyClick(m, Qt::Key_Escape);
        QTest::qWait(30);
        if (pm && pm->isVisible())
            if (auto* d = qobject_cast<QDialog*>(pm.data())) d->reject();
    });
    waechter.start();
    drucken->trigger();
    QTest::qWait(60);
    waechter.stop();
    return r;
}

// The window as the user sees it, and back where he was after the print dialog closed.
QStringList zustand(QWidget* fenster, QWidget* liste)
{
    QStringList r = anzeige(fenster, liste);
    const QPointer<QWidget> fokus = QApplication::focusWidget();
    for (const QString& t : druckdialog(fenster)) r << QStringLiteral("Druckdialog: ") + t;
    fenster->window()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(fenster->window()));
    if (fokus) fokus->setFocus(Qt::ActiveWindowFocusReason);
    QTest::qWait(10);
    return r;
}

void klicken(QTableView* v, int z, int s)
{
    const QModelIndex i = v->model()->index(z, s);
    v->scrollTo(i);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
    QTest::qWait(30);
}

QString unterschiede(const QStringList& soll, const QStringList& ist)
{
    QStringList r;
    for (int i = 0; i < std::max(soll.size(), ist.size()); ++i)
        if (soll.value(i) != ist.value(i)) r << QStringLiteral("  Klick: ") + soll.value(i) + QStringLiteral("\n  Taste: ") + ist.value(i);
    return r.join(u'\n');
}

struct Ergebnis {
    bool bewegt = false;        // a typed letter moved the highlight
    bool datensatz = false;     // and the window shows another record at the new row
};

// Types into the list at its first row, column by column, until a letter moves the highlight; then
// compares the window with what a click on the row reached shows.
Ergebnis pruefen(QWidget* fenster, ui::TDBGrid* g, const QString& wo, QStringList& fehler)
{
    Ergebnis e;
    QTableView* v = g->ansicht();
    QAbstractItemModel* m = v->model();
    if (m->rowCount() < 2) return e;
    int versuche = 0;
    for (int s = 0; s < m->columnCount() && versuche < 3 && !e.bewegt; ++s) {
        if (v->isColumnHidden(s)) continue;
        ++versuche;
        klicken(v, 0, s);
        if (v->currentIndex().row() != 0) continue;
        const QString erste = zellText(v, 0, s);
        // A letter another row starts with; where all start alike, the first row's twice: the
        // second finds the next row.
        QString gesucht, gleich;
        for (int z = 1; z < std::min(m->rowCount(), 200) && gesucht.isEmpty(); ++z) {
            const QString t = zellText(v, z, s);
            if (t.isEmpty() || !t[0].isLetterOrNumber()) continue;
            if (erste.isEmpty() || t[0].toLower() != erste[0].toLower()) gesucht = t.left(1);
            else gleich = t.left(1) + t.left(1);
        }
        if (gesucht.isEmpty()) gesucht = gleich;
        if (gesucht.isEmpty()) continue;
        QWidget* fokus = QApplication::focusWidget();
        if (!fokus || !g->isAncestorOf(fokus)) continue;
        const QStringList vorher = zustand(fenster, g);
        fokus = QApplication::focusWidget();
        if (!fokus || !g->isAncestorOf(fokus)) continue;
        QTest::keyClicks(fokus, gesucht);
        QTest::qWait(30);
        const int ziel = v->currentIndex().row();
        if (ziel <= 0) continue;
        e.bewegt = true;
        const QString was = wo + u'/' + g->objectName() + QStringLiteral(" Spalte ") + g->spalte(s)->Caption() + QStringLiteral(", \"")
                            + gesucht + QStringLiteral("\" -> ") + zellText(v, ziel, s);
        const QStringList getippt = zustand(fenster, g);
        // A click on a merged block reaches its first row, so the row reached is clicked where
        // it has a cell of its own.
        int eigene = s;
        for (int c = 0; c < m->columnCount() && v->rowSpan(ziel, eigene) > 1; ++c)
            if (!v->isColumnHidden(c)) eigene = c;
        klicken(v, 0, eigene);
        klicken(v, ziel, eigene);
        const QStringList geklickt = zustand(fenster, g);
        e.datensatz = geklickt != vorher;
        if (getippt != geklickt) fehler << was + QStringLiteral(": das Fenster zeigt nicht die Zeile, auf der die Markierung steht\n")
                                               + unterschiede(geklickt, getippt);
    }
    return e;
}

} // namespace

TEST_F(Buchstabenschau, EinGetippterBuchstabeBringtDenDatensatzMitDerMarkierung)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    QMdiArea* mdi = f.mdiArea();
    QStringList fehler, gefunden;
    for (const fensterliste::Fenster& e : fensterliste::alle()) {
        if (!e.werkzeug.isEmpty() || e.weg) continue;
        SCOPED_TRACE(e.name.toStdString());
        const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, e, {}).fenster;
        if (!sw || !sw->widget()) {
            for (QMdiSubWindow* w : mdi->subWindowList()) w->close();
            continue;
        }
        QWidget* fenster = sw->widget();
        for (ui::TDBGrid* g : fenster->findChildren<ui::TDBGrid*>()) {
            if (!sw || !g->isVisible() || !g->isEnabled() || g->AllowUpdate()) continue;
            const Ergebnis r = pruefen(fenster, g, e.name, fehler);
            if (r.datensatz) gefunden << e.name;
        }
        antworten->clear();
        for (QMdiSubWindow* w : mdi->subWindowList()) w->close();
        QTest::qWait(20);
    }
    for (const QString& name : kMitDatensatz)
        EXPECT_TRUE(gefunden.contains(name)) << name.toStdString() << ": keine Liste, deren Buchstabe einen anderen Datensatz zeigt";
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}
