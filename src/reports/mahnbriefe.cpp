/*
 * Prints dunning letters for the persons in a list of open items and raises their levels
 * afterwards. MahnbriefeAusgeben collects the account numbers, opens those persons as one record
 * and prints it; if the letter history is wanted, it runs the same output again as a preview to be
 * archived. The settings travel through the shared print record and the Mahnmodus flag, which both
 * have to be set before an output and put back after it. Raising the levels is a separate call
 * that takes the persons' record, so printing alone changes no level.
 */
#include "reports/mahnbriefe.h"

#include "core/mandant.h"
#include "core/programm.h"
#include "platform/db/dao.h"
#include "platform/db/database.h"
#include "platform/db/jetsql.h"
#include "platform/print/typen.h"
#include "platform/vb/format.h"
#include "platform/vb/konvertierung.h"
#include "platform/vb/fehler.h"
#include "reports/briefhistorie.h"

QString Zahlungsfrist(const QDate& Ausgabedatum, int Tage)
{
    // The days are calendar days: 10 days from 25 January give 4 February, written in the short
    // date form of the regional settings.
    return Ausgabedatum.addDays(Tage).toString(vb::gebietsschema().kurzesDatum);
}

void MahnVariablenAnfuegen(ReportVariablen& Variablen, int ZahlungsfristTage)
{
    using namespace druck;
    if (Variablen.isEmpty()) Variablen << ReportVariable{};
    Variablen << ReportVariable{QStringLiteral("Mahnung.Seite"), QStringLiteral("1"), LL_NUMERIC};
    Variablen << ReportVariable{QStringLiteral("Mahnung.AusgabeBeginn"), QStringLiteral("T"), LL_BOOLEAN};
    Variablen << ReportVariable{QStringLiteral("Mahnung.AusgabeEnde"), QStringLiteral("F"), LL_BOOLEAN};
    // The level of each letter, set per person by the output.
    Variablen << ReportVariable{QStringLiteral("Mahnung.Mahnstufe"), QStringLiteral("1"), LL_NUMERIC};
    // Two kinds with four levels give eight variables, from EinleitungMahnstufe1 to
    // NachspannMahnstufe4. Each is added even when its template is missing or unreadable, then
    // with empty text, so a report can refer to all of them.
    for (const char* art : {"EinleitungMahnstufe", "NachspannMahnstufe"}) {
        for (int stufe = 1; stufe <= 4; ++stufe) {
            const QString name = QLatin1String(art) + QString::number(stufe);
            QString text;
            try {
                db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(
                    QStringLiteral("SELECT TOP 1 [Text] FROM Briefvorlagen WHERE Kategorie = 'Mahnung' AND Suchname = ") + db::sql::literal(name),
                    db::dbOpenSnapshot);
                if (!rs.Eof()) {
                    const QVariant w = rs.Fields(0).Value();
                    text = vb::IsNull(w) ? QString() : vb::CStr(w);
                }
                rs.Close();
                text.replace(QStringLiteral("<Zahlungsfrist>"), Zahlungsfrist(programm().ReportAusgabeDatum, ZahlungsfristTage),
                             Qt::CaseInsensitive);
            } catch (const vb::NummerFehler&) {
                // The variable keeps what was read so far.
            }
            Variablen << ReportVariable{QStringLiteral("OPMahnVorlage.") + name, text, LL_RTF};
        }
    }
}

QStringList MahnKontenliste(const db::Recordset& Liste)
{
    QStringList konten;
    try {
        // The copy has its own current row, so the walk does not move the selection in the
        // caller's list.
        db::Recordset rs = Liste.Clone();
        if (rs.Bof() && rs.Eof()) return konten;
        rs.MoveFirst();
        QString vorher;
        bool erstes = true;
        while (!rs.Eof()) {
            const QVariant w = rs.Fields(QStringLiteral("OPVorgang.OPKontoNr")).Value();
            const QString nr = vb::IsNull(w) ? QString() : vb::CStr(w);
            // Only neighbours are compared, so a list not sorted by account repeats numbers: 5, 5,
            // 7, 5 gives 5, 7, 5. That does no harm in the IN list, which picks each person once.
            // The flag lets a first row with an empty number through, as it would equal the
            // initial value.
            if (erstes || nr != vorher) konten << nr;
            vorher = nr;
            erstes = false;
            rs.MoveNext();
        }
    } catch (const vb::NummerFehler&) {
        // A list that cannot be walked gives no persons; the run then ends without letters.
    }
    return konten;
}

Mahnergebnis MahnbriefeAusgeben(const db::Recordset& Liste, const QString& Bedingung, const ReportVariablen& Variablen,
                                QObject* Fenster)
{
    Mahnergebnis ergebnis;
    auto& dp = DruckParameter();
    Mahnmodus() = true;
    dp.KontoblattFilter = Bedingung;
    QStringList literale;
    for (const QString& nr : MahnKontenliste(Liste)) literale << db::sql::literal(nr);
    try {
        // A dynaset rather than a snapshot, because the caller gets this record back in the result
        // and its levels can still be edited.
        ergebnis.personen = mandant().Hauptdatenbank.OpenRecordset(
            QStringLiteral("SELECT Mahnstufe as OPMahnungMahnstufeOPKonto, Personenkonten.* FROM Personenkonten WHERE OPKontoNr IN(") +
                literale.join(u',') + QStringLiteral(") ORDER BY OPKontoNr"),
            db::dbOpenDynaset);
    } catch (const vb::NummerFehler&) {
        Mahnmodus() = false;
        dp.Briefhistorie = false;
        return ergebnis;
    }
    const bool historie = dp.Briefhistorie;
    // The output resets members of the shared record when it ends, so the state before the first
    // run is kept for the second.
    const DruckParameterTyp kopie = dp;
    // The record is read at each call, not when the lambda is made; that is how the second run
    // gets its changed destination.
    auto ausgeben = [&] {
        return berichte::ReportAusgeben(ergebnis.personen, dp.Projektart, false, {QByteArray()}, dp.Design, dp.Reportdatei,
                                        dp.Ausgabeziel, Variablen, dp.Kopien, Fenster, nullptr, QString());
    };
    const bool design = dp.Design;
    ergebnis.ausgabe = ausgeben();
    const bool mitPersonen = !(ergebnis.personen.Bof() && ergebnis.personen.Eof());
    // Nothing is archived without persons or when the report was only opened in the designer.
    if (mitPersonen && historie && !design) {
        dp = kopie;
        dp.Ausgabeziel = druck::ZielVorschau;
        dp.VorschauArchivieren = true;
        // The kind stays apart from "W", so the entry keeps its building.
        if (dp.HistorieArt.isEmpty() || dp.HistorieArt == u"W") dp.HistorieArt = QStringLiteral("M");
        Mahnmodus() = true;
        // The result of this run is dropped; the caller sees only that of the real output.
        ausgeben();
        dp.VorschauArchivieren = false;
        BriefhistorieSpeichern();
    }
    // Cleared on every way out, so that the next output does not enter the history by accident.
    dp.Briefhistorie = false;
    Mahnmodus() = false;
    return ergebnis;
}

void MahnstufenErhoehen(db::Recordset& Personen, const db::Recordset& Liste)
{
    auto erhoehen = [](db::Recordset& rs, const QString& feld) {
        try {
            if (rs.Bof() && rs.Eof()) return;
            rs.MoveFirst();
            while (!rs.Eof()) {
                rs.Edit();
                const QVariant w = rs.Fields(feld).Value();
                // Null counts as level 0: Null becomes 1 and 2 becomes 3.
                rs.Fields(feld).setValue((vb::IsNull(w) ? 0 : vb::CInt(w)) + 1);
                rs.Update();
                rs.MoveNext();
            }
        } catch (const vb::NummerFehler&) {
            // The walk ends here; the rows before stay raised.
        }
    };
    erhoehen(Personen, QStringLiteral("Mahnstufe"));
    try {
        // Here each item row is raised, whereas a person rises by one however many items are
        // listed. The copy again spares the caller's current row.
        db::Recordset liste = Liste.Clone();
        erhoehen(liste, QStringLiteral("OPVorgang.Mahnstufe"));
    } catch (const vb::NummerFehler&) {
        // A list that cannot be copied raises no item levels; the persons' levels stay raised.
    }
}
