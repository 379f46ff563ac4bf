/*
 * Carries out the dunning run in two steps. mahnposten copies keys and shown levels out of the
 * list's recordset, and mahnstufenErhoehen writes those levels plus one back to persons and items.
 * Because the shown level travels with each item, the update can tell whether the stored one has
 * changed meanwhile.
 */
#include "listen/mahnlauf.h"

#include "platform/db/dao.h"
#include "platform/db/jetsql.h"
#include "platform/db/transaktion.h"

#include <QSet>

namespace listen {

QList<Mahnposten> mahnposten(const db::Recordset& liste)
{
    QList<Mahnposten> r;
    if (liste.isNothing() || (liste.Bof() && liste.Eof())) return r;
    // The walk moves the clone, so the current row of the list stays where it was.
    db::Recordset kopie = liste.Clone();
    for (kopie.MoveFirst(); !kopie.Eof(); kopie.MoveNext())
        r << Mahnposten{kopie.Fields(QStringLiteral("OPVorgang.OPKontoNr")).Value().toString(),
                        kopie.Fields(QStringLiteral("VorgangsNr")).Value().toString(),
                        kopie.Fields(QStringLiteral("OPVorgang.Mahnstufe")).Value(),
                        kopie.Fields(QStringLiteral("Personenkonten.Mahnstufe")).Value()};
    kopie.Close();
    return r;
}

void mahnstufenErhoehen(db::Database& datenbank, const QList<Mahnposten>& posten)
{
    using db::sql::literal;
    // The level shown, Null as 0, is the one raised; a level stored otherwise now is left.
    auto stufe = [](const QVariant& gezeigt) {
        // A shown level of 2 gives "Mahnstufe = 3" where 2 is stored; an item listed twice is thus
        // raised once, as the second update finds 3.
        const qint64 n = gezeigt.isNull() ? 0 : gezeigt.toLongLong();
        return QStringLiteral("Mahnstufe = %1 WHERE IIF(ISNULL(Mahnstufe), 0, Mahnstufe) = %2 AND ").arg(n + 1).arg(n);
    };
    db::Transaktion t;
    QSet<QString> personen;
    for (const Mahnposten& p : posten) {
        // One person may have several items, but is raised once.
        if (!personen.contains(p.opKontoNr)) {
            personen.insert(p.opKontoNr);
            datenbank.Execute(QStringLiteral("UPDATE Personenkonten SET ") + stufe(p.personStufe) + QStringLiteral("OPKontoNr = ") +
                                  literal(p.opKontoNr),
                              db::dbFailOnError);
        }
        datenbank.Execute(QStringLiteral("UPDATE OPVorgang SET ") + stufe(p.stufe) + QStringLiteral("OPKontoNr = ") + literal(p.opKontoNr) +
                              QStringLiteral(" AND VorgangsNr = ") + literal(p.vorgangsNr),
                          db::dbFailOnError);
    }
    // Reached only if no statement threw.
    t.commit();
}

} // namespace listen
