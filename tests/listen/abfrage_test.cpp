// Each list with a selection: the condition it builds, and the rows it finds on a small client.
#include "listen/abfrage.h"
#include "listen/listenmodus.h"

#include "mandantfixture.h"

#include <QStringList>

using namespace listen;

namespace {

// Checks how a user's choices for a list become SQL, and what that SQL returns. SetUp fills the
// tables before each test with a few rows, chosen so that a filter splits them visibly. A test
// takes the list's settings from listenModus, fills a Selektion, lets vorgabeSortierungAnwenden
// adjust the sort state and hands all three to abfrageBilden. The resulting text is compared
// literally, and zeilen then runs the query against the rows. The expected lists rest on these
// exact rows, so a changed or added row can alter the expectations of several lists.
class ListenAbfrage : public MandantTest {
protected:
    void SetUp() override
    {
        MandantTest::SetUp();
        // Only 4100 has QXVerbindung set and only 1576 has Ausblenden set, so a filter on either
        // flag must return exactly one account. The two 'A' accounts, 4000 and 4100, do the same
        // for the account kind.
        for (const char* k : {"('1000','Kasse','B',False,False)", "('1200','Bank','B',False,False)",
                              "('1576','Vorsteuer','V',False,True)", "('4000','Reparaturen','A',False,False)",
                              "('4100','Fremdkonto','A',True,False)", "('8000','Hausgeld','E',False,False)",
                              "('9000','Vortrag','S',False,False)"})
            ausfuehren(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart, QXVerbindung, Ausblenden) VALUES ") +
                       QString::fromUtf8(k));
        // Template 2 has Null as UStKonto and template 3 an empty string, so the filter for
        // templates without a VAT account must catch both forms. Template 2 is also the only
        // Dauerbuchung and has a Brutto of 0, which leaves nothing when that filter is combined
        // with Brutto > 0. Number 12 tells numeric from text comparison: as text it would lie
        // between '1' and '9'.
        for (const char* v : {"(1,'Miete',False,100,'1576',False)", "(2,'Hausmeister',True,0,Null,True)",
                              "(3,'Strom',True,50,'',False)", "(12,'Wasser',True,20,'1576',False)"})
            ausfuehren(QStringLiteral("INSERT INTO Buchungsvorlagen (Nr, Buchungstext, EA, Brutto, UStKonto, Dauerbuchung) "
                                      "VALUES ") + QString::fromUtf8(v));
        ausfuehren(QStringLiteral("INSERT INTO Objekt (Nr, [GebäudeNr], Suchname) VALUES (1, 'G1', 'Haus A')"));
        ausfuehren(QStringLiteral("INSERT INTO Objekt (Nr, [GebäudeNr], Suchname) VALUES (2, 'G2', 'Haus B')"));
        buchen({1, QDate(2020, 1, 15), "4000", "1200", {}, 100, 100, 0, true, {}, {}, {}, "20-0099"});
        buchen({2, QDate(2020, 2, 10), "1000", "8000", {}, 200, 200, 0, false, {}, {}, {}, "100"});
        buchen({3, QDate(2020, 3, 5), "1410", "8000", {}, 80, 80, 0, false, "10001", "V1", "KRN", "150"});
        buchen({4, QDate(2020, 3, 20), "1200", "1410", {}, 80, 80, 0, false, "10001", "V1", "KRZ", "200"});
        // The highest LfdNr carries the earliest date, so an order by date (5, 1, 2, 3, 4) differs
        // from an order by number.
        buchen({5, QDate(2019, 12, 31), "1000", "8000", {}, 10, 10, 0, false, {}, {}, {}, "050"});
        ausfuehren(QStringLiteral("UPDATE Journal SET ObjektNr = 1 WHERE LfdNr = 1"));
        ausfuehren(QStringLiteral("UPDATE Journal SET ObjektNr = 2, [Rücklagenausgabe] = True WHERE LfdNr = 2"));
        // Replaces a Null left by the bookings, so that each journal row holds a definite True or
        // False here.
        ausfuehren(QStringLiteral("UPDATE Journal SET [Rücklagenausgabe] = False WHERE [Rücklagenausgabe] IS NULL"));
        // Krause is both Mieter and Eigentümer, Schulz is the only hidden person, and the supplier
        // 20001 is neither Mieter nor Eigentümer.
        for (const char* p : {"('10001','Meier',1,'K',False,False,True,False,False,False)",
                              "('10002','Schulz',Null,'K',False,True,False,True,False,False)",
                              "('10003','Krause',2,'K',False,False,True,True,False,False)",
                              "('20001','Elektro Ohm',5,'L',False,False,False,False,True,False)"})
            ausfuehren(QStringLiteral("INSERT INTO Personenkonten (OPKontoNr, Suchname, Zahlungsart, OPKontoArt, Mahnsperre, "
                                      "Ausblenden, Mieter, [Eigentümer], Handwerker, [Behörde]) VALUES ") + QString::fromUtf8(p));
        // For list 1202 each row but V1 fails one part of the condition: V2 has a Rest of 0, V3
        // its own Mahnsperre, and V4 is of kind 'L'. The date literals put the month first, so V1
        // falls due on 1 February and drops out when the selection ends on 31 January.
        for (const char* o : {"('10001','V1','K','R','MI',1,100,100,#02-01-2020#,1,False)",
                              "('10001','V2','K','R','NK',2,50,0,#03-01-2020#,0,False)",
                              "('10002','V3','K','R','HG',1,80,80,#04-01-2020#,0,True)",
                              "('20001','V4','L','R','AB',1,30,30,#05-01-2020#,0,False)"})
            ausfuehren(QStringLiteral("INSERT INTO OPVorgang (OPKontoNr, VorgangsNr, OPKontoArt, Vorgangsart, OPHausVorgang, "
                                      "ObjektNr, Betrag, Rest, FaelligDatum, Mahnstufe, Mahnsperre) VALUES ") + QString::fromUtf8(o));
        for (const char* w : {"(1,1,'W01','EG links')", "(2,1,'W02','EG rechts')", "(3,2,'W10','DG')"})
            ausfuehren(QStringLiteral("INSERT INTO Wohnung (Nr, ObjektNr, WohnungNr, Suchname) VALUES ") + QString::fromUtf8(w));
    }

    // Returns one column as text in the order the query delivers it, so comparing the result
    // checks the sorting as well as the filter. An empty result gives an empty list.
    QStringList zeilen(const QString& sql, const QString& feld)
    {
        QStringList r;
        db::Recordset rs = datenbank().OpenRecordset(sql, db::dbOpenDynaset, db::dbReadOnly);
        for (; !rs.Eof(); rs.MoveNext()) r << rs.Fields(feld).Value().toString();
        return r;
    }
};

struct Fall {
    int liste;
    // Changes a Selektion that starts with its defaults; whatever it leaves alone counts as not
    // chosen.
    std::function<void(Selektion&)> waehlen;
    // Compared character by character, including brackets and spaces, so a condition that is
    // merely equivalent fails.
    QString bedingung;
    QString feld;
    QStringList erwartet;
};

TEST_F(ListenAbfrage, SelectionsGiveConditionAndRowsPerList)
{
    auto nichts = [](Selektion&) {};
    // An index into box picks the filter and its value the option; where the option stands for an
    // object, itemData at the same index holds the object's number. Number ranges follow the
    // column: text columns get quoted bounds with inner quotes doubled, while Nr in list 402 gets
    // bare numbers, and input that is not numeric becomes (False), which matches no row. An open
    // end gives a single comparison, as "8000-" gives >= '8000'. A box with boxAktiv off adds no
    // condition even though its value is set.
    const QList<Fall> faelle{
        {401, nichts, "", "KontoNr", {"1000", "1200", "1576", "4000", "4100", "8000", "9000"}},
        {401, [](Selektion& s) { s.box[0] = 2; }, "(Konten.KontoArt = 'A')", "KontoNr", {"4000", "4100"}},
        {401, [](Selektion& s) { s.box[1] = 2; }, "(Konten.QXVerbindung = True)", "KontoNr", {"4100"}},
        {401, [](Selektion& s) { s.box[1] = 4; }, "(Konten.Ausblenden = True)", "KontoNr", {"1576"}},
        {401, [](Selektion& s) { s.nummern = "1000 - 1600"; }, "(Konten.KontoNr BETWEEN '1000' AND '1600')", "KontoNr",
         {"1000", "1200", "1576"}},
        {401, [](Selektion& s) { s.nummern = "8000-"; }, "(Konten.KontoNr >= '8000')", "KontoNr", {"8000", "9000"}},
        {401, [](Selektion& s) { s.nummern = "10' OR 'a'='a"; }, "(Konten.KontoNr = '10'' OR ''a''=''a')", "KontoNr", {}},
        {401, [](Selektion& s) { s.box[0] = 2; s.boxAktiv[0] = false; }, "", "KontoNr",
         {"1000", "1200", "1576", "4000", "4100", "8000", "9000"}},
        {402, [](Selektion& s) { s.box[0] = 2; }, "(EA = True)", "Nr", {"2", "3", "12"}},
        {402, [](Selektion& s) { s.box[1] = 2; }, "(Trim('' + UStKonto) <> '')", "Nr", {"1", "12"}},
        {402, [](Selektion& s) { s.box[1] = 3; }, "(Trim('' + UStKonto) = '' Or Isnull(UStKonto))", "Nr", {"2", "3"}},
        {402, [](Selektion& s) { s.box[0] = 3; s.box[1] = 1; }, "(Dauerbuchung = True) AND ((Brutto > 0))", "Nr", {}},
        {402, [](Selektion& s) { s.nummern = "1 - 9"; }, "(Nr BETWEEN 1 AND 9)", "Nr", {"1", "2", "3"}},
        {402, [](Selektion& s) { s.nummern = "2; DELETE FROM Konten"; }, "(False)", "Nr", {}},
        {404, nichts, "", "LfdNr", {"5", "1", "2", "3", "4"}},
        {404, [](Selektion& s) { s.box[1] = 1; s.itemData[1] = 1; }, "(ObjektNr = 1)", "LfdNr", {"1"}},
        {404, [](Selektion& s) { s.kaestchen0 = true; }, "(Rücklagenausgabe = TRUE)", "LfdNr", {"2"}},
        // The first hyphen splits, also inside a document number.
        {404, [](Selektion& s) { s.nummern = "20-0099"; }, "(Belegnummer BETWEEN '20' AND '0099')", "LfdNr", {}},
        {404, [](Selektion& s) { s.von = QDate(2020, 1, 1); s.bis = QDate(2020, 2, 29); },
         "(Belegdatum >= #01-01-2020#) AND (Belegdatum <= #02-29-2020#)", "LfdNr", {"1", "2"}},
        {801, [](Selektion& s) { s.box[1] = 2; s.itemData[1] = 2; s.nummern = "-150"; },
         "(ObjektNr = 2) AND (Belegnummer <= '150')", "LfdNr", {"2"}},
        {1103, [](Selektion& s) { s.box[0] = 1; }, "(Mieter = True)", "Suchname", {"Meier", "Krause"}},
        {1103, [](Selektion& s) { s.box[0] = 7; }, "(OPKontoArt = 'L')", "Suchname", {"Elektro Ohm"}},
        {1103, [](Selektion& s) { s.box[0] = 9; }, "(Ausblenden = True)", "Suchname", {"Schulz"}},
        {1105, [](Selektion& s) { s.box[1] = 1; }, "(Rest <> 0)", "VorgangsNr", {"V1", "V3", "V4"}},
        {1105, [](Selektion& s) { s.box[1] = 3; }, "(OPVorgang.Mahnstufe > 0)", "VorgangsNr", {"V1"}},
        {1105, [](Selektion& s) { s.box[0] = 2; s.itemData[0] = 2; }, "(OPVorgang.ObjektNr = 2)", "VorgangsNr", {"V2"}},
        {1105, [](Selektion& s) { s.nummern = "10001"; }, "(OPVorgang.OPKontoNr = '10001')", "VorgangsNr", {"V1", "V2"}},
        {1106, nichts, "(TRIM(OPKontoNr) <> '') AND (OPZahlungsart = 'N')", "LfdNr", {"3"}},
        {1106, [](Selektion& s) { s.kaestchen0 = true; }, "(TRIM(OPKontoNr) <> '')", "LfdNr", {"3", "4"}},
        {1202, nichts,
         "(Rest <> 0 AND OPVorgang.OPKontoArt = 'K' AND NOT OPVorgang.Mahnsperre AND NOT Personenkonten.Mahnsperre)",
         "VorgangsNr", {"V1"}},
        {1202, [](Selektion& s) { s.bis = QDate(2020, 1, 31); },
         "(Rest <> 0 AND OPVorgang.OPKontoArt = 'K' AND NOT OPVorgang.Mahnsperre AND NOT Personenkonten.Mahnsperre) AND "
         "(FaelligDatum <= #01-31-2020#)",
         "VorgangsNr", {}},
        {1203, [](Selektion& s) { s.box[0] = 1; }, "(Rest <> 0) AND (OPHausvorgang = 'MI')", "VorgangsNr", {"V1"}},
        {1203, [](Selektion& s) { s.box[1] = 1; }, "(Rest <> 0) AND (Personenkonten.Zahlungsart = 1)", "VorgangsNr", {"V1"}},
        {1203, [](Selektion& s) { s.box[0] = 7; s.von = QDate(2020, 5, 1); },
         "(Rest <> 0) AND (OPHausvorgang = 'AB') AND (FaelligDatum >= #05-01-2020#)", "VorgangsNr", {"V4"}},
        {1301, [](Selektion& s) { s.box[0] = 1; s.itemData[0] = 1; }, "(Wohnung.ObjektNr = 1)", "WohnungNr", {"W01", "W02"}},
        {1301, [](Selektion& s) { s.nummern = "W02 - W10"; }, "(Wohnung.WohnungNr BETWEEN 'W02' AND 'W10')", "WohnungNr",
         {"W02", "W10"}},
        {1301, [](Selektion& s) { s.suchsql = "Suchname LIKE 'EG*'"; s.filterText = "Wohnung.Nr > 1"; },
         "(Suchname LIKE 'EG*') AND Wohnung.Nr > 1", "WohnungNr", {"W02"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.liste << " " << f.bedingung.toStdString());
        const ListenModus m = listenModus(f.liste);
        // A new Selektion for each case keeps one case's choices out of the next.
        Selektion s;
        f.waehlen(s);
        Sortierzustand sort{m.SortFeld, m.SortRichtung, {}, false};
        // Must come before the query is built: list 404 gets its order by date from this call, and
        // the expected rows depend on it.
        vorgabeSortierungAnwenden(m, sort);
        const Abfrage a = abfrageBilden(m, s, sort);
                EXPECT_EQ(a.bedingung, f.bedingung);
        // Runs even if the condition differed, and prints the whole SQL on failure, so one run
        // shows both the text and its effect.
        EXPECT_EQ(zeilen(a.sql, f.feld), f.erwartet) << a.sql.toStdString();
    }
}

TEST_F(ListenAbfrage, ListsWithoutSelectionReadTheirFixedConditionAndDefaultSort)
{
    const ListenModus m = listenModus(1104);
    // The sort state goes in as the list defines it, without vorgabeSortierungAnwenden, so the
    // ORDER BY below comes straight from SortFeld and SortRichtung.
    const Abfrage a = abfrageBilden(m, Selektion{}, Sortierzustand{m.SortFeld, m.SortRichtung, {}, false});
    EXPECT_EQ(a.sql, QStringLiteral("SELECT * FROM Personenkonten WHERE (Eigentümer = TRUE OR Mieter = TRUE) ORDER BY OPKontoNr ASC"));
    // The hidden person 10002 is included, since the fixed condition does not look at Ausblenden.
    EXPECT_EQ(zeilen(a.sql, QStringLiteral("OPKontoNr")), (QStringList{"10001", "10002", "10003"}));

    // The journal lists sort by their default order until the user sorts otherwise.
    const ListenModus j = listenModus(404);
    Sortierzustand s{j.SortFeld, j.SortRichtung, {}, false};
    // The state still holds the list's own sort field, so the call switches erwAn on, and the
    // query then orders by date and, within a date, by LfdNr.
    vorgabeSortierungAnwenden(j, s);
    EXPECT_TRUE(s.erwAn);
    EXPECT_TRUE(abfrageBilden(j, Selektion{}, s).sql.endsWith(QStringLiteral(" ORDER BY Journal.Belegdatum ASC, Journal.LfdNr ASC")));
    // Stands for a user's click on another column: the field now differs from the list's default,
    // so the next call must leave erwAn off and the chosen field must reach the query.
    s = {QStringLiteral("Belegnummer"), QStringLiteral("DESC"), {}, false};
    vorgabeSortierungAnwenden(j, s);
    EXPECT_FALSE(s.erwAn);
    EXPECT_TRUE(abfrageBilden(j, Selektion{}, s).sql.endsWith(QStringLiteral(" ORDER BY Belegnummer DESC")));
    // Document numbers sort as text: descending they run 200, 20-0099, 150, 100, 050. "200" comes
    // before "20-0099" because the digit 0 ranks above the hyphen at the third character.
    EXPECT_EQ(zeilen(abfrageBilden(j, Selektion{}, s).sql, QStringLiteral("LfdNr")), (QStringList{"4", "1", "3", "2", "5"}));
}

} // namespace
