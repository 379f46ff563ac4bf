/*
 * Builds the SELECT texts for journal rows, account sheets, monthly sums and open-item balances,
 * and runs the sum queries whose result is wanted at once. Small functions return SQL expressions
 * for one account's debit or credit in a row; the public functions wrap them in column lists or
 * SUM and add joins and conditions. Bookings with split lines take their amounts from the joined
 * table instead of Journal. Where a query is run, its text goes through datenbankDerQuelle and
 * summenLesen, which hand back two money values. The expressions depend on each other: a change in
 * how a row is matched to an account must be made in all of them.
 */
#include "posting/journalsql.h"

#include "core/helfer.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "platform/db/fehler.h"
#include "platform/db/jetsql.h"
#include "platform/vb/konvertierung.h"
#include "platform/vb/zeichenketten.h"

namespace posting {

QString sqlText(const QString& text)
{
    return db::sql::literal(QVariant(text));
}

db::Database datenbankDerQuelle(int Quelle)
{
    // Sources 1 and 2 share one handle. An empty handle and a closed database both end in error
    // 3420 here, before a query is tried.
    db::Database d = Quelle != 0 ? mandant().VerbindungsDB : mandant().Hauptdatenbank;
    if (!d || !d.isOpen()) throw db::Fehler(3420);
    return d;
}

vb::Currency betrag(const QVariant& wert)
{
    const QVariant w = NullLeerZuNull(wert);
    return vb::CCur(w);
}

void summenLesen(db::Database datenbank, const QString& sql, vb::Currency& soll, vb::Currency& haben)
{
    // One row read once, no recordset set up for it: a balance per keystroke comes here.
    const db::ErsteZeile z = datenbank.ersteZeile(sql);
    // Read into locals first, so that an error while reading the second amount leaves both of the
    // caller's values as they were. A SUM over no rows still yields a row, with Nulls in it, and
    // betrag turns those into 0.
    vb::Currency s, h;
    if (z.vorhanden) {
        s = betrag(z.wert(QStringLiteral("Sollbetrag")));
        h = betrag(z.wert(QStringLiteral("Habenbetrag")));
    }
    soll = s;
    haben = h;
}

} // namespace posting

using posting::sqlText;

namespace {

// Debit amount of account K in one row; Null where K is none of the row's accounts.
QString D(const QString& K)
{
    // The first field that equals K wins, so a row naming K twice counts once. With Brutto 119,
    // Netto 100, UStBetrag 19 and EA true, Gegenkonto is debited 100 and UStKonto 19, while
    // Ausgangskonto gets 0 here and its 119 from C. The last IIF has no else part, which gives the
    // Null; SUM skips it.
    const QString k = sqlText(K);
    return QStringLiteral("IIF(Ausgangskonto = ") + k + QStringLiteral(", IIF(EA, 0, Brutto), IIF(Gegenkonto = ") + k
        + QStringLiteral(", IIF(EA, Netto, 0), IIF(UStKonto = ") + k + QStringLiteral(", IIF(EA, UStBetrag, 0))))");
}

// Credit counterpart of D, with the same order of fields and the EA branches swapped. For the same
// amounts and EA false, Ausgangskonto is debited 119 by D, and Gegenkonto is credited 100 and
// UStKonto 19 here, so both sides of a row agree. Change the two together.
QString C(const QString& K)
{
    const QString k = sqlText(K);
    return QStringLiteral("IIF(Ausgangskonto = ") + k + QStringLiteral(", IIF(EA, Brutto, 0), IIF(Gegenkonto = ") + k
        + QStringLiteral(", IIF(EA, 0, Netto), IIF(UStKonto = ") + k + QStringLiteral(", IIF(EA, 0, UStBetrag))))");
}

// Debit for a journal joined with its split lines: an ordinary booking goes through D, a split
// line brings its own Soll. A Null Soll fails the comparison and gives 0. K is not compared with
// the split line's KontoNr here, so which lines count is left to the query's WHERE.
QString DS(const QString& K)
{
    return QStringLiteral("IIF(NOT Splittbuchung,") + D(K) + QStringLiteral(" , IIF(Soll <> 0, Soll, 0))");
}

// Credit counterpart of DS, reading Haben of the split line.
QString CS(const QString& K)
{
    return QStringLiteral("IIF(NOT Splittbuchung,") + C(K) + QStringLiteral(" , IIF(Haben <> 0, Haben, 0))");
}

// Lists the other accounts of the row as seen from K, separated by commas. For Ausgangskonto 1200,
// Gegenkonto 4200 and UStKonto 1576, account 1200 gets "4200,1576", 4200 gets "1200,1576" and 1576
// gets "1200,4200". The comma is written only where UStKonto is filled; a row without K gets the
// empty text.
QString G(const QString& K)
{
    const QString k = sqlText(K);
    return QStringLiteral("IIF(Ausgangskonto = ") + k
        + QStringLiteral(", Gegenkonto + IIF(ISNULL(UStKonto) OR TRIM(UStKonto) = '', '', ',' + UStKonto), IIF(Gegenkonto = ")
        + k
        + QStringLiteral(", Ausgangskonto + IIF(ISNULL(UStkonto) OR TRIM(UStKonto) = '', '', ',' + UStKonto), IIF(UStkonto = ")
        + k + QStringLiteral(", Ausgangskonto + ',' + Gegenkonto, '')))");
}

// Where K stands in the row (KontoblattZeilenSQL): it must decide as D, C and G decide.
QString F(const QString& K)
{
    const QString k = sqlText(K);
    // The same blank test as in G: it separates 1 from 4 and 2 from 5. For K as Gegenkonto and a
    // UStKonto of '1576' the result is 5.
    const QString ohneUSt = QStringLiteral("(ISNULL(UStKonto) OR TRIM(UStKonto) = '')");
    return QStringLiteral("IIF(Ausgangskonto = ") + k + QStringLiteral(", IIF(") + ohneUSt + QStringLiteral(", 1, 4), IIF(Gegenkonto = ") + k
        + QStringLiteral(", IIF(") + ohneUSt + QStringLiteral(", 2, 5), IIF(UStkonto = ") + k + QStringLiteral(", 3, 0)))");
}

// Brutto of a row whose three joined OP codes are in the given list, else 0. The list goes into IN
// as it stands, so it must already be quoted and separated by commas. A Null among the codes makes
// the joined key Null, which matches nothing and gives 0.
QString P(const QString& liste)
{
    return QStringLiteral("IIF(NOT ISNULL(OPKontoNr) AND TRIM(OPKontoNr) <> '', IIF(OPKontoArt + OPVorgangsArt + OPZahlungsArt IN (")
        + liste + QStringLiteral("), Brutto, 0))");
}

// The side of an open item is decided by these two lists alone: a key in neither counts 0 on both
// sides, a key in both counts on both. They are read at each call, so a text follows the lists as
// they are when it is built.
QString PSoll() { return P(programm().OPSollArtenSQL); }
QString PHaben() { return P(programm().OPHabenArtenSQL); }

// Ends in a comma, so a column must follow. The year stands beside the month to keep equal months
// of different years apart, and whoever completes the text has to group by both.
const QString M = QStringLiteral("SELECT Format(Month(Belegdatum), '00') as Monat, Year(Belegdatum) as Jahr,");
// LEFT keeps bookings without split lines. A booking with three lines comes out as three rows,
// each repeating the Journal fields, which is why amounts of split bookings must come from Soll
// and Haben and not from Brutto.
const QString J1 = QStringLiteral(" LEFT JOIN Splittbuchungen ON Journal.LfdNr = Splittbuchungen.LfdNr");

// One row per booking with its debit and credit account side by side. EA true puts Gegenkonto with
// Netto on the debit side and Ausgangskonto with Brutto on the credit side; EA false swaps the
// sides. The two amounts differ by the tax, which stays in the Journal fields.
QString T2()
{
    return QStringLiteral("SELECT IIF(EA, Netto, Brutto) AS Sollbetrag, IIF(EA, Brutto, Netto) as Habenbetrag, "
                          "IIF(EA, Gegenkonto, Ausgangskonto) AS SollKto, IIF(NOT EA, Gegenkonto, Ausgangskonto) AS HabenKto, "
                          "Journal.* FROM Journal");
}

// T2 for a journal with split lines. A split line names its account only on the side where its
// amount is not 0 and leaves the other side's account empty. Its tax account and tax amount are
// blanked, since the joined row would otherwise repeat the booking's tax on each line.
QString T2S()
{
    return QStringLiteral(
               "SELECT IIF(NOT Splittbuchung, IIF(EA, Netto, Brutto), Soll) AS Sollbetrag, "
               "IIF(NOT Splittbuchung, IIF(EA, Brutto, Netto), Haben) as Habenbetrag, "
               "IIF(NOT Splittbuchung, IIF(EA, Gegenkonto, Ausgangskonto), IIF(NOT ISNULL(Soll) AND Soll <> 0, KontoNr, '')) AS SollKto, "
               "IIF(NOT Splittbuchung, IIF(NOT EA, Gegenkonto, Ausgangskonto), IIF(NOT ISNULL(Haben) AND Haben <> 0, KontoNr, '')) AS HabenKto, "
               "IIF(NOT Splittbuchung, Journal.Buchungstext, Splittbuchungen.Buchungstext) AS BuchungText, "
               "IIF(NOT Splittbuchung, UStKonto, '') AS UmsatzsteuerKto, IIF(NOT Splittbuchung, UStBetrag, 0) AS UmsatzsteuerBetrag, "
               "Journal.*, Splittbuchungen.* FROM Journal")
        + J1;
}

// Rows without an OPKontoNr stay in the result, with amounts of 0 and empty Sachkonten and
// OPVorgNr. Blank accounts are left out of Sachkonten along with their comma. OPArt shows the same
// joined key that P looks up.
QString T5()
{
    return QStringLiteral("SELECT ") + PSoll() + QStringLiteral(" AS Sollbetrag, ") + PHaben()
        + QStringLiteral(" AS Habenbetrag, IIF(NOT ISNULL(OPKontoNr) AND TRIM(OPKontoNr) <> '', Ausgangskonto + "
                         "IIF(ISNULL(GegenKonto) OR TRIM(GegenKonto) = '', '', ',' + Gegenkonto) +  "
                         "IIF(ISNULL(UStkonto) OR TRIM(UStKonto) = '', '', ',' + UStKonto), '')  AS Sachkonten, "
                         "IIF(NOT ISNULL(OPKontoNr) AND TRIM(OPKontoNr) <> '', OPVorgangsNr,  '') AS OPVorgNr, "
                         "(OPKontoArt + OPVorgangsArt + OPZahlungsart) AS OPArt, Journal.* FROM Journal");
}

} // namespace

// Art picks the form of the query; Monatlich matters only for 3 and 5, and Quelle is ignored for
// 0, 5 and 6. The texts end with their FROM clause, so condition, grouping and order can be
// appended. They do not restrict the rows to KontoNr: in the row form of 3, other accounts'
// ordinary bookings come with Null amounts. An unknown Art, or an unknown Quelle where it counts,
// gives an empty text.
QString JournalSQL(int Art, const QString& KontoNr, bool Monatlich, int Quelle)
{
    const bool normal = Quelle == 0 || Quelle == 2;
    const bool splitt = Quelle == 1;
    const QString& K = KontoNr;
    switch (Art) {
    case 0:
        return QStringLiteral("SELECT * FROM Journal");
    case 1:
        if (normal) return QStringLiteral("SELECT * FROM Journal");
        if (splitt) return QStringLiteral("SELECT * FROM Journal") + J1;
        return QString();
    case 2:
        if (normal) return T2();
        if (splitt) return T2S();
        return QString();
    case 3:
        if (Monatlich) {
            if (normal)
                return M + QStringLiteral(" SUM(") + D(K) + QStringLiteral(") AS Sollbetrag, SUM(") + C(K)
                    + QStringLiteral(") AS Habenbetrag FROM Journal");
            if (splitt)
                return M + QStringLiteral(" SUM(") + DS(K) + QStringLiteral(") AS Sollbetrag, SUM(") + CS(K)
                    + QStringLiteral(") AS Habenbetrag FROM Journal") + J1;
            return QString();
        }
        if (normal)
            return QStringLiteral("SELECT ") + D(K) + QStringLiteral(" AS Sollbetrag, ") + C(K)
                + QStringLiteral(" AS Habenbetrag, ") + G(K) + QStringLiteral(" AS Gegenkonten, Journal.* FROM Journal");
        // Both tables have a Buchungstext, so the name has to be qualified. Split rows carry the
        // fixed mark 'SSSS' in place of counter accounts.
        if (splitt)
            return QStringLiteral("SELECT ") + DS(K) + QStringLiteral(" AS Sollbetrag, ") + CS(K)
                + QStringLiteral(" AS Habenbetrag, IIF(NOT Splittbuchung, Journal.Buchungstext, Splittbuchungen.Buchungstext) AS BuchungText, IIF(NOT Splittbuchung, ")
                + G(K) + QStringLiteral(", 'SSSS') AS Gegenkonten, Journal.*, Splittbuchungen.* FROM Journal") + J1;
        return QString();
    case 4:
        if (normal)
            return QStringLiteral("SELECT SUM(") + D(K) + QStringLiteral(") AS Sollbetrag, SUM(") + C(K)
                + QStringLiteral(") AS Habenbetrag FROM Journal");
        if (splitt)
            return QStringLiteral("SELECT SUM(") + DS(K) + QStringLiteral(") AS Sollbetrag, SUM(") + CS(K)
                + QStringLiteral(") AS Habenbetrag FROM Journal") + J1;
        return QString();
    case 5:
        if (Monatlich)
            return M + QStringLiteral(" SUM(") + PSoll() + QStringLiteral(") AS Sollbetrag, SUM(") + PHaben()
                + QStringLiteral(") AS Habenbetrag FROM Journal");
        return T5();
    case 6:
        return QStringLiteral("SELECT SUM(") + PSoll() + QStringLiteral(") AS Sollbetrag, SUM(") + PHaben()
            + QStringLiteral(") AS Habenbetrag FROM Journal");
    default:
        return QString();
    }
}

QString KontoblattZeilenSQL(const QString& KontoNr)
{
    // There is no WHERE: rows that do not name the account come too, with KontoFeld 0, unless the
    // caller's condition drops them.
    return QStringLiteral("SELECT ") + F(KontoNr)
        + QStringLiteral(" AS KontoFeld, Journal.EA, Journal.Brutto, Journal.Netto, Journal.UStBetrag, Journal.LfdNr, Journal.Belegdatum, "
                         "Journal.Belegnummer, Journal.Buchungstext, Journal.Ausgangskonto, Journal.Gegenkonto, Journal.UStKonto FROM Journal");
}

// Has three outcomes. Without Gesamt it returns the query by month, unrun, and leaves Soll and
// Haben alone. With Gesamt it runs the query and either fills Soll and Haben and returns the text,
// or returns the balance itself as text. Art -1 means a person account; no other value of Art
// makes a difference.
QString MonatssummenSQL(const QString& KontoNr, int Art, bool Gesamt, const QDate& VonDatum, const QDate& BisDatum,
                        bool SollHabenZurueck, vb::Currency& Soll, vb::Currency& Haben, const QString& Bedingung,
                        int Quelle)
{
    QString sql = QStringLiteral("SELECT");
    if (!Gesamt) sql += QStringLiteral(" Month(Belegdatum) AS Monat,");
    if (Art == -1)
        sql += QStringLiteral(" SUM(") + PSoll() + QStringLiteral(") AS Sollbetrag, SUM(") + PHaben()
            + QStringLiteral(") AS Habenbetrag");
    else if (Quelle == 1)
        sql += QStringLiteral(" SUM(") + DS(KontoNr) + QStringLiteral(") AS Sollbetrag, SUM(") + CS(KontoNr)
            + QStringLiteral(") AS Habenbetrag");
    else
        sql += QStringLiteral(" SUM(") + D(KontoNr) + QStringLiteral(") AS Sollbetrag, SUM(") + C(KontoNr)
            + QStringLiteral(") AS Habenbetrag");
    sql += QStringLiteral(" FROM Journal");
    // Person accounts are summed from Brutto, which the join would count once per split line, so
    // they go without it even for source 1.
    if (Art != -1 && Quelle == 1) sql += J1;
    sql += QStringLiteral(" WHERE (Belegdatum BETWEEN ") + SQLDatum(VonDatum) + QStringLiteral(" AND ")
        + SQLDatum(BisDatum) + QStringLiteral(")");
    // A ledger account is looked for in all account fields of the row at once; the split line's
    // KontoNr exists only when the join was added above.
    if (Art == -1)
        sql += QStringLiteral(" AND (OPKontoNr = ") + sqlText(KontoNr) + QStringLiteral(")");
    else
        sql += QStringLiteral(" AND (") + sqlText(KontoNr) + QStringLiteral(" IN(Ausgangskonto, Gegenkonto, UStKonto")
            + (Quelle == 1 ? QStringLiteral(",KontoNr") : QString()) + QStringLiteral("))");
    // The brackets keep an OR inside the condition from escaping the date and account limits.
    if (!Bedingung.isEmpty()) sql += QStringLiteral(" AND (") + Bedingung + QStringLiteral(")");
    if (!Gesamt) {
        // Grouped by month number alone, so the range must stay within twelve months: January of
        // two years would fall into one sum.
        sql += QStringLiteral(" GROUP BY Month(Belegdatum)");
        return sql;
    }

    vb::Currency s, h;
    posting::summenLesen(posting::datenbankDerQuelle(Quelle), sql, s, h);
    if (SollHabenZurueck) {
        Soll = s;
        Haben = h;
        return sql;
    }
    // Debit less credit: 500 against 119 gives 381, and a credit balance is negative. Soll and
    // Haben are not touched on this path.
    return vb::Str(s - h);
}

// With NurSQL the text is returned unrun and Soll and Haben stay as they are; otherwise they are
// filled from the client database and the result is empty. Gruppiert belongs with NurSQL, since a
// run takes over the first row only, which would be a single account's sums.
QString OPSaldenSQL(const QString& OPKontoNr, const QString& OPHausvorgang, bool Gruppiert, bool NurSQL,
                    const QDate& VonDatum, const QDate& BisDatum, vb::Currency& Soll, vb::Currency& Haben,
                    const QString& Bedingung, bool Neu)
{
    QString sql = QStringLiteral("SELECT");
    if (Gruppiert)
        sql += QStringLiteral(" OPKontoNr, (SELECT Suchname FROM Personenkonten WHERE Personenkonten.OPKontoNr = Journal.OPKontoNr) AS Suchname,");
    sql += QStringLiteral(" SUM(") + PSoll() + QStringLiteral(") AS Sollbetrag, SUM(") + PHaben()
        + QStringLiteral(") AS Habenbetrag FROM Journal WHERE (Belegdatum BETWEEN ") + SQLDatum(VonDatum)
        + QStringLiteral(" AND ") + SQLDatum(BisDatum) + QStringLiteral(")");
    if (!OPKontoNr.isEmpty()) sql += QStringLiteral(" AND (OPKontoNr = ") + sqlText(OPKontoNr) + QStringLiteral(")");
    if (!Bedingung.isEmpty()) sql += QStringLiteral(" AND (") + Bedingung + QStringLiteral(")");
    sql += QStringLiteral(" AND OPZahlungsart = ") + (Neu ? QStringLiteral("'N'") : QStringLiteral("'Z'"));
    // Compared in every case: unlike OPKontoNr and Bedingung, an empty OPHausvorgang does not lift
    // the restriction.
    sql += QStringLiteral(" AND OPHausvorgang = ") + sqlText(OPHausvorgang);
    if (Gruppiert) sql += QStringLiteral(" GROUP BY OPKontoNr ORDER BY OPKontoNr");
    if (NurSQL) return sql;

    posting::summenLesen(posting::datenbankDerQuelle(0), sql, Soll, Haben);
    return QString();
}

// Pads the month to two digits: 3 gives "Monat03Soll". KontenSaldenSQL spells the same field names
// itself, so both must keep this form.
QString FeldnameMonatSoll(int Monat)
{
    return QStringLiteral("Monat%1Soll").arg(Monat, 2, 10, QLatin1Char('0'));
}

QString FeldnameMonatHaben(int Monat)
{
    return QStringLiteral("Monat%1Haben").arg(Monat, 2, 10, QLatin1Char('0'));
}
