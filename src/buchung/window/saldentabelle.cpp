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

using ui::zellRand;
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
    setItemDelegate(new ui::ZahlZelle(this));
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

int Saldentabelle::spaltenBedarf(int spalte, bool mitMuster) const
{
    // A cell draws its text between margins and left of the grid line, and cuts it when it is a
    // fraction of a pixel too wide.
    const int rand = 2 * zellRand(this) + 1;
    const auto breite = [](const QFont& f, const QString& t) { return int(std::ceil(QFontMetricsF(f).horizontalAdvance(t))); };
    int noetig = horizontalHeader()->sectionSizeHint(spalte);
    if (spalte != 0 && mitMuster) noetig = std::max(noetig, breite(font(), kMuster) + rand);
    for (int z = 0; z < rowCount(); ++z)
        if (const QTableWidgetItem* i = item(z, spalte); i && !i->text().isEmpty()) {
            const QVariant f = i->data(Qt::FontRole);
            noetig = std::max(noetig, breite(f.isValid() ? f.value<QFont>() : font(), i->text()) + rand);
        }
    return noetig;
}

QSize Saldentabelle::sizeHint() const
{
    return {m_bedarf + 2 * frameWidth(), QTableWidget::sizeHint().height()};
}

// The names and balances of six digits on both sides: a window as small as a user's screen has
// room for them beside the inputs.
QSize Saldentabelle::minimumSizeHint() const
{
    const int rand = 2 * zellRand(this) + 1;
    const int muster = int(std::ceil(ui::textBreite(font(), kMuster))) + rand;
    const int grund = spaltenBedarf(0) + std::max(muster, horizontalHeader()->sectionSizeHint(kSoll))
                      + std::max(muster, horizontalHeader()->sectionSizeHint(kHaben));
    return {grund + 2 * frameWidth(), QTableWidget::sizeHint().height()};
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
    }
    einpassen();
}

// "Haben" a fifth of the grid, the names as wide as they are, "Soll" the rest; a figure that
// would not show takes the room from the share of "Haben" beyond its own figures. The names keep
// theirs: a figure with too little room left shows the cut mark.
void Saldentabelle::einpassen()
{
    const int breite = viewport()->width();
    if (breite <= 0) return;
    const int namen = std::min(spaltenBedarf(0), breite), soll = spaltenBedarf(kSoll, false), haben = spaltenBedarf(kHaben, false);
    int w[3] = {namen, 0, std::max(qRound(0.2 * breite), haben)};
    w[kSoll] = breite - w[0] - w[kHaben];
    if (const int fehlt = soll - w[kSoll]; fehlt > 0) {
        const int abHaben = std::clamp(w[kHaben] - haben, 0, fehlt);
        w[kHaben] -= abHaben;
        w[kSoll] += abHaben;
    }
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
