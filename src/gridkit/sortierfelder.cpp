#include "gridkit/sortierfelder.h"

#include "core/helfer.h"
#include "platform/db/dao.h"
#include "platform/db/fehler.h"

namespace gridkit {

QStringList sortierfelderLesen(const db::Recordset& rs)
{
    QStringList felder;
    if (rs.isNothing()) return felder;
    try {
        const int anzahl = rs.Fields().Count();
        for (int i = 0; i < anzahl; ++i) {
            const db::Field f = rs.Fields(i);
            if (f.Type() == db::dbMemo || f.Type() == db::dbLongBinary) continue;
            if (f.SourceTable().isEmpty() || f.SourceField().isEmpty()) continue;
            felder << f.SourceTable() + QStringLiteral(".[") + f.SourceField() + QLatin1Char(']');
        }
    } catch (const db::Fehler&) {
        // the fields read so far are offered
    }
    return felder;
}

QStringList sortierungEinlesen(const QString& sortierung, QStringList& felder)
{
    QStringList zeilen;
    if (sortierung.isEmpty()) return zeilen;
    QStringList teile;
    TextZerlegen(sortierung, QStringLiteral(","), teile);
    for (int k = 1; k < teile.size(); ++k) {
        const QString& teil = teile[k];
        zeilen << teil;
        const int klammer = teil.indexOf(QLatin1Char(']'));
        if (klammer < 0) continue;
        const QString feld = teil.left(klammer + 1).toUpper();
        for (int i = 0; i < felder.size(); ++i) {
            if (felder[i].toUpper() == feld) {
                felder.removeAt(i);
                break;
            }
        }
    }
    return zeilen;
}

QString sortierungText(const QStringList& zeilen) { return zeilen.join(QStringLiteral(", ")).trimmed(); }

QString feldwerteSQL(const QString& tabelle, const QString& feld, int typ)
{
    const QString rest = QStringLiteral(" WHERE Trim(") + feld + QStringLiteral(") <> ''");
    if (typ == db::dbLongBinary || typ == db::dbBoolean) return QString();
    if (typ == db::dbMemo) return QStringLiteral("SELECT ") + feld + QStringLiteral(" FROM ") + tabelle + rest;
    return QStringLiteral("SELECT DISTINCT ") + feld + QStringLiteral(" FROM ") + tabelle + rest +
           QStringLiteral(" ORDER BY ") + feld;
}

} // namespace gridkit
