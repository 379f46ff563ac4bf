#include "core/satzschreiben.h"

#include "core/programm.h"
#include "platform/db/dao.h"
#include "platform/db/fehler.h"
#include "platform/db/recordset.h"
#include "platform/vb/fehler.h"

bool VonAnderemArbeitsplatz(int nummer)
{
    return nummer == db::errGesperrt || nummer == db::errGesperrtSpeichern || nummer == db::errGleichzeitigGeaendert;
}

Satzschreiben FelderSchreiben(db::Database& d, const QString& tabelle, const QString& schluessel, qint64 nr, const Feldwerte& werte)
{
    if (werte.isEmpty()) return Satzschreiben::geschrieben;
    QStringList namen;
    for (const auto& [name, wert] : werte) namen << QStringLiteral("[") + name + QStringLiteral("]");
    db::Recordset rs;
    try {
        rs = d.OpenRecordset(QStringLiteral("SELECT ") + namen.join(QStringLiteral(", ")) + QStringLiteral(" FROM [") + tabelle + QStringLiteral("] WHERE [")
                                 + schluessel + QStringLiteral("] = ") + QString::number(nr),
                             db::dbOpenDynaset, db::dbSeeChanges, programm().SatzsperreModus);
        if (rs.Eof()) {
            rs.Close();
            return Satzschreiben::fehlt;
        }
        // Edit reads the row as it is stored now; only the fields set here are written.
        rs.Edit();
        for (const auto& [name, wert] : werte) rs.Fields(name).setValue(wert);
        rs.Update();
        rs.Close();
        return Satzschreiben::geschrieben;
    } catch (const vb::NummerFehler& f) {
        // A recordset left in its edit would keep the row's lock until the client is closed.
        if (rs) vb::weiterBeiFehler([&] { rs.Close(); });
        if (f.nummer == db::errDatensatzGeloescht || f.nummer == db::errKeinAktuellerDatensatz) return Satzschreiben::fehlt;
        if (VonAnderemArbeitsplatz(f.nummer)) return Satzschreiben::gesperrt;
        throw;
    }
}
