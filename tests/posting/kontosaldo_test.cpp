// Balances over a generated journal, checked against sums computed here from the same rows.
#include "mandantfixture.h"

#include "core/zeitraum.h"
#include "platform/db/fehler.h"
#include "platform/db/jetsql.h"
#include "platform/db/workspace.h"
#include "posting/journalsql.h"
#include "posting/kontosaldo.h"

#include <map>

namespace {

// An open-item row puts its whole Brutto on one side, chosen by the three-letter code. Changing
// the first or the last letter swaps the side (KRN debit, LRN and KRZ credit), changing both keeps
// it (LRZ debit).
const QStringList kSoll = {"KRN", "LRZ", "KGZ", "LGN", "LAN", "KAZ"};
const QStringList kHaben = {"KRZ", "LRN", "KGN", "LGZ", "KAN", "LAZ"};

struct Splitt {
    QString konto;
    double soll = 0, haben = 0;
};

struct Zeile : JournalZeile {
    std::vector<Splitt> splitts;   // only in the sibling bookkeeping database
};

// Sums are kept as the raw integers of Currency, so expected and computed values can be compared
// exactly, without floating-point drift.
qint64 c(double d) { return vb::Currency::fromDouble(d).raw(); }

// The side rule in plain code: debit and credit that account k receives from one row.
std::pair<qint64, qint64> seiten(const Zeile& z, const QString& k)
{
    // Once a row has parts, only these count. Adding the row's own account fields as well would
    // book the amount twice.
    if (!z.splitts.empty()) {
        qint64 s = 0, h = 0;
        // The loop doesn't stop at the first hit, because two parts may name the same account: for
        // 4400 as Gegenkonto the generator writes two credits to it.
        for (const auto& sp : z.splitts)
            if (sp.konto == k) s += c(sp.soll), h += c(sp.haben);
        return {s, h};
    }
    // EA picks the side of Ausgangskonto, and the other two accounts take the opposite one. With
    // Brutto 119, Netto 100, UStBetrag 19 and EA false that is a debit of 119 against credits of
    // 100 and 19, so the row balances. An account is matched once, in this order of fields.
    if (z.Ausgangskonto == k) return z.EA ? std::pair{0LL, c(z.Brutto)} : std::pair{c(z.Brutto), 0LL};
    if (z.Gegenkonto == k) return z.EA ? std::pair{c(z.Netto), 0LL} : std::pair{0LL, c(z.Netto)};
    if (z.UStKonto == k) return z.EA ? std::pair{c(z.UStBetrag), 0LL} : std::pair{0LL, c(z.UStBetrag)};
    return {0, 0};
}

// Personal accounts follow OPArt and not EA, and take Brutto even where tax is split off. A code
// in neither list, such as the generated KXN, moves nothing.
std::pair<qint64, qint64> personSeiten(const Zeile& z, const QString& k)
{
    if (z.OPKontoNr != k) return {0, 0};
    if (kSoll.contains(z.OPArt)) return {c(z.Brutto), 0};
    if (kHaben.contains(z.OPArt)) return {0, c(z.Brutto)};
    return {0, 0};
}

struct Erwartet {
    qint64 vs = 0, vh = 0, s = 0, h = 0;
};

// Linear congruential generator with a fixed seed, so each run gets the same journal. The
// arithmetic wraps at 32 bits; the lowest 8 bits of the state are dropped, since the low bits of
// such a generator repeat quickly and bis(2) would just alternate.
class Generator {
public:
    quint32 naechste() { return m_x = m_x * 1103515245u + 12345u, (m_x >> 8) & 0xFFFFFF; }
    int bis(int n) { return int(naechste() % quint32(n)); }
private:
    quint32 m_x = 20240611u;
};

// The rows take their values from one stream of draws, so adding, removing or reordering a call to
// bis changes what follows. versatz throws away draws first, which gives a second journal with
// other rows.
std::vector<Zeile> journalErzeugen(bool mitSplitts, int anzahl, quint32 versatz)
{
    Generator g;
    for (quint32 i = 0; i < versatz; ++i) g.naechste();
    const QStringList aus = {"1000", "1200"}, gegen = {"4400", "8400"};
    const QStringList codes = kSoll + kHaben + QStringList{"KXN"};
    std::vector<Zeile> zeilen;
    for (int i = 0; i < anzahl; ++i) {
        Zeile z;
        z.LfdNr = i + 1;
        // Dates run from 1 October 2019 to 1 July 2021, which touches three fiscal years starting
        // in April, so both the carry-forward and its cut-off have rows to work on.
        z.Belegdatum = QDate(2019, 10, 1).addDays(g.bis(640));
        z.Ausgangskonto = aus[g.bis(2)];
        z.Gegenkonto = gegen[g.bis(2)];
        z.EA = g.bis(2) == 1;
        z.Brutto = (g.bis(90000) + 1) / 100.0;
        if (g.bis(2)) {
            z.UStKonto = QStringLiteral("1776");
            // Tax is the rest after rounding Netto, so the two add up to Brutto: 10.00 gives 8.40
            // and 1.60.
            z.Netto = std::round(z.Brutto / 1.19 * 100) / 100;
            z.UStBetrag = std::round((z.Brutto - z.Netto) * 100) / 100;
        } else {
            z.Netto = z.Brutto;
        }
        if (g.bis(3) == 0) {
            z.OPKontoNr = g.bis(2) ? QStringLiteral("10001") : QStringLiteral("10002");
            z.OPVorgangsNr = QStringLiteral("V%1").arg(g.bis(10));
            z.OPArt = codes[g.bis(int(codes.size()))];
        }
        if (mitSplitts && g.bis(4) == 0) {
            // Half an odd number of cents ends in half a cent (10.01 gives 5.005), so the second
            // credit is the remainder and the parts still balance the debit of Brutto.
            const double a = z.Brutto / 2;
            z.splitts = {{z.Gegenkonto, 0, a}, {QStringLiteral("4400"), 0, z.Brutto - a}, {z.Ausgangskonto, z.Brutto, 0}};
        }
        zeilen.push_back(z);
    }
    return zeilen;
}

void journalSchreiben(db::Database d, const std::vector<Zeile>& zeilen, bool splittFeld)
{
    using db::sql::literal;
    db::workspace().BeginTrans();
    for (const auto& z : zeilen) {
        const QString art = z.OPArt.leftJustified(3);
        auto t = [](const QString& s) { return s.isEmpty() ? QStringLiteral("Null") : literal(s); };
        QString sql = QStringLiteral("INSERT INTO Journal (LfdNr, Belegdatum, Ausgangskonto, Gegenkonto, UStKonto, Brutto, Netto, "
                                     "UStBetrag, EA, OPKontoNr, OPVorgangsNr, OPKontoArt, OPVorgangsArt, OPZahlungsArt%1) VALUES "
                                     "(%2, %3, %4, %5, %6, %7, %8, %9, ")
                          .arg(splittFeld ? QStringLiteral(", Splittbuchung") : QString())
                          .arg(z.LfdNr)
                          .arg(literal(z.Belegdatum), t(z.Ausgangskonto), t(z.Gegenkonto), t(z.UStKonto),
                               literal(z.Brutto), literal(z.Netto), literal(z.UStBetrag));
        // The remaining values are appended in the order of the column list. KRN goes into its
        // three columns as K, R and N; without a code all three are Null.
        sql += (z.EA ? QStringLiteral("True") : QStringLiteral("False")) + QStringLiteral(", ") + t(z.OPKontoNr)
            + QStringLiteral(", ") + t(z.OPVorgangsNr) + QStringLiteral(", ") + t(z.OPArt.isEmpty() ? QString() : art.left(1))
            + QStringLiteral(", ") + t(z.OPArt.isEmpty() ? QString() : art.mid(1, 1)) + QStringLiteral(", ")
            + t(z.OPArt.isEmpty() ? QString() : art.mid(2, 1));
        if (splittFeld) sql += z.splitts.empty() ? QStringLiteral(", False") : QStringLiteral(", True");
        d.Execute(sql + QStringLiteral(")"), db::dbFailOnError);
        for (const auto& sp : z.splitts)
            d.Execute(QStringLiteral("INSERT INTO Splittbuchungen (LfdNr, KontoNr, Soll, Haben, Buchungstext) VALUES (%1, %2, %3, %4, 'Teil')")
                          .arg(z.LfdNr)
                          .arg(literal(sp.konto), literal(sp.soll), literal(sp.haben)),
                      db::dbFailOnError);
    }
    db::workspace().CommitTrans();
}

class KontoSaldoTest : public MandantTest {
protected:
    void SetUp() override
    {
        MandantTest::SetUp();
        zeilen = journalErzeugen(false, 160, 0);
        journalSchreiben(datenbank(), zeilen, false);
        ausfuehren(QStringLiteral("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben) VALUES ('4400', 2020, 500, 0)"));
        ausfuehren(QStringLiteral("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben) VALUES ('1000', 2020, Null, 250.5)"));
        ausfuehren(QStringLiteral("INSERT INTO Personenkonten (OPKontoNr, Suchname, ABSoll) VALUES ('10001', 'Huber', 100)"));
        fiskaljahrAb(4);
    }

    Erwartet rechnen(const std::vector<Zeile>& z, const QString& k, bool op, const QDate& von, const QDate& bis)
    {
        Erwartet e;
        // April is fixed here and must match fiskaljahrAb(4) in SetUp. March 2021 gives 1 April
        // 2020, May 2020 gives the same day.
        const QDate fjBeginn(von.month() >= 4 ? von.year() : von.year() - 1, 4, 1);
        for (const auto& r : z) {
            const auto [s, h] = op ? personSeiten(r, k) : seiten(r, k);
            // A personal account carries forward everything before the period, a ledger account
            // only what falls in the same fiscal year.
            const bool vortrag = op ? r.Belegdatum < von : (r.Belegdatum >= fjBeginn && r.Belegdatum < von);
            if (vortrag) e.vs += s, e.vh += h;
            if (r.Belegdatum >= von && r.Belegdatum <= bis) e.s += s, e.h += h;
        }
        return e;
    }

    void pruefen(const std::vector<Zeile>& z, const QString& k, bool op, int quelle, const QString& bedingung,
                 qint64 abSoll, qint64 abHaben)
    {
        int mitBewegung = 0;
        for (int code = 0; code <= 16; ++code) {
            SCOPED_TRACE(QStringLiteral("%1 Zeitraum %2 Quelle %3").arg(k).arg(code).arg(quelle).toStdString());
            ZeitraumSetzen(code);
            const QDate von = zeitraum().ZeitraumVon, bis = zeitraum().ZeitraumBis;
            // Starting from 9 exposes a result the call leaves unwritten, since 0 could pass for a
            // right one.
            vb::Currency as = geld(9), ah = geld(9), vs = geld(9), vh = geld(9), s = geld(9), h = geld(9);
            KontoSaldoErmitteln(k, von, bis, as, ah, vs, vh, s, h, false, bedingung,
                                QStringLiteral("Belegdatum BETWEEN %1 AND %2").arg(db::sql::literal(von), db::sql::literal(bis)),
                                op, quelle);
            const Erwartet e = rechnen(z, k, op, von, bis);
            EXPECT_EQ(as.raw(), abSoll);
            EXPECT_EQ(ah.raw(), abHaben);
            EXPECT_EQ(vs.raw(), e.vs);
            EXPECT_EQ(vh.raw(), e.vh);
            EXPECT_EQ(s.raw(), e.s);
            EXPECT_EQ(h.raw(), e.h);
            // Counts periods with movement on both sides and a carry-forward, so the test can't
            // pass by comparing zeros alone.
            if (e.s != 0 && e.h != 0 && (e.vs != 0 || e.vh != 0)) ++mitBewegung;
        }
        EXPECT_GE(mitBewegung, 3) << "the fixture must move the account in most periods";
    }

    // k goes into the text unescaped, so it must not contain an apostrophe.
    static QString sachkonto(const QString& k) { return QStringLiteral("('%1' IN (Ausgangskonto, Gegenkonto, UStKonto))").arg(k); }

    std::vector<Zeile> zeilen;
};

} // namespace

TEST_F(KontoSaldoTest, SachkontenUeberAlleZeitraeume)
{
    pruefen(zeilen, "4400", false, 0, sachkonto("4400"), c(500), 0);
    pruefen(zeilen, "1000", false, 0, sachkonto("1000"), 0, c(250.5));
    pruefen(zeilen, "1776", false, 0, sachkonto("1776"), 0, 0);   // no Kontenwerte row: opening 0
}

TEST_F(KontoSaldoTest, PersonenkontenUeberAlleZeitraeume)
{
    pruefen(zeilen, "10001", true, 0, QStringLiteral("(Journal.OPKontoNr = '10001')"), c(100), 0);
    pruefen(zeilen, "10002", true, 0, QStringLiteral("(Journal.OPKontoNr = '10002')"), 0, 0);
}

TEST_F(KontoSaldoTest, VerknuepfteKontenMitUndOhneSplittbuchungen)
{
    for (int art : {1, 2}) {
        SCOPED_TRACE(art);
        db::Database v = verbindungAnlegen(art);
        const auto fremd = journalErzeugen(art == 1, 120, 77);
        journalSchreiben(v, fremd, art == 1);
        // 75.25 on the credit side differs from the 500 debit in the main database, so reading the
        // opening value from the wrong one shows up.
        v.Execute(QStringLiteral("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben) VALUES ('4400', 2020, 0, 75.25)"),
                  db::dbFailOnError);
        // The NOT branch keeps a split row from matching through its own account fields as well;
        // such a row may only match through its parts.
        const QString bedingung = art == 1
            ? QStringLiteral("((Splittbuchung AND Splittbuchungen.KontoNr = '4400') OR (NOT Splittbuchung AND %1))").arg(sachkonto("4400"))
            : sachkonto("4400");
        pruefen(fremd, "4400", false, art, bedingung, 0, c(75.25));
        v.Close();
        mandant().VerbindungsDB = db::Database();
    }
}

TEST_F(KontoSaldoTest, GrenzenDesVortrags)
{
    // First day of the fiscal year: no carry-forward; OhneSummen: no period sums.
    vb::Currency as, ah, vs = geld(1), vh = geld(1), s = geld(1), h = geld(1);
    KontoSaldoErmitteln("4400", QDate(2020, 4, 1), QDate(2020, 4, 30), as, ah, vs, vh, s, h, true, sachkonto("4400"),
                        QString(), false, 0);
    EXPECT_EQ(vs, vb::Currency());
    EXPECT_EQ(vh, vb::Currency());
    EXPECT_EQ(s, vb::Currency());
    EXPECT_EQ(h, vb::Currency());
    EXPECT_EQ(as, geld(500));
    // A date in March 2021 belongs to booking year 2020 under a fiscal year from April.
    KontoSaldoErmitteln("4400", QDate(2021, 3, 15), QDate(2021, 3, 31), as, ah, vs, vh, s, h, true, sachkonto("4400"),
                        QString(), false, 0);
    EXPECT_EQ(as, geld(500));
    // Only vs is read here, and it doesn't depend on the end date, so the start serves as both.
    EXPECT_EQ(vs.raw(), rechnen(zeilen, "4400", false, QDate(2021, 3, 15), QDate(2021, 3, 15)).vs);
}

TEST_F(KontoSaldoTest, FehlschlagIstKeineNull)
{
    vb::Currency as, ah, vs, vh, s, h;
    // An empty condition cannot be run, nor can a link database that is not open.
    EXPECT_THROW(KontoSaldoErmitteln("4400", QDate(2020, 5, 1), QDate(2020, 5, 31), as, ah, vs, vh, s, h, false, QString(),
                                     QString(), false, 0),
                 db::Fehler);
    EXPECT_THROW(KontoSaldoErmitteln("4400", QDate(2020, 5, 1), QDate(2020, 5, 31), as, ah, vs, vh, s, h, false,
                                     sachkonto("4400"), QString(), false, 1),
                 db::Fehler);
    // An apostrophe in an account number is data, not SQL.
    EXPECT_NO_THROW(KontoSaldoErmitteln("44'00", QDate(2020, 5, 1), QDate(2020, 5, 31), as, ah, vs, vh, s, h, false,
                                        QStringLiteral("(Ausgangskonto = 'x')"), QString(), false, 0));
    EXPECT_EQ(s, vb::Currency());
}
