// The key sweep: in every work window of the sweep's list, in browse mode and with an entry open,
// every tool's key and every field label's access key is pressed twice from the window's own
// focus. A tool that is enabled and shown runs; otherwise a label's key puts the focus in its
// field (only an enabled one); no menu of the main window opens either time, unless the key's
// field or tool is disabled: then the menu title with its letter opens, each time.
// And the tool key sweep: every tool's key pressed from a text field of the window and from a
// list's filter cell, in the work windows and in the dialogs that have tools. Wherever a dialog
// opens, an Alt letter that none of its controls has leaves its text field as it was.
// And the room sweep: at the main window sizes a user's screen has, every input on every page of
// every work window lies within the part of the window that is seen, and the booking window's
// journal takes its upper half.
//
// Pictures of every window the room sweep opens, at both sizes:
//   TORVALA_BILDSCHIRMFOTOS=/tmp/tasten build/tests/app/test_app --gtest_filter='Tastenschau.*Raum*'
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDialog>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QHeaderView>
#include <QTableView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include "fensterliste.h"
#include "tastenhilfe.h"
#include "mainwindow/mdiform1.h"
#include "platform/ui/tdbcombo.h"
#include "platform/ui/tdbgrid.h"
#include "core/programm.h"
#include "reports/window/druckll.h"

using namespace hauptfenster;
using fensterliste::Beispielmandant;
using tastenhilfe::menueOffen;
using tastenhilfe::menueSchliessen;

namespace {

using Tastenschau = Beispielmandant;

QString fotoOrdner() { return qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS"); }

// Tools that end the window or remove data: their keys are left out.
const QStringList kNichtGedrueckt = {QStringLiteral("Schließen"), QStringLiteral("Löschen"), QStringLiteral("Ende")};

bool gezeigtIn(QWidget* fenster, QWidget* w) { return w && (w == fenster || fenster->isAncestorOf(w)) && w->isVisible(); }

// A tool that takes its key now: enabled, and shown on a band of the window.
QAction* bereitesWerkzeug(QWidget* fenster, const QKeySequence& taste)
{
    for (QAction* a : fenster->findChildren<QAction*>()) {
        if (!a->isEnabled() || !a->isVisible() || a->isSeparator() || !a->shortcuts().contains(taste)) continue;
        for (QObject* o : a->associatedObjects())
            if (gezeigtIn(fenster, qobject_cast<QWidget*>(o))) return a;
    }
    return nullptr;
}

// The enabled fields whose labels carry the key, and the frames with the key that hold one.
QList<QWidget*> felderZurTaste(QWidget* fenster, const QKeySequence& taste)
{
    QList<QWidget*> r;
    for (QLabel* l : fenster->findChildren<QLabel*>()) {
        QWidget* feld = l->buddy();
        if (feld && l->isVisible() && feld->isVisible() && feld->isEnabled() && QKeySequence::mnemonic(l->text()) == taste) r << feld;
    }
    for (QGroupBox* g : fenster->findChildren<QGroupBox*>()) {
        if (!g->isVisible() || QKeySequence::mnemonic(g->title()) != taste) continue;
        for (QWidget* w : g->findChildren<QWidget*>())
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                r << g;
                break;
            }
    }
    return r;
}

// A label or frame of the window shown with the key, whatever the state of its field.
bool eigeneTaste(QWidget* fenster, const QKeySequence& taste)
{
    for (QLabel* l : fenster->findChildren<QLabel*>())
        if (l->buddy() && l->isVisible() && QKeySequence::mnemonic(l->text()) == taste) return true;
    for (QGroupBox* g : fenster->findChildren<QGroupBox*>())
        if (g->isVisible() && QKeySequence::mnemonic(g->title()) == taste) return true;
    return false;
}

// Every key the window has: its tools' keys and its labels' access keys.
QList<QKeySequence> tastenDes(QWidget* fenster)
{
    QList<QKeySequence> r;
    for (QAction* a : fenster->findChildren<QAction*>())
        if (!kNichtGedrueckt.contains(a->objectName()))
            for (const QKeySequence& s : a->shortcuts())
                if (!r.contains(s)) r << s;
    for (QLabel* l : fenster->findChildren<QLabel*>())
        if (const QKeySequence s = QKeySequence::mnemonic(l->text()); l->buddy() && !s.isEmpty() && !r.contains(s)) r << s;
    for (QGroupBox* g : fenster->findChildren<QGroupBox*>())
        if (const QKeySequence s = QKeySequence::mnemonic(g->title()); !s.isEmpty() && !r.contains(s)) r << s;
    return r;
}

// The tools shown and enabled: what changes when a tool opens an entry or ends one.
QStringList werkzeugZustand(QWidget* fenster)
{
    QStringList r;
    for (QAction* a : fenster->findChildren<QAction*>())
        if (!a->objectName().isEmpty() && a->isVisible()) r << a->objectName() + (a->isEnabled() ? u'+' : u'-');
    return r;
}

// Where the window's parts stand: a tool that only rearranges them (a chart zoomed) shows so.
QList<QRect> anordnung(QWidget* fenster)
{
    QList<QRect> r;
    for (QWidget* w : fenster->findChildren<QWidget*>())
        if (w->isVisible()) r << QRect(w->mapTo(fenster, QPoint(0, 0)), w->size());
    return r;
}

struct Wirkung {
    bool ausgeloest = false;   // the tool's action ran
    bool dialog = false;       // a modal window came up (closed again by Esc)
    bool menue = false;
};

// The keys a dialog's controls have: its labels', buttons', frames', tabs' and tools' keys.
QList<QKeySequence> dialogTasten(QWidget* dialog)
{
    QList<QKeySequence> r;
    for (QLabel* l : dialog->findChildren<QLabel*>()) r << QKeySequence::mnemonic(l->text());
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) r << QKeySequence::mnemonic(b->text()) << b->shortcut();
    for (QGroupBox* g : dialog->findChildren<QGroupBox*>()) r << QKeySequence::mnemonic(g->title());
    for (QTabBar* t : dialog->findChildren<QTabBar*>())
        for (int i = 0; i < t->count(); ++i) r << QKeySequence::mnemonic(t->tabText(i));
    for (QAction* a : dialog->findChildren<QAction*>()) r << a->shortcuts() << QKeySequence::mnemonic(a->text());
    return r;
}

// In a dialog that came up: an Alt letter none of its controls has, pressed in its first text
// field, is no typing, however the dialog was opened. Empty when it holds, else what was typed.
QString altBuchstabeImDialog(QWidget* dialog)
{
    QLineEdit* feld = nullptr;
    for (QLineEdit* e : dialog->findChildren<QLineEdit*>()) {
        // A field that takes a letter: a number or date input, one with a validator or one that is
        // full would refuse it anyway. An editable box's line is typing.
        if (!e->isVisible() || !e->isEnabled() || e->isReadOnly() || e->window() != dialog || qobject_cast<QAbstractSpinBox*>(e->parentWidget())
            || e->validator() || e->text().size() >= e->maxLength())
            continue;
        feld = e;
        break;
    }
    if (!feld) return {};
    const QList<QKeySequence> belegt = dialogTasten(dialog);
    Qt::Key frei = Qt::Key_unknown;
    for (const Qt::Key k : {Qt::Key_Q, Qt::Key_J, Qt::Key_Y, Qt::Key_X, Qt::Key_W, Qt::Key_V, Qt::Key_K})
        if (!belegt.contains(QKeySequence(Qt::AltModifier | k))) {
            frei = k;
            break;
        }
    if (frei == Qt::Key_unknown) return {};
    QWidget* ziel = qobject_cast<QComboBox*>(feld->parentWidget()) ? feld->parentWidget() : feld;
    ziel->setFocus(Qt::MouseFocusReason);
    if (!ziel->hasFocus() && !feld->hasFocus()) return {};
    const QString vorher = feld->text();
    QTest::keyClick(QApplication::focusWidget(), frei, Qt::AltModifier);
    if (feld->text() == vorher) return {};
    const QString getippt = feld->text();
    feld->setText(vorher);
    return QKeySequence(Qt::AltModifier | frei).toString(QKeySequence::PortableText) + QStringLiteral(" im Dialog ") + fensterliste::dialogName(dialog)
           + QStringLiteral(": das Feld ") + feld->objectName() + QStringLiteral(" bekommt \"") + getippt + u'"';
}

// Runs tun while every modal window and pop-up menu that comes up is closed by Esc; true when
// one came up. menue: a menu of the main window's menu bar was among them. dialogFehler: each
// dialog is first looked at by altBuchstabeImDialog.
bool mitWaechter(const std::function<void()>& tun, bool* menue = nullptr, QStringList* dialogFehler = nullptr)
{
    bool dialog = false;
    QList<QPointer<QWidget>> gesehen;
    // A dialog open already (the one whose keys are pressed) is none that came up.
    const QPointer<QWidget> schonOffen = QApplication::activeModalWidget();
    int unaktiv = 0;
    QTimer waechter;
    waechter.setInterval(40);
    QObject::connect(&waechter, &QTimer::timeout, [&] {
        if (QWidget* p = QApplication::activePopupWidget()) {
            // Closed once it is there as the user has it.
            if (p != tastenhilfe::bereitesPopup()) return;
            if (menue && qobject_cast<QMenuBar*>(p->parentWidget())) *menue = true;
            dialog = true;
            QPointer<QWidget> pp(p);
            QTest::keyClick(p, Qt::Key_Escape);
            QTest::qWait(20);
            if (pp && pp->isVisible()) pp->close();
            return;
        }
        QWidget* m = QApplication::activeModalWidget();
        if (!m || !m->isVisible() || m == schonOffen) return;
        dialog = true;
        QPointer<QWidget> pm(m);
        if (dialogFehler && !gesehen.contains(pm)) {
            // Looked at once it is the active window, as a user sees it; the test platform gives a
            // dialog its activation a moment after it shows, or not at all.
            if (QApplication::activeWindow() != m && ++unaktiv < 10) {
                m->activateWindow();
                return;
            }
            gesehen << pm;
            if (const QString f = altBuchstabeImDialog(m); !f.isEmpty()) *dialogFehler << f;
        }
        if (!pm || !pm->isVisible()) return;
        QTest::keyClick(m, Qt::Key_Escape);
        QTest::qWait(30);
        if (pm && pm->isVisible())
            if (auto* d = qobject_cast<QDialog*>(pm.data())) d->reject();
        if (pm && pm->isVisible()) pm->close();
    });
    waechter.start();
    tun();
    QTest::qWait(60);
    waechter.stop();
    return dialog;
}

// Presses taste from the window's own focus. dialogFehler: see mitWaechter.
Wirkung druecken(MDIForm1& f, QWidget* fenster, const QKeySequence& taste, QAction* werkzeug, QStringList* dialogFehler = nullptr)
{
    Wirkung r;
    QMetaObject::Connection c;
    if (werkzeug) c = QObject::connect(werkzeug, &QAction::triggered, [&] { r.ausgeloest = true; });
    // Back in the window as the user is after a dialog closed: where the window system gives the
    // focus back to nothing, the window's first field takes it.
    if (QWidget* fokus = QApplication::focusWidget(); !fokus || !fenster->isAncestorOf(fokus)) {
        f.activateWindow();
        for (QWidget* w : fenster->findChildren<QWidget*>())
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !qobject_cast<QAbstractButton*>(w)) {
                w->setFocus(Qt::OtherFocusReason);
                break;
            }
        QTest::qWait(20);
    }
    r.dialog = mitWaechter([&] {
        QWidget* fokus = QApplication::focusWidget();
        QWidget* ziel = fokus && fenster->isAncestorOf(fokus) ? fokus : fenster;
        QTest::keyClick(ziel, taste[0].key(), taste[0].keyboardModifiers());
        if (menueOffen(f)) {
            r.menue = true;
            menueSchliessen(f);
        }
    }, &r.menue, dialogFehler);
    QObject::disconnect(c);
    return r;
}

// A key of the window whose field or tool is disabled now.
bool gesperrteTaste(QWidget* fenster, const QKeySequence& taste)
{
    if (eigeneTaste(fenster, taste)) return true;
    if (!(taste[0].keyboardModifiers() & Qt::AltModifier)) return false;
    for (QAction* a : fenster->findChildren<QAction*>())
        if (a->shortcuts().contains(taste)) return true;
    return false;
}

// The main window's menu title with the key as its access key.
bool menuetitelMit(MDIForm1& f, const QKeySequence& taste)
{
    if (!f.menuBar()) return false;
    for (QAction* a : f.menuBar()->actions())
        if (a->isVisible() && a->isEnabled() && QKeySequence::mnemonic(a->text()) == taste) return true;
    return false;
}

QString tastenText(const QKeySequence& s) { return s.toString(QKeySequence::PortableText); }

// The window's keys pressed in its present mode; false when a tool changed what the window shows
// (an entry opened, another window came up), so that the rest is pressed in a fresh window.
// feld: the text field or the cell of a list's filter row each key is pressed from; it must not
// take the key as text. male: how often each key is pressed.
bool tastenPruefen(MDIForm1& f, ui::ScriptedResponder& antworten, QWidget* fenster, const QString& wo,
                   const QList<QKeySequence>& tasten, int& weiter, QStringList& fehler, QLineEdit* feld = nullptr, int male = 2)
{
    QMdiArea* mdi = f.mdiArea();
    for (; weiter < tasten.size(); ++weiter) {
        const QKeySequence& taste = tasten[weiter];
        for (int mal = 1; mal <= male; ++mal) {
            if (feld) {
                if (!feld->isVisible()) return true;
                feld->setFocus(Qt::MouseFocusReason);
                QTest::qWait(10);
            }
            const QString feldVorher = feld ? feld->text() : QString();
            QAction* werkzeug = bereitesWerkzeug(fenster, taste);
            const QList<QWidget*> felder = werkzeug ? QList<QWidget*>() : felderZurTaste(fenster, taste);
            if (!werkzeug && felder.isEmpty()) {
                // The window's own key whose field or tool is disabled now: the menu title with its
                // letter opens, each time; without one nothing happens.
                if (!gesperrteTaste(fenster, taste)) break;
                const bool titel = menuetitelMit(f, taste);
                if (druecken(f, fenster, taste, nullptr).menue != titel)
                    fehler << wo + u' ' + tastenText(taste) + QStringLiteral(" (gesperrt, ") + QString::number(mal) + QStringLiteral(". Mal): ")
                                  + (titel ? QStringLiteral("das Menü geht nicht auf") : QStringLiteral("ein Menü des Hauptfensters geht auf"));
                if (feld && feld->text() != feldVorher) {
                    fehler << wo + u' ' + tastenText(taste) + QStringLiteral(" (gesperrt): das Feld bekommt \"") + feld->text() + u'"';
                    feld->setText(feldVorher);
                }
                continue;
            }
            const QString was = wo + QStringLiteral(" ") + tastenText(taste) + QStringLiteral(" (") + QString::number(mal)
                                + QStringLiteral(". Mal, ")
                                + (werkzeug ? QStringLiteral("Werkzeug ") + werkzeug->objectName() : QStringLiteral("Feld")) + u')';
            const QStringList zustand = werkzeugZustand(fenster);
            const int fensterVorher = int(mdi->subWindowList().size());
            QMdiSubWindow* aktivVorher = mdi->activeSubWindow();
            QWidget* fokusVorher = QApplication::focusWidget();
            const qsizetype meldungen = antworten.texte().size();
            const QList<QRect> teile = anordnung(fenster);
            QStringList dialogFehler;
            const Wirkung w = druecken(f, fenster, taste, werkzeug, &dialogFehler);
            for (const QString& d : std::as_const(dialogFehler)) fehler << was + QStringLiteral(": ") + d;
            if (w.menue) fehler << was + QStringLiteral(": ein Menü des Hauptfensters geht auf");
            const auto imFeld = [&felder](QWidget* fokus) {
                for (QWidget* z : felder)
                    if (fokus && (z == fokus || z->isAncestorOf(fokus))) return true;
                return false;
            };
            if (!werkzeug && !imFeld(QApplication::focusWidget()))
                fehler << was + QStringLiteral(": das Feld bekommt den Fokus nicht");
            const bool anders = int(mdi->subWindowList().size()) != fensterVorher || mdi->activeSubWindow() != aktivVorher
                                || werkzeugZustand(fenster) != zustand;
            // A tool that opens an entry or another record may change a text field's text, never
            // a filter cell's.
            if (feld && feld->text() != feldVorher && (!anders || feldVorher.isEmpty())) {
                fehler << was + QStringLiteral(": das Feld ") + feld->objectName() + QStringLiteral(" bekommt \"") + feld->text() + u'"';
                feld->setText(feldVorher);
            }
            // Whatever the tool does, the user sees it: its action ran, a dialog or a message came,
            // the window changed its tools or the focus, or another window opened.
            const bool gelaufen = w.ausgeloest || w.dialog || anders || antworten.texte().size() != meldungen
                                  || QApplication::focusWidget() != fokusVorher || anordnung(fenster) != teile;
            if (werkzeug && (!gelaufen || felderZurTaste(fenster, taste).contains(QApplication::focusWidget())))
                fehler << was + QStringLiteral(": das Werkzeug läuft nicht");
            if (anders) {
                ++weiter;
                return false;
            }
        }
    }
    return true;
}

void allesSchliessen(MDIForm1& f)
{
    for (QMdiSubWindow* sw : f.mdiArea()->subWindowList()) sw->close();
    QTest::qWait(30);
}

} // namespace

namespace {

// Where the keys of a window are pressed from.
enum class Von {
    Fokus,         // browse mode, the window's own focus: every key, twice
    Eingabe,       // an entry opened by "Ändern" or "Neu": every key, twice
    Filterzeile,   // browse mode, the first cell of a list's filter row: every key, twice
    Textfeld,      // browse mode, a text field of the window: the tools' keys, once
};

// A text field of the window that takes typing, filter cells and number inputs left aside: on
// the page shown, else on another page of its tabs (which then stays chosen).
QLineEdit* textfeldIn(QWidget* fenster)
{
    const auto suchen = [fenster]() -> QLineEdit* {
        for (QLineEdit* e : fenster->findChildren<QLineEdit*>())
            if (e->isVisible() && e->isEnabled() && !e->isReadOnly() && !e->objectName().startsWith(QStringLiteral("Filter"))
                && !qobject_cast<QAbstractSpinBox*>(e->parentWidget()) && !qobject_cast<QComboBox*>(e->parentWidget())
                && !qobject_cast<QAbstractItemView*>(e->parentWidget() ? e->parentWidget()->parentWidget() : nullptr))
                return e;
        return nullptr;
    };
    if (QLineEdit* e = suchen()) return e;
    for (QTabWidget* t : fenster->findChildren<QTabWidget*>()) {
        if (!t->isVisible()) continue;
        for (int i = 0; i < t->count(); ++i) {
            if (!t->isTabEnabled(i)) continue;
            t->setCurrentIndex(i);
            QTest::qWait(20);
            if (QLineEdit* e = suchen()) return e;
        }
    }
    return nullptr;
}

// The tools' keys of the window.
QList<QKeySequence> werkzeugtastenDes(QWidget* fenster)
{
    QList<QKeySequence> r;
    for (QAction* a : fenster->findChildren<QAction*>())
        if (!kNichtGedrueckt.contains(a->objectName()))
            for (const QKeySequence& s : a->shortcuts())
                if (!r.contains(s)) r << s;
    return r;
}

// Every work window of the sweep's list, its keys pressed from each of the places wege.
int tastenschau(MDIForm1& f, ui::ScriptedResponder& antworten, const QList<Von>& wege, QStringList& fehler)
{
    int fenster = 0;
    for (const fensterliste::Fenster& e : fensterliste::alle()) {
        SCOPED_TRACE(e.name.toStdString());
        for (const Von von : wege) {
            int weiter = 0;
            QList<QKeySequence> tasten;
            for (int runde = 0; runde < 40; ++runde) {
                const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, e, {}).fenster;
                if (!sw || !sw->widget()) break;
                QWidget* w = sw->widget();
                if (runde == 0 && von == wege.first()) ++fenster;
                if (von == Von::Eingabe) {
                    QAction* neu = nullptr;
                    for (const QString& name : {QStringLiteral("Ändern"), QStringLiteral("Neu")})
                        for (QAction* a : w->findChildren<QAction*>(name))
                            if (a->isEnabled() && a->isVisible()) neu = a;
                    if (!neu) break;
                    // "Neu" that opens a dialog opens no entry in the window itself.
                    if (mitWaechter([neu] { neu->trigger(); })) break;
                }
                QLineEdit* feld = nullptr;
                if (von == Von::Filterzeile) {
                    for (QLineEdit* z : w->findChildren<QLineEdit*>())
                        if (z->isVisible() && z->isEnabled() && z->objectName().startsWith(QStringLiteral("Filter")) && !feld) feld = z;
                    if (!feld) break;
                }
                if (von == Von::Textfeld && !(feld = textfeldIn(w))) break;
                if (runde == 0) tasten = von == Von::Textfeld ? werkzeugtastenDes(w) : tastenDes(w);
                const QString wo = e.name + (von == Von::Eingabe       ? QStringLiteral(" [Eingabe]")
                                             : von == Von::Filterzeile ? QStringLiteral(" [Filterzeile]")
                                             : von == Von::Textfeld    ? QStringLiteral(" [Textfeld ") + feld->objectName() + u']'
                                                                       : QStringLiteral(" [Blättern]"));
                const bool fertig = tastenPruefen(f, antworten, w, wo, tasten, weiter, fehler, feld, von == Von::Textfeld ? 1 : 2);
                allesSchliessen(f);
                antworten.clear();
                if (fertig || weiter >= tasten.size()) break;
            }
            allesSchliessen(f);
        }
    }
    return fenster;
}

} // namespace

TEST_F(Tastenschau, WerkzeugeUndFelderBekommenIhreTastenNichtDasMenue)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    QStringList fehler;
    // Browse mode, then an entry opened by "Neu" (else "Ändern") where the window has it, then
    // browse mode again from the first cell of a list's filter row.
    EXPECT_GT(tastenschau(f, *antworten, {Von::Fokus, Von::Eingabe, Von::Filterzeile}, fehler), 10);
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

namespace {

// The part of w that its ancestors up to the MDI area show.
QRect sichtbarerTeil(QWidget* w, QWidget* bis)
{
    QRect r(QPoint(0, 0), w->size());
    for (QWidget* p = w; p && p != bis; p = p->parentWidget()) {
        if (!p->parentWidget()) break;
        r.translate(p->pos());
        r &= QRect(QPoint(0, 0), p->parentWidget()->size());
    }
    return r;
}

bool istEingabe(QWidget* w)
{
    if (qobject_cast<QLineEdit*>(w)) return !qobject_cast<QComboBox*>(w->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(w->parentWidget());
    return qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QCheckBox*>(w)
           || qobject_cast<QRadioButton*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)
           || qobject_cast<ui::TDBGrid*>(w);
}

// The inputs of the window that lie, in part or whole, outside what its frame shows.
QStringList ausserSicht(QWidget* fenster, QWidget* bis)
{
    QStringList r;
    for (QWidget* w : fenster->findChildren<QWidget*>()) {
        if (!w->isVisible() || !istEingabe(w)) continue;
        bool inListe = false;   // an editor or filter cell of a grid goes with its grid
        for (QWidget* p = w->parentWidget(); p && p != fenster; p = p->parentWidget())
            if (qobject_cast<QAbstractItemView*>(p) || qobject_cast<ui::TDBGrid*>(p)) inListe = true;
        if (inListe) continue;
        const QRect ganz(w->mapTo(bis, QPoint(0, 0)), w->size());
        const QRect teil = sichtbarerTeil(w, bis);
        if (teil.size() != w->size() || !QRect(QPoint(0, 0), bis->size()).contains(ganz)) {
            QString n = w->objectName();
            if (n.isEmpty()) n = QString::fromLatin1(w->metaObject()->className());
            r << n + QStringLiteral(" zeigt ") + QString::number(teil.width()) + u'x' + QString::number(teil.height()) + QStringLiteral(" von ")
                     + QString::number(w->width()) + u'x' + QString::number(w->height());
        }
    }
    return r;
}

} // namespace

TEST_F(Tastenschau, JedeEingabeHatRaumUndDasJournalDieObereHaelfte)
{
    for (const QSize groesse : {QSize(1280, 800), QSize(1024, 703)}) {
        SCOPED_TRACE(groesse.width());
        const QString masz = QString::number(groesse.width()) + u'x' + QString::number(groesse.height());
        MDIForm1 f;
        ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, groesse));
        QStringList fehler;
        for (const fensterliste::Fenster& e : fensterliste::alle()) {
            // The windows the menus open; those opened from them are reached at the sweep's size.
            if (!e.werkzeug.isEmpty() || e.weg) continue;
            const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, e, {}).fenster;
            if (sw && sw->widget()) {
                QTest::qWait(e.name == u"BuchenBearbeiten" ? 400 : 40);
                QWidget* w = sw->widget();
                QWidget* bereich = f.mdiArea()->viewport();
                const auto pruefen = [&](const QString& wo) {
                    for (const QString& z : ausserSicht(w, bereich))
                        if (const QString m = masz + u' ' + wo + QStringLiteral(": ") + z; !fehler.contains(m)) fehler << m;
                    if (!fotoOrdner().isEmpty()) f.grab().save(fotoOrdner() + u'/' + QString(wo).replace(u'/', u'_') + u'_' + masz + QStringLiteral(".png"));
                };
                pruefen(e.name);
                // A window that needs more room than the area has is cut somewhere, if not at an input.
                if (const QSize mindest = sw->minimumSizeHint(); mindest.height() > bereich->height() || mindest.width() > bereich->width())
                    fehler << masz + u' ' + e.name + QStringLiteral(": braucht ") + QString::number(mindest.width()) + u'x'
                                  + QString::number(mindest.height()) + QStringLiteral(" von ") + QString::number(bereich->width()) + u'x'
                                  + QString::number(bereich->height());
                // The pages not shown as the window opens: the window's least height is that of
                // its tallest page.
                for (QTabWidget* t : w->findChildren<QTabWidget*>()) {
                    if (!t->isVisible()) continue;
                    const int erste = t->currentIndex();
                    for (int i = 0; i < t->count(); ++i) {
                        if (i == erste || !t->isTabEnabled(i)) continue;
                        t->setCurrentIndex(i);
                        QTest::qWait(20);
                        pruefen(e.name + u'/' + t->tabText(i).remove(u'&'));
                    }
                    t->setCurrentIndex(erste);
                }
                if (e.name == u"BuchenBearbeiten") {
                    auto* journal = w->findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid1"));
                    ASSERT_NE(journal, nullptr);
                    // The journal and its navigation bar fill the upper half of the area below the tool band.
                    QWidget* flaeche = w->findChild<QWidget*>(QStringLiteral("ElasticOne1"));
                    QWidget* leiste = w->findChild<QWidget*>(QStringLiteral("SSDBData1"));
                    ASSERT_TRUE(flaeche && leiste);
                    const int unten = leiste->mapTo(flaeche, QPoint(0, leiste->height())).y();
                    EXPECT_GE(unten, flaeche->height() / 2 - 6) << masz.toStdString();
                    EXPECT_GE(journal->height(), flaeche->height() / 2 - leiste->height() - 20) << masz.toStdString();
                }
            }
            allesSchliessen(f);
            antworten->clear();
        }
        EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
        f.close();
        QTest::qWait(30);
        // The main window closed the client: the next size sees its data too.
        wiederStarten();
    }
}

// The booking window in browse mode as it opens: the long names of disabled account fields from
// their start, the period list without headings and with one column to its right edge, and after
// a click on a heading the last column's heading and filter cell as long as its body.
TEST_F(Tastenschau, BuchungsmaskeZeigtNamenVonVorneUndKoepfeBisZumRand)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, {QStringLiteral("BuchenBearbeiten"), QStringLiteral("BuchenBearbeiten"), {}, {}}, {}).fenster;
    ASSERT_TRUE(sw && sw->widget());
    QWidget* w = sw->widget();
    QTest::qWait(60);
    auto* journal = w->findChild<ui::TDBGrid*>(QStringLiteral("TDBGrid1"));
    ASSERT_NE(journal, nullptr);
    QTableView* v = journal->ansicht();
    ASSERT_GT(v->model()->rowCount(), 2);

    int gesehen = 0;
    for (int z = 0; z < std::min(8, v->model()->rowCount()); ++z) {
        v->setFocus();
        if (z > 0) QTest::keyClick(v, Qt::Key_Down);
        QTest::qWait(30);
        for (const char* name : {"KontoAusgang", "KontoGegen", "KontoUSt"}) {
            auto* c = w->findChild<ui::TDBCombo*>(QString::fromLatin1(name));
            ASSERT_NE(c, nullptr);
            QLineEdit* e = c->editFeld();
            if (e->isEnabled() || e->text().isEmpty()) continue;
            ++gesehen;
            EXPECT_EQ(e->cursorPosition(), 0) << name << ": " << e->text().toStdString();
        }
    }
    EXPECT_GT(gesehen, 0);

    auto* zeitraum = w->findChild<ui::TDBCombo*>(QStringLiteral("Zeitraum"));
    ASSERT_NE(zeitraum, nullptr);
    zeitraum->OpenCombo();
    QTest::qWait(60);
    ui::TDBGrid* liste = zeitraum->liste();
    EXPECT_TRUE(liste->kopf()->isHidden());
    int spalten = 0, bisRechts = 0;
    for (int s = 0; s < liste->spaltenAnzahl(); ++s) {
        if (liste->ansicht()->isColumnHidden(s)) continue;
        ++spalten;
        bisRechts = std::max(bisRechts, liste->kopf()->sectionViewportPosition(s) + liste->kopf()->sectionSize(s));
    }
    EXPECT_EQ(spalten, 1);
    EXPECT_GE(bisRechts, liste->ansicht()->viewport()->width() - 1);
    zeitraum->CloseCombo();
    QTest::qWait(30);

    // A click on the last heading, then on the first: the heading band reaches the body's end.
    QHeaderView* k = journal->kopf();
    int letzte = -1;
    for (int vis = k->count() - 1; vis >= 0 && letzte < 0; --vis)
        if (!k->isSectionHidden(k->logicalIndex(vis))) letzte = k->logicalIndex(vis);
    ASSERT_GE(letzte, 0);
    for (const int spalte : {letzte, k->logicalIndex(0)}) {
        QTest::mouseClick(k->viewport(), Qt::LeftButton, {}, QPoint(k->sectionViewportPosition(spalte) + 5, 5));
        QTest::qWait(80);
        journal->repaint();
        const int ende = k->sectionViewportPosition(letzte) + k->sectionSize(letzte);
        EXPECT_GE(ende, v->viewport()->width() - 1) << "nach dem Klick auf Spalte " << spalte;
        if (QLineEdit* filter = journal->filterFeld(letzte); filter && filter->isVisible()) {
            EXPECT_GE(filter->mapTo(k, QPoint(filter->width(), 0)).x(), v->viewport()->width() - 3);
        }
    }
    allesSchliessen(f);
}

// An account the field completes as its number is typed, the field left by Tab: it shows the
// number and its name from the start, not the end of a long name. Back by Shift+Tab the whole text
// is selected and what is typed replaces it; the program putting the focus there leaves the cursor
// where it stood.
TEST_F(Tastenschau, EinVervollstaendigtesKontoZeigtNachTabSeineNummer)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, QSize(1024, 703)));
    const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, {QStringLiteral("BuchenBearbeiten"), QStringLiteral("BuchenBearbeiten"), {}, {}}, {}).fenster;
    ASSERT_TRUE(sw && sw->widget());
    QWidget* w = sw->widget();
    QTest::qWait(60);
    QWidget* fokus = QApplication::focusWidget();
    QTest::keyClick(fokus && w->isAncestorOf(fokus) ? fokus : w, Qt::Key_F9);
    QTest::qWait(60);
    auto* konto = w->findChild<ui::TDBCombo*>(QStringLiteral("KontoAusgang"));
    ASSERT_NE(konto, nullptr);
    QLineEdit* e = konto->editFeld();
    ASSERT_TRUE(e->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), e);
    QTest::keyClicks(e, QStringLiteral("1600"));
    QTest::keyClick(e, Qt::Key_Tab);
    (void)QTest::qWaitFor([e] { return QApplication::focusWidget() != e && e->text().startsWith(QStringLiteral("1600 Verbindlichkeiten")); });
    ASSERT_NE(QApplication::focusWidget(), e);
    ASSERT_TRUE(e->text().startsWith(QStringLiteral("1600 Verbindlichkeiten"))) << e->text().toStdString();
    ASSERT_GT(e->fontMetrics().horizontalAdvance(e->text()), e->width());   // the name is longer than the field
    EXPECT_EQ(e->cursorPosition(), 0);
    // What the field shows: its start.
    e->repaint();
    EXPECT_LT(e->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), e->fontMetrics().horizontalAdvance(QStringLiteral("1600")));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), e);
    EXPECT_EQ(e->selectedText(), e->text());
    QTest::keyClicks(e, QStringLiteral("1200"));
    QTest::keyClick(e, Qt::Key_Tab);
    (void)QTest::qWaitFor([e] { return e->text().startsWith(QStringLiteral("1200 Bank")); });
    EXPECT_TRUE(e->text().startsWith(QStringLiteral("1200 Bank"))) << e->text().toStdString();
    EXPECT_EQ(e->cursorPosition(), 0);
    e->setFocus();
    EXPECT_EQ(e->cursorPosition(), e->text().size());
    allesSchliessen(f);
}

// An option's key selects it while the window's tool with the same key is disabled: the
// building window's "Nach Heizkosten&verordnung" beside its tool "&Verbrauch", which the
// building's pages leave disabled.
TEST_F(Tastenschau, DieTasteEinerOptionWaehltSieWennDasWerkzeugGesperrtIst)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    fensterliste::Fenster haus;
    for (const fensterliste::Fenster& e : fensterliste::alle())
        if (e.name == u"StammdatenGebäude") haus = e;
    const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, haus, {}).fenster;
    ASSERT_TRUE(sw && sw->widget());
    QWidget* w = sw->widget();
    auto* option = w->findChild<QRadioButton*>(QStringLiteral("Objekt.Heizkostenverteilung.H"));
    auto* prozent = w->findChild<QRadioButton*>(QStringLiteral("Objekt.Heizkostenverteilung.P"));
    ASSERT_TRUE(option && prozent);
    // Page "2-Gebäude", its page "Heizung", as the user clicks them.
    auto* seiten = w->findChild<QTabWidget*>(QStringLiteral("C1Tab1"));
    auto* gebaeude = w->findChild<QTabWidget*>(QStringLiteral("C1Tab2_1"));
    ASSERT_TRUE(seiten && gebaeude);
    QTest::mouseClick(seiten->tabBar(), Qt::LeftButton, {}, seiten->tabBar()->tabRect(1).center());
    for (int i = 0; i < gebaeude->count(); ++i)
        if (gebaeude->tabText(i) == u"Heizung") QTest::mouseClick(gebaeude->tabBar(), Qt::LeftButton, {}, gebaeude->tabBar()->tabRect(i).center());
    (void)QTest::qWaitFor([option] { return option->isVisible(); });
    ASSERT_TRUE(option->isVisible());
    QAction* verbrauch = w->findChild<QAction*>(QStringLiteral("Verbrauch"));
    ASSERT_TRUE(verbrauch);
    ASSERT_FALSE(verbrauch->isEnabled());
    QTest::mouseClick(prozent, Qt::LeftButton, {}, QPoint(6, prozent->height() / 2));
    ASSERT_TRUE(prozent->isChecked());
    for (int mal = 1; mal <= 2; ++mal) {
        SCOPED_TRACE(mal);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
        QTest::qWait(250);   // nothing a moment later undoes the choice
        EXPECT_FALSE(menueOffen(f));
        menueSchliessen(f);
        EXPECT_TRUE(option->isChecked());
        EXPECT_EQ(QApplication::focusWidget(), option);
    }
    allesSchliessen(f);
}

// The master data windows in a main window maximised on a screen of 1024 × 703, whose title bar
// leaves 680 of it: each record page needs no more height than the work area has, and the
// navigation line at its foot stands whole above the status band, the addresses as the accounts.
TEST_F(Tastenschau, DieNavigationszeileDerStammdatenStehtUeberDemStatusband)
{
    const QSize groesse(1024, 680);
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, groesse));
    QWidget* bereich = f.mdiArea()->viewport();
    for (const QString& name : {QStringLiteral("StammdatenKonten"), QStringLiteral("StammdatenVorlagen"), QStringLiteral("OPPersonenkonten"),
                               QStringLiteral("OPVorgang"), QStringLiteral("StammdatenMandantenAllgemein")}) {
        SCOPED_TRACE(name.toStdString());
        const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, {name, name, {}, {}}, {}).fenster;
        ASSERT_TRUE(sw && sw->widget());
        QTest::qWait(40);
        if (!fotoOrdner().isEmpty()) f.grab().save(fotoOrdner() + u'/' + name + QStringLiteral("_1024x680.png"));
        EXPECT_LE(sw->minimumSizeHint().height(), bereich->height());
        QWidget* zeile = sw->widget()->findChild<QWidget*>(QStringLiteral("SSDBData1"));
        ASSERT_NE(zeile, nullptr);
        const QRect platz(zeile->mapTo(bereich, QPoint(0, 0)), zeile->size());
        EXPECT_TRUE(QRect(QPoint(0, 0), bereich->size()).contains(platz))
            << platz.y() << "+" << platz.height() << " im Bereich von " << bereich->height();
        allesSchliessen(f);
    }
}

// The automatic open-item postings over the building window leave the main window's status band
// in view, where the reason for a grey "Buchen" stands: at 1024 × 703, and in a main window so low
// that the window's share of it would reach into the band.
TEST_F(Tastenschau, DieOPAutomatikLaesstDasStatusbandFrei)
{
    fensterliste::Fenster opBuchen;
    for (const fensterliste::Fenster& e : fensterliste::alle())
        if (e.name == u"StammdatenGebäude.OPBuchen") opBuchen = e;
    ASSERT_FALSE(opBuchen.name.isEmpty());
    for (const QSize groesse : {QSize(1024, 703), QSize(1024, 520)}) {
        SCOPED_TRACE(groesse.height());
        MDIForm1 f;
        ASSERT_TRUE(fensterliste::hauptfensterZeigen(f, groesse));
        bool gesehen = false;
        fensterliste::oeffnen(f, opBuchen, [&](QWidget* d) {
            gesehen = true;
            QTest::qWait(30);
            const int band = f.statusBar()->mapToGlobal(QPoint(0, 0)).y();
            EXPECT_LE(d->frameGeometry().bottom(), band - 1) << "Fenster bis " << d->frameGeometry().bottom() << ", Statusband ab " << band;
            EXPECT_GE(d->frameGeometry().top(), f.frameGeometry().top());
            if (!fotoOrdner().isEmpty())
                d->grab().save(fotoOrdner() + QStringLiteral("/OPAutomatik_%1x%2.png").arg(groesse.width()).arg(groesse.height()));
        });
        EXPECT_TRUE(gesehen);
        f.close();
        QTest::qWait(30);
        wiederStarten();
    }
}

namespace {

using Werkzeugtastenschau = Beispielmandant;

// Closes every modal window that comes up while it lives, by Esc: what a tool opens after the
// dialog the sweep looked at has gone (the print dialog after a letter template was chosen).
class Aufraeumer {
public:
    Aufraeumer()
    {
        m_uhr.setInterval(40);
        QObject::connect(&m_uhr, &QTimer::timeout, [this] {
            if (!aktiv) return;
            if (QWidget* m = QApplication::activeModalWidget(); m && m->isVisible()) {
                if (auto* d = qobject_cast<QDialog*>(m)) d->reject();
                else m->close();
            }
        });
        m_uhr.start();
    }
    bool aktiv = false;

private:
    QTimer m_uhr;
};

// The cell of a list's filter row in w, or none.
QLineEdit* filterzelleIn(QWidget* w)
{
    for (QLineEdit* z : w->findChildren<QLineEdit*>())
        if (z->isVisible() && z->isEnabled() && z->objectName().startsWith(QStringLiteral("Filter"))) return z;
    return nullptr;
}

} // namespace

// Every work window's tools by their keys from one of its text fields: each runs, the field types
// nothing, and a dialog it opens takes its keys by the dialog's rule. From a list's filter row
// the key sweep above presses them.
TEST_F(Werkzeugtastenschau, WerkzeugtastenAusEinemTextfeld)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    QStringList fehler;
    EXPECT_GT(tastenschau(f, *antworten, {Von::Textfeld}, fehler), 10);
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// The dialogs of the sweep's list that have tools of their own (the letter templates): each
// tool's key pressed from a text field and from a cell of the list's filter row runs the tool,
// the cell types nothing, and a dialog the tool opens takes no Alt letter as text.
TEST_F(Werkzeugtastenschau, DieWerkzeugeDerDialogeAusTextfeldUndFilterzeile)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    QStringList fehler;
    int dialoge = 0;
    for (const fensterliste::Fenster& e : fensterliste::alle()) {
        if (e.werkzeug.isEmpty() && !e.weg) continue;   // the menus' dialogs have no tools
        SCOPED_TRACE(e.name.toStdString());
        QList<QKeySequence> tasten;
        fensterliste::oeffnen(f, e, [&](QWidget* d) { tasten = werkzeugtastenDes(d); });
        allesSchliessen(f);
        antworten->clear();
        if (tasten.isEmpty()) continue;
        ++dialoge;
        for (const QKeySequence& taste : std::as_const(tasten))
            for (const bool vonFilter : {false, true}) {
                const QString was = e.name + (vonFilter ? QStringLiteral(" [Filterzeile] ") : QStringLiteral(" [Textfeld] ")) + tastenText(taste);
                Aufraeumer aufraeumer;
                fensterliste::oeffnen(f, e, [&](QWidget* d) {
                    QLineEdit* feld = vonFilter ? filterzelleIn(d) : textfeldIn(d);
                    QAction* werkzeug = bereitesWerkzeug(d, taste);
                    if (!feld || !werkzeug) return;
                    feld->setFocus(Qt::MouseFocusReason);
                    QTest::qWait(10);
                    const QString vorher = feld->text();
                    const QPointer<QWidget> dialog(d);
                    const QPointer<QLineEdit> zelle(feld);
                    const qsizetype meldungen = antworten->texte().size();
                    const QStringList zustand = werkzeugZustand(d);
                    QStringList dialogFehler;
                    bool menue = false;
                    const bool weiterer = mitWaechter([&] { QTest::keyClick(feld, taste[0].key(), taste[0].keyboardModifiers()); }, &menue,
                                                      &dialogFehler);
                    aufraeumer.aktiv = true;
                    for (const QString& t : std::as_const(dialogFehler)) fehler << was + QStringLiteral(": ") + t;
                    if (menue) fehler << was + QStringLiteral(": ein Menü des Hauptfensters geht auf");
                    if (zelle && zelle->text() != vorher) fehler << was + QStringLiteral(": das Feld bekommt \"") + zelle->text() + u'"';
                    const bool gelaufen = weiterer || !dialog || !dialog->isVisible() || antworten->texte().size() != meldungen
                                          || werkzeugZustand(dialog) != zustand || !zelle || !zelle->hasFocus();
                    if (!gelaufen) fehler << was + QStringLiteral(": das Werkzeug ") + werkzeug->objectName() + QStringLiteral(" läuft nicht");
                });
                allesSchliessen(f);
                antworten->clear();
            }
    }
    EXPECT_GT(dialoge, 0);
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// The building's page "2-Gebäude", the cursor in "Ort", Alt+D: the print dialog opens; there the
// file output chosen by its key, and in the file name Alt letters that no control has: the name is
// the one typed, and so is the file the print writes.
TEST_F(Werkzeugtastenschau, DerDruckdialogAusDemOrtNimmtDenGetipptenDateinamen)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, {QStringLiteral("StammdatenGebäude"), QStringLiteral("StammdatenGebäude"), {}, {}}, {}).fenster;
    ASSERT_TRUE(sw && sw->widget());
    QWidget* haus = sw->widget();
    auto* seiten = haus->findChild<QTabWidget*>(QStringLiteral("C1Tab1"));
    ASSERT_NE(seiten, nullptr);
    QTest::mouseClick(seiten->tabBar(), Qt::LeftButton, {}, seiten->tabBar()->tabRect(1).center());
    auto* ort = haus->findChild<QLineEdit*>(QStringLiteral("Objekt.Ort"));
    ASSERT_TRUE(ort && QTest::qWaitFor([ort] { return ort->isVisible(); }));
    QTest::mouseClick(ort, Qt::LeftButton, {}, QPoint(ort->width() / 2, ort->height() / 2));
    ASSERT_TRUE(ort->hasFocus());
    const QString ortVorher = ort->text();
    bool gezeigt = false;
    QString name;
    QTimer waechter;
    waechter.setInterval(20);
    int unaktiv = 0;
    QObject::connect(&waechter, &QTimer::timeout, [&] {
        auto* d = qobject_cast<berichte::DruckLL*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        if (QApplication::activeWindow() != d && ++unaktiv < 10) {
            d->activateWindow();
            return;
        }
        waechter.stop();
        gezeigt = true;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        EXPECT_TRUE(d->Art[3]->isChecked());
        QTest::mouseClick(d->Exportdatei, Qt::LeftButton);
        d->Exportdatei->selectAll();
        QTest::keyClicks(d->Exportdatei, QStringLiteral("geb"));
        for (const Qt::Key k : {Qt::Key_Q, Qt::Key_J, Qt::Key_Y}) QTest::keyClick(d->Exportdatei, k, Qt::AltModifier);
        name = d->Exportdatei->text();
        QTest::mouseClick(d->commask[1], Qt::LeftButton);
    });
    waechter.start();
    QTest::keyClick(ort, Qt::Key_D, Qt::AltModifier);
    waechter.stop();
    ASSERT_TRUE(gezeigt);
    EXPECT_EQ(name, QStringLiteral("geb"));
    // The print went to the program folder, under the name typed.
    EXPECT_EQ(QDir(programm().ProgrammVerzeichnis).entryList({QStringLiteral("geb*")}, QDir::Files | QDir::CaseSensitive), QStringList{QStringLiteral("geb.PDF")});
    EXPECT_EQ(ort->text(), ortVorher);
    allesSchliessen(f);
}

// In the master data's browse mode a field is disabled: its label's key is the main menu's,
// every press (the addresses' "Stammdaten", the templates' "Buchen").
TEST_F(Werkzeugtastenschau, DieTasteEinesGesperrtenFeldesOeffnetDasMenue)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    for (const auto& [fenster, taste, titel] : {std::tuple{"OPPersonenkonten", Qt::Key_S, "&Stammdaten"}, std::tuple{"StammdatenVorlagen", Qt::Key_B, "&Buchen"}}) {
        const QString name = QString::fromUtf8(fenster);
        SCOPED_TRACE(name.toStdString());
        const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, {name, name, {}, {}}, {}).fenster;
        ASSERT_TRUE(sw && sw->widget());
        ASSERT_TRUE(gesperrteTaste(sw->widget(), QKeySequence(Qt::AltModifier | taste)));
        for (int mal = 0; mal < 2; ++mal) {
            QWidget* fokus = QApplication::focusWidget();
            QTest::keyClick(fokus && sw->widget()->isAncestorOf(fokus) ? fokus : sw->widget(), taste, Qt::AltModifier);
            QAction* offen = f.menuBar()->activeAction();
            EXPECT_TRUE(offen && offen->text() == QString::fromUtf8(titel)) << mal;
            menueSchliessen(f);
        }
        allesSchliessen(f);
    }
}

namespace {

// Shows the pages of the tabs that hold w.
void seitenZeigen(QWidget* fenster, QWidget* w)
{
    for (QWidget* k = w; k && k != fenster; k = k->parentWidget())
        if (auto* stapel = qobject_cast<QStackedWidget*>(k->parentWidget()))
            if (auto* tabs = qobject_cast<QTabWidget*>(stapel->parentWidget())) tabs->setCurrentWidget(k);
}

// The keys shown in the window and the main window's menu bar, each as often as it is there.
QList<QKeySequence> alleTastenIn(MDIForm1& f, QWidget* fenster)
{
    QList<QKeySequence> r = tastenDes(fenster);
    for (QAbstractButton* b : fenster->findChildren<QAbstractButton*>())
        if (b->isVisible()) r << b->shortcut();
    for (QTabBar* t : fenster->findChildren<QTabBar*>())
        if (t->isVisible())
            for (int i = 0; i < t->count(); ++i) r << QKeySequence::mnemonic(t->tabText(i));
    for (QAction* a : f.menuBar()->actions()) r << QKeySequence::mnemonic(a->text());
    return r;
}

using Reitertastenschau = Beispielmandant;

} // namespace

// The keys of every work window's tabs, each pressed twice from a text field of the window and
// from a cell of a list's filter row: the tab comes up each time, the field types nothing and no
// menu of the main window opens. Keys that a tab shares with another control are left out.
TEST_F(Reitertastenschau, DieReiterKommenAusTextfeldUndFilterzeile)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    QStringList fehler;
    int gedrueckt = 0;
    for (const fensterliste::Fenster& e : fensterliste::alle()) {
        SCOPED_TRACE(e.name.toStdString());
        const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, e, {}).fenster;
        if (sw && sw->widget()) {
            QWidget* w = sw->widget();
            for (QLineEdit* feld : {textfeldIn(w), filterzelleIn(w)}) {
                if (!feld) continue;
                seitenZeigen(w, feld);
                const QList<QKeySequence> belegt = alleTastenIn(f, w);
                for (QTabWidget* tabs : w->findChildren<QTabWidget*>()) {
                    if (!tabs->isVisible()) continue;
                    for (int i = 0; i < tabs->count(); ++i) {
                        const QKeySequence taste = QKeySequence::mnemonic(tabs->tabText(i));
                        if (taste.isEmpty() || !tabs->isTabEnabled(i) || belegt.count(taste) != 1) continue;
                        const QString was = e.name + u' ' + feld->objectName() + u' ' + tastenText(taste);
                        for (int mal = 1; mal <= 2; ++mal) {
                            seitenZeigen(w, feld);
                            // Another tab than the one the key names, where the field leaves the choice.
                            if (tabs->currentIndex() == i && !tabs->currentWidget()->isAncestorOf(feld))
                                for (int k = 0; k < tabs->count(); ++k)
                                    if (k != i && tabs->isTabEnabled(k)) {
                                        tabs->setCurrentIndex(k);
                                        break;
                                    }
                            if (tabs->currentIndex() == i) break;
                            feld->setFocus(Qt::MouseFocusReason);
                            if (!QTest::qWaitFor([feld] { return feld->hasFocus(); })) break;
                            const QString vorher = feld->text();
                            bool menue = false;
                            mitWaechter([&] { QTest::keyClick(feld, taste[0].key(), taste[0].keyboardModifiers()); }, &menue);
                            ++gedrueckt;
                            if (tabs->currentIndex() != i)
                                fehler << was + QStringLiteral(" (") + QString::number(mal) + QStringLiteral(". Mal): der Reiter kommt nicht");
                            if (menue) fehler << was + QStringLiteral(": ein Menü des Hauptfensters geht auf");
                            if (feld->text() != vorher) {
                                fehler << was + QStringLiteral(": das Feld bekommt \"") + feld->text() + u'"';
                                feld->setText(vorher);
                            }
                        }
                    }
                }
            }
        }
        allesSchliessen(f);
        antworten->clear();
    }
    EXPECT_GT(gedrueckt, 10);
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}
