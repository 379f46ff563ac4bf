#include "platform/ui/textsenden.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace ui {

namespace {

void zeichenTippen(QChar c, Qt::KeyboardModifiers zusatz)
{
    QWidget* ziel = QApplication::focusWidget();
    if (!ziel) return;
    Qt::KeyboardModifiers mods = zusatz;
    // A capital letter needs Shift; the event carries the character itself.
    if (c.isUpper()) mods |= Qt::ShiftModifier;
    // Qt's key codes of letters are their capitals.
    const int code = c.isLetter() ? c.toUpper().unicode() : c.unicode();
    QKeyEvent druck(QEvent::KeyPress, code, mods, QString(c));
    QApplication::sendEvent(ziel, &druck);
    QKeyEvent los(QEvent::KeyRelease, code, mods, QString(c));
    QApplication::sendEvent(ziel, &los);
}

} // namespace

void TextSenden(const QString& text, int modifier)
{
    if (text.isEmpty()) return;
    Qt::KeyboardModifiers zusatz;
    if (modifier & 1) zusatz |= Qt::ShiftModifier;
    if (modifier & 2) zusatz |= Qt::ControlModifier;
    if (modifier & 4) zusatz |= Qt::AltModifier;
    // Queued, like key strokes in the input queue: they reach the control that has the focus
    // when they are processed, in the order of the text.
    for (const QChar c : text)
        QMetaObject::invokeMethod(qApp, [c, zusatz] { zeichenTippen(c, zusatz); }, Qt::QueuedConnection);
}

} // namespace ui
