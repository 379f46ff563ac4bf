/*
 * Gives the listed journal rows consecutive document numbers inside one transaction, looking up
 * each row by its LfdNr and reporting those not found.
 */
#include "listen/hochzaehlen.h"

#include "core/belegkreislauf.h"
#include "platform/db/dao.h"
#include "platform/db/recordset.h"
#include "platform/db/transaktion.h"

namespace listen {

Hochzaehlergebnis belegnummernVergeben(db::Database& datenbank, const QList<qint32>& lfdNr, const QString& start)
{
    Hochzaehlergebnis e;
    QVariant nummer = start.trimmed();
    e.letzte = nummer.toString();
    db::Transaktion t;
    for (const qint32 nr : lfdNr) {
        db::Recordset rs = datenbank.OpenRecordset(QStringLiteral("SELECT LfdNr, Belegnummer FROM Journal WHERE LfdNr = ") + QString::number(nr),
                                                   db::dbOpenDynaset);
        if (rs.Eof()) {
            e.fehlend << nr;
            continue;
        }
        // Counts up only once an earlier row has taken a number. Starting at 100 with the second
        // of three rows gone, the others get 100 and 101, without a gap.
        if (e.vergeben > 0) Hochzaehlen(nummer);
        rs.Edit();
        rs.Fields(QStringLiteral("Belegnummer")).setValue(nummer.toString());
        rs.Update();
        rs.Close();
        e.letzte = nummer.toString();
        ++e.vergeben;
    }
    t.commit();
    // Hochzaehlen changes its argument, so a copy is advanced and `letzte` stays as assigned.
    QVariant folgende = e.letzte;
    e.naechste = e.vergeben > 0 ? Hochzaehlen(folgende).toString() : e.letzte;
    return e;
}

} // namespace listen
