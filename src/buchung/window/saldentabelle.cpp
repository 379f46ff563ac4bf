#include "buchung/window/saldentabelle.h"

#include "platform/ui/tdbgrid.h"
#include "platform/ui/zahlenraum.h"

#include <QEvent>
#include <QHeaderView>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace buchung {

namespace {
constexpr int kSoll = 1, kHaben = 2;
// The widest balance the grid asks its window for: beyond it a figure has what room is left.
const QString kMuster = QStringLiteral("999.999,99");

// The grid never shows a current cell, so its cells keep no pixel for a focus frame beside their
// texts: each text has the room of its cell less the frame's margin on either side.
constexpr int kFokusrahmen = 1;

// A cell of the grid: the figure rule of the program's tables (whole or the cut mark), on the
// room a cell without a focus frame gives its text.
class Saldenzelle : public ui::ZahlZelle {
public:
    using ui::ZahlZelle::ZahlZelle;
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        ui::ZahlZelle::paint(p, ohneFokusrahmen(o), i);
    }
    bool helpEvent(QHelpEvent* e, QAbstractItemView* v, const QStyleOptionViewItem& o, const QModelIndex& i) override
    {
        return ui::ZahlZelle::helpEvent(e, v, ohneFokusrahmen(o), i);
    }

private:
    static QStyleOptionViewItem ohneFokusrahmen(const QStyleOptionViewItem& o)
    {
        QStyleOptionViewItem r = o;
        r.rect.adjust(-kFokusrahmen, 0, kFokusrahmen, 0);
        return r;
    }
};

// What a text needs beside it: the cell's margins and the grid line right of it. `rahmen`: with the
// focus frame's pixels, as a grid that shows its current cell.
int rand(const QWidget* w, bool rahmen) { return 2 * (ui::zellRand(w) - (rahmen ? 0 : kFokusrahmen)) + 1; }
int breite(const QFont& f, const QString& t) { return int(std::ceil(QFontMetricsF(f).horizontalAdvance(t))); }
} // namespace

Saldentabelle::Saldentabelle(const QString& jahr, QWidget* parent)
    : QTableWidget(3, 3, parent)
{
    setHorizontalHeaderLabels({jahr, QStringLiteral("Soll"), QStringLiteral("Haben")});
    verticalHeader()->hide();
    const char* zeilen[] = {"Vorsaldo", "Buchung", "Neusaldo"};
    for (int z = 0; z < 3; ++z) setItem(z, 0, new QTableWidgetItem(QString::fromUtf8(zeilen[z])));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::NoSelection);
    setWordWrap(false);
    // A figure too wide for what is left of a very narrow window ends in a visible mark.
    setTextElideMode(Qt::ElideRight);
    setItemDelegate(new Saldenzelle(this));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // As high as its three rows, whatever room is left below.
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(model(), &QAbstractItemModel::dataChanged, this, &Saldentabelle::inhaltGeaendert);
    m_bedarf = spaltenBedarf(0) + spaltenBedarf(kSoll) + spaltenBedarf(kHaben);
}

int Saldentabelle::zellenBedarf(int spalte, bool rahmen) const
{
    // (A cell cuts its text when it is a fraction of a pixel too wide.)
    int noetig = 0;
    for (int z = 0; z < rowCount(); ++z)
        if (const QTableWidgetItem* i = item(z, spalte); i && !i->text().isEmpty()) {
            const QVariant f = i->data(Qt::FontRole);
            noetig = std::max(noetig, breite(f.isValid() ? f.value<QFont>() : font(), i->text()) + rand(this, rahmen));
        }
    return noetig;
}

int Saldentabelle::spaltenBedarf(int spalte, bool mitMuster) const
{
    int noetig = std::max(horizontalHeader()->sectionSizeHint(spalte), zellenBedarf(spalte));
    if (spalte != 0 && mitMuster) noetig = std::max(noetig, breite(font(), kMuster) + rand(this, false));
    return noetig;
}

QSize Saldentabelle::sizeHint() const
{
    return {m_bedarf + 2 * frameWidth(), QTableWidget::sizeHint().height()};
}

// The names and balances of six digits on both sides with the margins of a grid that shows its
// current cell: a window as small as a user's screen has room for them beside the inputs.
int Saldentabelle::grundbreite() const { return mindestbreite(m_knapp); }

int Saldentabelle::mindestbreite(bool knapp) const
{
    if (knapp)
        return std::max(horizontalHeader()->sectionSizeHint(0), zellenBedarf(0, true)) + horizontalHeader()->sectionSizeHint(kSoll)
               + horizontalHeader()->sectionSizeHint(kHaben) + 2 * frameWidth();
    const int muster = breite(font(), kMuster) + rand(this, true);
    const int grund = std::max(horizontalHeader()->sectionSizeHint(0), zellenBedarf(0, true))
                      + std::max(muster, horizontalHeader()->sectionSizeHint(kSoll))
                      + std::max(muster, horizontalHeader()->sectionSizeHint(kHaben));
    return grund + 2 * frameWidth();
}

int Saldentabelle::fehlenderRaum() const { return std::max(0, sizeHint().width() - grundbreite()); }

void Saldentabelle::setKnapp(bool knapp)
{
    if (knapp == m_knapp) return;
    m_knapp = knapp;
    updateGeometry();
}

void Saldentabelle::setZusatzraum(int pixel)
{
    if (pixel == m_zusatz) return;
    m_zusatz = pixel;
    updateGeometry();
}

QSize Saldentabelle::minimumSizeHint() const
{
    return {grundbreite() + std::clamp(m_zusatz, 0, fehlenderRaum()), QTableWidget::sizeHint().height()};
}

void Saldentabelle::resizeEvent(QResizeEvent* e)
{
    QTableWidget::resizeEvent(e);
    einpassen();
}

void Saldentabelle::changeEvent(QEvent* e)
{
    QTableWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange) inhaltGeaendert();
}

void Saldentabelle::inhaltGeaendert()
{
    const int bedarf = spaltenBedarf(0) + spaltenBedarf(kSoll) + spaltenBedarf(kHaben);
    if (bedarf != m_bedarf) {
        m_bedarf = bedarf;
        updateGeometry();
        emit bedarfGeaendert();
    }
    einpassen();
}

// "Haben" a fifth of the grid, the names as wide as they are, "Soll" the rest. "Soll" short of its
// room takes it from the share of "Haben" beyond that column's own; a figure of "Soll" still short
// of room then takes the room the headings ask for beyond the cells below them, of "Haben" first,
// then of the names: a heading's room gives way before a figure is cut. Where the room holds only
// one of the two columns' figures, a balance keeps its room before the booking's own amount, which
// the amount inputs show as well. The names keep the room of their own texts: a figure with too
// little left shows the cut mark.
void Saldentabelle::einpassen()
{
    const int breite = viewport()->width();
    if (breite <= 0) return;
    const int zellen[3] = {zellenBedarf(0), zellenBedarf(kSoll), zellenBedarf(kHaben)};
    const int ganz[3] = {spaltenBedarf(0, false), spaltenBedarf(kSoll, false), spaltenBedarf(kHaben, false)};
    int w[3] = {std::min(ganz[0], breite), 0, std::max(qRound(0.2 * breite), ganz[kHaben])};
    w[kSoll] = breite - w[0] - w[kHaben];
    const auto abgeben = [&w](int noetig, int spalte, int bleibt) {
        const int ab = std::clamp(w[spalte] - bleibt, 0, std::max(0, noetig - w[kSoll]));
        w[spalte] -= ab;
        w[kSoll] += ab;
    };
    abgeben(ganz[kSoll], kHaben, ganz[kHaben]);
    abgeben(zellen[kSoll], kHaben, zellen[kHaben]);
    abgeben(zellen[kSoll], 0, zellen[0]);
    // "Vorsaldo" and "Neusaldo" in "Soll", only the booking in "Haben": "Haben" gives way down to its heading.
    const auto salden = [this](int spalte) {
        for (const int z : {0, 2})
            if (const QTableWidgetItem* i = item(z, spalte); i && !i->text().isEmpty()) return true;
        return false;
    };
    if (w[kSoll] < zellen[kSoll] && salden(kSoll) && !salden(kHaben)) abgeben(zellen[kSoll], kHaben, horizontalHeader()->sectionSizeHint(kHaben));
    // Narrower than both figures: "Soll" keeps at least its heading (at most half of what the names
    // leave), so that a figure too wide for "Haben" never takes the whole column away; each figure
    // then shows whole or as the cut mark.
    const int rest = breite - w[0];
    if (const int mindestens = std::min(horizontalHeader()->sectionSizeHint(kSoll), rest / 2); w[kSoll] < mindestens) {
        w[kSoll] = mindestens;
        w[kHaben] = rest - mindestens;
    }
    for (int s = 0; s < 3; ++s)
        if (columnWidth(s) != w[s]) setColumnWidth(s, w[s]);
}

} // namespace buchung
