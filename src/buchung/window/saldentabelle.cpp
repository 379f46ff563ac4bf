#include "buchung/window/saldentabelle.h"

#include <QEvent>
#include <QHeaderView>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace buchung {

namespace {
constexpr int kSoll = 1, kHaben = 2;
// The widest balance the grid makes room for before any is shown.
const QString kMuster = QStringLiteral("999.999,99");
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

int Saldentabelle::spaltenBedarf(int spalte) const
{
    // A cell draws its text between margins and left of the grid line, and cuts it when it is a
    // fraction of a pixel too wide.
    const int rand = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 1;
    const auto breite = [](const QFont& f, const QString& t) { return int(std::ceil(QFontMetricsF(f).horizontalAdvance(t))); };
    int noetig = horizontalHeader()->sectionSizeHint(spalte);
    if (spalte != 0) noetig = std::max(noetig, breite(font(), kMuster) + rand);
    for (int z = 0; z < rowCount(); ++z)
        if (const QTableWidgetItem* i = item(z, spalte); i && !i->text().isEmpty()) {
            const QVariant f = i->data(Qt::FontRole);
            noetig = std::max(noetig, breite(f.isValid() ? f.value<QFont>() : font(), i->text()) + rand);
        }
    return noetig;
}

QSize Saldentabelle::sizeHint() const
{
    return {minimumSizeHint().width(), QTableWidget::sizeHint().height()};
}

QSize Saldentabelle::minimumSizeHint() const
{
    return {m_bedarf + 2 * frameWidth(), QTableWidget::sizeHint().height()};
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
// would not show takes the room first from the share of "Haben" beyond its own figures, then
// from the names.
void Saldentabelle::einpassen()
{
    const int breite = viewport()->width();
    if (breite <= 0) return;
    const int namen = spaltenBedarf(0), soll = spaltenBedarf(kSoll), haben = spaltenBedarf(kHaben);
    int w[3] = {namen, 0, std::max(qRound(0.2 * breite), haben)};
    w[kSoll] = breite - w[0] - w[kHaben];
    int fehlt = soll - w[kSoll];
    if (fehlt > 0) {
        const int abHaben = std::clamp(w[kHaben] - haben, 0, fehlt);
        w[kHaben] -= abHaben;
        fehlt -= abHaben;
        const int abNamen = std::min(fehlt, w[0]);
        w[0] -= abNamen;
        w[kSoll] = breite - w[0] - w[kHaben];
    }
    // Narrower than both figures: each amount keeps what it can.
    if (w[kSoll] < 0) {
        w[kHaben] = std::max(0, w[kHaben] + w[kSoll]);
        w[kSoll] = breite - w[0] - w[kHaben];
    }
    for (int s = 0; s < 3; ++s)
        if (columnWidth(s) != w[s]) setColumnWidth(s, w[s]);
}

} // namespace buchung
