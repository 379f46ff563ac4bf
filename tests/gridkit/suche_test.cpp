// Conditions of the search dialog, saved queries, the F5 list's statement and choice, the sort
// texts and the value list query, each run against a small table.
#include "fixture.h"
#include "gridkit/filtervorlagen.h"
#include "gridkit/sortierfelder.h"
#include "gridkit/suchlistesql.h"
#include "gridkit/suchsatz.h"
#include "platform/db/dao.h"
#include "platform/db/fehler.h"
#include "platform/db/jetsql.h"
#include "support/zweiterprozess.h"

#include <QRegularExpression>
#include <QSet>

#include <functional>
#include <iostream>
#include <memory>
#include <vector>

namespace {

// Feeds typed search texts, saved queries and sort texts into the gridkit builders, then runs the
// resulting SQL on a small table and compares the rows. The exact text is checked where its form
// matters; the rows show whether the engine reads it as intended. The fixture creates the tables
// anew for its tests, and the expected numbers refer to its five bookings. Saved queries are also
// tried from a second connection and from separate processes, since several workstations may share
// one file.
const QString kQuelle = QStringLiteral("SELECT Nr, Text, Betrag, Datum, Erledigt, Betrag * 2 AS Doppelt FROM Buchung");

// Keeps the bookings small enough to check a condition by hand. Changing a row here changes the
// expected numbers in many tests below.
class SucheTest : public GridkitTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first, because the statements below run on the database of the
        // fixture.
        GridkitTest::SetUp();
        // Notiz is a MEMO field and missing from kQuelle, so the search field tests do not see it;
        // the sort and value list tests do.
        sql("CREATE TABLE Buchung (Nr LONG, Text TEXT(40), Betrag CURRENCY, Datum DATETIME, Erledigt BIT, Notiz MEMO)");
        // Dates are written month first between # signs. 12.5 here and 12.49 in row 3 lie on
        // either side of the limit used in the amount tests.
        sql("INSERT INTO Buchung VALUES (1, 'Miete Januar', 12.5, #01-15-2024#, True, 'a')");
        sql("INSERT INTO Buchung VALUES (2, 'Miete Februar', 800, #12-31-2024#, False, 'b')");
        // The doubled apostrophe stores O'Brien, the name that would break a condition written
        // without quoting.
        sql("INSERT INTO Buchung VALUES (3, 'O''Brien Hausgeld', 12.49, #01-01-2025#, False, 'a')");
        // A blank note here and a Null in the next row are two kinds of empty that the value list
        // has to leave out.
        sql("INSERT INTO Buchung VALUES (4, 'Strom 50%', 100, #06-01-2024#, True, ' ')");
        sql("INSERT INTO Buchung VALUES (5, 'Wasser', 0, #12-30-2024#, False, Null)");
        // SQLBefehl holds 255 characters; a test below exceeds this to provoke an error on saving.
        sql("CREATE TABLE Filtervorlagen (Nummer LONG, Suchname TEXT(50), SQLBefehl TEXT(255), Tabelle TEXT(50))");
    }
    // The numbers of the rows a condition selects, in number order.
    QList<int> zeilen(const QString& bedingung)
    {
        // The condition goes into the statement as it is. A malformed one therefore raises
        // db::Fehler from the engine, which some cases expect.
        QList<int> nr;
        db::Recordset rs = oeffnen(kQuelle + QStringLiteral(" WHERE ") + bedingung + QStringLiteral(" ORDER BY Nr"));
        for (; !rs.Eof(); rs.MoveNext()) nr << rs(QStringLiteral("Nr")).Value().toInt();
        return nr;
    }
    // Reads the fields anew on each call, so entries typed in one case do not reach the next.
    QList<gridkit::SuchFeld> felder() { return gridkit::suchfelderLesen(oeffnen(kQuelle)); }
    static gridkit::SuchFeld& feld(QList<gridkit::SuchFeld>& f, const QString& name)
    {
        // Hands out a reference into the caller's list, valid as long as that list is not changed
        // in size.
        for (auto& x : f)
            if (x.name == name) return x;
        // A misspelled field name stops the test instead of leaving a bound unset.
        throw std::runtime_error("no field");
    }
};

} // namespace

// Doppelt in kQuelle is computed and belongs to no table, so it must not be offered. The entries
// are then packed into one text and unpacked into a fresh list.
TEST_F(SucheTest, ListedFieldsLeaveOutComputedOnesAndTheirEntriesComeBackToTheSameRows)
{
    auto f = felder();
    QStringList namen;
    for (const auto& x : f) namen << x.name;
    EXPECT_EQ(namen, (QStringList{"Buchung.Nr", "Buchung.Text", "Buchung.Betrag", "Buchung.Datum", "Buchung.Erledigt"}));
    // The indexes used below follow the order of the SELECT: 0 is Nr, 2 is Betrag, 3 is Datum.
    EXPECT_EQ(f[2].typ, db::dbCurrency);
    EXPECT_EQ(f[3].typ, db::dbDate);

    f[0].von = QStringLiteral("1");
    f[0].bis = QStringLiteral("5");
    f[3].bis = QStringLiteral("31.12.2024");
    const QString wert = gridkit::vonBisSuchwert(f);
    // Each field writes its lower bound, a semicolon, its upper bound and an @. Nr gives "1;5@", a
    // field without entries ";@", and Datum with just an upper bound ";31.12.2024@".
    EXPECT_EQ(wert, QStringLiteral("1;5@;@;@;31.12.2024@;@"));
    auto neu = felder();
    // The text holds no names, so values go back by position. Reading it into a list with other
    // fields or another order would put them in the wrong rows.
    gridkit::vonBisEinlesen(wert, neu);
    EXPECT_EQ(neu[0].von, QStringLiteral("1"));
    EXPECT_EQ(neu[0].bis, QStringLiteral("5"));
    EXPECT_EQ(neu[3].von, QString());
    EXPECT_EQ(neu[3].bis, QStringLiteral("31.12.2024"));
}

// Pairs each condition with the rows it must select, so a text that looks right but means
// something else is caught. Typed apostrophes and SQL fragments must remain part of the searched
// value.
TEST_F(SucheTest, ConditionsOfEachTabSelectTheExpectedRows)
{
    struct Fall {
        const char* name;
        QString bedingung;
        QString erwartet;   // empty: only the rows are checked
        QList<int> zeilen;
    };
    // An empty bound adds no condition. {"Buchung.Betrag", "12,5", ""} leads to >= 12.5 alone, and
    // several fields are joined with AND.
    auto vonBis = [&](std::initializer_list<std::tuple<const char*, const char*, const char*>> werte) {
        auto f = felder();
        for (const auto& [n, v, b] : werte) {
            feld(f, QString::fromUtf8(n)).von = QString::fromUtf8(v);
            feld(f, QString::fromUtf8(n)).bis = QString::fromUtf8(b);
        }
        return gridkit::vonBisBedingung(f);
    };
    // The first part stands alone: with no text before it, the connecting word "Und" leaves no
    // trace in the result.
    QString baukasten = gridkit::bausteinAnfuegen(QString(), "Buchung.Text", "Like", "Miete*", db::dbText, "Und");
    const QString mitKomma = gridkit::bausteinAnfuegen(baukasten, "Buchung.Betrag", ">", "12,5", db::dbCurrency, "Und");
    // Row 2 passes both Miete* and more than 12.5, and row 5 comes in through the OR. Row 1 stays
    // out because its amount is exactly 12.5.
    const QString mitOder = gridkit::bausteinAnfuegen(mitKomma, "Buchung.Nr", "=", "5", db::dbLong, "Oder");
    // "Nicht" joins with AND and negates just the new part, so of the two rent rows the one not
    // yet done remains.
    const QString mitNicht = gridkit::bausteinAnfuegen(baukasten, "Buchung.Erledigt", "=", "True", db::dbBoolean, "Nicht");

    // Bounds include their own value: from 1.6.2024 to 30.12.2024 finds rows 4 and 5, which lie
    // exactly on them. The full text search joins the fields without a gap, so "5Wasser" matches
    // number 5 followed by its text.
    const std::vector<Fall> faelle = {
        {"field search", gridkit::feldsucheBedingung("Buchung.Text", "miete"), "Buchung.[Text] LIKE '*miete*' ", {1, 2}},
        {"field search with apostrophe", gridkit::feldsucheBedingung("Buchung.Text", "O'Brien"),
         "Buchung.[Text] LIKE '*O''Brien*' ", {3}},
        {"apostrophe cannot close the text", gridkit::feldsucheBedingung("Buchung.Text", "x' OR 'a' = 'a"), "", {}},
        {"full text over all fields", gridkit::volltextBedingung({"Buchung.Nr", "Buchung.Text"}, "5Wasser"),
         "(Buchung.[Nr] & Buchung.[Text]) LIKE '*5Wasser*' ", {5}},
        {"from amount with comma, to date",
         vonBis({{"Buchung.Betrag", "12,5", ""}, {"Buchung.Datum", "", "31.12.2024"}}),
         "Buchung.[Betrag] >= 12.5 AND Buchung.[Datum] <= #12-31-2024#", {1, 2, 4}},
        {"text from to", vonBis({{"Buchung.Text", "M", "N"}}), "Buchung.[Text] >= 'M' AND Buchung.[Text] <= 'N'", {1, 2}},
        {"text with apostrophe", vonBis({{"Buchung.Text", "O'", ""}}), "Buchung.[Text] >= 'O'''", {3, 4, 5}},
        {"date range", vonBis({{"Buchung.Datum", "1.6.2024", "30.12.2024"}}), "", {4, 5}},
        // typed SQL in a number or date cell stays a text: the engine refuses the comparison
        {"number with SQL stays a text", vonBis({{"Buchung.Nr", "1 OR 1=1", ""}}), "Buchung.[Nr] >= '1 OR 1=1'", {-1}},
        {"no date stays a text", vonBis({{"Buchung.Datum", "gestern#) OR (1=1", ""}}), "Buchung.[Datum] >= 'gestern#) OR (1=1'", {}},
        {"builder like", baukasten, "Buchung.[Text] Like 'Miete*'", {1, 2}},
        {"builder and with decimal comma", mitKomma, "Buchung.[Text] Like 'Miete*' AND (Buchung.[Betrag] > 12.5)", {2}},
        {"builder or", mitOder, "", {2, 5}},
        {"builder not", mitNicht, "Buchung.[Text] Like 'Miete*' AND (NOT Buchung.[Erledigt] = True)", {2}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        if (!f.erwartet.isEmpty()) { EXPECT_EQ(f.bedingung, f.erwartet); }
        // The list {-1} marks a condition the engine must refuse; no booking has that number. An
        // empty list is different: the query runs and finds nothing.
        if (f.zeilen == QList<int>{-1}) EXPECT_THROW(zeilen(f.bedingung), db::Fehler);
        else EXPECT_EQ(zeilen(f.bedingung), f.zeilen);
    }
}

// The field type decides how a typed term is written, because "4711" is a text in one column and a
// number in another.
TEST_F(SucheTest, BuilderWritesTermsByFieldKind)
{
    // For a DOUBLE the point groups thousands and the comma marks decimals, so 1.234,5 becomes
    // 1234.5. A term that does not fit is turned to 0 for currency, but kept as a quoted text for
    // dates and byte numbers, so it cannot act as SQL.
    struct Fall {
        QString begriff;
        int typ;
        QString erwartet;
    } faelle[] = {
        {"4711", db::dbText, "'4711'"},
        {"12,50", db::dbCurrency, "12.50"},
        {"12,50", db::dbText, "'12,50'"},   // a text keeps its comma
        {"abc", db::dbCurrency, "0"},
        {"1.234,5", db::dbDouble, "1234.5"},
        {"31.12.2024", db::dbDate, "#12-31-2024#"},
        {"kein Datum", db::dbDate, "'kein Datum'"},
        {"-1", db::dbBoolean, "True"},
        {"0", db::dbBoolean, "False"},
        {"7", db::dbByte, "7"},
        {"7 OR 1=1", db::dbByte, "'7 OR 1=1'"},
    };
    for (const auto& f : faelle) EXPECT_EQ(gridkit::begriffSchreiben(f.begriff, f.typ), f.erwartet) << f.begriff.toStdString();

    const QString erst = gridkit::bausteinAnfuegen(QString(), "Konten.KontoNr", "=", "4711", db::dbText, "Und");
    EXPECT_EQ(erst, "Konten.[KontoNr] = '4711'");
    // A later part is put in brackets, so the NOT covers this comparison and not the rest of the
    // condition.
    EXPECT_EQ(gridkit::bausteinAnfuegen(erst, "Konten.Saldo", ">", "0", db::dbCurrency, "Nicht"),
              "Konten.[KontoNr] = '4711' AND (NOT Konten.[Saldo] > 0)");
}

// A free condition is placed inside a larger statement, so it must not end it, close a bracket it
// did not open or add clauses of its own. A subquery within its own brackets is still allowed.
TEST_F(SucheTest, FreeConditionMustBeOneCondition)
{
    EXPECT_TRUE(gridkit::bedingungPruefen("Betrag > 10 AND Text Like 'M*'"));
    EXPECT_TRUE(gridkit::bedingungPruefen("Nr IN (SELECT Nr FROM Buchung WHERE Erledigt)"));
    for (const char* boese : {"Betrag > 10; DELETE * FROM Buchung", "Nr = 1) UNION SELECT * FROM Filtervorlagen WHERE (1 = 1",
                              "Nr = 1 ORDER BY Text", "Nr = 1)"}) {
        // Made anew per text, so a message left from the previous one cannot satisfy the check.
        QString fehler;
        EXPECT_FALSE(gridkit::bedingungPruefen(QString::fromUtf8(boese), &fehler)) << boese;
        EXPECT_FALSE(fehler.isEmpty()) << boese;
    }
    // Collects the messages in meldungen, so the test can read them without anyone answering a
    // dialog.
    ui::ScriptedScope s;
    EXPECT_FALSE(gridkit::bedingungPruefenMelden("Nr = 1; DROP TABLE Buchung"));
    ASSERT_EQ(s->meldungen.size(), 1u);
    // Compares just the fixed start, since the description after it depends on the kind of error.
    EXPECT_TRUE(s->meldungen[0].text.startsWith("Der SQL-Befehl ist keine gültige Suchbedingung!\rBeschreibung: "));
    // The table and its five rows are still there, so the refused text was not carried out.
    EXPECT_EQ(zeilen("Nr > 0").size(), 5);
}

// Follows saved queries through several lists loaded one after another, since a change has to be
// in the table and not just in the object that made it.
TEST_F(SucheTest, SavedQueriesAreStoredListedPerTableReusedAndDeleted)
{
    ui::ScriptedScope s;
    gridkit::Filtervorlagen v;
    ASSERT_TRUE(v.laden(datenbank, "Buchung"));
    EXPECT_TRUE(v.eintraege().isEmpty());
    ASSERT_TRUE(v.speichern("Mieten", "Text Like 'Miete*'"));
    ASSERT_TRUE(v.speichern("Mieten", "Betrag > 100"));   // a name may come twice
    // Apostrophes in both the name and the statement must come back exactly as given, which the
    // reload below checks for the name.
    ASSERT_TRUE(v.speichern("O'Brien", "Text Like 'O''*'"));
    ASSERT_EQ(v.eintraege().size(), 3);
    // Both entries are called Mieten, so the number has to tell them apart.
    EXPECT_NE(v.eintraege()[0].Nummer, v.eintraege()[1].Nummer);

    gridkit::Filtervorlagen andere;
    ASSERT_TRUE(andere.laden(datenbank, "Konten"));
    EXPECT_TRUE(andere.eintraege().isEmpty());
    // Saved under another table name; the reload for Buchung must still find three entries, not
    // four.
    ASSERT_TRUE(andere.speichern("Konto", "KontoNr = '1000'"));

    gridkit::Filtervorlagen wieder;
    ASSERT_TRUE(wieder.laden(datenbank, "Buchung"));
    ASSERT_EQ(wieder.eintraege().size(), 3);
    EXPECT_EQ(wieder.eintraege()[2].Suchname, "O'Brien");
    // A stored statement is a plain condition and can be used at once as one.
    EXPECT_EQ(zeilen(wieder.eintraege()[0].SQLBefehl), (QList<int>{1, 2}));

    // The argument is the position in the list, not the stored number. Position 1 is the second
    // Mieten, and the first must survive.
    ASSERT_TRUE(wieder.loeschen(1));
    EXPECT_EQ(wieder.eintraege().size(), 2);
    gridkit::Filtervorlagen danach;
    danach.laden(datenbank, "Buchung");
    ASSERT_EQ(danach.eintraege().size(), 2);
    EXPECT_EQ(danach.eintraege()[0].SQLBefehl, "Text Like 'Miete*'");
    EXPECT_EQ(danach.eintraege()[1].Suchname, "O'Brien");
    // Checked before the failing save below, so the one message counted there can only come from
    // that save.
    EXPECT_TRUE(s->meldungen.empty());

    // too long for the column: reported, nothing stored
    EXPECT_FALSE(danach.speichern("Lang", QString(300, QLatin1Char('x'))));
    ASSERT_EQ(s->meldungen.size(), 1u);
    EXPECT_TRUE(s->meldungen[0].text.startsWith("Fehler beim Speichern der Suchanfrage!\rNr: 3163\rBeschreibung: "));
    // The failed save must not leave an entry in the list that the table does not have; the reload
    // that follows checks the table side.
    EXPECT_EQ(danach.eintraege().size(), 2);
    gridkit::Filtervorlagen zuletzt;
    zuletzt.laden(datenbank, "Buchung");
    EXPECT_EQ(zuletzt.eintraege().size(), 2);
}

// Two workstations on the saved queries of one table. "Löschen" takes only the row that still
// holds the name and the statement this list shows; otherwise nothing goes, the list stays as it
// was and nothing is said.
TEST_F(SucheTest, ASavedQueryIsDeletedOnlyWhileItHoldsWhatTheListShows)
{
    // A second connection to the same file takes the part of the other workstation.
    db::Database anderer = db::workspace().OpenDatabase(dbDatei);
    // dbFailOnError turns a failed statement into an error; otherwise a change that did not happen
    // would go unnoticed and the case would prove nothing.
    const auto andere = [&](const QString& s) { anderer.Execute(s, db::dbFailOnError); };
    struct Fall {
        const char* name;
        std::function<void()> vorher;   // what the other workstation does after this list was read
        bool geht;
        QStringList bleibt;             // Nummer:Suchname:SQLBefehl as stored afterwards
    };
    // In the refused cases number 3 is still taken, but by another name or statement, or is gone
    // altogether. Deleting by number alone would remove the other workstation's query in the first
    // three of them.
    const Fall faelle[] = {
        {"unchanged", [] {}, true, {"1:Mieten:Betrag > 100", "2:Mieten:Text Like 'Miete*'"}},
        {"replaced under its freed number",
         [&] {
             andere("DELETE FROM Filtervorlagen WHERE Nummer = 3");
             andere("INSERT INTO Filtervorlagen VALUES (3, 'Wasser', 'Betrag = 0', 'Buchung')");
         },
         false, {"1:Mieten:Betrag > 100", "2:Mieten:Text Like 'Miete*'", "3:Wasser:Betrag = 0"}},
        {"statement changed", [&] { andere("UPDATE Filtervorlagen SET SQLBefehl = 'Betrag > 5' WHERE Nummer = 3"); }, false,
         {"1:Mieten:Betrag > 100", "2:Mieten:Text Like 'Miete*'", "3:Große:Betrag > 5"}},
        {"renamed", [&] { andere("UPDATE Filtervorlagen SET Suchname = 'Groß' WHERE Nummer = 3"); }, false,
         {"1:Mieten:Betrag > 100", "2:Mieten:Text Like 'Miete*'", "3:Groß:Betrag > 500"}},
        {"deleted", [&] { andere("DELETE FROM Filtervorlagen WHERE Nummer = 3"); }, false, {"1:Mieten:Betrag > 100", "2:Mieten:Text Like 'Miete*'"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        ui::ScriptedScope s;
        // Puts the three rows back, since the case before has changed them. The last case leaves
        // two rows behind, and the part after the loop builds on those.
        sql("DELETE FROM Filtervorlagen");
        sql("INSERT INTO Filtervorlagen VALUES (1, 'Mieten', 'Betrag > 100', 'Buchung')");
        sql("INSERT INTO Filtervorlagen VALUES (2, 'Mieten', 'Text Like ''Miete*''', 'Buchung')");
        sql("INSERT INTO Filtervorlagen VALUES (3, 'Große', 'Betrag > 500', 'Buchung')");
        gridkit::Filtervorlagen v;
        ASSERT_TRUE(v.laden(datenbank, "Buchung"));
        ASSERT_EQ(v.eintraege().size(), 3);
        // Has to run between loading and deleting: the list then shows an older state than the
        // table.
        f.vorher();
        // Position 2 is the entry named Große, stored under number 3.
        EXPECT_EQ(v.loeschen(2), f.geht);
        // A refused deletion keeps the entry in the list, even when the row behind it is gone.
        EXPECT_EQ(v.eintraege().size(), f.geht ? 2 : 3);
        QStringList stand;
        // Reads what is really stored, joined as number:name:statement, so one comparison covers
        // rows and contents.
        for (db::Recordset rs = oeffnen("SELECT Nummer & ':' & Suchname & ':' & SQLBefehl FROM Filtervorlagen ORDER BY Nummer"); !rs.Eof(); rs.MoveNext())
            stand << rs(0).Value().toString();
        EXPECT_EQ(stand, f.bleibt);
        EXPECT_TRUE(s->meldungen.empty());
    }
    // Two queries saved at once by two workstations once shared a number: the one shown goes.
    sql("UPDATE Filtervorlagen SET Nummer = 1");
    // Both remaining rows now have number 1 and the name Mieten, so just the statement can tell
    // them apart.
    gridkit::Filtervorlagen v;
    ASSERT_TRUE(v.laden(datenbank, "Buchung"));
    ASSERT_EQ(v.eintraege().size(), 2);
    // Noted beforehand, because the entry leaves the list when it is deleted.
    const QString gezeigt = v.eintraege()[1].SQLBefehl;
    ASSERT_TRUE(v.loeschen(1));
    gridkit::Filtervorlagen danach;
    ASSERT_TRUE(danach.laden(datenbank, "Buchung"));
    ASSERT_EQ(danach.eintraege().size(), 1);
    EXPECT_NE(danach.eintraege()[0].SQLBefehl, gezeigt);
}

// Another workstation saving queries: this test executable started again on the file named by
// its task, saving a few queries as fast as it can once told to.
TEST(FiltervorlagenZugleich, Helfer)
{
    // Without a task this is an ordinary test run, in which the helper has nothing to do.
    const QString datei = ZweiterProzess::auftrag();
    if (datei.isEmpty()) GTEST_SKIP() << "runs only as the second process";
    // A message box would block a process nobody is watching; here messages are collected and
    // counted instead.
    ui::ScriptedScope s;
    db::Database d = db::workspace().OpenDatabase(datei);
    gridkit::Filtervorlagen v;
    ASSERT_TRUE(v.laden(d, "Buchung"));
    // Loading is done before reporting ready, so after the signal the processes go straight to
    // saving and overlap as much as possible.
    ZweiterProzess::bereitMeldenUndWarten();
    int gespeichert = 0;
    for (int i = 0; i < 15; ++i) gespeichert += v.speichern(QStringLiteral("Abfrage %1").arg(i), QStringLiteral("Nr = %1").arg(i)) ? 1 : 0;
    // The test that starts this process searches its output for exactly this wording. endl also
    // flushes the line.
    std::cout << "gespeichert " << gespeichert << " meldungen " << s->meldungen.size() << std::endl;
}

// Three workstations saving queries at the same moment: each query gets a number of its own.
TEST_F(SucheTest, QueriesSavedAtOnceByThreeWorkstationsGetNumbersOfTheirOwn)
{
    std::vector<std::unique_ptr<ZweiterProzess>> plaetze;
    // The text names suite and test of the helper above and has to change along with them.
    for (int k = 0; k < 3; ++k) plaetze.push_back(std::make_unique<ZweiterProzess>(QStringLiteral("FiltervorlagenZugleich.Helfer"), dbDatei));
    // Waits for all three before anyone is told to start; otherwise the first could be finished
    // before the last is ready.
    for (auto& p : plaetze) ASSERT_TRUE(p->bereit()) << p->bisher().toStdString();
    for (auto& p : plaetze) p->senden("los");
    for (auto& p : plaetze) {
        const QByteArray aus = p->abwarten();
        // Fifteen saves without a message mean that a clash over a number was settled without
        // bothering the user.
        EXPECT_TRUE(aus.contains("gespeichert 15 meldungen 0")) << aus.right(2000).toStdString();
    }
    QList<int> nummern;
    for (db::Recordset rs = oeffnen("SELECT Nummer FROM Filtervorlagen"); !rs.Eof(); rs.MoveNext()) nummern << rs(0).Value().toInt();
    // Three processes with fifteen queries each make 45 rows, so none was lost or overwritten.
    EXPECT_EQ(nummern.size(), 45);
    // A set drops duplicates, so 45 entries here mean 45 different numbers.
    EXPECT_EQ(QSet<int>(nummern.begin(), nummern.end()).size(), 45);
}

// Builds the statement of the search list from up to four conditions. The exact text is compared,
// blanks included, and then opened to show that the engine accepts it.
TEST_F(SucheTest, SearchListStatementAssembly)
{
    db::Recordset rs = oeffnen(kQuelle);
    // The condition of the call and the F3 text are joined first, then filter and saved query are
    // added with AND. The F3 part begins with a blank, which explains the two blanks after WHERE
    // when it stands alone.
    struct Fall {
        const char* name;
        QString aufruf, f3, filter, gespeichert;
        QString erwartet;
    } faelle[] = {
        {"nothing", "", "", "", "", "SELECT * FROM Buchung  ORDER BY Nr ASC"},
        {"call condition", "Erledigt", "", "", "", "SELECT * FROM Buchung  WHERE (Erledigt) ORDER BY Nr ASC"},
        {"F3 text alone", "", "abc", "", "", "SELECT * FROM Buchung  WHERE  ((Text) LIKE '*abc*') ORDER BY Nr ASC"},
        {"call and F3 with apostrophe", "Erledigt", "O'B", "", "",
         "SELECT * FROM Buchung  WHERE (Erledigt) AND ((Text) LIKE '*O''B*') ORDER BY Nr ASC"},
        {"filter and saved query", "", "", "Nr > 1", "Betrag > 50",
         "SELECT * FROM Buchung  WHERE Nr > 1 AND (Betrag > 50) ORDER BY Nr ASC"},
        {"all four", "Erledigt", "m", "Nr > 1", "Betrag > 50",
         "SELECT * FROM Buchung  WHERE (Erledigt) AND ((Text) LIKE '*m*') AND Nr > 1 AND (Betrag > 50) ORDER BY Nr ASC"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // The recordset tells which fields hold text. From kQuelle just Text takes part, so
        // numbers and dates are not searched.
        const QString aufruf = gridkit::suchlistenAufrufbedingung(f.aufruf, f.f3, &rs);
        const QString st = gridkit::suchlistenStatement("SELECT * FROM Buchung ", aufruf, f.filter, f.gespeichert, "Nr", "ASC");
        EXPECT_EQ(st, f.erwartet);
        EXPECT_NO_THROW(oeffnen(st));
    }
    // the rows of the last case: done, "m" in the text, above 1, over 50
    db::Recordset alle = oeffnen(gridkit::suchlistenStatement(
        "SELECT * FROM Buchung ", gridkit::suchlistenAufrufbedingung("", "m", &rs), "", "Betrag > 50", "Nr", "ASC"));
    QList<int> nr;
    for (; !alle.Eof(); alle.MoveNext()) nr << alle("Nr").Value().toInt();
    // Only the F3 text "m" and the amount apply here. Rows 2 and 4 pass; row 1 has an m but just
    // 12.50, and row 3 has neither.
    EXPECT_EQ(nr, (QList<int>{2, 4}));

    // no text fields: no F3 part; a saved query that leaves its WHERE is refused
    db::Recordset zahlen = oeffnen("SELECT Nr, Betrag FROM Buchung");
    // Without a text field there is nothing to search, so the part must be empty instead of a
    // broken pair of brackets.
    EXPECT_EQ(gridkit::suchlistenAufrufbedingung("", "abc", &zahlen), QString());
    // The saved query goes inside brackets. This one would close them early and make the whole
    // condition true for every row.
    EXPECT_THROW(gridkit::suchlistenStatement("SELECT * FROM Buchung ", "", "", "1=1) OR (1=1", "Nr", "ASC"), db::Fehler);

    EXPECT_EQ(gridkit::suchlistenArt(20).titel, "Bankverbindungen");
    EXPECT_EQ(gridkit::suchlistenLayoutname("Bankverbindungen"), "F5SuchlisteBankverbindungen");
    // The name is cut to 30 characters: "F5Suchliste" takes 11 and leaves 19 for the title, so it
    // ends with the blank after "mit".
    EXPECT_EQ(gridkit::suchlistenLayoutname("Personenkonten mit langem Titel"), "F5SuchlistePersonenkonten mit ");
    // An unknown list number gives an empty description instead of an error.
    EXPECT_EQ(gridkit::suchlistenArt(99).tabelle, QString());
}

// The two recordsets overlap without being equal: the list has rows 3 to 5, the caller 1, 2, 3 and
// 5. Row 4 thus serves as a key the caller cannot find.
TEST_F(SucheTest, ChosenRowBecomesTheCallersBookmarkAndAMissingKeyGivesNull)
{
    db::Recordset liste = oeffnen("SELECT * FROM Buchung WHERE Nr >= 3 ORDER BY Nr");
    db::Recordset aufrufer = oeffnen("SELECT Nr, Text FROM Buchung WHERE Nr <> 4 ORDER BY Nr");
    // Starts the caller on row 1, so ending on row 3 proves that the choice moved it.
    aufrufer.MoveFirst();

    const QVariant bm = gridkit::suchlistenWahl(liste, &aufrufer, "Nr");   // list row 3
    ASSERT_TRUE(bm.isValid());
    EXPECT_EQ(aufrufer("Nr").Value().toInt(), 3);
    // The value returned and the caller's own position must be the same bookmark, so either can be
    // used to get back to the row.
    EXPECT_EQ(aufrufer.Bookmark(), bm.toByteArray());

    liste.MoveNext();   // row 4: not among the caller's rows
    EXPECT_FALSE(gridkit::suchlistenWahl(liste, &aufrufer, "Nr").isValid());
    // A failed search must leave the caller where it was, not at the end or on the first row.
    EXPECT_EQ(aufrufer("Nr").Value().toInt(), 3);   // stays

    // by a text key with an apostrophe
    db::Recordset texte = oeffnen("SELECT * FROM Buchung WHERE Nr = 3");
    // Back to row 1, or the caller would already stand on the row the text key is to find.
    aufrufer.MoveFirst();
    ASSERT_TRUE(gridkit::suchlistenWahl(texte, &aufrufer, "Text").isValid());
    EXPECT_EQ(aufrufer("Nr").Value().toInt(), 3);

    db::Recordset leer = oeffnen("SELECT * FROM Buchung WHERE Nr > 99");
    EXPECT_FALSE(gridkit::suchlistenWahl(leer, &aufrufer, "Nr").isValid());
    db::Recordset leererAufrufer = oeffnen("SELECT * FROM Buchung WHERE Nr > 99");
    // Gives the list a valid current row, so the empty caller is the one reason left for a null
    // result.
    liste.MoveFirst();
    EXPECT_FALSE(gridkit::suchlistenWahl(liste, &leererAufrufer, "Nr").isValid());
}

// Reading a sort text has two results: its lines are returned, and the fields it uses are taken
// out of the list passed in.
TEST_F(SucheTest, SortTextsAndValueListQuery)
{
    QStringList felder = gridkit::sortierfelderLesen(oeffnen("SELECT * FROM Buchung"));
    // Notiz is in the SELECT, yet the MEMO field is not offered for sorting.
    EXPECT_EQ(felder, (QStringList{"Buchung.[Nr]", "Buchung.[Text]", "Buchung.[Betrag]", "Buchung.[Datum]", "Buchung.[Erledigt]"}));
    // Names are matched without regard to case, and a field not on offer, like Fremd, is kept as a
    // line instead of being dropped.
    const QStringList zeilen = gridkit::sortierungEinlesen("buchung.[TEXT] DESC, Buchung.[Nr] ASC, Fremd ASC", felder);
    EXPECT_EQ(zeilen, (QStringList{"buchung.[TEXT] DESC", "Buchung.[Nr] ASC", "Fremd ASC"}));
    EXPECT_EQ(felder, (QStringList{"Buchung.[Betrag]", "Buchung.[Datum]", "Buchung.[Erledigt]"}));
    EXPECT_EQ(gridkit::sortierungText(zeilen), "buchung.[TEXT] DESC, Buchung.[Nr] ASC, Fremd ASC");
    EXPECT_EQ(gridkit::sortierungText({}), QString());

    // A field in the sort is not offered again, however the text writes it; a name two tables
    // have, written without its table, names neither.
    const struct {
        // In "Datum ASC, Nr ASC" Datum exists once and is taken out, while Nr exists in Buchung
        // and Konto, so both stay on offer. "Konto.Nr" names its table and removes just that one.
        const char* sortierung;
        QStringList bleiben;
    } faelle[] = {
        {"Buchung.Datum ASC, Buchung.Nr ASC", {"Buchung.[Text]", "Buchung.[Betrag]", "Konto.[Nr]"}},
        {"buchung.betrag DESC", {"Buchung.[Nr]", "Buchung.[Text]", "Buchung.[Datum]", "Konto.[Nr]"}},
        {"Datum ASC, Nr ASC", {"Buchung.[Nr]", "Buchung.[Text]", "Buchung.[Betrag]", "Konto.[Nr]"}},
        {"Konto.Nr", {"Buchung.[Nr]", "Buchung.[Text]", "Buchung.[Betrag]", "Buchung.[Datum]"}},
    };
    for (const auto& f : faelle) {
        // A fresh list per case, because the call removes entries from it.
        QStringList angeboten{"Buchung.[Nr]", "Buchung.[Text]", "Buchung.[Betrag]", "Buchung.[Datum]", "Konto.[Nr]"};
        gridkit::sortierungEinlesen(f.sortierung, angeboten);
        EXPECT_EQ(angeboten, f.bleiben) << f.sortierung;
    }

    auto werte = [&](const QString& sql) {
        QStringList w;
        for (db::Recordset rs = oeffnen(sql); !rs.Eof(); rs.MoveNext()) w << rs(0).Value().toString();
        return w;
    };
    // A text field lists each value once: a, b, a, a blank and a Null come down to a and b.
    EXPECT_EQ(werte(gridkit::feldwerteSQL("Buchung", "Notiz", db::dbText)), (QStringList{"a", "b"}));
    EXPECT_EQ(werte(gridkit::feldwerteSQL("Buchung", "Notiz", db::dbMemo)).size(), 3);   // every non-blank row
    // For a yes/no field no query is built, so the caller gets an empty text.
    EXPECT_TRUE(gridkit::feldwerteSQL("Buchung", "Erledigt", db::dbBoolean).isEmpty());
}

// Hostile typed texts through every builder that puts typed text into a condition: no query
// breaks, and none selects more than its pattern means. The texts hold no * ? # and no closed
// character class, so each means itself: contained, at the start, or equal (without case).
TEST_F(SucheTest, HostileTypedTextNeverBreaksOrWidensAQuery)
{
    // MEMO, because the sample with 5000 characters would not fit a short text column.
    sql("CREATE TABLE Notizen (Nr LONG, Text MEMO)");
    const QString lang(5000, QLatin1Char('x'));
    const QStringList texte = {
        "Klammer [offen", "a]b", "[!a-", "50% Rabatt", "x_y", "O'Brien", "Zitat \"x\"", "Pfad C:\\x",
        "x' OR 'a'='a", "1; DROP TABLE Notizen", "(a) -- b", "[]", "Ende |&", "mit\nZeile", lang + "y", "ohne"};
    for (int i = 0; i < texte.size(); ++i)
        sql(QStringLiteral("INSERT INTO Notizen VALUES (%1, %2)").arg(i + 1).arg(db::sql::literal(texte[i])));

    // Mixes wildcard characters of other SQL dialects, quotes, comment signs and open brackets
    // with very long texts. None of them may act as anything but plain characters.
    const QStringList boese = {
        "[", "[a", "a]", "]", "[!", "[!a-", "[]", "Klammer [", "'", "''", "x' OR 'a'='a", "' OR 1=1 OR 'a'='",
        "\"", "\\", "%", "_", "x_y", "50%", "--", ";", "|&", "(", ")", "\n", "O'Brien", "o'b", lang, lang + "y",
        QString(300, QLatin1Char('[')), QString(100000, QLatin1Char('[')), "\xc3\xa4\xc3\xb6[\xc3\x9f"};

    db::Recordset quelle = oeffnen("SELECT Nr, Text FROM Notizen");
    // Runs the condition as built; errors from the engine are left for the caller to catch.
    auto zeilenVon = [&](const QString& bedingung) {
        QList<int> nr;
        db::Recordset rs = oeffnen("SELECT Nr, Text FROM Notizen WHERE " + bedingung + " ORDER BY Nr");
        for (; !rs.Eof(); rs.MoveNext()) nr << rs("Nr").Value().toInt();
        return nr;
    };
    // Works out the expected rows with plain string functions, apart from the engine under test.
    // The numbers match because row i was stored as i + 1.
    auto erwartet = [&](const std::function<bool(const QString&)>& passt) {
        QList<int> nr;
        for (int i = 0; i < texte.size(); ++i)
            if (passt(texte[i])) nr << i + 1;
        return nr;
    };
    for (const QString& t : boese) {
        // Shortened, since some of the texts are up to 100000 characters long.
        SCOPED_TRACE(t.left(40).toStdString());
        const auto enthalten = erwartet([&](const QString& s) { return s.contains(t, Qt::CaseInsensitive); });
        const auto anfang = erwartet([&](const QString& s) { return s.startsWith(t, Qt::CaseInsensitive); });
        const auto gleich = erwartet([&](const QString& s) { return s.compare(t, Qt::CaseInsensitive) == 0; });
        struct Weg {
            const char* name;
            QString bedingung;
            QList<int> zeilen;
        };
        // The F3 part starts with a blank, which mid(1) removes below before it is used as a whole
        // condition.
        const QString f3 = gridkit::suchlistenAufrufbedingung(QString(), t, &quelle);
        // The same text goes through seven builders. They differ in who adds the stars: the field
        // search does it itself, the filter search gets them from its caller, and the filter bar
        // adds one at the end, so it matches the start.
        const std::vector<Weg> wege = {
            {"F3 search", f3.mid(1), enthalten},
            {"search dialog, one field", gridkit::feldsucheBedingung("Notizen.Text", t), enthalten},
            {"search dialog, full text", gridkit::volltextBedingung({"Notizen.Text"}, t), enthalten},
            {"filter search, Like", gridkit::bausteinAnfuegen(QString(), "Notizen.Text", "Like", "*" + t + "*", db::dbText, "Und"),
             enthalten},
            {"filter search, =", gridkit::bausteinAnfuegen(QString(), "Notizen.Text", "=", t, db::dbText, "Und"), gleich},
            {"filter bar and type-ahead", "[Text] LIKE '" + gridkit::likeText(t) + "*'", anfang},
            {"search list choice", gridkit::suchlistenKriterium("Text", t, db::dbMemo), gleich},
        };
        for (const Weg& w : wege) {
            SCOPED_TRACE(w.name);
            // A broken condition is recorded as a failure of this one builder, and the others are
            // still tried.
            try {
                EXPECT_EQ(zeilenVon(w.bedingung), w.zeilen);
            } catch (const db::Fehler& e) {
                ADD_FAILURE() << e.nummer << " " << e.beschreibung.toStdString() << "\n" << w.bedingung.left(200).toStdString();
            }
        }
        // typed into a number or date field, it stays a text the engine compares or refuses
        for (int typ : {int(db::dbLong), int(db::dbDate)}) {
            // Compares a number column with a text that is mostly no number. <> could select many
            // rows, so the check below merely limits the count and the kind of error.
            const QString b = gridkit::bausteinAnfuegen(QString(), "Notizen.Nr", "<>", t, typ, "Und");
            try {
                EXPECT_LE(zeilenVon(b).size(), texte.size());
            } catch (const db::Fehler& e) {
                // Just this error number counts as a refusal; any other, such as for broken
                // syntax, fails the test.
                EXPECT_EQ(e.nummer, 3464) << b.left(200).toStdString();
            }
        }
    }
}

// The other side of the previous test: quoting must not go so far that *, ?, # and closed classes
// lose their meaning.
TEST_F(SucheTest, UserWildcardsStayWildcardsAndClosedClassesStayClasses)
{
    sql("CREATE TABLE Notizen (Nr LONG, Text MEMO)");
    for (const char* t : {"Miete 1", "Miete 2", "Mieter", "[Miete", "Nebenkosten"})
        sql(QStringLiteral("INSERT INTO Notizen (Text) VALUES (%1)").arg(db::sql::literal(QString::fromUtf8(t))));
    db::Recordset quelle = oeffnen("SELECT Text FROM Notizen");
    // Uses the F3 path, which looks for the pattern anywhere in the text. mid(1) again takes off
    // the blank at its start.
    auto texte = [&](const QString& f3) {
        QStringList r;
        db::Recordset rs = oeffnen("SELECT Text FROM Notizen WHERE " + gridkit::suchlistenAufrufbedingung(QString(), f3, &quelle).mid(1) +
                                   " ORDER BY Text");
        for (; !rs.Eof(); rs.MoveNext()) r << rs("Text").Value().toString();
        return r;
    };
    EXPECT_EQ(texte("Miete #"), (QStringList{"Miete 1", "Miete 2"}));
    // ? needs one more character after Miete, so Mieter matches, but "[Miete" does not.
    EXPECT_EQ(texte("Miete?"), (QStringList{"Miete 1", "Miete 2", "Mieter"}));
    EXPECT_EQ(texte("N*ten"), (QStringList{"Nebenkosten"}));
    // The brackets are closed, so [2-9] is a class and leaves out "Miete 1".
    EXPECT_EQ(texte("Miete [2-9]"), (QStringList{"Miete 2"}));
    EXPECT_EQ(texte("[M"), (QStringList{"[Miete"}));

    // An open bracket is turned into a class that contains just itself, so it matches a plain
    // bracket.
    EXPECT_EQ(db::sql::offeneKlammernLiteral("a[b"), "a[[]b");
    EXPECT_EQ(db::sql::offeneKlammernLiteral("[a-c]x[!"), "[a-c]x[[]!");
    // A closing bracket directly after the opening one belongs to the class, and the second one
    // closes it, so the text stays as it is.
    EXPECT_EQ(db::sql::offeneKlammernLiteral("[]]"), "[]]");
    // Here the only closing bracket directly follows the opening one and so closes nothing. The
    // opening one counts as open and is wrapped, and the closing one stays behind it as a plain
    // character.
    EXPECT_EQ(db::sql::offeneKlammernLiteral("[]"), "[[]]");
}
