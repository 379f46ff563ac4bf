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
    const QHeaderView* kopf = v->horizontalHeader();
    const QFontMetrics kopfSchrift(kopf->font());
    const int rand = 2 * v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 4;
    // Beside a heading: its margins and the sort marks a click may give it.
    const int kopfRand = 4 * v->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, kopf)
                         + 2 * v->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, kopf);
    for (int s = 0; s < liste->spaltenAnzahl(); ++s) {
        ui::Column* c = liste->spalte(s);
        if (!c->Visible()) continue;
        int noetig = 0;
        for (const QString& zeile : m->headerData(s, Qt::Horizontal).toString().split(u'\n'))
            noetig = std::max(noetig, kopfSchrift.horizontalAdvance(zeile.trimmed()) + kopfRand);
        for (int z = 0; z < zeilen; ++z) noetig = std::max(noetig, zelle.horizontalAdvance(m->index(z, s).data().toString()) + rand);
        const double breite = ui::pixelZuTwipsX(std::min(noetig, grenze));
        if (breite > c->Width()) c->setWidth(breite);
    }
}

} // namespace gridkit
