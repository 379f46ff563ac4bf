#pragma once

#include <QLineEdit>

class QComboBox;
#include <QString>

namespace ui {

// A field without the focus shows the start of its text, as it is read from the left: a line edit
// would leave its cursor, and so its view, at the end of a text the program put in or completed,
// however the program set it. The focus coming back (but by a click) puts the cursor where it
// stood; a locked field keeps it at the start. Called once for a field: it follows the field's
// later texts, locking and leaving too.
void anfangZeigen(QLineEdit* feld);
// The program's text for the field, shown from its start while the field has no focus.
void vonAussenSetzen(QLineEdit* feld, const QString& text);

// An editable combo whose text is stored in a text field takes at most `hoechstens` characters
// (0: no limit), typed or pasted, as the field's input does: also the edit line a combo makes
// anew each time it is switched to editable.
void comboLaengeSetzen(QComboBox* combo, int hoechstens);

} // namespace ui
