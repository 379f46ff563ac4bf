// The access key sweep of the option buttons and check boxes: in every window and dialog of the
// sweep's list (see fensterliste.cpp), in browse mode and with an entry open, each option button
// and check box whose access key reaches it is pressed by that key, and it shows its new state at
// once, before any other event has run: a key pressed right after it (a save key, Enter on "OK")
// finds the choice made. And in the windows that save with a key, each option and check box is
// chosen by its key with the save key pressed at once: the client file holds the choice, and the
// row read again shows it.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

#include "core/mandant.h"
#include "fensterliste.h"
#include "mainwindow/mdiform1.h"
#include "platform/db/database.h"
#include "platform/db/jetsql.h"
#include "platform/db/recordset.h"
#include "platform/ui/tdbgrid.h"
#include "platform/vb/fehler.h"
#include "buchung/window/buchungsmaske.h"
#include "buchung/window/buchungsoptionen.h"
#include "buchung/window/opangaben.h"
#include "kontoblatt/window/grafikfenster.h"
#include "reports/window/druckll.h"
#include "platform/ui/gebunden.h"
#include "stamm/window/stammmaske.h"
#include "tastenhilfe.h"

using namespace hauptfenster;

namespace {

using Zugriffstastenschau = fensterliste::Beispielmandant;

bool gezeigtIn(QWidget* fenster, QWidget* w) { return w && (w == fenster || fenster->isAncestorOf(w)) && w->isVisible(); }

// The option buttons and check boxes of the window that carry an access key, as they stand now.
QList<QPointer<QAbstractButton>> knoepfeMitTaste(QWidget* fenster)
{
    QList<QPointer<QAbstractButton>> r;
    for (QAbstractButton* b : fenster->findChildren<QAbstractButton*>())
        if ((qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) && !b->shortcut().isEmpty()) r << b;
    return r;
}

// Whether the button's key reaches the button in the window as it stands: no tool, label or frame
// of the window takes it first, and no other button has it.
bool tasteErreichtKnopf(QWidget* fenster, QAbstractButton* b)
{
    if (!b->isVisible() || !b->isEnabled()) return false;
    const QKeySequence taste = b->shortcut();
    for (QAction* a : fenster->findChildren<QAction*>()) {
        if (!a->isEnabled() || !a->isVisible() || !a->shortcuts().contains(taste)) continue;
        for (QObject* o : a->associatedObjects())
            if (gezeigtIn(fenster, qobject_cast<QWidget*>(o))) return false;
    }
    for (QLabel* l : fenster->findChildren<QLabel*>())
        if (l->isVisible() && l->buddy() && QKeySequence::mnemonic(l->text()) == taste) return false;
    for (QGroupBox* g : fenster->findChildren<QGroupBox*>())
        if (g->isVisible() && QKeySequence::mnemonic(g->title()) == taste) return false;
    for (QAbstractButton* k : fenster->findChildren<QAbstractButton*>())
        if (k != b && k->isVisible() && k->shortcut() == taste) return false;
    return true;
}

// The page of every tab and stack that holds the control is brought to the front.
void sichtbarMachen(QWidget* w)
{
    for (QWidget* kind = w, *p = w->parentWidget(); p; kind = p, p = p->parentWidget()) {
        if (auto* stapel = qobject_cast<QStackedWidget*>(p)) {
            if (auto* tab = qobject_cast<QTabWidget*>(stapel->parentWidget())) tab->setCurrentWidget(kind);
            else stapel->setCurrentWidget(kind);
        }
    }
    QApplication::processEvents();
}

// Runs tun while every modal window other than `bleibt` and every pop-up that comes up is closed
// by Esc; true when one came up.
bool mitWaechter(QWidget* bleibt, const std::function<void()>& tun)
{
    bool gekommen = false;
    QTimer waechter;
    waechter.setInterval(40);
    QObject::connect(&waechter, &QTimer::timeout, [&] {
        if (QWidget* p = QApplication::activePopupWidget()) {
            gekommen = true;
            // Closed once it is there as the user has it.
            if (p != tastenhilfe::bereitesPopup()) return;
            QPointer<QWidget> pp(p);
            QTest::keyClick(p, Qt::Key_Escape);
            if (pp && pp->isVisible()) pp->close();
            return;
        }
        QWidget* m = QApplication::activeModalWidget();
        if (!m || m == bleibt || !m->isVisible()) return;
        gekommen = true;
        QPointer<QWidget> pm(m);
        QTest::keyClick(m, Qt::Key_Escape);
        if (pm && pm->isVisible())
            if (auto* d = qobject_cast<QDialog*>(pm.data())) d->reject();
        if (pm && pm->isVisible()) pm->close();
    });
    waechter.start();
    tun();
    waechter.stop();
    return gekommen;
}

// The focus in the window, where the user's keys come from.
QWidget* fokusIn(QWidget* fenster)
{
    QWidget* fokus = QApplication::focusWidget();
    if (fokus && (fokus == fenster || fenster->isAncestorOf(fokus))) return fokus;
    for (QWidget* w : fenster->findChildren<QWidget*>())
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !qobject_cast<QAbstractButton*>(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return w;
        }
    return fenster;
}

// Each button of the window whose key reaches it, pressed by its key: its state then, before
// any event has run, and a moment later. From the last made: a window's first options (with or
// without open-item data) decide which of the others are on.
void knoepfeDruecken(QWidget* fenster, const QString& wo, QStringList& befunde, int& gedrueckt)
{
    QList<QPointer<QAbstractButton>> knoepfe = knoepfeMitTaste(fenster);
    std::reverse(knoepfe.begin(), knoepfe.end());
    for (const QPointer<QAbstractButton>& b : std::as_const(knoepfe)) {
        if (!b) continue;
        sichtbarMachen(b);
        if (!b || !tasteErreichtKnopf(fenster, b)) continue;
        // An option already chosen does not change.
        if (qobject_cast<QRadioButton*>(b) && b->isChecked()) continue;
        const bool vorher = b->isChecked();
        const QKeySequence taste = b->shortcut();
        const QString was = wo + QStringLiteral(": \"") + b->text() + QStringLiteral("\" (") + taste.toString(QKeySequence::PortableText)
                            + QStringLiteral(")");
        bool sofort = vorher, spaeter = vorher;
        mitWaechter(fenster->window()->isModal() ? fenster->window() : nullptr, [&] {
            QTest::keyClick(fokusIn(fenster), taste[0].key(), taste[0].keyboardModifiers());
            if (b) sofort = b->isChecked();
            QTest::qWait(250);
            if (b) spaeter = b->isChecked();
        });
        ++gedrueckt;
        if (!b) continue;
        if (spaeter == vorher) befunde << was + QStringLiteral(": die Taste wählt nichts");
        else if (sofort != spaeter) befunde << was + QStringLiteral(": erst nach einem Moment gewählt");
    }
}

void allesSchliessen(MDIForm1& f)
{
    for (QMdiSubWindow* sw : f.mdiArea()->subWindowList()) sw->close();
    QTest::qWait(30);
}

QVariant abfrage(const QString& sql)
{
    QVariant v;
    vb::weiterBeiFehler([&] {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(sql, db::dbOpenSnapshot);
        if (!rs.Eof()) v = rs.Fields(0).Value();
    });
    return v;
}

// Dialogs a window opens of its own, made as their window makes them: the open-item part of a
// booking with an item, the booking options, the chart options and the print dialog.
struct Extra {
    QString name;
    std::function<QDialog*(QWidget* eltern)> machen;
};

std::vector<Extra> extras()
{
    return {
        {QStringLiteral("OPAngaben"), [](QWidget* e) {
             buchung::OPAngabenWerte w;
             const QVariant konto = abfrage(QStringLiteral("SELECT TOP 1 Personenkonten.OPKontoNr & '|' & Belegung.WohnungNr FROM "
                                                           "Personenkonten, Belegung WHERE Belegung.AdressNr = Personenkonten.AdressNr "
                                                           "AND Belegung.Art = 'M' AND NOT Belegung.Leerstand ORDER BY Belegung.WohnungNr"));
             w.OPKontoNr = konto.toString().section(u'|', 0, 0);
             w.WohnungNr = konto.toString().section(u'|', 1, 1);
             w.OPHausVorgang = QStringLiteral("NK");
             w.OPZahlungsArt = QStringLiteral("Z");
             auto* d = new buchung::BuchungOPAngaben(e);
             d->Daten(e->font(), w, true, true, QDate(2026, 1, 2));
             return d;
         }},
        {QStringLiteral("Buchungsoptionen"), [](QWidget* e) { return new buchung::BuchungsOptionen(e); }},
        {QStringLiteral("Grafikoptionen"), [](QWidget* e) { return new kontoblatt::OptionenGrafik(e); }},
        {QStringLiteral("Druckausgabe"), [](QWidget* e) { return new berichte::DruckLL(e); }},
    };
}

} // namespace

TEST_F(Zugriffstastenschau, EineOptionOderEinHakenIstMitSeinerTasteSofortGewaehlt)
{
    // Open items may be changed in their own window.
    EinstellungSchreiben(QStringLiteral("OPVorgangEdit"), QStringLiteral("1"));
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    QStringList befunde;
    int gedrueckt = 0;
    for (const fensterliste::Fenster& e : fensterliste::alle()) {
        SCOPED_TRACE(e.name.toStdString());
        // Browse mode (a dialog as it opens), then an entry opened by "Ändern" or "Neu".
        for (const bool eingabe : {false, true}) {
            const fensterliste::Geoeffnet g = fensterliste::oeffnen(f, e, [&](QWidget* dialog) {
                if (eingabe) return;
                knoepfeDruecken(dialog, e.name + QStringLiteral(" [") + fensterliste::dialogName(dialog) + u']', befunde, gedrueckt);
            });
            const bool arbeitsfenster = g.fenster && g.fenster->widget();
            if (arbeitsfenster) {
                QWidget* w = g.fenster->widget();
                bool offen = !eingabe;
                if (eingabe) {
                    QAction* neu = nullptr;
                    for (const QString& name : {QStringLiteral("Ändern"), QStringLiteral("Neu")})
                        for (QAction* a : w->findChildren<QAction*>(name))
                            if (a->isEnabled() && a->isVisible()) neu = a;
                    // "Neu" that opens a dialog opens no entry in the window itself.
                    if (neu) offen = !mitWaechter(nullptr, [neu] { neu->trigger(); }) && g.fenster;
                }
                if (offen && g.fenster)
                    knoepfeDruecken(w, e.name + (eingabe ? QStringLiteral(" [Eingabe]") : QStringLiteral(" [Blättern]")), befunde, gedrueckt);
            }
            allesSchliessen(f);
            antworten->clear();
            if (!arbeitsfenster) break;   // a dialog has no entry of its own
        }
    }
    for (const Extra& x : extras()) {
        SCOPED_TRACE(x.name.toStdString());
        std::unique_ptr<QDialog> d(x.machen(&f));
        d->show();
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
        knoepfeDruecken(d.get(), x.name, befunde, gedrueckt);
        d->hide();
        antworten->clear();
    }
    EXPECT_GT(gedrueckt, 20);
    EXPECT_EQ(befunde, QStringList()) << befunde.join(u'\n').toStdString();
}

namespace {


template <typename T>
T* als(QWidget* w)
{
    if (auto* t = dynamic_cast<T*>(w)) return t;
    for (QWidget* k : w->findChildren<QWidget*>())
        if (auto* t = dynamic_cast<T*>(k)) return t;
    return nullptr;
}

// The data field the control writes: its own or its frame's.
QString datenfeld(QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (const QString f = w->property("DataField").toString(); !f.isEmpty()) return f;
        if (auto* g = dynamic_cast<ui::Gebunden*>(w); g && !g->DataField().isEmpty()) return g->DataField();
    }
    return {};
}

bool wahr(const QVariant& v) { return v.typeId() == QMetaType::Bool ? v.toBool() : v.toInt() != 0; }

// A window that saves with a key: how its entry is opened on a row, which row it is, what the
// client file holds of a field of that row, and the row shown again as read from the file.
struct Speicherfenster {
    QString werkzeug;
    std::function<bool(QWidget*)> bearbeiten;
    std::function<bool(QWidget*)> offen;   // the entry is open
    std::function<QVariant(QWidget*)> zeile;
    std::function<QVariant(const QVariant& zeile, const QString& feld)> gespeichert;
    std::function<void(QWidget*, const QVariant& zeile)> neuLesen;
};

// The master data window: the first row, edited after Enter.
Speicherfenster stammfenster(const char* werkzeug, const char* tabelle, const char* schluessel)
{
    Speicherfenster s;
    s.werkzeug = QString::fromUtf8(werkzeug);
    s.bearbeiten = [](QWidget* w) {
        auto* m = als<stamm::StammMaske>(w);
        if (!m->eingabemodus() && m->zeilenAnzahl() > 0) {
            m->zeileSetzen(0);
            m->liste()->setFocus();
            QTest::keyClick(m->liste(), Qt::Key_Return);
        }
        return m->eingabemodus();
    };
    s.offen = [](QWidget* w) { return als<stamm::StammMaske>(w)->eingabemodus(); };
    s.zeile = [](QWidget* w) {
        auto* m = als<stamm::StammMaske>(w);
        return QVariant(m->zeilenSchluessel(m->aktuelleZeile()));
    };
    s.gespeichert = [tabelle, schluessel](const QVariant& zeile, const QString& feld) {
        return abfrage(QStringLiteral("SELECT [%1] FROM %2 WHERE [%3] & '' = %4")
                           .arg(feld, QString::fromUtf8(tabelle), QString::fromUtf8(schluessel), db::sql::literal(zeile.toString())));
    };
    s.neuLesen = [](QWidget* w, const QVariant&) {
        auto* m = als<stamm::StammMaske>(w);
        const int z = m->aktuelleZeile();
        m->zeileSetzen(z == 0 && m->zeilenAnzahl() > 1 ? 1 : 0);
        m->zeileSetzen(z);
    };
    return s;
}

// The booking window: the current booking changed.
Speicherfenster buchungsfenster()
{
    Speicherfenster s;
    s.werkzeug = QStringLiteral("BuchenBearbeiten");
    s.bearbeiten = [](QWidget* w) {
        auto* m = als<buchung::Buchungsmaske>(w);
        if (!m->eingabemodus()) m->befehl(QStringLiteral("Ändern"));
        return m->eingabemodus();
    };
    s.offen = [](QWidget* w) { return als<buchung::Buchungsmaske>(w)->eingabemodus(); };
    s.zeile = [](QWidget* w) { return QVariant(als<buchung::Buchungsmaske>(w)->aktuelleLfdNr()); };
    s.gespeichert = [](const QVariant& zeile, const QString& feld) {
        return abfrage(QStringLiteral("SELECT [%1] FROM Journal WHERE LfdNr = %2").arg(feld).arg(zeile.toInt()));
    };
    s.neuLesen = [](QWidget* w, const QVariant& zeile) { als<buchung::Buchungsmaske>(w)->buchungenLaden(zeile.toInt()); };
    return s;
}

} // namespace

TEST_F(Zugriffstastenschau, DieMitIhrerTasteGewaehlteOptionWirdMitDerSpeichertasteGespeichert)
{
    EinstellungSchreiben(QStringLiteral("OPVorgangEdit"), QStringLiteral("1"));
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    const Speicherfenster fenster[] = {stammfenster("StammdatenKonten", "Konten", "KontoNr"),
                                       stammfenster("StammdatenVorlagen", "Buchungsvorlagen", "Nr"),
                                       stammfenster("OPPersonenkonten", "Personenkonten", "OPKontoNr"),
                                       stammfenster("OPVorgang", "OPVorgang", "VorgangsNr"),
                                       stammfenster("StammdatenMandantenAllgemein", "Mandant", "MandantNr"),
                                       buchungsfenster()};
    QStringList befunde;
    int gespeichert = 0;
    for (const Speicherfenster& s : fenster) {
        SCOPED_TRACE(s.werkzeug.toStdString());
        const QPointer<QMdiSubWindow> sw = fensterliste::oeffnen(f, {s.werkzeug, s.werkzeug, {}, {}}, {}).fenster;
        ASSERT_TRUE(sw && sw->widget());
        QWidget* w = sw->widget();
        // The buttons an entry offers, each tried in an entry of its own.
        ASSERT_TRUE(s.bearbeiten(w)) << antworten->texte().join(u'|').toStdString();
        QStringList namen;
        for (const QPointer<QAbstractButton>& b : knoepfeMitTaste(w)) namen << b->objectName() + u'|' + b->text();
        QTest::keyClick(fokusIn(w), Qt::Key_Escape);
        QTest::qWait(30);
        for (const QString& kennung : namen) {
            ASSERT_TRUE(s.bearbeiten(w)) << kennung.toStdString() << antworten->texte().join(u'|').toStdString();
            QAbstractButton* b = nullptr;
            for (const QPointer<QAbstractButton>& k : knoepfeMitTaste(w))
                if (k->objectName() + u'|' + k->text() == kennung) b = k;
            ASSERT_NE(b, nullptr) << kennung.toStdString();
            sichtbarMachen(b);
            const QString feld = datenfeld(b);
            if (!tasteErreichtKnopf(w, b) || feld.isEmpty() || (qobject_cast<QRadioButton*>(b) && b->isChecked())) {
                QTest::keyClick(fokusIn(w), Qt::Key_Escape);
                QTest::qWait(30);
                continue;
            }
            const QVariant zeile = s.zeile(w);
            const QVariant vorher = s.gespeichert(zeile, feld);
            const bool haken = qobject_cast<QCheckBox*>(b);
            const bool erwartet = haken ? !b->isChecked() : true;
            const QKeySequence taste = b->shortcut();
            const QString was = s.werkzeug + QStringLiteral(": \"") + b->text() + QStringLiteral("\" (") + feld + u')';
            QPointer<QAbstractButton> knopf(b);
            // The key, and the save key right after it, before any other event has run.
            QTest::keyClick(fokusIn(w), taste[0].key(), taste[0].keyboardModifiers());
            QTest::keyClick(fokusIn(w), Qt::Key_F9);
            QTest::qWait(250);
            ++gespeichert;
            if (s.offen(w)) {
                befunde << was + QStringLiteral(": nicht gespeichert (") + antworten->texte().join(u" | ") + u')';
                QTest::keyClick(fokusIn(w), Qt::Key_Escape);
                QTest::qWait(30);
                antworten->clear();
                continue;
            }
            const QVariant nachher = s.gespeichert(zeile, feld);
            if (haken ? wahr(nachher) != erwartet : nachher == vorher)
                befunde << was + QStringLiteral(": gespeichert ist ") + nachher.toString() + QStringLiteral(", vorher ") + vorher.toString();
            // The row read again shows the choice.
            s.neuLesen(w, zeile);
            QTest::qWait(30);
            if (knopf && knopf->isChecked() != erwartet) befunde << was + QStringLiteral(": wieder gelesen nicht gewählt");
            antworten->clear();
        }
        sw->close();
        QTest::qWait(30);
    }
    EXPECT_GT(gespeichert, 10);
    EXPECT_EQ(befunde, QStringList()) << befunde.join(u'\n').toStdString();
}
