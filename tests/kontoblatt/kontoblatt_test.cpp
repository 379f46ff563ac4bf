// The account sheet's rows and balances over a generated journal, checked against sums computed
// here from the same rows; a small fixed journal printed as text against stored files.
#include "mandantfixture.h"

#include "core/zeitraum.h"
#include "kontoblatt/kontoblatt.h"
#include "platform/db/fehler.h"
#include "platform/db/jetsql.h"
#include "platform/db/workspace.h"
#include "platform/vb/konvertierung.h"
#include "posting/journalsql.h"
#include "support/golden.h"

#include <sqlite3.h>
#include "support/pfade.h"

using namespace kontoblatt;

namespace {

// Books journals into a client database and compares the account sheet with figures worked out
// here. erzeugen makes a repeatable journal, schreiben stores it, seiten says which sides an
// account gets, and pruefen compares rows and balances for each period. The sheet itself is built
// in steps: BuchungenAbfrage makes the query, SaldenErmitteln the balances, and ZeilenLesen the
// rows, whose running balance starts at the Vorsaldo passed in. Further tests cover row order,
// agreement with the journal query, quoting, stored text sheets, period dates, names and account
// ranges.
const QString kErwartet = testpfade::quelle(u"/tests/kontoblatt/erwartet/");
// The codes are split by the side they book on. schreiben stores their three letters in separate
// fields, so KRN becomes K, R and N.
const QStringList kSoll = {"KRN", "LRZ", "KGZ", "LGN", "LAN", "KAZ"};
const QStringList kHaben = {"KRZ", "LRN", "KGN", "LGZ", "KAN", "LAZ"};

struct Teil {
    QString konto;
    double soll = 0, haben = 0;
};
// Once teile is filled, seiten goes by the parts alone and ignores the three account fields of the
// journal row.
struct Buchung : JournalZeile {
    std::vector<Teil> teile;   // split lines, only in the bookkeeping link database
};

// Amounts are added and compared in the whole-number form of Currency. Sums of doubles would drift
// and make exact comparisons fail.
qint64 c(double d) { return vb::Currency::fromDouble(d).raw(); }

// The side rule written out once more: the debit and credit rows account k gets from a booking.
std::vector<std::pair<qint64, qint64>> seiten(const Buchung& b, const QString& k, bool op)
{
    // A person account sees the gross amount of its own items, whatever the ledger accounts are.
    // An item whose code is in neither list still gives a row, with zero on both sides.
    if (op) {
        if (b.OPKontoNr != k) return {};
        if (kSoll.contains(b.OPArt)) return {{c(b.Brutto), 0}};
        if (kHaben.contains(b.OPArt)) return {{0, c(b.Brutto)}};
        return {{0, 0}};
    }
    // Each part on the account gives a row of its own, so one split booking can appear several
    // times, or not at all if no part names the account.
    if (!b.teile.empty()) {
        std::vector<std::pair<qint64, qint64>> r;
        for (const auto& t : b.teile)
            if (t.konto == k) r.push_back({c(t.soll), c(t.haben)});
        return r;
    }
    // The order of the three tests is a rule: an account that stands on several sides counts once,
    // at the first match. With EA false, Brutto 119, Netto 100 and UStBetrag 19, the Ausgangskonto
    // gets 119 debit, the Gegenkonto 100 credit and the UStKonto 19 credit; with EA true the sides
    // are exchanged.
    if (b.Ausgangskonto == k) return {b.EA ? std::pair{0LL, c(b.Brutto)} : std::pair{c(b.Brutto), 0LL}};
    if (b.Gegenkonto == k) return {b.EA ? std::pair{c(b.Netto), 0LL} : std::pair{0LL, c(b.Netto)}};
    if (b.UStKonto == k) return {b.EA ? std::pair{c(b.UStBetrag), 0LL} : std::pair{0LL, c(b.UStBetrag)}};
    return {};
}

std::vector<Buchung> erzeugen(int anzahl, bool mitTeilen)
{
    // A fixed seed gives the same journal on each run, so a failure can be repeated.
    quint32 x = 4711;
    // A congruential generator on unsigned numbers, where overflow wraps around as defined. The
    // low eight bits are dropped because they repeat after short cycles. The comma operator
    // updates x first and then draws from the new value. The rows depend on the sequence of draws,
    // so one more call anywhere changes what follows.
    auto bis = [&](int n) { return x = x * 1103515245u + 12345u, int(((x >> 8) & 0xFFFFFF) % quint32(n)); };
    const QStringList codes = kSoll + kHaben;
    std::vector<Buchung> r;
    for (int i = 0; i < anzahl; ++i) {
        Buchung b;
        b.LfdNr = i + 1;
        // Days 0 to 559 reach from 1 November 2019 to 13 May 2021. That leaves bookings before,
        // within and after a fiscal year starting in April 2020.
        b.Belegdatum = QDate(2019, 11, 1).addDays(bis(560));
        b.Ausgangskonto = bis(2) ? QStringLiteral("1000") : QStringLiteral("1200");
        b.Gegenkonto = bis(2) ? QStringLiteral("4400") : QStringLiteral("8400");
        b.EA = bis(2);
        // Gives whole cents from 0.01 to 500.00, so no booking is zero.
        b.Brutto = (bis(50000) + 1) / 100.0;
        if (bis(2)) {
            b.UStKonto = QStringLiteral("1776");
            // The net amount is rounded to the cent and the tax is taken as the remainder, so both
            // add up to the gross amount: 100.00 gives 84.03 and 15.97.
            b.Netto = std::round(b.Brutto / 1.19 * 100) / 100;
            b.UStBetrag = std::round((b.Brutto - b.Netto) * 100) / 100;
        } else {
            b.Netto = b.Brutto;
        }
        if (bis(3) == 0) {
            b.OPKontoNr = QStringLiteral("10001");
            b.OPVorgangsNr = QStringLiteral("V%1").arg(bis(9));
            b.OPArt = codes[bis(int(codes.size()))];
        }
        // The draw happens only with mitTeilen set, so the journals with and without parts go
        // different ways from here on, although they share the seed.
        if (mitTeilen && bis(4) == 0) {
            // Half the gross amount, rounded to the cent; the second credit part takes the rest,
            // so debit and credit agree. Where the Gegenkonto is 4400 as well, that account gets
            // two parts of one booking.
            const double h = std::round(b.Brutto * 50) / 100;
            b.teile = {{b.Gegenkonto, 0, h}, {QStringLiteral("4400"), 0, b.Brutto - h}, {b.Ausgangskonto, b.Brutto, 0}};
        }
        r.push_back(b);
    }
    return r;
}

void schreiben(db::Database d, const std::vector<Buchung>& zeilen, bool teilFeld)
{
    using db::sql::literal;
    // An empty account is stored as Null and not as empty text.
    auto t = [](const QString& s) { return s.isEmpty() ? QStringLiteral("Null") : literal(s); };
    for (const auto& z : zeilen) {
        // Padding to three characters lets each letter be taken by position. Without a code, the
        // three fields become Null.
        const QString art = z.OPArt.leftJustified(3);
        auto buchstabe = [&](int i) { return z.OPArt.isEmpty() ? QStringLiteral("Null") : literal(art.mid(i, 1)); };
        // Each arg call fills the lowest marker left, so the calls must follow the order of the
        // column list: the optional column name first, then the number, then the literals. The
        // amounts and the OP fields are appended afterwards.
        QString sql = QStringLiteral("INSERT INTO Journal (LfdNr, Belegdatum, Belegnummer, Buchungstext, Ausgangskonto, Gegenkonto, UStKonto, "
                                     "Brutto, Netto, UStBetrag, EA, OPKontoNr, OPVorgangsNr, OPKontoArt, OPVorgangsArt, OPZahlungsArt%1) "
                                     "VALUES (%2, %3, %4, %5, %6, %7, %8, ")
                          .arg(teilFeld ? QStringLiteral(", Splittbuchung") : QString())
                          .arg(z.LfdNr)
                          .arg(literal(z.Belegdatum), literal(QStringLiteral("B%1").arg(z.LfdNr)), literal(QStringLiteral("Buchung %1").arg(z.LfdNr)),
                               t(z.Ausgangskonto), t(z.Gegenkonto), t(z.UStKonto));
        sql += QStringList{literal(z.Brutto), literal(z.Netto), literal(z.UStBetrag), z.EA ? QStringLiteral("True") : QStringLiteral("False"),
                           t(z.OPKontoNr), t(z.OPVorgangsNr), buchstabe(0), buchstabe(1), buchstabe(2)}
                   .join(QStringLiteral(", "));
        // The flag must agree with the parts written below. Those are stored whenever teile is
        // filled, whatever teilFeld says, so a journal with parts has to be written with teilFeld
        // set.
        if (teilFeld) sql += z.teile.empty() ? QStringLiteral(", False") : QStringLiteral(", True");
        d.Execute(sql + QLatin1Char(')'), db::dbFailOnError);
        int zeile = 0;
        for (const auto& sp : z.teile)
            d.Execute(QStringLiteral("INSERT INTO Splittbuchungen (LfdNr, LfdZeile, KontoNr, Soll, Haben, Buchungstext) VALUES (%1, %2, %3, %4, %5, 'Teil')")
                          .arg(z.LfdNr)
                          .arg(++zeile)
                          .arg(literal(sp.konto), literal(sp.soll), literal(sp.haben)),
                      db::dbFailOnError);
    }
}

class KontoblattTest : public MandantTest {
protected:
    db::Database verbindung(int art)
    {
        db::Database v = verbindungAnlegen(art);
        // schreiben numbers the parts in LfdZeile, and this adds the column to a link database of
        // kind 1 for it.
        if (art == 1) v.Execute(QStringLiteral("ALTER TABLE Splittbuchungen ADD COLUMN LfdZeile LONG"), db::dbFailOnError);
        return v;
    }

    // The year is fixed at 2020. The link kind and the start month are read at the time of the
    // call, so a test must set both beforehand.
    Auswahl auswahl(const QString& konto, bool op, bool extern_, int code)
    {
        Auswahl a;
        a.KontoNr = konto;
        a.OPModus = op;
        a.ExterneKonten = extern_;
        a.Verbindungsart = mandant().Verbindungsart;
        std::tie(a.Von, a.Bis) = ZeitraumDaten(code, 2020, mandant().GeschaeftsjahrStartmonat);
        return a;
    }

    // Every period code: rows in date order with their sides, AB, carry-forward and span sums.
    void pruefen(const std::vector<Buchung>& j, const QString& k, bool op, bool extern_, qint64 abSaldo)
    {
        int mitVortrag = 0;
        // Code 0 is the whole fiscal year, 1 to 12 are its months and 13 to 16 its quarters.
        for (int code = 0; code <= 16; ++code) {
            SCOPED_TRACE(QStringLiteral("%1 Zeitraum %2").arg(k).arg(code).toStdString());
            const Auswahl a = auswahl(k, op, extern_, code);
            const Abfrage q = BuchungenAbfrage(a);
            const Salden s = SaldenErmitteln(a, q);
            const QList<Zeile> zeilen = ZeilenLesen(q, false, op, s.Vorsaldo());

            const QDate fjBeginn = Geschaeftsjahr(mandant().GeschaeftsjahrStartmonat).beginn(2020);
            qint64 vortrag = 0, umsatz = 0;
            std::vector<std::tuple<QDate, int, qint64, qint64>> erwartet;
            for (const auto& b : j) {
                for (const auto& [soll, haben] : seiten(b, k, op)) {
                    // A ledger account begins each fiscal year with its opening balance, so
                    // earlier bookings are left out of the carry-forward; a person account carries
                    // everything before the period. With a year starting in April, a booking of 20
                    // March 2020 counts for 10001 but not for 4400.
                    if (b.Belegdatum < a.Von && (op || b.Belegdatum >= fjBeginn)) vortrag += soll - haben;
                    if (b.Belegdatum >= a.Von && b.Belegdatum <= a.Bis) {
                        umsatz += soll - haben;
                        erwartet.emplace_back(b.Belegdatum, b.LfdNr, soll, haben);
                    }
                }
            }
            // Sorted by day, then number. The stable sort keeps the parts of one split booking,
            // which are equal in both, in the order they were stored in.
            std::stable_sort(erwartet.begin(), erwartet.end(),
                             [](const auto& x, const auto& y) { return std::tie(std::get<0>(x), std::get<1>(x)) < std::tie(std::get<0>(y), std::get<1>(y)); });
            EXPECT_EQ(s.ABSaldo().raw(), abSaldo);
            EXPECT_EQ(s.Vorsaldo().raw(), abSaldo + vortrag);
            EXPECT_EQ(s.Umsatz().raw(), umsatz);
            EXPECT_EQ(s.Neusaldo().raw(), abSaldo + vortrag + umsatz);
            // Must stop the test here on a difference, as the loop below uses the same index for
            // both lists.
            ASSERT_EQ(zeilen.size(), qsizetype(erwartet.size()));
            // The running balance starts at opening balance plus carry-forward and adds debit
            // minus credit per row, so the last row has to arrive at the Neusaldo.
            qint64 laufend = abSaldo + vortrag;
            for (int i = 0; i < zeilen.size(); ++i) {
                const auto& [datum, lfd, soll, haben] = erwartet[i];
                laufend += soll - haben;
                EXPECT_EQ(zeilen[i].Belegdatum, datum);
                EXPECT_EQ(zeilen[i].LfdNr, lfd);
                EXPECT_EQ(zeilen[i].Soll.raw(), soll);
                EXPECT_EQ(zeilen[i].Haben.raw(), haben);
                EXPECT_EQ(zeilen[i].Saldo.raw(), laufend);
            }
            if (!zeilen.isEmpty()) { EXPECT_EQ(zeilen.last().Saldo, s.Neusaldo()); }
            // Counts the periods that really test something. Zero carry-forward or zero turnover
            // would hide an error in either sum.
            if (vortrag != 0 && umsatz != 0) ++mitVortrag;
        }
        EXPECT_GE(mitVortrag, 3) << "the fixture must move the account before and within most periods";
    }
};

} // namespace

TEST_F(KontoblattTest, LedgerAndPersonAccountsOverEveryPeriod)
{
    // The start month has to be set before pruefen, which derives the period dates and the start
    // of the year from it.
    fiskaljahrAb(4);
    const auto j = erzeugen(180, false);
    schreiben(datenbank(), j, false);
    ausfuehren(QStringLiteral("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben) VALUES ('4400', 2020, 500, 20)"));
    ausfuehren(QStringLiteral("INSERT INTO Personenkonten (OPKontoNr, Suchname, ABSoll, ABHaben) VALUES ('10001', 'Huber', 100, 0)"));
    // The opening balance is debit minus credit, here 500 - 20 = 480. 1776 has no row in
    // Kontenwerte and opens at zero, and the person account takes its 100 from Personenkonten.
    pruefen(j, "4400", false, false, c(480));
    pruefen(j, "1776", false, false, 0);
    pruefen(j, "10001", true, false, c(100));
}

TEST_F(KontoblattTest, SplitBookingsOfTheLinkedBookkeeping)
{
    db::Database v = verbindung(1);
    const auto j = erzeugen(120, true);
    schreiben(v, j, true);
    // The opening balance is stored in the link database too. 0 - 75.25 makes it negative, that
    // is, a credit balance.
    v.Execute(QStringLiteral("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben) VALUES ('4400', 2020, 0, 75.25)"), db::dbFailOnError);
    pruefen(j, "4400", false, true, -c(75.25));
}

TEST_F(KontoblattTest, ExternalAccountsWithoutLinkReadTheClientJournal)
{
    // "Externe Konten" with no link database open: the client's own bookings, never an error.
    EXPECT_EQ(Quelle(false, true, 0), 0);
    // The layout name keeps Extern and the link number 0 even though the bookings come from the
    // client's own journal.
    EXPECT_EQ(LayoutName(false, false, true, 0), "KontoblattBuchungenExtern0");
    buchen({.LfdNr = 1, .Belegdatum = QDate(2020, 3, 1), .Ausgangskonto = "1000", .Gegenkonto = "4400", .Brutto = 10, .Netto = 10});
    Auswahl a = auswahl("4400", false, true, 0);
    const Abfrage q = BuchungenAbfrage(a);
    EXPECT_EQ(q.quelle, 0);
    EXPECT_EQ(ZeilenLesen(q, false, false, {}).size(), 1);
}

TEST_F(KontoblattTest, FilterAndSearchNarrowOnlyTheSpan)
{
    buchen({.LfdNr = 1, .Belegdatum = QDate(2020, 1, 5), .Ausgangskonto = "1000", .Gegenkonto = "4400", .Brutto = 7, .Netto = 7});
    buchen({.LfdNr = 2, .Belegdatum = QDate(2020, 2, 5), .Ausgangskonto = "1000", .Gegenkonto = "4400", .Brutto = 10, .Netto = 10});
    buchen({.LfdNr = 3, .Belegdatum = QDate(2020, 2, 6), .Ausgangskonto = "1000", .Gegenkonto = "4400", .Brutto = 20, .Netto = 20});
    Auswahl a = auswahl("4400", false, false, 2);
    // The search applies within the period and not to the carry-forward. Booking 1 is below 15 and
    // still carries -7; in February booking 2 drops out and booking 3 gives -20, which makes -27
    // in the end.
    a.Suche = QStringLiteral("Brutto > 15");
    const Abfrage q = BuchungenAbfrage(a);
    const Salden s = SaldenErmitteln(a, q);
    EXPECT_EQ(s.Vorsaldo(), geld(-7));
    EXPECT_EQ(s.Umsatz(), geld(-20));
    EXPECT_EQ(s.Neusaldo(), geld(-27));
    ASSERT_EQ(ZeilenLesen(q, false, false, s.Vorsaldo()).size(), 1);
}

TEST_F(KontoblattTest, AChosenSortKeepsTheStandardOrderWithinEqualKeys)
{
    const auto j = erzeugen(180, false);
    schreiben(datenbank(), j, false);
    Auswahl a = auswahl("4400", false, false, 0);
    // Sorts by month alone, so many rows share a key and their order among each other has to come
    // from day and number.
    a.Sortierung = QStringLiteral("Month(Belegdatum) DESC");
    const Abfrage q = BuchungenAbfrage(a);
    const Salden s = SaldenErmitteln(a, q);
    const QList<Zeile> zeilen = ZeilenLesen(q, false, false, s.Vorsaldo());
    // Guards against a loop that compares next to nothing.
    ASSERT_GT(zeilen.size(), 20);
    for (qsizetype i = 1; i < zeilen.size(); ++i) {
        const Zeile &v = zeilen[i - 1], &z = zeilen[i];
        // Negating the month turns the descending order into an ascending one, so the whole key
        // can be compared with less-than. Being strict, the comparison also fails on a row that
        // appears twice.
        const auto schluessel = [](const Zeile& x) { return std::tuple(-x.Belegdatum.month(), x.Belegdatum, x.LfdNr); };
        EXPECT_LT(schluessel(v), schluessel(z)) << "row " << i;
        // The running balance follows the order shown, not the order of the dates.
        EXPECT_EQ(z.Saldo, v.Saldo + z.Soll - z.Haben);
    }
    EXPECT_EQ(zeilen.last().Saldo, s.Neusaldo());
}

TEST_F(KontoblattTest, RowsOfEveryAccountFieldMergeByDayThenNumber)
{
    // Entered out of number order, one booking with the account on two sides: each row once, by
    // day and number, whatever order the account fields' indexes hand them on in.
    buchen({.LfdNr = 5, .Belegdatum = QDate(2020, 3, 1), .Ausgangskonto = "4400", .Gegenkonto = "1000", .Brutto = 5, .Netto = 5});
    buchen({.LfdNr = 3, .Belegdatum = QDate(2020, 3, 1), .Ausgangskonto = "1000", .Gegenkonto = "4400", .Brutto = 3, .Netto = 3});
    buchen({.LfdNr = 1, .Belegdatum = QDate(2020, 3, 2), .Ausgangskonto = "1000", .Gegenkonto = "8400", .UStKonto = "4400", .Brutto = 11.9, .Netto = 10, .UStBetrag = 1.9});
    buchen({.LfdNr = 4, .Belegdatum = QDate(2020, 2, 1), .Ausgangskonto = "4400", .Gegenkonto = "4400", .Brutto = 4, .Netto = 4});
    buchen({.LfdNr = 2, .Belegdatum = QDate(2020, 3, 1), .Ausgangskonto = "1000", .Gegenkonto = "4400", .Brutto = 2, .Netto = 2});
    const Auswahl a = auswahl("4400", false, false, 0);
    // Builds query, balances and rows afresh on each call, so it can be used again after the
    // journal has been changed. It checks the running balance on the way and hands back just the
    // order.
    auto lfdNrn = [&] {
        const Abfrage q = BuchungenAbfrage(a);
        const Salden s = SaldenErmitteln(a, q);
        const QList<Zeile> zeilen = ZeilenLesen(q, false, false, s.Vorsaldo());
        QList<int> n;
        vb::Currency saldo = s.Vorsaldo();
        for (const Zeile& z : zeilen) {
            n << z.LfdNr;
            saldo = saldo + z.Soll - z.Haben;
            EXPECT_EQ(z.Saldo, saldo) << z.LfdNr;
        }
        EXPECT_EQ(saldo, s.Neusaldo());
        return n;
    };
    // Number 4 is the February booking and appears once although 4400 stands on both its sides. 2,
    // 3 and 5 share 1 March and follow by number, and 1 comes last because it is a day later.
    EXPECT_EQ(lfdNrn(), (QList<int>{4, 2, 3, 5, 1}));

    // A stored time of day sorts after the plain day in the database: that order holds.
    ASSERT_EQ(sqlite3_exec(datenbank().sqliteHandle(), "UPDATE Journal SET Belegdatum = '2020-03-01 10:00:00' WHERE LfdNr = 2", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(lfdNrn(), (QList<int>{4, 3, 5, 2, 1}));
}

TEST_F(KontoblattTest, RowsSayWhatTheJournalQuerySays)
{
    // The sheet works out the amounts and "Gegenkonten" itself; the journal query (the one the
    // print and the search list use) lets SQL compute them. Odd rows must agree to the letter:
    // Null parts, a blank or spaced VAT account, the account on two sides, other letter case,
    // Null or text where numbers belong, Yes stored as -1, texts beyond ASCII.
    const char* zeilen[] = {
        "(1, '2020-01-02', 'A1', 'ohne USt', '4400', '1000', NULL, 10, 10, 0, 0)",
        "(2, '2020-01-03', 'A2', 'leere USt', '4400', '1000', '   ', 11, 11, 0, 1)",
        "(3, '2020-01-04', 'Bü3', 'Müll & Co', '4400', 'Bär', '1776', 11.9, 10, 1.9, 0)",
        "(4, '2020-01-05', NULL, NULL, '1000', '4400', '', 12, 12, 0, 1)",
        "(5, '2020-01-06', 'A5', 'Vorsteuer', '1200', '4400', '1576', 23.8, 20, 3.8, 1)",
        "(6, '2020-01-07', 'A6', 'nur USt', '1000', NULL, '4400', 5, 4, 1, 0)",
        "(7, '2020-01-08', 'A7', 'zwei Seiten', '4400', '4400', '1776', 7, 6, 1, 1)",
        "(8, '2020-01-09', 'A8', 'klein', '1000', 'ab1', NULL, 8, 8, 0, 0)",
        "(9, '2020-01-10', 'A9', 'EA -1', '4400', '1000', NULL, 9, 9, 0, -1)",
        "(10, '2020-01-11', 'A10', 'Brutto Null', NULL, '4400', '1776', NULL, 10.5, NULL, 0)",
        "(11, '2020-01-12', 11, 'Zahl als Nummer', '1000', '4400', NULL, '13.25', '13.25', 0, 1)",
        "(12, '2020-01-13', 'A12', 'ganz', '4400', '1000', NULL, 100, 100, 0, 0)",
    };
    for (const char* z : zeilen) {
        // Inserted through SQLite directly, so the database layer has no chance to convert or
        // refuse the odd values.
        const QByteArray sql = QByteArray("INSERT INTO Journal (LfdNr, Belegdatum, Belegnummer, Buchungstext, Ausgangskonto, Gegenkonto, "
                                          "UStKonto, Brutto, Netto, UStBetrag, EA) VALUES ")
            + z;
        ASSERT_EQ(sqlite3_exec(datenbank().sqliteHandle(), sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << z;
    }
    // AB1 stands in the journal only as ab1, in row 8. As each account must yield at least one
    // row, this demands a match regardless of letter case.
    for (const QString konto : {"4400", "1776", "AB1", "1000"}) {
        SCOPED_TRACE(konto.toStdString());
        const Abfrage q = BuchungenAbfrage(auswahl(konto, false, false, 0));
        const QList<Zeile> blatt = ZeilenLesen(q, false, false, {});
        // Opens the very query the sheet was read from and walks it in step with the sheet's rows,
        // so the order is compared as well.
        db::Recordset rs = datenbank().OpenRecordset(q.sql, db::dbOpenSnapshot);
        auto text = [&](const char* feld) {
            const QVariant v = rs.Fields(QString::fromLatin1(feld)).Value();
            // CStr does not accept Null in VB, so Null is turned into empty text first, which is
            // also what the sheet is expected to give.
            return vb::IsNull(v) ? QString() : vb::CStr(v);
        };
        qsizetype i = 0;
        for (; !rs.Eof(); rs.MoveNext(), ++i) {
            // Stops before reading past the sheet's last row. The opposite case, a sheet with too
            // many rows, is caught by the count after the loop.
            ASSERT_LT(i, blatt.size());
            const Zeile& z = blatt[i];
            EXPECT_EQ(z.LfdNr, vb::CLng(rs.Fields(QStringLiteral("LfdNr")).Value()));
            EXPECT_EQ(z.Soll, posting::betrag(rs.Fields(QStringLiteral("Sollbetrag")).Value())) << z.LfdNr;
            EXPECT_EQ(z.Haben, posting::betrag(rs.Fields(QStringLiteral("Habenbetrag")).Value())) << z.LfdNr;
            EXPECT_EQ(z.text(Zeile::Gegenkonten), text("Gegenkonten")) << z.LfdNr;
            EXPECT_EQ(z.text(Zeile::Belegnummer), text("Belegnummer")) << z.LfdNr;
            EXPECT_EQ(z.text(Zeile::Buchungstext), text("Buchungstext")) << z.LfdNr;
        }
        EXPECT_EQ(i, blatt.size());
        EXPECT_GT(i, 0);
    }
}

TEST_F(KontoblattTest, NoAccountSelectsNothing)
{
    buchen({.LfdNr = 1, .Belegdatum = QDate(2020, 3, 1), .Ausgangskonto = "1000", .Gegenkonto = "4400", .Brutto = 10, .Netto = 10});
    // Without an account the condition must be False outright. The booking has no VAT account, so
    // a plain comparison with an empty number might pick it up.
    const Auswahl a = auswahl("", false, false, 0);
    const Abfrage q = BuchungenAbfrage(a);
    EXPECT_TRUE(q.sql.contains("WHERE (False)"));
    EXPECT_TRUE(ZeilenLesen(q, false, false, {}).isEmpty());
    EXPECT_EQ(SaldenErmitteln(a, q).Neusaldo(), vb::Currency());
}

TEST_F(KontoblattTest, AnAccountNumberWithAnApostropheStaysALiteral)
{
    const Auswahl a = auswahl("1' OR '1'='1", false, false, 0);
    const Abfrage q = BuchungenAbfrage(a);
    // The apostrophes are doubled, so the whole input remains one literal that no account number
    // equals. Left single, they would end the literal and add a condition that is true for each
    // row, and the booking entered next would be found.
    EXPECT_TRUE(q.kontoBedingung.contains("'1'' OR ''1''=''1'"));
    buchen({.LfdNr = 1, .Belegdatum = QDate(2020, 3, 1), .Ausgangskonto = "1000", .Gegenkonto = "4400", .Brutto = 10, .Netto = 10});
    EXPECT_TRUE(ZeilenLesen(q, false, false, {}).isEmpty());
}

// ---- golden sheets --------------------------------------------------------------------------

namespace {

QString blattText(const QString& titel, const Salden& s, const QList<Zeile>& zeilen)
{
    QString t = titel + QLatin1Char('\n');
    t += QStringLiteral("AB Saldo %1 | Vorsaldo %2 | Umsatz %3 | Neusaldo %4\n")
             .arg(s.ABSaldo().toString(), s.Vorsaldo().toString(), s.Umsatz().toString(), s.Neusaldo().toString());
    for (const Zeile& z : zeilen) {
        // A filled Monat marks a row of monthly sums, which is headed by month and year in place
        // of date, number and voucher.
        const QString kopf = z.text(Zeile::Monat).isEmpty()
            ? QStringLiteral("%1 %2 %3").arg(z.Belegdatum.toString("dd.MM.yyyy")).arg(z.LfdNr, 3).arg(z.text(Zeile::Belegnummer), -5)
            : QStringLiteral("%1/%2").arg(z.text(Zeile::Monat), z.text(Zeile::Jahr));
        // Fixed widths keep the columns aligned in the stored file; longer booking texts are cut
        // to 12 characters. The texts go in with a single arg call, so a percent sign in one of
        // them is not taken for a marker.
        t += QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                 .arg(kopf, z.text(Zeile::Buchungstext).leftJustified(12).left(12), z.text(Zeile::Gegenkonten).leftJustified(10), z.Soll.toString().rightJustified(10),
                      z.Haben.toString().rightJustified(10), z.Saldo.toString().rightJustified(10));
    }
    return t;
}

} // namespace

TEST_F(KontoblattTest, GoldenSheets)
{
    // Gross, net and tax sides, EA both ways, an account as both sides, person items of both kinds.
    const QList<JournalZeile> j = {
        {.LfdNr = 1, .Belegdatum = QDate(2019, 12, 20), .Ausgangskonto = "1000", .Gegenkonto = "4400", .Brutto = 50, .Netto = 50, .Belegnummer = "A0"},
        {.LfdNr = 2, .Belegdatum = QDate(2020, 1, 10), .Ausgangskonto = "1000", .Gegenkonto = "4400", .UStKonto = "1776", .Brutto = 119, .Netto = 100, .UStBetrag = 19, .Belegnummer = "A1"},
        {.LfdNr = 3, .Belegdatum = QDate(2020, 2, 3), .Ausgangskonto = "1200", .Gegenkonto = "4400", .UStKonto = "1776", .Brutto = 59.5, .Netto = 50, .UStBetrag = 9.5, .EA = true, .Belegnummer = "A2"},
        {.LfdNr = 4, .Belegdatum = QDate(2020, 2, 28), .Ausgangskonto = "4400", .Gegenkonto = "4400", .Brutto = 5, .Netto = 5, .Belegnummer = "A3"},
        {.LfdNr = 5, .Belegdatum = QDate(2020, 3, 15), .Ausgangskonto = "1000", .Gegenkonto = "8400", .Brutto = 300, .Netto = 300, .OPKontoNr = "10001", .OPVorgangsNr = "MI-03", .OPArt = "KRN", .Belegnummer = "A4"},
        {.LfdNr = 6, .Belegdatum = QDate(2020, 3, 20), .Ausgangskonto = "1200", .Gegenkonto = "1000", .Brutto = 280, .Netto = 280, .OPKontoNr = "10001", .OPVorgangsNr = "MI-03", .OPArt = "KRZ", .Belegnummer = "A5"},
    };
    for (const auto& z : j) buchen(z);
    ausfuehren(QStringLiteral("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben) VALUES ('4400', 2020, 0, 1000)"));
    // The person account opens at 40; the KRN item adds 300 in debit and the KRZ item 280 in
    // credit, so its sheet ends at 60.
    ausfuehren(QStringLiteral("INSERT INTO Personenkonten (OPKontoNr, Suchname, ABSoll, ABHaben) VALUES ('10001', 'Huber', 40, 0)"));

    // The sheets are collected in one text and compared once at the end, so the order of the calls
    // below is part of the stored file.
    QString text;
    auto blatt = [&](const QString& konto, bool op, bool extern_, int code, bool monate) {
        Auswahl a = auswahl(konto, op, extern_, code);
        // The monthly form has to be requested twice, here for the query and again when the rows
        // are read.
        a.Monatssummen = monate;
        const Abfrage q = BuchungenAbfrage(a);
        const Salden s = SaldenErmitteln(a, q);
        text += blattText(QStringLiteral("== %1 %2 Zeitraum %3%4").arg(op ? "OP" : "Sach", konto).arg(code).arg(monate ? " Monatssummen" : ""), s,
                          ZeilenLesen(q, monate, op, s.Vorsaldo()));
    };
    blatt("4400", false, false, 0, false);
    blatt("4400", false, false, 2, false);
    blatt("4400", false, false, 0, true);
    blatt("1776", false, false, 13, false);
    blatt("1000", false, false, 0, false);
    blatt("10001", true, false, 3, false);

    // Created after the six sheets above, which therefore come from the client's own data alone.
    db::Database v = verbindung(1);
    std::vector<Buchung> fremd(2);
    fremd[0].LfdNr = 1, fremd[0].Belegdatum = QDate(2020, 4, 1), fremd[0].Ausgangskonto = "1000", fremd[0].Gegenkonto = "4400";
    fremd[0].Brutto = fremd[0].Netto = 90;
    // The credit parts 60 and 30 match the debit of 90. The sheet for 4400 must show its part of
    // 60 and not the net amount of 90.
    fremd[0].teile = {{"4400", 0, 60}, {"4410", 0, 30}, {"1000", 90, 0}};
    fremd[1].LfdNr = 2, fremd[1].Belegdatum = QDate(2020, 5, 1), fremd[1].Ausgangskonto = "4400", fremd[1].Gegenkonto = "1200";
    fremd[1].Brutto = fremd[1].Netto = 12.5;
    // The second booking has no parts, so the sheet mixes split and plain rows: 10 opening
    // balance, less 60, plus 12.50 gives -37.50.
    schreiben(v, fremd, true);
    v.Execute(QStringLiteral("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben) VALUES ('4400', 2020, 10, 0)"), db::dbFailOnError);
    blatt("4400", false, true, 0, false);
    EXPECT_TRUE(gleichGoldenerDatei(text, kErwartet + "kontoblaetter.txt"));
}

// ---- period dates, names, account list and ranges -------------------------------------------

TEST(KontoblattZeitraum, PeriodCodesBecomeDates)
{
    struct Fall {
        int code, jahr, start;
        QDate von, bis;
    };
    // Months and quarters count from the start month: code 12 with start 10 is the twelfth month
    // of the year begun in October 2021, September 2022. Code 14 is the second quarter. February
    // 2020 must end on the 29th, and code 17 lies outside the range and gives two null dates.
    const Fall faelle[] = {
        {14, 2021, 1, QDate(2021, 4, 1), QDate(2021, 6, 30)},   {12, 2021, 10, QDate(2022, 9, 1), QDate(2022, 9, 30)},
        {0, 2021, 10, QDate(2021, 10, 1), QDate(2022, 9, 30)},  {13, 2020, 1, QDate(2020, 1, 1), QDate(2020, 3, 31)},
        {2, 2020, 1, QDate(2020, 2, 1), QDate(2020, 2, 29)},    {0, 2020, 7, QDate(2020, 7, 1), QDate(2021, 6, 30)},
        {17, 2020, 1, QDate(), QDate()},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(QStringLiteral("%1/%2/%3").arg(f.code).arg(f.jahr).arg(f.start).toStdString());
        EXPECT_EQ(ZeitraumDaten(f.code, f.jahr, f.start), std::pair(f.von, f.bis));
    }
    // Jet date literals put the month first, so 31 March becomes 03-31. A null start date drops
    // its half of the condition.
    EXPECT_EQ(Datumsbedingung(QDate(2021, 1, 1), QDate(2021, 3, 31)), "(Belegdatum >= #01-01-2021#) AND (Belegdatum <= #03-31-2021#)");
    EXPECT_EQ(Datumsbedingung(QDate(), QDate(2021, 3, 31)), "(Belegdatum <= #03-31-2021#)");
}

TEST(KontoblattNamen, LayoutAndReportNames)
{
    // LayoutName takes the flag for person accounts first and the one for monthly sums second;
    // KontoblattReport below expects them the other way round. Person accounts stay Intern even
    // with the external flag set.
    EXPECT_EQ(LayoutName(false, false, false, 0), "KontoblattBuchungenIntern");
    EXPECT_EQ(LayoutName(false, true, true, 1), "KontoblattSummenExtern1");
    EXPECT_EQ(LayoutName(true, false, true, 0), "OPKontoblattBuchungenIntern");
    struct Fall {
        bool monate, op, extern_;
        int art;
        const char* name;
    };
    // External accounts pick their report by link kind: 1 and 2 have their own, and 0 falls back
    // to the plain one. Monthly sums use the G1 report even with a link, and person accounts put
    // OP in front.
    const Fall faelle[] = {
        {false, false, false, 1, "Kontenblatt"},   {false, false, true, 1, "QXBuchKontenblatt"}, {false, false, true, 2, "QXKasseKontenblatt"},
        {false, false, true, 0, "Kontenblatt"},    {true, false, true, 1, "G1Kontenblatt"},      {false, true, false, 0, "OPKontenblatt"},
        {true, true, false, 0, "OPG1Kontenblatt"},
    };
    for (const Fall& f : faelle) EXPECT_EQ(berichte::reportwunsch(KontoblattReport(f.monate, f.op, f.extern_, f.art)).basisname, f.name);
}

TEST(KontoblattKonten, ListConditions)
{
    // Ledger lists are restricted to accounts with or without QXVerbindung. The person list gets
    // no such condition, even with both flags set.
    EXPECT_EQ(KontenBedingung(false, QString(), false, false), "(NOT QXVerbindung)");
    EXPECT_EQ(KontenBedingung(false, "(KontoNr LIKE '4*')", true, true), "(KontoNr LIKE '4*') AND (NOT Ausblenden) AND (QXVerbindung)");
    EXPECT_EQ(KontenBedingung(true, QString(), true, true), "(Eigentümer = TRUE OR Mieter = True) AND (NOT Ausblenden)");
    // The text is compared exactly, including the two blanks before WHERE.
    EXPECT_EQ(KontenAbfrage(false, "(NOT QXVerbindung)", "KontoNr", "ASC"), "SELECT * FROM Konten  WHERE (NOT QXVerbindung) ORDER BY KontoNr ASC");
}

TEST(KontoblattKonten, TypedRangesAreLiterals)
{
    QString sql;
    // Commas separate the items and a dash makes a range, with the blanks around them removed:
    // 1000 becomes an IN list and 1200 - 1300 a BETWEEN.
    ASSERT_TRUE(KontenbereichSQL("1000, 1200 - 1300", false, sql));
    EXPECT_EQ(sql, "SELECT * FROM Konten  WHERE ( (Konten.KontoNr IN('1000')) OR  (Konten.KontoNr BETWEEN '1200' AND '1300')) ORDER BY Konten.KontoNr");
    ASSERT_TRUE(KontenbereichSQL("10001", true, sql));
    EXPECT_EQ(sql, "SELECT * FROM Personenkonten WHERE ( (Personenkonten.OPKontoNr IN('10001'))) ORDER BY Personenkonten.OPKontoNr");
    ASSERT_TRUE(KontenbereichSQL("1') OR (1=1", false, sql));
    EXPECT_TRUE(sql.contains("IN('1'') OR (1=1')")) << sql.toStdString();
    // A range has two ends. A third number is refused through the return value, so callers must
    // check that before using the SQL text.
    EXPECT_FALSE(KontenbereichSQL("1000 - 2000 - 3000", false, sql));
}

// The range test needs a client database with accounts but none of the journal helpers of
// KontoblattTest.
class KontoblattBereich : public MandantTest {};

TEST_F(KontoblattBereich, RangeSelectsByTextOrder)
{
    for (const char* k : {"1000", "1100", "1200", "1250", "13", "1300", "1400"})
        ausfuehren(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('%1', 'x')").arg(k));
    QString sql;
    ASSERT_TRUE(KontenbereichSQL("1000, 1200 - 1300", false, sql));
    db::Recordset rs = datenbank().OpenRecordset(sql, db::dbOpenSnapshot);
    QStringList nr;
    for (; !rs.Eof(); rs.MoveNext()) nr << rs.Fields("KontoNr").Value().toString();
    // Account numbers are compared as text: 13 is greater than 1250 because of its second digit,
    // and smaller than 1300 because it is the beginning of it. It therefore falls inside 1200 to
    // 1300, while 1100 and 1400 stay out.
    EXPECT_EQ(nr, (QStringList{"1000", "1200", "1250", "13", "1300"}));
}
