/*
 * Prints the voucher of one booking, from the client's own database or from the connected one. The
 * caller's row supplies the booking number and the header variables, while the report's rows come
 * from a fresh read-only journal query. Report, target and copies are passed through the shared
 * DruckParameter, which are read after the selection dialog has run.
 */
#include "reports/belegdruck.h"

#include "core/mandant.h"
#include "platform/db/dao.h"
#include "platform/db/database.h"
#include "platform/db/fehler.h"
#include "platform/print/typen.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/fehler.h"
#include "platform/vb/konvertierung.h"
#include "posting/journalsql.h"
#include "reports/druckauswahl.h"
#include "reports/druckparameter.h"
#include "reports/reportausgabe.h"
#include "reports/variablen.h"

namespace berichte {

namespace {

// A column that does not exist gives Null just like an empty one, so callers can try several names
// in turn.
QVariant feld(const db::Recordset& rs, const QString& name)
{
    try {
        return rs.Fields(name).Value();
    } catch (const vb::NummerFehler&) {
        return QVariant();
    }
}

}  // namespace

Reportaufruf belegReport(bool ausVerbindung, int verbindungsart)
{
    if (!ausVerbindung) return Reportaufruf::Beleg;
    return verbindungsart == 1 ? Reportaufruf::BelegQXBuch : Reportaufruf::BelegQXKasse;
}

void BelegDrucken(const db::Recordset& Rs, QObject* AufrufForm, bool AusVerbindung)
{
    const QList<QByteArray> keineMarken{QByteArray()};
    auto& dp = DruckParameter();
    // Runs again while the design option is set, so the selection dialog returns after each design
    // round. The continue below also goes to that test, not straight to the top.
    do {
        ReportVariablen variablen{ReportVariable{}};
        dp.Kontoblattdruck = false;
        if (ReportAuswahlDialog(belegReport(AusVerbindung, mandant().Verbindungsart))) return;
        // A joined query may carry the number under its table name, a plain one without it; both
        // are tried.
        QVariant nr = feld(Rs, QStringLiteral("Journal.LfdNr"));
        if (vb::IsNull(nr)) nr = feld(Rs, QStringLiteral("LfdNr"));
        const int quelle = AusVerbindung ? mandant().Verbindungsart : 0;
        // The condition is simply appended, so JournalSQL must be called without one of its own. A
        // missing number becomes 0 and still gives valid SQL.
        const QString sql = JournalSQL(2, QString(), false, quelle) + QStringLiteral(" WHERE Journal.LfdNr = ") + QString::number(vb::CLng(vb::Nz(nr, 0)));
        db::Recordset rs;
        try {
            // Must match quelle above: the query is built for the same source whose database is
            // opened here.
            db::Database& db = AusVerbindung ? mandant().VerbindungsDB : mandant().Hauptdatenbank;
            rs = db.OpenRecordset(sql, db::dbOpenDynaset, db::dbReadOnly);
        } catch (const db::Fehler& f) {
            ui::MsgBox(QStringLiteral("Fehler beim Ermitteln des Ausgabebeleges!\r\rNr: %1\rBeschreibung: %2\r%3").arg(f.nummer).arg(f.beschreibung, sql));
            continue;
        }
        variablen << ReportVariable{QStringLiteral("Buchungsbeleg.BelegNr"), feld(Rs, QStringLiteral("Belegnummer")), druck::LL_TEXT}
                  << ReportVariable{QStringLiteral("Buchungsbeleg.Belegdatum"), tagesnummer(feld(Rs, QStringLiteral("Belegdatum"))),
                                    druck::LL_DATE_OLE};
        if (AusVerbindung)
            variablen << ReportVariable{QStringLiteral("Buchungsbeleg.IdentNr"), feld(Rs, QStringLiteral("Identnummer")), druck::LL_TEXT};
        MandantVariablenAnfuegen(variablen);
        ReportAusgeben(rs, dp.Projektart, false, keineMarken, dp.Design, dp.Reportdatei, dp.Ausgabeziel, variablen, dp.Kopien, AufrufForm,
                       nullptr, QString());
        vb::weiterBeiFehler([&] {
            rs.Close();
        });
    } while (dp.Design);
}

}  // namespace berichte
