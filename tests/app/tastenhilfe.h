// What the key sweeps share: whether a key opened a menu of the main window, and closing it again.
#pragma once

#include <QApplication>
#include <QGuiApplication>
#include <QWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "mainwindow/mdiform1.h"

namespace tastenhilfe {

// The pop-up open now as the user has it: shown, and with the keyboard. The test platform hands a
// pop-up the keyboard a moment after it shows; a key pressed before then leaves the keyboard with
// the pop-up after it has gone, and the window under it with no focus. None until then.
inline QWidget* bereitesPopup()
{
    QWidget* p = QApplication::activePopupWidget();
    if (!p || !p->isVisible() || !p->windowHandle() || QGuiApplication::focusWindow() != p->windowHandle()) return nullptr;
    return p;
}

// Waits for the pop-up to become ready (above); true when it did.
inline bool popupAbwarten() { return QTest::qWaitFor([] { return bereitesPopup() != nullptr; }); }

// A menu of the main window open: a pop-up of it, or a title of the menu bar taken.
inline bool menueOffen(hauptfenster::MDIForm1& f)
{
    if (QWidget* p = QApplication::activePopupWidget(); p && qobject_cast<QMenu*>(p)) return true;
    return f.menuBar() && f.menuBar()->activeAction();
}

inline void menueSchliessen(hauptfenster::MDIForm1& f)
{
    if (QApplication::activePopupWidget()) (void)popupAbwarten();
    for (int i = 0; i < 3 && QApplication::activePopupWidget(); ++i) {
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTest::qWait(20);
    }
    if (QApplication::activePopupWidget()) QApplication::activePopupWidget()->close();
    if (f.menuBar()) f.menuBar()->setActiveAction(nullptr);
    QTest::qWait(20);
}

} // namespace tastenhilfe
