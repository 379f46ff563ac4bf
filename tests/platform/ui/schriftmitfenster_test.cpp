// Fonts that follow their window's size: the size a font takes for a grown or shrunk window, and
// a window's controls following it from the size it was first shown at, its tool band left alone.
#include "platform/ui/schriftmitfenster.h"
#include "support/warten.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace ui;

TEST(SchriftMitFenster, DieGroesseFolgtDerKleinerenSeiteInGrenzenUndAufHalbePunkteAbgerundet)
{
    struct Fall {
        double punkte;
        QSize jetzt;
        double soll;
    };
    const QSize anfang(1000, 600);
    const Fall faelle[] = {
        {10, {1000, 600}, 10},      // the size it was made for
        {9.25, {1000, 600}, 9.25},  // not rounded at its own size
        {10, {1500, 900}, 15},
        {10, {2000, 700}, 11.5},    // the lower side rules: 11.67 down to the half point
        {10, {1040, 620}, 10},      // a little more room is no larger font
        {10, {3000, 1800}, 20},     // twice at most
        {10, {500, 300}, 7.5},      // three quarters at least
        {10, {900, 540}, 9},
        {11, {800, 600}, 8.5},      // 8.8 down to the half point
        {10, {0, 0}, 7.5},
    };
    for (const Fall& f : faelle)
        EXPECT_DOUBLE_EQ(skalierteSchriftgroesse(f.punkte, anfang, f.jetzt), f.soll) << f.punkte << " " << f.jetzt.width() << "x" << f.jetzt.height();
    EXPECT_DOUBLE_EQ(skalierteSchriftgroesse(10, QSize(), QSize(800, 600)), 10);   // never measured
}

// A window in the font it is given until it is shown; from the size it shows at its controls grow
// and shrink with it, one made later too, while the tool band keeps its own font.
TEST(SchriftMitFenster, DieSteuerelementeFolgenDemFensterAbDerGezeigtenGroesse)
{
    QWidget w;
    auto* l = new QVBoxLayout(&w);
    auto* rahmen = new QMainWindow(&w);
    rahmen->setWindowFlags(Qt::Widget);
    auto* band = rahmen->addToolBar(QStringLiteral("mitb"));
    auto* imBand = new QLineEdit;
    band->addWidget(imBand);
    QFont bandschrift = imBand->font();
    bandschrift.setPointSizeF(8);
    band->setFont(bandschrift);
    imBand->setFont(bandschrift);
    auto* text = new QLabel(QStringLiteral("Bezeichnung"));
    auto* eingabe = new QLineEdit;
    rahmen->setCentralWidget(eingabe);
    l->addWidget(text);
    l->addWidget(rahmen, 1);
    QFont schrift(QApplication::font().family());
    schrift.setPointSizeF(12);
    int gemeldet = 0;
    schriftFolgtFenster(&w, schrift, [&] { ++gemeldet; });

    const auto groessen = [&] { return QList<double>{text->font().pointSizeF(), eingabe->font().pointSizeF()}; };
    EXPECT_EQ(groessen(), (QList<double>{12, 12}));
    w.resize(300, 200);   // not shown yet: no measure
    EXPECT_EQ(groessen(), (QList<double>{12, 12}));
    w.resize(400, 300);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(0);
    EXPECT_EQ(groessen(), (QList<double>{12, 12}));

    w.resize(800, 600);
    EXPECT_BALD_EQ(groessen(), (QList<double>{24, 24}));
    auto* spaeter = new QLabel(QStringLiteral("Nachher"), &w);
    l->addWidget(spaeter);
    w.resize(600, 450);
    EXPECT_BALD_EQ(groessen(), (QList<double>{18, 18}));
    EXPECT_DOUBLE_EQ(spaeter->font().pointSizeF(), 18);
    // Back to the size it showed at: the font it was given, the larger fonts' needs not holding it.
    w.resize(400, 300);
    EXPECT_BALD_EQ(groessen(), (QList<double>{12, 12}));
    EXPECT_EQ(w.size(), QSize(400, 300));
    EXPECT_DOUBLE_EQ(imBand->font().pointSizeF(), 8);
    EXPECT_EQ(gemeldet, 3);
}
