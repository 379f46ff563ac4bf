/*
 * Builds the join over open items and person accounts, works out a person's balance for a period
 * and brings the persons' dunning levels into line with their open items. The balance combines the
 * opening amounts of the given person row with two sums from MonatssummenSQL. The dunning run asks
 * first, then walks one cursor over the persons, looks up the level for the current row and writes
 * it through that same cursor, which must therefore stay on the row between lookup and write.
 */
#include "posting/opabfragen.h"

#include "core/helfer.h"
#include "core/mandant.h"
#include "platform/db/fehler.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/fehler.h"
#include "platform/vb/konvertierung.h"
#include "posting/journalsql.h"

#include <optional>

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
    // Debit counts as positive, so an account that opens on the credit side starts with a negative
    // AB.
    AB = posting::betrag(p.Fields(QStringLiteral("ABSoll")).Value())
        - posting::betrag(p.Fields(QStringLiteral("ABHaben")).Value());
    const QVariant nr = p.Fields(QStringLiteral("OPKontoNr")).Value();
    const QString K = vb::IsNull(nr) ? QString() : nr.toString();

    // This sum ends on the day before VonDatum, so no booking counts both in AB and in the period.
    // With an opening of 100, earlier bookings of 50 debit and 30 credit make AB 120; 40 debit and
    // 60 credit in the period then give a Saldo of 100.
    vb::Currency s, h;
    MonatssummenSQL(K, -1, true, QDate(100, 1, 1), VonDatum.addDays(-1), true, s, h, QString(), 0);
    AB = AB + s - h;
    MonatssummenSQL(K, -1, true, VonDatum, BisDatum, true, Soll, Haben, QString(), 0);
    Saldo = AB + Soll - Haben;

    // Movement alone is enough: 50 debit and 50 credit from an AB of 0 give true although Saldo is
    // 0.
    if (!NurUngleichNull) return true;
    const vb::Currency null;
    return AB != null || Soll != null || Haben != null || Saldo != null;
}

void SQLBedingungAnfuegen(QString& Bedingung, const QString& Zusatz)
{
    if (Zusatz.isEmpty()) return;
    if (!Bedingung.isEmpty()) Bedingung += QStringLiteral(" AND ");
    // The brackets keep an OR inside Zusatz together: "A=1 OR A=2" and then "B=3" give "(A=1 OR
    // A=2) AND (B=3)". Text already in Bedingung gets no brackets here, so a caller that starts
    // with an OR of its own must bracket it.
    Bedingung += QStringLiteral("(") + Zusatz + QStringLiteral(")");
}

namespace {

// The hourglass is off while a message waits for the user.
void fehlerMelden(std::optional<ui::Sanduhr>& sanduhr, const QString& kopf, const db::Fehler& f)
{
    // The hourglass comes back only if it was on at the call; a caller that is about to leave
    // resets it beforehand.
    const bool an = sanduhr.has_value();
    sanduhr.reset();
    ui::MsgBox(kopf + QStringLiteral("\r\r") + vb::fehlerZeilen(f));
    if (an) sanduhr.emplace();
}

const QString kPersonenFehler = QStringLiteral("Fehler bei der Ermittlung der Personenkonten!");

// The highest dunning level of the person's items still open; Null when there is none.
QVariant hoechsteMahnstufe(db::Database& datenbank, const QString& K)
{
    // An aggregate query yields one row even when no item matches, and its value is then Null.
    // That Null is written to the person too and so removes a level whose items are settled.
    db::Recordset max = datenbank.OpenRecordset(QStringLiteral("SELECT Max(Mahnstufe) FROM OPVorgang WHERE OPKontoNr = ")
                                                    + posting::sqlText(K) + QStringLiteral(" AND Rest <> 0"),
                                                db::dbOpenDynaset, db::dbReadOnly);
    QVariant stufe;
    if (!max.Eof()) stufe = max.Fields(0).Value();
    max.Close();
    return stufe;
}

// Writes the level; a row that cannot be written is passed over.
void mahnstufeSchreiben(db::Recordset& personen, const QVariant& stufe)
{
    try {
        personen.Edit();
        personen.Fields(QStringLiteral("Mahnstufe")).setValue(stufe);
        personen.Update();
    } catch (const db::Fehler&) {
        // A failed write can leave the row in edit mode; the pending edit is dropped before the
        // run moves on.
        vb::weiterBeiFehler([&] {
            if (personen.EditMode() != db::dbEditNone) personen.CancelUpdate();
        });
    }
}

} // namespace

void MahnstufenAbgleichen(bool& Abbruch)
{
    // Set first, so that declining and a failed open both report an abort without further code.
    Abbruch = true;
    const int antwort = ui::MsgBox(QStringLiteral("Hiermit können Sie die bei den Personenkonten\r"
                                                  "vorhandenen Mahnstufen mit den offenen Vorgängen\r"
                                                  "und den dort eingetragenen Mahnstufen abgleichen lassen.\r\r"
                                                  "Möchten Sie die Aktion jetzt durchführen?"),
                                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2);
    if (antwort != ui::vbYes) return;

    std::optional<ui::Sanduhr> sanduhr;
    sanduhr.emplace();
    posting::hilfeText(QStringLiteral("Mahnstufen werden abgeglichen..."));

    db::Database datenbank = mandant().Hauptdatenbank;
    db::Recordset personen;
    try {
        personen = datenbank.OpenRecordset(QStringLiteral("SELECT OPkontoNr, Mahnstufe FROM Personenkonten"),
                                           db::dbOpenDynaset);
    } catch (const db::Fehler& f) {
        sanduhr.reset();
        fehlerMelden(sanduhr, kPersonenFehler, f);
        posting::hilfeText(QString());
        return;
    }

    // A person row that can no longer be read (deleted by another workstation meanwhile) is
    // passed over; a move that fails ends the run as an unfinished one.
    bool vollstaendig = true;
    for (;;) {
        try {
            if (personen.Eof()) break;
        } catch (const db::Fehler& f) {
            fehlerMelden(sanduhr, kPersonenFehler, f);
            vollstaendig = false;
            break;
        }
        // Empty means the row could not be read and is skipped; a Null account number becomes an
        // empty string and is still looked up.
        std::optional<QString> K;
        vb::weiterBeiFehler([&] {
            const QVariant nr = personen.Fields(QStringLiteral("OPKontoNr")).Value();
            K = vb::IsNull(nr) ? QString() : nr.toString();
        });
        if (K) {
            try {
                const QVariant stufe = hoechsteMahnstufe(datenbank, *K);
                mahnstufeSchreiben(personen, stufe);
            } catch (const db::Fehler& f) {
                // A failed lookup costs this person only: the run goes on, and Abbruch does not
                // report it.
                fehlerMelden(sanduhr, QStringLiteral("Fehler bei der Ermittlung der OP-Vorgänge!"), f);
            }
        }
        try {
            personen.MoveNext();
        } catch (const db::Fehler& f) {
            fehlerMelden(sanduhr, kPersonenFehler, f);
            vollstaendig = false;
            break;
        }
    }
    vb::weiterBeiFehler([&] {
        personen.Close();
    });
    posting::hilfeText(QString());
    Abbruch = !vollstaendig;
}
