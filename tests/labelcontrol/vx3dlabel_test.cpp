/*
 * Exercises the label control on its own: which values its setters refuse, what survives saving
 * and loading, and how caption, mnemonic, size, cursor and drawing follow from the properties. The
 * loading tests feed laden() with sets built by eigenerSatz() or with the output of speichern().
 * The drawing tests set size and colours, render the label with grab() and compare single pixels,
 * so each colour is chosen to tell the parts apart; colour values carry red in the lowest byte.
 * Tests build their own labels, and the one global state changed here, the application palette, is
 * put back afterwards.
 */
#include "labelcontrol/vx3dlabel.h"

#include <QApplication>
#include <QDataStream>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace vx3dlbl;

namespace {

// Builds a stored set by hand so that a test decides which entries it holds; whatever is missing
// shows how laden() fills the gap. Passing another version tries how other formats are received.
QByteArray eigenerSatz(const QMap<QString, QVariant>& werte, quint32 version = FormatVersion)
{
    QByteArray daten;
    QDataStream s(&daten, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    s << QByteArray("VX3DLBL") << version << werte;
    return daten;
}

TEST(Vx3dLabel, OutOfRangeValuesAreRefusedAndTheValueStays)
{
    struct Fall {
        const char* name;
        std::function<void(Vx3dLabel&, short)> setzen;
        std::function<short(const Vx3dLabel&)> lesen;
        short gut;
        std::vector<short> schlecht;
    };
    // Where both ends are tested, the values sit right at the limit: FontOrientation takes 3600
    // and refuses 3601. MousePointer has a gap, as 99 is taken while 16 and 98 are not.
    // FontEscapement lists just a negative value, because one above its range raises no error.
    const Fall faelle[] = {
        {"Alignment", &Vx3dLabel::setAlignment, &Vx3dLabel::Alignment, 2, {3, -1}},
        {"VAlignment", &Vx3dLabel::setVAlignment, &Vx3dLabel::VAlignment, 0, {3, -1}},
        {"BevelStyle", &Vx3dLabel::setBevelStyle, &Vx3dLabel::BevelStyle, 4, {5, -1}},
        {"BevelStyleInside", &Vx3dLabel::setBevelStyleInside, &Vx3dLabel::BevelStyleInside, 2, {3}},
        {"BorderStyle", &Vx3dLabel::setBorderStyle, &Vx3dLabel::BorderStyle, 2, {-1, 3}},
        {"FontStyle", &Vx3dLabel::setFontStyle, &Vx3dLabel::FontStyle, 4, {5}},
        {"WallPaper", &Vx3dLabel::setWallPaper, &Vx3dLabel::WallPaper, 2, {3}},
        {"FontOrientation", &Vx3dLabel::setFontOrientation, &Vx3dLabel::FontOrientation, 3600, {3601, -1}},
        {"FontEscapement", &Vx3dLabel::setFontEscapement, &Vx3dLabel::FontEscapement, 3600, {-1}},
        {"BevelSize", &Vx3dLabel::setBevelSize, &Vx3dLabel::BevelSize, 1000, {-1}},
        {"BevelSizeInside", &Vx3dLabel::setBevelSizeInside, &Vx3dLabel::BevelSizeInside, 1000, {-5}},
        {"MousePointer", &Vx3dLabel::setMousePointer, &Vx3dLabel::MousePointer, 99, {16, 98, -1}},
    };
    for (const Fall& f : faelle) {
        Vx3dLabel label;
        f.setzen(label, f.gut);
        ASSERT_EQ(f.lesen(label), f.gut) << f.name;
        for (short wert : f.schlecht) {
            try {
                f.setzen(label, wert);
                ADD_FAILURE() << f.name << " accepted " << wert;
            } catch (const Fehler& e) {
                EXPECT_EQ(e.code(), 0x800A017Cu) << f.name;
                EXPECT_EQ(e.text(), QStringLiteral("Ungültiger Eigenschaftswert"));
            }
            EXPECT_EQ(f.lesen(label), f.gut) << f.name << " changed by " << wert;
        }
    }
}

// Unlike a negative escapement, which is refused with an error, 3700 lies above the limit of 3600
// and is dropped silently, leaving 900.
TEST(Vx3dLabel, EscapementAboveTheRangeKeepsTheOldValueWithoutAnError)
{
    Vx3dLabel label;
    label.setFontEscapement(900);
    EXPECT_NO_THROW(label.setFontEscapement(3700));
    EXPECT_EQ(label.FontEscapement(), 900);
}

TEST(Vx3dLabel, ANewControlAndALoadedOneHaveTheirOwnDefaults)
{
    QWidget form;
    auto* neu = new Vx3dLabel(&form);
    // The name has to be set before neuesSteuerelement(), which takes the caption from it.
    neu->setObjectName(QStringLiteral("lblMieter"));
    neu->neuesSteuerelement();
    EXPECT_EQ(neu->Caption(), QStringLiteral("lblMieter"));
    EXPECT_EQ(neu->Alignment(), vxAlignmentLeft);
    EXPECT_EQ(neu->BorderStyle(), vxBorderStyleNone);
    EXPECT_EQ(neu->VAlignment(), vxVAlignCenter);
    EXPECT_EQ(neu->FillColor(), 0x8000000Fu);
    EXPECT_EQ(neu->TextColor(), 0x80000008u);

    // A stored set without entries: the stored defaults, and the caption stays.
    Vx3dLabel geladen;
    // Set beforehand because a set without a Caption entry must leave the present text, whereas
    // Alignment and BorderStyle go to their load defaults, which differ from those of a new
    // control.
    geladen.setCaption(QStringLiteral("bleibt"));
    ASSERT_TRUE(geladen.laden(eigenerSatz({})));
    EXPECT_EQ(geladen.Alignment(), vxAlignmentCenter);
    EXPECT_EQ(geladen.BorderStyle(), vxBorderSingleLine);
    EXPECT_EQ(geladen.VAlignment(), vxVAlignCenter);
    EXPECT_EQ(geladen.Caption(), QStringLiteral("bleibt"));
    EXPECT_FALSE(geladen.istGeaendert());
}

TEST(Vx3dLabel, PropertiesSurviveSavingAndLoading)
{
    QPixmap bild(30, 20);
    bild.fill(Qt::red);
    Vx3dLabel a;
    a.resize(150, 40);
    a.setCaption(QStringLiteral("Konto &4711"));
    a.setFormatString(QStringLiteral("#,##0.00"));
    a.setAlignment(vxAlignmentRight);
    // Off, so that the 30 x 20 picture set below cannot change the 150 x 40 size that is compared
    // after loading.
    a.setAutoSize(false);
    a.setBevelSize(3);
    a.setBevelStyle(vxBevelStyleChisled);
    a.setBorderColor(0x00112233);
    a.setBorderStyle(vxBorderStyleNone);
    a.setFillColor(0x00445566);
    a.setFontStyle(vxFontStyleLoweredShading);
    a.setFontTransparent(true);
    a.setLightColor(0x00010203);
    a.setShadowColor(0x00040506);
    a.setTextColor(0x00070809);
    a.setWallPaper(vxWallPaperReplicate);
    a.setPicture(bild);
    a.setBevelStyleInside(vxBevelStyleInnerChisled);
    a.setBevelSizeInside(2);
    a.setMultiline(true);
    a.setFontEscapement(450);
    a.setFontOrientation(900);
    a.setVAlignment(vxVAlignBottom);
    a.setNoPrefix(true);
    a.setGlobalMem(true);
    a.setMousePointer(vxHourglass);
    // Saving also clears the modified flag, which setters such as setBevelSize() have raised
    // above.
    const QByteArray daten = a.speichern();
    EXPECT_FALSE(a.istGeaendert());

    Vx3dLabel b;
    ASSERT_TRUE(b.laden(daten));
    EXPECT_EQ(b.size(), QSize(150, 40));
    EXPECT_EQ(b.Caption(), a.Caption());
    EXPECT_EQ(b.FormatString(), a.FormatString());
    EXPECT_EQ(b.Alignment(), a.Alignment());
    EXPECT_EQ(b.BevelSize(), 3);
    EXPECT_EQ(b.BevelStyle(), a.BevelStyle());
    EXPECT_EQ(b.BorderColor(), a.BorderColor());
    EXPECT_EQ(b.BorderStyle(), vxBorderStyleNone); // differs from the load default 1
    EXPECT_EQ(b.FillColor(), a.FillColor());
    EXPECT_EQ(b.FontStyle(), a.FontStyle());
    EXPECT_TRUE(b.FontTransparent());
    EXPECT_EQ(b.LightColor(), a.LightColor());
    EXPECT_EQ(b.ShadowColor(), a.ShadowColor());
    EXPECT_EQ(b.TextColor(), a.TextColor());
    EXPECT_EQ(b.WallPaper(), a.WallPaper());
    // QImage compares the pixel format too, and storing may change it, so both pictures are
    // brought to one format first.
    EXPECT_EQ(b.Picture().toImage().convertToFormat(QImage::Format_RGB32),
              bild.toImage().convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(b.BevelStyleInside(), a.BevelStyleInside());
    EXPECT_EQ(b.BevelSizeInside(), 2);
    EXPECT_TRUE(b.Multiline());
    EXPECT_EQ(b.FontEscapement(), 450);
    EXPECT_EQ(b.FontOrientation(), 900);
    EXPECT_EQ(b.VAlignment(), a.VAlignment());
    EXPECT_TRUE(b.NoPrefix());
    EXPECT_TRUE(b.GlobalMem());
    EXPECT_EQ(b.MousePointer(), vxHourglass);
    EXPECT_EQ(b.cursor().shape(), Qt::WaitCursor);
}

TEST(Vx3dLabel, ForeignOrDamagedDataLeavesTheControlAlone)
{
    Vx3dLabel label;
    label.setAlignment(vxAlignmentRight);
    label.setCaption(QStringLiteral("alt"));
    const QByteArray gut = Vx3dLabel().speichern();
    // Empty data, data without the marker, a set cut in half, and a version with a higher number
    // in its upper 16 bits. The cut set begins correctly, so the whole of it has to be read before
    // a property is assigned.
    for (const QByteArray& daten : {QByteArray(), QByteArray("Unsinn"), gut.left(gut.size() / 2),
                                    eigenerSatz({}, 0x00020000)}) {
        EXPECT_FALSE(label.laden(daten));
        EXPECT_EQ(label.Alignment(), vxAlignmentRight);
        EXPECT_EQ(label.Caption(), QStringLiteral("alt"));
    }
    // A newer minor version of the same format is read.
    EXPECT_TRUE(label.laden(eigenerSatz({{QStringLiteral("Alignment"), 0}}, 0x00010001)));
}

TEST(Vx3dLabel, LoadedValuesAreNotCheckedButDrawingCopesWithThem)
{
    Vx3dLabel label;
    // These values lie outside what the setters accept, yet laden() takes them over. Code that
    // uses a property as an index or a length therefore has to check it at the point of use.
    ASSERT_TRUE(label.laden(eigenerSatz({{QStringLiteral("Alignment"), 7}, {QStringLiteral("BevelStyle"), 40},
                                         {QStringLiteral("BevelSize"), -4}, {QStringLiteral("MousePointer"), 50},
                                         {QStringLiteral("FontEscapement"), 9000}, {QStringLiteral("_ExtentX"), 80},
                                         {QStringLiteral("_ExtentY"), 30}})));
    EXPECT_EQ(label.Alignment(), 7);
    EXPECT_EQ(label.MousePointer(), 50);
    EXPECT_FALSE(label.testAttribute(Qt::WA_SetCursor)); // no cursor looked up outside the table
    // grab() runs the paint code at once, so this is where the odd values meet the drawing.
    EXPECT_FALSE(label.grab().isNull());
}

TEST(Vx3dLabel, CaptionIsFormattedOnlyWithAFormatAndAFormatter)
{
    int aufrufe = 0;
    // Puts brackets round the text, so the number of brackets tells how often it was formatted.
    // The format "leer" plays a formatter that gives nothing back.
    auto klammern = [&aufrufe](const QString& text, const QString& format) {
        ++aufrufe;
        return format == QStringLiteral("leer") ? QString() : QStringLiteral("[%1]").arg(text);
    };
    Vx3dLabel label;
    label.setFormatierer(klammern);
    label.setCaption(QStringLiteral("12"));
    EXPECT_EQ(label.Caption(), QStringLiteral("12")); // no format: no call
    EXPECT_EQ(aufrufe, 0);

    // The format applies to the caption as it is shown, so setting it formats again.
    label.setFormatString(QStringLiteral("0.00"));
    EXPECT_EQ(label.Caption(), QStringLiteral("[12]"));
    label.setCaption(QStringLiteral("7"));
    EXPECT_EQ(label.Caption(), QStringLiteral("[7]"));
    // The formatted text has replaced the caption and the plain "7" is not kept, so "[7]" goes in
    // and gets a second pair of brackets.
    label.setFormatString(QStringLiteral("#"));
    EXPECT_EQ(label.Caption(), QStringLiteral("[[7]]"));
    // An empty format leaves the caption as it is; an empty answer leaves the text unformatted.
    label.setFormatString(QString());
    EXPECT_EQ(label.Caption(), QStringLiteral("[[7]]"));
    label.setFormatString(QStringLiteral("leer"));
    label.setCaption(QStringLiteral("9"));
    EXPECT_EQ(label.Caption(), QStringLiteral("9"));

    // Without a formatter the caption stays unformatted.
    Vx3dLabel ohne;
    ohne.setFormatString(QStringLiteral("0.00"));
    ohne.setCaption(QStringLiteral("1234,5"));
    EXPECT_EQ(ohne.Caption(), QStringLiteral("1234,5"));

    // A loaded caption is shown as stored, not formatted again.
    label.setFormatString(QStringLiteral("#"));
    // The caption is "[9]" by now, and that is what gets saved. Formatting it again on loading
    // would give "[[9]]" and raise aufrufe.
    const QByteArray daten = label.speichern();
    aufrufe = 0;
    Vx3dLabel geladen;
    geladen.setFormatierer(klammern);
    ASSERT_TRUE(geladen.laden(daten));
    EXPECT_EQ(geladen.Caption(), label.Caption());
    EXPECT_EQ(aufrufe, 0);
}

// A doubled & stands for the character itself and marks nothing, so in "&&&x" the first two are
// used up as a pair and the third marks X. With several marks the last one counts. An & at the end
// has no letter to mark, and a null QChar means that there is no mnemonic.
TEST(Vx3dLabel, MnemonicIsTheLastSingleMarkedLetterInUpperCase)
{
    const std::pair<QString, QChar> faelle[] = {
        {QStringLiteral("&a&b"), u'B'},
        {QStringLiteral("&&"), QChar()},
        {QStringLiteral("Haus && Hof"), QChar()},
        {QStringLiteral("&&&x"), u'X'},
        {QStringLiteral("Mieter &und Konten"), u'U'},
        {QStringLiteral("Ende&"), QChar()},
        {QStringLiteral("&ö"), u'Ö'},
        {QString(), QChar()},
    };
    for (const auto& [caption, taste] : faelle)
        EXPECT_EQ(mnemonik(caption), taste) << caption.toStdString();
}

TEST(Vx3dLabel, MnemonicMovesTheFocusToTheNextField)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* erstes = new QLineEdit(&form);
    // Created between the two fields: Qt takes the tab order from the order of creation, so feld
    // comes right after the label.
    auto* label = new Vx3dLabel(&form);
    auto* feld = new QLineEdit(&form);
    layout->addWidget(erstes);
    layout->addWidget(label);
    layout->addWidget(feld);
    label->setCaption(QStringLiteral("&Name"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    erstes->setFocus();
    QTest::keyClick(&form, Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(feld->hasFocus());

    erstes->setFocus();
    // The new caption holds just a doubled &, so the former Alt+N must be given up and the focus
    // has to stay.
    label->setCaption(QStringLiteral("Na&&me"));
    QTest::keyClick(&form, Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(erstes->hasFocus());
}

TEST(Vx3dLabel, AutoSizeFitsThePictureAndTheOuterBevel)
{
    QPixmap bild(100, 50);
    bild.fill(Qt::blue);
    Vx3dLabel label;
    label.resize(300, 300);
    label.setBevelSize(2);
    label.setBevelSizeInside(5); // not counted
    label.setBorderStyle(vxBorderSingleLine);
    label.setPicture(bild);
    EXPECT_EQ(label.size(), QSize(300, 300)); // AutoSize off
    // The target is the picture plus the outer bevel on both sides: 100 + 2 * 2 = 104 and 50 + 2 *
    // 2 = 54. The border line adds nothing either. Switching the property on fits the label at
    // once.
    label.setAutoSize(true);
    EXPECT_EQ(label.size(), QSize(104, 54));

    // Within three pixels the size stays.
    label.resize(102, 52);
    // Setting the same bevel again serves to start the fitting. Both sides are 2 short of 104 x
    // 54, which is tolerated.
    label.setBevelSize(2);
    EXPECT_EQ(label.size(), QSize(102, 52));
    // The width is 4 too large, beyond the three pixels, so the label is fitted although its
    // height is already right.
    label.resize(108, 54);
    label.setBevelSize(2);
    EXPECT_EQ(label.size(), QSize(104, 54));

    // Without a picture nothing is sized.
    label.setPicture(QPixmap());
    label.resize(20, 20);
    label.setBevelSize(2);
    EXPECT_EQ(label.size(), QSize(20, 20));
}

TEST(Vx3dLabel, OnlyTheMarkingPropertiesSetTheModifiedFlag)
{
    Vx3dLabel label;
    ASSERT_FALSE(label.istGeaendert());
    // These three change the look without marking the label, while BevelSize marks it. Code that
    // asks istGeaendert() before saving does not learn of each change.
    label.setTextColor(0x000000FF);
    label.setFontTransparent(true);
    label.setNoPrefix(true);
    EXPECT_FALSE(label.istGeaendert());
    label.setBevelSize(1);
    EXPECT_TRUE(label.istGeaendert());
}

TEST(Vx3dLabel, MousePointerPicksTheCursor)
{
    Vx3dLabel label;
    label.setMousePointer(vxIBeam);
    EXPECT_EQ(label.cursor().shape(), Qt::IBeamCursor);
    label.setMousePointer(vxCustom); // no icon: the default cursor
    EXPECT_EQ(label.cursor().shape(), Qt::ArrowCursor);
    QPixmap icon(16, 16);
    icon.fill(Qt::green);
    // With vxCustom already chosen, the icon takes effect at once, without setting the pointer
    // again.
    label.setMouseIcon(icon);
    EXPECT_EQ(label.cursor().shape(), Qt::BitmapCursor);
    label.setMousePointer(vxDefault);
    EXPECT_EQ(label.cursor().shape(), Qt::ArrowCursor);
}

// The points follow the layout: the border takes the outermost line, so with 30 rows the bevel
// shows at row 1 above and row 28 below, while (30, 15) lies well inside on the fill.
TEST(Vx3dLabel, DrawsBevelsBorderAndTextInItsColours)
{
    Vx3dLabel label;
    label.resize(60, 30);
    label.setCaption(QString());
    label.setFillColor(0x00FFFFFF);     // white
    label.setLightColor(0x0000FF00);    // green
    label.setShadowColor(0x000000FF);   // red
    label.setBorderColor(0x00FF0000);   // blue
    label.setBorderStyle(vxBorderSingleLine);
    label.setBevelSize(2);
    label.setBevelStyle(vxBevelStyleRaised);
    QImage bild = label.grab().toImage();
    EXPECT_EQ(bild.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(bild.pixelColor(5, 1), QColor(Qt::green));    // raised: light above
    EXPECT_EQ(bild.pixelColor(5, 28), QColor(Qt::red));     // shadow below
    EXPECT_EQ(bild.pixelColor(30, 15), QColor(Qt::white));

    label.setBevelStyle(vxBevelStyleLowered);
    bild = label.grab().toImage();
    EXPECT_EQ(bild.pixelColor(5, 1), QColor(Qt::red));
    EXPECT_EQ(bild.pixelColor(5, 28), QColor(Qt::green));

    // Text in TextColor; greyed when disabled.
    label.setBevelSize(0);
    label.setTextColor(0x00000000);
    label.setAlignment(vxAlignmentCenter);
    // Full blocks cover the centre pixel, which a letter with gaps might leave in the fill colour.
    label.setCaption(QStringLiteral("██"));
    bild = label.grab().toImage();
    EXPECT_EQ(bild.pixelColor(30, 15), QColor(Qt::black));
    label.setEnabled(false);
    bild = label.grab().toImage();
    EXPECT_NE(bild.pixelColor(30, 15), QColor(Qt::black));
}

// Disabled at run time: the system's grey text, plain grey where that is the fill, the 3D style
// kept; a container in design mode shows the label as it is.
TEST(Vx3dLabel, DisabledLookFollowsUserModeAndKeepsTheFontStyle)
{
    const QPalette alt = QApplication::palette();
    QPalette pal = alt;
    // A tinted colour, neither black nor plain grey, so that a pixel tells which source the text
    // colour came from. With red in the lowest byte, (0x40, 0x60, 0x90) becomes 0x00906040 as a
    // label colour.
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x40, 0x60, 0x90));
    QApplication::setPalette(pal);
    const quint32 graueTextfarbe = 0x00906040;   // the same colour as OLE value
    // The edges of the text are smoothed: light and shadow show as green and red tints.
    auto gruenlich = [](const QColor& c) { return c.green() - std::max(c.red(), c.blue()) > 60; };
    // The excess of 60 keeps greys and the palette colour from counting as an edge: for (64, 96,
    // 144) the green excess is 96 - 144 = -48 and the red one 64 - 144 = -80.
    auto roetlich = [](const QColor& c) { return c.red() - std::max(c.green(), c.blue()) > 60; };
    struct Fall {
        const char* name;
        bool benutzermodus;
        quint32 fuellung;
        QColor text;
    } faelle[] = {
        {"user mode", true, 0x00FFFFFF, QColor(0x40, 0x60, 0x90)},
        {"grey text on a fill of its colour", true, graueTextfarbe, QColor(0x80, 0x80, 0x80)},
        {"design mode", false, 0x00FFFFFF, QColor(Qt::black)},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Vx3dLabel label;
        label.resize(60, 30);
        label.setBevelSize(0);
        label.setFillColor(f.fuellung);
        label.setTextColor(0x00000000);
        label.setLightColor(0x0000FF00);    // green
        label.setShadowColor(0x000000FF);   // red
        label.setFontStyle(vxFontStyleNone);
        label.setAlignment(vxAlignmentCenter);
        label.setCaption(QStringLiteral("██"));
        label.setBenutzermodus(f.benutzermodus);
        label.setEnabled(false);
        const QImage bild = label.grab().toImage();
        EXPECT_EQ(bild.pixelColor(30, 15), f.text);
        // Flat stays flat: no light or shadow edge around the text.
        bool kante = false;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x) {
                if (gruenlich(bild.pixelColor(x, y)) || roetlich(bild.pixelColor(x, y))) kante = true;
            }
        EXPECT_FALSE(kante);
    }
    // A raised caption stays raised when disabled: its light edge is there.
    Vx3dLabel label;
    label.resize(60, 30);
    label.setBevelSize(0);
    label.setFillColor(0x00FFFFFF);
    label.setLightColor(0x0000FF00);
    label.setShadowColor(0x000000FF);
    label.setFontStyle(vxFontStyleRaised);
    label.setAlignment(vxAlignmentCenter);
    label.setCaption(QStringLiteral("██"));
    label.setEnabled(false);
    const QImage bild = label.grab().toImage();
    int gruen = 0, rot = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) {
            gruen += gruenlich(bild.pixelColor(x, y));
            rot += roetlich(bild.pixelColor(x, y));
        }
    EXPECT_GT(gruen, 0);
    EXPECT_GT(rot, 0);
    // Raised: light above and left of the text, shadow below and right.
    int ersteGruen = -1, ersteRot = -1;
    // Finds the first row from the top for each tint. The inner loop finishes its row, so two
    // tints that first appear in the same row give equal numbers and the check below fails.
    for (int y = 0; y < bild.height() && (ersteGruen < 0 || ersteRot < 0); ++y)
        for (int x = 0; x < bild.width(); ++x) {
            if (ersteGruen < 0 && gruenlich(bild.pixelColor(x, y))) ersteGruen = y;
            if (ersteRot < 0 && roetlich(bild.pixelColor(x, y))) ersteRot = y;
        }
    EXPECT_LT(ersteGruen, ersteRot);
    // Later tests share this palette. The checks above are EXPECTs, which carry on after a
    // failure; an ASSERT among them would leave the test before this line and keep the changed
    // palette.
    QApplication::setPalette(alt);
}

// The shadowed bevels draw the face over its shadow: the face keeps its fill and the caption on it.
TEST(Vx3dLabel, ShadowedBevelsShowTheFaceAndTheCaption)
{
    struct Fall {
        short stil;
        QPoint schatten, ohneSchatten;   // inside the shadow strip; where the other style's strip would be
    };
    for (const Fall& f : {Fall{vxBevelStyleShadowedRight, {58, 15}, {1, 28}}, Fall{vxBevelStyleShadowedLeft, {1, 15}, {58, 28}}}) {
        SCOPED_TRACE(f.stil);
        QWidget eltern;
        eltern.setStyleSheet(QStringLiteral("background: rgb(1, 2, 3)"));
        Vx3dLabel label(&eltern);
        label.resize(60, 30);
        label.setFillColor(0x00FFFFFF);     // white
        label.setShadowColor(0x000000FF);   // red
        label.setBorderColor(0x00FF0000);   // blue
        label.setTextColor(0x00000000);
        label.setBorderStyle(vxBorderStyleNone);
        // A strip 4 pixels wide covers x 56 to 59 on the right or 0 to 3 on the left, which holds
        // the sampled 58 and 1.
        label.setBevelSize(4);
        label.setBevelStyle(f.stil);
        label.setAlignment(vxAlignmentCenter);
        label.setVAlignment(vxVAlignCenter);
        label.setCaption(QStringLiteral("██"));
        const QImage bild = label.grab().toImage();
        EXPECT_EQ(bild.pixelColor(f.schatten), QColor(Qt::red));
        EXPECT_NE(bild.pixelColor(f.ohneSchatten), QColor(Qt::red));
        // The face lies against the side away from the shadow, so the sampled corner changes sides
        // with the style; 53 is 6 mirrored in a width of 60.
        EXPECT_EQ(bild.pixelColor(f.stil == vxBevelStyleShadowedRight ? QPoint(6, 6) : QPoint(53, 6)), QColor(Qt::white));
        // Row 13 and not 15: the shadow takes 4 of the 30 rows, which leaves a face of 26 with its
        // middle at 13.
        EXPECT_EQ(bild.pixelColor(30, 13), QColor(Qt::black));   // the caption on the face
    }
}

// Several lines start at the top whatever VAlignment says; a single line follows VAlignment.
TEST(Vx3dLabel, MultilineTextStartsAtTheTop)
{
    Vx3dLabel label;
    label.resize(80, 80);
    label.setFillColor(0x00FFFFFF);
    label.setTextColor(0x00000000);
    label.setBevelSize(0);
    label.setBorderStyle(vxBorderStyleNone);
    label.setCaption(QStringLiteral("██"));
    label.setVAlignment(vxVAlignBottom);
    // Returns the rows, from the top down, that hold at least one fully black pixel; smoothed
    // edges in grey do not count.
    auto schwarzeZeilen = [&] {
        const QImage bild = label.grab().toImage();
        QList<int> zeilen;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x)
                if (bild.pixelColor(x, y) == QColor(Qt::black)) {
                    zeilen << y;
                    break;
                }
        return zeilen;
    };
    label.setMultiline(true);
    QList<int> oben = schwarzeZeilen();
    // Has to stop the test here, because last() must not be called on an empty list.
    ASSERT_FALSE(oben.isEmpty());
    EXPECT_LT(oben.last(), 40);
    label.setMultiline(false);
    QList<int> unten = schwarzeZeilen();
    ASSERT_FALSE(unten.isEmpty());
    EXPECT_GT(unten.first(), 40);
}

} // namespace
