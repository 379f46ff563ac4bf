#include "platform/ui/textsenden.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace ui {

namespace {

void zeichenTippen(QWidget* ziel, QChar c, Qt::KeyboardModifiers zusatz)
{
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

void versuchen(const std::function<void(QWidget*)>& tippen, int rest)
{
    if (QWidget* ziel = QApplication::focusWidget()) return tippen(ziel);
    if (rest > 0) QTimer::singleShot(10, qApp, [tippen, rest] { versuchen(tippen, rest - 1); });
}

} // namespace

void amFokusAusfuehren(std::function<void(QWidget*)> tippen)
{
    // Up to about half a second for a window to become active.
    QMetaObject::invokeMethod(qApp, [tippen = std::move(tippen)] { versuchen(tippen, 50); }, Qt::QueuedConnection);
}

void TextSenden(const QString& text, int modifier)
{
    if (text.isEmpty()) return;
    Qt::KeyboardModifiers zusatz;
    if (modifier & 1) zusatz |= Qt::ShiftModifier;
    if (modifier & 2) zusatz |= Qt::ControlModifier;
    if (modifier & 4) zusatz |= Qt::AltModifier;
    // Queued, like key strokes in the input queue: they reach the control that has the focus
    // when they are processed, in the order of the text.
    amFokusAusfuehren([text, zusatz](QWidget* ziel) {
        QPointer<QWidget> z = ziel;
        for (const QChar c : text)
            if (z) zeichenTippen(z, c, zusatz);
    });
}

} // namespace ui
