// A text cut at its end for want of room keeps no part of a figure: the cut falls before the
// figure, so that what is left cannot read as another number.
#include "platform/ui/zahlenraum.h"

#include <QApplication>
#include <QFont>
#include <gtest/gtest.h>

TEST(Zahlenraum, ATextCutAtItsEndKeepsNoPartOfAFigure)
{
    const QFont f = QApplication::font();
    const QString mark = QStringLiteral("\u2026");
    // The room exactly for `bis` followed by the cut mark, as the style would cut the text there.
    const auto raum = [&](const QString& bis) { return ui::textBreite(f, bis + mark) + 0.5; };
    const struct {
        const char* text;
        const char* bis;       // what the room holds before the mark
        const char* gezeigt;   // what is shown
    } faelle[] = {
        {"Personen (100%)", "Personen (10", "Personen (\u2026"},
        {"Personen (100%)", "Personen (100", "Personen (\u2026"},
        {"WE 05 2. OG links", "WE 05 2.", "WE 05 \u2026"},
        {"Wagner, Lisa von: 01.04.21 - offen", "Wagner, Lisa von: 01.0", "Wagner, Lisa von: \u2026"},
        {"Heizung und Warmwasser", "Heizung und W", "Heizung und W\u2026"},
        {"Personen (100%)", "Personen (", "Personen (\u2026"},
        {"12345 Berlin", "123", "\u2026"},
    };
    for (const auto& c : faelle) {
        const QString t = QString::fromUtf8(c.text);
        EXPECT_EQ(ui::textImRaum(t, f, raum(QString::fromUtf8(c.bis))), QString::fromUtf8(c.gezeigt)) << c.text << " / " << c.bis;
    }
    // Whole where it fits; a figure as a whole shows the cut mark.
    EXPECT_EQ(ui::textImRaum(QStringLiteral("Personen (100%)"), f, 1000), QStringLiteral("Personen (100%)"));
    const QString zahl = ui::textImRaum(QStringLiteral("1.234.567,89"), f, ui::textBreite(f, QStringLiteral("1.234")));
    EXPECT_FALSE(zahl.isEmpty());
    EXPECT_EQ(zahl.count(u'#'), zahl.size());
}
