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

namespace {

// A field as a sort line names it, without its brackets and in upper case: "Journal.Belegdatum"
// and "Journal.[Belegdatum]" are one field. The name ends at its closing bracket, or else at the
// blank before the direction.
QString feldSchluessel(const QString& feld)
{
    QString s = feld.trimmed().toUpper();
    s.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return s;
}

QString feldDerZeile(const QString& zeile)
{
    const int klammer = zeile.indexOf(QLatin1Char(']'));
    if (klammer >= 0) return zeile.left(klammer + 1);
    const int blank = zeile.indexOf(QLatin1Char(' '));
    return blank < 0 ? zeile : zeile.left(blank);
}

} // namespace

QStringList sortierungEinlesen(const QString& sortierung, QStringList& felder)
{
    QStringList zeilen;
    if (sortierung.isEmpty()) return zeilen;
    QStringList teile;
    TextZerlegen(sortierung, QStringLiteral(","), teile);
    for (int k = 1; k < teile.size(); ++k) {
        const QString& teil = teile[k];
        zeilen << teil;
        // A field already in the sort is not offered again, however the sort text writes it:
        // with or without brackets, and without its table where only one field has that name.
        const QString feld = feldSchluessel(feldDerZeile(teil));
        if (feld.isEmpty()) continue;
        int gefunden = -1;
        for (int i = 0; i < felder.size() && gefunden < 0; ++i)
            if (feldSchluessel(felder[i]) == feld) gefunden = i;
        if (gefunden < 0 && !feld.contains(QLatin1Char('.'))) {
            for (int i = 0; i < felder.size(); ++i) {
                const QString name = feldSchluessel(felder[i]);
                if (name.mid(name.indexOf(QLatin1Char('.')) + 1) != feld) continue;
                if (gefunden >= 0) {
                    gefunden = -1;   // two tables have it: the text does not say which
                    break;
                }
                gefunden = i;
            }
        }
        if (gefunden >= 0) felder.removeAt(gefunden);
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
