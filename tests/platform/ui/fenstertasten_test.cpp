// Alt with a character in a work window: a label's key moves the focus, a menu title's key opens
// the menu, and a key nobody has is never typed into the field that has the focus.
#include "platform/ui/fenstertasten.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class Arbeitsfenster : public QWidget {
public:
    QList<QKeyCombination> gesehen;
    // A key the window claims for itself before any shortcut, as a tool's key.
    QKeyCombination eigene{Qt::AltModifier, Qt::Key_O};

protected:
    void keyPressEvent(QKeyEvent* e) override { gesehen << e->keyCombination(); }
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(e)->keyCombination() == eigene) {
            e->accept();
            return true;
        }
        return QWidget::event(e);
    }
};

struct Aufbau {
    QMainWindow haupt;
    Arbeitsfenster* fenster = new Arbeitsfenster;
    QLineEdit* text = new QLineEdit;
    QLineEdit* brutto = new QLineEdit;
    QMenu* buchen = nullptr;

    Aufbau()
    {
        buchen = haupt.menuBar()->addMenu(QStringLiteral("&Buchen"));
        buchen->addAction(QStringLiteral("Bearbeiten"));
        haupt.menuBar()->addMenu(QStringLiteral("&Auswerten"))->addAction(QStringLiteral("Journal"));
        auto* l = new QVBoxLayout(fenster);
        auto* beschriftung = new QLabel(QStringLiteral("&Brutto"));
        beschriftung->setBuddy(brutto);
        l->addWidget(new QLabel(QStringLiteral("Text")));
        l->addWidget(text);
        l->addWidget(beschriftung);
        l->addWidget(brutto);
        haupt.setCentralWidget(fenster);
        new ui::Fenstertasten(&haupt, [this]() -> QWidget* { return fenster; });
        haupt.resize(400, 300);
        haupt.show();
        haupt.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&haupt));
        text->setFocus();
    }

    // The menu bar's title with that caption open, its menu shown.
    bool menueOffen(const QString& titel) const
    {
        QAction* a = haupt.menuBar()->activeAction();
        return a && a->text() == titel && a->menu() && a->menu()->isVisible();
    }
    void menueZu()
    {
        if (QWidget* p = QApplication::activePopupWidget()) QTest::keyClick(p, Qt::Key_Escape);
        haupt.menuBar()->setActiveAction(nullptr);
    }
};

// Runs tun while a watcher, once a modal dialog shows, hands it to imDialog and closes it.
bool mitDialog(const std::function<void()>& tun, const std::function<void(QDialog*)>& imDialog)
{
    bool gesehen = false;
    QTimer waechter;
    waechter.setInterval(5);
    QObject::connect(&waechter, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible() || QApplication::activeWindow() != d) return;
        waechter.stop();
        gesehen = true;
        imDialog(d);
        d->reject();
    });
    waechter.start();
    tun();
    return gesehen;
}

} // namespace

TEST(Fenstertasten, AltMitBuchstabeIstKeinText)
{
    Aufbau a;
    // Twice: the second press must not type what the first did not.
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(a.text, Qt::Key_Y, Qt::AltModifier);
        EXPECT_EQ(a.text->text(), QString());
        EXPECT_EQ(QApplication::focusWidget(), a.text);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
    // The window still sees the key, as it sees any key it previews.
    EXPECT_EQ(a.fenster->gesehen.count(QKeyCombination(Qt::AltModifier, Qt::Key_Y)), 2);

    a.brutto->setFocus();
    a.brutto->setText(QStringLiteral("0,00"));
    QTest::keyClick(a.brutto, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(a.brutto->text(), QStringLiteral("0,00"));

    // The label's key still moves the focus, each time.
    a.text->setFocus();
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), a.brutto);
    }
    EXPECT_EQ(a.brutto->text(), QStringLiteral("0,00"));
}

// A dialog's button that is disabled leaves its Alt key to nobody: the field does not type it.
TEST(Fenstertasten, InEinemDialogSchreibtDieTasteEinesGesperrtenKnopfsNichts)
{
    Aufbau a;
    QDialog dialog(&a.haupt);
    auto* ordner = new QLineEdit(&dialog);
    auto* knopf = new QPushButton(QStringLiteral("&Zurücksichern"), &dialog);
    auto* l = new QVBoxLayout(&dialog);
    l->addWidget(ordner);
    l->addWidget(knopf);
    knopf->setEnabled(false);
    dialog.setModal(true);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ordner->setFocus();
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(ordner, Qt::Key_Z, Qt::AltModifier);
        EXPECT_EQ(ordner->text(), QString());
    }
    QTest::keyClick(ordner, Qt::Key_Z);
    EXPECT_EQ(ordner->text(), QStringLiteral("z"));
    QTest::keyClick(ordner, '@', Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(ordner->text(), QStringLiteral("z@"));
}

TEST(Fenstertasten, MenueBehaeltSeineTastenUndAltGrSchreibt)
{
    Aufbau a;
    // "&Auswerten" has no field of the window: its menu opens, nothing is typed.
    QTest::keyClick(a.text, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(a.text->text(), QString());
    QWidget* offen = QApplication::activePopupWidget();
    EXPECT_TRUE(offen || a.haupt.menuBar()->activeAction());
    if (offen) offen->close();
    a.haupt.menuBar()->setActiveAction(nullptr);

    // Ctrl+Alt is AltGr where the keyboard has none: its characters are typed.
    a.text->setFocus();
    QTest::keyClick(a.text, '@', Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(a.text->text(), QStringLiteral("@"));
}

// Qt's own dialogs bring two controls with one key: the first keeps it, the later takes the first
// letter of its text that is free; a literal "&&" stays, and a label without field is left alone.
TEST(Fenstertasten, JedesElementBekommtEineEigeneTaste)
{
    QWidget dialog;
    auto* feld = new QLineEdit(&dialog);
    auto* schrift = new QLabel(QStringLiteral("&Schriftart"), &dialog);
    schrift->setBuddy(feld);
    auto* system = new QLabel(QStringLiteral("&Schriftsystem"), &dialog);
    system->setBuddy(feld);
    auto* groesse = new QLabel(QStringLiteral("&Größe"), &dialog);
    groesse->setBuddy(feld);
    auto* gestrichen = new QCheckBox(QStringLiteral("Durch&gestrichen"), &dialog);
    auto* und = new QPushButton(QStringLiteral("&&&Größe"), &dialog);
    auto* ohneFeld = new QLabel(QStringLiteral("&Schrift"), &dialog);
    auto* gruppe = new QGroupBox(QStringLiteral("&Effekte"), &dialog);

    ui::eigeneZugriffstasten(&dialog);

    EXPECT_EQ(schrift->text(), QStringLiteral("&Schriftart"));
    EXPECT_EQ(system->text(), QStringLiteral("S&chriftsystem"));
    EXPECT_EQ(groesse->text(), QStringLiteral("&Größe"));
    EXPECT_EQ(gestrichen->text(), QStringLiteral("&Durchgestrichen"));
    EXPECT_EQ(und->text(), QStringLiteral("&&G&röße"));   // a literal "&", then "G" taken
    EXPECT_EQ(ohneFeld->text(), QStringLiteral("&Schrift"));
    EXPECT_EQ(gruppe->title(), QStringLiteral("&Effekte"));
}

// The window's own key pressed in an editable box, a text field or a filter-like field: the window
// gets it, the field types nothing.
TEST(Fenstertasten, EigeneTasteDesFenstersWirdInKeinFeldGeschrieben)
{
    Aufbau a;
    auto* zeitraum = new QComboBox;
    zeitraum->setEditable(true);
    zeitraum->addItems({QStringLiteral("Jahr 2026"), QStringLiteral("Januar 2026")});
    a.fenster->layout()->addWidget(zeitraum);
    zeitraum->show();
    for (QWidget* feld : {static_cast<QWidget*>(zeitraum), static_cast<QWidget*>(a.text)}) {
        feld->setFocus();
        a.fenster->gesehen.clear();
        for (int i = 0; i < 2; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
        EXPECT_EQ(a.fenster->gesehen.count(QKeyCombination(Qt::AltModifier, Qt::Key_O)), 2);
    }
    EXPECT_EQ(zeitraum->currentText(), QStringLiteral("Jahr 2026"));
    EXPECT_EQ(a.text->text(), QString());
    // Plain letters still type (behind the text, which is selected as the box gets the focus).
    zeitraum->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
    EXPECT_EQ(zeitraum->currentText(), QStringLiteral("Jahr 2026x"));
}

// A tool that is disabled leaves its key to an option of the window, which it selects, each
// time; with no option shown the menu title with its letter opens. Enabled, the tool runs.
TEST(Fenstertasten, GesperrtesWerkzeugLaesstSeineTasteDerOption)
{
    Aufbau a;
    auto* leiste = new QToolBar(a.fenster);
    QAction* werkzeug = leiste->addAction(QStringLiteral("Auswertung"));
    werkzeug->setShortcut(QKeySequence(Qt::AltModifier | Qt::Key_A));
    werkzeug->setEnabled(false);
    int gelaufen = 0;
    QObject::connect(werkzeug, &QAction::triggered, [&gelaufen] { ++gelaufen; });
    auto* andere = new QRadioButton(QStringLiteral("Gleich"), a.fenster);
    auto* option = new QRadioButton(QStringLiteral("Nach &Anteilen"), a.fenster);
    for (QWidget* w : {static_cast<QWidget*>(leiste), static_cast<QWidget*>(andere), static_cast<QWidget*>(option)}) {
        a.fenster->layout()->addWidget(w);
        w->show();
    }
    andere->setChecked(true);
    a.text->setFocus();
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        QTest::qWait(250);
        EXPECT_TRUE(option->isChecked());
        EXPECT_EQ(QApplication::focusWidget(), option);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(a.haupt.menuBar()->activeAction(), nullptr);
    }
    // With no option shown the key is the menu title's with that letter, on every press.
    option->hide();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        a.text->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        EXPECT_TRUE(a.menueOffen(QStringLiteral("&Auswerten")));
        a.menueZu();
        EXPECT_EQ(a.text->text(), QString());
    }
    EXPECT_EQ(gelaufen, 0);
    werkzeug->setEnabled(true);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(gelaufen, 1);
}

// A window's key that opens a dialog, pressed in one of its text fields: the dialog takes its
// keys by the dialog's rule, as one opened by a click does. An Alt letter no control of the
// dialog has types nothing in its field; plain letters and AltGr type. Both ways the key reaches
// the window: claimed as a tool's key, and as a key nobody has that the window looks at itself.
TEST(Fenstertasten, EinDialogDenEineTasteAusEinemTextfeldOeffnetNimmtKeineAltBuchstaben)
{
    struct Oeffner : Arbeitsfenster {
        QKeyCombination oeffnet;
        QString getippt;
        void keyPressEvent(QKeyEvent* e) override
        {
            Arbeitsfenster::keyPressEvent(e);
            if (e->keyCombination() != oeffnet) return;
            QDialog dialog(this);
            auto* datei = new QLineEdit(&dialog);
            datei->setObjectName(QStringLiteral("Datei"));
            new QVBoxLayout(&dialog);
            dialog.layout()->addWidget(datei);
            dialog.layout()->addWidget(new QPushButton(QStringLiteral("&OK"), &dialog));
            dialog.exec();
            getippt = datei->text();
        }
    };
    for (const QKeyCombination taste : {QKeyCombination(Qt::AltModifier, Qt::Key_O), QKeyCombination(Qt::AltModifier, Qt::Key_Y)}) {
        SCOPED_TRACE(QKeySequence(taste).toString().toStdString());
        QMainWindow haupt;
        haupt.menuBar()->addMenu(QStringLiteral("&Buchen"))->addAction(QStringLiteral("Bearbeiten"));
        auto* fenster = new Oeffner;
        fenster->oeffnet = taste;
        auto* ort = new QLineEdit(fenster);
        new QVBoxLayout(fenster);
        fenster->layout()->addWidget(ort);
        haupt.setCentralWidget(fenster);
        new ui::Fenstertasten(&haupt, [fenster]() -> QWidget* { return fenster; });
        haupt.show();
        haupt.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&haupt));
        ort->setFocus();
        const bool gesehen = mitDialog([&] { QTest::keyClick(ort, taste.key(), taste.keyboardModifiers()); }, [](QDialog* d) {
            auto* datei = d->findChild<QLineEdit*>(QStringLiteral("Datei"));
            datei->setFocus();
            QTest::keyClicks(datei, QStringLiteral("geb"));
            for (const Qt::Key k : {Qt::Key_Q, Qt::Key_J, Qt::Key_Y}) QTest::keyClick(datei, k, Qt::AltModifier);
            QTest::keyClick(datei, '@', Qt::ControlModifier | Qt::AltModifier);
            QTest::keyClicks(datei, QStringLiteral("x"));
        });
        EXPECT_TRUE(gesehen);
        EXPECT_EQ(fenster->getippt, QStringLiteral("geb@x"));
        EXPECT_EQ(ort->text(), QString());
        // And the window's keys work as before once the dialog has gone.
        ort->setFocus();
        QTest::keyClick(ort, Qt::Key_Q, Qt::AltModifier);
        EXPECT_EQ(ort->text(), QString());
    }
}

// A dialog that claims its tools' keys before its controls gets them from any text field, a
// list's filter cell included, and the field types nothing.
TEST(Fenstertasten, DieWerkzeugtasteEinesDialogsKommtAusJedemTextfeld)
{
    struct Werkzeugdialog : QDialog {
        QList<QKeyCombination> werkzeuge;
        bool event(QEvent* e) override
        {
            if (e->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(e)->keyCombination() == QKeyCombination(Qt::AltModifier, Qt::Key_E)) {
                e->accept();
                return true;
            }
            return QDialog::event(e);
        }
        void keyPressEvent(QKeyEvent* e) override
        {
            if (e->keyCombination() == QKeyCombination(Qt::AltModifier, Qt::Key_E)) werkzeuge << e->keyCombination();
            else QDialog::keyPressEvent(e);
        }
    };
    Aufbau a;
    Werkzeugdialog dialog;
    auto* kopf = new QWidget(&dialog);   // as a list's header holds its filter cells
    auto* filter = new QLineEdit(kopf);
    auto* zeitraum = new QComboBox(&dialog);
    zeitraum->setEditable(true);
    auto* l = new QVBoxLayout(&dialog);
    l->addWidget(kopf);
    l->addWidget(zeitraum);
    dialog.setModal(true);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    for (QWidget* feld : {static_cast<QWidget*>(filter), static_cast<QWidget*>(zeitraum)}) {
        feld->setFocus();
        dialog.werkzeuge.clear();
        for (int i = 0; i < 2; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
        EXPECT_EQ(dialog.werkzeuge.size(), 2);
    }
    EXPECT_EQ(filter->text(), QString());
    EXPECT_EQ(zeitraum->currentText(), QString());
}

// A label's key whose field is disabled is the menu title's with that letter: it opens on every
// press, and nothing is typed.
TEST(Fenstertasten, DieTasteEinesGesperrtenFeldesOeffnetDasMenue)
{
    Aufbau a;
    a.brutto->setEnabled(false);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        a.text->setFocus();
        QTest::keyClick(a.text, Qt::Key_B, Qt::AltModifier);
        EXPECT_TRUE(a.menueOffen(QStringLiteral("&Buchen")));
        a.menueZu();
    }
    EXPECT_EQ(a.text->text(), QString());
    // Enabled again, the label's key is the field's.
    a.brutto->setEnabled(true);
    a.text->setFocus();
    QTest::keyClick(a.text, Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), a.brutto);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// The keys of a window's tabs, pressed in a text field of the window: the tab comes up on every
// press, the field types nothing, and a plain letter still types.
TEST(Fenstertasten, DieTasteEinesReitersAusEinemTextfeld)
{
    Aufbau a;
    auto* reiter = new QTabWidget;
    reiter->addTab(new QWidget, QStringLiteral("&1-Übersicht"));
    reiter->addTab(new QWidget, QStringLiteral("&3-Wohnung"));
    a.fenster->layout()->addWidget(reiter);
    ASSERT_TRUE(QTest::qWaitFor([reiter] { return reiter->isVisible(); }));
    for (const auto& [taste, seite] : {std::pair{Qt::Key_3, 1}, std::pair{Qt::Key_1, 0}})
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(QKeySequence(taste).toString().toStdString() + ' ' + std::to_string(i));
            a.text->setFocus();
            reiter->setCurrentIndex(1 - seite);
            QTest::keyClick(a.text, taste, Qt::AltModifier);
            EXPECT_EQ(reiter->currentIndex(), seite);
            EXPECT_EQ(a.haupt.menuBar()->activeAction(), nullptr);
        }
    EXPECT_EQ(a.text->text(), QString());
    a.text->setFocus();
    QTest::keyClicks(a.text, QStringLiteral("3"));
    EXPECT_EQ(a.text->text(), QStringLiteral("3"));
}
