// What the key sweeps share: whether a key opened a menu of the main window, and closing it again;
// a tool's button on the function bar clicked.
#pragma once

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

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

// The function bar's button of a tool, clicked; false when the bar shows none.
inline bool perFunktionsleiste(hauptfenster::MDIForm1& f, const QString& werkzeug)
{
    auto* leiste = f.findChild<QToolBar*>(QStringLiteral("band:mtbHauptleiste"));
    if (!leiste) return false;
    for (QAction* a : leiste->actions())
        if (a->objectName() == werkzeug)
            if (QWidget* knopf = leiste->widgetForAction(a); knopf && knopf->isVisible()) {
                QTest::mouseClick(knopf, Qt::LeftButton);
                return true;
            }
    return false;
}

} // namespace tastenhilfe
