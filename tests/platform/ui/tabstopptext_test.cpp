/*
 * Checks that a text with tabs is laid out in columns shared by its lines, first on the widget
 * alone and then inside the real message box. The widget test compares column starts and the size
 * hint with widths measured in the widget's own font, so it holds for whatever font is installed.
 * The message box test looks into the open box from a timer, since the call that shows it returns
 * only once the box is closed.
 */
#include "platform/meldung/meldung.h"
#include "platform/ui/dialogantwort.h"
#include "platform/ui/tabstopptext.h"

#include <QApplication>
#include <QFontMetrics>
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
    const QFontMetrics fm(t.font());
    EXPECT_EQ(t.spaltenAnfang(0, 0), 0);
    for (int zeile : {3, 4})
        for (int spalte = 0; spalte < 4; ++spalte) EXPECT_EQ(t.spaltenAnfang(zeile, spalte), t.spaltenAnfang(2, spalte)) << zeile;
    // Each column begins after the widest entry of the one before.
    const QStringList kopf{QStringLiteral("Neue Datensätze"), QStringLiteral("Kopierfehler"), QStringLiteral("Bereits vorhanden")};
    // Stops at 3 because the last column has no neighbour to its right.
    for (int spalte = 0; spalte < 3; ++spalte)
        EXPECT_GT(t.spaltenAnfang(2, spalte + 1), t.spaltenAnfang(2, spalte) + fm.horizontalAdvance(kopf[spalte]));
    EXPECT_GE(t.sizeHint().width(), t.spaltenAnfang(4, 3) + fm.horizontalAdvance(QStringLiteral("Buchungsvorlagen")));
    EXPECT_EQ(t.sizeHint().height(), 5 * fm.lineSpacing());
}

// The real message box shows a text with tabs through the tab-stop text, and one without as before.
TEST(Tabstopptext, MessageBoxUsesItOnlyForTextsWithTabs)
{
    ui::DialogResponder antwort;
    for (const QString& text : {kZusammenfassung, QStringLiteral("Ohne Tabulator")}) {
        bool gesehen = false, mitTabs = false, labelSichtbar = false;
        // Has to be set before message(), whose own event loop fires it; the flags captured by
        // reference are still alive then.
        QTimer::singleShot(50, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            gesehen = true;
            auto* tabelle = box->findChild<QWidget*>(QStringLiteral("Tabstopptext"));
            mitTabs = tabelle && tabelle->isVisible();
            if (const QString foto = qEnvironmentVariable("TORVALA_BILDSCHIRMFOTO"); mitTabs && !foto.isEmpty()) box->grab().save(foto);
            labelSichtbar = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->isVisible();
            // Closes the box so that message() returns and the checks below can run.
            box->accept();
        });
        antwort.message(ui::Meldung{QString(), text});
        EXPECT_TRUE(gesehen);
        EXPECT_EQ(mitTabs, text.contains(u'\t'));
        EXPECT_EQ(labelSichtbar, !text.contains(u'\t'));
    }
}
