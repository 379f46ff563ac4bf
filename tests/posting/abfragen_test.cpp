// The query texts, the per-month values and the list queries.
#include "mandantfixture.h"

#include <QFile>
#include <QMap>
#include <functional>
#include <sqlite3.h>

#include "core/zeitraum.h"
#include "platform/db/fehler.h"
#include "platform/db/jetsql.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/konvertierung.h"
#include "posting/journalsql.h"
#include "posting/kontenliste.h"
#include "posting/kontenwerte.h"
#include "posting/kontonr.h"
#include "posting/opabfragen.h"
#include "support/pfade.h"

namespace {

// Supplies the bookings and accounts on which the sums in these tests rest. Changing an amount,
// date or account here changes expected totals throughout the file.
class AbfragenTest : public MandantTest {
protected:
    void SetUp() override
    {
        // The base class sets up the client database first; the bookings and inserts below need
        // it.
        MandantTest::SetUp();
        // With the flag false, the first account gets the amount in Soll and the second in Haben;
        // with true the sides are swapped. This one therefore puts 250 in Soll of 1000 and in
        // Haben of 4400.
        buchen({1, QDate(2020, 4, 10), "1000", "4400", "", 250, 250, 0, false});
        buchen({2, QDate(2020, 4, 20), "4400", "1200", "", 100, 100, 0, false});
        // Falls in calendar year 2021 but in month 12 of a fiscal year 2020 that begins in April.
        // The 119 gross is 100 net plus 19 tax, and the flag puts it in Haben of 4400.
        buchen({3, QDate(2021, 3, 15), "4400", "1000", "1576", 119, 100, 19, true});
        // Counts in calendar year 2020 but lies before a fiscal year that begins in April, so
        // tests with that setting must not see these 60.
        buchen({4, QDate(2020, 2, 1), "4400", "1000", "", 60, 60, 0, false});
        buchen({5, QDate(2020, 5, 5), "1000", "8400", "", 50, 50, 0, false, "10001", "V1", "KRN"});
        buchen({6, QDate(2020, 6, 5), "1200", "1000", "", 30, 30, 0, true, "10001", "V1", "KRZ"});
        buchen({7, QDate(2020, 6, 6), "1200", "1000", "", 11, 11, 0, true, "10002", "V9", "KRZ"});
        // Planzahl packs pairs of key and amount into one text: key 3 holds 1500 and key 7 holds
        // 250.5, with a blank that the reader has to tolerate. Only account 4400 gets a row, so
        // 1000 serves as the case without opening values.
        ausfuehren(QStringLiteral("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, ABHaben, Planzahl) "
                                  "VALUES ('4400', 2020, 1000, 0, '3;1500.00;7; 250.5;')"));
        ausfuehren(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES ('4400', 'Mieten', 'E')"));
        ausfuehren(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES ('1000', 'Bank', 'B')"));
    }
};

} // namespace

TEST(JournalSQL, TexteUndModi)
{
    // Kind 0 ignores the account and even a source number such as 7 that the other kinds do not
    // know.
    EXPECT_EQ(JournalSQL(0, "1", false, 7), QStringLiteral("SELECT * FROM Journal"));
    // An unknown source, or an unknown kind as on the next line, gives an empty text and no error,
    // so a caller has to check before running it.
    EXPECT_EQ(JournalSQL(1, "1", false, 3), QString());
    EXPECT_EQ(JournalSQL(7, "1", false, 0), QString());
    const QString vier = JournalSQL(4, "1000", false, 0);
    // The account number is written into the text six times, and the text has no WHERE, which
    // leaves the filter to the caller.
    EXPECT_EQ(vier.count(QStringLiteral("'1000'")), 6);
    EXPECT_FALSE(vier.contains(QStringLiteral("WHERE")));
    EXPECT_EQ(JournalSQL(2, "", false, 2), JournalSQL(2, "", false, 0));
    // Source 1 joins the split bookings. The LEFT JOIN keeps bookings that have no split rows.
    EXPECT_TRUE(JournalSQL(3, "K", false, 1).endsWith(
        QStringLiteral("FROM Journal LEFT JOIN Splittbuchungen ON Journal.LfdNr = Splittbuchungen.LfdNr")));
    // The month has two digits, so the names match columns such as Monat01Soll.
    EXPECT_EQ(FeldnameMonatHaben(3), QStringLiteral("Monat03Haben"));
    EXPECT_EQ(FeldnameMonatSoll(12), QStringLiteral("Monat12Soll"));

    // Both totals start with values no query would leave by chance, so it shows if a call that
    // should only build the text touches them.
    vb::Currency s = geld(1), h = geld(2);
    const QString monat = MonatssummenSQL("1000", 0, false, QDate(2020, 1, 1), QDate(2020, 12, 31), false, s, h, QString(), 0);
    EXPECT_TRUE(monat.startsWith(QStringLiteral("SELECT Month(Belegdatum) AS Monat,")));
    // Date literals are written month first between # signs, whatever the locale, and both ends of
    // the range are included.
    EXPECT_TRUE(monat.endsWith(QStringLiteral(" WHERE (Belegdatum BETWEEN #01-01-2020# AND #12-31-2020#) AND ('1000' "
                                              "IN(Ausgangskonto, Gegenkonto, UStKonto)) GROUP BY Month(Belegdatum)")));
    EXPECT_EQ(s, geld(1));   // not run
    const QString splitt = MonatssummenSQL("1000", 0, false, QDate(2020, 1, 1), QDate(2020, 12, 31), false, s, h, QString(), 1);
    EXPECT_TRUE(splitt.contains(QStringLiteral(" LEFT JOIN Splittbuchungen ON Journal.LfdNr = Splittbuchungen.LfdNr WHERE")));
    // With the split bookings joined, their KontoNr must be searched too, or amounts booked only
    // in a split row would be missed.
    EXPECT_TRUE(splitt.contains(QStringLiteral("IN(Ausgangskonto, Gegenkonto, UStKonto,KontoNr))")));
    // Values from outside are quoted.
    EXPECT_TRUE(JournalSQL(4, "O'Neil", false, 0).contains(QStringLiteral("'O''Neil'")));
    EXPECT_TRUE(OPSaldenSQL("a'b", "N'K", false, true, QDate(2020, 1, 1), QDate(2020, 1, 2), s, h, QString(), true)
                    .endsWith(QStringLiteral(" AND (OPKontoNr = 'a''b') AND OPZahlungsart = 'N' AND OPHausvorgang = 'N''K'")));
}

TEST_F(AbfragenTest, AlleTexteLaufenAufBeidenQuellen)
{
    db::Database fremd = verbindungAnlegen(1);
    // Runs each kind, monthly or not, on both databases. Running the texts finds wrong column
    // names and grouping errors that a comparison of strings would miss.
    for (int art = 0; art <= 6; ++art)
        for (bool monatlich : {false, true})
            for (int quelle : {0, 1}) {
                SCOPED_TRACE(QStringLiteral("Art %1 Quelle %2").arg(art).arg(quelle).toStdString());
                db::Database d = quelle ? fremd : datenbank();
                QString sql = JournalSQL(art, "4400", monatlich, quelle);
                // The monthly texts of kinds 3 and 5 leave the grouping to the caller, who adds it
                // after any condition of his own.
                if ((art == 3 || art == 5) && monatlich) sql += QStringLiteral(" GROUP BY Month(Belegdatum), Year(Belegdatum)");
                EXPECT_NO_THROW(d.OpenRecordset(sql, db::dbOpenSnapshot));
            }
    EXPECT_NO_THROW(fremd.OpenRecordset(KontenSaldenSQL(false) + " WHERE Buchungsjahr = 2020 AND Kontenwerte.KontoNr = '1'",
                                        db::dbOpenSnapshot));
    // The short form names both tables twice. It is compared literally, and the query below shows
    // that it still runs once the caller has added a WHERE.
    EXPECT_EQ(KontenSaldenSQL(true), QStringLiteral("SELECT * FROM Konten, Kontenwerte, Konten INNER JOIN Kontenwerte ON "
                                                    "Konten.KontoNr = Kontenwerte.KontoNr"));
    db::Recordset kurz = datenbank().OpenRecordset(KontenSaldenSQL(true) + " WHERE (Konten.Saldierung) OR Kontenwerte.Buchungsjahr = 2020",
                                                   db::dbOpenSnapshot);
    ASSERT_FALSE(kurz.Eof());
    // Both tables have a KontoNr, so the field is fetched by its qualified name.
    EXPECT_EQ(kurz("Konten.KontoNr").Value().toString(), QStringLiteral("4400"));
}

TEST_F(AbfragenTest, SummenLaufenOderMeldenDenFehler)
{
    vb::Currency s, h;
    // The third argument true runs the query. With the sixth false the result is the difference of
    // Soll and Haben as text, here the 250 of April.
    const QString differenz = MonatssummenSQL("1000", 0, true, QDate(2020, 4, 1), QDate(2020, 4, 30), false, s, h, QString(), 0);
    EXPECT_DOUBLE_EQ(vb::Val(differenz), 250);
    // A positive number has a blank where the sign would be, as Str writes it.
    EXPECT_EQ(differenz.left(1), QStringLiteral(" "));
    // With the sixth argument true the totals go to s and h. 2020 has 100 and 60 in Soll and 250
    // in Haben; the 119 of March 2021 lies outside the range.
    MonatssummenSQL("4400", 0, true, QDate(2020, 1, 1), QDate(2020, 12, 31), true, s, h, QString(), 0);
    EXPECT_EQ(s, geld(100 + 60));
    EXPECT_EQ(h, geld(250));
    // With -1 as the second argument the number is looked up as a person's account: 50 from
    // booking 5 in Soll and 30 from booking 6 in Haben.
    MonatssummenSQL("10001", -1, true, QDate(2020, 1, 1), QDate(2020, 12, 31), true, s, h, QString(), 0);
    EXPECT_EQ(s, geld(50));
    EXPECT_EQ(h, geld(30));
    // Puts the three bookings that carry a person under one code, so the filter below can find all
    // of them or none.
    ausfuehren(QStringLiteral("UPDATE Journal SET OPHausVorgang = 'MI' WHERE NOT ISNULL(OPKontoNr)"));
    // With the fourth argument false the query runs at once: the returned text is empty and the
    // totals are in s and h. An empty account number covers all persons.
    EXPECT_EQ(OPSaldenSQL("", "MI", false, false, QDate(2020, 1, 1), QDate(2020, 12, 31), s, h, QString(), false), QString());
    EXPECT_EQ(h, geld(30 + 11));   // the payments of both persons
    OPSaldenSQL("", "NK", false, false, QDate(2020, 1, 1), QDate(2020, 12, 31), s, h, QString(), false);
    // No match must set the total to zero and not leave the 41 from the call before.
    EXPECT_EQ(h, vb::Currency());
    db::Recordset gruppiert = datenbank().OpenRecordset(
        OPSaldenSQL("", "MI", true, true, QDate(2020, 1, 1), QDate(2020, 12, 31), s, h, QString(), false), db::dbOpenSnapshot);
    ASSERT_FALSE(gruppiert.Eof());
    EXPECT_EQ(gruppiert("OPKontoNr").Value().toString(), QStringLiteral("10001"));
    EXPECT_EQ(alsGeld(gruppiert("Habenbetrag").Value()), geld(30));
    gruppiert.MoveNext();
    EXPECT_EQ(gruppiert("OPKontoNr").Value().toString(), QStringLiteral("10002"));

    // A broken condition, and on the next line an unknown source, must reach the caller as a
    // database error and not pass as a sum of zero.
    EXPECT_THROW(MonatssummenSQL("1000", 0, true, QDate(2020, 1, 1), QDate(2020, 1, 2), true, s, h, "Unsinn(", 0), db::Fehler);
    EXPECT_THROW(MonatssummenSQL("1000", 0, true, QDate(2020, 1, 1), QDate(2020, 1, 2), true, s, h, QString(), 2), db::Fehler);
}

TEST_F(AbfragenTest, MonatswerteMitGeschaeftsjahrAbApril)
{
    fiskaljahrAb(4);
    // Selects fiscal month 2, which is May 2020. The end of the test checks that this choice
    // survived the loading.
    ZeitraumSetzen(2);
    // Without an account number nothing is loaded, and the table is left at zero.
    EXPECT_FALSE(KontenwerteLaden(QString(), 2020, false));
    EXPECT_EQ(KontowertSumme(0, 13, true), vb::Currency());

    ASSERT_TRUE(KontenwerteLaden("4400", 2020, false));
    // This is a reference to the shared table, so later loads show through it. Row 0 holds the
    // opening balance and rows 1 to 12 the fiscal months, with Soll in column 0 and Haben in
    // column 1.
    const auto& t = MonatsKontenwerte();
    EXPECT_EQ(t[0][0], geld(1000));
    EXPECT_EQ(t[1][0], geld(100));    // April 2020
    EXPECT_EQ(t[1][1], geld(250));
    EXPECT_EQ(t[12][1], geld(119));   // March 2021
    // A range whose end lies before its start sums to zero.
    EXPECT_EQ(KontowertSumme(1, 0, true), vb::Currency());
    // The sum is Soll minus Haben, 1100 - 369 = 731, and false as the last argument turns the
    // sign. The 60 of February 2020 are not in it, since they belong to the fiscal year before.
    EXPECT_EQ(KontowertSumme(0, 12, true), geld(1000 + 100 - 250 - 119));
    EXPECT_EQ(KontowertSumme(0, 12, false), geld(-(1000 + 100 - 250 - 119)));

    ASSERT_TRUE(KontenwerteLaden("1000", 2020, false));   // no Kontenwerte row: months still filled
    // The 1000 of the account loaded before must be gone, as the table is shared.
    EXPECT_EQ(t[0][0], vb::Currency());
    EXPECT_EQ(t[1][0], geld(250));

    std::array<vb::Currency, 6> werte{};
    // Asks for fiscal month 12 alone. Slots 0 and 1 take Soll and Haben from before the range, and
    // slot 3 takes Haben within it.
    KontenwerteInFeld("4400", 2020, 12, 12, 0, werte);
    EXPECT_EQ(werte[0], geld(1000 + 100));   // opening balance and fiscal months 1 to 11
    EXPECT_EQ(werte[1], geld(250));
    EXPECT_EQ(werte[3], geld(119));
    // Loading values leaves the period the user chose alone.
    EXPECT_EQ(zeitraum().ZeitraumVon, QDate(2020, 5, 1));
    EXPECT_EQ(zeitraum().ZeitraumBis, QDate(2020, 5, 31));

    struct Fall {
        qint32 schluessel;
        bool summe;
        double erwartet;
    } const faelle[] = {{7, false, 250.5}, {3, false, 1500}, {9, false, 0}, {0, true, 1750.5}};
    // A key that is not in the list gives zero. With summe set the key does not matter and the
    // amounts are added up: 1500 + 250.5 = 1750.5.
    for (const auto& f : faelle) EXPECT_EQ(PlanzahlErmitteln(2020, "4400", f.schluessel, f.summe), geld(f.erwartet));
    EXPECT_EQ(PlanzahlErmitteln(2019, "4400", 7, false), vb::Currency());
}

TEST_F(AbfragenTest, MonatswerteAusDerVerbindung)
{
    db::Database fremd = verbindungAnlegen(1);
    // The amounts differ from those of the client, whose opening value is 1000, so the result
    // shows which database was read.
    fremd.Execute("INSERT INTO Kontenwerte (KontoNr, Buchungsjahr, ABSoll, Monat01Soll, Monat12Haben) VALUES ('4400', 2020, 5, 6, 7)",
                  db::dbFailOnError);
    // With true as the last argument the months come from the stored month columns of the
    // connected database and are not summed from the journal.
    ASSERT_TRUE(KontenwerteLaden("4400", 2020, true));
    EXPECT_EQ(MonatsKontenwerte()[0][0], geld(5));
    EXPECT_EQ(MonatsKontenwerte()[1][0], geld(6));
    EXPECT_EQ(MonatsKontenwerte()[12][1], geld(7));
    EXPECT_FALSE(KontenwerteLaden("1000", 2020, true));   // no client row for the year
    // The failed load must also clear the 5, 6 and 7 loaded just before.
    EXPECT_EQ(KontowertSumme(0, 13, true), vb::Currency());
}

TEST_F(AbfragenTest, KontenlisteMitMonatsspalten)
{
    // With the year starting in July, month 1 is July 2020 and month 12 is June 2021, so the
    // column numbers are fiscal months and the later ones carry the next calendar year.
    fiskaljahrAb(7);
    const QString sql = KontenListeSQL(2020, "4711", false, true);
    EXPECT_TRUE(sql.contains(QStringLiteral("BETWEEN #07-01-2020# AND #07-31-2020#)) AS Monat01Soll")));
    EXPECT_TRUE(sql.contains(QStringLiteral("BETWEEN #06-01-2021# AND #06-30-2021#)) AS Monat12Haben")));
    EXPECT_TRUE(sql.endsWith(QStringLiteral(" FROM Konten WHERE KontoNr = '4711'")));
    // Building the month columns moves the shared period and leaves it on the last month. A caller
    // that still needs the user's choice has to set it again; KontenwerteLaden behaves differently
    // here.
    EXPECT_EQ(zeitraum().ZeitraumVon, QDate(2021, 6, 1));
    EXPECT_EQ(zeitraum().ZeitraumBis, QDate(2021, 6, 30));
    // Without an account number and without months the text ends at the table name, so a caller
    // can add a WHERE or an ORDER BY.
    EXPECT_TRUE(KontenListeSQL(2020, "", false, false).endsWith(QStringLiteral("AS KontoartText FROM Konten")));

    fiskaljahrAb(4);
    db::Recordset rs = datenbank().OpenRecordset(KontenListeSQL(2020, "", false, true) + " ORDER BY KontoNr", db::dbOpenSnapshot);
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs("KontoNr").Value().toString(), QStringLiteral("1000"));
    // The query itself turns the letter B of Kontoart into a word, as it does with E in the next
    // row.
    EXPECT_EQ(rs("KontoartText").Value().toString(), QStringLiteral("Bestand"));
    EXPECT_FALSE(rs("ABSoll").Value().isValid());   // no Kontenwerte row for 2020
    rs.MoveNext();
    EXPECT_EQ(rs("KontoartText").Value().toString(), QStringLiteral("Erlös"));
    EXPECT_EQ(alsGeld(rs("ABSoll").Value()), geld(1000));
    EXPECT_EQ(alsGeld(rs("Monat01Soll").Value()), geld(100));
    EXPECT_EQ(alsGeld(rs("Monat01Haben").Value()), geld(250));
    EXPECT_EQ(alsGeld(rs("Monat12Haben").Value()), geld(119));
    // A month without bookings is Null and not 0, so readers of these columns must expect Null.
    EXPECT_FALSE(rs("Monat02Soll").Value().isValid());

    ausfuehren(QStringLiteral("INSERT INTO Personenkonten (OPKontoNr, Suchname, OPKontoArt, Adresse1) VALUES ('10001', 'Huber', 'K', 'Weg 1')"));
    // The third argument true lists persons instead of accounts, with other column names.
    db::Recordset p = datenbank().OpenRecordset(KontenListeSQL(2020, "10001", true, true), db::dbOpenSnapshot);
    ASSERT_FALSE(p.Eof());
    // Number and name share one column, separated by two carriage returns.
    EXPECT_EQ(p("Spalte1").Value().toString(), QStringLiteral("10001\r\rHuber"));
    EXPECT_EQ(p("OPKontoArtText").Value().toString(), QStringLiteral("Kunde"));
    // With April as the first month, the May booking falls in month 2 and the June payment in
    // month 3.
    EXPECT_EQ(alsGeld(p("Monat02Soll").Value()), geld(50));
    EXPECT_EQ(alsGeld(p("Monat03Haben").Value()), geld(30));
}

TEST_F(AbfragenTest, PersonensaldoUndBedingungen)
{
    ausfuehren(QStringLiteral("INSERT INTO Personenkonten (OPKontoNr, ABSoll) VALUES ('10001', 100)"));
    ausfuehren(QStringLiteral("INSERT INTO Personenkonten (OPKontoNr) VALUES ('10003')"));
    db::Recordset p = datenbank().OpenRecordset(QStringLiteral("SELECT * FROM Personenkonten ORDER BY OPKontoNr"), db::dbOpenDynaset);
    vb::Currency ab, s, h, saldo;
    // Works on the current record of p. The opening value is the stored 100 plus the 50 booked in
    // May, before the period; the 30 paid in June make the balance 150 + 0 - 30 = 120.
    EXPECT_TRUE(OPKontoSaldenErmitteln(p, QDate(2020, 6, 1), QDate(2020, 6, 30), ab, s, h, saldo, true));
    EXPECT_EQ(ab, geld(150));
    EXPECT_EQ(s, vb::Currency());
    EXPECT_EQ(h, geld(30));
    EXPECT_EQ(saldo, geld(120));
    p.MoveNext();
    // Person 10003 has neither opening value nor bookings. With true as the last argument such a
    // person is reported as false, with false as true.
    EXPECT_FALSE(OPKontoSaldenErmitteln(p, QDate(2020, 6, 1), QDate(2020, 6, 30), ab, s, h, saldo, true));
    EXPECT_TRUE(OPKontoSaldenErmitteln(p, QDate(2020, 6, 1), QDate(2020, 6, 30), ab, s, h, saldo, false));

    QString b;
    // An empty condition leaves the text alone, so callers need not test for it.
    SQLBedingungAnfuegen(b, QString());
    EXPECT_EQ(b, QString());
    SQLBedingungAnfuegen(b, "Saldo <> 0");
    EXPECT_EQ(b, QStringLiteral("(Saldo <> 0)"));
    b = "Kontoart = 'B'";
    SQLBedingungAnfuegen(b, "Saldo <> 0");
    // The added condition is put in brackets, but the text already there is not. An OR in the
    // existing text therefore needs brackets of its own before this call.
    EXPECT_EQ(b, QStringLiteral("Kontoart = 'B' AND (Saldo <> 0)"));
    EXPECT_EQ(OPVorgangSQL(0), QString());
    EXPECT_NO_THROW(datenbank().OpenRecordset(OPVorgangSQL(1), db::dbOpenSnapshot));
}

TEST_F(AbfragenTest, MahnstufenAbgleichen)
{
    // The stage of a person should become the highest one among the open items: 10001 has open
    // items at 1 and 3, so 3. Item C stands at 4 but has nothing left to pay and must not count.
    ausfuehren(QStringLiteral("INSERT INTO Personenkonten (OPKontoNr, Mahnstufe) VALUES ('10001', 2)"));
    // The apostrophe tests that the number is quoted when the items are looked up and the person
    // is updated.
    ausfuehren(QStringLiteral("INSERT INTO Personenkonten (OPKontoNr, Mahnstufe) VALUES ('O''Neil', 1)"));
    // This person has no items, so the old stage 1 must be removed.
    ausfuehren(QStringLiteral("INSERT INTO Personenkonten (OPKontoNr, Mahnstufe) VALUES ('10003', 1)"));
    ausfuehren(QStringLiteral("INSERT INTO OPVorgang (OPKontoNr, VorgangsNr, OPKontoArt, Vorgangsart, Rest, Mahnstufe) VALUES ('10001', 'A', 'K', 'R', 10, 1)"));
    ausfuehren(QStringLiteral("INSERT INTO OPVorgang (OPKontoNr, VorgangsNr, OPKontoArt, Vorgangsart, Rest, Mahnstufe) VALUES ('10001', 'B', 'K', 'R', 5, 3)"));
    ausfuehren(QStringLiteral("INSERT INTO OPVorgang (OPKontoNr, VorgangsNr, OPKontoArt, Vorgangsart, Rest, Mahnstufe) VALUES ('10001', 'C', 'K', 'R', 0, 4)"));
    ausfuehren(QStringLiteral("INSERT INTO OPVorgang (OPKontoNr, VorgangsNr, OPKontoArt, Vorgangsart, Rest, Mahnstufe) VALUES ('O''Neil', 'A', 'K', 'R', 7, 2)"));

    bool abbruch = false;
    {
        // The scripted user answers only inside this block, so that the second run below starts
        // with an empty list of messages.
        ui::ScriptedScope user;
        user->antworten = {ui::vbNo};
        MahnstufenAbgleichen(abbruch);
        EXPECT_TRUE(abbruch);
        ASSERT_EQ(user->meldungen.size(), 1u);
        // The second button, No, is the default, so pressing Enter by habit does not start the
        // change.
        EXPECT_EQ(user->meldungen[0].buttons, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2);
        EXPECT_TRUE(user->meldungen[0].text.endsWith(QStringLiteral("\r\rMöchten Sie die Aktion jetzt durchführen?")));
    }
    // After No the data must be untouched.
    EXPECT_EQ(wert("SELECT Mahnstufe FROM Personenkonten WHERE OPKontoNr = '10001'").toInt(), 2);

    ui::ScriptedScope user;
    user->antworten = {ui::vbYes};
    MahnstufenAbgleichen(abbruch);
    EXPECT_FALSE(abbruch);
    EXPECT_EQ(user->meldungen.size(), 1u);
    EXPECT_EQ(wert("SELECT Mahnstufe FROM Personenkonten WHERE OPKontoNr = '10001'").toInt(), 3);
    EXPECT_EQ(wert("SELECT Mahnstufe FROM Personenkonten WHERE OPKontoNr = 'O''Neil'").toInt(), 2);
    // Without open items the stage becomes Null, not 0.
    EXPECT_FALSE(wert("SELECT Mahnstufe FROM Personenkonten WHERE OPKontoNr = '10003'").isValid());
    // The depth counts nested switches of the hourglass; 0 means that each switch on was matched
    // by a switch off.
    EXPECT_EQ(user->hourglassDepth, 0);
}

namespace {

// Notes, for every message, whether the hourglass was showing while it waited.
class SanduhrZeuge : public ui::ScriptedResponder {
public:
    // Depths in the order of the messages, 0 where the hourglass was off.
    std::vector<int> tiefeBeiMeldung;
    int message(const ui::Meldung& m) override
    {
        // The depth is noted before the base class answers, so it is the state in which the user
        // would see the message.
        tiefeBeiMeldung.push_back(hourglassDepth);
        return ScriptedResponder::message(m);
    }
};

// Installs the witness for one scope and puts the previous responder back at its end. setResponder
// takes ownership of the witness, so the raw pointer is valid only while this scope lives. The
// members must keep their order, because zeuge has to exist before the second one hands it over.
struct SanduhrScope {
    SanduhrZeuge* zeuge = new SanduhrZeuge;
    std::unique_ptr<ui::Responder> vorher = ui::setResponder(std::unique_ptr<ui::Responder>(zeuge));
    ~SanduhrScope() { ui::setResponder(std::move(vorher)); }
};

} // namespace

TEST_F(AbfragenTest, MahnstufenAbgleichenBeiFehlern)
{
    for (const char* nr : {"10001", "10002", "10003"})
        ausfuehren(QStringLiteral("INSERT INTO Personenkonten (OPKontoNr, Mahnstufe) VALUES ('%1', 1)").arg(QLatin1String(nr)));
    // Person 10002 gets no item; the trigger below deletes that row as soon as 10001 is updated.
    for (const char* nr : {"10001", "10003"})
        ausfuehren(QStringLiteral("INSERT INTO OPVorgang (OPKontoNr, VorgangsNr, OPKontoArt, Vorgangsart, Rest, Mahnstufe) "
                                  "VALUES ('%1', 'A', 'K', 'R', 10, 3)").arg(QLatin1String(nr)));
    bool abbruch = false;

    // Another workstation deletes the next person while the run is on it.
    roh(datenbank(), QStringLiteral("CREATE TRIGGER weg AFTER UPDATE ON Personenkonten WHEN NEW.OPKontoNr = '10001' "
                                    "BEGIN DELETE FROM Personenkonten WHERE OPKontoNr = '10002'; END"));
    {
        ui::ScriptedScope user;
        user->antworten = {ui::vbYes};
        EXPECT_NO_THROW(MahnstufenAbgleichen(abbruch));
        EXPECT_FALSE(abbruch);
        // The only message is the opening question: a person who has vanished is passed over
        // without a report.
        EXPECT_EQ(user->meldungen.size(), 1u);
        EXPECT_EQ(user->statusTexte.last(), QString());
    }
    // The person after the gap was still processed.
    EXPECT_EQ(wert("SELECT Mahnstufe FROM Personenkonten WHERE OPKontoNr = '10003'").toInt(), 3);

    // Items that cannot be read are reported per person and the run goes on; persons that cannot
    // be read end it. The hourglass is off while a message waits.
    struct Fall {
        const char* tabelle;
        bool abbruch;
        const char* kopf;
        // 10002 is gone by now, so the missing item table gives two reports, for 10001 and 10003.
        // A missing person table gives one, as the run ends there.
        std::vector<int> tiefeBeiMeldung;   // the question first, then one per report
    } const faelle[] = {
        {"OPVorgang", false, "Fehler bei der Ermittlung der OP-Vorgänge!\r\rNr: ", {0, 0, 0}},
        {"Personenkonten", true, "Fehler bei der Ermittlung der Personenkonten!\r\rNr: ", {0, 0}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.tabelle);
        // Renaming the table makes the read fail with a real database error. The name is not put
        // back, so in the second case both tables are missing, and the run still stops at the
        // persons, which it reads first.
        roh(datenbank(), QStringLiteral("ALTER TABLE %1 RENAME TO %1Weg").arg(QLatin1String(f.tabelle)));
        SanduhrScope s;
        s.zeuge->antworten = {ui::vbYes};
        MahnstufenAbgleichen(abbruch);
        EXPECT_EQ(abbruch, f.abbruch);
        EXPECT_EQ(s.zeuge->tiefeBeiMeldung, f.tiefeBeiMeldung);
        // Stops the test here if no report came, since the next line would otherwise compare the
        // question.
        ASSERT_GE(s.zeuge->meldungen.size(), 2u);
        EXPECT_TRUE(s.zeuge->meldungen.back().text.startsWith(QString::fromUtf8(f.kopf)));
        EXPECT_EQ(s.zeuge->hourglassDepth, 0);
        EXPECT_EQ(s.zeuge->statusTexte.last(), QString());
    }
}

TEST_F(AbfragenTest, KontoNummernUmstellen)
{
    // 8400 refers to 4400 as its automatic tax account, a reference in the account table itself.
    // The template below uses 4400 in two columns, and both must change.
    ausfuehren(QStringLiteral("INSERT INTO Konten (KontoNr, AutomatikUSt) VALUES ('8400', '4400')"));
    ausfuehren(QStringLiteral("INSERT INTO Buchungsvorlagen (Nr, Ausgangskonto, Gegenkonto, UStKonto) VALUES (1, '1000', '4400', '4400')"));
    bool ok = true;
    {
        ui::ScriptedScope user;
        // The new number comes first, then the old one.
        KontoNrAendern("4410", "4400", ok, false);
        EXPECT_TRUE(ok);
        EXPECT_TRUE(user->meldungen.empty());
        EXPECT_EQ(user->statusTexte.value(0), QStringLiteral("Daten werden geändert. Bitte warten..."));
    }
    EXPECT_EQ(wert("SELECT COUNT(*) FROM Journal WHERE '4400' IN (Ausgangskonto, Gegenkonto, UStKonto)").toInt(), 0);
    // These are bookings 1 to 4, where 4400 stands as first or second account.
    EXPECT_EQ(wert("SELECT COUNT(*) FROM Journal WHERE '4410' IN (Ausgangskonto, Gegenkonto, UStKonto)").toInt(), 4);
    EXPECT_EQ(wert("SELECT AutomatikUSt FROM Konten WHERE KontoNr = '8400'").toString(), QStringLiteral("4410"));
    EXPECT_EQ(wert("SELECT UStKonto FROM Buchungsvorlagen").toString(), QStringLiteral("4410"));
    EXPECT_EQ(wert("SELECT KontoNr FROM Kontenwerte").toString(), QStringLiteral("4410"));
    EXPECT_EQ(wert("SELECT COUNT(*) FROM Konten WHERE KontoNr = '4400'").toInt(), 1);   // the account row is the caller's

    // An apostrophe is a number like any other; the person's items and bookings move with it.
    KontoNrAendern("10'01", "10001", ok, true);
    EXPECT_TRUE(ok);
    EXPECT_EQ(wert("SELECT COUNT(*) FROM Journal WHERE OPKontoNr = '10''01'").toInt(), 2);

    // A failing statement leaves every reference as it was.
    verweigern(datenbank(), QStringLiteral("journal_fest"), QStringLiteral("BEFORE UPDATE ON Journal"), QStringLiteral("1"));
    ui::ScriptedScope user;
    KontoNrAendern("4420", "4410", ok, false);
    EXPECT_FALSE(ok);
    ASSERT_EQ(user->meldungen.size(), 1u);
    EXPECT_TRUE(user->meldungen[0].text.startsWith(
        QStringLiteral("Beim Ändern der mit der Konto-Nr verbundenen Daten sind Fehler aufgetreten!\r\rNr: ")));
    // The references outside the journal must be unchanged too, so the changes have to succeed or
    // be undone together.
    EXPECT_EQ(wert("SELECT AutomatikUSt FROM Konten WHERE KontoNr = '8400'").toString(), QStringLiteral("4410"));
    EXPECT_EQ(wert("SELECT KontoNr FROM Kontenwerte").toString(), QStringLiteral("4410"));
}

// Other windows and reports read these columns by name: the texts are compared whole with
// abfragetexte.txt (one "key<TAB>text" a line).
TEST_F(AbfragenTest, TexteWortgetreu)
{
    QFile datei(testpfade::quelle(u"/tests/posting/abfragetexte.txt"));
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly | QIODevice::Text));
    QMap<QString, QString> erwartet;
    // The key ends at the first tab and all that follows is the text, even if it contains more
    // tabs. Empty lines are skipped, such as the one after the last line break.
    for (const QString& zeile : QString::fromUtf8(datei.readAll()).split('\n', Qt::SkipEmptyParts))
        erwartet.insert(zeile.section('\t', 0, 0), zeile.section('\t', 1));

    // The texts are built only when the loop calls them, because the last two first set the fiscal
    // year on which their dates depend. The key is just a label: "5f/0" is built with source 1 and
    // "5t/0" with source 2.
    const QMap<QString, std::function<QString()>> texte = {
        {"1/1", [] { return JournalSQL(1, "1000", false, 1); }},
        {"2/0", [] { return JournalSQL(2, "1000", false, 0); }},
        {"2/1", [] { return JournalSQL(2, "1000", false, 1); }},
        {"3f/0", [] { return JournalSQL(3, "1000", false, 0); }},
        {"3f/1", [] { return JournalSQL(3, "1000", false, 1); }},
        {"3t/0", [] { return JournalSQL(3, "1000", true, 0); }},
        {"3t/1", [] { return JournalSQL(3, "1000", true, 1); }},
        {"4/0", [] { return JournalSQL(4, "1000", false, 0); }},
        {"4/1", [] { return JournalSQL(4, "1000", true, 1); }},
        {"5f/0", [] { return JournalSQL(5, "1000", false, 1); }},
        {"5t/0", [] { return JournalSQL(5, "1000", true, 2); }},
        {"6/0", [] { return JournalSQL(6, "1000", true, 0); }},
        {"KS", [] { return KontenSaldenSQL(false); }},
        {"KL", [this] { fiskaljahrAb(7); return KontenListeSQL(2020, "4711", false, true); }},
        {"PL", [this] { fiskaljahrAb(7); return KontenListeSQL(2020, "10001", true, true); }},
    };
    // Equal sizes, together with the check for each key in the loop, mean that neither side can
    // hold an entry the other lacks.
    ASSERT_EQ(erwartet.size(), texte.size());
    for (auto it = texte.begin(); it != texte.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        ASSERT_TRUE(erwartet.contains(it.key()));
        EXPECT_EQ(it.value()().toStdString(), erwartet.value(it.key()).toStdString());
    }
}

// The translator may rewrite the account list's month sums for speed; the values, their types and
// the Nulls of months without bookings stay exactly those of the text as written.
TEST_F(AbfragenTest, KontenlisteGleichMitUndOhneUmschreiben)
{
    // This booking and the next have Nulls in accounts and amounts, where a rewritten sum could
    // most easily differ from the original. The date is month first, 11 April 2020.
    ausfuehren(QStringLiteral("INSERT INTO Journal (LfdNr, Belegdatum, Ausgangskonto, Gegenkonto, UStKonto, Brutto, Netto, "
                              "UStBetrag, EA) VALUES (8, #4/11/2020#, Null, '1000', Null, 5, Null, Null, True)"));
    ausfuehren(QStringLiteral("INSERT INTO Journal (LfdNr, Belegdatum, Ausgangskonto, Gegenkonto, UStKonto, Brutto, Netto, "
                              "UStBetrag, EA) VALUES (9, #4/12/2020#, '1576', Null, '4400', Null, 7.5, 0.01, False)"));
    ausfuehren(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart) VALUES ('1576', 'Vorsteuer', 'V')"));
    // An account without bookings, name or kind, so its month columns are Null throughout.
    ausfuehren(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('9999', Null)"));
    sqlite3* con = datenbank().sqliteHandle();
    // Runs an already translated text directly on the SQLite handle and flattens the result, row
    // by row, into one list. If preparing fails, the statement stays null: stepping it returns an
    // error code, the loop does not run and the list is empty.
    auto werte = [&](const QString& sql) {
        QStringList r;
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(con, sql.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(con);
        // Each value is prefixed with its SQLite type code, so a Null, the number 0 and the text
        // "0" stay different in the comparison.
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                r << QString::number(sqlite3_column_type(st, i)) + ':'
                         + QString::fromUtf8(QByteArray(reinterpret_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)));
        sqlite3_finalize(st);
        return r;
    };
    db::sql::SqliteSchema schema(con);
    // Once as a calendar year and once from April, where the twelve months reach into the next
    // year.
    for (int start : {1, 4}) {
        fiskaljahrAb(start);
        const QString text = KontenListeSQL(2020, QString(), false, true) + QStringLiteral(" ORDER BY KontoNr");
        // The last argument switches the rewriting on or off.
        const QString mit = db::sql::uebersetzen(text, &schema, true).sql;
        const QString ohne = db::sql::uebersetzen(text, &schema, false).sql;
        // If the translator no longer rewrote this text, both runs would be the same query and the
        // comparison below would prove nothing.
        EXPECT_NE(mit, ohne);
        const QStringList a = werte(mit);
        // Two empty lists would also be equal, so there must be rows to compare.
        EXPECT_FALSE(a.isEmpty());
        EXPECT_EQ(a, werte(ohne));
    }
    // The balance query has no WHERE of its own, so one is added here. Only the results are
    // compared, not whether the two translations differ.
    const QString saldo = JournalSQL(4, "1000", false, 0) + QStringLiteral(" WHERE ('1000' IN (Ausgangskonto, Gegenkonto, UStKonto))");
    EXPECT_EQ(werte(db::sql::uebersetzen(saldo, &schema, true).sql), werte(db::sql::uebersetzen(saldo, &schema, false).sql));
}
