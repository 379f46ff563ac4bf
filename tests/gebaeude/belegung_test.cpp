/*
 * Checks the time lines of a flat in the table Belegung, where rows of one flat and one kind
 * letter follow each other by Von and a row without Bis is open. WechselSchreiben ends the newest
 * row on the day before the change and adds an open one, as one unit that also undoes the closing
 * if the insert fails. ZeileKorrigieren and ZeileLoeschen work on a single row read before. The
 * tests lay down rows with zeile() and read them back with linie(), newest first, or with plain
 * SQL.
 */
#include "gebaeude/belegung.h"

#include "mandantfixture.h"
#include "platform/db/jetsql.h"
#include "platform/meldung/meldung.h"

using namespace gebaeude;

namespace {

class BelegungTest : public MandantTest {
protected:
    void SetUp() override
    {
        // The base class comes first, since the inserts below need the database it sets up.
        MandantTest::SetUp();
        // The flats and the person the time lines below belong to.
        ausfuehren(QStringLiteral("INSERT INTO Objekt (Nr, GebäudeNr) VALUES (1, '00001')"));
        // The flat number is padded to five digits: 5 becomes 00005 and 17 becomes 00017.
        for (int nr : {5, 7, 17})
            ausfuehren(QStringLiteral("INSERT INTO Wohnung (Nr, WohnungNr, ObjektNr) VALUES (%1, '%2', 1)").arg(nr).arg(nr, 5, 10, QLatin1Char('0')));
        ausfuehren(QStringLiteral("INSERT INTO Personenkonten (OPKontoNr, AdressNr, Suchname) VALUES ('00013', 13, 'Mieter')"));
    }
    // Adds a row; bis and wert may be invalid for Null.
    void zeile(int nr, int wohnung, const char* art, QDate von, QDate bis = {}, QVariant adresse = {}, double wert = 0,
               bool leer = false)
    {
        using db::sql::literal;
        // Nr and WohnungNr take %1 and %2. The six texts then fill %3 to %8 in a single pass, so a
        // percent sign inside a value is not mistaken for a placeholder.
        ausfuehren(QStringLiteral("INSERT INTO Belegung (Nr, WohnungNr, Art, Von, Bis, AdressNr, Leerstand, Wert) "
                                  "VALUES (%1, %2, %3, %4, %5, %6, %7, %8)")
                       .arg(nr)
                       .arg(wohnung)
                       .arg(literal(QString::fromUtf8(art)), literal(von), literal(bis), literal(adresse),
                            leer ? QStringLiteral("True") : QStringLiteral("False"), literal(wert)));
    }
    QList<BelegungsZeile> linie(int wohnung, char art) { return Zeitlinie(datenbank(), wohnung, QLatin1Char(art)); }
};

// Takes day, month, year, the reverse of QDate's own order.
QDate tag(int t, int m, int j) { return QDate(j, m, t); }

} // namespace

TEST_F(BelegungTest, KindNumbersFollowTheLetterOrder)
{
    // Kind k has the letter at position k - 2. The tests below rely on these pairs:
    // WechselSchreiben gets the number and linie the letter, 3 with M, 4 with I, 6 with H and 7
    // with A.
    const QString erwartet = QStringLiteral("EMIGHARN");
    for (int k = 2; k <= 9; ++k) {
        EXPECT_EQ(BelegungsArt(k), erwartet.at(k - 2));
        EXPECT_EQ(Datenart(erwartet.at(k - 2)), k);
    }
    // A number without a letter gives a null character, not a letter of a neighbouring kind.
    EXPECT_TRUE(BelegungsArt(1).isNull());
    EXPECT_EQ(Datenart(QChar(0x00D6)), 0);   // the letter marks are no time line
}

TEST_F(BelegungTest, ChangeClosesTheNewestRowAndAddsTheNewOne)
{
    struct Fall {
        const char* name;
        QList<std::pair<QDate, QDate>> vorher;   // Von, Bis of rows 1, 2 ...
        QDate ab;
        QDate erwartetBis;                       // of the newest row before; invalid: no row
    };
    const Fall faelle[] = {
        {"empty line gets only the new row", {}, tag(1, 6, 2024), {}},
        {"open newest row", {{tag(1, 1, 2020), {}}}, tag(1, 6, 2024), tag(31, 5, 2024)},
        {"newest closed 31.03 is re-closed on 31.05", {{tag(1, 1, 2020), tag(31, 3, 2024)}}, tag(1, 6, 2024), tag(31, 5, 2024)},
        {"day after the start: one-day row", {{tag(1, 1, 2020), tag(31, 12, 2020)}, {tag(1, 1, 2021), {}}}, tag(2, 1, 2021),
         tag(1, 1, 2021)},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The cases share one database, so the table is emptied before the row numbers start at 1
        // again.
        ausfuehren(QStringLiteral("DELETE * FROM Belegung"));
        int nr = 1;
        for (const auto& [von, bis] : f.vorher) zeile(nr++, 7, "H", von, bis, {}, 80);
        ui::ScriptedScope antworten;
        // 6 is kind H. The braces hold person, vacancy flag and value; a charge has no person.
        ASSERT_TRUE(WechselSchreiben(datenbank(), 7, 6, f.ab, {{}, false, geld(95.5)}));
        // linie returns the newest row first while vorher lists the oldest first. With three rows,
        // zeilen[2] is therefore vorher[3 - 1 - 2], the first one.
        const auto zeilen = linie(7, 'H');
        ASSERT_EQ(zeilen.size(), f.vorher.size() + 1);
        EXPECT_EQ(zeilen[0].Von, f.ab);
        EXPECT_TRUE(zeilen[0].offen());
        EXPECT_EQ(zeilen[0].Wert, geld(95.5));
        // An empty line before the change leaves no second row to look at.
        if (f.erwartetBis.isValid()) {
            EXPECT_EQ(zeilen[1].Bis, f.erwartetBis);
        }
        // Older rows are not touched.
        for (int i = 2; i < zeilen.size(); ++i) EXPECT_EQ(zeilen[i].Bis, f.vorher[zeilen.size() - 1 - i].second);
        EXPECT_TRUE(antworten->meldungen.empty());
    }
}

TEST_F(BelegungTest, RentChangeOfFlat17ClosesRow311)
{
    zeile(311, 17, "I", tag(1, 1, 2022), {}, {}, 600);
    // Same kind and same start date but another flat: it must stay open when flat 17 changes.
    zeile(312, 18, "I", tag(1, 1, 2022), {}, {}, 700);
    ASSERT_TRUE(WechselSchreiben(datenbank(), 17, 4, tag(1, 6, 2024), {{}, false, geld(650.50)}));
    EXPECT_EQ(vb::CDate(wert(QStringLiteral("SELECT Bis FROM Belegung WHERE Nr = 311"))).date(), tag(31, 5, 2024));
    // Date literals in this SQL put the month first, so #06-01-2024# is 1 June.
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Belegung WHERE WohnungNr = 17 AND Art = 'I' AND Von = #06-01-2024# "
                                  "AND Bis IS NULL AND Wert = 650.5 AND AdressNr IS NULL"))
                  .toInt(),
              1);
    EXPECT_TRUE(vb::IsNull(wert(QStringLiteral("SELECT Bis FROM Belegung WHERE Nr = 312"))));
}

TEST_F(BelegungTest, PersonAndVacancyRows)
{
    zeile(1, 5, "M", tag(1, 3, 2020), {}, 12);
    // The two changes have to come in date order, because a change must lie after the newest
    // start. The vacancy ends the tenancy on 31.03, and the new tenant ends the vacancy on 31.05.
    ASSERT_TRUE(WechselSchreiben(datenbank(), 5, 3, tag(1, 4, 2026), {{}, true, {}}));
    ASSERT_TRUE(WechselSchreiben(datenbank(), 5, 3, tag(1, 6, 2026), {13, false, {}}));
    const auto zeilen = linie(5, 'M');
    ASSERT_EQ(zeilen.size(), 3);
    EXPECT_EQ(zeilen[0].AdressNr.toInt(), 13);
    EXPECT_FALSE(zeilen[0].Leerstand);
    EXPECT_TRUE(zeilen[1].Leerstand);
    EXPECT_TRUE(vb::IsNull(zeilen[1].AdressNr));
    EXPECT_EQ(zeilen[1].Bis, tag(31, 5, 2026));
    EXPECT_EQ(zeilen[2].Bis, tag(31, 3, 2026));
}

TEST_F(BelegungTest, DateNotAfterTheNewestStartIsRefused)
{
    zeile(1, 5, "I", tag(1, 6, 2024), {}, {}, 500);
    // The day after the newest start is the earliest change, so the closed row keeps at least one
    // day. A flat without rows has no such date and gives an invalid one.
    EXPECT_EQ(FruehesterWechsel(datenbank(), 5, QLatin1Char('I')), tag(2, 6, 2024));
    EXPECT_FALSE(FruehesterWechsel(datenbank(), 6, QLatin1Char('I')).isValid());
    ui::ScriptedScope antworten;
    // A change on the start date itself would end the old row on 31.05.2024, a day before it
    // begins.
    EXPECT_FALSE(WechselSchreiben(datenbank(), 5, 4, tag(1, 6, 2024), {{}, false, geld(550)}));
    EXPECT_EQ(antworten->meldungen.size(), 1u);
    const auto zeilen = linie(5, 'I');
    ASSERT_EQ(zeilen.size(), 1);
    EXPECT_TRUE(zeilen[0].offen());
}

TEST_F(BelegungTest, FailingInsertLeavesTheLineAsItWas)
{
    // Closed on 31.03 on purpose: the change would move Bis to 31.05, so the date checked at the
    // end tells whether that step was undone.
    zeile(1, 5, "I", tag(1, 1, 2020), tag(31, 3, 2024), {}, 500);
    // Refuses each insert into Belegung from here on, so the row above has to be written first.
    verweigern(datenbank(), QStringLiteral("kein_neuer"), QStringLiteral("BEFORE INSERT ON Belegung"), QStringLiteral("1"));
    ui::ScriptedScope antworten;
    EXPECT_FALSE(WechselSchreiben(datenbank(), 5, 4, tag(1, 6, 2024), {{}, false, geld(550)}));
    ASSERT_EQ(antworten->meldungen.size(), 1u);
    // Only the beginning is compared, because the number of the row follows.
    EXPECT_TRUE(antworten->meldungen[0].text.startsWith(QStringLiteral("Fehler beim Erzeugen der neuen Belegung!\rNr: ")));
    const auto zeilen = linie(5, 'I');
    ASSERT_EQ(zeilen.size(), 1);
    EXPECT_EQ(zeilen[0].Bis, tag(31, 3, 2024));
}

TEST_F(BelegungTest, TheThreeCurrentRowsAreKeptApart)
{
    // An old row left open, a newer row already closed, and a row of another flat.
    zeile(1, 5, "M", tag(1, 1, 2018), {}, 11);
    zeile(2, 5, "M", tag(1, 1, 2024), tag(31, 12, 2024), 12);
    zeile(3, 6, "M", tag(1, 1, 2025), {}, 13);
    auto d = QLatin1Char('M');
    // The newest row is the one with the latest Von, open or not. The open row may be an older
    // one, as here.
    EXPECT_EQ(NeuesteZeile(datenbank(), 5, d)->Nr, 2);
    EXPECT_EQ(OffeneZeile(datenbank(), 5, d)->Nr, 1);
    ASSERT_EQ(OffeneZeilen(datenbank(), 5, d).size(), 1);
    // Without rows the result is empty, so callers must test it before using the arrow as the
    // lines above do.
    EXPECT_FALSE(NeuesteZeile(datenbank(), 9, d).has_value());
    // Runs a condition over the flats together. NeuesteZeileBedingung then has to pick one row per
    // flat: 2 for flat 5 and 3 for flat 6.
    auto nummern = [&](const QString& bedingung) {
        QList<int> n;
        db::Recordset rs = datenbank().OpenRecordset(
            QStringLiteral("SELECT Nr FROM Belegung WHERE Art = 'M' AND %1 ORDER BY Nr").arg(bedingung), db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) n << rs.Fields(0).Value().toInt();
        return n;
    };
    EXPECT_EQ(nummern(NeuesteZeileBedingung()), (QList<int>{2, 3}));
    EXPECT_EQ(nummern(OffeneZeileBedingung()), (QList<int>{1, 3}));
    EXPECT_EQ(nummern(OffeneZeilenBedingung()), (QList<int>{1, 3}));
}

TEST_F(BelegungTest, RowsOfOneStartDateHaveAStableOrder)
{
    zeile(4, 5, "A", tag(1, 1, 2026), {}, {}, 100);
    zeile(9, 5, "A", tag(1, 1, 2026), {}, {}, 110);
    zeile(2, 5, "A", tag(1, 1, 2025), tag(31, 12, 2025), {}, 90);
    // Rows 4 and 9 start on the same day, so the higher Nr decides. The SQL condition has to make
    // the same choice and return one row, not both.
    EXPECT_EQ(NeuesteZeile(datenbank(), 5, QLatin1Char('A'))->Nr, 9);
    EXPECT_EQ(OffeneZeile(datenbank(), 5, QLatin1Char('A'))->Nr, 9);
    db::Recordset rs = datenbank().OpenRecordset(
        QStringLiteral("SELECT Nr FROM Belegung WHERE ") + NeuesteZeileBedingung(), db::dbOpenSnapshot);
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Fields(0).Value().toInt(), 9);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    // The change closes the one newest row only.
    ASSERT_TRUE(WechselSchreiben(datenbank(), 5, 7, tag(1, 7, 2026), {{}, false, geld(120)}));
    EXPECT_EQ(vb::CDate(wert(QStringLiteral("SELECT Bis FROM Belegung WHERE Nr = 9"))).date(), tag(30, 6, 2026));
    EXPECT_TRUE(vb::IsNull(wert(QStringLiteral("SELECT Bis FROM Belegung WHERE Nr = 4"))));
}

// A tenant's occupancy deleted takes its readings and time values along, and nothing of another.
TEST_F(BelegungTest, ADeletedOccupancyTakesItsReadings)
{
    zeile(1, 5, "M", tag(1, 1, 2020), tag(31, 12, 2023), 13);
    zeile(2, 5, "M", tag(1, 1, 2024), {}, 13);
    // One reading for occupancy 1, and two for occupancy 2, one of them with Zeitschlüssel set, so
    // that both sorts are seen to go.
    for (const char* sql : {"INSERT INTO Verbrauchswerte (BelegungNr, WohnungNr, VerbrauchsstellenNr, Zeitschlüssel, Verbrauch) VALUES (1, 5, 1, False, 10)",
                            "INSERT INTO Verbrauchswerte (BelegungNr, WohnungNr, VerbrauchsstellenNr, Zeitschlüssel, Verbrauch) VALUES (2, 5, 1, False, 20)",
                            "INSERT INTO Verbrauchswerte (BelegungNr, WohnungNr, VerbrauchsstellenNr, Zeitschlüssel, Verbrauch) VALUES (2, 5, 4, True, 3)"})
        ausfuehren(QString::fromUtf8(sql));
    // The first row of the line is the newest, number 2.
    EXPECT_EQ(ZeileLoeschen(datenbank(), linie(5, 'M')[0]), Satzschreiben::geschrieben);
    // Joins both fields into one text, so a single comparison shows which reading is left.
    EXPECT_EQ(wert(QStringLiteral("SELECT BelegungNr & '/' & Verbrauch FROM Verbrauchswerte")).toString(), QStringLiteral("1/10"));
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Verbrauchswerte")).toInt(), 1);
}

TEST_F(BelegungTest, CorrectionsTouchOneRow)
{
    zeile(1, 5, "I", tag(1, 1, 2020), tag(31, 12, 2023), {}, 500);
    zeile(2, 5, "I", tag(1, 1, 2024), {}, {}, 520);
    auto zeilen = linie(5, 'I');
    // A copy kept from before the deletion, used at the end to try a write with outdated data.
    const BelegungsZeile zweite = zeilen[0];
    // An empty Bis opens the row again. The correction does not adjust the neighbour, so both rows
    // of the line are open afterwards.
    EXPECT_EQ(ZeileKorrigieren(datenbank(), zeilen[1], tag(1, 2, 2020), {}), Satzschreiben::geschrieben);
    zeilen = linie(5, 'I');
    EXPECT_EQ(zeilen[1].Von, tag(1, 2, 2020));
    EXPECT_TRUE(zeilen[1].offen());
    EXPECT_TRUE(zeilen[0].offen());
    EXPECT_EQ(ZeileLoeschen(datenbank(), zeilen[0]), Satzschreiben::geschrieben);
    zeilen = linie(5, 'I');
    ASSERT_EQ(zeilen.size(), 1);
    EXPECT_EQ(zeilen[0].Nr, 1);
    // A row that is gone is not written again.
    EXPECT_EQ(ZeileKorrigieren(datenbank(), zweite, tag(1, 1, 2024), tag(31, 1, 2024)), Satzschreiben::fehlt);
    // The refused correction must not have inserted the missing row anew.
    EXPECT_EQ(wert(QStringLiteral("SELECT COUNT(*) FROM Belegung")).toInt(), 1);
}
