#pragma once
// Qt's own texts (standard dialogs, system menus of child windows, key names, the print
// preview) in German, as the rest of the program speaks.

namespace ui {

// Makes German the default locale of Qt's widgets and installs Qt's German translations into
// the running application, once. False when they are not installed (Debian:
// qt6-translations-l10n); Qt's texts then stay English.
bool QtTexteDeutsch();

} // namespace ui
