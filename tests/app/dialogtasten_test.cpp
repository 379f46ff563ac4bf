// The key sweep of the dialogs: in every dialog of the sweep's list, on each page of its tabs, no
// two visible, enabled controls share an access key (a field label, a button, a check or radio
// box, a group box, a tab), unless the dialog gives both the same key on purpose: then the key
// moves the focus from one to the other. Each label's key is pressed twice and puts the focus in
// its field both times; nothing runs and no menu of the main window opens. Buttons' keys are
// only looked at, not pressed: they would run what the button does.
//
// Pictures of every dialog looked at:
//   TORVALA_BILDSCHIRMFOTOS=/tmp/dialoge build/tests/app/test_app --gtest_filter='Dialogtasten.*'
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include "fensterliste.h"
#include "mainwindow/mdiform1.h"
#include "tastenhilfe.h"

using namespace hauptfenster;
using fensterliste::Beispielmandant;

namespace {

using Dialogtasten = Beispielmandant;

// Keys a dialog gives two of its controls on purpose, by the sweep's name of the dialog.
const QMap<QString, QStringList> kGewollteDoppel = {
    {QStringLiteral("StammdatenGebäude.Zeitumlagen"), {QStringLiteral("Alt+A")}},   // "&Ab:", "Zurückliegende Belegungen &ausblenden"
    {QStringLiteral("StammdatenGebäude.OPBuchen"), {QStringLiteral("Alt+Z")}},      // "&Zeitraum", "&Zahlungsbuchungen"
};

// A control that answers an access key, and where the key puts the focus.
struct Traeger {
    QString was;
    QKeySequence taste;
    QWidget* ziel = nullptr;
    bool beschriftung = false;   // a label: its key is pressed
};

QString ohneUmbruch(QString s) { return s.replace(u'\n', u' ').replace(u'\r', QString()); }

QString art(const QObject* o) { return QString::fromLatin1(o->metaObject()->className()); }

bool frei(const QWidget* w) { return w->isVisible() && w->isEnabled(); }

// The controls of the dialog that take an access key as it shows now.
QList<Traeger> traegerIn(QWidget* dialog)
{
    QList<Traeger> r;
    // A label whose field is disabled still takes its key: where another control shares it, every
    // other press goes nowhere.
    for (QLabel* l : dialog->findChildren<QLabel*>()) {
        const QKeySequence s = QKeySequence::mnemonic(l->text());
        if (!l->buddy() || s.isEmpty() || !frei(l)) continue;
        r.push_back({art(l) + QStringLiteral(" \"") + ohneUmbruch(l->text()) + u'"', s, l->buddy(), frei(l->buddy())});
    }
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
        const QKeySequence s = QKeySequence::mnemonic(b->text());
        if (s.isEmpty() || !frei(b) || qobject_cast<QTabBar*>(b->parentWidget())) continue;
        r.push_back({art(b) + QStringLiteral(" \"") + ohneUmbruch(b->text()) + u'"', s, b, false});
    }
    for (QGroupBox* g : dialog->findChildren<QGroupBox*>()) {
        const QKeySequence s = QKeySequence::mnemonic(g->title());
        if (!s.isEmpty() && frei(g)) r.push_back({art(g) + QStringLiteral(" \"") + ohneUmbruch(g->title()) + u'"', s, g, false});
    }
    for (QTabBar* t : dialog->findChildren<QTabBar*>()) {
        if (!frei(t)) continue;
        for (int i = 0; i < t->count(); ++i) {
            const QKeySequence s = QKeySequence::mnemonic(t->tabText(i));
            if (!s.isEmpty() && t->isTabVisible(i) && t->isTabEnabled(i))
                r.push_back({QStringLiteral("Reiter \"") + t->tabText(i) + u'"', s, t, false});
        }
    }
    return r;
}

QString tastenText(const QKeySequence& s) { return s.toString(QKeySequence::PortableText); }

bool fokusIn(const QWidget* ziel)
{
    const QWidget* fokus = QApplication::focusWidget();
    return fokus && ziel && (fokus == ziel || ziel->isAncestorOf(fokus) || fokus == ziel->focusProxy());
}

// The dialog as it shows now: shared keys, then each label's key pressed twice.
void pruefen(MDIForm1& f, QWidget* dialog, const QString& wo, const QStringList& gewollt, QStringList& fehler)
{
    const QList<Traeger> alle = traegerIn(dialog);
    QMap<QString, QList<Traeger>> nachTaste;
    for (const Traeger& t : alle) nachTaste[tastenText(t.taste)] << t;
    for (auto it = nachTaste.cbegin(); it != nachTaste.cend(); ++it) {
        if (it->size() < 2 || gewollt.contains(it.key())) continue;
        QStringList wer;
        for (const Traeger& t : *it) wer << t.was;
        fehler << wo + QStringLiteral(": ") + it.key() + QStringLiteral(" haben ") + wer.join(QStringLiteral(" und "));
    }

    for (auto it = nachTaste.cbegin(); it != nachTaste.cend(); ++it) {
        const QList<Traeger>& mit = *it;
        bool beschriftet = false;
        for (const Traeger& t : mit) beschriftet = beschriftet || t.beschriftung;
        // A key shared by mistake is not pressed: whichever control it reached would be chance.
        if (!beschriftet || (mit.size() > 1 && !gewollt.contains(it.key()))) continue;
        const QKeySequence taste = mit.first().taste;
        QWidget* vorher = nullptr;
        for (int mal = 1; mal <= 2; ++mal) {
            const QString was = wo + u' ' + it.key() + QStringLiteral(" (") + QString::number(mal) + QStringLiteral(". Mal)");
            // A label's key runs nothing, even where a button shares it: no button is clicked.
            QStringList geklickt;
            QList<QMetaObject::Connection> wachen;
            for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
                wachen << QObject::connect(b, &QAbstractButton::clicked, [&geklickt, b] { geklickt << art(b) + QStringLiteral(" \"") + b->text() + u'"'; });
            QWidget* fokus = QApplication::focusWidget();
            QTest::keyClick(fokus && dialog->isAncestorOf(fokus) ? fokus : dialog, taste[0].key(), taste[0].keyboardModifiers());
            QTest::qWait(20);
            for (const QMetaObject::Connection& c : std::as_const(wachen)) QObject::disconnect(c);
            if (!geklickt.isEmpty()) fehler << was + QStringLiteral(": klickt ") + geklickt.join(QStringLiteral(", "));
            if (tastenhilfe::menueOffen(f)) {
                fehler << was + QStringLiteral(": ein Menü des Hauptfensters geht auf");
                tastenhilfe::menueSchliessen(f);
            }
            if (!dialog->isVisible() || QApplication::activeModalWidget() != dialog) {
                fehler << was + QStringLiteral(": der Dialog ist nicht mehr vorn");
                return;
            }
            const Traeger* getroffen = nullptr;
            for (const Traeger& t : mit)
                if (fokusIn(t.ziel)) getroffen = &t;
            if (!getroffen) {
                QWidget* jetzt = QApplication::focusWidget();
                fehler << was + QStringLiteral(": das Feld von ") + mit.first().was + QStringLiteral(" bekommt den Fokus nicht, er ist auf ")
                              + (jetzt ? art(jetzt) + u' ' + jetzt->objectName() : QStringLiteral("nichts"));
            } else if (mit.size() > 1 && mal == 2 && getroffen->ziel == vorher) {
                fehler << was + QStringLiteral(": die Taste bleibt auf ") + getroffen->was;
            }
            if (getroffen) vorher = getroffen->ziel;
        }
    }
}

// Each page of the dialog's tabs in turn, chosen by a click on its tab as the user does.
void jedeSeite(QWidget* dialog, const std::function<void(const QString&)>& tun)
{
    tun(QString());
    for (QTabBar* leiste : dialog->findChildren<QTabBar*>()) {
        if (!frei(leiste)) continue;
        const int vorher = leiste->currentIndex();
        for (int i = 0; i < leiste->count(); ++i) {
            if (i == vorher || !leiste->isTabVisible(i) || !leiste->isTabEnabled(i)) continue;
            QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->tabRect(i).center());
            QTest::qWait(30);
            if (leiste->currentIndex() == i) tun(QStringLiteral(" [") + QString(leiste->tabText(i)).remove(u'&') + u']');
        }
        if (vorher >= 0) QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->tabRect(vorher).center());
        QTest::qWait(20);
    }
}

} // namespace

TEST_F(Dialogtasten, KeineTasteDoppeltUndBeschriftungenFuehrenInIhrFeld)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    const QString fotos = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTOS");
    QStringList fehler;
    int dialoge = 0;
    for (const fensterliste::Fenster& e : fensterliste::alle()) {
        SCOPED_TRACE(e.name.toStdString());
        const fensterliste::Geoeffnet g = fensterliste::oeffnen(f, e, [&](QWidget* m) {
            ++dialoge;
            if (!fotos.isEmpty()) m->grab().save(fotos + QStringLiteral("/Dialogtasten_") + e.name + QStringLiteral(".png"));
            jedeSeite(m, [&](const QString& seite) {
                pruefen(f, m, e.name + QStringLiteral(" / ") + fensterliste::dialogName(m) + seite, kGewollteDoppel.value(e.name), fehler);
            });
        });
        if (g.fenster) g.fenster->close();
        for (QMdiSubWindow* sw : f.mdiArea()->subWindowList()) sw->close();
        QTest::qWait(20);
        antworten->clear();
    }
    EXPECT_GT(dialoge, 15);
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}

// The backup and restore dialogs, left out of the list as their buttons write: looked at the same
// way, since no button is pressed.
TEST_F(Dialogtasten, DatensicherungUndRuecksicherung)
{
    MDIForm1 f;
    ASSERT_TRUE(fensterliste::hauptfensterZeigen(f));
    QStringList fehler;
    int dialoge = 0;
    for (const QString& name : {QStringLiteral("OptionenDatensicherung"), QStringLiteral("OptionenDatenrücksicherung")}) {
        SCOPED_TRACE(name.toStdString());
        fensterliste::oeffnen(f, {name, name, {}, {}}, [&](QWidget* m) {
            ++dialoge;
            pruefen(f, m, name + QStringLiteral(" / ") + fensterliste::dialogName(m), {}, fehler);
        });
        antworten->clear();
    }
    EXPECT_EQ(dialoge, 2);
    EXPECT_EQ(fehler, QStringList()) << fehler.join(u'\n').toStdString();
}
