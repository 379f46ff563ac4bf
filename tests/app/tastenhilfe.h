// What the key sweeps share: whether a key opened a menu of the main window, and closing it again.
#pragma once

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "mainwindow/mdiform1.h"

namespace tastenhilfe {

// A menu of the main window open: a pop-up of it, or a title of the menu bar taken.
inline bool menueOffen(hauptfenster::MDIForm1& f)
{
    if (QWidget* p = QApplication::activePopupWidget(); p && qobject_cast<QMenu*>(p)) return true;
    return f.menuBar() && f.menuBar()->activeAction();
}

inline void menueSchliessen(hauptfenster::MDIForm1& f)
{
    for (int i = 0; i < 3 && QApplication::activePopupWidget(); ++i) {
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTest::qWait(20);
    }
    if (QApplication::activePopupWidget()) QApplication::activePopupWidget()->close();
    if (f.menuBar()) f.menuBar()->setActiveAction(nullptr);
    QTest::qWait(20);
}

} // namespace tastenhilfe
