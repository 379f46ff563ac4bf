#pragma once
// Clicks a tool of the master data window's band, as the user does.
#include <QAction>
#include <QString>
#include <QTest>
#include <QToolBar>
#include <QWidget>
#include <gtest/gtest.h>

inline void werkzeugKlicken(QWidget& fenster, const QString& name)
{
    for (QToolBar* leiste : fenster.findChildren<QToolBar*>())
        for (QAction* a : leiste->actions())
            if (a->objectName() == name) {
                QTest::mouseClick(leiste->widgetForAction(a), Qt::LeftButton);
                return;
            }
    ADD_FAILURE() << "no tool " << name.toStdString();
}
