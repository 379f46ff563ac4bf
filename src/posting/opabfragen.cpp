#include "posting/opabfragen.h"

#include "core/helfer.h"
#include "core/mandant.h"
#include "platform/db/fehler.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/konvertierung.h"
#include "posting/journalsql.h"

namespace posting {

void hilfeText(const QString& text)
{
    ui::StatusText(text);
}

} // namespace posting

QString OPVorgangSQL(int Art)
{
    if (Art != 1) return QString();
    return QStringLiteral("SELECT OPVorgang.*, Personenkonten.*, (OPVorgang.OPKontoArt + OPVorgang.Vorgangsart) AS Art")
        + QStringLiteral(" FROM OPVorgang LEFT JOIN Personenkonten ON OPVorgang.OPKontoNr = Personenkonten.OPKontoNr");
}

bool OPKontoSaldenErmitteln(const db::Recordset& Personenkonto, const QDate& VonDatum, const QDate& BisDatum,
                            vb::Currency& AB, vb::Currency& Soll, vb::Currency& Haben, vb::Currency& Saldo,
                            bool NurUngleichNull)
{
    AB = Soll = Haben = Saldo = vb::Currency();
    db::Recordset p = Personenkonto;
    AB = posting::betrag(p.Fields(QStringLiteral("ABSoll")).Value())
        - posting::betrag(p.Fields(QStringLiteral("ABHaben")).Value());
    const QVariant nr = p.Fields(QStringLiteral("OPKontoNr")).Value();
    const QString K = vb::IsNull(nr) ? QString() : nr.toString();

    vb::Currency s, h;
    MonatssummenSQL(K, -1, true, QDate(100, 1, 1), VonDatum.addDays(-1), true, s, h, QString(), 0);
    AB = AB + s - h;
    MonatssummenSQL(K, -1, true, VonDatum, BisDatum, true, Soll, Haben, QString(), 0);
    Saldo = AB + Soll - Haben;

    if (!NurUngleichNull) return true;
    const vb::Currency null;
    return AB != null || Soll != null || Haben != null || Saldo != null;
}

void SQLBedingungAnfuegen(QString& Bedingung, const QString& Zusatz)
{
    if (Zusatz.isEmpty()) return;
    if (!Bedingung.isEmpty()) Bedingung += QStringLiteral(" AND ");
    Bedingung += QStringLiteral("(") + Zusatz + QStringLiteral(")");
}

namespace {

void fehlerMelden(const QString& kopf, const db::Fehler& f)
{
    ui::MsgBox(kopf + QStringLiteral("\r\rNr: ") + QString::number(f.nummer) + QStringLiteral("\rBeschreibung: ")
               + f.beschreibung);
}

} // namespace

void MahnstufenAbgleichen(bool& Abbruch)
{
    Abbruch = true;
    const int antwort = ui::MsgBox(QStringLiteral("Hiermit können Sie die bei den Personenkonten\r"
                                                  "vorhandenen Mahnstufen mit den offenen Vorgängen\r"
                                                  "und den dort eingetragenen Mahnstufen abgleichen lassen.\r\r"
                                                  "Möchten Sie die Aktion jetzt durchführen?"),
                                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2);
    if (antwort != ui::vbYes) return;

    ui::Sanduhr sanduhr;
    posting::hilfeText(QStringLiteral("Mahnstufen werden abgeglichen..."));

    db::Database datenbank = mandant().Hauptdatenbank;
    db::Recordset personen;
    try {
        personen = datenbank.OpenRecordset(QStringLiteral("SELECT OPkontoNr, Mahnstufe FROM Personenkonten"),
                                           db::dbOpenDynaset);
    } catch (const db::Fehler& f) {
        fehlerMelden(QStringLiteral("Fehler bei der Ermittlung der Personenkonten!"), f);
        posting::hilfeText(QString());
        return;
    }

    while (!personen.Eof()) {
        const QVariant nr = personen.Fields(QStringLiteral("OPKontoNr")).Value();
        const QString K = vb::IsNull(nr) ? QString() : nr.toString();
        QVariant stufe;
        bool gelesen = false;
        try {
            db::Recordset max = datenbank.OpenRecordset(QStringLiteral("SELECT Max(Mahnstufe) FROM OPVorgang WHERE OPKontoNr = ")
                                                            + posting::sqlText(K) + QStringLiteral(" AND Rest <> 0"),
                                                        db::dbOpenDynaset, db::dbReadOnly);
            if (!max.Eof()) stufe = max.Fields(0).Value();
            max.Close();
            gelesen = true;
        } catch (const db::Fehler& f) {
            fehlerMelden(QStringLiteral("Fehler bei der Ermittlung der OP-Vorgänge!"), f);
        }
        if (gelesen) {
            try {
                personen.Edit();
                personen.Fields(QStringLiteral("Mahnstufe")).setValue(stufe);
                personen.Update();
            } catch (const db::Fehler&) {
                try {
                    if (personen.EditMode() != db::dbEditNone) personen.CancelUpdate();
                } catch (const db::Fehler&) {
                }
            }
        }
        personen.MoveNext();
    }
    personen.Close();
    posting::hilfeText(QString());
    Abbruch = false;
}
