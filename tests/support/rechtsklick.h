#pragma once
// A right click as the platform sends it: the press, then the context-menu event on the press (as
// Qt does on X11), then the release, all to the innermost widget at the point, as a real click's
// events go. A window that opens its menu on the context-menu event thus meets the release an
// element of its own waits for.

#include <QApplication>
#include <QContextMenuEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>

// p in w's coordinates (its centre when left out).
inline void rechtsklick(QWidget* w, QPoint p = QPoint())
{
    if (p.isNull()) p = w->rect().center();
    QWidget* ziel = w->childAt(p);
    if (!ziel) ziel = w;
    const QPoint q = ziel->mapFrom(w, p);
    QPointer<QWidget> lebt = ziel;
    QTest::mousePress(ziel, Qt::RightButton, {}, q);
    if (!lebt) return;
    QContextMenuEvent menue(QContextMenuEvent::Mouse, q, ziel->mapToGlobal(q));
    QApplication::sendEvent(ziel, &menue);
    if (lebt) QTest::mouseRelease(ziel, Qt::RightButton, {}, q);
}
