#pragma once
// The font chooser of the program font and the toolbar font: it offers every font and size, and
// takes a size only inside the range the program reads back at its next start (a size outside it
// would be stored and then silently become 10 points).

#include <QString>
#include <optional>
#include <utility>

class QWidget;

namespace ui {

// Shows the chooser with `name` and `punkte`; the chosen name and whole-point size, or nullopt
// when cancelled. OK with a size outside `kleinste` to `groesste` says so and keeps the chooser open.
std::optional<std::pair<QString, int>> schriftWaehlen(QWidget* owner, const QString& name, int punkte, int kleinste, int groesste);

// The message for a size outside the range.
QString schriftgroesseMeldung(int kleinste, int groesste);

} // namespace ui
