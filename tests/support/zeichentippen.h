#pragma once
// Typing key by key as a German keyboard does: QTest::keyClicks takes ASCII only, so umlauts, "ß"
// and "€" go as the key events a keyboard sends for them, the character as the event's text.

#include <QString>
#include <QTest>
#include <QWidget>

inline void zeichenTippen(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128) QTest::keyClick(w, char(c.unicode()));
        else QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
