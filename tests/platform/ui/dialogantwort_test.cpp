// The program's message boxes and input boxes belong to a window: during start-up no window
// may be active yet, or only the splash, and a box without a window of its own could wait
// unseen behind the main window.
#include "platform/ui/dialogantwort.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QInputDialog>
#include <QMainWindow>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include "support/zeichentippen.h"
#include <functional>
#include <optional>
#include <vector>
#include <memory>

namespace {

struct Gesehen {
    QWidget* eltern = nullptr;
    bool vorne = false;
    bool da = false;
};

// Looks at the modal box once it is shown and closes it.
void ansehen(Gesehen& g)
{
    auto* t = new QTimer;
    QObject::connect(t, &QTimer::timeout, [t, &g] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        g.da = true;
        g.eltern = w->parentWidget();
        g.vorne = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        t->stop();
        t->deleteLater();
        if (auto* box = qobject_cast<QMessageBox*>(w)) box->buttons().first()->click();
        else if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    });
    t->start(20);
}

} // namespace

TEST(DialogAntwort, KastenGehoertZumHauptfensterOderBleibtVorne)
{
    ui::DialogResponder antwort;
    struct Fall {
        const char* name;
        bool hauptfenster;
        bool splashAktiv;
    } faelle[] = {
        {"main window shown, nothing active", true, false},
        {"splash active", true, true},
        {"no window yet", false, false},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        std::unique_ptr<QMainWindow> haupt;
        if (fall.hauptfenster) {
            haupt = std::make_unique<QMainWindow>();
            haupt->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(haupt.get()));
        }
        std::unique_ptr<QWidget> splash;
        if (fall.splashAktiv) {
            splash = std::make_unique<QWidget>(nullptr, Qt::SplashScreen);
            splash->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(splash.get()));
        }
        QApplication::setActiveWindow(splash.get());
        for (int art = 0; art < 2; ++art) {
            Gesehen g;
            ansehen(g);
            if (art == 0) antwort.message({QStringLiteral("Titel"), QStringLiteral("Text"), ui::vbOKOnly});
            else antwort.input(QStringLiteral("Eingabe"), QStringLiteral("Titel"), QString(), 0);
            ASSERT_TRUE(g.da);
            EXPECT_EQ(g.eltern, haupt.get()) << art;
            EXPECT_EQ(g.vorne, !fall.hauptfenster) << art;
        }
    }
}

// A box about a run belongs to the main window though a window of the run (its status box) is
// active; a modal window in front keeps it. Another box belongs to the active window, as ever.
TEST(DialogAntwort, EinKastenZuEinemLaufGehoertZumHauptfenster)
{
    ui::DialogResponder antwort;
    QMainWindow haupt;
    haupt.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&haupt));
    QDialog status(&haupt);
    status.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&status));
    for (const bool amHauptfenster : {true, false}) {
        QApplication::setActiveWindow(&status);
        Gesehen g;
        ansehen(g);
        antwort.message({QStringLiteral("Titel"), QStringLiteral("Text"), ui::vbOKOnly, amHauptfenster});
        ASSERT_TRUE(g.da);
        EXPECT_EQ(g.eltern, amHauptfenster ? static_cast<QWidget*>(&haupt) : &status) << amHauptfenster;
    }
    QDialog modal(&haupt);
    modal.setModal(true);
    modal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&modal));
    Gesehen g;
    ansehen(g);
    antwort.message({QStringLiteral("Titel"), QStringLiteral("Text"), ui::vbOKOnly, true});
    EXPECT_EQ(g.eltern, &modal);
}

namespace {
// Works the input box once it is shown, as the user does, and confirms it with Enter; what the
// box showed then goes to `gezeigt`.
void eingeben(const std::function<void(QLineEdit*)>& was, QString& gezeigt)
{
    auto* t = new QTimer;
    QObject::connect(t, &QTimer::timeout, [t, was, &gezeigt] {
        auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        t->stop();
        t->deleteLater();
        QLineEdit* e = d->findChild<QLineEdit*>();
        if (!e) {
            d->reject();
            return;
        }
        was(e);
        gezeigt = e->text();
        QTest::keyClick(e, Qt::Key_Return);
    });
    t->start(20);
}
} // namespace

// An input box whose answer a text field stores takes no more than the field, typed or pasted,
// its default too; the answer is the text the box showed. Without a limit it takes any length.
TEST(DialogAntwort, EineEingabeboxNimmtNichtMehrAlsIhrFeld)
{
    ui::DialogResponder antwort;
    QMainWindow haupt;
    haupt.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&haupt));
    const QString lang = QStringLiteral("Miete Müller Straße€ÄÖÜ-ENDE");
    struct Fall {
        const char* wie;
        int grenze;
        QString vorgabe;
        std::function<void(QLineEdit*)> was;
        QString erwartet;
    };
    const std::vector<Fall> faelle = {
        {"getippt", 20, QString(), [&](QLineEdit* e) { zeichenTippen(e, lang); }, lang.left(20)},
        {"eingefügt", 20, QString(), [&](QLineEdit* e) {
             QApplication::clipboard()->setText(lang);
             QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
         }, lang.left(20)},
        {"Vorgabe", 20, lang, [](QLineEdit*) {}, lang.left(20)},
        {"ohne Grenze", 0, QString(), [&](QLineEdit* e) { zeichenTippen(e, lang); }, lang},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wie);
        QApplication::setActiveWindow(&haupt);
        QString gezeigt;
        eingeben(f.was, gezeigt);
        const std::optional<QString> ergebnis = antwort.input(QStringLiteral("Name?"), QStringLiteral("Titel"), f.vorgabe, f.grenze);
        ASSERT_TRUE(ergebnis.has_value());
        EXPECT_EQ(*ergebnis, f.erwartet);
        EXPECT_EQ(*ergebnis, gezeigt);
    }
}

// A message or a prompt names what others typed or laid in a shared folder (a file, an account's
// name): a tag in it is shown as text, so it can neither change the box nor have a picture loaded.
TEST(DialogAntwort, EinTagImTextBleibtText)
{
    ui::DialogResponder antwort;
    QMainWindow haupt;
    haupt.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&haupt));
    const QString text = QStringLiteral("<img src=\"/tmp/rohr\">Konto <b>4910</b>");
    for (bool eingabe : {false, true}) {
        SCOPED_TRACE(eingabe ? "Eingabebox" : "Meldung");
        QApplication::setActiveWindow(&haupt);
        std::optional<Qt::TextFormat> format;
        QString gezeigt;
        auto* t = new QTimer;
        QObject::connect(t, &QTimer::timeout, [t, &format, &gezeigt, &text] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w) return;
            t->stop();
            t->deleteLater();
            for (auto* l : w->findChildren<QLabel*>())
                if (l->text() == text) format = l->textFormat(), gezeigt = l->text();
            if (auto* box = qobject_cast<QMessageBox*>(w)) box->buttons().first()->click();
            else if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        });
        t->start(20);
        if (eingabe) antwort.input(text, QStringLiteral("Titel"), QString(), 0);
        else antwort.message({QStringLiteral("Titel"), text, ui::vbOKOnly});
        ASSERT_TRUE(format.has_value());
        EXPECT_EQ(*format, Qt::PlainText);
        EXPECT_EQ(gezeigt, text);
    }
}
