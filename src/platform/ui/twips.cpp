/*
 * Each conversion asks the primary screen for its logical dpi afresh; with no screen, or a dpi not
 * above zero, 96 is used.
 */
#include "platform/ui/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace ui {

namespace {
double dpi(bool x)
{
    if (auto* s = QGuiApplication::primaryScreen()) {
        double d = x ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY();
        if (d > 0) return d;
    }
    return 96.0;
}
} // namespace

double twipsProPixelX() { return 1440.0 / dpi(true); }
double twipsProPixelY() { return 1440.0 / dpi(false); }
// Rounds to the nearest pixel: at 96 dpi, 100 twips are 6.67 pixels and give 7.
int twipsZuPixelX(double twips) { return int(std::lround(twips / twipsProPixelX())); }
int twipsZuPixelY(double twips) { return int(std::lround(twips / twipsProPixelY())); }
double pixelZuTwipsX(int pixel) { return pixel * twipsProPixelX(); }
double pixelZuTwipsY(int pixel) { return pixel * twipsProPixelY(); }

} // namespace ui
