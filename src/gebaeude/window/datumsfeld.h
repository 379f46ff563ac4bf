#pragma once
// The date inputs of the change of occupancy and the increase assistant: program date fields
// without arrows, moved a day by the keypad's plus and minus (ui::tagWeiter), whose drop-down
// calendar follows the field's size and the window's font.
#include <QDate>

class QFont;
class QString;
class QWidget;

namespace ui {
class TDBDate;
}

namespace gebaeude {

ui::TDBDate* datumsfeldAnlegen(QWidget* eltern, const QString& name, const QString& tipp);
// The day the field shows, typed or set; invalid when it holds no date.
QDate datumImFeld(const ui::TDBDate* feld);
// On every resize of the window: the calendar 1.8 times the field's width and 6 times its
// height, in the window's font name and size.
void kalenderBemessen(ui::TDBDate* feld, const QFont& schrift);

} // namespace gebaeude
