/*
 * Runs the print dialog, the query and the report output for a letter order, and repeats them as
 * long as the designer was chosen. Dialog, output and history exchange their settings through the
 * shared DruckParameter() object, so its fields must be set before each of these calls. When a
 * history entry is wanted, the same rows are output a second time as an archived preview before
 * the entry is saved.
 */
#include "gebaeude/briefe.h"

#include "core/mandant.h"
#include "platform/db/recordset.h"
#include "platform/meldung/meldung.h"
#include "platform/print/typen.h"
#include "platform/vb/fehler.h"
#include "reports/briefhistorie.h"
#include "reports/druckauswahl.h"
#include "reports/druckparameter.h"
#include "reports/reportausgabe.h"
#include "reports/variablen.h"

namespace gebaeude {

bool BriefDrucken(const BriefAuftrag& a, QObject* fenster)
{
    using namespace berichte;
    for (;;) {
        auto& dp = DruckParameter();
        dp.FeldnamenMitTabelle = true;
        dp.MitBriefvorlage = true;
        // The dialog shows the history's fields with these presets and answers whether to keep one.
        dp.Briefhistorie = !a.historieArt.isEmpty();
        // Set anew in each round, so entries made before a designer run do not carry over.
        dp.HistorieBemerkung = a.bemerkung;
        dp.HistorieKategorie.clear();
        dp.HistorieVerfasser.clear();
        if (ReportAuswahlDialog(a.aufruf)) return false;   // cancelled
        ReportVariablen variablen{ReportVariable{}};
        // Read after the dialog, so that a template stored while it was open is the one used.
        dp.Briefvorlage = EinstellungLesen(QStringLiteral("OPAktuelleBriefvorlage"), QString(), true);
        MandantVariablenAnfuegen(variablen);
        db::Recordset zeilen;
        try {
            zeilen = mandant().Hauptdatenbank.OpenRecordset(a.abfrage, db::dbOpenDynaset);
        } catch (const vb::NummerFehler& f) {
            ui::MsgBox(QStringLiteral("Fehler bei der Datenermittlung!\r\rFehler: %1\rBeschreibung: %2").arg(f.nummer).arg(f.beschreibung),
                       ui::vbOKOnly);
            dp.MitBriefvorlage = false;
            dp.FeldnamenMitTabelle = false;
            return false;
        }
        // Keeps the dialog's choices for the second output, whatever the first one leaves in the
        // shared object.
        const DruckParameterTyp kopie = dp;
        const bool design = dp.Design;
        ReportAusgeben(zeilen, dp.Projektart, false, {QByteArray()}, dp.Design, dp.Reportdatei, dp.Ausgabeziel, variablen, dp.Kopien,
                       fenster, nullptr, QString());
        // Bof and Eof are both true only for an empty result; without rows there is no letter to
        // record.
        const bool mitZeilen = !(zeilen.Bof() && zeilen.Eof());
        if (mitZeilen && !design && kopie.Briefhistorie) {
            int adresse = a.adressNr;
            if (adresse == 0) {
                // The first output may have moved the cursor, so it is set back before the
                // addressee is read.
                zeilen.MoveFirst();
                adresse = zeilen.Fields(QStringLiteral("Personenkonten.AdressNr")).Value().toInt();
            }
            // The copy is restored first and then adjusted; the other way round it would overwrite
            // the preview target and the history fields.
            dp = kopie;
            dp.Ausgabeziel = druck::ZielVorschau;
            dp.VorschauArchivieren = true;
            dp.HistorieArt = a.historieArt;
            dp.HistorieAdressNr = adresse;
            dp.HistorieWohnungNr = a.wohnungNr;
            dp.HistorieGebaeudeNr = a.gebaeudeNr;
            ReportAusgeben(zeilen, dp.Projektart, false, {QByteArray()}, dp.Design, dp.Reportdatei, dp.Ausgabeziel, variablen,
                           dp.Kopien, fenster, nullptr, QString());
            dp.VorschauArchivieren = false;
            BriefhistorieSpeichern();
        }
        dp.Briefhistorie = false;
        dp.MitBriefvorlage = false;
        dp.FeldnamenMitTabelle = false;
        if (!design) return true;
    }
}

} // namespace gebaeude
