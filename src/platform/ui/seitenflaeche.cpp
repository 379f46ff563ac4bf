#include "platform/ui/seitenflaeche.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace ui {

namespace {

// The least height of the page at a width: its rows at their least, and the further rows its
// wrapping controls take at that width beyond those they take in a room wide enough for them.
int seitenhoehe(const QWidget* seite, int breite)
{
    int hoehe = seite->minimumSizeHint().height();
    if (seite->hasHeightForWidth())
        hoehe += std::max(0, seite->heightForWidth(breite) - seite->heightForWidth(std::max(breite, seite->sizeHint().width())));
    return hoehe;
}

} // namespace

Seitenflaeche::Seitenflaeche(QWidget* seite, QWidget* eltern) : QScrollArea(eltern)
{
    setFrameShape(QFrame::NoFrame);
    // The page's own background, not a list's.
    viewport()->setBackgroundRole(QPalette::NoRole);
    // Across only where the window cannot give the page its least width (a large program font on a
    // small screen): then it scrolls, rather than cutting its right-hand inputs' figures.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // No stop of its own in the inputs' tab order.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(false);
    setWidget(seite);
    seite->setAutoFillBackground(false);
    seite->installEventFilter(this);
    // Once the page is laid out: a window that opens on an input gives it the focus before.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* neu) {
        if (!neu || !widget() || !widget()->isAncestorOf(neu)) return;
        QMetaObject::invokeMethod(this, [this, ziel = QPointer<QWidget>(neu)] {
            if (!ziel || !ziel->hasFocus()) return;
            // The whole input in view, not only its caret.
            const QRect r(ziel->mapTo(widget(), QPoint(0, 0)), ziel->size());
            ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 4, r.height() / 2 + 4);
        }, Qt::QueuedConnection);
    });
}

QSize Seitenflaeche::minimumSizeHint() const
{
    const QWidget* s = widget();
    if (!s) return QScrollArea::minimumSizeHint();
    // Room for the scroll bar only where the page at its least width is taller than the room.
    const int breite = s->minimumSizeHint().width();
    const int leiste = seitenhoehe(s, breite) > height() - 2 * frameWidth() ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) : 0;
    return {breite + leiste + 2 * frameWidth(), std::min(s->minimumSizeHint().height(), 4 * fontMetrics().height())};
}

QSize Seitenflaeche::sizeHint() const
{
    const QWidget* s = widget();
    if (!s) return QScrollArea::sizeHint();
    const QSize h = s->sizeHint();
    return {h.width() + 2 * frameWidth(), seitenhoehe(s, h.width()) + 2 * frameWidth()};
}

void Seitenflaeche::resizeEvent(QResizeEvent* e)
{
    QScrollArea::resizeEvent(e);
    einpassen();
    // Another height may give or take the scroll bar's room.
    if (e->size().height() != e->oldSize().height()) updateGeometry();
}

bool Seitenflaeche::eventFilter(QObject* o, QEvent* e)
{
    // The page's controls changed their sizes (a font, a text): measured again.
    if (o == widget() && e->type() == QEvent::LayoutRequest) einpassen();
    return QScrollArea::eventFilter(o, e);
}

// The page as wide as the room, less the scroll bar where its height needs one; as high as that
// width makes it, at least as high as the room.
void Seitenflaeche::einpassen()
{
    QWidget* s = widget();
    if (!s || m_passt) return;
    m_passt = true;
    const int voll = width() - 2 * frameWidth();
    const int hoch = height() - 2 * frameWidth();
    int breite = voll;
    int hoehe = seitenhoehe(s, breite);
    if (hoehe > hoch) {
        breite = voll - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        hoehe = seitenhoehe(s, breite);
    }
    s->resize(std::max(breite, s->minimumSizeHint().width()), std::max(hoehe, hoch));
    m_passt = false;
}

} // namespace ui
