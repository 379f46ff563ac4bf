#pragma once
// The designed layout of the main window's menus and bands.
namespace toolbar { class ActiveBar; }

namespace hauptfenster {

// Replaces every band and the customise list of bar by the designed layout.
void hauptLayoutAufbauen(toolbar::ActiveBar* bar);

} // namespace hauptfenster
