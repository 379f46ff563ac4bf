// The property pages, driven by keys and mouse on the shown dialog.
#include "labelcontrol/eigenschaftsseiten.h"
#include "labelcontrol/vx3dlabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QDataStream>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vx3dlbl;

namespace {

// Answers every modal window that opens while it lives: hands it to `tun`, notes its texts and
// closes it with Enter.
class ModalWache {
public:
    // The timer keeps firing inside the event loop that a modal window runs for itself, so the
    // watcher can answer a window while the click that opened it has not yet returned. It has to
    // exist before that click, or the test would wait there.
    explicit ModalWache(std::function<void(QWidget*)> tun = {}) : m_tun(std::move(tun))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            // A window that is still open on the next tick is skipped, so anzahl counts windows
            // and not timer ticks.
            if (!w || !w->isVisible() || w == m_letztes)
                return;
            m_letztes = w;
            ++anzahl;
            if (auto* box = qobject_cast<QMessageBox*>(w))
                texte << box->text();
            // A message box keeps its text in a label of its own, so the same text can stand in
            // the list twice. Ask whether texte contains a message, and take the number of windows
            // from anzahl.
            for (QLabel* l : w->findChildren<QLabel*>())
                texte << l->text();
            if (m_tun)
                m_tun(w);
            QTest::keyClick(w, Qt::Key_Return);
        });
        m_timer.start();
    }
    int anzahl = 0;
    QStringList texte;

private:
    std::function<void(QWidget*)> m_tun;
    // Turns null when the window is destroyed, so a later window that happens to get the same
    // address still counts as a new one.
    QPointer<QWidget> m_letztes;
    QTimer m_timer;
};

// Ctrl+A selects the old entry and the first key replaces it. Key events make the field report an
// edit by the user; setText() would raise textChanged but not textEdited.
void tippen(QLineEdit* feld, const QString& text)
{
    feld->setFocus();
    QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(feld, text);
}

// Keys typed into a list that cannot be edited jump to an entry beginning with them. The tests
// rely on entries that start with their number, as in "1 - Right", so one digit is enough. Pick an
// entry other than the current one, or nothing changes.
void waehlen(QComboBox* liste, const QString& anfang)
{
    liste->setFocus();
    QTest::keyClicks(liste, anfang);
}

void klicken(QWidget* w)
{
    // A check box reacts on its mark and text but not on the empty space of a stretched widget,
    // where the centre may lie. The click goes 8 pixels in from the side that carries the mark, so
    // in a right-to-left layout of width 200 it lands at x = 192.
    if (auto* c = qobject_cast<QCheckBox*>(w))
        QTest::mouseClick(c, Qt::LeftButton, {}, c->layoutDirection() == Qt::RightToLeft ? QPoint(c->width() - 8, c->height() / 2)
                                                                                         : QPoint(8, c->height() / 2));
    else
        QTest::mouseClick(w, Qt::LeftButton);
}

// The label is declared before the dialog because the dialog is built from its address;
// destruction runs the other way round, so the dialog goes first.
struct Aufbau {
    Vx3dLabel label;
    Eigenschaftsdialog dialog{&label};
    Aufbau(std::function<void(Vx3dLabel&)> vorher = {})
    {
        label.setObjectName(QStringLiteral("Vx3dLabel1"));
        if (vorher) {
            // The dialog is already built when this body runs, so after a change to the label its
            // three pages have to be loaded again to show it.
            vorher(label);
            dialog.Allgemein->laden(&label);
            dialog.Rahmen->laden(&label);
            dialog.Beschriftung->laden(&label);
        }
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    // Call this before working on a field: a widget on a page that is not showing does not get the
    // focus.
    void seite(QWidget* s)
    {
        dialog.Seiten->setCurrentWidget(s);
    }
    QPushButton* knopf(QDialogButtonBox::StandardButton b) { return dialog.Knoepfe->button(b); }
};

// allWidgets() also lists hidden widgets and those without a parent, so a temporary control is
// counted even if it is not on the screen.
int labelAnzahl()
{
    int n = 0;
    for (QWidget* w : QApplication::allWidgets())
        if (qobject_cast<Vx3dLabel*>(w))
            ++n;
    return n;
}

} // namespace

TEST(Eigenschaftsseiten, PagesShowTheControlsValues)
{
    // Stored values are not checked on loading: a size of -5 comes in as it is.
    QByteArray daten;
    {
        QDataStream s(&daten, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_6_0);
        const QMap<QString, QVariant> werte{
            {"Alignment", 1}, {"Caption", QStringLiteral("Konto &1")}, {"WallPaper", 2}, {"Multiline", true},
            {"BevelSize", -5}, {"BevelStyle", 3}, {"BevelStyleInside", 2}, {"FontEscapement", 450},
            {"FontTransparent", true}, {"FormatString", QStringLiteral("#,##0.00")}};
        // The set is a marker, a version and a map of values, in this order. VAlignment is left
        // out of the map, so the page shows its load default, 2.
        s << QByteArray("VX3DLBL") << quint32(0x00010000) << werte;
    }
    Aufbau a([&daten](Vx3dLabel& l) { ASSERT_TRUE(l.laden(daten)); });
    EXPECT_EQ(a.dialog.Seiten->count(), 3);
    EXPECT_EQ(a.dialog.Seiten->tabText(0), QStringLiteral("General"));
    EXPECT_EQ(a.dialog.Seiten->tabText(1), QStringLiteral("Bevels And Borders"));
    EXPECT_EQ(a.dialog.Seiten->tabText(2), QStringLiteral("Label"));
    EXPECT_EQ(a.dialog.Allgemein->Alignment->currentText(), QStringLiteral("1 - Right"));
    EXPECT_EQ(a.dialog.Allgemein->VAlignment->currentText(), QStringLiteral("2 - Center"));
    EXPECT_EQ(a.dialog.Allgemein->Caption->toPlainText(), QStringLiteral("Konto &1"));
    EXPECT_EQ(a.dialog.Allgemein->Wallpaper->currentIndex(), 2);
    EXPECT_TRUE(a.dialog.Allgemein->Multiline->isChecked());
    EXPECT_FALSE(a.dialog.Allgemein->NoPrefix->isChecked());
    EXPECT_EQ(a.dialog.Rahmen->BevelSize->text(), QStringLiteral("-5"));
    // The list offers three styles, so the stored 3 has no entry and the box shows no choice,
    // index -1. The inner list has two entries, and the same happens there with the stored 2.
    EXPECT_EQ(a.dialog.Rahmen->BevelStyle->count(), 3);
    EXPECT_EQ(a.dialog.Rahmen->BevelStyle->currentIndex(), -1);
    EXPECT_EQ(a.dialog.Rahmen->BevelStyleInside->count(), 2);
    EXPECT_EQ(a.dialog.Rahmen->BevelStyleInside->currentIndex(), -1);
    EXPECT_EQ(a.dialog.Beschriftung->FontEscapement->text(), QStringLiteral("450"));
    EXPECT_TRUE(a.dialog.Beschriftung->FontTransparent->isChecked());
    EXPECT_EQ(a.dialog.Beschriftung->FormatString->text(), QStringLiteral("#,##0.00"));
    // Filling the pages from the label must not count as an edit, or Apply would be offered before
    // the user did anything.
    EXPECT_EQ(a.knopf(QDialogButtonBox::Apply)->isEnabled(), false);

    // Fields the user did not touch are not written: neither the stored size the control would
    // refuse nor the styles the lists lack.
    a.seite(a.dialog.Rahmen);
    tippen(a.dialog.Rahmen->BevelSizeInside, QStringLiteral("5"));
    ModalWache modal;
    QTest::mouseClick(a.knopf(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(modal.anzahl, 0) << modal.texte.join(u'|').toStdString();
    EXPECT_FALSE(a.dialog.isVisible());
    EXPECT_EQ(a.label.BevelSizeInside(), 5);
    EXPECT_EQ(a.label.BevelSize(), -5);
    EXPECT_EQ(a.label.BevelStyle(), vxBevelStyleShadowedRight);
    EXPECT_EQ(a.label.BevelStyleInside(), vxBevelStyleInnerChisled);
}

// Each case edits one field by key or mouse, presses Apply and reads the property back from the
// label. Label and dialog are built anew per case, so no earlier edit can enable the button or
// make a case pass.
TEST(Eigenschaftsseiten, ChoicesAndEntriesReachTheControlOnApply)
{
    struct Fall {
        const char* was;
        std::function<QWidget*(Eigenschaftsdialog&)> seite;
        std::function<void(Eigenschaftsdialog&)> tun;
        // A short passed to QVariant becomes an int, so the numbers in the table compare with
        // equal types.
        std::function<QVariant(Vx3dLabel&)> lesen;
        QVariant erwartet;
    };
    const Fall faelle[] = {
        {"alignment by its list", [](auto& d) { return d.Allgemein; }, [](auto& d) { waehlen(d.Allgemein->Alignment, QStringLiteral("2")); },
         [](auto& l) { return QVariant(l.Alignment()); }, 2},
        {"inner bevel style", [](auto& d) { return d.Rahmen; }, [](auto& d) { waehlen(d.Rahmen->BevelStyleInside, QStringLiteral("1")); },
         [](auto& l) { return QVariant(l.BevelStyleInside()); }, 1},
        {"border by arrow key", [](auto& d) { return d.Rahmen; },
         [](auto& d) {
             d.Rahmen->BorderStyle->setFocus();
             QTest::keyClick(d.Rahmen->BorderStyle, Qt::Key_Down);
             QTest::keyClick(d.Rahmen->BorderStyle, Qt::Key_Down);
         },
         [](auto& l) { return QVariant(l.BorderStyle()); }, 2},
        {"vertical alignment", [](auto& d) { return d.Allgemein; }, [](auto& d) { waehlen(d.Allgemein->VAlignment, QStringLiteral("0")); },
         [](auto& l) { return QVariant(l.VAlignment()); }, 0},
        {"caption typed", [](auto& d) { return d.Allgemein; },
         [](auto& d) {
             d.Allgemein->Caption->setFocus();
             QTest::keyClick(d.Allgemein->Caption, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(d.Allgemein->Caption, QStringLiteral("&Saldo"));
         },
         [](auto& l) { return QVariant(l.Caption()); }, QStringLiteral("&Saldo")},
        {"autosize ticked", [](auto& d) { return d.Allgemein; }, [](auto& d) { klicken(d.Allgemein->Autosize); },
         [](auto& l) { return QVariant(l.AutoSize()); }, true},
        {"no prefix ticked", [](auto& d) { return d.Allgemein; }, [](auto& d) { klicken(d.Allgemein->NoPrefix); },
         [](auto& l) { return QVariant(l.NoPrefix()); }, true},
        {"inner bevel size", [](auto& d) { return d.Rahmen; }, [](auto& d) { tippen(d.Rahmen->BevelSizeInside, QStringLiteral("2")); },
         [](auto& l) { return QVariant(l.BevelSizeInside()); }, 2},
        {"font style", [](auto& d) { return d.Beschriftung; }, [](auto& d) { waehlen(d.Beschriftung->FontStyle, QStringLiteral("4")); },
         [](auto& l) { return QVariant(l.FontStyle()); }, 4},
        {"orientation", [](auto& d) { return d.Beschriftung; }, [](auto& d) { tippen(d.Beschriftung->FontOrientation, QStringLiteral("3600")); },
         [](auto& l) { return QVariant(l.FontOrientation()); }, 3600},
        {"transparent text", [](auto& d) { return d.Beschriftung; }, [](auto& d) { klicken(d.Beschriftung->FontTransparent); },
         [](auto& l) { return QVariant(l.FontTransparent()); }, true},
        {"format string", [](auto& d) { return d.Beschriftung; }, [](auto& d) { tippen(d.Beschriftung->FormatString, QStringLiteral("0.0")); },
         [](auto& l) { return QVariant(l.FormatString()); }, QStringLiteral("0.0")},
    };
    for (const Fall& f : faelle) {
        Aufbau a;
        a.seite(f.seite(a.dialog));
        f.tun(a.dialog);
        QPushButton* uebernehmen = a.knopf(QDialogButtonBox::Apply);
        ASSERT_TRUE(uebernehmen->isEnabled()) << f.was;
        QTest::mouseClick(uebernehmen, Qt::LeftButton);
        EXPECT_EQ(f.lesen(a.label), f.erwartet) << f.was;
        EXPECT_FALSE(uebernehmen->isEnabled()) << f.was;
        EXPECT_TRUE(a.dialog.isVisible()) << f.was;
    }
}

TEST(Eigenschaftsseiten, ARefusedValueIsReportedAndTheOldValueStays)
{
    struct Fall {
        const char* was;
        const char* eingabe;
        QString meldung;
    };
    // 70000 does not fit in a short: cut to 16 bits it would be 4464, a positive size that looks
    // valid, so the range has to be checked before the conversion. Text that is no number gets its
    // own message.
    const Fall faelle[] = {
        {"negative size", "-3", QStringLiteral("Ungültiger Eigenschaftswert")},
        {"beyond 16 bits", "70000", QStringLiteral("Ungültiger Eigenschaftswert")},
        {"not a number", "drei", QStringLiteral("Geben Sie eine ganze Zahl ein.")},
    };
    for (const Fall& f : faelle) {
        Aufbau a([](Vx3dLabel& l) { l.setBevelSize(2); });
        a.seite(a.dialog.Rahmen);
        // The page writes size before border: a refused size leaves the border unwritten too.
        tippen(a.dialog.Rahmen->BevelSize, QString::fromLatin1(f.eingabe));
        waehlen(a.dialog.Rahmen->BorderStyle, QStringLiteral("1"));
        {
            // The watcher lives for this block only; the second OK further down has to close the
            // dialog without a box to answer.
            ModalWache modal;
            QTest::mouseClick(a.knopf(QDialogButtonBox::Ok), Qt::LeftButton);
            EXPECT_EQ(modal.anzahl, 1) << f.was;
            EXPECT_TRUE(modal.texte.contains(f.meldung)) << f.was << " " << modal.texte.join(u'|').toStdString();
        }
        EXPECT_TRUE(a.dialog.isVisible()) << f.was;
        EXPECT_EQ(a.label.BevelSize(), 2) << f.was;
        EXPECT_EQ(a.label.BorderStyle(), 0) << f.was;
        QLineEdit* groesse = a.dialog.Rahmen->BevelSize;
        EXPECT_EQ(groesse->text(), QString::fromLatin1(f.eingabe)) << f.was;
        // Handed back selected: the correction typed replaces the refused entry.
        EXPECT_TRUE(QTest::qWaitFor([&] { return a.dialog.focusWidget() == groesse; }, 2000)) << f.was;
        EXPECT_EQ(groesse->selectedText(), groesse->text()) << f.was;

        // Corrected, the same OK writes both.
        QTest::keyClicks(groesse, QStringLiteral("4"));
        EXPECT_EQ(groesse->text(), QStringLiteral("4")) << f.was;
        // Sets the field right even after the check above has failed, so that the second OK is
        // still tested.
        if (groesse->text() != u"4") tippen(groesse, QStringLiteral("4"));
        QTest::mouseClick(a.knopf(QDialogButtonBox::Ok), Qt::LeftButton);
        EXPECT_FALSE(a.dialog.isVisible()) << f.was;
        EXPECT_EQ(a.label.BevelSize(), 4) << f.was;
        EXPECT_EQ(a.label.BorderStyle(), 1) << f.was;
    }

    // An orientation above 3600 on the label page.
    Aufbau a;
    a.seite(a.dialog.Beschriftung);
    tippen(a.dialog.Beschriftung->FontOrientation, QStringLiteral("3601"));
    ModalWache modal;
    QTest::mouseClick(a.knopf(QDialogButtonBox::Apply), Qt::LeftButton);
    EXPECT_EQ(modal.anzahl, 1);
    EXPECT_EQ(a.label.FontOrientation(), 0);
}

TEST(Eigenschaftsseiten, CancelWritesNothing)
{
    Aufbau a;
    waehlen(a.dialog.Allgemein->Alignment, QStringLiteral("1"));
    klicken(a.dialog.Allgemein->GlobalMem);
    // Escape rejects the dialog, as Cancel does. Not even the modified flag may be set by the
    // discarded edits.
    QTest::keyClick(&a.dialog, Qt::Key_Escape);
    EXPECT_FALSE(a.dialog.isVisible());
    EXPECT_EQ(a.label.Alignment(), 0);
    EXPECT_FALSE(a.label.GlobalMem());
    EXPECT_FALSE(a.label.istGeaendert());
}

TEST(Eigenschaftsseiten, AboutMakesOneTemporaryControlAndShowsTheBoxOnce)
{
    Aufbau a;
    // Other labels, such as the one in Aufbau, are alive too, so the later counts are compared
    // with this starting value.
    const int vorher = labelAnzahl();
    int waehrend = 0;
    {
        ModalWache modal([&](QWidget*) { waehrend = labelAnzahl(); });
        QTest::mouseClick(a.dialog.Allgemein->About, Qt::LeftButton);
        EXPECT_EQ(modal.anzahl, 1);
        EXPECT_TRUE(modal.texte.contains(QStringLiteral("Quenby Vx3dLabel Control")));
        EXPECT_EQ(waehrend, vorher + 1);
        // The temporary control has to be gone as soon as the click returns; no event loop runs in
        // between that could finish a deferred deletion.
        EXPECT_EQ(labelAnzahl(), vorher);
    }
    // The control's own method does the same.
    ModalWache modal([&](QWidget*) { waehrend = labelAnzahl(); });
    a.label.AboutBox();
    // This count proves that a second box opened; waehrend alone could still hold the value from
    // the first one.
    EXPECT_EQ(modal.anzahl, 1);
    EXPECT_EQ(waehrend, vorher + 1);
    EXPECT_EQ(labelAnzahl(), vorher);
}
