#pragma once
// Icon and layout files are named as on the old system, where names ignore letter case
// ("Sichern32.ico" finds "Sichern32.ICO").
#include <QString>

namespace toolbar {

// The existing file whose path equals pfad without regard to the case of its file name;
// pfad itself when there is none.
QString dateiSuchen(const QString& pfad);

} // namespace toolbar
