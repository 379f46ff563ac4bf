#include "gridkit/zeilenverschieben.h"

#include "platform/meldung/meldung.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/zeilenquelle.h"
#include "platform/vb/fehler.h"

namespace gridkit {

namespace {

// What the grid shows of a row: its bound columns but the ordering field.
Feldwerte gezeigt(ui::TDBGrid* grid, const QVariant& lesezeichen, const QString& feld)
{
    Feldwerte werte;
    for (int i = 0; i < grid->Columns().Count(); ++i) {
        const ui::Column& c = grid->Columns().Item(i);
        if (!c.Visible() || c.DataField().isEmpty() || c.DataField().compare(feld, Qt::CaseInsensitive) == 0) continue;
        werte << qMakePair(c.DataField(), c.CellValue(lesezeichen));
    }
    return werte;
}

} // namespace

bool DatensatzNummerTauschen(db::Database& Db, db::Recordset& Rs, ui::TDBGrid* Grid, bool NachOben,
                             const QString& Feld, const NummernBezug& Bezug)
{
    if (!Grid) return false;
    const ui::Column* spalte = Grid->Columns().Item(Feld);
    if (!spalte || spalte->Text().trimmed().isEmpty()) return false;
    const auto quelle = Grid->datenquelle();
    if (!quelle) return false;
    const QVariant hier = Grid->Bookmark();
    const qint64 z = quelle->zeileVon(hier), n = NachOben ? z - 1 : z + 1;
    if (z < 0 || n < 0 || n >= quelle->mehrLaden(n + 1)) return false;
    const QVariant nachbar = quelle->bookmark(n);
    Nummerntausch t;
    try {
        t = ::DatensatzNummerTauschen(Db, Rs, hier.toByteArray(), NachOben, Feld, Bezug, gezeigt(Grid, hier, Feld), gezeigt(Grid, nachbar, Feld));
    } catch (const vb::NummerFehler& f) {
        ui::MsgBox(QStringLiteral("Die Zeile konnte nicht verschoben werden:\r") + f.beschreibung, ui::vbExclamation);
        return false;
    }
    // Both rows changed underneath the grid's pages; or, not moved over another workstation's
    // work (held, changed or deleted there: no message), the grid shows them as they are stored.
    if (auto q = Grid->datenquelle(); q && (!t.ziel.isEmpty() || t.ergebnis != Satzschreiben::geschrieben)) q->seitenVerwerfen();
    if (t.ziel.isEmpty()) {
        if (t.ergebnis != Satzschreiben::geschrieben) {
            Grid->ReBind();
            Grid->setBookmark(hier);
        }
        return false;
    }
    Grid->SelBookmarks().Clear();
    Grid->ReBind();
    Grid->setBookmark(t.ziel);
    return true;
}

} // namespace gridkit
