#pragma once

#include <QLineEdit>
#include <QString>

namespace ui {

// A field without the focus shows the start of its text, as it is read from the left: a line edit
// would leave its cursor, and so its view, at the end of a text the program put in or completed.
// The focus coming back (but by a click) puts the cursor where it stood; a locked field keeps it at
// the start. Called once for a field: it follows the field's later locking and leaving too.
void anfangZeigen(QLineEdit* feld);
// The program's text for the field, shown from its start while the field has no focus.
void vonAussenSetzen(QLineEdit* feld, const QString& text);

} // namespace ui
