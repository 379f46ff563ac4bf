/*
 * Converts between the settings' font record and QFont, carrying family, point size and bold.
 */
#include "core/window/schrift.h"

#include <QApplication>

QFont alsQFont(const Schrift& s)
{
    if (s.Name.isEmpty()) return QApplication::font();
    QFont f(s.Name);
    if (s.Groesse > 0) f.setPointSizeF(s.Groesse);
    f.setBold(s.Fett);
    return f;
}

// A font sized in pixels yields -1 here, which alsQFont ignores.
Schrift alsSchrift(const QFont& f) { return Schrift{f.family(), f.pointSizeF(), f.bold()}; }
