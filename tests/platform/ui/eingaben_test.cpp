// Inputs, option group, check box, navigation bar and combo driven by keys and mouse.
#include "platform/ui/eingaben.h"
#include "platform/ui/feldtext.h"
#include "platform/ui/feldverlassen.h"
#include "platform/ui/fensterfokus.h"
#include "platform/ui/fokusauswahl.h"
#include "platform/ui/steuerelemente.h"
#include "platform/ui/tasten.h"
#include "platform/ui/tdbcombo.h"
#include "platform/ui/twips.h"
#include "platform/ui/xarraydb.h"
#include "platform/vb/currency.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QSignalSpy>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "support/modalschleife.h"
#include "support/warten.h"
#include "support/zeichentippen.h"

using namespace ui;

namespace {
struct Fenster {
    QWidget w;
    QVBoxLayout* l = new QVBoxLayout(&w);
    template <typename T> T* add()
    {
        auto* c = new T(&w);
        l->addWidget(c);
        return c;
    }
    void zeigen()
    {
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
};
void tippen(QWidget* w, const QString& text)
{
    QWidget* ziel = w->focusProxy() ? w->focusProxy() : w;
    ziel->setFocus();
    QTest::keyClick(ziel, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(ziel, text);
}
// A text pasted over the whole entry, as it arrives from the clipboard.
void einfuegen(QWidget* w, const QString& text)
{
    QWidget* ziel = w->focusProxy() ? w->focusProxy() : w;
    ziel->setFocus();
    QApplication::clipboard()->setText(text);
    QTest::keyClick(ziel, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(ziel, Qt::Key_V, Qt::ControlModifier);
}
} // namespace

TEST(Eingaben, NumberInputRefusesAValueOutsideItsRangeWithInvalidRange)
{
    Fenster f;
    auto* zahl = f.add<TDBNumber>();
    auto* danach = f.add<TDBText>();
    zahl->setMinValue(2);
    zahl->setMaxValue(99);
    zahl->setValue(10);
    f.zeigen();
    QSignalSpy bereich(zahl, &TDBNumber::InvalidRange);

    tippen(zahl, "150");
    QTest::keyClick(zahl, Qt::Key_Return);
    EXPECT_EQ(bereich.size(), 1);
    EXPECT_EQ(zahl->Value().toDouble(), 10.0);   // the refused value is not taken
    EXPECT_EQ(zahl->Text(), "150");              // the entry stays for the message
    EXPECT_FALSE(danach->hasFocus());

    tippen(zahl, "1,5");
    QTest::keyClick(zahl, Qt::Key_Return);
    EXPECT_EQ(bereich.size(), 2);

    tippen(zahl, "1.234");   // thousands separator: 1234 is above 99
    QTest::keyClick(zahl, Qt::Key_Return);
    EXPECT_EQ(bereich.size(), 3);

    tippen(zahl, "42,5");
    QTest::keyClick(zahl, Qt::Key_Return);
    EXPECT_EQ(bereich.size(), 3);
    EXPECT_DOUBLE_EQ(zahl->Value().toDouble(), 42.5);
    EXPECT_TRUE(zahl->DataChanged());
    EXPECT_TRUE(danach->hasFocus());
}

// Every amount goes on as the runtime's currency type: a value beyond its range is refused like
// one outside MinValue/MaxValue, once, whether bounds are set or not, and the bounds the message
// names are the currency's where none are set; the text is read as an amount exactly, so the
// bounds themselves are taken and the ten-thousandth beyond them is not. More decimals than the
// currency holds are rounded to four places from the text, not from the double (which from 10^11
// on has lost them), while a small number keeps them as its value. Nothing is raised again when
// the field is left after the entry was corrected.
TEST(Eingaben, ANumberBeyondTheCurrencyRangeIsRefusedOnce)
{
    struct Fall {
        const char* text;
        bool grenzen;   // MinValue/MaxValue set, wider than the currency's
        bool abgelehnt;
        const char* betrag = nullptr;   // the amount taken, exactly
        std::optional<double> wert = {};   // the value as a double, where its further decimals count
    };
    const Fall faelle[] = {
        {"99999999999999999", false, true},   {"-99999999999999999", false, true}, {"99999999999999999", true, true},
        {"922.337.203.685.478", false, true}, {"922.337.203.685.477", false, false, "922337203685477"},
        {"-922337203685477", false, false, "-922337203685477"},
        {"1400", true, false, "1400"},
        {"922337203685477,5807", false, false, "922337203685477.5807"},
        {"922.337.203.685.477,5807", false, false, "922337203685477.5807"},
        {"-922337203685477,5808", false, false, "-922337203685477.5808"},
        {"922337203685477,5807", true, false, "922337203685477.5807"},
        {"922337203685477,5808", false, true},
        {"-922337203685477,5809", false, true},
        {"922337203685477,58075", false, true},
        {"0,00005", false, false, "0"},
        {"123456789012345,67891", false, false, "123456789012345.6789"},
        {"-123456789012345,67891", false, false, "-123456789012345.6789"},
        {"123.456.789.012.345,678949", false, false, "123456789012345.6789"},
        {"123456789012,34565", false, false, "123456789012.3456"},   // a tie goes to the even digit
        {"99999999999,99994999", false, false, "99999999999.9999"},
        {"922337203685477,58074", false, false, "922337203685477.5807"},
        {"0,123456", false, false, "0.1235", 0.123456},
        {"-1,00005", false, false, "-1", -1.00005},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.text);
        Fenster f;
        auto* zahl = f.add<TDBNumber>();
        auto* danach = f.add<TDBText>();
        zahl->setDisplayFormat(QStringLiteral("###,###,##0.00"));
        if (fall.grenzen) {
            zahl->setMinValue(-1e20);
            zahl->setMaxValue(1e20);
        }
        zahl->setValue(10);
        f.zeigen();
        QSignalSpy bereich(zahl, &TDBNumber::InvalidRange);
        tippen(zahl, QString::fromUtf8(fall.text));
        QTest::keyClick(zahl, Qt::Key_Tab);
        EXPECT_EQ(bereich.size(), fall.abgelehnt ? 1 : 0);
        EXPECT_EQ(zahl->textWert().has_value(), !fall.abgelehnt);
        if (!fall.abgelehnt) {
            EXPECT_TRUE(danach->hasFocus());
            ASSERT_TRUE(zahl->Betrag().has_value());
            EXPECT_EQ(zahl->Betrag()->toInvariantString(), QString::fromUtf8(fall.betrag));
            if (fall.wert) { EXPECT_EQ(zahl->Value().toDouble(), *fall.wert); }
            continue;
        }
        EXPECT_DOUBLE_EQ(zahl->Value().toDouble(), 10.0);
        EXPECT_EQ(zahl->Text(), QString::fromUtf8(fall.text));
        if (!fall.grenzen) {
            EXPECT_EQ(zahl->Untergrenze().value<vb::Currency>(), vb::Currency::Min);
            EXPECT_EQ(zahl->Obergrenze().value<vb::Currency>(), vb::Currency::Max);
        }
        tippen(zahl, QStringLiteral("1400"));
        QTest::keyClick(zahl, Qt::Key_Tab);
        EXPECT_TRUE(danach->hasFocus());
        zahl->setFocus();
        danach->setFocus();
        EXPECT_EQ(bereich.size(), 1);
        EXPECT_DOUBLE_EQ(zahl->Value().toDouble(), 1400.0);
    }
}

TEST(Eingaben, ARefusedEntryIsReportedOnceWhileTheMessageTakesTheFocus)
{
    // The window answers InvalidRange with a real modal message and puts the focus back.
    Fenster f;
    auto* zahl = f.add<TDBNumber>();
    auto* datum = f.add<TDBDate>();
    auto* danach = f.add<TDBText>();
    zahl->setMinValue(2);
    zahl->setMaxValue(99);
    datum->setMinDate(QDate(2024, 1, 1));
    datum->setMaxDate(QDate(2024, 12, 31));
    int meldungen = 0;
    auto melden = [&](QWidget* eingabe) {
        if (++meldungen > 5) return;   // a cascade ends here
        QMessageBox box(QMessageBox::NoIcon, "Torvala", "Die Eingabe liegt nicht im festgelegten Bereich!",
                        QMessageBox::Ok, &f.w);
        box.exec();
        eingabe->setFocus();
    };
    QObject::connect(zahl, &TDBNumber::InvalidRange, [&] { melden(zahl); });
    QObject::connect(datum, &TDBDate::InvalidRange, [&] { melden(datum); });
    f.zeigen();
    QTimer schliessen;
    QObject::connect(&schliessen, &QTimer::timeout, [] {
        if (QWidget* m = QApplication::activeModalWidget()) m->close();
    });
    schliessen.start(30);

    tippen(zahl, "150");
    QTest::keyClick(zahl->editFeld(), Qt::Key_Return);
    QTest::qWait(100);
    EXPECT_EQ(meldungen, 1);
    EXPECT_EQ(zahl->Text(), "150");   // left for correcting
    EXPECT_EQ(zahl->Value(), QVariant());

    // Leaving with Tab: once more, one message, and the cursor is back. (The window manager
    // gives the window back its activation when a message closes; the test platform has none.)
    auto aktivieren = [&] {
        f.w.activateWindow();
        return QTest::qWaitForWindowActive(&f.w);
    };
    ASSERT_TRUE(aktivieren());
    EXPECT_TRUE(zahl->editFeld()->hasFocus());
    QTest::keyClick(zahl->editFeld(), Qt::Key_Tab);
    QTest::qWait(100);
    ASSERT_TRUE(aktivieren());
    EXPECT_EQ(meldungen, 2);
    EXPECT_TRUE(zahl->editFeld()->hasFocus());

    tippen(zahl, "42");
    QTest::keyClick(zahl->editFeld(), Qt::Key_Return);
    EXPECT_EQ(zahl->Value().toDouble(), 42.0);
    EXPECT_EQ(meldungen, 2);

    meldungen = 0;
    tippen(datum, "01.01.2025");
    QTest::keyClick(datum->editFeld(), Qt::Key_Return);
    QTest::qWait(100);
    EXPECT_EQ(meldungen, 1);
    EXPECT_EQ(datum->Text(), "01.01.2025");
    EXPECT_FALSE(danach->hasFocus());
    schliessen.stop();
}

TEST(Eingaben, SpinArrowsStayInsideTheRangeAndDisplayFormatApplies)
{
    Fenster f;
    auto* zahl = f.add<TDBNumber>();
    zahl->setMinValue(20);
    zahl->setMaxValue(100);
    zahl->setDisplayFormat("#,##0.00");
    zahl->setValue(99.5);
    EXPECT_EQ(zahl->Text(), "99,50");
    zahl->stepBy(1);
    EXPECT_DOUBLE_EQ(zahl->Value().toDouble(), 100.0);
    zahl->Spin().SpinButton = 0;
    zahl->setValue(1234.5);
    EXPECT_EQ(zahl->Text(), "1.234,50");
    EXPECT_EQ(zahl->buttonSymbols(), QAbstractSpinBox::NoButtons);
}

// The input's display format shows units as written: "EUR" is no exponent, "%" multiplies
// nothing, and a fourth section shows the empty value.
TEST(Eingaben, DisplayFormatsShowTheirUnitsAsWritten)
{
    Fenster f;
    auto* zahl = f.add<TDBNumber>();
    struct Fall {
        const char* format;
        QVariant wert;
        const char* text;
    };
    const Fall faelle[] = {
        {"###,##0.00 EUR/m²", 7.35, "7,35 EUR/m²"},
        {"#,###,##0.00## MEA", 1234.5, "1.234,50 MEA"},
        {"##0.## %", 18.0, "18 %"},
        {"##0.## %", 17.5, "17,5 %"},
        {"##0.00 %", 3.5, "3,50 %"},
        {"#,##0.00## m³", 174.42, "174,42 m³"},
        {"#,##0.00## °C", 60.0, "60,00 °C"},
        {"###\\.Stock;###\\.Kellergeschoß;Erdgeschoß;Erdgeschoß", 2.0, "2.Stock"},
        {"###\\.Stock;###\\.Kellergeschoß;Erdgeschoß;Erdgeschoß", -1.0, "1.Kellergeschoß"},
        {"###\\.Stock;###\\.Kellergeschoß;Erdgeschoß;Erdgeschoß", 0.0, "Erdgeschoß"},
        {"###\\.Stock;###\\.Kellergeschoß;Erdgeschoß;Erdgeschoß", QVariant(), "Erdgeschoß"},
        {"#,##0.00", QVariant(), ""},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.format);
        zahl->setDisplayFormat(QString::fromUtf8(fall.format));
        zahl->setValue(fall.wert);
        EXPECT_EQ(zahl->Text(), QString::fromUtf8(fall.text));
    }
}

// A figure wider than its input never shows in part (right-aligned, the field would show its last
// digits, or the number without its minus): whole, or the cut mark across the room. With the focus
// the whole figure is there to edit; the value, the text read back and the tool tip stay.
TEST(Eingaben, AFigureWithoutRoomShowsTheCutMarkNeverPartOfIt)
{
    Fenster f;
    auto* zahl = f.add<TDBNumber>();
    auto* danach = f.add<TDBText>();
    zahl->setDisplayFormat(QStringLiteral("###,###,##0.00;-###,###,##0.00"));
    zahl->setEditFormat(zahl->DisplayFormat());
    zahl->setToolTip(QStringLiteral("Nettobetrag"));
    f.zeigen();
    QLineEdit* zeile = zahl->editFeld();
    // Whole where the line holds the text beside its margins of two pixels, as a line edit lays it out.
    const auto passt = [&](const QString& t) { return zeile->fontMetrics().horizontalAdvance(t) + 1 <= zeile->width() - 4; };
    const auto marke = [](const QString& t) { return !t.isEmpty() && t.count(u'#') == t.size(); };
    struct Fall {
        double wert;
        const char* ganz;
    };
    const Fall faelle[] = {{-9876543.21, "-9.876.543,21"}, {1190000, "1.190.000,00"}, {-380000, "-380.000,00"}, {-0.5, "-0,50"}};
    for (const Fall& fall : faelle) {
        const QString ganz = QString::fromUtf8(fall.ganz);
        for (const int breite : {260, 90, 40}) {
            SCOPED_TRACE(std::string(fall.ganz) + " in " + std::to_string(breite));
            zahl->setFixedWidth(breite);
            danach->setFocus();
            zahl->setValue(fall.wert);
            QApplication::processEvents();
            EXPECT_EQ(zeile->text(), passt(ganz) ? ganz : QString(zeile->text().size(), u'#'));
            EXPECT_TRUE(zeile->text() == ganz || marke(zeile->text())) << zeile->text().toStdString();
            EXPECT_LE(zeile->fontMetrics().horizontalAdvance(zeile->text()) + 1, zeile->width() - 4);
            EXPECT_EQ(zahl->Text(), ganz);
            EXPECT_EQ(zahl->toolTip(), QStringLiteral("Nettobetrag"));
            // In the field to edit it: the whole figure; left untouched, the value as it was.
            QTest::mouseClick(zeile, Qt::LeftButton);
            EXPECT_EQ(zeile->text(), ganz);
            QTest::keyClick(zeile, Qt::Key_Tab);
            EXPECT_TRUE(danach->hasFocus());
            EXPECT_DOUBLE_EQ(zahl->Value().toDouble(), fall.wert);
            EXPECT_TRUE(zeile->text() == ganz || marke(zeile->text())) << zeile->text().toStdString();
        }
        // The window made wider again: the figure shows whole.
        zahl->setFixedWidth(260);
        QApplication::processEvents();
        EXPECT_EQ(zeile->text(), ganz);
    }
    // The cut mark is drawn for a figure that did not fit: the narrow field of the table holds none
    // of the amounts above.
    zahl->setFixedWidth(40);
    zahl->setValue(-9876543.21);
    QApplication::processEvents();
    EXPECT_TRUE(marke(zeile->text())) << zeile->text().toStdString();
    // A field not shown (a page behind another) holds its text whole, and shows the mark once it is
    // shown without room.
    zahl->hide();
    zahl->setValue(-1234567.89);
    EXPECT_EQ(zeile->text(), QStringLiteral("-1.234.567,89"));
    zahl->show();
    QApplication::processEvents();
    EXPECT_TRUE(marke(zeile->text())) << zeile->text().toStdString();
}

TEST(Eingaben, EnterMovesToTheNextField)
{
    Fenster f;
    auto* text = f.add<TDBText>();
    auto* zahl = f.add<TDBNumber>();
    auto* datum = f.add<TDBDate>();
    auto* haken = f.add<Vx3dCheck>();
    auto* combo = f.add<TDBCombo>();
    auto* letzte = f.add<QLineEdit>();
    f.zeigen();
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_TRUE(zahl->hasFocus() || zahl->editFeld()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(datum->hasFocus() || datum->editFeld()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(haken->hasFocus());
    QTest::keyClick(haken, Qt::Key_Return);
    EXPECT_TRUE(combo->editFeld()->hasFocus());
    QTest::keyClick(combo->editFeld(), Qt::Key_Return);
    EXPECT_TRUE(letzte->hasFocus());
}

// A window's tab order that names a combo puts the combo there as one field: Tab and Shift+Tab
// reach it once per round, at that place only, however the window made its fields.
TEST(Eingaben, AComboInAWindowsTabOrderIsOneStopThere)
{
    Fenster f;
    // Made in another order than the one Tab takes.
    auto* zweite = f.add<TDBCombo>();
    auto* a = f.add<QLineEdit>();
    auto* erste = f.add<TDBCombo>();
    auto* b = f.add<QLineEdit>();
    auto* c = f.add<QLineEdit>();
    const QList<QWidget*> folge{a, erste, b, zweite, c};
    for (qsizetype i = 0; i + 1 < folge.size(); ++i) QWidget::setTabOrder(folge[i], folge[i + 1]);
    f.zeigen();
    const auto stopp = [](QWidget* w) {
        auto* k = qobject_cast<TDBCombo*>(w);
        return k ? static_cast<QWidget*>(k->editFeld()) : w;
    };
    for (const auto taste : {Qt::Key_Tab, Qt::Key_Backtab}) {
        SCOPED_TRACE(taste == Qt::Key_Tab ? "Tab" : "Shift+Tab");
        a->setFocus(Qt::TabFocusReason);
        QList<QWidget*> gesehen{QApplication::focusWidget()};
        for (int i = 0; i < 2 * folge.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), taste);
            gesehen << QApplication::focusWidget();
        }
        QList<QWidget*> erwartet;
        for (int i = 0; i <= 2 * folge.size(); ++i) {
            const qsizetype n = folge.size();
            erwartet << stopp(folge[taste == Qt::Key_Tab ? i % n : (n - i % n) % n]);
        }
        EXPECT_EQ(gesehen, erwartet);
    }
}

TEST(Eingaben, DateInputReadsShortFormsAndRefusesDatesOutsideItsBounds)
{
    struct Fall { const char* text; QDate erwartet; } faelle[] = {
        {"31.12.2024", QDate(2024, 12, 31)}, {"311224", QDate(2024, 12, 31)}, {"1.7.24", QDate(2024, 7, 1)},
        {"2024-07-01", QDate(2024, 7, 1)}, {"31.02.2024", QDate()}, {"abc", QDate()},
    };
    for (const auto& fall : faelle) {
        const auto d = datumLesen(QString::fromLatin1(fall.text));
        EXPECT_EQ(d.value_or(QDate()), fall.erwartet) << fall.text;
    }

    Fenster f;
    auto* datum = f.add<TDBDate>();
    datum->setMinDate(QDate(2024, 7, 1));
    datum->setMaxDate(QDate(2025, 6, 30));
    f.zeigen();
    QSignalSpy bereich(datum, &TDBDate::InvalidRange);
    tippen(datum, "30.06.2024");
    QTest::keyClick(datum->editFeld(), Qt::Key_Return);
    EXPECT_EQ(bereich.size(), 1);
    EXPECT_FALSE(datum->Value().isValid());
    tippen(datum, "15.01.2025");
    QTest::keyClick(datum->editFeld(), Qt::Key_Return);
    EXPECT_EQ(bereich.size(), 1);
    EXPECT_EQ(datum->Value().toDate(), QDate(2025, 1, 15));
    EXPECT_EQ(datum->Text(), "15.01.2025");

    datum->setMinDate(QDate());
    datum->setMaxDate(QDate());
    datum->Key().setAssignment(6, "{F7}");
    datum->Key().setAssignment(1, "{F8}");
    datum->setFocus();
    QTest::keyClick(datum->editFeld(), Qt::Key_F7);
    EXPECT_EQ(datum->Value().toDate(), QDate::currentDate());
    QTest::keyClick(datum->editFeld(), Qt::Key_F8);
    ASSERT_NE(datum->kalender(), nullptr);
    EXPECT_TRUE(datum->kalender()->isVisible());
}

TEST(Eingaben, F8OpensTheCalculatorOfANumberAndTheEditWindowOfAText)
{
    Fenster f;
    auto* zahl = f.add<TDBNumber>();
    auto* text = f.add<TDBText>();
    auto* flaeche = f.add<TDBNumber>();
    zahl->Key().setAssignment(1, "{F8}");
    text->Key().setAssignment(1, "{F8}");
    flaeche->Key().setAssignment(1, "{F8}");
    flaeche->setDisplayFormat(QString::fromUtf8("#,##0.00## m²"));
    flaeche->setValue(72.5);
    zahl->setMaxValue(1000);
    zahl->setValue(10);
    text->setText("Hauptstr. 5");
    f.zeigen();
    QSignalSpy geaendert(zahl, &TDBNumber::Change);

    zahl->setFocus();
    QTest::keyClick(zahl->editFeld(), Qt::Key_F8);
    ASSERT_NE(zahl->rechner(), nullptr);
    EXPECT_TRUE(zahl->rechner()->isVisible());
    auto* rechnung = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(rechnung, nullptr);
    EXPECT_EQ(rechnung->text(), "10");
    QTest::keyClicks(rechnung, "*(1,19+1)/2");
    QTest::keyClick(rechnung, Qt::Key_Return);
    EXPECT_FALSE(zahl->rechner()->isVisible());
    EXPECT_DOUBLE_EQ(zahl->Value().toDouble(), 10.95);
    EXPECT_TRUE(zahl->DataChanged());
    EXPECT_GE(geaendert.size(), 1);
    // A figure typed first starts a new sum in place of the value shown, as on a calculator.
    QTest::keyClick(zahl->editFeld(), Qt::Key_F8);
    rechnung = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(rechnung, nullptr);
    QTest::keyClicks(rechnung, "1,5*2");
    QTest::keyClick(rechnung, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(zahl->Value().toDouble(), 3);
    // "*" typed as a German keyboard gives it, Shift pressed first, still goes on from the value.
    QTest::keyClick(zahl->editFeld(), Qt::Key_F8);
    rechnung = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(rechnung, nullptr);
    QTest::keyPress(rechnung, Qt::Key_Shift);
    QTest::keyClick(rechnung, Qt::Key_Asterisk, Qt::ShiftModifier);
    QTest::keyRelease(rechnung, Qt::Key_Shift, Qt::ShiftModifier);
    QTest::keyClicks(rechnung, "2");
    EXPECT_EQ(rechnung->text(), "3*2");
    QTest::keyClick(rechnung, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(zahl->Value().toDouble(), 6);
    // A sum that cannot be worked out keeps the calculator open.
    QTest::keyClick(zahl->editFeld(), Qt::Key_F8);
    rechnung = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(rechnung, nullptr);
    QTest::keyClick(rechnung, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(rechnung, "5/0");
    QTest::keyClick(rechnung, Qt::Key_Return);
    EXPECT_TRUE(zahl->rechner()->isVisible());
    QTest::keyClick(rechnung, Qt::Key_Escape);
    EXPECT_FALSE(zahl->rechner()->isVisible());
    EXPECT_DOUBLE_EQ(zahl->Value().toDouble(), 6);
    // A unit the input shows is no part of the sum: the calculator opens with the figure as it is
    // edited, taken back by Enter as it is, and gone on from.
    flaeche->setFocus();
    QTest::keyClick(flaeche->editFeld(), Qt::Key_F8);
    rechnung = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(rechnung, nullptr);
    EXPECT_EQ(rechnung->text(), "72,5");
    QTest::keyClick(rechnung, Qt::Key_Return);
    EXPECT_FALSE(flaeche->rechner()->isVisible());
    EXPECT_DOUBLE_EQ(flaeche->Value().toDouble(), 72.5);
    QTest::keyClick(flaeche->editFeld(), Qt::Key_F8);
    rechnung = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(rechnung, nullptr);
    QTest::keyClicks(rechnung, "+7,5");
    QTest::keyClick(rechnung, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(flaeche->Value().toDouble(), 80);

    // The text input's edit window; the window may show its own list instead.
    QSignalSpy zu(text, &TDBText::CloseUp);
    text->setFocus();
    QTest::keyClick(text, Qt::Key_F8);
    ASSERT_NE(text->aufklappFeld(), nullptr);
    EXPECT_TRUE(text->aufklappFeld()->isVisible());
    QWidget* fenster = QApplication::focusWidget();
    QTest::keyClick(fenster, Qt::Key_End);
    QTest::keyClicks(fenster, "a");
    QTest::keyClick(fenster, Qt::Key_Return);
    EXPECT_FALSE(text->aufklappFeld()->isVisible());
    EXPECT_EQ(text->Text(), "Hauptstr. 5a");
    EXPECT_TRUE(text->DataChanged());
    EXPECT_EQ(zu.size(), 1);
    bool eigeneListe = false;
    QObject::connect(text, &TDBText::DropOpen, [&](bool& NoDefault) {
        eigeneListe = true;
        NoDefault = true;
    });
    QTest::keyClick(text, Qt::Key_F8);
    EXPECT_TRUE(eigeneListe);
    EXPECT_FALSE(text->aufklappFeld()->isVisible());
}

namespace {
// Past a size of 20: the limit falls on an umlaut or the euro sign, the end shows what was lost.
const QString kUeberlang = QStringLiteral("Miete Müller Straße€") + QStringLiteral("ÄÖÜ-ENDE-TEXT-XYZ");
} // namespace

// F8's edit window holds no more than its input, typed or pasted (also over a selection, and a
// text of several lines as one): what it shows is what Enter hands over, nothing cut on the way.
TEST(Eingaben, TheEditWindowOfATextHoldsNoMoreThanItsInput)
{
    Fenster f;
    auto* text = f.add<TDBText>();
    f.add<QLineEdit>();
    text->Key().setAssignment(1, "{F8}");
    text->setMaxLength(20);
    f.zeigen();
    struct Fall {
        const char* wie;
        QString vorher;
        std::function<void(QWidget*)> eingeben;
        QString erwartet;
    };
    const auto einfuegenHier = [](QWidget* w, const QString& t) {
        QApplication::clipboard()->setText(t);
        QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
    };
    const std::vector<Fall> faelle = {
        {"getippt", QString(), [](QWidget* w) { zeichenTippen(w, kUeberlang); }, kUeberlang.left(20)},
        {"eingefügt", QString(), [&](QWidget* w) { einfuegenHier(w, kUeberlang); }, kUeberlang.left(20)},
        {"am Ende weitergetippt", QStringLiteral("Hauptstr. 5"), [](QWidget* w) {
             QTest::keyClick(w, Qt::Key_End);
             QTest::keyClicks(w, QStringLiteral(" ") + QString(40, u'Z') + QStringLiteral("ENDE-TEXT-XYZ"));
         }, QStringLiteral("Hauptstr. 5 ZZZZZZZZ")},
        {"über die Auswahl eingefügt", QStringLiteral("Hauptstr. 5"), [&](QWidget* w) {
             QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
             einfuegenHier(w, kUeberlang);
         }, kUeberlang.left(20)},
        {"mehrere Zeilen", QString(), [&](QWidget* w) { einfuegenHier(w, QStringLiteral("Zeile eins\nZeile zwei und drei")); },
         QStringLiteral("Zeile eins Zeile zwe")},
        {"an der Grenze nichts mehr", QString(19, u'a'), [](QWidget* w) {
             QTest::keyClick(w, Qt::Key_End);
             zeichenTippen(w, QStringLiteral("€ÄÖ"));
             QTest::keyClick(w, Qt::Key_Tab);
         }, QString(19, u'a') + QStringLiteral("€")},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.wie);
        text->setText(fall.vorher);
        text->setFocus();
        QTest::keyClick(text, Qt::Key_F8);
        ASSERT_TRUE(text->aufklappFeld() && text->aufklappFeld()->isVisible());
        auto* fenster = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget());
        ASSERT_NE(fenster, nullptr);
        fall.eingeben(fenster);
        EXPECT_EQ(fenster->toPlainText().replace(u'\n', u' '), fall.erwartet);
        QTest::keyClick(fenster, Qt::Key_Return);
        EXPECT_FALSE(text->aufklappFeld()->isVisible());
        EXPECT_EQ(text->Text(), fall.erwartet);
    }
}

// An editable combo held to its field takes no more, typed or pasted, also after it was made a
// pure list and editable again, which gives it a new edit line.
TEST(Eingaben, AnEditableComboHeldToItsFieldTakesNoMore)
{
    Fenster f;
    auto* combo = f.add<QComboBox>();
    f.add<QLineEdit>();
    combo->setEditable(true);
    comboLaengeSetzen(combo, 20);
    f.zeigen();
    for (int runde = 0; runde < 2; ++runde) {
        SCOPED_TRACE(runde);
        if (runde == 1) {
            combo->setEditable(false);
            combo->setEditable(true);
        }
        ASSERT_NE(combo->lineEdit(), nullptr);
        combo->lineEdit()->setFocus();
        QTest::keyClick(combo->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        zeichenTippen(combo->lineEdit(), kUeberlang);
        EXPECT_EQ(combo->currentText(), kUeberlang.left(20));
        einfuegen(combo->lineEdit(), kUeberlang);
        EXPECT_EQ(combo->currentText(), kUeberlang.left(20));
    }
}

TEST(Eingaben, ComboRaisesItemChangeWhenTheProgramSetsItsBoundValue)
{
    XArrayDB a;
    a.ReDim(1, 3, 0, 1);
    const char* werte[][2] = {{"B", "Bestand"}, {"A", "Aufwand"}, {"E", "Erlös"}};
    for (int i = 0; i < 3; ++i) {
        a.setValue(i + 1, 0, QString::fromUtf8(werte[i][0]));
        a.setValue(i + 1, 1, QString::fromUtf8(werte[i][1]));
    }
    Fenster f;
    auto* combo = f.add<TDBCombo>();
    f.add<QLineEdit>();
    combo->setArray(&a);
    combo->BoundColumn = "0";
    combo->ListField = "1";
    f.zeigen();
    QSignalSpy item(combo, &TDBCombo::ItemChange);

    combo->setBoundText("A");
    EXPECT_EQ(item.size(), 1);
    EXPECT_EQ(combo->Text(), "Aufwand");
    EXPECT_EQ(combo->Bookmark().toInt(), 2);
    EXPECT_FALSE(combo->DataChanged());

    // Typing: completion from the list, the choice taken on leaving.
    tippen(combo, "Er");
    EXPECT_EQ(combo->Text(), "Erlös");
    QTest::keyClick(combo->editFeld(), Qt::Key_Return);
    EXPECT_EQ(combo->BoundText().toString(), "E");
    EXPECT_TRUE(combo->DataChanged());
    EXPECT_EQ(item.size(), 2);

    // Not in the list.
    combo->LimitToList = true;
    QStringList fehlt;
    QObject::connect(combo, &TDBCombo::NotInList, [&](const QString& neu, int&) { fehlt << neu; });
    tippen(combo, "Xyz");
    QTest::keyClick(combo->editFeld(), Qt::Key_Return);
    EXPECT_EQ(fehlt, QStringList{"Xyz"});

    // Open and close by call; a click on a row chooses it.
    combo->OpenCombo();
    EXPECT_TRUE(combo->IsOpen());
    QSignalSpy zu(combo, &TDBCombo::Close);
    QTableView* v = combo->liste()->ansicht();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(0, 1)).center());
    EXPECT_FALSE(combo->IsOpen());
    EXPECT_EQ(zu.size(), 1);
    EXPECT_EQ(combo->BoundText().toString(), "B");

    // A list wider than the room to the screen's right edge, or taller than the room below the
    // field, opens inside the screen.
    const QRect schirm = combo->screen()->availableGeometry();
    QWidget* fenster = combo->window();
    fenster->move(schirm.right() - fenster->width() + 1, schirm.bottom() - fenster->height() + 1);
    QApplication::processEvents();
    combo->DropdownWidth = ui::pixelZuTwipsX(schirm.width() / 2);
    combo->OpenCombo();
    ASSERT_TRUE(combo->IsOpen());
    EXPECT_TRUE(schirm.contains(combo->liste()->frameGeometry())) << combo->liste()->frameGeometry().x() << "," << combo->liste()->frameGeometry().y();
    combo->CloseCombo();
}

// An open combo list shows its texts whole: a column too narrow for its texts takes the room the
// list leaves beside its columns, else the list grows by what it lacks; columns wider than the
// list bring a scroll bar below its rows, every row still whole above it.
TEST(Eingaben, AnOpenComboListShowsItsTextsAndRowsWhole)
{
    const QString lang = QStringLiteral("Lindenstraße 12, Hinterhaus links");
    struct Fall {
        const char* wo;
        int feld;         // the combo's width
        int spalten;      // columns of the list, each at its default width
    };
    for (const Fall fall : {Fall{"room in the list", 400, 1}, Fall{"list too narrow", 90, 1}, Fall{"columns beyond the list", 200, 8}}) {
        SCOPED_TRACE(fall.wo);
        XArrayDB a;
        a.ReDim(1, 3, 0, fall.spalten - 1);
        for (int z = 1; z <= 3; ++z)
            for (int s = 0; s < fall.spalten; ++s) a.setValue(z, s, s == 0 ? lang + QString::number(z) : QStringLiteral("x"));
        Fenster f;
        auto* combo = f.add<TDBCombo>();
        combo->setArray(&a);
        combo->BoundColumn = QStringLiteral("0");
        combo->ListField = QStringLiteral("0");
        combo->setFixedWidth(fall.feld);
        f.zeigen();
        QTableView* v = combo->liste()->ansicht();
        ASSERT_LT(v->columnWidth(0), v->fontMetrics().horizontalAdvance(lang + u'3'));
        combo->OpenCombo();
        ASSERT_TRUE(combo->IsOpen());
        QApplication::processEvents();
        EXPECT_GE(combo->liste()->width(), fall.feld);
        for (int z = 0; z < 3; ++z) {
            const QRect zelle = v->visualRect(v->model()->index(z, 0));
            EXPECT_GE(zelle.width(), v->fontMetrics().horizontalAdvance(lang + QString::number(z + 1)) + 6) << z;
            EXPECT_LE(zelle.right(), v->viewport()->width()) << z;
            EXPECT_LE(zelle.bottom(), v->viewport()->height()) << z;
        }
        combo->CloseCombo();
    }
}

// Left with a text that names no entry, a combo limited to its list shows what it keeps: nothing,
// by Tab or by Enter, which moves on as Tab does, and a chosen entry before it is given up
// (ItemChange); a text a row completed and typed on past is no choice either. Without the limit
// the text typed is the value.
TEST(Eingaben, ComboLimitedToItsListShowsEmptyWhenLeftWithATextNotInIt)
{
    XArrayDB a;
    a.ReDim(1, 2, 0, 1);
    const char* werte[][2] = {{"1", "Birkenweg"}, {"2", "Eichenhof"}};
    for (int i = 0; i < 2; ++i) {
        a.setValue(i + 1, 0, QString::fromUtf8(werte[i][0]));
        a.setValue(i + 1, 1, QString::fromUtf8(werte[i][1]));
    }
    struct Fall {
        const char* name;
        bool begrenzt;
        const char* vorher;   // the bound value chosen before, or none
        const char* getippt;
        Qt::Key taste;
        const char* text;     // shown afterwards
        const char* wert;     // bound afterwards, "" for none
        int itemChanges;      // -1: not looked at
    };
    const Fall faelle[] = {
        {"Nummer statt Suchname, Tab", true, nullptr, "00001", Qt::Key_Tab, "", "", 0},
        {"Nummer statt Suchname, Enter", true, nullptr, "00001", Qt::Key_Return, "", "", 0},
        {"Über eine Wahl getippt", true, "2", "Xyz", Qt::Key_Tab, "", "", 1},
        {"Ergänzt und weitergetippt", true, nullptr, "Birkx", Qt::Key_Tab, "", "", -1},
        {"Suchname", true, nullptr, "birk", Qt::Key_Tab, "Birkenweg", "1", 1},
        {"Ohne Grenze bleibt das Getippte", false, "2", "00001", Qt::Key_Tab, "00001", "00001", 0},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Fenster f;
        auto* combo = f.add<TDBCombo>();
        auto* danach = f.add<QLineEdit>();
        combo->setArray(&a);
        combo->BoundColumn = "0";
        combo->ListField = "1";
        combo->LimitToList = fall.begrenzt;
        f.zeigen();
        if (fall.vorher) combo->gebundenenWertSetzen(QString::fromUtf8(fall.vorher));
        QStringList fehlt;
        QObject::connect(combo, &TDBCombo::NotInList, [&](const QString& neu, int&) { fehlt << neu; });
        QSignalSpy item(combo, &TDBCombo::ItemChange);
        tippen(combo, QString::fromUtf8(fall.getippt));
        QTest::keyClick(combo->editFeld(), fall.taste);
        EXPECT_EQ(combo->Text(), QString::fromUtf8(fall.text));
        EXPECT_EQ(combo->BoundText().toString(), QString::fromUtf8(fall.wert));
        if (fall.itemChanges >= 0) { EXPECT_EQ(item.size(), fall.itemChanges); }
        const bool gemeldet = fall.begrenzt && QString::fromUtf8(fall.text).isEmpty();
        EXPECT_EQ(fehlt, gemeldet ? QStringList{QString::fromUtf8(fall.getippt)} : QStringList{});
        if (gemeldet) { EXPECT_TRUE(combo->DataChanged()); }
        // Enter goes on as Tab does, from a refused text too.
        EXPECT_TRUE(danach->hasFocus());
    }
}

TEST(Eingaben, AFieldFilledByTheProgramShowsTheStartOfItsText)
{
    const QString lang = QStringLiteral("Zahlung Rücklage 2026/04 Hoffmann Immobilien GbR, Objekt Lindenstraße 12, Kassel");
    XArrayDB a;
    a.ReDim(1, 1, 0, 0);
    a.setValue(1, 0, lang);
    Fenster f;
    auto* combo = f.add<TDBCombo>();
    auto* text = f.add<TDBText>();
    auto* schlicht = f.add<QLineEdit>();
    anfangZeigen(schlicht);
    f.add<QLineEdit>()->setFocus();
    combo->setArray(&a);
    combo->ListField = "0";
    f.w.resize(160, f.w.sizeHint().height());
    f.zeigen();
    combo->setEnabled(false);
    text->setReadOnly(true);

    const QString anders = lang + QStringLiteral(" (nicht in der Liste)");
    const std::vector<std::pair<const char*, std::function<QLineEdit*()>>> faelle = {
        {"Liste, gesperrt", [&] { combo->setBoundText(lang); return combo->editFeld(); }},
        {"Text, gesperrt", [&] { combo->setText(anders); return combo->editFeld(); }},
        {"Nur lesen", [&] { text->setText(anders); return static_cast<QLineEdit*>(text); }},
        {"Aus dem Satz", [&] { text->gebundenenWertSetzen(lang); return static_cast<QLineEdit*>(text); }},
        {"Liste, danach gesperrt", [&] {
             combo->setEnabled(true);
             combo->setText(lang);
             combo->setEnabled(false);
             return combo->editFeld();
         }},
        {"Danach nur lesen", [&] {
             text->setReadOnly(false);
             text->setText(lang);
             text->setReadOnly(true);
             return static_cast<QLineEdit*>(text);
         }},
        // However the program sets it: as a line edit, or a plain one given the rule.
        {"Als Zeile gesetzt", [&] {
             text->setReadOnly(false);
             static_cast<QLineEdit*>(text)->setText(anders);
             return static_cast<QLineEdit*>(text);
         }},
        {"Schlichte Zeile", [&] { schlicht->setText(lang); return schlicht; }},
    };
    for (const auto& [fall, setzen] : faelle) {
        QLineEdit* feld = setzen();
        ASSERT_GT(feld->fontMetrics().horizontalAdvance(feld->text()), feld->width()) << fall;
        EXPECT_EQ(feld->cursorPosition(), 0) << fall;
    }
}

// A row chosen while the combo has the focus shows as a drop-down list shows its choice: from its
// start, whole and selected, whether the window steps to it by the arrow keys or it is taken from
// the opened list; typing replaces it.
TEST(Eingaben, AComboShowsARowChosenInItFromItsStart)
{
    XArrayDB a;
    a.ReDim(0, 1, 0, 0);
    a.setValue(0, 0, QStringLiteral("WE 01"));
    a.setValue(1, 0, QStringLiteral("WE 05 2. OG links [Hoffmann Immobilien GbR von: 01.01.09 - offen]"));
    for (const bool nurLesen : {true, false}) {
        for (const bool ausListe : {false, true}) {
            SCOPED_TRACE(std::string(nurLesen ? "Klappliste" : "Eingabe") + (ausListe ? ", aus der Liste" : ", Pfeiltaste"));
            Fenster f;
            auto* combo = f.add<TDBCombo>();
            f.add<QLineEdit>();
            combo->setArray(&a);
            combo->ListField = "0";
            combo->LimitToList = true;
            combo->editFeld()->setReadOnly(nurLesen);
            // As the settlement window steps through its closed list.
            QObject::connect(combo, &TDBCombo::KeyDown, [combo](int& taste, int shift) {
                if (shift != 0 || taste != vbKeyDown || combo->IsOpen()) return;
                combo->setListIndex(std::min(combo->ListIndex() + 1, combo->ListCount() - 1));
                taste = 0;
            });
            f.w.resize(160, f.w.sizeHint().height());
            f.zeigen();
            QLineEdit* feld = combo->editFeld();
            combo->setListIndex(0);
            QTest::mouseClick(feld, Qt::LeftButton, {}, QPoint(feld->width() / 2, feld->height() / 2));
            ASSERT_TRUE(feld->hasFocus());
            if (ausListe) {
                QTest::keyClick(feld, Qt::Key_F4);
                ASSERT_TRUE(combo->IsOpen());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                ASSERT_FALSE(combo->IsOpen());
            } else {
                QTest::keyClick(feld, Qt::Key_Down);
            }
            ASSERT_EQ(combo->ListIndex(), 1);
            ASSERT_TRUE(feld->hasFocus());
            ASSERT_GT(feld->fontMetrics().horizontalAdvance(feld->text()), feld->width());
            EXPECT_EQ(feld->cursorPosition(), 0);
            EXPECT_EQ(feld->selectedText(), feld->text());
            if (!nurLesen) {
                QTest::keyClicks(feld, "WE 0");
                EXPECT_EQ(feld->text().left(4), QStringLiteral("WE 0"));
                EXPECT_EQ(combo->ListIndex(), 0);
            }
        }
    }
}

TEST(Eingaben, OptionGroupStoresTheCodeOfTheChosenOption)
{
    SSDBOptSet set;
    for (const char* c : {"B", "U", "N", "S"}) set.AddOption(QString::fromLatin1(c), QString::fromLatin1(c));
    QSignalSpy klick(&set, &SSDBOptSet::Click);
    set.setValue("N");
    EXPECT_EQ(set.Index(), 2);
    EXPECT_EQ(set.Value().toString(), "N");
    EXPECT_EQ(klick.size(), 1);
    set.setValue("Q");
    EXPECT_EQ(set.Index(), -1);
    EXPECT_FALSE(set.Value().isValid());

    SSDBOptSet ea;
    ea.AddOption("&Einnahme", "0");
    ea.AddOption("&Ausgabe", "-1");
    ea.gebundenenWertSetzen(true);
    EXPECT_EQ(ea.Index(), 1);
    EXPECT_FALSE(ea.DataChanged());
    ea.setOptionCaption(1, "&Haben");   // a new caption keeps the choice
    EXPECT_EQ(ea.Index(), 1);
    ea.show();
    QTest::mouseClick(ea.findChildren<QRadioButton*>()[0], Qt::LeftButton);
    EXPECT_EQ(ea.Value().toString(), "0");
    EXPECT_TRUE(ea.DataChanged());
}

TEST(Eingaben, NavigationBarHitTestNamesThePartUnderTheMouse)
{
    SSDBData bar;
    bar.resize(400, 24);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    int gefunden = 0;
    for (QToolButton* b : bar.findChildren<QToolButton*>()) {
        const QPoint m = b->geometry().center();
        const int teil = bar.HitTest(float(pixelZuTwipsX(m.x())), float(pixelZuTwipsY(m.y())));
        EXPECT_TRUE(teil == 3 || teil == 4 || (teil >= 5 && teil <= 8) || (teil >= 16 && teil <= 18)) << teil;
        ++gefunden;
    }
    EXPECT_EQ(gefunden, 9);
    EXPECT_EQ(bar.HitTest(-100, -100), 0);
    EXPECT_EQ(bar.HitTest(float(pixelZuTwipsX(5)), float(pixelZuTwipsY(12))), 1);
}

// A larger font (one that grows with its window) widens every part of the bar with it: the mode
// mark and the buttons show their marks whole.
TEST(Eingaben, NavigationBarPartsGrowWithTheirFont)
{
    SSDBData bar;
    QFont f = bar.font();
    f.setPointSizeF(22);
    for (QWidget* w : bar.findChildren<QWidget*>()) w->setFont(f);
    bar.resize(900, 60);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QLabel* l : bar.findChildren<QLabel*>())
        if (!l->text().isEmpty()) EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text())) << l->text().toStdString();
    for (QToolButton* b : bar.findChildren<QToolButton*>())
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << b->text().toStdString();
}

TEST(Eingaben, DropDownPutsTheChosenValueIntoTheGridCell)
{
    XArrayDB daten, auswahl;
    daten.ReDim(1, 3, 0, 1);
    auswahl.ReDim(1, 3, 0, 1);
    const char* codes[][2] = {{"HG", "Hausgeld"}, {"MI", "Miete"}, {"NK", "Nebenkosten"}};
    for (int i = 0; i < 3; ++i) {
        auswahl.setValue(i + 1, 0, QString::fromLatin1(codes[i][0]));
        auswahl.setValue(i + 1, 1, QString::fromLatin1(codes[i][1]));
    }
    TDBGrid grid;
    grid.setArray(&daten);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.setBookmark(2);
    grid.setCol(0);
    TDBDropDown drop;
    drop.setArray(&auswahl);
    drop.ListField = "0";
    QSignalSpy auf(&drop, &TDBDropDown::DropDownOpen);
    QSignalSpy zu(&drop, &TDBDropDown::DropDownClose);
    drop.Open(&grid);
    EXPECT_TRUE(drop.IsOpen());
    EXPECT_EQ(auf.size(), 1);
    drop.setBookmark(2);
    QTest::keyClick(drop.ansicht(), Qt::Key_Return);
    EXPECT_FALSE(drop.IsOpen());
    EXPECT_EQ(zu.size(), 1);
    EXPECT_EQ(daten.Value(2, 0).toString(), "MI");
    EXPECT_FALSE(daten.Value(1, 0).isValid());

    // Escape closes without a choice.
    grid.setBookmark(3);
    drop.Open(&grid);
    QTest::keyClick(drop.ansicht(), Qt::Key_Escape);
    EXPECT_FALSE(drop.IsOpen());
    EXPECT_FALSE(daten.Value(3, 0).isValid());
}

// A refused entry corrected and then left in each way a user leaves a field: the input holds the
// corrected value, no longer counts as refused, reports the leave once and shows no second box.
// The refusal goes through the window's way of answering it: a real box once the focus has moved.
TEST(Eingaben, ACorrectedEntryIsTakenHoweverTheFieldIsLeft)
{
    enum class Weg { Tab, Klick, Enter, Speichern };
    struct Fall {
        const char* name;
        bool datum;
        const char* abgelehnt;
        const char* richtig;
        QVariant erwartet;
        Weg weg;
        bool sofort = false;   // the box is shown at once, inside the leave
    };
    const Fall faelle[] = {
        {"Zahl, kein Wert, Tab", false, "abc", "7", 7.0, Weg::Tab},
        {"Zahl, zu groß, Tab", false, "2201", "1990", 1990.0, Weg::Tab},
        {"Zahl, Klick", false, "2201", "1990", 1990.0, Weg::Klick},
        {"Zahl, Enter", false, "abc", "3,5", 3.5, Weg::Enter},
        {"Zahl, Speichern", false, "abc", "3,5", 3.5, Weg::Speichern},
        {"Datum, kein Datum, Tab", true, "abc", "15.03.2024", QDate(2024, 3, 15), Weg::Tab},
        {"Datum, außerhalb, Klick", true, "01.01.2025", "15.03.2024", QDate(2024, 3, 15), Weg::Klick},
        {"Datum, Enter", true, "abc", "150324", QDate(2024, 3, 15), Weg::Enter},
        {"Datum, Speichern", true, "01.01.2025", "15.03.2024", QDate(2024, 3, 15), Weg::Speichern},
        {"Zahl, sofort, Tab", false, "abc", "7", 7.0, Weg::Tab, true},
        {"Zahl, sofort, Speichern", false, "abc", "7", 7.0, Weg::Speichern, true},
        {"Datum, sofort, Klick", true, "abc", "15.03.2024", QDate(2024, 3, 15), Weg::Klick, true},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        ScriptedScope antworten;
        const auto boxen = std::make_unique<Modalschleife>();
        Fenster f;
        TDBNumber* zahl = nullptr;
        TDBDate* datum = nullptr;
        QWidget* feld = nullptr;
        if (fall.datum) {
            datum = f.add<TDBDate>();
            datum->setMinDate(QDate(2024, 1, 1));
            datum->setMaxDate(QDate(2024, 12, 31));
            datum->setValue(QDate(2024, 2, 1));
            QObject::connect(datum, &TDBDate::InvalidRange, [datum, &fall] {
                if (!fall.sofort) return ablehnen(datum, "Die Eingabe liegt nicht im festgelegten Bereich!");
                MsgBox("Die Eingabe liegt nicht im festgelegten Bereich!", vbOKOnly);
                datum->setFocus();
            });
            feld = datum;
        } else {
            zahl = f.add<TDBNumber>();
            zahl->setMinValue(0);
            zahl->setMaxValue(2200);
            zahl->setDisplayFormat("##0.00## %");
            zahl->setValue(1972);
            QObject::connect(zahl, &TDBNumber::InvalidRange, [zahl, &fall] {
                if (!fall.sofort) return ablehnen(zahl, "Die Eingabe liegt nicht im festgelegten Bereich!");
                MsgBox("Die Eingabe liegt nicht im festgelegten Bereich!", vbOKOnly);
                zahl->setFocus();
            });
            feld = zahl;
        }
        auto* danach = f.add<TDBText>();
        QVariant beimVerlassen;
        int verlassen = 0;
        auto wert = [&] { return zahl ? zahl->Value() : datum->Value(); };
        auto abgelehnt = [&] { return zahl ? zahl->Abgelehnt() : datum->Abgelehnt(); };
        if (zahl) QObject::connect(zahl, &TDBNumber::LostFocus, [&] { ++verlassen; beimVerlassen = wert(); });
        else QObject::connect(datum, &TDBDate::LostFocus, [&] { ++verlassen; beimVerlassen = wert(); });
        f.zeigen();
        QLineEdit* edit = zahl ? zahl->editFeld() : datum->editFeld();

        QTest::mouseClick(edit, Qt::LeftButton);
        // A number input takes no letters typed, so its refused text is pasted.
        if (zahl) einfuegen(feld, fall.abgelehnt);
        else tippen(feld, fall.abgelehnt);
        QTest::keyClick(edit, Qt::Key_Tab);
        ASSERT_TRUE(QTest::qWaitFor([&] { return boxen->gezeigt == 1 && boxen->offen == 0 && edit->hasFocus(); }, 3000));
        QTest::qWait(30);
        EXPECT_TRUE(abgelehnt());
        const QVariant alt = zahl ? QVariant(1972.0) : QVariant(QDate(2024, 2, 1));
        EXPECT_EQ(wert(), alt);

        verlassen = 0;
        // Typed the normal way: the refused entry is selected and goes.
        QTest::keyClicks(edit, fall.richtig);
        EXPECT_EQ(edit->text(), fall.richtig);
        switch (fall.weg) {
        case Weg::Tab: QTest::keyClick(edit, Qt::Key_Tab); break;
        case Weg::Klick: QTest::mouseClick(danach, Qt::LeftButton); break;
        case Weg::Enter: QTest::keyClick(edit, Qt::Key_Return); break;
        case Weg::Speichern: EXPECT_TRUE(zahl ? zahl->uebernehmen() : datum->uebernehmen()); break;
        }
        QTest::qWait(50);
        EXPECT_EQ(boxen->gezeigt, 1);
        EXPECT_EQ(wert(), fall.erwartet);
        EXPECT_FALSE(abgelehnt());
        if (fall.weg == Weg::Speichern) {
            EXPECT_EQ(verlassen, 0);
            EXPECT_TRUE(edit->hasFocus());
        } else {
            EXPECT_EQ(verlassen, 1);
            EXPECT_EQ(beimVerlassen, fall.erwartet);
            EXPECT_TRUE(danach->hasFocus());
        }
    }
}

// An input the program hands the focus to selects its whole text, so that what the user types
// next replaces the value: a window opening on it, a proposal, a refusal handing it back (a real
// box), a message after which the window points at it. A click keeps the caret where it points,
// and so does the focus coming back from a message box the program did not point anywhere after.
TEST(Eingaben, AnInputTheProgramFocusesSelectsItsWholeText)
{
    XArrayDB zeilen;
    zeilen.ReDim(0, 1, 0, 0);
    zeilen.setValue(0, 0, QStringLiteral("Altbau"));
    zeilen.setValue(1, 0, QStringLiteral("Mitte"));
    struct Art {
        const char* name;
        std::function<QWidget*(Fenster&)> anlegen;
        QString getippt;   // what the user types: the input's text afterwards
    };
    const std::vector<Art> arten = {
        {"Text", [](Fenster& f) { auto* t = f.add<TDBText>(); t->setText("Altbau"); return t; }, "Neubau"},
        {"Zeile", [](Fenster& f) { auto* t = f.add<QLineEdit>(); t->setText("Altbau"); return t; }, "Neubau"},
        {"Zahl", [](Fenster& f) { auto* z = f.add<TDBNumber>(); z->setValue(10); return z; }, "7"},
        {"Datum", [](Fenster& f) { auto* d = f.add<TDBDate>(); d->setValue(QDate(2026, 12, 15)); return d; }, "1.1.27"},
        {"Auswahl", [](Fenster& f) {
             auto* c = f.add<QComboBox>();
             c->setEditable(true);
             c->addItems({"Altbau", "Mitte"});
             return c;
         }, "Neubau"},
        {"Liste", [&zeilen](Fenster& f) {
             auto* c = f.add<TDBCombo>();
             c->setArray(&zeilen);
             c->ListField = "0";
             c->setText("Altbau");
             return c;
         }, "Neubau"},
        {"Drehfeld", [](Fenster& f) { auto* s = f.add<QSpinBox>(); s->setValue(10); return s; }, "7"},
    };
    auto zeileVon = [](QWidget* feld) { return eingabeZeile(feld->focusProxy() ? feld->focusProxy() : feld); };
    enum class Weg { Oeffnen, Vorschlag, VorschlagImFeld, Ablehnung, MeldungDannFeld, Klick, ZurueckVonMeldung };
    const std::vector<std::pair<const char*, Weg>> wege = {
        {"Fenster öffnet darauf", Weg::Oeffnen},
        {"Vorschlag", Weg::Vorschlag},
        {"Vorschlag im Feld", Weg::VorschlagImFeld},
        {"Ablehnung", Weg::Ablehnung},
        {"Meldung, dann das Feld", Weg::MeldungDannFeld},
        {"Klick", Weg::Klick},
        {"Zurück von einer Meldung", Weg::ZurueckVonMeldung},
    };
    for (const Art& art : arten) {
        for (const auto& [wegName, weg] : wege) {
            SCOPED_TRACE(std::string(art.name) + ", " + wegName);
            ScriptedScope antworten;
            const auto boxen = std::make_unique<Modalschleife>();
            Fenster f;
            QWidget* feld = art.anlegen(f);
            auto* anderes = f.add<QLineEdit>();
            auto* knopf = f.add<QPushButton>();
            QLineEdit* zeile = zeileVon(feld);
            ASSERT_NE(zeile, nullptr);
            const QString text = zeile->text();
            ASSERT_FALSE(text.isEmpty());
            auto imFeld = [&] {
                QTest::mouseClick(zeile, Qt::LeftButton, {}, QPoint(zeile->width() / 2, zeile->height() / 2));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
            };
            auto meldungAbwarten = [&] {
                return QTest::qWaitFor([&] { return boxen->gezeigt == 1 && boxen->offen == 0 && f.w.isActiveWindow() && zeile->hasFocus(); }, 3000);
            };
            if (weg == Weg::Oeffnen) feld->setFocus();
            else anderes->setFocus();
            f.zeigen();
            bool ganz = true;
            switch (weg) {
            case Weg::Oeffnen: break;
            case Weg::Vorschlag: feld->setFocus(); break;
            case Weg::VorschlagImFeld:
                imFeld();
                fokusGeben(feld);
                break;
            case Weg::Ablehnung:
                imFeld();
                ablehnen(feld, "Die Eingabe liegt nicht im festgelegten Bereich!");
                ASSERT_TRUE(meldungAbwarten());
                break;
            case Weg::MeldungDannFeld:
                // A button's answer: the message first, then the window points at the field.
                QObject::connect(knopf, &QPushButton::clicked, [feld] {
                    MsgBox("Bitte geben Sie ein gültiges Wechseldatum ein.", vbOKOnly);
                    feld->setFocus();
                });
                QTest::mouseClick(knopf, Qt::LeftButton);
                ASSERT_TRUE(meldungAbwarten());
                break;
            case Weg::Klick:
                QTest::mouseClick(zeile, Qt::LeftButton, {}, QPoint(zeile->width() / 2, zeile->height() / 2));
                ganz = false;
                break;
            case Weg::ZurueckVonMeldung:
                imFeld();
                QTimer::singleShot(0, [] { MsgBox("Hinweis", vbOKOnly); });
                ASSERT_TRUE(meldungAbwarten());
                ganz = false;
                break;
            }
            QTest::qWait(20);
            ASSERT_TRUE(zeile->hasFocus());
            if (ganz) {
                EXPECT_EQ(zeile->selectedText(), zeile->text());
                QTest::keyClicks(QApplication::focusWidget(), art.getippt);
                EXPECT_EQ(zeile->text(), art.getippt);
            } else {
                EXPECT_FALSE(zeile->hasSelectedText());
                if (weg == Weg::ZurueckVonMeldung) {
                    EXPECT_EQ(zeile->cursorPosition(), zeile->text().size() - 1);
                }
            }
        }
    }
}

// The focus coming back after the user's own detour finds the text as the user left it, so that
// typing goes on behind it: a combo's list opened and closed again, another window of the main
// window's area and back to this one. The program pointing at the input afterwards still selects.
TEST(Eingaben, TypingGoesOnWhenTheFocusComesBackFromAListOrAnotherWindow)
{
    XArrayDB a;
    a.ReDim(1, 2, 0, 0);
    a.setValue(1, 0, QStringLiteral("Aufwand"));
    a.setValue(2, 0, QStringLiteral("Erlös"));
    {
        SCOPED_TRACE("die Liste des Feldes");
        Fenster f;
        auto* combo = f.add<TDBCombo>();
        f.add<QLineEdit>();
        combo->setArray(&a);
        combo->ListField = "0";
        f.zeigen();
        QLineEdit* e = combo->editFeld();
        e->setFocus();
        QTest::keyClicks(e, "Au");
        ASSERT_EQ(e->text(), QStringLiteral("Aufwand"));
        QTest::keyClick(e, Qt::Key_F4);
        ASSERT_TRUE(combo->IsOpen());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_FALSE(combo->IsOpen());
        ASSERT_TRUE(e->hasFocus());
        QTest::keyClicks(e, "x");
        EXPECT_TRUE(e->text().startsWith(QStringLiteral("Au")) && e->text().endsWith(u'x')) << e->text().toStdString();
    }
    {
        SCOPED_TRACE("ein anderes Fenster");
        QMdiArea bereich;
        QLineEdit* felder[2] = {};
        QMdiSubWindow* fenster[2] = {};
        for (int i = 0; i < 2; ++i) {
            auto* w = new QWidget;
            auto* l = new QVBoxLayout(w);
            l->addWidget(felder[i] = new QLineEdit);
            l->addWidget(new QLineEdit);
            fenster[i] = bereich.addSubWindow(w);
        }
        bereich.resize(600, 400);
        bereich.show();
        bereich.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&bereich));
        bereich.setActiveSubWindow(fenster[0]);
        QTest::mouseClick(felder[0], Qt::LeftButton);
        QTest::keyClicks(felder[0], "abc");
        QTest::mouseClick(felder[1], Qt::LeftButton);
        ASSERT_TRUE(felder[1]->hasFocus());
        // As a click on its frame or the window menu activates it.
        bereich.setActiveSubWindow(fenster[0]);
        ASSERT_TRUE(felder[0]->hasFocus());
        QTest::keyClicks(felder[0], "d");
        EXPECT_EQ(felder[0]->text(), QStringLiteral("abcd"));

        QTest::mouseClick(felder[1], Qt::LeftButton);
        fokusGeben(felder[0]);
        ASSERT_TRUE(felder[0]->hasFocus());
        EXPECT_EQ(felder[0]->selectedText(), QStringLiteral("abcd"));
        // Back in the window on another input, the detour is over: the program's focus selects.
        QTest::mouseClick(felder[1], Qt::LeftButton);
        QTest::mouseClick(fenster[0]->widget()->findChildren<QLineEdit*>().last(), Qt::LeftButton);
        felder[0]->setFocus();
        EXPECT_EQ(felder[0]->selectedText(), QStringLiteral("abcd"));
    }
}

// Windows of the main window's area changing places: a maximised one giving way to another (the
// area hides it for a moment, and its focus goes on to its next control) or, side by side, one that
// stops being the active one. Brought back, the input shows the text, the caret and the selection
// as they were left: a number the figure as typed, not in its edit format, a date as typed, and a
// line its selection. The next key goes on from there.
TEST(Eingaben, AnInputOfAWindowBroughtBackIsAsItWasLeft)
{
    for (const bool maximiert : {true, false}) {
        SCOPED_TRACE(maximiert ? "maximiert" : "nebeneinander");
        QMdiArea bereich;
        fensterFokusEinrichten(&bereich);
        auto* hier = new QWidget;
        auto* l = new QVBoxLayout(hier);
        auto* text = new QLineEdit;
        auto* zahl = new TDBNumber;
        zahl->setEditFormat(QStringLiteral("#,##0.00"));
        auto* datum = new TDBDate;
        for (QWidget* w : std::initializer_list<QWidget*>{text, zahl, datum, new QPushButton(QStringLiteral("OK"))}) l->addWidget(w);
        auto* dort = new QWidget;
        (new QVBoxLayout(dort))->addWidget(new QLineEdit);
        QMdiSubWindow* fenster[2] = {bereich.addSubWindow(hier), bereich.addSubWindow(dort)};
        bereich.resize(600, 400);
        bereich.show();
        bereich.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&bereich));
        for (QMdiSubWindow* w : fenster) w->showMaximized();
        if (!maximiert) bereich.tileSubWindows();
        struct Fall {
            QWidget* feld;
            std::function<void(QLineEdit*)> tippen;
            const char* gezeigt;
            int caret;
            const char* markiert;
            const char* weiter;   // typed once back
            const char* danach;
        };
        const Fall faelle[] = {
            {text, [](QLineEdit* e) {
                 QTest::keyClicks(e, QStringLiteral("abcd"));
                 QTest::keyClick(e, Qt::Key_Left, Qt::ShiftModifier);
                 QTest::keyClick(e, Qt::Key_Left, Qt::ShiftModifier);
             }, "abcd", 2, "cd", "x", "abx"},
            {zahl, [](QLineEdit* e) { QTest::keyClicks(e, QStringLiteral("12")); }, "12", 2, "", "3", "123"},
            {datum, [](QLineEdit* e) {
                 QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
                 QTest::keyClicks(e, QStringLiteral("1.3.26"));
                 QTest::keyClick(e, Qt::Key_Home);
             }, "1.3.26", 0, "", "", "1.3.26"},
        };
        for (const Fall& fall : faelle) {
            QLineEdit* zeile = eingabeZeile(fall.feld);
            SCOPED_TRACE(fall.gezeigt);
            bereich.setActiveSubWindow(fenster[0]);
            QTest::mouseClick(zeile, Qt::LeftButton);
            ASSERT_TRUE(fall.feld->hasFocus());
            fall.tippen(zeile);
            // As the "Fenster" menu, Ctrl+F6 or a click on a frame make a window the active one.
            bereich.setActiveSubWindow(fenster[1]);
            ASSERT_TRUE(QTest::qWaitFor([&] { return fenster[1]->isAncestorOf(QApplication::focusWidget()); }, 2000));
            bereich.setActiveSubWindow(fenster[0]);
            ASSERT_TRUE(QTest::qWaitFor([&] { return fall.feld->hasFocus(); }, 2000)) << QApplication::focusWidget();
            EXPECT_EQ(zeile->text(), QString::fromUtf8(fall.gezeigt));
            EXPECT_EQ(zeile->cursorPosition(), fall.caret);
            EXPECT_EQ(zeile->selectedText(), QString::fromUtf8(fall.markiert));
            QTest::keyClicks(zeile, QString::fromUtf8(fall.weiter));
            EXPECT_EQ(zeile->text(), QString::fromUtf8(fall.danach));
        }
        // The figure as typed is the value taken.
        QTest::mouseClick(eingabeZeile(text), Qt::LeftButton);
        EXPECT_EQ(zahl->Value().toDouble(), 123.0);
    }
}

// A refused entry counts as refused only while it is shown: typing over it or a value the window
// sets (a record shown again) ends the refusal, so the window takes what the input shows.
TEST(Eingaben, ARefusalEndsWithTheEntryItRefused)
{
    Fenster f;
    auto* zahl = f.add<TDBNumber>();
    auto* datum = f.add<TDBDate>();
    f.add<TDBText>();
    zahl->setMinValue(-999);
    zahl->setMaxValue(999);
    datum->setMinDate(QDate(2024, 1, 1));
    datum->setMaxDate(QDate(2024, 12, 31));
    f.zeigen();

    einfuegen(zahl, "abc");
    QTest::keyClick(zahl->editFeld(), Qt::Key_Return);
    ASSERT_TRUE(zahl->Abgelehnt());
    tippen(zahl, "3,5");   // not yet left
    EXPECT_FALSE(zahl->Abgelehnt());
    EXPECT_EQ(zahl->textWert().value_or(0), 3.5);

    tippen(zahl, "1000");
    QTest::keyClick(zahl->editFeld(), Qt::Key_Return);
    ASSERT_TRUE(zahl->Abgelehnt());
    zahl->gebundenenWertSetzen(12.0);   // the record shown again
    EXPECT_FALSE(zahl->Abgelehnt());
    EXPECT_TRUE(zahl->uebernehmen());
    EXPECT_EQ(zahl->Value().toDouble(), 12.0);

    tippen(datum, "abc");
    QTest::keyClick(datum->editFeld(), Qt::Key_Return);
    ASSERT_TRUE(datum->Abgelehnt());
    tippen(datum, "15.03.2024");
    EXPECT_FALSE(datum->Abgelehnt());
    tippen(datum, "01.01.2025");
    QTest::keyClick(datum->editFeld(), Qt::Key_Return);
    ASSERT_TRUE(datum->Abgelehnt());
    datum->setValue(QDate(2024, 6, 1));
    EXPECT_FALSE(datum->Abgelehnt());
    EXPECT_EQ(datum->Text(), "01.06.2024");
}

// A number input is a masked input: a key that cannot belong to a number in the input's format is
// not taken; a text that arrives whole (set by the program, pasted) and is no such number is
// refused and leaves the value as it was. The literal text of the format is part of a number and
// keeps its meaning.
TEST(Eingaben, ANumberInputTakesOnlyANumberInItsFormat)
{
    const char* betrag = "###,###,##0.00";
    const char* sollHaben = "###,###,##0.00 \\S;###,###,##0.00 \\H;0.00 \\±;0.00 \\±";
    Fenster f;
    auto* zahl = f.add<TDBNumber>();
    f.add<TDBText>();
    f.zeigen();
    QSignalSpy abgelehnt(zahl, &TDBNumber::InvalidRange);

    struct Falsch {
        const char* text;
        const char* bleibt;   // typed key by key: what the input shows
        double wert;          // and takes
    };
    const Falsch falsch[] = {
        {"1O0", "10", 10}, {"7x", "7", 7}, {"2e3", "23", 23}, {"--5", "-5", -5},
        // a second decimal comma stays in view, and the entry is refused: 99 is kept
        {"12,5,0", "12,5,0", 99},
    };
    zahl->setDisplayFormat(betrag);
    for (const Falsch& fall : falsch) {
        SCOPED_TRACE(fall.text);
        zahl->setValue(99);
        tippen(zahl, fall.text);
        EXPECT_EQ(zahl->Text(), QString::fromUtf8(fall.bleibt));
        QTest::keyClick(zahl, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(zahl->Value().toDouble(), fall.wert);

        abgelehnt.clear();
        zahl->setValue(99);
        zahl->setText(fall.text);
        EXPECT_EQ(abgelehnt.size(), 1);
        EXPECT_TRUE(zahl->Abgelehnt());
        EXPECT_DOUBLE_EQ(zahl->Value().toDouble(), 99.0);

        abgelehnt.clear();
        zahl->setValue(99);
        einfuegen(zahl, fall.text);
        EXPECT_EQ(zahl->Text(), QString::fromUtf8(fall.text));
        QTest::keyClick(zahl, Qt::Key_Return);
        EXPECT_EQ(abgelehnt.size(), 1);
        EXPECT_DOUBLE_EQ(zahl->Value().toDouble(), 99.0);
    }

    struct Richtig {
        const char* format;
        bool auchBearbeitung;
        const char* text;
        double wert;
    };
    const Richtig richtig[] = {
        {betrag, false, "12,50", 12.5},
        {betrag, false, "1.234,50", 1234.5},
        {betrag, false, "-7", -7},
        {"##0.00## %", false, "7 %", 7},
        {"#,##0.00## m²", false, "72,50 m²", 72.5},
        {sollHaben, true, "100,00 H", -100},
        {sollHaben, true, "100,00 S", 100},
        {sollHaben, true, "0,00 ±", 0},
        {"###\\.Stock;###\\.Kellergeschoß;Erdgeschoß;Erdgeschoß", false, "2.Kellergeschoß", -2},
    };
    for (const Richtig& fall : richtig) {
        SCOPED_TRACE(fall.text);
        zahl->setDisplayFormat(QString::fromUtf8(fall.format));
        zahl->setEditFormat(fall.auchBearbeitung ? QString::fromUtf8(fall.format) : QString());
        const QString text = QString::fromUtf8(fall.text);
        abgelehnt.clear();

        zahl->setValue(55);
        tippen(zahl, text);
        EXPECT_EQ(zahl->Text(), text);
        QTest::keyClick(zahl, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(zahl->Value().toDouble(), fall.wert);

        zahl->setValue(55);
        zahl->setText(text);
        EXPECT_DOUBLE_EQ(zahl->Value().toDouble(), fall.wert);

        zahl->setValue(55);
        einfuegen(zahl, text);
        QTest::keyClick(zahl, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(zahl->Value().toDouble(), fall.wert);
        EXPECT_EQ(abgelehnt.size(), 0);
    }

    // A shown debit/credit value typed over keeps its side; a whole number takes no decimals.
    zahl->setDisplayFormat(QString::fromUtf8(sollHaben));
    zahl->setEditFormat(QString::fromUtf8(sollHaben));
    zahl->setValue(-250);
    zahl->setFocus();
    EXPECT_EQ(zahl->Text(), QString::fromUtf8("250,00 H"));
    QTest::keyClick(zahl, Qt::Key_Home);
    QTest::keyClick(zahl, Qt::Key_Delete);
    QTest::keyClick(zahl, Qt::Key_3);
    QTest::keyClick(zahl, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(zahl->Value().toDouble(), -350.0);
    // A whole number shows the decimal comma typed into it and refuses the entry, instead of
    // taking 25 for "2,5".
    zahl->setDisplayFormat("####0");
    zahl->setEditFormat("####0");
    zahl->setValue(3);
    abgelehnt.clear();
    tippen(zahl, "2,5");
    EXPECT_EQ(zahl->Text(), "2,5");
    QTest::keyClick(zahl, Qt::Key_Return);
    EXPECT_EQ(abgelehnt.size(), 1);
    EXPECT_DOUBLE_EQ(zahl->Value().toDouble(), 3.0);
}

namespace {
// The point a click puts the caret before character `stelle` of the line, as it shows its text.
QPoint klickVor(QLineEdit* zeile, int stelle)
{
    const int y = zeile->height() / 2;
    for (int x = 0; x < zeile->width(); ++x)
        if (zeile->cursorPositionAt(QPoint(x, y)) == stelle) return QPoint(x, y);
    ADD_FAILURE() << "no point before character " << stelle << " of " << zeile->text().toStdString();
    return QPoint(0, y);
}

// A key as the numeric keypad sends it: its decimal key gives "," or "." by the keyboard's layout.
void blocktaste(QWidget* w, char zeichen)
{
    const Qt::Key taste = zeichen == ',' ? Qt::Key_Comma : zeichen == '.' ? Qt::Key_Period : Qt::Key(Qt::Key_0 + (zeichen - '0'));
    QTest::sendKeyEvent(QTest::Click, w, taste, QString(QChar::fromLatin1(zeichen)), Qt::KeypadModifier);
}
} // namespace

// A number typed after a click into a number input is the number it takes, wherever the click put
// the caret: a zero shown for editing gives way to what is typed, the decimal comma typed just
// before the one shown goes past it, and a decimal comma is never dropped (a text with two is
// refused, never read as another number). What the field shows after it is left is its value.
TEST(Eingaben, ANumberTypedAfterAClickIsTheNumberTaken)
{
    enum Stelle { Anfang, VorDemKomma, NachDemKomma, Ende };
    struct Fall {
        const char* name;
        const char* format;   // display and edit format
        double vorher;
        Stelle stelle;
        const char* tasten;   // "k" stands for the keypad's decimal key as a "." layout sends it
        const char* gezeigt;  // the input's text after it is left
        double wert;
        bool abgelehnt = false;
    };
    const char* betrag = "###,###,##0.00";
    const Fall faelle[] = {
        {"0,00, Klick an den Anfang", betrag, 0, Anfang, "116,5", "116,50", 116.5},
        {"0,00, Klick vor das Komma", betrag, 0, VorDemKomma, "116,5", "116,50", 116.5},
        {"0,00, Klick hinter das Komma", betrag, 0, NachDemKomma, "116,5", "116,50", 116.5},
        {"0,00, Klick ans Ende", betrag, 0, Ende, "116,5", "116,50", 116.5},
        {"0,00, ganze Zahl vorne", betrag, 0, Anfang, "116", "116,00", 116},
        {"0,00, Komma zuerst", betrag, 0, Anfang, ",75", "0,75", 0.75},
        {"0,00, Dezimaltaste des Blocks", betrag, 0, Anfang, "116k5", "116,50", 116.5},
        {"0,00, negativ", betrag, 0, Ende, "-20", "-20,00", -20},
        {"12,00, Komma vor dem Komma", betrag, 12, VorDemKomma, ",5", "12,50", 12.5},
        {"12,00, Dezimaltaste vor dem Komma", betrag, 12, VorDemKomma, "k25", "12,25", 12.25},
        {"12,00, Ziffern vor dem Komma", betrag, 12, VorDemKomma, "3", "123,00", 123},
        {"12,00, Zahl vorne getippt", betrag, 12, Anfang, "116,5", "12,00", 12, true},
        {"12,00, Komma am Ende", betrag, 12, Ende, ",5", "12,00", 12, true},
        {"0 ohne Format, Klick an den Anfang", "", 0, Anfang, "4", "4", 4},
        {"0 ohne Format, Klick ans Ende", "", 0, Ende, "2,5", "2,5", 2.5},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Fenster f;
        auto* zahl = f.add<TDBNumber>();
        auto* danach = f.add<TDBText>();
        zahl->setDisplayFormat(fall.format);
        zahl->setEditFormat(fall.format);
        zahl->setValue(fall.vorher);
        QSignalSpy abgelehnt(zahl, &TDBNumber::InvalidRange);
        danach->setFocus();
        f.zeigen();
        QLineEdit* zeile = zahl->editFeld();
        const QString text = zeile->text();
        const int komma = int(text.indexOf(u','));
        const int stelle = fall.stelle == Anfang ? 0 : fall.stelle == Ende ? int(text.size()) : fall.stelle == VorDemKomma ? komma : komma + 1;
        QTest::mouseClick(zeile, Qt::LeftButton, {}, klickVor(zeile, stelle));
        ASSERT_TRUE(zeile->hasFocus());
        ASSERT_EQ(zeile->text(), text);
        ASSERT_EQ(zeile->cursorPosition(), stelle);
        for (const char c : std::string(fall.tasten)) {
            if (c == 'k') blocktaste(QApplication::focusWidget(), '.');
            else QTest::keyClick(QApplication::focusWidget(), c);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(abgelehnt.size(), fall.abgelehnt ? 1 : 0) << zeile->text().toStdString();
        if (!fall.abgelehnt) { EXPECT_EQ(zahl->Text(), QString::fromUtf8(fall.gezeigt)); }
        EXPECT_DOUBLE_EQ(zahl->Value().toDouble(), fall.wert);
    }
}

// Pasted through the input's own menu, at the caret a click put into the zero shown for editing,
// a number is the number taken too, not the zero's digits around it ("116" before "0,00" would
// make 1160).
TEST(Eingaben, ANumberPastedThroughTheMenuAfterAClickIsTheNumberTaken)
{
    struct Fall {
        const char* name;
        int stelle;   // the caret before this character of "0,00"
        const char* eingefuegt;
        const char* gezeigt;
        double wert;
    };
    const Fall faelle[] = {
        {"vor der Null", 0, "116", "116,00", 116},
        {"vor dem Komma", 1, "116,5", "116,50", 116.5},
        {"am Ende", 4, "-20", "-20,00", -20},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Fenster f;
        auto* zahl = f.add<TDBNumber>();
        auto* danach = f.add<TDBText>();
        zahl->setDisplayFormat("###,###,##0.00");
        zahl->setEditFormat("###,###,##0.00");
        zahl->setValue(0);
        QSignalSpy abgelehnt(zahl, &TDBNumber::InvalidRange);
        danach->setFocus();
        f.zeigen();
        QLineEdit* zeile = zahl->editFeld();
        QTest::mouseClick(zeile, Qt::LeftButton, {}, klickVor(zeile, fall.stelle));
        ASSERT_EQ(zeile->cursorPosition(), fall.stelle);
        QApplication::clipboard()->setText(QString::fromUtf8(fall.eingefuegt));
        bool eingefuegt = false;
        QTimer waehlen;
        QObject::connect(&waehlen, &QTimer::timeout, [&] {
            auto* menue = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // Only once the menu has become the focus window: a menu closed before the platform
            // reports it active would get that report afterwards and leave no window active.
            if (!menue || QGuiApplication::focusWindow() != menue->windowHandle()) return;
            for (QAction* a : menue->actions())
                if (a->text().startsWith(QStringLiteral("Einf&ügen"))) {
                    eingefuegt = a->isEnabled();
                    menue->setActiveAction(a);
                }
            QTest::keyClick(menue, eingefuegt ? Qt::Key_Return : Qt::Key_Escape);
        });
        waehlen.start(20);
        const QPoint p = klickVor(zeile, fall.stelle);
        QContextMenuEvent menue(QContextMenuEvent::Mouse, p, zeile->mapToGlobal(p));
        QApplication::sendEvent(zeile, &menue);
        waehlen.stop();
        ASSERT_TRUE(eingefuegt);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(abgelehnt.size(), 0) << zeile->text().toStdString();
        EXPECT_EQ(zahl->Text(), QString::fromUtf8(fall.gezeigt));
        EXPECT_DOUBLE_EQ(zahl->Value().toDouble(), fall.wert);
    }
}

// Every path by which an input's text changes gives its Change: keys, paste, undo, the drop-down,
// the arrows, today's key and what the program sets. The user's paths have set DataChanged when
// Change comes; what the program sets leaves it as it was.
TEST(Eingaben, EveryPathThatChangesAnInputsTextGivesItsChange)
{
    Fenster f;
    auto* zahl = f.add<TDBNumber>();
    auto* datum = f.add<TDBDate>();
    auto* text = f.add<TDBText>();
    zahl->Key().setAssignment(1, "{F8}");
    zahl->setMaxValue(1000);
    datum->Key().setAssignment(1, "{F8}");
    datum->Key().setAssignment(6, "{F7}");
    f.zeigen();
    auto rueckgaengig = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier); };
    auto ausDemAufklapp = [](QWidget* w, Qt::Key taste, const char* dazu) {
        QWidget* ziel = w->focusProxy() ? w->focusProxy() : w;
        ziel->setFocus();
        QTest::keyClick(ziel, taste);
        QWidget* feld = QApplication::focusWidget();
        ASSERT_NE(feld, ziel);
        QTest::keyClicks(feld, QString::fromUtf8(dazu));
        QTest::keyClick(feld, Qt::Key_Return);
    };
    struct Fall {
        const char* name;
        QWidget* eingabe;
        std::function<void()> schritt;
        bool durchNutzer;
        const char* vorher = nullptr;   // typed first, for undo
    };
    const Fall faelle[] = {
        {"Zahl getippt", zahl, [&] { tippen(zahl, "12"); }, true},
        {"Zahl eingefügt", zahl, [&] { einfuegen(zahl, "34"); }, true},
        {"Zahl rückgängig", zahl, rueckgaengig, true, "56"},
        {"Zahl F8", zahl, [&] { ausDemAufklapp(zahl, Qt::Key_F8, "*2"); }, true},
        {"Zahl Pfeil", zahl, [&] { QTest::keyClick(zahl->editFeld(), Qt::Key_Up); }, true},
        {"Zahl setValue", zahl, [&] { zahl->setValue(77); }, false},
        {"Zahl setText", zahl, [&] { zahl->setText("88"); }, false},
        {"Datum getippt", datum, [&] { tippen(datum, "01.02.2025"); }, true},
        {"Datum F7", datum, [&] { QTest::keyClick(datum->editFeld(), Qt::Key_F7); }, true},
        {"Datum Pfeil", datum, [&] { QTest::keyClick(datum->editFeld(), Qt::Key_Up); }, true},
        {"Datum Kalender", datum,
         [&] {
             QTest::keyClick(datum->editFeld(), Qt::Key_F8);
             ASSERT_TRUE(datum->kalender() && datum->kalender()->isVisible());
             emit datum->kalender()->clicked(datum->kalender()->selectedDate().addDays(3));
         },
         true},
        {"Datum setValue", datum, [&] { datum->setValue(QDate(2025, 3, 1)); }, false},
        {"Datum setText", datum, [&] { datum->setText("02.03.2025"); }, false},
        {"Text getippt", text, [&] { tippen(text, "Haus"); }, true},
        {"Text eingefügt", text, [&] { einfuegen(text, "Hof"); }, true},
        {"Text rückgängig", text, rueckgaengig, true, "Garten"},
        {"Text F4", text, [&] { ausDemAufklapp(text, Qt::Key_F4, " Nord"); }, true},
        {"Text setText", text, [&] { text->setText("Laden"); }, false},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        auto* g = dynamic_cast<Gebunden*>(fall.eingabe);
        auto textVon = [&] {
            if (auto* n = qobject_cast<TDBNumber*>(fall.eingabe)) return n->Text();
            if (auto* d = qobject_cast<TDBDate*>(fall.eingabe)) return d->Text();
            return text->text();
        };
        fall.eingabe->setFocus();
        if (fall.vorher) tippen(fall.eingabe, QString::fromUtf8(fall.vorher));
        g->setDataChanged(false);
        const QString vorher = textVon();
        std::vector<bool> nutzerBeiChange;
        QMetaObject::Connection c;
        if (auto* n = qobject_cast<TDBNumber*>(fall.eingabe)) c = QObject::connect(n, &TDBNumber::Change, [&] { nutzerBeiChange.push_back(g->DataChanged()); });
        else if (auto* d = qobject_cast<TDBDate*>(fall.eingabe)) c = QObject::connect(d, &TDBDate::Change, [&] { nutzerBeiChange.push_back(g->DataChanged()); });
        else c = QObject::connect(text, &TDBText::Change, [&] { nutzerBeiChange.push_back(g->DataChanged()); });
        fall.schritt();
        QObject::disconnect(c);
        ASSERT_NE(textVon(), vorher);
        ASSERT_FALSE(nutzerBeiChange.empty());
        EXPECT_EQ(nutzerBeiChange.back(), fall.durchNutzer);
        EXPECT_EQ(g->DataChanged(), fall.durchNutzer);
    }
}

namespace {
// Streets by number; two rows share one name, as two buildings or flats may.
struct Strassen {
    XArrayDB a;
    Strassen()
    {
        const char* werte[][2] = {{"1", "Birkenweg"}, {"2", "Eichenhof"}, {"3", "Lindenstraße 12"}, {"4", "Lindenstraße 12"}};
        a.ReDim(1, 4, 0, 1);
        for (int i = 0; i < 4; ++i) {
            a.setValue(i + 1, 0, QString::fromUtf8(werte[i][0]));
            a.setValue(i + 1, 1, QString::fromUtf8(werte[i][1]));
        }
    }
    void an(TDBCombo* c)
    {
        c->setArray(&a);
        c->BoundColumn = "0";
        c->ListField = "1";
    }
};
} // namespace

// Before the field is left, its value is what its text names at that moment, however the text
// came (typed, emptied, pasted, completed, set by the program): a command that reads it without
// leaving (a save by F9) stores no value the text no longer names. Typing announces nothing;
// taking the field over announces a changed row once, as leaving would, and keeps the text.
TEST(Eingaben, AComboHoldsWhatItsTextNamesBeforeItIsLeft)
{
    struct Fall {
        const char* name;
        bool begrenzt;
        std::function<void(TDBCombo*)> tun;
        const char* text;         // shown afterwards
        const char* wert;         // the value then, "" for none
        int itemChangesSofort;    // at once (typing: none)
        int itemChangesUebernommen;   // after the take-over, in all
        const char* verlassen;    // shown once left
    };
    auto getippt = [](const char* t) { return [t](TDBCombo* c) { tippen(c, QString::fromUtf8(t)); }; };
    const Fall faelle[] = {
        {"getippt, nennt keine Zeile", true, getippt("Xyz"), "Xyz", "", 0, 1, ""},
        {"mit Rücktaste geleert", true,
         [](TDBCombo* c) {
             c->editFeld()->setFocus();
             QTest::keyClick(c->editFeld(), Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(c->editFeld(), Qt::Key_Backspace);
         },
         "", "", 0, 1, ""},
        {"eingefügt, nennt keine Zeile", true, [](TDBCombo* c) { einfuegen(c, QStringLiteral("Ahornweg")); }, "Ahornweg", "", 0, 1, ""},
        {"eingefügt, nennt eine Zeile", true, [](TDBCombo* c) { einfuegen(c, QStringLiteral("Eichenhof")); }, "Eichenhof", "2", 0, 1, "Eichenhof"},
        {"aus dem Anfang ergänzt", true, getippt("eic"), "Eichenhof", "2", 0, 1, "Eichenhof"},
        {"dieselbe Zeile wieder getippt", true, getippt("Birk"), "Birkenweg", "1", 0, 0, "Birkenweg"},
        {"rückgängig gemacht", true,
         [](TDBCombo* c) {
             tippen(c, QStringLiteral("Xyz"));
             QTest::keyClick(c->editFeld(), Qt::Key_Z, Qt::ControlModifier);
             for (int i = 0; i < 4 && c->Text() != u"Birkenweg"; ++i)
                 QTest::keyClick(c->editFeld(), Qt::Key_Z, Qt::ControlModifier);
         },
         "Birkenweg", "1", 0, 0, "Birkenweg"},
        {"vom Programm, keine Zeile", true, [](TDBCombo* c) { c->setText(QStringLiteral("Ahornweg")); }, "Ahornweg", "", 1, 1, ""},
        {"vom Programm, eine andere Zeile", true, [](TDBCombo* c) { c->setText(QStringLiteral("Eichenhof")); }, "Eichenhof", "2", 1, 1, "Eichenhof"},
        {"vom Programm, dieselbe Zeile", true, [](TDBCombo* c) { c->setText(QStringLiteral("Birkenweg")); }, "Birkenweg", "1", 0, 0, "Birkenweg"},
        {"ohne Grenze bleibt das Getippte", false, getippt("Xyz"), "Xyz", "Xyz", 0, 0, "Xyz"},
        // A free text the program sets is shown as set, not as a row of another case.
        {"ohne Grenze vom Programm, andere Schreibung", false, [](TDBCombo* c) { c->setText(QStringLiteral("eichenhof")); },
         "eichenhof", "eichenhof", 1, 1, "eichenhof"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Fenster f;
        Strassen s;
        auto* combo = f.add<TDBCombo>();
        f.add<QLineEdit>();
        s.an(combo);
        combo->LimitToList = fall.begrenzt;
        f.zeigen();
        combo->gebundenenWertSetzen(QStringLiteral("1"));
        ASSERT_EQ(combo->Text(), QStringLiteral("Birkenweg"));
        QSignalSpy item(combo, &TDBCombo::ItemChange);
        fall.tun(combo);
        EXPECT_EQ(combo->Text(), QString::fromUtf8(fall.text));
        EXPECT_EQ(combo->BoundText().toString(), QString::fromUtf8(fall.wert));
        EXPECT_EQ(item.size(), fall.itemChangesSofort);
        combo->uebernehmen();
        EXPECT_EQ(item.size(), fall.itemChangesUebernommen);
        EXPECT_EQ(combo->Text(), QString::fromUtf8(fall.text));
        EXPECT_EQ(combo->BoundText().toString(), QString::fromUtf8(fall.wert));
        // Leaving afterwards announces nothing twice; limited to its list, the field keeps no
        // text that names nothing.
        QTest::keyClick(combo->editFeld(), Qt::Key_Tab);
        EXPECT_EQ(item.size(), fall.itemChangesUebernommen);
        EXPECT_EQ(combo->Text(), QString::fromUtf8(fall.verlassen));
        EXPECT_EQ(combo->BoundText().toString(), QString::fromUtf8(fall.wert));
    }
}

// The second of two rows with one text, once chosen, stays chosen however the field is read or
// left and when it is entered and left again; only a changed text looks a row up, the chosen one
// first.
TEST(Eingaben, AComboKeepsTheChosenOfTwoRowsThatShareItsText)
{
    struct Fall {
        const char* name;
        std::function<void(TDBCombo*, QLineEdit*)> tun;
    };
    const Fall faelle[] = {
        {"übernommen ohne Verlassen", [](TDBCombo* c, QLineEdit*) { c->uebernehmen(); }},
        {"Tab", [](TDBCombo* c, QLineEdit*) { QTest::keyClick(c->editFeld(), Qt::Key_Tab); }},
        {"Enter", [](TDBCombo* c, QLineEdit*) { QTest::keyClick(c->editFeld(), Qt::Key_Return); }},
        {"Klick daneben", [](TDBCombo*, QLineEdit* danach) { QTest::mouseClick(danach, Qt::LeftButton); }},
        {"wieder betreten und durchgetabbt",
         [](TDBCombo* c, QLineEdit* danach) {
             QTest::keyClick(c->editFeld(), Qt::Key_Tab);
             QTest::keyClick(danach, Qt::Key_Tab, Qt::ShiftModifier);
             EXPECT_TRUE(c->editFeld()->hasFocus());
             QTest::keyClick(c->editFeld(), Qt::Key_Tab);
         }},
        {"derselbe Text neu getippt",
         [](TDBCombo* c, QLineEdit*) {
             tippen(c, QStringLiteral("Linden"));
             QTest::keyClick(c->editFeld(), Qt::Key_Tab);
         }},
        {"vom Programm bei seinem Wert gesetzt",
         [](TDBCombo* c, QLineEdit*) {
             c->setBoundText(QStringLiteral("2"));
             c->setBoundText(QStringLiteral("4"));
             c->ReBind();
             QTest::keyClick(c->editFeld(), Qt::Key_Tab);
         }},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Fenster f;
        Strassen s;
        auto* combo = f.add<TDBCombo>();
        auto* danach = f.add<QLineEdit>();
        s.an(combo);
        combo->LimitToList = true;
        f.zeigen();
        // The second "Lindenstraße 12" chosen in the opened list by the keys.
        combo->editFeld()->setFocus();
        QTest::keyClick(combo->editFeld(), Qt::Key_F4);
        ASSERT_TRUE(combo->IsOpen());
        QTableView* v = combo->liste()->ansicht();
        v->setCurrentIndex(v->model()->index(0, 1));
        for (int i = 0; i < 3; ++i) QTest::keyClick(v, Qt::Key_Down);
        QTest::keyClick(v, Qt::Key_Return);
        ASSERT_FALSE(combo->IsOpen());
        ASSERT_EQ(combo->BoundText().toString(), QStringLiteral("4"));
        QSignalSpy item(combo, &TDBCombo::ItemChange);
        fall.tun(combo, danach);
        EXPECT_EQ(combo->BoundText().toString(), QStringLiteral("4"));
        EXPECT_EQ(combo->ListIndex(), 3);
        EXPECT_EQ(combo->Text(), QStringLiteral("Lindenstraße 12"));
    }
}

// Typing completes to the first row of the list that begins with the text, as before a row was
// chosen: the chosen row stands only for the rows of its own text. "WE 1" is no prefix of the
// chosen "WE 10" to be completed into.
TEST(Eingaben, ATypedTextCompletesToTheFirstRowThatBeginsSo)
{
    struct Fall {
        const char* getippt;
        const char* text;   // shown once left
        const char* wert;
    };
    const Fall faelle[] = {
        {"WE 1", "WE 1", "1"},
        {"WE 10", "WE 10", "3"},   // the chosen of the two "WE 10"
        {"WE 2", "WE 2", "4"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.getippt);
        Fenster f;
        XArrayDB a;
        const char* zeilen[][2] = {{"1", "WE 1"}, {"2", "WE 10"}, {"3", "WE 10"}, {"4", "WE 2"}};
        a.ReDim(1, 4, 0, 1);
        for (int i = 0; i < 4; ++i) {
            a.setValue(i + 1, 0, QString::fromLatin1(zeilen[i][0]));
            a.setValue(i + 1, 1, QString::fromLatin1(zeilen[i][1]));
        }
        auto* combo = f.add<TDBCombo>();
        f.add<QLineEdit>();
        combo->setArray(&a);
        combo->BoundColumn = "0";
        combo->ListField = "1";
        combo->LimitToList = true;
        f.zeigen();
        combo->gebundenenWertSetzen(QStringLiteral("3"));
        ASSERT_EQ(combo->ListIndex(), 2);
        tippen(combo, QString::fromLatin1(fall.getippt));
        EXPECT_EQ(combo->BoundText().toString(), QString::fromLatin1(fall.wert));
        QTest::keyClick(combo->editFeld(), Qt::Key_Tab);
        EXPECT_EQ(combo->Text(), QString::fromLatin1(fall.text));
        EXPECT_EQ(combo->BoundText().toString(), QString::fromLatin1(fall.wert));
    }
}

namespace {
// Booking texts, each completing another from its start: "Miete" is a row of its own behind the
// longer one; "Zahlung" begins a row and is none.
struct Texte {
    XArrayDB a;
    Texte()
    {
        const char* werte[][2] = {{"1", "Miete Sollstellung"}, {"2", "Miete"}, {"3", "Zahlungseingang Miete"}};
        a.ReDim(1, 3, 0, 1);
        for (int i = 0; i < 3; ++i) {
            a.setValue(i + 1, 0, QString::fromUtf8(werte[i][0]));
            a.setValue(i + 1, 1, QString::fromUtf8(werte[i][1]));
        }
    }
};
// Chooses the action of the field's own context menu whose caption begins so, once the menu has
// come up as the focus window.
void ausDemMenue(QLineEdit* feld, const char* aktion)
{
    const QPoint p = feld->rect().center();
    QContextMenuEvent ereignis(QContextMenuEvent::Keyboard, p, feld->mapToGlobal(p));
    QApplication::sendEvent(feld, &ereignis);
    QMenu* menue = nullptr;
    auto offen = [&] {
        menue = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menue && QGuiApplication::focusWindow() == menue->windowHandle();
    };
    ASSERT_BALD(offen());
    QAction* gewaehlt = nullptr;
    for (QAction* a : menue->actions())
        if (a->text().startsWith(QString::fromUtf8(aktion)) && a->isEnabled()) gewaehlt = a;
    ASSERT_TRUE(gewaehlt) << aktion;
    menue->setActiveAction(gewaehlt);
    QTest::keyClick(menue, Qt::Key_Return);
    EXPECT_BALD(!QApplication::activePopupWidget());
}
} // namespace

// A key that takes away what a completion added completes nothing: the text stays as the user
// left it, and the value follows it (the row of that very text, else the text itself where the
// combo takes free text, none where it is limited to its list). Typing on completes again.
TEST(Eingaben, AComboCompletesNothingAfterAKeyThatTakesAway)
{
    struct Weg {
        const char* name;
        std::function<void(QLineEdit*)> tun;
    };
    const Weg wege[] = {
        {"Rücktaste", [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Backspace); }},
        // As an X11 keyboard sends it: with the DEL character as its text.
        {"Entf", [](QLineEdit* e) { QTest::sendKeyEvent(QTest::Click, e, Qt::Key_Delete, QString(QChar(0x7f)), Qt::NoModifier); }},
        {"Strg+X", [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_X, Qt::ControlModifier); }},
        {"Strg+Z", [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier); }},
        {"Ausschneiden im Menü", [](QLineEdit* e) { ausDemMenue(e, "&Ausschneiden"); }},
    };
    struct Fall {
        const char* getippt;
        const char* ergaenzt;
        const char* weiter;      // typed on afterwards
        const char* wieder;      // completed again so
        bool begrenzt;
        const char* wert;        // the value once the completion is taken away
        const char* verlassen;   // shown once left by Tab
    };
    const Fall faelle[] = {
        {"Zahlung", "Zahlungseingang Miete", "s", "Zahlungseingang Miete", false, "Zahlung", "Zahlung"},
        {"Zahlung", "Zahlungseingang Miete", "s", "Zahlungseingang Miete", true, "", ""},
        {"Miete", "Miete Sollstellung", " ", "Miete Sollstellung", false, "2", "Miete"},
        {"Miete", "Miete Sollstellung", " ", "Miete Sollstellung", true, "2", "Miete"},
    };
    for (const Weg& weg : wege)
        for (const Fall& fall : faelle) {
            SCOPED_TRACE(std::string(weg.name) + ", " + fall.getippt + (fall.begrenzt ? ", begrenzt" : ", frei"));
            Fenster f;
            Texte t;
            auto* combo = f.add<TDBCombo>();
            f.add<QLineEdit>();
            combo->setArray(&t.a);
            combo->BoundColumn = "0";
            combo->ListField = "1";
            combo->LimitToList = fall.begrenzt;
            f.zeigen();
            QLineEdit* e = combo->editFeld();
            const QString getippt = QString::fromUtf8(fall.getippt), ergaenzt = QString::fromUtf8(fall.ergaenzt);
            auto ergaenzen = [&] {
                e->setFocus();
                QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(e, getippt);
                ASSERT_EQ(combo->Text(), ergaenzt);
                ASSERT_EQ(e->selectedText(), ergaenzt.mid(getippt.size()));
            };
            ergaenzen();
            weg.tun(e);
            EXPECT_EQ(combo->Text(), getippt);
            EXPECT_FALSE(e->hasSelectedText());
            EXPECT_EQ(combo->BoundText().toString(), QString::fromUtf8(fall.wert));
            // Typing on completes again.
            QTest::keyClicks(e, QString::fromUtf8(fall.weiter));
            EXPECT_EQ(combo->Text(), QString::fromUtf8(fall.wieder));

            // Taken away again and left: the text is kept where the combo may hold it.
            ergaenzen();
            weg.tun(e);
            QTest::keyClick(e, Qt::Key_Tab);
            EXPECT_FALSE(e->hasFocus());
            EXPECT_EQ(combo->Text(), QString::fromUtf8(fall.verlassen));
            EXPECT_EQ(combo->BoundText().toString(), QString::fromUtf8(fall.wert));
        }
}
