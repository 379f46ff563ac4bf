#pragma once
// Measures of the old forms are twips; the screen works in pixels. This is the one place that converts.

namespace ui {

// Twips per pixel: 15 at 96 dpi, scaled by the primary screen's logical dpi.
double twipsProPixelX();
double twipsProPixelY();
int twipsZuPixelX(double twips);
int twipsZuPixelY(double twips);
double pixelZuTwipsX(int pixel);
double pixelZuTwipsY(int pixel);

} // namespace ui
