// vx3dlbl_muster <folder>: writes a PNG of the 3D label in each of its styles and of its three
// property pages, for looking at.
#include "labelcontrol/eigenschaftsseiten.h"
#include "labelcontrol/vx3dlabel.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTabWidget>
#include <cstdio>

using namespace vx3dlbl;

// Draws a fixed list of labels, then the dialog's pages, and saves them as PNG files. Exit codes:
// 0 when the files were written, 1 at the first file that cannot be saved, 2 for a wrong argument
// count.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Counted after QApplication has taken out the arguments it knows, so a call with "-platform
    // offscreen" and a folder still leaves argc at 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: vx3dlbl_muster <folder>\n");
        return 2;
    }
    const QDir ziel(QString::fromLocal8Bit(argv[1]));
    // Creates the folder along with missing parents. The result is not looked at; a failure shows
    // when the first picture is saved.
    ziel.mkpath(QStringLiteral("."));
    QPixmap kachel(16, 16);
    kachel.fill(QColor(200, 220, 255));
    {
        // Two darker 8 by 8 squares on the diagonal make a checker pattern that lets tiling and
        // stretching be told apart. The block ends the painter before the tile is used.
        QPainter p(&kachel);
        p.fillRect(0, 0, 8, 8, QColor(150, 180, 240));
        p.fillRect(8, 8, 8, 8, QColor(150, 180, 240));
    }
    struct Muster {
        const char* name;
        std::function<void(Vx3dLabel&)> setzen;
    };
    // The name becomes the file name, so it has to be unique. Colours are given with red in the
    // low byte: 0x00804000 is red 0, green 64, blue 128. An escapement of 150 means 15 degrees.
    const std::vector<Muster> muster = {
        {"neu", [](Vx3dLabel&) {}},
        {"rahmen_einfach", [](Vx3dLabel& l) { l.setBorderStyle(vxBorderSingleLine); }},
        {"rahmen_rund", [](Vx3dLabel& l) { l.setBorderStyle(vxBorderRoundedCorners); }},
        {"bevel_lowered", [](Vx3dLabel& l) { l.setBevelSize(3); l.setBevelStyle(vxBevelStyleLowered); }},
        {"bevel_raised", [](Vx3dLabel& l) { l.setBevelSize(3); l.setBevelStyle(vxBevelStyleRaised); }},
        {"bevel_chisled", [](Vx3dLabel& l) { l.setBevelSize(4); l.setBevelStyle(vxBevelStyleChisled); }},
        {"bevel_shadowed_right", [](Vx3dLabel& l) { l.setBevelSize(4); l.setBevelStyle(vxBevelStyleShadowedRight); }},
        {"bevel_shadowed_left", [](Vx3dLabel& l) { l.setBevelSize(4); l.setBevelStyle(vxBevelStyleShadowedLeft); }},
        {"bevel_innen", [](Vx3dLabel& l) { l.setBevelSize(3); l.setBevelStyle(vxBevelStyleRaised); l.setBevelSizeInside(2); l.setBevelStyleInside(vxBevelStyleInnerLowered); }},
        {"text_raised", [](Vx3dLabel& l) { l.setFontStyle(vxFontStyleRaised); l.setAlignment(vxAlignmentCenter); }},
        {"text_raised_shading", [](Vx3dLabel& l) { l.setFontStyle(vxFontStyleRaisedShading); l.setAlignment(vxAlignmentCenter); }},
        {"text_lowered", [](Vx3dLabel& l) { l.setFontStyle(vxFontStyleLowered); l.setAlignment(vxAlignmentCenter); }},
        {"text_lowered_shading", [](Vx3dLabel& l) { l.setFontStyle(vxFontStyleLoweredShading); l.setAlignment(vxAlignmentCenter); }},
        {"text_gedreht", [](Vx3dLabel& l) { l.setFontEscapement(150); l.setAlignment(vxAlignmentCenter); }},
        {"rechts_oben", [](Vx3dLabel& l) { l.setAlignment(vxAlignmentRight); l.setVAlignment(vxVAlignTop); l.setBorderStyle(vxBorderSingleLine); }},
        {"gesperrt", [](Vx3dLabel& l) { l.setEnabled(false); l.setBevelSize(2); }},
        {"farben", [](Vx3dLabel& l) { l.setFillColor(0x00804000); l.setTextColor(0x0000FFFF); l.setBorderStyle(vxBorderSingleLine); l.setBorderColor(0x000000FF); }},
        {"wallpaper_gekachelt", [&kachel](Vx3dLabel& l) { l.setPicture(kachel); l.setWallPaper(vxWallPaperReplicate); l.setBevelSize(2); }},
        {"wallpaper_gestreckt", [&kachel](Vx3dLabel& l) { l.setPicture(kachel); l.setWallPaper(vxWallPaperStrBlt); }},
    };
    for (const Muster& m : muster) {
        // A fresh label per entry keeps one sample's settings out of the next. grab renders it
        // without showing a window.
        Vx3dLabel label;
        label.resize(200, 50);
        label.setCaption(QStringLiteral("&Mieter und Konten"));
        m.setzen(label);
        const QString datei = ziel.filePath(QString::fromLatin1(m.name) + QStringLiteral(".png"));
        if (!label.grab().save(datei)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(datei));
            return 1;
        }
    }
    // The property pages of a label, one picture per page.
    Vx3dLabel label;
    label.setCaption(QStringLiteral("&Mieter und Konten"));
    label.setBevelSize(2);
    Eigenschaftsdialog dialog(&label);
    // Shown without exec, so the loop can go on to switch the tabs. The pictures are numbered from
    // 1: the first tab becomes seite_1.png.
    dialog.show();
    for (int i = 0; i < dialog.Seiten->count(); ++i) {
        dialog.Seiten->setCurrentIndex(i);
        const QString datei = ziel.filePath(QStringLiteral("seite_%1.png").arg(i + 1));
        if (!dialog.grab().save(datei)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(datei));
            return 1;
        }
    }
    return 0;
}
