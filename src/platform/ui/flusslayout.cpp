/*
 * Arranges a list of controls from left to right and begins a further row where the width runs
 * out. One routine breaks the items into rows both for measuring and for placing, so the height
 * reported for a width is the one the placed rows take up. The size hint and the minimum size are
 * worked out apart from it and count a single row's height; further rows show up in the height for
 * a given width. Empty items, such as hidden widgets, take no part in sizes or rows.
 */
#include "platform/ui/flusslayout.h"

#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace ui {

Flusslayout::Flusslayout(QWidget* eltern) : QLayout(eltern) {}

Flusslayout::~Flusslayout()
{
    while (QLayoutItem* i = takeAt(0)) delete i;
}

void Flusslayout::addItem(QLayoutItem* item) { m_items.append(item); }

void Flusslayout::addWidget(QWidget* w, int dehnung)
{
    // The base class wraps the widget in an item and passes it to addItem, which appends it; the
    // last item is therefore the one the stretch belongs to.
    addWidget(w);
    if (!m_items.isEmpty() && dehnung > 0) m_dehnung.insert(m_items.last(), dehnung);
}
int Flusslayout::count() const { return int(m_items.size()); }
QLayoutItem* Flusslayout::itemAt(int index) const { return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr; }
QLayoutItem* Flusslayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size()) return nullptr;
    // The stretch is keyed by the item's address: left behind, it could pass to a later item
    // allocated at the same place.
    m_dehnung.remove(m_items.at(index));
    return m_items.takeAt(index);
}

// What a control takes of a row: what it wishes, at least its least, at most the row.
int Flusslayout::breiteVon(const QLayoutItem* i, int raum) const
{
    // With a wish of 300 and a minimum of 80, a row of 200 gives 200, but a row of 50 still gives
    // 80, and the control sticks out.
    return std::min(std::max(i->sizeHint().width(), i->minimumSize().width()), std::max(raum, i->minimumSize().width()));
}
Qt::Orientations Flusslayout::expandingDirections() const { return {}; }
bool Flusslayout::hasHeightForWidth() const { return true; }

int Flusslayout::heightForWidth(int breite) const { return anordnen(QRect(0, 0, breite, 0), false); }

int Flusslayout::abstandWaagrecht() const
{
    if (spacing() >= 0) return spacing();
    const QWidget* w = parentWidget();
    return w ? w->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, w) : 6;
}

int Flusslayout::abstandSenkrecht() const
{
    if (spacing() >= 0) return spacing();
    const QWidget* w = parentWidget();
    return w ? w->style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, w) : 6;
}

void Flusslayout::setEineReihe(bool an)
{
    if (an == m_eineReihe) return;
    m_eineReihe = an;
    invalidate();
    // The minimum size depends on this switch, so the layout around the parent widget has to ask
    // for it again.
    if (QWidget* w = parentWidget()) w->updateGeometry();
}

QSize Flusslayout::minimumSize() const
{
    if (m_eineReihe) return sizeHint();
    QSize s;
    for (const QLayoutItem* i : m_items)
        if (!i->isEmpty()) s = s.expandedTo(i->minimumSize());
    const QMargins m = contentsMargins();
    return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize Flusslayout::sizeHint() const
{
    int breite = 0, hoehe = 0, n = 0;
    for (const QLayoutItem* i : m_items) {
        if (i->isEmpty()) continue;
        breite += std::max(i->sizeHint().width(), i->minimumSize().width());
        hoehe = std::max(hoehe, i->sizeHint().height());
        ++n;
    }
    const QMargins m = contentsMargins();
    return {breite + std::max(0, n - 1) * abstandWaagrecht() + m.left() + m.right(), hoehe + m.top() + m.bottom()};
}

void Flusslayout::setGeometry(const QRect& r)
{
    QLayout::setGeometry(r);
    anordnen(r, true);
}

int Flusslayout::anordnen(const QRect& r, bool setzen) const
{
    const QRect feld = r.marginsRemoved(contentsMargins());
    const int h = abstandWaagrecht(), v = abstandSenkrecht();
    QList<QLayoutItem*> sichtbar;
    for (QLayoutItem* i : m_items)
        if (!i->isEmpty()) sichtbar << i;
    // The rows as the room breaks them: each takes controls at their wished width while they fit.
    QList<QList<QLayoutItem*>> reihen;
    int x = 0;
    for (QLayoutItem* i : sichtbar) {
        const int b = breiteVon(i, feld.width());
        // With a width of 200, a gap of 6 and controls of 90, 90 and 60, the second ends at 186
        // and the third would end at 252, so it opens a new row. Testing x > 0 keeps a control
        // wider than the room from leaving an empty row before it.
        if (reihen.isEmpty() || (x > 0 && x + h + b > feld.width())) {
            reihen.append(QList<QLayoutItem*>());
            x = 0;
        } else if (x > 0) {
            x += h;
        }
        reihen.last() << i;
        x += b;
    }
    int y = feld.top();
    for (const QList<QLayoutItem*>& reihe : reihen) {
        int hoehe = 0, summe = 0;
        int dehnung = 0;
        for (QLayoutItem* i : reihe) {
            hoehe = std::max(hoehe, i->sizeHint().height());
            summe += breiteVon(i, feld.width());
            dehnung += m_dehnung.value(i);
        }
        if (setzen) {
            // The room left goes to the stretching controls; in a single row spread out, to all
            // alike; else it stays at the row's end.
            const int frei = std::max(0, feld.width() - summe - h * int(reihe.size() - 1));
            const bool alle = dehnung == 0 && m_verteilen && reihen.size() == 1;
            const int teile = dehnung > 0 ? dehnung : alle ? int(reihe.size()) : 0;
            int links = feld.left(), vorher = 0;
            for (QLayoutItem* i : reihe) {
                const int teil = dehnung > 0 ? m_dehnung.value(i) : alle ? 1 : 0;
                // Shares are differences of running totals, so rounding loses no pixel: 10 among
                // three equals gives 3, 3 and 4.
                const int anteil = teile > 0 ? frei * (vorher + teil) / teile - frei * vorher / teile : 0;
                vorher += teil;
                const int b = breiteVon(i, feld.width()) + anteil;
                i->setGeometry(QRect(links, y, b, hoehe));
                links += b + h;
            }
        }
        y += hoehe + v;
    }
    // The loop adds a gap after the last row too; without rows there is none to take back, and the
    // margins alone remain.
    if (!reihen.isEmpty()) y -= v;
    return y - feld.top() + contentsMargins().top() + contentsMargins().bottom();
}

} // namespace ui
