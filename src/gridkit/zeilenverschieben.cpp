#include "gridkit/zeilenverschieben.h"

#include "platform/ui/tdbgrid.h"
#include "platform/ui/zeilenquelle.h"

namespace gridkit {

bool DatensatzNummerTauschen(db::Database& Db, db::Recordset& Rs, ui::TDBGrid* Grid, bool NachOben,
                             const QString& Feld, const NummernBezug& Bezug)
{
    if (!Grid) return false;
    const ui::Column* spalte = Grid->Columns().Item(Feld);
    if (!spalte || spalte->Text().trimmed().isEmpty()) return false;
    const QByteArray neu = ::DatensatzNummerTauschen(Db, Rs, Grid->Bookmark().toByteArray(), NachOben, Feld, Bezug);
    if (neu.isEmpty()) return false;
    Grid->SelBookmarks().Clear();
    // Both rows changed underneath the grid's pages.
    if (auto quelle = Grid->datenquelle()) quelle->seitenVerwerfen();
    Grid->ReBind();
    Grid->setBookmark(neu);
    return true;
}

} // namespace gridkit
