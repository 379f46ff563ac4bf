// Window and control helpers.
#include "core/window/fensterhilfen.h"
#include "platform/db/database.h"
#include "platform/db/workspace.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/twips.h"
#include "platform/ui/xarraydb.h"
#include "support/testfolder.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Clears the shared window state before and after a test: the hook set there captures a local list
// by reference and must not be called once the test has returned.
struct Zustand {
    Zustand() { fensterZustandZuruecksetzen(); }
    ~Zustand() { fensterZustandZuruecksetzen(); }
};
} // namespace

TEST(NaechstesFenster, GoesToTheNextLoadedWindowAndWrapsPastTheMainWindow)
{
    Zustand z;
    QWidget haupt, a, b, c;
    QList<QWidget*> fenster{&haupt, &a, &b, &c};
    for (QWidget* w : fenster) {
        w->setFocusPolicy(Qt::StrongFocus);
        w->show();
    }
    // Hands out the list as it is at the time of the call, so the shorter list assigned below
    // takes effect without a new hook.
    fensterZustand().GeladeneFenster = [&] { return fenster; };
    NaechstesFensterAktivieren(&a);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&b));
    // c is last, at index 3, so the search goes on at index 1 and not at 0, where the main window
    // lies.
    NaechstesFensterAktivieren(&c);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&a));
    NaechstesFensterAktivieren(&haupt);   // not found among 1..last: counts as 0
    EXPECT_TRUE(QTest::qWaitForWindowActive(&a));
    fenster = {&haupt};
    NaechstesFensterAktivieren(&haupt);   // fewer than two: nothing
    EXPECT_TRUE(a.isActiveWindow());
}

TEST(SpaltenbreitenProzent, SavesPercentOfTheReferenceWidthAndAppliesThemOnce)
{
    ui::XArrayDB a;
    a.ReDim(1, 2, 0, 1);
    ui::TDBGrid g;
    g.setArray(&a);
    // The reference width follows the semicolon, a blank before it is allowed: 1800 of 9000 is 20
    // percent, 4500 is 50.
    g.Columns()[0].DefaultValue = "IIF(EA, Netto, Brutto); 9000";
    g.Columns()[0].setWidth(1800);
    g.Columns()[1].setWidth(4500);
    std::vector<float> breiten{7.0f};
    SpaltenbreitenProzent(&g, breiten, true);
    ASSERT_EQ(breiten.size(), 2u);
    EXPECT_FLOAT_EQ(breiten[0], 20.0f);
    EXPECT_FLOAT_EQ(breiten[1], 50.0f);

    g.setWidth(12000);
    // Now the percentages apply to the grid's own width: 20 percent of 12000 is 2400, 50 percent
    // is 6000. The tolerance of 15 twips is one pixel at 96 dpi.
    SpaltenbreitenProzent(&g, breiten, false);
    EXPECT_NEAR(g.Columns()[0].Width(), 2400, 15);
    EXPECT_NEAR(g.Columns()[1].Width(), 6000, 15);
    EXPECT_EQ(breiten.size(), 1u);

    // No usable reference width: what was saved stays.
    std::vector<float> alt{1.0f, 2.0f};
    // A reference of 0 would mean dividing by zero, and the empty text below gives none at all.
    g.Columns()[0].DefaultValue = "Netto;0";
    SpaltenbreitenProzent(&g, alt, true);
    EXPECT_EQ(alt, (std::vector<float>{1.0f, 2.0f}));
    g.Columns()[0].DefaultValue = "";
    SpaltenbreitenProzent(&g, alt, true);
    EXPECT_EQ(alt.size(), 2u);
}

TEST(GridFilterLoeschen, EmptiesEveryFilterCell)
{
    ui::XArrayDB a;
    a.ReDim(1, 2, 0, 2);
    ui::TDBGrid g;
    g.setArray(&a);
    g.setFilterBar(true);
    g.Columns()[0].setFilterText("12");
    g.Columns()[2].setFilterText("Mie");
    QString filter = "[Nr] LIKE '12*'";
    GridFilterLoeschen(filter, &g);
    EXPECT_EQ(filter, "");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g.Columns()[i].FilterText(), "");
        // The input in the filter bar is checked on its own, since the user would still see a text
        // left there.
        EXPECT_EQ(g.filterFeld(i)->text(), "");
    }
}

TEST(FarbwertUmsetzen, SystemColoursBecomeRgbAndRgbStays)
{
    EXPECT_EQ(FarbwertUmsetzen(0x00FFFF), 0x00FFFF);
    const QColor fenster = QApplication::palette().color(QPalette::Active, QPalette::Base);
    // The high bit marks a system colour, here 5, the window background. Red goes into the lowest
    // byte: red 255, green 128, blue 0 would give 255 + 32768 = 33023.
    EXPECT_EQ(FarbwertUmsetzen(qint32(0x80000005u)),
              qint32(fenster.red() | (fenster.green() << 8) | (fenster.blue() << 16)));
    // An index without a system colour gives 0, and so does the next value, whose high byte marks
    // neither RGB nor a system colour.
    EXPECT_EQ(FarbwertUmsetzen(qint32(0x80000099u)), 0);
    EXPECT_EQ(FarbwertUmsetzen(0x01000005), 0);
}

TEST(PopupPosition, LowerLeftCornerOrMovedByTwoFifthsOfTheWindow)
{
    QWidget form;
    form.resize(600, 400);
    auto* feld = new QLineEdit(&form);
    feld->setGeometry(100, 50, 120, 20);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const double tx = ui::twipsProPixelX(), ty = ui::twipsProPixelY();
    const QPoint unten = form.mapToGlobal(QPoint(100, 70));
    qint32 x = -1, y = -1;
    PopupPositionErmitteln(&form, feld, x, y, false, 0);
    EXPECT_EQ(x, qRound(tx * unten.x()));
    EXPECT_EQ(y, qRound(ty * unten.y()));
    const QPoint oben = form.mapToGlobal(QPoint(100, 50));
    PopupPositionErmitteln(&form, feld, x, y, true, 0);
    // The shift starts at the field's upper corner, not the lower one: 600 / 2.5 = 240 pixels
    // right and 400 / 2.5 = 160 down, in twips.
    EXPECT_EQ(x, qRound(tx * oben.x() + ui::pixelZuTwipsX(600) / 2.5));
    EXPECT_EQ(y, qRound(ty * oben.y() + ui::pixelZuTwipsY(400) / 2.5));
}

TEST(SymbolleisteTextSetzen, FirstToolOfTheBandTakesTheText)
{
    struct Tool { QString Caption; };
    // The function uses a band only through its members, so these small types will do. Item
    // returns a pointer into the vector, so a caption written through it changes t.
    struct Liste {
        std::vector<Tool> t;
        int Count() const { return int(t.size()); }
        Tool* Item(int i) { return &t[size_t(i)]; }
    };
    struct Band {
        Liste Tools;
        int neu = 0;
        void Refresh() { ++neu; }
    };
    Band band;
    band.Tools.t = {{"alt"}, {"zweites"}};
    SymbolleisteTextSetzen(&band, "Sortierung: Nr");
    EXPECT_EQ(band.Tools.t[0].Caption, "Sortierung: Nr");
    EXPECT_EQ(band.Tools.t[1].Caption, "zweites");
    EXPECT_EQ(band.neu, 1);
    Band leer;
    // Without a first tool there is nothing to write, and the band must not be refreshed either.
    SymbolleisteTextSetzen(&leer, "x");
    EXPECT_EQ(leer.neu, 0);
}
