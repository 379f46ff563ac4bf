#include "gridkit/inhaltsbreite.h"

#include "platform/ui/tdbgrid.h"
#include "platform/ui/twips.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <algorithm>

namespace gridkit {

namespace {
// Rows measured: enough for any list a user scrolls through.
constexpr int kMessZeilen = 2000;
} // namespace

void SpaltenAufInhalt(ui::TDBGrid* liste, int grenze)
{
    if (!liste) return;
    QTableView* v = liste->ansicht();
    QAbstractItemModel* m = v->model();
    if (!m) return;
    while (m->rowCount() < kMessZeilen && m->canFetchMore({})) m->fetchMore({});
    const int zeilen = std::min(m->rowCount(), kMessZeilen);
    const QFontMetrics zelle(v->font());
    const int rand = 2 * v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 4;
    for (int s = 0; s < liste->spaltenAnzahl(); ++s) {
        ui::Column* c = liste->spalte(s);
        if (!c->Visible()) continue;
        // Beside a heading: its margins and the sort mark a click may give it.
        int noetig = liste->kopfBreite(s, true);
        for (int z = 0; z < zeilen; ++z) noetig = std::max(noetig, zelle.horizontalAdvance(m->index(z, s).data().toString()) + rand);
        const double breite = ui::pixelZuTwipsX(std::min(noetig, grenze));
        if (breite > c->Width()) c->setWidth(breite);
    }
}

} // namespace gridkit
