#pragma once
// A work window inside a main window of its own, with the program's road for the window's keys
// (ui::Fenstertasten): a tool's key pressed in one of its fields reaches the window as it does in
// the program, where the window lives in the main window's work area.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

#include "platform/ui/fenstertasten.h"

class Hauptrahmen {
public:
    explicit Hauptrahmen(QSize groesse = QSize(1200, 850))
    {
        m_haupt.setCentralWidget(m_bereich);
        new ui::Fenstertasten(&m_haupt, [this]() -> QWidget* {
            QMdiSubWindow* s = m_bereich->activeSubWindow();
            return s ? s->widget() : nullptr;
        });
        m_haupt.resize(groesse);
        m_haupt.show();
        QApplication::setActiveWindow(&m_haupt);
        (void)QTest::qWaitForWindowActive(&m_haupt);
    }
    // Shows fenster as the active work window, at the size given.
    QMdiSubWindow* aufnehmen(QWidget* fenster, QSize groesse = QSize(1100, 760))
    {
        QMdiSubWindow* s = m_bereich->addSubWindow(fenster);
        s->resize(groesse);
        s->show();
        m_bereich->setActiveSubWindow(s);
        (void)QTest::qWaitForWindowExposed(fenster);
        return s;
    }
    QMainWindow& haupt() { return m_haupt; }

private:
    QMainWindow m_haupt;
    QMdiArea* m_bereich = new QMdiArea;
};
