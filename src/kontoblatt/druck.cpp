/*
 * Prints account sheets for one account, for the listed accounts or for a typed range.
 * KontoblattDrucken writes the sheet's selection into the shared print record, runs the dialog,
 * chooses the account query from the range found there afterwards and hands the opened recordset
 * with the report variables to the output. When the designer was asked for, the round starts
 * again; each break out of the loop leads to the clearing at the end.
 */
#include "kontoblatt/druck.h"

#include "core/mandant.h"
#include "platform/db/jetsql.h"
#include "platform/db/recordset.h"
#include "platform/meldung/meldung.h"
#include "platform/print/typen.h"
#include "platform/vb/fehler.h"
#include "platform/vb/konvertierung.h"
#include "reports/druckauswahl.h"
#include "reports/druckparameter.h"
#include "reports/reportausgabe.h"
#include "reports/variablen.h"

namespace kontoblatt {

namespace {

ReportVariablen variablen(const Druckauftrag& a, bool eigeneSalden)
{
    // A default-constructed entry comes first; the named variables follow it.
    ReportVariablen v{ReportVariable{}};
    // Runs parallel to namen, so both must keep the same order: VortragSoll goes out as
    // Kontoblatt.JVZAltSoll.
    const vb::Currency werte[6] = {a.salden.ABSoll, a.salden.ABHaben, a.salden.VortragSoll, a.salden.VortragHaben,
                                   a.salden.UmsatzSoll, a.salden.UmsatzHaben};
    const char* namen[6] = {"ABSoll", "ABHaben", "JVZAltSoll", "JVZAltHaben", "JVZNeuSoll", "JVZNeuHaben"};
    // The balances belong to the sheet's own account; for any other selection, and in the
    // designer, the caller asks for "0" instead.
    for (int i = 0; i < 6; ++i)
        v << ReportVariable{QStringLiteral("Kontoblatt.") + QString::fromLatin1(namen[i]),
                            eigeneSalden ? vb::CStr(QVariant::fromValue(werte[i])) : QStringLiteral("0"), druck::LL_NUMERIC};
    v << ReportVariable{QStringLiteral("Kontoblatt.AusgabeBeginn"), QStringLiteral("T"), druck::LL_BOOLEAN}
      << ReportVariable{QStringLiteral("Kontoblatt.AusgabeEnde"), QStringLiteral("F"), druck::LL_BOOLEAN}
      << ReportVariable{QStringLiteral("Kontoblatt.Seite"), QStringLiteral("1"), druck::LL_NUMERIC};
    AusgabeZeitraumVariablenAnfuegen(v, a.auswahl.Von.isValid() ? QVariant(a.auswahl.Von) : QVariant(),
                                               a.auswahl.Bis.isValid() ? QVariant(a.auswahl.Bis) : QVariant(), a.zeitraumText);
    MandantVariablenAnfuegen(v);
    return v;
}

QString eigenesKontoSQL(const Druckauftrag& a)
{
    const bool op = a.auswahl.OPModus;
    return KontenSQL(op) + (op ? QStringLiteral(" WHERE OPKontoNr = ") : QStringLiteral(" WHERE KontoNr = "))
        + db::sql::literal(a.auswahl.KontoNr);
}

} // namespace

void KontoblattDrucken(const Druckauftrag& a)
{
    auto& dp = DruckParameter();
    const Auswahl& s = a.auswahl;
    for (;;) {
        dp.Kontoblattdruck = true;
        dp.Kontenbereich = s.KontoNr;
        dp.Personenkonten = s.OPModus;
        // The source the sheet reads, not the option's raw value: without a link database the
        // external accounts come from the client's journal.
        dp.Verbindungskonten = a.abfrage.quelle != 0;
        dp.Monatsgruppierung = s.Monatssummen;
        if (berichte::ReportAuswahlDialog(KontoblattReport(s.Monatssummen, s.OPModus, a.abfrage.quelle != 0, mandant().Verbindungsart))) break;
        // Set again after the dialog, so the output sees the sheet's values whatever the dialog
        // left in the shared record. Kontenbereich is not reset, because it carries the dialog's
        // answer.
        dp.Kontoblattdruck = true;
        dp.Personenkonten = s.OPModus;
        dp.Verbindungskonten = a.abfrage.quelle != 0;
        dp.Monatsgruppierung = s.Monatssummen;
        dp.KontoblattFilter = a.abfrage.bedingung;
        dp.KontoblattSortierung = a.abfrage.sortierung;
        dp.KontoblattVonDatum = s.Von.isValid() ? QVariant(s.Von) : QVariant();
        dp.KontoblattBisDatum = s.Bis.isValid() ? QVariant(s.Bis) : QVariant();

        // Decides which accounts are printed. With sheet account 1200, an unchanged range prints
        // that account with its balances, an emptied one prints the listed accounts, and 1000-1299
        // goes to KontenbereichSQL.
        const bool eigenes = dp.Kontenbereich == s.KontoNr && !s.KontoNr.isEmpty();
        QString sql;
        if (eigenes) {
            sql = eigenesKontoSQL(a);
        } else if (dp.Kontenbereich.isEmpty()) {
            sql = a.kontenAbfrage;
        } else if (!KontenbereichSQL(dp.Kontenbereich, s.OPModus, sql)) {
            ui::MsgBox(QStringLiteral("Fehler beim Ermitteln der Ausgabekonten!\r\rNr: 3075\rBeschreibung: Der Kontenbereich \"")
                           + dp.Kontenbereich + QStringLiteral("\" enthält einen Teil mit mehr als einem \"-\".\r"),
                       ui::vbOKOnly);
            // Leaves the loop, not the function, so the record is still cleared below.
            break;
        }
        db::Recordset konten;
        try {
            konten = mandant().Hauptdatenbank.OpenRecordset(sql, db::dbOpenDynaset, db::dbReadOnly);
        } catch (const vb::NummerFehler& f) {
            ui::MsgBox(QStringLiteral("Fehler beim Ermitteln der Ausgabekonten!\r\r") + vb::fehlerZeilen(f) + QStringLiteral("\r") + sql,
                       ui::vbOKOnly);
            break;
        }
        QList<QByteArray> marken{QByteArray()};
        // The recordset is still on its first row, so this is the bookmark of the sheet's account;
        // nothing is added when no row was found.
        if (eigenes && !konten.Eof()) marken << konten.Bookmark();
        const ReportVariablen v = variablen(a, eigenes && !dp.Design);
        berichte::ReportAusgeben(konten, dp.Projektart, eigenes, marken, dp.Design, dp.Reportdatei, dp.Ausgabeziel, v, dp.Kopien,
                                 nullptr, nullptr, QString());
        vb::weiterBeiFehler([&] { konten.Close(); });
        // The designer leads back to the dialog, with Kontenbereich preset to the sheet's account
        // again.
        if (!dp.Design) break;
    }
    dp.KontoblattFilter.clear();
    dp.KontoblattSortierung.clear();
    dp.Kontoblattdruck = dp.Monatsgruppierung = dp.Personenkonten = dp.Verbindungskonten = false;
    ui::StatusText(QString());
}

} // namespace kontoblatt
