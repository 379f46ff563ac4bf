#include "platform/meldung/meldung.h"
#include "platform/ui/dialogantwort.h"
#include "platform/ui/tabstopptext.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The import summary: one tab after each heading, two after each count.
const QString kZusammenfassung = QStringLiteral("Folgende Daten wurden importiert:\n\nNeue Datensätze\tKopierfehler\tBereits vorhanden\tDaten\n"
                                                "12\t\t0\t\t3\t\tKonten\n1234\t\t17\t\t0\t\tBuchungsvorlagen");

} // namespace

TEST(Tabstopptext, CountsStandUnderTheirHeadings)
{
    ui::Tabstopptext t(kZusammenfassung);
    EXPECT_GT(t.tabstopp(), 0);
    for (int zeile : {3, 4}) {
        EXPECT_DOUBLE_EQ(t.teilAnfang(zeile, 0), t.teilAnfang(2, 0));
        EXPECT_DOUBLE_EQ(t.teilAnfang(zeile, 2), t.teilAnfang(2, 1)) << zeile;
        EXPECT_DOUBLE_EQ(t.teilAnfang(zeile, 4), t.teilAnfang(2, 2)) << zeile;
        EXPECT_DOUBLE_EQ(t.teilAnfang(zeile, 6), t.teilAnfang(2, 3)) << zeile;
    }
    EXPECT_DOUBLE_EQ(t.teilAnfang(2, 1), 2 * t.tabstopp());
    EXPECT_GE(t.sizeHint().width(), int(t.teilAnfang(4, 6)));
}

// The real message box shows a text with tabs through the tab-stop text, and one without as before.
TEST(Tabstopptext, MessageBoxUsesItOnlyForTextsWithTabs)
{
    ui::DialogResponder antwort;
    for (const QString& text : {kZusammenfassung, QStringLiteral("Ohne Tabulator")}) {
        bool gesehen = false, mitTabs = false, labelSichtbar = false;
        QTimer::singleShot(50, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            gesehen = true;
            mitTabs = box->findChild<ui::Tabstopptext*>() && box->findChild<ui::Tabstopptext*>()->isVisible();
            labelSichtbar = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->isVisible();
            box->accept();
        });
        antwort.message(ui::Meldung{QString(), text});
        EXPECT_TRUE(gesehen);
        EXPECT_EQ(mitTabs, text.contains(u'\t'));
        EXPECT_EQ(labelSichtbar, !text.contains(u'\t'));
    }
}
