#pragma once
// The detail lists of the building window and its assistant: a table with a footer row under
// its rows (one text per column, set by the program, on the footer's own colour, following the
// columns as they are sized and scrolled) and columns whose equal neighbouring cells show as one.
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QToolTip>

#include "platform/ui/zahlenraum.h"

namespace gebaeude {

class Fussleiste : public QWidget {
public:
    explicit Fussleiste(QTableView* tabelle) : QWidget(tabelle), m_tabelle(tabelle) { setObjectName(QStringLiteral("Fusszeile")); }
    QStringList texte;
    QList<int> rechts;                 // columns whose text stands at the right
    QColor farbe{255, 255, 0};         // light yellow, colour 14 of the sixteen-colour palette
    int hoehe() const { return fontMetrics().height() + 6; }
    // The rectangle of a column's footer in this widget's coordinates; empty for a hidden column.
    QRect spaltenRechteck(int spalte) const
    {
        const QHeaderView* kopf = m_tabelle->horizontalHeader();
        if (spalte < 0 || spalte >= kopf->count() || kopf->isSectionHidden(spalte)) return {};
        const int links = m_tabelle->viewport()->geometry().left() - geometry().left();
        return {links + kopf->sectionViewportPosition(spalte), 0, kopf->sectionSize(spalte), height()};
    }
    // A column's text as its footer draws it: a sum too wide for its room is the cut mark,
    // never its first digits; another text ends in "…".
    QString gezeigt(int spalte) const
    {
        const QString text = texte.value(spalte);
        const int raum = innen(spaltenRechteck(spalte)).width();
        if (ui::alsZahlGelesen(text)) return ui::zahlImRaum(text, font(), raum);
        return fontMetrics().elidedText(text, Qt::ElideRight, raum);
    }

protected:
    static QRect innen(const QRect& r) { return r.adjusted(3, 0, -4, 0); }
    // The mouse resting on a cut text shows it whole.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ToolTip) {
            auto* h = static_cast<QHelpEvent*>(e);
            for (int s = 0; s < m_tabelle->horizontalHeader()->count(); ++s) {
                const QRect r = spaltenRechteck(s);
                if (!r.contains(h->pos())) continue;
                if (!texte.value(s).isEmpty() && gezeigt(s) != texte.value(s)) QToolTip::showText(h->globalPos(), texte.value(s), this, r);
                else QToolTip::hideText();
                return true;
            }
            QToolTip::hideText();
            return true;
        }
        return QWidget::event(e);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), farbe);
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        const int links = m_tabelle->viewport()->geometry().left() - geometry().left();
        p.setClipRect(QRect(links, 0, width() - links, height()));
        for (int s = 0; s < m_tabelle->horizontalHeader()->count(); ++s) {
            const QRect r = spaltenRechteck(s);
            if (r.isEmpty()) continue;
            p.setPen(palette().color(QPalette::Mid));
            p.drawLine(r.right(), 0, r.right(), height());
            if (texte.value(s).isEmpty()) continue;
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(innen(r), (rechts.contains(s) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, gezeigt(s));
        }
    }

private:
    QTableView* m_tabelle;
};

template <class Basis>
class MitFusszeile : public Basis {
public:
    using Basis::Basis;
    // Switches the footer row on (it stays empty until texts are set) or off.
    void setFusszeile(bool an)
    {
        if (an && !m_fuss) {
            m_fuss = new Fussleiste(this);
            QObject::connect(this->horizontalHeader(), &QHeaderView::sectionResized, m_fuss, [f = m_fuss] { f->update(); });
            QObject::connect(this->horizontalHeader(), &QHeaderView::sectionMoved, m_fuss, [f = m_fuss] { f->update(); });
        }
        if (m_fuss) m_fuss->setVisible(an);
        this->updateGeometries();
    }
    bool fusszeile() const { return m_fuss && !m_fuss->isHidden(); }
    void setFussTexte(const QStringList& texte, const QList<int>& rechts = {})
    {
        if (!m_fuss) setFusszeile(true);
        m_fuss->texte = texte;
        m_fuss->rechts = rechts;
        m_fuss->update();
    }
    QStringList fussTexte() const { return m_fuss ? m_fuss->texte : QStringList(); }
    Fussleiste* fussleiste() const { return m_fuss; }

protected:
    void updateGeometries() override
    {
        Basis::updateGeometries();
        if (m_platzieren) return;
        m_platzieren = true;
        const QMargins r = this->viewportMargins();
        const int unten = fusszeile() ? m_fuss->hoehe() : 0;
        if (r.bottom() != unten) this->setViewportMargins(r.left(), r.top(), r.right(), unten);
        if (fusszeile()) {
            const QRect v = this->viewport()->geometry();
            m_fuss->setGeometry(this->frameWidth(), v.bottom() + 1, v.right() + 1 - this->frameWidth(), unten);
            m_fuss->raise();
            m_fuss->update();
        }
        m_platzieren = false;
    }
    void scrollContentsBy(int dx, int dy) override
    {
        Basis::scrollContentsBy(dx, dy);
        if (dx && m_fuss) m_fuss->update();
    }

private:
    Fussleiste* m_fuss = nullptr;
    bool m_platzieren = false;
};

using DetailTabelle = MitFusszeile<QTableWidget>;
using FesteSpalte = MitFusszeile<QTableView>;

// Equal texts of neighbouring rows show as one cell in each of the columns named.
inline void zellenVerbinden(QTableWidget* g, const QList<int>& spalten)
{
    g->clearSpans();
    const auto text = [g](int z, int s) { return g->item(z, s) ? g->item(z, s)->text() : QString(); };
    for (int s : spalten) {
        int anfang = 0;
        for (int z = 1; z <= g->rowCount(); ++z) {
            if (z < g->rowCount() && text(z, s) == text(anfang, s)) continue;
            if (z - anfang > 1) g->setSpan(anfang, s, z - anfang, 1);
            anfang = z;
        }
    }
}

} // namespace gebaeude
