/*
 * Writes the SELECT texts for lists of ledger and person accounts. KontenSaldenSQL adds up month
 * fields already stored beside each account, while KontenListeSQL works the months out from
 * Journal, with one subquery per month and side. Those subqueries repeat the debit and credit
 * rules of journalsql.cpp with a column in place of the account literal, so both places must
 * change together. Asking for months also moves the program's current period, a side effect that
 * happens when the text is built, not when it is opened.
 */
#include "posting/kontenliste.h"

#include "core/helfer.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/zeitraum.h"
#include "posting/journalsql.h"

#include <QDate>

namespace {

const QString F = QStringLiteral(" FROM Konten, Kontenwerte, Konten INNER JOIN Kontenwerte ON Konten.KontoNr = Kontenwerte.KontoNr");

// A blank kind and an unknown letter both end as 'Sonstiges'. A further kind needs its own IIF and
// one more closing bracket at the end.
const QString KA = QStringLiteral(
    "IIF(ISNULL(Kontoart) OR TRIM(Kontoart) = '', 'Sonstiges', IIF(Kontoart = 'B', 'Bestand', IIF(Kontoart = 'A', 'Aufwand', "
    "IIF(Kontoart = 'E', 'Erlös', IIF(Kontoart = 'V', 'Vorsteuer', IIF(Kontoart = 'M', 'Mehrwertsteuer', 'Sonstiges')))))) AS KontoartText");

// Two one-letter fields are joined into one key: 'G' and 'E' give 'GuV-Erlös'. If either is Null
// the key is Null, no comparison holds and the result is 'Ohne'.
const QString KW = QStringLiteral(
    "IIF(Auswertungsart + Auswertungsseite = 'BP', 'Bilanz-Passiva', IIF(Auswertungsart + Auswertungsseite = 'BA', 'Bilanz-Aktiva', "
    "IIF(Auswertungsart + Auswertungsseite = 'BS', 'Bilanz-Saldenabhängig', IIF(Auswertungsart + Auswertungsseite = 'GA', 'GuV-Aufwand', "
    "IIF(Auswertungsart + Auswertungsseite = 'GE', 'GuV-Erlös', IIF(Auswertungsart + Auswertungsseite = 'GS', 'GuV-Saldenabhängig', "
    "'Ohne')))))) AS KontoauswertungText");

QString zweistellig(int m) { return QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')); }

// Both ends count, so von and bis must be the first and last day of the month; the brackets let it
// be joined with further conditions.
QString zeitraumBedingung(const Zeitspanne& monat)
{
    return QStringLiteral("(Belegdatum BETWEEN ") + SQLDatum(monat.von) + QStringLiteral(" AND ") + SQLDatum(monat.bis)
        + QStringLiteral(")");
}

// The list leaves the current period on the last month column it built, as the windows using it
// expect.
void periodeSetzen(const Zeitspanne& monat)
{
    // zeitraum() is shared state: these values stay in force after the list's text has been
    // returned.
    zeitraum().ZeitraumVon = monat.von;
    zeitraum().ZeitraumBis = monat.bis;
}

} // namespace

QString KontenSaldenSQL(bool NurStern)
{
    if (NurStern) return QStringLiteral("SELECT *") + F;
    // Saldo is opening debit plus twelve monthly debits, less opening credit and twelve monthly
    // credits: an ABSoll of 1000, 200 in Monat01Soll and 50 in Monat01Haben give 1150. Each field
    // is wrapped against Null, because a single Null would make the whole sum Null.
    QString sql = QStringLiteral("SELECT Konten.*, Kontenwerte.*, IIF(ISNULL(ABSoll), 0, ABSoll) - IIF(ISNULL(ABHaben), 0, ABHaben) AS ABSaldo, IIF(ISNULL(ABSoll), 0, ABSoll)");
    // One arg call fills both places of %1 in the piece.
    for (int m = 1; m <= 12; ++m)
        sql += QStringLiteral(" + IIF(ISNULL(Monat%1Soll), 0, Monat%1Soll)").arg(zweistellig(m));
    sql += QStringLiteral(" - IIF(ISNULL(ABHaben), 0, ABHaben)");
    for (int m = 1; m <= 12; ++m)
        sql += QStringLiteral(" - IIF(ISNULL(Monat%1Haben), 0, Monat%1Haben)").arg(zweistellig(m));
    sql += QStringLiteral(" AS Saldo, ") + KA + QStringLiteral(", ") + KW + F;
    return sql;
}

QString KontenListeSQL(int Jahr, const QString& KontoNr, bool Personen, bool Monate)
{
    QString sql;
    if (!Personen) {
        sql = QStringLiteral("SELECT Konten.*, ") + KA;
        if (Monate) {
            const Geschaeftsjahr gj = mandant().geschaeftsjahr();
            sql += QStringLiteral(",");
            for (int i = 1; i <= 12; ++i) {
                // Column i is the i-th month of the fiscal year, not of the calendar: in a year
                // starting in July, Monat01Soll holds July.
                const Zeitspanne monat = gj.monate(Jahr, i, i);
                // The expression of D in journalsql.cpp, compared with the outer row's
                // Konten.KontoNr, so it is worked out per account. A month without bookings for
                // the account gives Null, not 0.
                sql += QStringLiteral("(SELECT SUM(IIF(Ausgangskonto = Konten.KontoNr, IIF(EA, 0, Brutto), IIF(Gegenkonto = Konten.KontoNr, IIF(EA, Netto, 0), IIF(UStKonto = Konten.KontoNr, IIF(EA, UStBetrag, 0))))) FROM Journal WHERE ")
                    + zeitraumBedingung(monat) + QStringLiteral(") AS ") + FeldnameMonatSoll(i) + QStringLiteral(", ");
                // The credit side, as C has it. The trailing comma is needed: further columns
                // follow even after the twelfth month.
                sql += QStringLiteral("(SELECT SUM(IIF(Ausgangskonto = Konten.KontoNr, IIF(EA, Brutto, 0), IIF(Gegenkonto = Konten.KontoNr, IIF(EA, 0, Netto), IIF(UStKonto = Konten.KontoNr, IIF(EA, 0, UStBetrag))))) FROM Journal WHERE ")
                    + zeitraumBedingung(monat) + QStringLiteral(") AS ") + FeldnameMonatHaben(i) + QStringLiteral(", ");
            }
            periodeSetzen(gj.monate(Jahr, 12, 12));
            // Ties the opening values to the outer account and to the year. TOP 1 keeps each
            // subquery to a single value should a year have several rows; with no row the column
            // is Null.
            const QString Y = QStringLiteral(" FROM Kontenwerte WHERE Konten.KontoNr = Kontenwerte.KontoNr AND Buchungsjahr = ")
                + QString::number(Jahr);
            sql += QStringLiteral(" (SELECT TOP 1 ManuellerABWert") + Y + QStringLiteral(") AS ABManuell,")
                + QStringLiteral(" (SELECT TOP 1 ABSoll") + Y + QStringLiteral(") AS ABSoll,")
                + QStringLiteral(" (SELECT TOP 1 ABHaben") + Y + QStringLiteral(") AS ABHaben");
        }
        sql += QStringLiteral(" FROM Konten");
        // An empty KontoNr lists all accounts.
        if (!KontoNr.isEmpty()) sql += QStringLiteral(" WHERE KontoNr = ") + posting::sqlText(KontoNr);
        return sql;
    }

    // Joins several fields into three text blocks with a line break between them. Null parts
    // become empty texts, since one Null would wipe out the whole block; their breaks remain, so
    // each field keeps its line. The closing comma relies on OPKontoArtText, which is appended in
    // either case.
    sql = QStringLiteral(
        "SELECT Personenkonten.*, (IIF(ISNULL(OPKontoNr), '', OPKontoNr) + chr(13) + chr(13) + IIF(ISNULL(Suchname), '', Suchname)) AS Spalte1,"
        " (IIF(ISNULL(Adresse1), '', Adresse1) + chr(13) + IIF(ISNULL(Adresse2), '', Adresse2) + chr(13) + IIF(ISNULL(Adresse3), '', Adresse3)"
        " + chr(13) + IIF(ISNULL(Adresse4), '', Adresse4) + chr(13) + IIF(ISNULL(Adresse5), '', Adresse5)) AS Spalte2,"
        " (IIF(ISNULL(Telefon1), '', Telefon1) + chr(13) + IIF(ISNULL(Telefon2), '', Telefon2) + chr(13) + IIF(ISNULL(Telefax), '', Telefax)"
        " + chr(13) + IIF(ISNULL(Email), '', Email)) AS Spalte3, ");
    if (Monate) {
        const auto& p = programm();
        const Geschaeftsjahr gj = mandant().geschaeftsjahr();
        for (int i = 1; i <= 12; ++i) {
            // Common end of the debit and credit subqueries: it closes the IN list opened below
            // and ties the rows to the outer person account. OPKontoNr has to be qualified here
            // because both tables have it.
            const QString rest = QStringLiteral("), Brutto, 0))) FROM Journal WHERE ") + zeitraumBedingung(gj.monate(Jahr, i, i))
                + QStringLiteral(" AND (Journal.OPKontoNr = Personenkonten.OPKontoNr)) AS ");
            // The rule of P in journalsql.cpp written out again. Inside the subquery a bare
            // OPKontoNr means the one in Journal.
            sql += QStringLiteral("(SELECT SUM(IIF(NOT ISNULL(OPKontoNr) AND TRIM(OPKontoNr) <> '', IIF(OPKontoArt + OPVorgangsArt + OPZahlungsArt IN (")
                + p.OPSollArtenSQL + rest + FeldnameMonatSoll(i) + QStringLiteral(", ");
            sql += QStringLiteral("(SELECT SUM(IIF(NOT ISNULL(OPKontoNr) AND TRIM(OPKontoNr) <> '', IIF(OPKontoArt + OPVorgangsArt + OPZahlungsArt IN (")
                + p.OPHabenArtenSQL + rest + FeldnameMonatHaben(i) + QStringLiteral(", ");
        }
        periodeSetzen(gj.monate(Jahr, 12, 12));
    }
    // Whatever is neither 'K' nor 'L', Null included, is shown as 'Beides'.
    sql += QStringLiteral(" (IIF(OPKontoArt = 'K', 'Kunde', IIF(OPKontoArt = 'L', 'Lieferant', 'Beides'))) AS OPKontoArtText");
    sql += QStringLiteral(" FROM Personenkonten");
    if (!KontoNr.isEmpty()) sql += QStringLiteral(" WHERE OPKontoNr = ") + posting::sqlText(KontoNr);
    return sql;
}
