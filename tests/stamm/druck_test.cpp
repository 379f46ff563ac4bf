/*
 * Builds the SELECT statements for printing one record or a whole list and runs them against the
 * fixture's database. A Druckauftrag carries the kind of record and either the list with its
 * current row or the condition and sort order. The tests turn it into SQL and count the rows that
 * come out, so a wrong filter shows as a wrong count.
 */
#include "stamm/druck.h"

#include "stamm/modus.h"
#include "stammfixture.h"

using namespace stamm;

class StammDruck : public StammTest {
protected:
    // Returns the number of rows and, when schluessel is given, appends the value of feld from
    // each row in result order. A caller that passes a list must name a field too.
    int zeilen(const QString& sql, QStringList* schluessel = nullptr, const QString& feld = QString())
    {
        db::Recordset rs = datenbank().OpenRecordset(sql, db::dbOpenSnapshot);
        int n = 0;
        for (; !rs.Eof(); rs.MoveNext(), ++n)
            if (schluessel) *schluessel << rs.Fields(feld).Value().toString();
        return n;
    }
};

// The card of an open item holds that item only, not every open item of the client.
TEST_F(StammDruck, OpenItemCardPrintsTheCurrentItemOnly)
{
    ausfuehren(QStringLiteral("INSERT INTO OPVorgang (OPKontoNr, VorgangsNr, OPKontoArt, Vorgangsart, Betrag, Rest) "
                              "VALUES ('10002', 'MI-2020/04', 'K', 'R', 80, 80)"));
    db::Recordset liste = zeile(QStringLiteral("SELECT * FROM OPVorgang ORDER BY VorgangsNr ASC"), QStringLiteral("VorgangsNr = 'MI-2020/04'"));
    Druckauftrag a;
    a.art = ArtOPVorgang;
    a.liste = &liste;
    // The row is fixed by its bookmark in liste, so liste has to stay open while the SQL is built.
    a.zeile = liste.Bookmark();
    QStringList nummern;
    EXPECT_EQ(zeilen(datensatzDruckSQL(a), &nummern, QStringLiteral("VorgangsNr")), 1);
    EXPECT_EQ(nummern, QStringList{QStringLiteral("MI-2020/04")});
}

TEST_F(StammDruck, ListPrintHoldsTheRowsOfTheListInItsOrder)
{
    Druckauftrag a;
    a.art = ArtKonten;
    a.jahr = 2020;
    a.bedingung = QStringLiteral("(Kontoart = 'A' OR Kontoart = 'E')");
    a.sortFeld = QStringLiteral("KontoNr");
    a.sortRichtung = QStringLiteral("DESC");
    const QString sql = listenDruckSQL(a);
    // The condition is put in brackets although it already has its own, and the sort field is
    // qualified with its table.
    EXPECT_TRUE(sql.endsWith(QStringLiteral(" WHERE ((Kontoart = 'A' OR Kontoart = 'E')) ORDER BY Konten.KontoNr DESC")));
    QStringList konten;
    EXPECT_EQ(zeilen(sql, &konten, QStringLiteral("KontoNr")), 2);
    // Text sorted downwards puts 8400 before 4000.
    EXPECT_EQ(konten, (QStringList{QStringLiteral("8400"), QStringLiteral("4000")}));
    a.art = ArtPersonenkonten;
    a.bedingung.clear();
    a.sortFeld = QStringLiteral("OPKontoNr");
    a.sortRichtung = QStringLiteral("ASC");
    EXPECT_EQ(zeilen(listenDruckSQL(a)), 2);
}
