/*
 * Turns database rows, dates and month numbers into named, typed entries at the end of a report
 * variable list. The two table builders open a recordset and hand it to tabelleAnfuegen, which
 * adds one entry per field under a family prefix; the two period builders format their arguments
 * directly. Values that are filled in travel as text, with the type code beside them. An empty
 * list first gets a blank entry, so its named variables start at index 1. The builders do not
 * depend on each other, and calling one twice adds its names twice.
 */
#include "reports/variablen.h"

#include <cmath>

#include "core/mandant.h"
#include "core/programm.h"
#include "platform/db/dao.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/print/typen.h"
#include "platform/vb/datum.h"
#include "platform/vb/fehler.h"
#include "platform/vb/konvertierung.h"
#include "reports/reportausgabe.h"

namespace {

// Null and values that cannot be converted both become an empty text, so neither raises an error.
QString alsText(const QVariant& v)
{
    try {
        return vb::IsNull(v) ? QString() : vb::CStr(v);
    } catch (const vb::NummerFehler&) {
        return QString();
    }
}

// With gefunden false the fields are still listed with name and type but without a value, so the
// set of names does not depend on a row being there.
void tabelleAnfuegen(ReportVariablen& v, const db::Recordset& rs, const QString& familie, bool gefunden)
{
    const db::FieldCollection felder = rs.Fields();
    for (int i = 0; i < felder.Count(); ++i) {
        const db::Field f = felder.Item(i);
        ReportVariable e{familie + f.Name(), QVariant(), berichte::feldtyp(f.Type())};
        if (gefunden) {
            // Each field has its own guard: a failing read leaves that entry without a value and
            // the loop goes on.
            vb::weiterBeiFehler([&] {
                e.Wert = alsText(f.Value());
            });
        }
        v << e;
    }
}

}  // namespace

QString periodenzahl(double wert)
{
    // Seven significant digits: 2024 gives " 2024", -3 gives "-3".
    QString t = QString::number(wert, 'g', 7);
    return wert >= 0 ? u' ' + t : t;
}

QString tagesnummer(const QVariant& datum)
{
    if (vb::IsNull(datum) || !vb::IsDate(datum)) return QString();
    const QDateTime d = vb::CDate(datum);
    // Day 0 is 30 December 1899 and the time of day is the fraction: 1 January 2024, 06:00 becomes
    // 45292.25.
    const double tage = QDate(1899, 12, 30).daysTo(d.date()) + d.time().msecsSinceStartOfDay() / 86400000.0;
    return periodenzahl(double(float(tage)));
}

void MandantVariablenAnfuegen(ReportVariablen& v)
{
    if (v.isEmpty()) v << ReportVariable{};
    // Without a client table the report still gets its date and currency.
    vb::weiterBeiFehler([&] {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("Mandant"), db::dbOpenTable);
        bool gefunden = true;
        try {
            rs.setIndex(QStringLiteral("MandantNr"));
            rs.Seek(QStringLiteral("="), mandant().AktuelleMandantNr);
            gefunden = !rs.NoMatch();
        } catch (const vb::NummerFehler&) {
            // If the index or the search fails, the values are read from the row the table stands
            // on.
            gefunden = true;
        }
        tabelleAnfuegen(v, rs, QStringLiteral("Mandant."), gefunden);
        rs.Close();
    });
    v << ReportVariable{QStringLiteral("Allgemeines.AusgabeReportDatum"), tagesnummer(programm().ReportAusgabeDatum), druck::LL_DATE_OLE};
    v << ReportVariable{QStringLiteral("Mandant.Hauptwährung"), QStringLiteral("EUR"), druck::LL_TEXT};
}

void GebaeudeVariablenAnfuegen(ReportVariablen& v, qint32 ObjektNr)
{
    if (v.isEmpty()) v << ReportVariable{};
    vb::weiterBeiFehler([&] {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT * FROM Objekt WHERE Nr = ") + QString::number(ObjektNr),
                                                                  db::dbOpenDynaset, db::dbReadOnly);
        tabelleAnfuegen(v, rs, QStringLiteral("Gebäude."), !rs.Eof());
        rs.Close();
    });
}

void AusgabeMonateVariablenAnfuegen(ReportVariablen& v, qint16 Jahr, qint16 VonMonat, qint16 BisMonat, const QString& VonMonatText,
                                    const QString& BisMonatText)
{
    if (v.isEmpty()) v << ReportVariable{};
    v << ReportVariable{QStringLiteral("Allgemeines.AusgabeJahr"), periodenzahl(Jahr), druck::LL_NUMERIC}
      << ReportVariable{QStringLiteral("Allgemeines.AusgabeVonMonat"), periodenzahl(VonMonat), druck::LL_NUMERIC}
      << ReportVariable{QStringLiteral("Allgemeines.AusgabeBisMonat"), periodenzahl(BisMonat), druck::LL_NUMERIC}
      << ReportVariable{QStringLiteral("Allgemeines.AusgabeVonMonatText"), VonMonatText, druck::LL_TEXT}
      << ReportVariable{QStringLiteral("Allgemeines.AusgabeBisMonatText"), BisMonatText, druck::LL_TEXT};
}

void AusgabeZeitraumVariablenAnfuegen(ReportVariablen& v, const QVariant& VonDatum, const QVariant& BisDatum, const QString& ZeitraumText)
{
    if (v.isEmpty()) v << ReportVariable{};
    v << ReportVariable{QStringLiteral("Allgemeines.AusgabeVonDatum"), tagesnummer(VonDatum), druck::LL_DATE_OLE}
      << ReportVariable{QStringLiteral("Allgemeines.AusgabeBisDatum"), tagesnummer(BisDatum), druck::LL_DATE_OLE}
      << ReportVariable{QStringLiteral("Allgemeines.AusgabeZeitraum"), ZeitraumText, druck::LL_TEXT};
}
