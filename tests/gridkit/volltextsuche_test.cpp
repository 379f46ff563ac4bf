// "Volltextsuche auf alle Felder" through the search dialog over sources with many fields: the
// person accounts of a client file and joined queries of 60 and 200 fields.
#include "core/schema.h"
#include "gridkit/datsuche.h"
#include "platform/ui/steuerelemente.h"
#include "suchfenster.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabBar>
#include "support/pfade.h"

using gridkit::datsuche;
using gridkit::SuchSatz;

namespace {

// Runs the full-text search through its dialog and then executes the condition it returns, so the
// tests judge which rows are found and not how the SQL is worded. ausDemSchema and breiteAbfrage
// build the sources, volltextSuchen types the word and collects a SuchSatz, and treffer appends
// its suchsql to the same query. The dialog steps must be registered with imFenster before
// SucheAufrufen is called, since that call opens the window they act on. The sources have 31, 60
// and 200 fields, which makes the generated conditions long.
class Volltextsuche : public GridkitTest {
protected:
    void SetUp() override
    {
        GridkitTest::SetUp();
        einstellungenAnlegen(datenbank);
    }
    // The table as the client file's schema script has it.
    void ausDemSchema(const QString& tabelle)
    {
        QFile f(testpfade::quelle(u"/data/schema.sql"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        bool gefunden = false;
        // The match includes the blank and the bracket after the name, so a table whose name
        // merely begins the same way is not created. Taking the statement from the schema ties the
        // field count expected in the dialog to the real table.
        for (const QString& a : SkriptAnweisungen(QString::fromUtf8(f.readAll())))
            if (a.contains(QStringLiteral("TABLE ") + tabelle + QStringLiteral(" ("))) {
                sql(a);
                gefunden = true;
            }
        ASSERT_TRUE(gefunden);
    }
    // Two tables of `haelfte` fields each (Nr and text fields), joined.
    QString breiteAbfrage(int haelfte)
    {
        for (const QString& t : {QStringLiteral("Links"), QStringLiteral("Rechts")}) {
            QStringList felder{QStringLiteral("Nr LONG")};
            // Counting starts at 1 because Nr is already the first field: with haelfte 30 a table
            // has Nr and L1 to L29, and the join has 60 fields. The table names carry haelfte, so
            // both sizes fit into one database.
            for (int i = 1; i < haelfte; ++i) felder << QStringLiteral("%1%2 TEXT(20)").arg(t.left(1)).arg(i);
            sql(QStringLiteral("CREATE TABLE %1%2 (%3)").arg(t).arg(haelfte).arg(felder.join(QStringLiteral(", "))));
        }
        const QString l = QStringLiteral("Links%1").arg(haelfte), r = QStringLiteral("Rechts%1").arg(haelfte);
        for (int nr = 1; nr <= 3; ++nr) {
            // Only Nr is filled and the text fields stay Null. A row is therefore found only if
            // Null operands do not swallow the rest of the joined text.
            sql(QStringLiteral("INSERT INTO %1 (Nr) VALUES (%2)").arg(l).arg(nr));
            sql(QStringLiteral("INSERT INTO %1 (Nr) VALUES (%2)").arg(r).arg(nr));
        }
        // the word in the last field of the right table, and split across two fields
        sql(QStringLiteral("UPDATE %1 SET R%2 = 'Flachdach' WHERE Nr = 2").arg(r).arg(haelfte - 1));
        // With haelfte 30 this sets R28 to Da and R29 to ch. The two are neighbours in the field
        // list, so the joined text reads Dach across the field border.
        sql(QStringLiteral("UPDATE %1 SET R%2 = 'Da', R%3 = 'ch' WHERE Nr = 3").arg(r).arg(haelfte - 2).arg(haelfte - 1));
        // Nr exists in both tables, so callers have to qualify it, for example as Links30.Nr.
        return QStringLiteral("SELECT %1.*, %2.* FROM %1 INNER JOIN %2 ON %1.Nr = %2.Nr").arg(l, r);
    }
    // The field serves both as sort key and as lookup name in the result, so it must be valid in
    // both places. Sorting makes the list comparable with a fixed one.
    QList<QString> treffer(const QString& abfrage, const QString& feld, const QString& bedingung)
    {
        QList<QString> r;
        db::Recordset rs = oeffnen(abfrage + QStringLiteral(" WHERE ") + bedingung + QStringLiteral(" ORDER BY ") + feld);
        for (; !rs.Eof(); rs.MoveNext()) r << rs.Fields(feld).Value().toString();
        return r;
    }
    // Ticks the full text, types the word and presses F9, as a user does.
    SuchSatz volltextSuchen(db::Recordset quelle, const QString& wort, int felder)
    {
        SuchSatz s;
        imFenster<datsuche>([&](datsuche* d) {
            EXPECT_EQ(d->List1->count(), felder);
            QTest::mouseClick(d->Text1, Qt::LeftButton);
            QTest::keyClicks(d->Text1, wort);
            QTest::mouseClick(d->Vx3dCheck1, Qt::LeftButton);
            // The key goes to whichever widget has the focus after the clicks, so F9 has to work
            // from there and not just from the search box.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        });
        gridkit::SucheAufrufen(s, quelle, QFont(), QStringLiteral("Adressen"));
        EXPECT_TRUE(s.SuchVolltextForm);
        return s;
    }
};

} // namespace

TEST_F(Volltextsuche, PersonAccountsWithEveryField)
{
    ausDemSchema(QStringLiteral("Personenkonten"));
    sql("INSERT INTO Personenkonten (OPKontoNr, Suchname, Adresse3, Zahlungsart, Mieter) VALUES ('K1', 'Müller', 'Dachsweg 4', 1, True)");
    sql("INSERT INTO Personenkonten (OPKontoNr, Suchname, ABHaben) VALUES ('K2', 'Meier', 12.5)");
    sql("INSERT INTO Personenkonten (OPKontoNr, Suchname, Bemerkung) VALUES ('L1', 'Bau GmbH', 'repariert das Dach')");
    const QString abfrage = QStringLiteral("SELECT * FROM Personenkonten");
    // The word begins Dachsweg in K1's address and stands inside L1's remark, two different
    // fields; K2 has it nowhere. 31 is the number of fields the dialog must list.
    const SuchSatz s = volltextSuchen(oeffnen(abfrage), QStringLiteral("Dach"), 31);
    EXPECT_EQ(treffer(abfrage, QStringLiteral("OPKontoNr"), s.suchsql), (QList<QString>{"K1", "L1"}));
    // numbers are searched as the runtime writes them
    const SuchSatz betrag = volltextSuchen(oeffnen(abfrage), QStringLiteral("12,5"), 31);
    EXPECT_EQ(treffer(abfrage, QStringLiteral("OPKontoNr"), betrag.suchsql), (QList<QString>{"K2"}));
}

TEST_F(Volltextsuche, JoinedQueriesOfSixtyAndTwoHundredFields)
{
    for (int felder : {60, 200}) {
        SCOPED_TRACE(felder);
        const QString abfrage = breiteAbfrage(felder / 2);
        const QString nr = QStringLiteral("Links%1.Nr").arg(felder / 2);
        // Typed in lower case, the word must still match Flachdach in row 2 and the joined Da and
        // ch in row 3.
        const SuchSatz s = volltextSuchen(oeffnen(abfrage), QStringLiteral("dach"), felder);
        EXPECT_EQ(treffer(abfrage, nr, s.suchsql), (QList<QString>{"2", "3"}));

        // the same chain with a text literal among the operands, as a free condition
        QString mitLiteral = s.suchsql;
        // Puts a bar between the joined fields and searches for Da|ch. Only row 3, where the word
        // is split over two fields, still matches; Flachdach in row 2 holds no bar. If the
        // condition's wording changed and nothing was replaced, row 2 would turn up and fail the
        // test.
        mitLiteral.replace(QStringLiteral(" & "), QStringLiteral(" & '|' & "));
        mitLiteral.replace(QStringLiteral("LIKE '*dach*'"), QStringLiteral("LIKE '*Da|ch*'"));
        SuchSatz frei;
        imFenster<datsuche>([&](datsuche* d) {
            QTabBar* leiste = d->VSIndexTab1->tabBar();
            QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->tabRect(2).center());
            d->Text2->setPlainText(mitLiteral);
            // setPlainText does not move the focus. The click does, so that F9 is pressed from the
            // condition field.
            QTest::mouseClick(d->Text2, Qt::LeftButton);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        });
        gridkit::SucheAufrufen(frei, oeffnen(abfrage), QFont(), QStringLiteral("Adressen"));
        EXPECT_EQ(frei.SuchArt, 2);
        EXPECT_EQ(treffer(abfrage, nr, frei.suchsql), (QList<QString>{"3"}));
    }
}
