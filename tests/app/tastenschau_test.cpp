// The key sweep: in every work window of the sweep's list, in browse mode and with an entry open,
// every tool's key and every field label's access key is pressed twice from the window's own
// focus. A tool that is enabled and shown runs; otherwise a label's key puts the focus in its
// field (only an enabled one); no menu of the main window opens either time.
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
#include <QPointer>
#include <QRadioButton>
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

// Runs tun while every modal window and pop-up menu that comes up is closed by Esc; true when
// one came up. menue: a menu of the main window's menu bar was among them.
bool mitWaechter(const std::function<void()>& tun, bool* menue = nullptr)
{
    bool dialog = false;
    QTimer waechter;
    waechter.setInterval(40);
    QObject::connect(&waechter, &QTimer::timeout, [&] {
        if (QWidget* p = QApplication::activePopupWidget()) {
            if (menue && qobject_cast<QMenuBar*>(p->parentWidget())) *menue = true;
            dialog = true;
            QPointer<QWidget> pp(p);
            QTest::keyClick(p, Qt::Key_Escape);
            QTest::qWait(20);
            if (pp && pp->isVisible()) pp->close();
            return;
        }
        QWidget* m = QApplication::activeModalWidget();
        if (!m || !m->isVisible()) return;
        dialog = true;
        QPointer<QWidget> pm(m);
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

// Presses taste from the window's own focus.
Wirkung druecken(MDIForm1& f, QWidget* fenster, const QKeySequence& taste, QAction* werkzeug)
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
    }, &r.menue);
    QObject::disconnect(c);
    return r;
}

QString tastenText(const QKeySequence& s) { return s.toString(QKeySequence::PortableText); }

// The window's keys pressed in its present mode; false when a tool changed what the window shows
// (an entry opened, another window came up), so that the rest is pressed in a fresh window.
// filter: the cell of a list's filter row each key is pressed from; it must not take the key as text.
bool tastenPruefen(MDIForm1& f, ui::ScriptedResponder& antworten, QWidget* fenster, const QString& wo,
                   const QList<QKeySequence>& tasten, int& weiter, QStringList& fehler, QLineEdit* filter = nullptr)
{
    QMdiArea* mdi = f.mdiArea();
    for (; weiter < tasten.size(); ++weiter) {
        const QKeySequence& taste = tasten[weiter];
        for (int mal = 1; mal <= 2; ++mal) {
            if (filter) {
                if (!filter->isVisible()) return true;
                filter->setFocus(Qt::MouseFocusReason);
                QTest::qWait(10);
            }
            QAction* werkzeug = bereitesWerkzeug(fenster, taste);
            const QList<QWidget*> felder = werkzeug ? QList<QWidget*>() : felderZurTaste(fenster, taste);
            if (!werkzeug && felder.isEmpty()) {
                // The window's own key whose field is disabled now: nothing happens, no menu opens.
                if (eigeneTaste(fenster, taste) && druecken(f, fenster, taste, nullptr).menue)
                    fehler << wo + u' ' + tastenText(taste) + QStringLiteral(" (Feld gesperrt): ein Menü des Hauptfensters geht auf");
                break;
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
            const Wirkung w = druecken(f, fenster, taste, werkzeug);
            if (w.menue) fehler << was + QStringLiteral(": ein Menü des Hauptfensters geht auf");
            if (filter && !filter->text().isEmpty()) {
                fehler << was + QStringLiteral(": die Filterzeile bekommt \"") + filter->text() + u'"';
                filter->clear();
            }
            const auto imFeld = [&felder](QWidget* fokus) {
                for (QWidget* feld : felder)
                    if (fokus && (feld == fokus || feld->isAncestorOf(fokus))) return true;
                return false;
            };
            if (!werkzeug && !imFeld(QApplication::focusWidget()))
                fehler << was + QStringLiteral(": das Feld bekommt den Fokus nicht");
            const bool anders = int(mdi->subWindowList().size()) != fensterVorher || mdi->activeSubWindow() != aktivVorher
                                || werkzeugZustand(fenster) != zustand;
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

TEST_F(Tastenschau, WerkzeugeUndFelderBekommenIhreTastenNichtDasMenue)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    QStringList fehler;
    int fenster = 0;
    for (const fensterliste::Fenster& e : fensterliste::alle()) {
        SCOPED_TRACE(e.name.toStdString());
        // Browse mode, then an entry opened by "Neu" (else "Ändern") where the window has it, then
        // browse mode again from the first cell of a list's filter row.
        for (const int modus : {0, 1, 2}) {
            const bool eingabe = modus == 1;
            int weiter = 0;
            QList<QKeySequence> tasten;
            for (int runde = 0; runde < 40; ++runde) {
                const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, e, {}).fenster;
                if (!sw || !sw->widget()) break;
                QWidget* w = sw->widget();
                if (runde == 0 && !eingabe) ++fenster;
                if (eingabe) {
                    QAction* neu = nullptr;
                    for (const QString& name : {QStringLiteral("Ändern"), QStringLiteral("Neu")})
                        for (QAction* a : w->findChildren<QAction*>(name))
                            if (a->isEnabled() && a->isVisible()) neu = a;
                    if (!neu) break;
                    // "Neu" that opens a dialog opens no entry in the window itself.
                    if (mitWaechter([neu] { neu->trigger(); })) break;
                }
                QLineEdit* filter = nullptr;
                if (modus == 2) {
                    for (QLineEdit* z : w->findChildren<QLineEdit*>())
                        if (z->isVisible() && z->isEnabled() && z->objectName().startsWith(QStringLiteral("Filter")) && !filter) filter = z;
                    if (!filter) break;
                }
                if (runde == 0) tasten = tastenDes(w);
                const QString wo = e.name + (modus == 1 ? QStringLiteral(" [Eingabe]") : modus == 2 ? QStringLiteral(" [Filterzeile]") : QStringLiteral(" [Blättern]"));
                const bool fertig = tastenPruefen(f, *antworten, w, wo, tasten, weiter, fehler, filter);
                allesSchliessen(f);
                antworten->clear();
                if (fertig || weiter >= tasten.size()) break;
            }
            allesSchliessen(f);
        }
    }
    EXPECT_GT(fenster, 10);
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
    QTest::qWait(30);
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
    QTest::qWait(30);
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
    QTest::qWait(30);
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
    for (const QString name : {QStringLiteral("StammdatenKonten"), QStringLiteral("StammdatenVorlagen"), QStringLiteral("OPPersonenkonten"),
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
