#pragma once

#include <QLineEdit>
#include <QString>

namespace ui {

// A read-only or disabled field shows the start of its text, as it is read from the left: a line
// edit would leave its cursor, and so its view, at the end of a text the program put in.
// Called once for a field: it follows the field's later locking too.
void anfangZeigen(QLineEdit* feld);
// The program's text for the field, shown from its start while the field is locked.
void vonAussenSetzen(QLineEdit* feld, const QString& text);

} // namespace ui
