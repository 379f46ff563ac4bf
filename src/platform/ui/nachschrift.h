#pragma once
// Sizes taken from a control's font: a window that puts the program font on its controls after
// they were made (a larger size chosen by the user) gets rows and inputs that hold the larger text.

#include <functional>

class QFontMetrics;
class QTableView;
class QWidget;

namespace ui {

// The rows of `v` are its font's line height plus `zugabe` high, now and after every change of
// its font; a view showing the same rows beside it follows the rows' sizes as they change.
void zeilenhoeheFolgtSchrift(QTableView* v, int zugabe = 6);

// The least width (or with `hoehe` the greatest height) of `w` as `mass` measures it in its font,
// now and after every change of its font.
void mindestbreiteFolgtSchrift(QWidget* w, std::function<int(const QFontMetrics&)> mass);
void hoechsthoeheFolgtSchrift(QWidget* w, std::function<int(const QFontMetrics&)> mass);

} // namespace ui
