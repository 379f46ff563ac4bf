#pragma once
// The sizes the charts take as a user meets them: the main window maximised on a screen of
// 1024 × 703 and of 1600 × 1000, where the window manager's title bar takes 19 pixels of its height,
// the income and expense window and a window of one chart (the building's, the business
// evaluation's) maximised in it. The chart tests draw at these sizes; the window sweep checks that
// the main window still gives them.

#include <QList>
#include <QSize>

namespace grafikgroessen {

struct Bildschirm {
    QSize bildschirm;
    QSize hauptfenster;   // what the title bar leaves of the screen
    QSize konten;         // the income and expense window's accounts' charts, at the left
    QSize monate;         // its total's and months' charts, at the right
    QSize einzeln;        // the chart of a window of one
};

inline QList<Bildschirm> bildschirme()
{
    return {{QSize(1024, 703), QSize(1024, 684), QSize(612, 232), QSize(384, 232), QSize(1020, 513)},
            {QSize(1600, 1000), QSize(1600, 981), QSize(958, 374), QSize(601, 374), QSize(1596, 810)}};
}

} // namespace grafikgroessen
