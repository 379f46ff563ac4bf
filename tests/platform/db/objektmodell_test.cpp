// Storage, cursors, finding, changing and transactions of the object model.
#include "dbtest.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/db/durchlauf.h"
#include "platform/vb/currency.h"
#include "platform/vb/fehler.h"
#include "platform/vb/konvertierung.h"

#include <sqlite3.h>

#include <climits>
#include <functional>
#include <numeric>
#include <optional>
#include <unistd.h>

using namespace db;
using dbtest::beispielDatei;

namespace {

// The tests run against the open database d inherited from the base fixture and take its contents
// as given: three journal entries numbered 1 to 3, the accounts 1000 Bank, 1200 Mieter and 4000
// Miete, and five rows in Personenkonten. Changing that sample data shifts expected counts and
// sort orders in many tests below.
class Objektmodell : public dbtest::BeispielTest {
protected:
    // Taking the recordset by value does not protect the caller's position. The copy moves the
    // same cursor, so the caller's recordset stands at Eof afterwards, and the test of the moves
    // checks exactly that right after its call. A caller that still needs its row must save a
    // bookmark first.
    QStringList spalte(Recordset rs, const QString& feld)
    {
        QStringList l;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) l << rs.Fields(feld).Value().toString();
        return l;
    }
};

TEST_F(Objektmodell, TableDefsGiveTypesSizesCounterAndNamedIndexes)
{
    // The lookup ignores case: the name given in small letters finds the table, and Name() returns
    // the spelling it was created with.
    TableDef t = d.TableDefs()["personenkonten"];
    EXPECT_EQ(t.Name(), "Personenkonten");
    struct Fall { const char* feld; int typ; int groesse; };
    // Size means different things by type: for a text field it is the declared number of
    // characters, for fixed types the bytes of the type, and for a memo, which has no limit of its
    // own, 0.
    for (const Fall& f : {Fall{"OPKontoNr", dbText, 10}, Fall{"AdressNr", dbLong, 4}, Fall{"Aktiv", dbBoolean, 1},
                          Fall{"Saldo", dbCurrency, 8}, Fall{"Geboren", dbDate, 8}, Fall{"Bemerkung", dbMemo, 0}}) {
        SCOPED_TRACE(f.feld);
        EXPECT_EQ(t.Fields()[f.feld].Type(), f.typ);
        EXPECT_EQ(t.Fields()[f.feld].Size(), f.groesse);
    }
    // Attributes is a set of bits, so one flag is picked out with & rather than compared as a
    // whole. A counter has the plain type dbLong, and this flag is what tells it from an ordinary
    // LONG field.
    EXPECT_TRUE(t.Fields()["AdressNr"].Attributes() & dbAutoIncrField);
    EXPECT_FALSE(t.Fields()["Suchname"].Attributes() & dbAutoIncrField);
    // Two tables with an index of the same name.
    EXPECT_EQ(d.TableDefs()["Konten"].Indexes()["PrimaryKey"].feldNamen(), QStringList{"KontoNr"});
    // The names come in the order of the key, not of the alphabet: OPVorgang's key runs OPKontoNr,
    // VorgangsNr, OPKontoArt. Seek takes its keys in this same order, so a change of it would also
    // break the three-field seek test.
    EXPECT_EQ(d.TableDefs()["OPVorgang"].Indexes()["PrimaryKey"].feldNamen(),
              (QStringList{"OPKontoNr", "VorgangsNr", "OPKontoArt"}));
    EXPECT_TRUE(d.TableDefs()["Personenkonten"].Indexes().contains("OPKontoNr"));
    EXPECT_DBFEHLER(3265, d.TableDefs()["Fehlt"]);
    EXPECT_DBFEHLER(3265, t.Fields()["Fehlt"]);
    // Four are the sample's own tables, Personenkonten, Konten, OPVorgang and Journal. SQLite's
    // schema table, present in every database file, must not be counted.
    EXPECT_EQ(d.TableDefs().Count(), 4);
}

TEST_F(Objektmodell, EveryJetTypeKeepsItsTypeCodeAndSize)
{
    // One column for each type name of the SQL dialect. The declared type has to survive the way
    // into SQLite and back, because SQLite itself knows only a few storage classes and would not
    // tell a BYTE from a LONG.
    d.Execute("CREATE TABLE Typen (a YESNO, b BYTE, c SHORT, e LONG, f CURRENCY, g SINGLE, h DOUBLE, i DATETIME, "
              "j TEXT(7), k LONGBINARY, l MEMO, m COUNTER)");
    const std::vector<std::tuple<const char*, int, int>> faelle{
        {"a", dbBoolean, 1}, {"b", dbByte, 1}, {"c", dbInteger, 2}, {"e", dbLong, 4}, {"f", dbCurrency, 8},
        {"g", dbSingle, 4}, {"h", dbDouble, 8}, {"i", dbDate, 8}, {"j", dbText, 7}, {"k", dbLongBinary, 0},
        {"l", dbMemo, 0}, {"m", dbLong, 4}};
    FieldCollection felder = d.TableDefs()["Typen"].Fields();
    for (const auto& [feld, typ, groesse] : faelle) {
        SCOPED_TRACE(feld);
        EXPECT_EQ(felder[feld].Type(), typ);
        EXPECT_EQ(felder[feld].Size(), groesse);
    }
    EXPECT_TRUE(felder["m"].Attributes() & dbAutoIncrField);
    // Out of a field's range is refused, not wrapped.
    Recordset rs = d.OpenRecordset("Typen");
    rs.AddNew();
    // The length is counted in characters, not in stored bytes: this text has seven characters but
    // takes ten bytes in UTF-8, as ö, ß and ä need two each. A limit checked in bytes would refuse
    // it.
    rs.Fields("j").setValue(QStringLiteral("Größenä"));   // seven characters fit seven
    // A BYTE holds 0 to 255, so 256 cut to eight bits would silently become 0. The block spans
    // both the assignment and Update, so the test leaves open which of the two raises the error.
    EXPECT_DBFEHLER(3349, { rs.Fields("b").setValue(256); rs.Update(); });
}

TEST_F(Objektmodell, ValuesComeBackAsTheirTypes)
{
    Recordset rs = d.OpenRecordset("SELECT * FROM Personenkonten ORDER BY OPKontoNr");
    EXPECT_EQ(rs.Fields("Aktiv").Value(), QVariant(true));
    EXPECT_EQ(rs.Fields("Saldo").Value().value<vb::Currency>(), vb::Currency::fromDouble(12.5));
    EXPECT_EQ(rs.Fields("Geboren").Value(), QVariant(QDate(1960, 3, 1)));
    EXPECT_EQ(rs.Fields("AdressNr").Value().typeId(), QMetaType::Int);
    // The last row is the one with empty fields. Null arrives as an invalid QVariant, not as 0 or
    // an empty date, so a caller must ask isValid() before converting. The Yes/No field is the
    // exception and reads as false.
    rs.MoveLast();
    EXPECT_EQ(rs.Fields("Aktiv").Value(), QVariant(false));   // never Null
    EXPECT_FALSE(rs.Fields("Saldo").Value().isValid());
    EXPECT_FALSE(rs.Fields("Geboren").Value().isValid());
}

// The currency's bounds are stored as the doubles nearest to them, a fraction beyond them: they
// read back as the bounds, exactly. A figure truly beyond them still overflows when it is read.
TEST_F(Objektmodell, TheCurrencysBoundsReadBackAsThemselves)
{
    // Currency counts in ten-thousandths and ends at 922337203685477.5807. Doubles of that size
    // lie 0.125 apart, so the nearest one is 922337203685477.625, about 0.044 above the bound.
    // Without tolerance when reading, a maximum just saved would overflow on the way back; the
    // minimum mirrors this.
    for (const vb::Currency grenze : {vb::Currency::Max, vb::Currency::Min}) {
        SCOPED_TRACE(grenze.toInvariantString().toStdString());
        Recordset rs = d.OpenRecordset("SELECT * FROM Personenkonten ORDER BY OPKontoNr");
        rs.Edit();
        rs.Fields("Saldo").setValue(QVariant::fromValue(grenze));
        rs.Update();
        Recordset neu = d.OpenRecordset("SELECT Saldo FROM Personenkonten ORDER BY OPKontoNr");
        EXPECT_EQ(neu.Fields("Saldo").Value().value<vb::Currency>(), grenze);
    }
    // This figure lies about 0.42 beyond the upper bound, many times the rounding error of the
    // bound itself, so it must not be pulled back to the bound. The UPDATE is expected to go
    // through. The error belongs to the reading and is a vb::NummerFehler, not a db::Fehler.
    d.Execute("UPDATE Personenkonten SET Saldo = 922337203685478.0");
    EXPECT_THROW(d.OpenRecordset("SELECT Saldo FROM Personenkonten ORDER BY OPKontoNr").Fields("Saldo").Value(), vb::NummerFehler);
}

// What the engine refuses reaches the user with its number and a German text: an aggregate in
// WHERE (typed into the search dialog, say), and a fault the engine has no own number for.
TEST_F(Objektmodell, RefusedQueriesSpeakGerman)
{
    const std::pair<const char*, int> faelle[] = {{"SELECT * FROM Personenkonten WHERE Sum(Saldo) > 1", 3096},
                                                  {"SELECT * FROM Personenkonten WHERE Saldo = =", 3075}};
    for (const auto& [sql, nummer] : faelle) {
        SCOPED_TRACE(sql);
        try {
            d.OpenRecordset(QString::fromUtf8(sql));
            ADD_FAILURE() << "no error";
        } catch (const db::Fehler& e) {
            // The number is what callers branch on, and the text is what the user reads. The text
            // is therefore checked separately for being German and for carrying no name with the
            // prefix jet_.
            EXPECT_EQ(e.nummer, nummer) << e.beschreibung.toStdString();
            EXPECT_TRUE(dbtest::deutsch(e.beschreibung)) << e.beschreibung.toStdString();
            EXPECT_FALSE(e.beschreibung.contains("jet_")) << e.beschreibung.toStdString();
        }
    }
}

TEST_F(Objektmodell, MovesBofEofRecordCountAndAbsolutePosition)
{
    Recordset rs = d.OpenRecordset("SELECT * FROM Personenkonten WHERE Aktiv = 0 ORDER BY Suchname");
    EXPECT_FALSE(rs.Bof());
    EXPECT_EQ(spalte(rs, "Suchname"), (QStringList{"Braun", "Brückner", "Zeller"}));
    EXPECT_TRUE(rs.Eof());
    // Once past the last row there is no current record: moving on is refused with 3021 and so is
    // reading a field. Loops therefore have to test Eof() before each access, as spalte() does.
    EXPECT_DBFEHLER(3021, rs.MoveNext());
    EXPECT_DBFEHLER(3021, rs.Fields("Suchname").Value());
    // The count is asked for only after MoveLast has reached the end. AbsolutePosition starts at
    // 0, so the last of three rows is 2.
    rs.MoveLast();
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.AbsolutePosition(), 2);
    // From position 2 the first two steps lead to 1 and 0, and the third goes in front of the
    // first row, where Bof becomes true. Setting an absolute position works from there too and
    // brings the cursor back onto a row.
    rs.MovePrevious();
    rs.MovePrevious();
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    rs.setAbsolutePosition(1);
    EXPECT_EQ(rs.Fields("Suchname").Value(), "Brückner");

    Recordset leer = d.OpenRecordset("SELECT * FROM Konten WHERE KontoNr = 'x'");
    EXPECT_TRUE(leer.Bof() && leer.Eof());
    EXPECT_EQ(leer.RecordCount(), 0);
}

TEST_F(Objektmodell, SeekOnThreeFieldIndexThenMovesInIndexOrder)
{
    // In key order the table's six rows are 00001/R1/K, 00001/R2/K, 00001/R2/L, 00002/R1/K,
    // 00002/R3/K and 00003/A1/L. Every expectation in this test can be read off that list. A table
    // cursor follows the index chosen with setIndex, so the index is set before the first Seek.
    Recordset rs = d.OpenRecordset("OPVorgang", dbOpenTable);
    rs.setIndex("PrimaryKey");
    auto schluessel = [&] {
        return rs.Fields("OPKontoNr").Value().toString() + "/" + rs.Fields("VorgangsNr").Value().toString() + "/"
            + rs.Fields("OPKontoArt").Value().toString();
    };
    rs.Seek("<", "00002", "R1", "K");
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(schluessel(), "00001/R2/L");
    rs.MovePrevious();
    EXPECT_EQ(schluessel(), "00001/R2/K");
    rs.MovePrevious();
    EXPECT_EQ(schluessel(), "00001/R1/K");
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());

    struct Fall { const char* op; QVariantList keys; const char* erwartet; };
    // Fewer keys than fields compare only the leading fields. All rows starting with 00002 thus
    // count as equal to the key 00002: "<=" ends on the last of them, 00002/R3/K, while ">" with
    // 00003 must skip 00003/A1/L and finds nothing. A nullptr stands for no match expected.
    const Fall faelle[] = {
        {"=", {"00001", "R2", "L"}, "00001/R2/L"},
        {"=", {"00002"}, "00002/R1/K"},                 // fewer keys than fields
        {"=", {"00001", "R9", "K"}, nullptr},
        {"<=", {"00002", "R1", "K"}, "00002/R1/K"},
        {"<=", {"00002", "R2", "K"}, "00002/R1/K"},
        {">", {"00001", "R2", "L"}, "00002/R1/K"},
        {">=", {"00002", "R2"}, "00002/R3/K"},
        {">", {"00003"}, nullptr},
        {"<", {"00001"}, nullptr},
        {"<=", {"00002"}, "00002/R3/K"},                // last row at or below the partial key
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.op) + " " + f.keys.value(0).toString().toStdString() + " "
                     + f.keys.value(1).toString().toStdString());
        rs.Seek(f.op, f.keys);
        EXPECT_EQ(rs.NoMatch(), f.erwartet == nullptr);
        // The key is compared only after a hit. Where a failed Seek leaves the cursor is not laid
        // down here, so nothing should be built on it.
        if (f.erwartet) { EXPECT_EQ(schluessel(), f.erwartet); }
    }
    rs.Seek(">=", "00002", "R2");
    rs.MoveNext();
    EXPECT_EQ(schluessel(), "00003/A1/L");
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
}

TEST_F(Objektmodell, TableCursorWalksIndexesWithNullsAndDescendingFields)
{
    // The index mixes directions: A ascending, B descending. Such a cursor cannot step with a
    // single comparison over all fields, since "next" means larger in A but smaller in B, and Null
    // needs a rule of its own in each field.
    d.Execute("CREATE TABLE Liste (A SHORT, B TEXT(5), C LONG)");
    d.Execute("CREATE INDEX Gemischt ON Liste (A, B DESC)");
    for (const char* w : {"1, 'b', 1", "Null, 'a', 2", "1, Null, 3", "2, 'a', 4", "1, 'bb', 5", "Null, Null, 6", "2, 'c', 7",
                          "1, 'a', 8", "Null, 'z', 9"})
        d.Execute(QStringLiteral("INSERT INTO Liste VALUES (%1)").arg(w));
    // Null first, B descending (its Nulls last), then the order of adding.
    const QStringList erwartet{"9", "2", "6", "5", "1", "8", "3", "7", "4"};
    Recordset rs = d.OpenRecordset("Liste", dbOpenTable);
    rs.setIndex("Gemischt");
    QStringList vor, zurueck;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) vor << rs.Fields("C").Value().toString();
    // The backward walk puts each value at the front, so both lists have the same order and can be
    // held against the same expectation. A cursor that loses or repeats a row at a Null would show
    // up in one direction only.
    for (rs.MoveLast(); !rs.Bof(); rs.MovePrevious()) zurueck.prepend(rs.Fields("C").Value().toString());
    EXPECT_EQ(vor, erwartet);
    EXPECT_EQ(zurueck, erwartet);
    // The comparison follows the index order, not the size of the text. Within A = 1 the order is
    // bb, b, a, Null, so ">=" with b lands on b itself (C = 1), and bb (C = 5), although the
    // larger text, lies one step before it.
    rs.Seek(">=", 1, "b");
    EXPECT_EQ(rs.Fields("C").Value(), QVariant(1));
    rs.MovePrevious();
    EXPECT_EQ(rs.Fields("C").Value(), QVariant(5));
    // Rows whose A is Null sort before every number and so count as less than 1. The last of them
    // in index order is the one with both fields Null, C = 6, which is third in the walk and
    // therefore at position 2.
    rs.Seek("<", 1);
    EXPECT_EQ(rs.Fields("C").Value(), QVariant(6));
    EXPECT_EQ(rs.AbsolutePosition(), 2);
}

TEST_F(Objektmodell, SeekSeesRowsAddedThroughTheCursorAndTextKeysWithoutCase)
{
    // A bare table name without a type gives a table cursor, the kind that takes setIndex and
    // Seek.
    Recordset rs = d.OpenRecordset("Personenkonten");
    EXPECT_EQ(rs.Type(), dbOpenTable);
    rs.setIndex("OPKontoNr");
    rs.AddNew();
    // This key sorts before 00001, so the new row must come first in the index at once, without
    // opening the recordset again. The Seek below asks for the same key with a capital A, as text
    // keys compare without regard to case.
    rs.Fields("OPKontoNr").setValue("00000a");
    rs.Fields("Suchname").setValue("Anfang");
    rs.Update();
    rs.MoveFirst();
    EXPECT_EQ(rs.Fields("Suchname").Value(), "Anfang");
    rs.Seek("=", "00000A");
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.Fields("Suchname").Value(), "Anfang");
    rs.MoveNext();
    EXPECT_EQ(rs.Fields("OPKontoNr").Value(), "00001");
    EXPECT_DBFEHLER(3015, rs.setIndex("Fehlt"));
}

TEST_F(Objektmodell, FindFirstNextPreviousWithJetCriteria)
{
    Recordset rs = d.OpenRecordset("SELECT * FROM Personenkonten ORDER BY OPKontoNr", dbOpenDynaset);
    // The criteria are written in the Jet manner: * is the wildcard and case does not count, so
    // br* matches both Braun and Brückner. Each find sets NoMatch anew, and FindNext starts after
    // the current row and not from the top.
    rs.FindFirst("[Suchname] LIKE 'br*'");
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.Fields("Suchname").Value(), "Braun");
    rs.FindNext("[Suchname] LIKE 'br*'");
    EXPECT_EQ(rs.Fields("Suchname").Value(), "Brückner");
    rs.FindNext("[Suchname] LIKE 'br*'");
    EXPECT_TRUE(rs.NoMatch());
    EXPECT_EQ(rs.Fields("Suchname").Value(), "Brückner");   // stays where it was
    // The search backward starts from Brückner, where the failed FindNext left the cursor. If a
    // failed find moved the cursor to the end or lost it, this search would start from the wrong
    // place. The criterion may also name the table in front of the field.
    rs.FindPrevious("Personenkonten.Suchname = 'bauer'");
    EXPECT_EQ(rs.Fields("OPKontoNr").Value(), "00001");
    rs.FindLast("AdressNr < 3");
    EXPECT_EQ(rs.Fields("Suchname").Value(), "Braun");

    // Finding also works on a table cursor, here with a function call and a field qualified by its
    // table. Bank fails the test for the first letter, so the hits are Mieter (1200) and then
    // Miete (4000).
    Recordset tab = d.OpenRecordset("Konten", dbOpenTable);
    tab.FindFirst("LEFT(Konten.[Bezeichnung],1) = 'm'");
    EXPECT_EQ(tab.Fields("KontoNr").Value(), "1200");
    tab.FindNext("LEFT(Konten.[Bezeichnung],1) = 'm'");
    EXPECT_EQ(tab.Fields("KontoNr").Value(), "4000");
}

TEST_F(Objektmodell, BookmarksRoundTripAndClones)
{
    Recordset rs = d.OpenRecordset("SELECT * FROM Personenkonten ORDER BY Suchname");
    rs.MoveNext();
    rs.MoveNext();
    // The bookmark is a plain byte array that outlives any move. It is valid in this recordset and
    // in its clones, but not in one of another kind: the table cursor at the end of the test
    // refuses it with 3159.
    const QByteArray merk = rs.Bookmark();
    const QVariant name = rs.Fields("Suchname").Value();
    rs.MoveLast();
    rs.setBookmark(merk);
    EXPECT_EQ(rs.Fields("Suchname").Value(), name);

    Recordset klon = rs.Clone();
    klon.setBookmark(merk);
    klon.MoveNext();
    EXPECT_EQ(rs.Fields("Suchname").Value(), name);   // own position
    EXPECT_NE(klon.Fields("Suchname").Value(), name);

    Recordset tab = d.OpenRecordset("Konten");
    tab.MoveLast();
    const QByteArray t = tab.Bookmark();
    tab.MoveFirst();
    tab.setBookmark(t);
    EXPECT_EQ(tab.Fields("KontoNr").Value(), "4000");
    EXPECT_DBFEHLER(3159, tab.setBookmark(merk));
}

TEST_F(Objektmodell, CounterReadableAfterAddNewAndLastModified)
{
    Recordset rs = d.OpenRecordset("SELECT * FROM Personenkonten", dbOpenDynaset);
    rs.AddNew();
    EXPECT_EQ(rs.EditMode(), dbEditAdd);
    // The counter's value is already there after AddNew, before anything is saved, so a caller can
    // use it as a reference in other tables. It follows on from the sample's five rows, hence 6,
    // and it may be read but not set.
    const QVariant nr = rs.Fields("AdressNr").Value();
    EXPECT_EQ(nr, QVariant(6));
    EXPECT_EQ(rs.Fields("Aktiv").Value(), QVariant(false));
    EXPECT_DBFEHLER(3164, rs.Fields("AdressNr").setValue(99));
    rs.Fields("OPKontoNr").setValue("00006");
    rs.Update();
    EXPECT_EQ(rs.EditMode(), dbEditNone);
    // The way to the row just added is the bookmark LastModified gives, so a caller that goes on
    // working with the new row sets it first, as here, and does not count on standing there.
    rs.setBookmark(rs.LastModified());
    EXPECT_EQ(rs.Fields("AdressNr").Value(), nr);
    EXPECT_EQ(rs.Fields("OPKontoNr").Value(), "00006");
    rs.MoveLast();
    EXPECT_EQ(rs.RecordCount(), 6);
    // Update needs a pending Edit or AddNew. The one above was used up by the first Update, so a
    // second is refused with 3020 and does not pass as an empty save.
    EXPECT_DBFEHLER(3020, rs.Update());
}

TEST_F(Objektmodell, EditUpdateDeleteAndCancel)
{
    Recordset rs = d.OpenRecordset("SELECT * FROM Konten ORDER BY KontoNr");
    rs.Edit();
    rs.Fields("Bezeichnung").setValue("Girokonto");
    // Values set after Edit live in a buffer until Update. CancelUpdate throws the buffer away,
    // and reading the field gives the stored text again.
    rs.CancelUpdate();
    EXPECT_EQ(rs.Fields("Bezeichnung").Value(), "Bank");
    rs.Edit();
    rs.Fields("Bezeichnung").setValue("Girokonto");
    rs.Fields("QXVerbindung").setValue(true);
    rs.Update();
    EXPECT_EQ(rs.Fields("Bezeichnung").Value(), "Girokonto");
    rs.MoveNext();
    // Deleting does not move the cursor: it stays on the gap, where reading gives 3167, and the
    // next MoveNext leads to 4000. A loop that deletes must therefore still call MoveNext, and it
    // skips no row by doing so.
    rs.Delete();
    EXPECT_DBFEHLER(3167, rs.Fields("KontoNr").Value());
    rs.MoveNext();
    EXPECT_EQ(rs.Fields("KontoNr").Value(), "4000");
    Recordset neu = d.OpenRecordset("SELECT KontoNr, Bezeichnung, QXVerbindung FROM Konten ORDER BY KontoNr");
    neu.MoveLast();
    EXPECT_EQ(neu.RecordCount(), 2);
    neu.MoveFirst();
    EXPECT_EQ(neu.Fields("QXVerbindung").Value(), QVariant(true));

    // Two reasons for a recordset being read-only: the kind that was asked for, here a snapshot,
    // and a query whose rows match no single stored row, like the count below. Callers should ask
    // Updatable() instead of waiting for the 3027 from Edit.
    Recordset nurLesen = d.OpenRecordset("SELECT * FROM Konten", dbOpenSnapshot);
    EXPECT_FALSE(nurLesen.Updatable());
    EXPECT_DBFEHLER(3027, nurLesen.Edit());
    Recordset summe = d.OpenRecordset("SELECT count(*) AS Anzahl FROM Konten");
    EXPECT_FALSE(summe.Updatable());
    EXPECT_EQ(summe.Fields("Anzahl").Value(), QVariant(2));
}

// What a reader keeps of the rows serves while the file's state stays: reading leaves it, a row
// changed through this connection or committed by another moves it, and a state taken inside a
// transaction, whose rows may still be rolled back, equals none.
TEST_F(Objektmodell, TheStateOfTheRowsMovesWithEveryChange)
{
    const Datenstand vorher = d.datenstand();
    d.OpenRecordset("SELECT * FROM Journal").Close();
    EXPECT_TRUE(vorher.gleich(d.datenstand()));
    d.Execute("INSERT INTO Journal (LfdNr, KontoNr) VALUES (901, '1000')");
    const Datenstand eigen = d.datenstand();
    EXPECT_FALSE(eigen.gleich(vorher));
    // A state belongs to the connection it was taken from. The second connection sees the same
    // rows as the first at this point, yet its state does not equal the other's, so states must
    // not be passed between connections or used as a key for the contents.
    Database b = workspace().OpenDatabase(d.Name());
    EXPECT_FALSE(b.datenstand().gleich(eigen));
    b.Execute("UPDATE Journal SET KontoNr = '1200' WHERE LfdNr = 901");
    const Datenstand fremd = d.datenstand();
    EXPECT_FALSE(fremd.gleich(eigen));
    EXPECT_TRUE(fremd.gleich(d.datenstand()));
    workspace().BeginTrans();
    d.Execute("UPDATE Journal SET KontoNr = '1400' WHERE LfdNr = 901");
    const Datenstand offen = d.datenstand();
    // Inside a transaction the comparison is false even for a state with itself. Code that keeps
    // rows therefore reads them again each time while a transaction is open, and what it read then
    // is not reused after a rollback.
    EXPECT_FALSE(offen.gleich(offen));
    workspace().Rollback();
    EXPECT_FALSE(d.datenstand().gleich(offen));
}

TEST_F(Objektmodell, DynasetKeepsItsRowsWhileEditingAndSeesOthersChanges)
{
    // Fifty rows join the three of the sample, which makes the 53 the loop must count.
    for (int i = 10; i < 60; ++i) d.Execute(QStringLiteral("INSERT INTO Journal (LfdNr, KontoNr) VALUES (%1, '1000')").arg(i));
    // Moving each row to the end of the order it is read in must not bring it round again.
    Recordset rs = d.OpenRecordset("SELECT * FROM Journal ORDER BY LfdNr");
    int n = 0;
    // Each edit lifts the row's number by 1000 and so past every row still to come. Without a
    // fixed set of rows the cursor would meet them again at the end and go on raising them; the
    // limit of 200 then ends the loop and the count shows the error. LfdNr is also the key of the
    // table, so the dynaset has to follow a row whose key changes.
    for (; !rs.Eof() && n < 200; rs.MoveNext(), ++n) {
        rs.Edit();
        rs.Fields("LfdNr").setValue(rs.Fields("LfdNr").Value().toInt() + 1000);
        rs.Update();
    }
    EXPECT_EQ(n, 53);
    Database b = workspace().OpenDatabase(d.Name());
    b.Execute("UPDATE Journal SET Buchungstext = 'anders' WHERE LfdNr = 1001");
    rs.MoveFirst();
    EXPECT_EQ(rs.Fields("LfdNr").Value(), QVariant(1001));
    EXPECT_EQ(rs.Fields("Buchungstext").Value(), "anders");
    // A row deleted by another connection keeps its place in the dynaset. The cursor still stops
    // there and the access reports 3167, so the positions of later rows do not shift.
    b.Execute("DELETE FROM Journal WHERE LfdNr = 1002");
    rs.MoveNext();
    EXPECT_DBFEHLER(3167, rs.Fields("LfdNr").Value());
}

// A row changed out of the dynaset's condition stays in it with its new values until the query is
// opened again, whoever changed it; a deleted row is gone.
TEST_F(Objektmodell, DynasetKeepsARowThatLeftItsConditionUntilOpenedAgain)
{
    for (int i = 10; i < 14; ++i)
        d.Execute(QStringLiteral("INSERT INTO Journal (LfdNr, KontoNr, Buchungstext) VALUES (%1, '1000', 'alt')").arg(i));
    Recordset rs = d.OpenRecordset("SELECT LfdNr, Buchungstext FROM Journal WHERE Buchungstext = 'alt' ORDER BY LfdNr");
    ASSERT_EQ(rs.Fields("LfdNr").Value(), QVariant(10));
    rs.Edit();
    rs.Fields("Buchungstext").setValue(QStringLiteral("neu"));
    rs.Update();
    EXPECT_EQ(rs.Fields("Buchungstext").Value(), "neu");
    Database b = workspace().OpenDatabase(d.Name());
    b.Execute("UPDATE Journal SET Buchungstext = 'fremd' WHERE LfdNr = 11");
    b.Execute("DELETE FROM Journal WHERE LfdNr = 12");
    // The try block encloses one row, not the loop, so a deleted row adds its error number to the
    // list and the walk goes on. The list thus shows the order and the gap together: 10 changed
    // here, 11 changed by the other, 12 deleted, 13 untouched.
    QStringList gelesen;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        try {
            gelesen << rs.Fields("LfdNr").Value().toString() + QLatin1Char(' ') + rs.Fields("Buchungstext").Value().toString();
        } catch (const Fehler& f) {
            gelesen << QString::number(f.nummer);
        }
    }
    EXPECT_EQ(gelesen, (QStringList{"10 neu", "11 fremd", "3167", "13 alt"}));
    Recordset neu = d.OpenRecordset("SELECT LfdNr FROM Journal WHERE Buchungstext = 'alt'");
    EXPECT_EQ(neu.Fields("LfdNr").Value(), QVariant(13));
    neu.MoveNext();
    EXPECT_TRUE(neu.Eof());
}

TEST_F(Objektmodell, DynasetsEndReachedByItsKeysKeepsEveryRowInOrder)
{
    // A jump far ahead steps the keys alone and reads the rows by key when they are visited:
    // the rows read before the jump stay where they were, every row comes once, in the order
    // of the query (the same rows in the same order as a forward-only read of it).
    QStringList werte;
    // The date, account and amount all follow from the number. Entry 10 gets 2024-11-11, account
    // 1200 and amount 3. The six values follow the column order of Journal, so an added column
    // there breaks this INSERT.
    for (int i = 10; i < 2010; ++i)
        werte << QStringLiteral("(%1, '2024-%2-%3', '%4', 'Text %1', %5, 0)")
                     .arg(i)
                     .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                     .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                     .arg(i % 3 == 0 ? "1000" : i % 3 == 1 ? "1200" : "4000")
                     .arg(i % 7);
    dbtest::roh(d.Name(), "INSERT INTO Journal VALUES " + werte.join(","));
    struct Fall {
        const char* sql;
        const char* feld;
    };
    const Fall faelle[] = {
        {"SELECT * FROM Journal ORDER BY Belegdatum, LfdNr", "LfdNr"},
        {"SELECT * FROM Journal ORDER BY LfdNr DESC", "Buchungstext"},
        {"SELECT LfdNr AS Nr, Brutto FROM Journal WHERE LfdNr > 100 ORDER BY Brutto, LfdNr", "Nr"},
        {"SELECT * FROM Journal INNER JOIN Konten ON Journal.KontoNr = Konten.KontoNr ORDER BY Bezeichnung, LfdNr",
         "Buchungstext"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.sql);
        QStringList erwartet;
        Recordset vor = d.OpenRecordset(QString::fromLatin1(f.sql), dbOpenForwardOnly);
        for (; !vor.Eof(); vor.MoveNext()) erwartet << vor.Fields(f.feld).Value().toString();
        // Guards against comparing empty or tiny lists. The smallest of the results is the one
        // with LfdNr > 100, which covers the numbers 101 to 2009 and so has 1909 rows.
        ASSERT_GT(erwartet.size(), 1500);

        Recordset rs = d.OpenRecordset(QString::fromLatin1(f.sql), dbOpenDynaset);
        QStringList anfang;
        // Three rows are read in the normal way before MoveLast jumps ahead. They are compared
        // again at the end, because rows fetched one by one and rows fetched later by key must fit
        // together without a gap or a repetition at the seam.
        for (int i = 0; i < 3; ++i, rs.MoveNext()) anfang << rs.Fields(f.feld).Value().toString();
        rs.MoveLast();
        EXPECT_EQ(rs.RecordCount(), erwartet.size());
        QStringList zurueck;
        for (; !rs.Bof(); rs.MovePrevious()) zurueck.prepend(rs.Fields(f.feld).Value().toString());
        EXPECT_EQ(zurueck, erwartet);
        EXPECT_EQ(zurueck.mid(0, 3), anfang);
    }
}

// Every row of the recordset as Fields().Value() reads it, moving a clone; a row deleted
// meanwhile is left out.
QList<QVariantList> werteJeZeile(const Recordset& rs, const std::vector<int>& felder, int von = 0, int bis = INT_MAX)
{
    QList<QVariantList> l;
    // The clone has a position of its own, so the caller's recordset does not move. The result
    // serves as the reference for werteGelesen, which reads the same values in one pass.
    Recordset c = rs.Clone();
    int nr = 0;
    // The counter advances for every position, including rows skipped before von and deleted rows.
    // The limits are therefore positions in the recordset and not numbers of rows returned: 5 and
    // 9 cover positions 5 to 8 and give fewer than four rows if one of them is deleted.
    for (c.MoveFirst(); !c.Eof() && nr < bis; c.MoveNext(), ++nr) {
        if (nr < von) continue;
        try {
            QVariantList z;
            for (int f : felder) z << c.Fields(f).Value();
            l << z;
        } catch (const Fehler& f) {
            EXPECT_EQ(f.nummer, 3167);
        }
    }
    return l;
}

QList<QVariantList> werteGelesen(const Recordset& rs, const std::vector<int>& felder, int von = 0, int bis = INT_MAX)
{
    QList<QVariantList> l;
    // The values are addressed by their place in the list of fields, not by their number in the
    // recordset. With the list {n - 1}, Wert(0) is the last field. The order of the list is thus
    // the order of the results, which the reversed list in the test below checks.
    werteLesen(rs, von, bis, felder, [&](const Feldwerte& w) {
        QVariantList z;
        for (int i = 0; i < int(felder.size()); ++i) {
            z << w.Wert(i);
            // never shorter than the text it stands for, and only for texts
            const qsizetype h = w.TextHoechstens(i);
            // A text's upper limit may be negative, meaning that none is known, but a limit that
            // is given must never fall below the real length, or a caller reserving room by it
            // would come up short. For anything but a text the answer has to be -1.
            if (z.back().typeId() == QMetaType::QString) { EXPECT_TRUE(h < 0 || h >= z.back().toString().size()); }
            else { EXPECT_EQ(h, -1); }
        }
        l << z;
    });
    return l;
}

TEST_F(Objektmodell, ValuesOfManyRowsReadInOnePassAreTheRowsOwn)
{
    // Read to its end, a recordset's values of all its rows or of a part: the same values, types
    // and rows in the same order as moving through it gives, whichever kind of recordset and
    // whichever fields; the recordset stays where it was.
    QStringList werte;
    // 2003 is prime and does not divide 7919, so the 2000 consecutive values of i give 2000
    // different numbers between 10 and 2012, scattered and clear of the sample's 1 to 3. Entry 10
    // becomes number 1083, entry 11 number 990. Every fifth text is Null, and every seventh amount
    // is a text in a money field, which SQLite stores all the same.
    for (int i = 10; i < 2010; ++i)
        werte << QStringLiteral("(%1, '2024-%2-%3', '%4', %5, %6, 0)")
                     .arg(10 + i * 7919 % 2003)   // numbers out of the order the rows were written in
                     .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                     .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                     .arg(i % 3 == 0 ? "1000" : i % 3 == 1 ? "1200" : "4000")
                     .arg(i % 5 == 0 ? QStringLiteral("NULL") : QStringLiteral("'Text für %1'").arg(i))
                     .arg(i % 7 == 0 ? QStringLiteral("'ungültig'") : QString::number(i % 7 * 1.25));
    dbtest::roh(d.Name(), "INSERT INTO Journal VALUES " + werte.join(","));
    struct Fall {
        const char* sql;
        int typ;
    };
    const Fall faelle[] = {
        {"SELECT * FROM Journal ORDER BY Belegdatum, LfdNr", dbOpenDynaset},
        {"SELECT * FROM Journal", dbOpenDynaset},   // without an order of its own
        {"SELECT LfdNr AS Nr, Brutto, LfdNr * 2 AS Doppelt FROM Journal WHERE LfdNr > 100 ORDER BY Brutto, LfdNr", dbOpenDynaset},
        {"SELECT * FROM Journal INNER JOIN Konten ON Journal.KontoNr = Konten.KontoNr ORDER BY Bezeichnung, LfdNr", dbOpenSnapshot},
        {"SELECT KontoNr, Count(*) AS Anzahl, Max(Belegdatum) AS Zuletzt FROM Journal GROUP BY KontoNr", dbOpenDynaset},   // rows kept
        {"Journal", dbOpenTable},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.sql);
        Recordset rs = d.OpenRecordset(QString::fromLatin1(f.sql), f.typ);
        const int n = rs.Fields().Count();
        // Reading in one pass is tested on recordsets already read to their end, which MoveLast
        // does here. The table cursor is taken without it.
        if (f.typ != dbOpenTable) rs.MoveLast();
        rs.MoveFirst();
        // Moves off the first row, so that the bookmark compared at the end would reveal a read
        // that puts the recordset back to its start.
        rs.MoveNext();
        const QVariant hier = rs.Bookmark();
        std::vector<int> alle(static_cast<size_t>(n));
        std::iota(alle.begin(), alle.end(), 0);
        const std::vector<int> rueckwaerts(alle.rbegin(), alle.rend());
        const std::vector<int> eines{n - 1};
        // Three choices of fields: all in order, all reversed, and the last one alone. The single
        // field catches code that takes a value by its column in the query where it should take it
        // by its place in the list.
        for (const std::vector<int>* felder : std::initializer_list<const std::vector<int>*>{&alle, &rueckwaerts, &eines}) {
            const QList<QVariantList> erwartet = werteJeZeile(rs, *felder);
            ASSERT_GE(erwartet.size(), f.typ == dbOpenDynaset && QByteArray(f.sql).contains("GROUP") ? 3 : 1500);
            EXPECT_EQ(werteGelesen(rs, *felder), erwartet);
            // The window starts and ends in the middle of the rows. The grouped query has only a
            // handful of rows, so there it lies past the end, and both ways must return nothing
            // instead of failing.
            EXPECT_EQ(werteGelesen(rs, *felder, 700, 1700), werteJeZeile(rs, *felder, 700, 1700));
            EXPECT_EQ(werteGelesen(rs, *felder, 5, 9), werteJeZeile(rs, *felder, 5, 9));
        }
        EXPECT_EQ(rs.Bookmark(), hier.toByteArray());
        EXPECT_DBFEHLER(3265, werteGelesen(rs, {n}));
    }
    Recordset vor = d.OpenRecordset("SELECT * FROM Journal", dbOpenForwardOnly);
    EXPECT_DBFEHLER(3251, werteGelesen(vor, {0}));
}

TEST_F(Objektmodell, ValuesReadInOnePassFollowWhatChangedSinceTheKeysWereRead)
{
    // The dynaset's rows as they stand now, in the dynaset's order: changed by another user,
    // moved in the order by a change, deleted (left out), added by another (not in the dynaset)
    // or through the dynaset (at its end) — many of each, and few.
    QStringList werte;
    // Number and amount are equal at first, so the order by Brutto is the order of the numbers,
    // and a later change of an amount visibly moves a row.
    for (int i = 10; i < 3010; ++i) werte << QStringLiteral("(%1, '2024-01-01', '1000', 'Text %1', %1, 0)").arg(i);
    dbtest::roh(d.Name(), "INSERT INTO Journal VALUES " + werte.join(","));
    for (const bool viele : {false, true}) {
        SCOPED_TRACE(viele ? "viele" : "wenige");
        Recordset rs = d.OpenRecordset("SELECT LfdNr, Buchungstext, Brutto FROM Journal WHERE LfdNr >= 10 ORDER BY Brutto, LfdNr");
        rs.MoveLast();
        Database b = workspace().OpenDatabase(d.Name());
        // A step of 400 touches 8 places in the 3000 rows, a step of 7 touches 429. Both are
        // tested so that the result cannot depend on how many rows changed since the keys were
        // read.
        const int schritt = viele ? 7 : 400;
        // For i = 10: row 10 gets another text, row 11 the amount 3000, which would sort it near
        // the end, and row 12 is deleted. The new row 100010 with amount 10 fits the condition and
        // would sort near the front. The dynaset must keep row 11 in its old place, leave out row
        // 12 and not show 100010.
        for (int i = 10; i < 3010; i += schritt) {
            b.Execute(QStringLiteral("UPDATE Journal SET Buchungstext = 'anders' WHERE LfdNr = %1").arg(i));
            b.Execute(QStringLiteral("UPDATE Journal SET Brutto = %1 WHERE LfdNr = %2").arg(3010 - i).arg(i + 1));
            b.Execute(QStringLiteral("DELETE FROM Journal WHERE LfdNr = %1").arg(i + 2));
            b.Execute(QStringLiteral("INSERT INTO Journal (LfdNr, Buchungstext, Brutto) VALUES (%1, 'fremd', %2)").arg(100000 + i).arg(i));
        }
        b.Close();
        // With amount 0 this row would sort first if the query were run again. Added through the
        // dynaset, it stands at the end instead, whatever the query's order, and both ways of
        // reading must agree on that.
        rs.AddNew();
        rs.Fields("LfdNr").setValue(99999);
        rs.Fields("Brutto").setValue(0);
        rs.Update();
        const std::vector<int> felder{0, 1, 2};
        const QList<QVariantList> erwartet = werteJeZeile(rs, felder);
        EXPECT_EQ(erwartet.back().front(), QVariant(99999));
        EXPECT_EQ(werteGelesen(rs, felder), erwartet);
        EXPECT_EQ(werteGelesen(rs, felder, 1000, 2000), werteJeZeile(rs, felder, 1000, 2000));
        rs.Close();
        // Puts the rows back for the second run. The rows added meanwhile have numbers from 99999
        // upward, so the same condition removes them together with the changed ones.
        dbtest::roh(d.Name(), "DELETE FROM Journal WHERE LfdNr >= 10");
        dbtest::roh(d.Name(), "INSERT INTO Journal VALUES " + werte.join(","));
    }
}

TEST_F(Objektmodell, ValuesReadInOnePassOfAJoinFollowChangesToBothTablesAndEqualTexts)
{
    // A join keeps the keys of both tables; texts that sort alike ("Müller", "MÜLLER") leave the
    // order of their rows to the way SQLite walks them, which an index added meanwhile changes.
    const char* texte[] = {"Müller", "MÜLLER", "Muller", "Mueller", "Äpfel", "apfel", "Zebra", "über", "Uber", "ß"};
    QStringList werte;
    // Every fourth entry refers to account 9999, which does not exist yet. The inner join leaves
    // these 500 entries out, while the left join keeps them with empty account fields, so a part
    // of the key is missing in its rows.
    for (int i = 10; i < 2010; ++i)
        werte << QStringLiteral("(%1, '2024-01-01', '%2', '%3', %4, 0)")
                     .arg(10 + i * 7919 % 2003)
                     .arg(i % 4 == 0 ? "1000" : i % 4 == 1 ? "1200" : i % 4 == 2 ? "4000" : "9999")   // 9999: no account
                     .arg(QString::fromUtf8(texte[i % 10]))
                     .arg(i % 3);
    dbtest::roh(d.Name(), "INSERT INTO Journal VALUES " + werte.join(","));
    for (const char* sql : {"SELECT * FROM Journal INNER JOIN Konten ON Journal.KontoNr = Konten.KontoNr ORDER BY Bezeichnung",
                            "SELECT * FROM Journal LEFT JOIN Konten ON Journal.KontoNr = Konten.KontoNr ORDER BY Bezeichnung, Buchungstext"}) {
        SCOPED_TRACE(sql);
        Recordset rs = d.OpenRecordset(QString::fromLatin1(sql));
        rs.MoveLast();
        const int n = rs.Fields().Count();
        std::vector<int> alle(static_cast<size_t>(n));
        std::iota(alle.begin(), alle.end(), 0);
        // Both ways of reading are compared with each other and not with a fixed list, since the
        // order among equal texts is not laid down. The second line reads one field of a part of
        // the rows, which takes less than the full query needs.
        const auto vergleichen = [&] {
            EXPECT_EQ(werteGelesen(rs, alle), werteJeZeile(rs, alle));
            EXPECT_EQ(werteGelesen(rs, {n - 1}, 300, 1900), werteJeZeile(rs, {n - 1}, 300, 1900));
        };
        Database b = workspace().OpenDatabase(d.Name());
        // Each statement upsets something the dynaset has fixed: the index changes the way SQLite
        // walks, the new name moves account 4000 in the order, the new account 9999 gives entries
        // a partner they lacked, and the new account number ties entries to another row. The
        // copied entries start above 100000 and collide with no existing number.
        b.Execute("CREATE INDEX ixT ON Journal (Buchungstext)");
        b.Execute("UPDATE Konten SET Bezeichnung = 'Aaa' WHERE KontoNr = '4000'");
        b.Execute("INSERT INTO Konten (KontoNr, Bezeichnung) VALUES ('9999', 'Neu')");
        b.Execute("UPDATE Journal SET KontoNr = '1000' WHERE LfdNr Mod 5 = 0");
        b.Execute("UPDATE Journal SET Buchungstext = 'Ärger' WHERE LfdNr Mod 7 = 0");
        b.Execute("DELETE FROM Journal WHERE LfdNr Mod 13 = 0");
        b.Execute("INSERT INTO Journal (LfdNr, KontoNr, Buchungstext, Brutto) SELECT LfdNr + 100000, KontoNr, 'fremd', 1 FROM Journal WHERE LfdNr Mod 17 = 0");
        b.Close();
        vergleichen();
        ASSERT_TRUE(rs.Updatable());
        rs.MoveFirst();
        int geaendert = 0;
        // Edits every third row of the join, so at most the first 900 rows are visited. The
        // counter goes up only after Update, and the check that follows needs more than 100, so
        // that a loop meeting nothing but deleted rows does not pass.
        for (int i = 0; i < 300 && !rs.Eof(); ++i) {
            try {   // rows deleted by the other user are passed over
                rs.Edit();
                rs.Fields("Buchungstext").setValue(QStringLiteral("zz%1").arg(i));
                rs.Update();
                ++geaendert;
            } catch (const Fehler& f) {
                EXPECT_EQ(f.nummer, 3167);
            }
            for (int s = 0; s < 3 && !rs.Eof(); ++s) rs.MoveNext();
        }
        EXPECT_GT(geaendert, 100);
        vergleichen();
        rs.Close();
        // Takes back index, account name and the extra account, so the second query starts from
        // the same tables as the first. The three sample entries are kept; none of the numbers 1
        // to 3 is hit by the Mod conditions above.
        d.Execute("DROP INDEX ixT ON Journal");
        d.Execute("UPDATE Konten SET Bezeichnung = 'Miete' WHERE KontoNr = '4000'");
        d.Execute("DELETE FROM Konten WHERE KontoNr = '9999'");
        dbtest::roh(d.Name(), "DELETE FROM Journal WHERE LfdNr >= 10");
        dbtest::roh(d.Name(), "INSERT INTO Journal VALUES " + werte.join(","));
    }
}

TEST_F(Objektmodell, JoinNamesFieldsAndEditsOneTable)
{
    Recordset rs = d.OpenRecordset(
        "SELECT * FROM Journal INNER JOIN Konten ON Journal.KontoNr = Konten.KontoNr ORDER BY Journal.LfdNr");
    QStringList namen;
    for (int i = 0; i < rs.Fields().Count(); ++i) namen << rs.Fields(i).Name();
    // Both tables have a KontoNr, so each gets its table in front, and neither can be read by
    // mistake for the other. SourceTable and SourceField still tell where a field comes from,
    // whatever its name in the result.
    EXPECT_TRUE(namen.contains("Journal.KontoNr"));
    EXPECT_TRUE(namen.contains("Konten.KontoNr"));
    EXPECT_TRUE(namen.contains("Buchungstext"));   // unique names stay bare
    EXPECT_EQ(rs.Fields("Bezeichnung").SourceTable(), "Konten");
    EXPECT_EQ(rs.Fields("Konten.KontoNr").SourceField(), "KontoNr");
    EXPECT_EQ(rs.Fields("Buchungstext").Size(), 50);
    ASSERT_TRUE(rs.Updatable());
    // Only a field of Journal is changed, so only that table's row is written. The check reads
    // Journal on its own, as the join would also show a value that was never stored there.
    rs.Edit();
    rs.Fields("Buchungstext").setValue("Miete Jan.");
    rs.Update();
    Recordset j = d.OpenRecordset("SELECT Buchungstext FROM Journal WHERE LfdNr = 1");
    EXPECT_EQ(j.Fields(0).Value(), "Miete Jan.");
    EXPECT_EQ(j.Fields(0).Type(), dbText);

    // A field renamed by AS keeps its new name beside the same field under its own.
    Recordset alias = d.OpenRecordset("SELECT KontoNr AS Bezeichnung, Konten.* FROM Konten ORDER BY KontoNr");
    namen.clear();
    for (int i = 0; i < alias.Fields().Count(); ++i) namen << alias.Fields(i).Name();
    // The first column takes the name Bezeichnung from the AS. The real Bezeichnung must then give
    // way and gets its table in front, whereas KontoNr stays bare because no other column of the
    // result bears that name.
    EXPECT_EQ(namen, (QStringList{"Bezeichnung", "KontoNr", "Konten.Bezeichnung", "QXVerbindung", "UStProzent"}));
    EXPECT_EQ(alias.Fields("Bezeichnung").Value(), "1000");
    EXPECT_EQ(alias.Fields("Konten.Bezeichnung").Value(), "Bank");
}

TEST_F(Objektmodell, OverlongTextRefusedWith3163DuplicateKeyWith3022)
{
    Recordset rs = d.OpenRecordset("Konten");
    rs.AddNew();
    // The eleven characters are refused at the assignment, not first at Update. The pending row is
    // unharmed, and the next line sets a valid length on it.
    EXPECT_DBFEHLER(3163, rs.Fields("KontoNr").setValue("12345678901"));
    rs.Fields("KontoNr").setValue("1000");
    EXPECT_DBFEHLER(3022, rs.Update());
    EXPECT_EQ(rs.EditMode(), dbEditAdd);   // the pending row is kept for correction
    rs.CancelUpdate();
    EXPECT_DBFEHLER(3163, d.Execute("INSERT INTO Konten (KontoNr) VALUES ('12345678901')", dbFailOnError));
    // The first account keeps its number, and the second collides with it. The whole statement
    // must then be undone, which the list of all three accounts below confirms.
    EXPECT_DBFEHLER(3022, d.Execute("UPDATE Konten SET KontoNr = '1000'", dbFailOnError));
    Recordset alle = d.OpenRecordset("SELECT KontoNr FROM Konten ORDER BY KontoNr");
    EXPECT_EQ(spalte(alle, "KontoNr"), (QStringList{"1000", "1200", "4000"}));   // nothing half done
    d.Execute("UPDATE Konten SET UStProzent = 19 WHERE KontoNr >= '1200'");
    EXPECT_EQ(d.RecordsAffected(), 2);
    // Execute is for statements that change something. A SELECT is refused with 3065 and does not
    // run with its result thrown away.
    EXPECT_DBFEHLER(3065, d.Execute("SELECT * FROM Konten"));
}

TEST_F(Objektmodell, NestedRollbackUndoesOnlyItsOwnWrites)
{
    Workspace& ws = workspace();
    // Transactions nest: a rollback ends only the innermost one. The outer level writes account
    // 1000, the inner level 1200 and 4000.
    ws.BeginTrans();
    d.Execute("UPDATE Konten SET Bezeichnung = 'aussen' WHERE KontoNr = '1000'");
    ws.BeginTrans();
    d.Execute("UPDATE Konten SET Bezeichnung = 'innen' WHERE KontoNr = '1200'");
    // A change made through a cursor has to belong to the same inner level as one made by Execute.
    // After the rollback 4000 must read Miete again, just as 1200 reads Mieter.
    Recordset rs = d.OpenRecordset("Konten");
    rs.setIndex("PrimaryKey");
    rs.Seek("=", "4000");
    rs.Edit();
    rs.Fields("Bezeichnung").setValue("innen");
    rs.Update();
    ws.Rollback();
    auto bezeichnung = [&](const QString& nr) {
        Recordset r = d.OpenRecordset("SELECT Bezeichnung FROM Konten WHERE KontoNr = '" + nr + "'");
        return r.Fields(0).Value().toString();
    };
    EXPECT_EQ(bezeichnung("1000"), "aussen");
    EXPECT_EQ(bezeichnung("1200"), "Mieter");
    EXPECT_EQ(bezeichnung("4000"), "Miete");
    // Committing an inner level only hands its writes to the outer one. The rollback that follows
    // ends the outer level and brings back both the deleted entries and the name Bank. No
    // transaction is open after that, so the last CommitTrans gives 3034.
    ws.BeginTrans();
    d.Execute("DELETE FROM Journal");
    ws.CommitTrans();
    ws.Rollback();
    EXPECT_EQ(bezeichnung("1000"), "Bank");
    EXPECT_EQ(d.TableDefs()["Journal"].RecordCount(), 3);
    EXPECT_DBFEHLER(3034, ws.CommitTrans());
}

TEST_F(Objektmodell, CreateFieldAppendAddsABooleanColumn)
{
    TableDef t = d.TableDefs()["Konten"];
    // CreateField only describes the field; Append adds the column to the table. The rows already
    // there must read false, as a Yes/No field knows no Null. Field names are compared without
    // case, so the same name in small letters is a duplicate.
    Field f = t.CreateField("Ausblenden", dbBoolean);
    t.Fields().Append(f);
    Recordset rs = d.OpenRecordset("SELECT KontoNr, Ausblenden FROM Konten");
    EXPECT_EQ(rs.Fields("Ausblenden").Value(), QVariant(false));
    EXPECT_EQ(d.TableDefs()["Konten"].Fields()["Ausblenden"].Type(), dbBoolean);
    EXPECT_DBFEHLER(3191, d.TableDefs()["Konten"].Fields().Append(t.CreateField("ausblenden", dbBoolean)));
}

TEST_F(Objektmodell, CrosstabAndOtherFileThroughTheEngine)
{
    // The columns of a crosstab come from the data: each value of the PIVOT expression becomes a
    // field of that name, here the months 01 and 02. A field name therefore exists only if some
    // row produces it.
    Recordset kreuz = d.OpenRecordset(
        "TRANSFORM Sum(Brutto) SELECT KontoNr FROM Journal GROUP BY KontoNr PIVOT Format(Belegdatum, 'mm')");
    QStringList namen;
    for (int i = 0; i < kreuz.Fields().Count(); ++i) namen << kreuz.Fields(i).Name();
    EXPECT_EQ(namen, (QStringList{"KontoNr", "01", "02"}));
    EXPECT_EQ(vb::CCur(kreuz.Fields("02").Value()), vb::Currency::fromInt(500));

    // The second file has the same accounts as d, so its names are all changed to "fremd".
    // Otherwise a query that ignored the IN clause and read the open database would give the same
    // result unnoticed.
    TestFolder anderer;
    const QString fremd = beispielDatei(anderer, "QX.MDB");
    dbtest::roh(fremd, "UPDATE Konten SET Bezeichnung = 'fremd'");
    Recordset rs = d.OpenRecordset("SELECT Bezeichnung FROM Konten IN '" + fremd + "' WHERE KontoNr = '1000'");
    EXPECT_EQ(rs.Fields(0).Value(), "fremd");
    // The 9 put in front turns 1000 into 91000 and keeps the copied accounts from colliding with
    // those already there. Source and target tables have the same name in two files, and each must
    // resolve to its own.
    d.Execute("INSERT INTO Konten (KontoNr, Bezeichnung) SELECT '9' & KontoNr, Bezeichnung FROM Konten IN '" + fremd + "'",
              dbFailOnError);
    EXPECT_EQ(d.RecordsAffected(), 3);
}

TEST_F(Objektmodell, ForwardOnlyReadsOnce)
{
    Recordset rs = d.OpenRecordset("SELECT LfdNr FROM Journal ORDER BY LfdNr", dbOpenForwardOnly);
    int summe = 0;
    for (; !rs.Eof(); rs.MoveNext()) summe += rs.Fields(0).Value().toInt();
    EXPECT_EQ(summe, 6);
    EXPECT_DBFEHLER(3219, rs.MovePrevious());
}

TEST_F(Objektmodell, WalkingAForwardOnlyRecordsetHandsOnEveryRowFromTheCurrentOne)
{
    const QString sql = QStringLiteral("SELECT * FROM Personenkonten ORDER BY OPKontoNr");
    QList<QVariantList> erwartet;
    Recordset alle = d.OpenRecordset(sql, dbOpenForwardOnly);
    const int spalten = alle.Fields().Count();
    for (; !alle.Eof(); alle.MoveNext()) {
        QVariantList z;
        for (int i = 0; i < spalten; ++i) z << alle.Fields(i).Value();
        erwartet << z;
    }
    ASSERT_GE(erwartet.size(), 3);

    Recordset rs = d.OpenRecordset(sql, dbOpenForwardOnly);
    // One step forward, so the walk has to begin at the current row and not at the first, which
    // leaves the expected list without its first entry. It ends at Eof, and a second walk calls
    // the function for no row.
    rs.MoveNext();
    QList<QVariantList> gesehen;
    durchlaufen(rs, [&](const Zeilenwerte& w) {
        QVariantList z;
        for (int i = 0; i < spalten; ++i) z << w.Wert(i);
        gesehen << z;
    });
    EXPECT_EQ(gesehen, erwartet.mid(1));   // the same values and types, money and dates included
    EXPECT_TRUE(rs.Eof());
    durchlaufen(rs, [&](const Zeilenwerte&) { ADD_FAILURE() << "a row after the end"; });

    // A failing row leaves the recordset at its end; other kinds of recordset are refused.
    Recordset fehler = d.OpenRecordset(sql, dbOpenForwardOnly);
    // The index is one past the last field, so the error arises in the function handed in. It must
    // come through the walk to the caller, and the recordset then stands at its end, so it cannot
    // be resumed at the failing row.
    EXPECT_DBFEHLER(3265, durchlaufen(fehler, [&](const Zeilenwerte& w) { w.Wert(spalten); }));
    EXPECT_TRUE(fehler.Eof());
    Recordset dynaset = d.OpenRecordset(sql, dbOpenDynaset);
    EXPECT_DBFEHLER(3251, durchlaufen(dynaset, [](const Zeilenwerte&) {}));
}

TEST_F(Objektmodell, ARowsShortcutsAgreeWithItsValues)
{
    // Text, Zahl, Tag and Wahr skip the QVariant; each must say what Wert (or SQL's IIF) says
    // whenever it answers, for every declared type and every kind of stored value.
    d.Execute("CREATE TABLE Arten (Nr LONG, Ja BIT, Klein BYTE, Kurz SHORT, Lang LONG, Geld CURRENCY, Einfach SINGLE, Doppelt DOUBLE, "
              "Tag DATETIME, Text TEXT(20))");
    const QStringList werte = {"NULL", "0", "-1", "7", "3000000000", "2.5", "0.1", "'1.5'", "'abc'", "''", "'2020-02-29'",
                               "'2020-02-29 10:00:00'", "'Bär'"};
    const QStringList felder = {"Ja", "Klein", "Kurz", "Lang", "Geld", "Einfach", "Doppelt", "Tag", "Text"};
    // Row i stores the same literal in all nine fields, whether or not it suits the declared type,
    // such as a word in a date field. The INSERT goes straight to SQLite, which accepts what the
    // object model's own checks might refuse.
    for (int i = 0; i < werte.size(); ++i) {
        QString sql = QStringLiteral("INSERT INTO Arten VALUES (%1").arg(i);
        // a Yes/No field is never Null
        for (int f = 0; f < felder.size(); ++f) sql += QStringLiteral(", ") + (f == 0 && werte[i] == u"NULL" ? QStringLiteral("0") : werte[i]);
        ASSERT_EQ(sqlite3_exec(d.sqliteHandle(), (sql + QLatin1Char(')')).toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sql.toStdString();
    }
    QString sql = QStringLiteral("SELECT ") + felder.join(QStringLiteral(", "));
    // Behind the nine fields come nine IIF columns in the same order, so the truth value for field
    // f is column 9 + f: for Text, the ninth field, that is column 17. The walk compares Wahr with
    // it.
    for (const QString& f : felder) sql += QStringLiteral(", IIF(%1, 1, 0) AS Wahr%1").arg(f);
    Recordset rs = d.OpenRecordset(sql + QStringLiteral(" FROM Arten ORDER BY Nr"), dbOpenForwardOnly);
    int zeile = 0, antworten = 0;
    durchlaufen(rs, [&](const Zeilenwerte& w) {
        for (int f = 0; f < felder.size(); ++f) {
            SCOPED_TRACE((felder[f] + QStringLiteral(" = ") + werte[zeile]).toStdString());
            const QVariant v = w.Wert(f);
            QString text;
            QByteArrayView utf8;
            // The two forms of Text, as QString and as UTF-8 bytes, must agree on whether they
            // answer at all, not only on the text.
            ASSERT_EQ(w.Text(f, text), w.Text(f, utf8));
            if (w.Text(f, text)) {
                EXPECT_EQ(v, QVariant(text));
                EXPECT_EQ(QString::fromUtf8(utf8), text);
                ++antworten;
            }
            double zahl;
            // A shortcut may decline by returning false, and the caller then has to fall back on
            // Wert. Numbers are compared as money first, since a currency value is rounded to four
            // places; the exact double is required only where the field is no currency.
            if (w.Zahl(f, zahl)) {
                EXPECT_EQ(vb::Currency::fromDouble(zahl), vb::CCur(v));
                if (v.typeId() != qMetaTypeId<vb::Currency>()) { EXPECT_EQ(zahl, v.toDouble()); }
                ++antworten;
            }
            QDate tag;
            if (w.Tag(f, tag)) {
                EXPECT_EQ(v, QVariant(tag));
                ++antworten;
            }
            EXPECT_EQ(w.Wahr(f), w.Wert(felder.size() + f).toInt() == 1);
        }
        ++zeile;
    });
    EXPECT_EQ(zeile, werte.size());
    // Every check above except Wahr and the agreement of the two Text forms applies only when a
    // shortcut answers. This minimum, out of 13 rows with 9 fields each, keeps the test from
    // passing if they always decline.
    EXPECT_GT(antworten, 40);
}

TEST(DatabaseOeffnen, EachRefusalHasItsOwnNumber)
{
    TestFolder ordner;
    // Three causes, three numbers: the folder exists but the file does not, the folder itself is
    // missing, and the file exists but holds no database. The last has 8192 bytes, so it is
    // refused for its contents and not for being empty.
    EXPECT_DBFEHLER(3024, workspace().OpenDatabase(ordner.file("fehlt.mdb")));
    EXPECT_DBFEHLER(3044, workspace().OpenDatabase(ordner.file("kein/ordner.mdb")));
    EXPECT_DBFEHLER(3049, workspace().OpenDatabase(ordner.write("text.mdb", QByteArray(8192, 'x'))));
    const QString datei = beispielDatei(ordner);
    Database exklusiv = workspace().OpenDatabase(datei, true);
    // The number tells which side is in the way. A normal open meets an exclusive one as 3051,
    // while an exclusive open that finds the file shared gets 3045.
    EXPECT_DBFEHLER(3051, workspace().OpenDatabase(datei));
    exklusiv.Close();
    Database geteilt = workspace().OpenDatabase(datei);
    EXPECT_DBFEHLER(3045, workspace().OpenDatabase(datei, true));
    Database lesen = workspace().OpenDatabase(datei, false, true);
    EXPECT_DBFEHLER(3027, lesen.Execute("DELETE FROM Konten"));
    EXPECT_FALSE(lesen.OpenRecordset("Konten").Updatable());
    // The lock file stays while the file is open and goes with its last user.
    geteilt.Close();
    // The read-only open counts as a user too: it alone still keeps the lock file here, and
    // closing it removes the file.
    EXPECT_TRUE(QFile::exists(ordner.file("TORV001.LDB")));
    lesen.Close();
    EXPECT_FALSE(QFile::exists(ordner.file("TORV001.LDB")));
}

TEST(Sperren, PessimisticEditMeetsOtherEditAs3260OptimisticChangeAs3197)
{
    TestFolder ordner;
    const QString datei = beispielDatei(ordner);
    // Two opens of one file within this process stand for two workstations. Their row locks must
    // hold against each other although the operating system sees a single program.
    Database a = workspace().OpenDatabase(datei);
    Database b = workspace().OpenDatabase(datei);
    Recordset ra = a.OpenRecordset("SELECT * FROM Konten ORDER BY KontoNr", dbOpenDynaset, 0, dbPessimistic);
    Recordset rb = b.OpenRecordset("SELECT * FROM Konten ORDER BY KontoNr", dbOpenDynaset, 0, dbPessimistic);
    ra.Edit();
    // With dbPessimistic the row is taken at Edit already, so the other side learns of it before
    // typing anything. Delete needs the same lock. The lock covers the one row only and ends with
    // CancelUpdate.
    EXPECT_DBFEHLER(3260, rb.Edit());
    EXPECT_DBFEHLER(3260, rb.Delete());
    rb.MoveNext();
    rb.Edit();   // another row is free
    rb.CancelUpdate();
    ra.CancelUpdate();
    rb.MoveFirst();
    rb.Edit();
    rb.CancelUpdate();

    // With dbOptimistic both edits begin without hindrance. The clash is found when saving: b
    // stores first, so the row is no longer what a read at its Edit, and a's Update is refused
    // with 3197 and does not overwrite b's text.
    Recordset oa = a.OpenRecordset("SELECT * FROM Konten ORDER BY KontoNr", dbOpenDynaset, 0, dbOptimistic);
    Recordset ob = b.OpenRecordset("SELECT * FROM Konten ORDER BY KontoNr", dbOpenDynaset, 0, dbOptimistic);
    oa.Edit();
    ob.Edit();
    ob.Fields("Bezeichnung").setValue("von b");
    ob.Update();
    oa.Fields("Bezeichnung").setValue("von a");
    EXPECT_DBFEHLER(3197, oa.Update());
}

// One workstation holding a row in two edits at once (two recordsets of one open): however the
// second ends, the row stays held until the first ends too, and another workstation can neither
// take it for an edit nor save a change to it meanwhile.
TEST(Sperren, ZweiBearbeitungenEinesArbeitsplatzesHaltenDieZeileBisZurLetzten)
{
    TestFolder ordner;
    const QString datei = beispielDatei(ordner);
    Database a = workspace().OpenDatabase(datei);
    Database b = workspace().OpenDatabase(datei);
    const QString sql = QStringLiteral("SELECT * FROM Konten ORDER BY KontoNr");
    // Each entry ends the second edit in another way. The recordset sits in an optional so that
    // one entry can end it by destruction alone, with no call to CancelUpdate or Close. Code that
    // releases the row lock on any of these ways must count the edits still open.
    const struct {
        const char* name;
        void (*ende)(std::optional<Recordset>&);
    } faelle[] = {
        {"zerstört", [](std::optional<Recordset>& r) { r.reset(); }},
        {"abgebrochen", [](std::optional<Recordset>& r) { r->CancelUpdate(); }},
        {"gespeichert", [](std::optional<Recordset>& r) { r->Update(); }},
        {"geschlossen", [](std::optional<Recordset>& r) { r->Close(); }},
        {"weitergerückt", [](std::optional<Recordset>& r) { r->MoveNext(); }},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Recordset erste = a.OpenRecordset(sql, dbOpenDynaset, 0, dbPessimistic);
        erste.Edit();
        // The second edit comes from the same open database, so it is not refused although the
        // first one holds the row.
        std::optional<Recordset> zweite = a.OpenRecordset(sql, dbOpenDynaset, 0, dbPessimistic);
        zweite->Edit();
        f.ende(zweite);

        Recordset andere = b.OpenRecordset(sql, dbOpenDynaset, 0, dbPessimistic);
        EXPECT_DBFEHLER(3260, andere.Edit());
        Recordset optimistisch = b.OpenRecordset(sql, dbOpenDynaset, 0, dbOptimistic);
        // An optimistic Edit asks for no lock and so succeeds beside the held row. The refusal
        // comes at Update, and as 3260: the row is in use, not changed by someone. The cancelled
        // edit leaves the account's name as it was for the next entry.
        optimistisch.Edit();
        optimistisch.Fields("Bezeichnung").setValue(QStringLiteral("von b"));
        EXPECT_DBFEHLER(3260, optimistisch.Update());
        optimistisch.CancelUpdate();

        erste.CancelUpdate();
        // The counterpart to the refusals above: once the first edit has ended, the row must be
        // free. A count that is never brought back to zero would fail here.
        andere.Edit();
        andere.CancelUpdate();
    }
}

// The copies the engine makes beside a client in the shared data folder (the daily copy, a new
// client, a year archive) are made under names a colleague could have laid a link under. Neither
// the new file nor its journal goes where such a link points: a link under the file's name counts
// as a file there, even one pointing at nothing yet.
TEST(Wartung, EineNeueDateiFolgtKeinemVerweisUnterIhremNamen)
{
    TestFolder ordner;
    const QString datei = beispielDatei(ordner);
    // verweis is the ending put behind the new file's name to form the link's name, and ziel is
    // the file outside it points at; neu.mdb does not exist there. A fehler of 0 means that the
    // copy has to succeed in spite of the link.
    const struct {
        const char* name;
        bool kopie;       // KopieErstellen, else CompactDatabase
        const char* verweis;
        const char* ziel;
        int fehler;
    } faelle[] = {
        {"Kopie, Verweis ins Leere", true, "", "neu.mdb", 3204},
        {"Verdichtet, Verweis ins Leere", false, "", "neu.mdb", 3204},
        {"Kopie, Verweis auf eine Datei", true, "", "privat.txt", 3204},
        {"Verdichtet, Verweis auf eine Datei", false, "", "privat.txt", 3204},
        {"Kopie, Verweis als Journal", true, "-journal", "privat.txt", 0},
        {"Verdichtet, Verweis als Journal", false, "-journal", "privat.txt", 0},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        TestFolder draussen;
        draussen.write(QStringLiteral("privat.txt"), "nur meins");
        const QString neu = ordner.file(QStringLiteral("SichTORV001.MDB"));
        const QString verweis = neu + QLatin1String(f.verweis);
        ASSERT_EQ(::symlink(QFile::encodeName(draussen.file(QLatin1String(f.ziel))).constData(), QFile::encodeName(verweis).constData()), 0);
        auto machen = [&] { f.kopie ? workspace().KopieErstellen(datei, neu) : CompactDatabase(datei, neu); };
        if (f.fehler) {
            EXPECT_DBFEHLER(f.fehler, machen());
        } else {
            machen();
            // Made beside in a folder of its own: the link under its journal's name stayed a link,
            // and goes before the copy is read.
            EXPECT_TRUE(QFileInfo(verweis).isSymLink());
            ::unlink(QFile::encodeName(verweis).constData());
            EXPECT_EQ(workspace().OpenDatabase(neu).TableDefs()["Konten"].RecordCount(),
                      workspace().OpenDatabase(datei).TableDefs()["Konten"].RecordCount());
        }
        // The folder outside must still hold just its one file with its old contents. A copy that
        // followed the dangling link would have created neu.mdb here, and one that followed the
        // journal's link would have overwritten the text.
        EXPECT_EQ(QDir(draussen.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{QStringLiteral("privat.txt")});
        EXPECT_EQ(draussen.read(QStringLiteral("privat.txt")), QByteArray("nur meins"));
        // Clears the name for the next entry. unlink removes a link itself and not what it points
        // at, and names that do not exist do no harm.
        for (const char* rest : {"", "-journal", "-wal", "-shm"}) ::unlink(QFile::encodeName(neu + QLatin1String(rest)).constData());
    }
}

// The data folder may be reached through a link of the user's own ("/home/buero/Daten" pointing
// at the mounted share): a client there is compacted, repaired and replaced like any other. Only a
// link under the client's own name is refused.
TEST(Wartung, EinDatenordnerHinterEinemVerweisWirdGewartetWieJederAndere)
{
    TestFolder echt, zugang;
    beispielDatei(echt);
    // The client is reached through the link zugang/Daten while the file lies in the other folder.
    // All paths handed to the engine go through the link, and only the check below looks at the
    // real folder.
    const QString ordner = zugang.file(QStringLiteral("Daten"));
    ASSERT_EQ(::symlink(QFile::encodeName(echt.path()).constData(), QFile::encodeName(ordner).constData()), 0);
    const QString datei = ordner + QStringLiteral("/TORV001.MDB");
    const int konten = workspace().OpenDatabase(datei).TableDefs()["Konten"].RecordCount();
    ASSERT_GT(konten, 0);
    const struct {
        const char* name;
        std::function<void()> lauf;
    } faelle[] = {
        {"Komprimieren", [&] { workspace().KomprimierenAnOrt(datei, ordner + QStringLiteral("/TempTORV001.MDB")); }},
        {"Reparieren", [&] { workspace().RepairDatabase(datei); }},
        {"Ersetzen und behalten",
         [&] {
             // The compacted copy takes the client's place, and the former file stays under the
             // name ending in .SIK. Copy, client and kept file lie in the same linked folder, and
             // the last line of the test opens the kept one.
             CompactDatabase(datei, ordner + QStringLiteral("/RueckTORV001.MDB"));
             workspace().ErsetzenUndBehalten(datei, ordner + QStringLiteral("/RueckTORV001.MDB"), ordner + QStringLiteral("/TORV001_1.SIK"));
         }},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        try {
            f.lauf();
        } catch (const Fehler& e) {
            ADD_FAILURE() << e.nummer << " " << e.beschreibung.toStdString();
        }
        // The client must still be a file of its own in the real folder. Maintenance that replaces
        // the file by way of a link would leave a link here, which the engine then refuses to open
        // for maintenance the next time.
        EXPECT_FALSE(QFileInfo(echt.file(QStringLiteral("TORV001.MDB"))).isSymLink());
        EXPECT_EQ(workspace().OpenDatabase(datei).TableDefs()["Konten"].RecordCount(), konten);
    }
    EXPECT_EQ(workspace().OpenDatabase(ordner + QStringLiteral("/TORV001_1.SIK")).TableDefs()["Konten"].RecordCount(), konten);
}

TEST(Wartung, CompactCopiesAndRepairKeepsWhatIsReadable)
{
    TestFolder ordner;
    const QString datei = beispielDatei(ordner);
    QStringList werte;
    // The 400 long texts spread the journal over many pages, so that a single lost page costs only
    // a part of the rows. With the three of the sample there are 403.
    for (int i = 0; i < 400; ++i) werte << QStringLiteral("(%1, 'Text %1 %2')").arg(i + 10).arg(QString(30, 'x'));
    dbtest::roh(datei, "INSERT INTO Journal (LfdNr, Buchungstext) VALUES " + werte.join(","));
    {
        Database offen = workspace().OpenDatabase(datei);   // others may have it open
        CompactDatabase(datei, ordner.file("kopie.mdb"));
        EXPECT_DBFEHLER(3204, CompactDatabase(datei, ordner.file("kopie.mdb")));
    }
    Database kopie = workspace().OpenDatabase(ordner.file("kopie.mdb"));
    EXPECT_EQ(kopie.TableDefs()["Journal"].RecordCount(), 403);
    kopie.Close();

    // Damage a page in the middle of the journal.
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 seiten = f.size() / 4096;
    ASSERT_GT(seiten, 6);
    // Pages count from 0, so this overwrites the third from the end: with 20 pages it is number 17
    // at byte 69632. The assertion above keeps that place well away from the start of the file,
    // where the schema lies.
    f.seek((seiten - 3) * 4096);
    f.write(QByteArray(4096, '\xA5'));
    f.close();
    // The damage may show when opening, while reading the rows or at the DELETE, depending on what
    // the page held. Wherever it shows, it must arrive as 3049. Only a run that gets through all
    // three fails.
    try {
        Database kaputt = workspace().OpenDatabase(datei);
        Recordset rs = kaputt.OpenRecordset("SELECT * FROM Journal ORDER BY LfdNr");
        // Every row read (the end alone is reached by the keys).
        for (; !rs.Eof(); rs.MoveNext()) rs.Fields("Buchungstext").Value();
        kaputt.Execute("DELETE FROM Konten WHERE KontoNr = 'x'");
        FAIL() << "damage not noticed";
    } catch (const Fehler& e) {
        EXPECT_EQ(e.nummer, 3049);
    }
    RepairDatabase(datei);
    Database heil = workspace().OpenDatabase(datei);
    Recordset rs = heil.OpenRecordset("SELECT * FROM Journal ORDER BY LfdNr");
    rs.MoveLast();
    // How many rows survive depends on the page that was hit, so the test gives limits. The
    // accounts must be complete, and the journal must have its primary key back, not just its
    // rows.
    EXPECT_GT(rs.RecordCount(), 100);
    EXPECT_LE(rs.RecordCount(), 403);
    EXPECT_EQ(heil.TableDefs()["Konten"].RecordCount(), 3);
    EXPECT_EQ(heil.TableDefs()["Journal"].Indexes()["PrimaryKey"].feldNamen(), QStringList{"LfdNr"});

    // Not a database at all: nothing to keep, the file stays as it was.
    const QString text = ordner.write("text.mdb", "kein Datenbankinhalt");
    EXPECT_DBFEHLER(3049, RepairDatabase(text));
    EXPECT_EQ(ordner.read("text.mdb"), "kein Datenbankinhalt");
}

TEST(Wartung, KopieHaeltJedeSeiteAuchWaehrendEinAndererSchreibt)
{
    // Page by page, uncompacted, with a write-ahead log or a rollback journal: everything comes
    // along, the tables derived from others too, and what another connection has not committed
    // yet stays out.
    for (const char* modus : {"WAL", "DELETE"}) {
        SCOPED_TRACE(modus);
        TestFolder ordner;
        const QString datei = beispielDatei(ordner);
        dbtest::roh(datei, QStringLiteral("PRAGMA journal_mode = %1; CREATE TABLE torvala_abgeleitet_probe (x INTEGER);"
                                          " INSERT INTO torvala_abgeleitet_probe VALUES (7)")
                               .arg(QLatin1String(modus)));
        sqlite3* anderer = nullptr;
        sqlite3_open(QFile::encodeName(datei).constData(), &anderer);
        // BEGIN IMMEDIATE takes the write lock at once, and the DELETE stays uncommitted while the
        // copy is made. The copy must neither wait for the writer nor see the journal emptied, so
        // three entries are expected in it.
        ASSERT_EQ(sqlite3_exec(anderer, "BEGIN IMMEDIATE; DELETE FROM Journal", nullptr, nullptr, nullptr), SQLITE_OK);
        workspace().KopieErstellen(datei, ordner.file("kopie.mdb"));
        sqlite3_exec(anderer, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(anderer);
        EXPECT_DBFEHLER(3204, workspace().KopieErstellen(datei, ordner.file("kopie.mdb")));
        // A missing source is reported as such, and nothing may be left under the target's name.
        // An empty file there would make the next attempt fail with 3204.
        EXPECT_DBFEHLER(3024, workspace().KopieErstellen(ordner.file("fehlt.mdb"), ordner.file("neu.mdb")));
        EXPECT_FALSE(QFileInfo::exists(ordner.file("neu.mdb")));
        // Without the source's mark for a write-ahead log: read, it lays no log beside it.
        EXPECT_EQ(ordner.read("kopie.mdb").mid(18, 2), QByteArray("\x01\x01"));

        Database kopie = workspace().OpenDatabase(ordner.file("kopie.mdb"));
        EXPECT_EQ(kopie.TableDefs()["Konten"].RecordCount(), 3);
        EXPECT_EQ(kopie.TableDefs()["Journal"].RecordCount(), 3);
        EXPECT_EQ(kopie.TableDefs()["Journal"].Indexes()["PrimaryKey"].feldNamen(), QStringList{"LfdNr"});
        Recordset probe = kopie.OpenRecordset("SELECT x FROM torvala_abgeleitet_probe");
        EXPECT_EQ(probe.Fields(0).Value(), QVariant(7));
        probe.Close();
        kopie.Close();
    }
}

// A file cut off by one page (a full disk, a broken copy): the rows before the cut are kept.
TEST(Wartung, RepairKeepsTheRowsOfAFileCutShort)
{
    TestFolder ordner;
    const QString datei = beispielDatei(ordner);
    QStringList werte;
    for (int i = 0; i < 400; ++i) werte << QStringLiteral("(%1, 'Text %1 %2')").arg(i + 10).arg(QString(30, 'x'));
    dbtest::roh(datei, "INSERT INTO Journal (LfdNr, Buchungstext) VALUES " + werte.join(","));
    QFile f(datei);
    ASSERT_TRUE(f.resize(f.size() - 4096));
    // Unlike a spoiled page, a missing one is noticed on opening already. Repair must therefore be
    // able to work on a file that cannot be opened in the normal way.
    EXPECT_DBFEHLER(3049, workspace().OpenDatabase(datei));
    RepairDatabase(datei);
    Database heil = workspace().OpenDatabase(datei);
    EXPECT_EQ(heil.TableDefs()["Konten"].RecordCount(), 3);
    const int journal = heil.TableDefs()["Journal"].RecordCount();
    // Only the rows on the lost page may be missing: more than 300 of the 403 must be there, but
    // not all of them, or the cut would have hit nothing and the test would prove nothing.
    EXPECT_GT(journal, 300);
    EXPECT_LT(journal, 403);
}

// SQLite takes an empty file for an empty database; the engine refuses it without writing.
// Read-only, a foreign database is read as it is, not taken over to the write-ahead log.
TEST(Oeffnen, EmptyFileRefusedAndReadOnlyOpenLeavesTheFileAsItWas)
{
    TestFolder ordner;
    const QString leer = ordner.write("TORV005.MDB", "");
    EXPECT_DBFEHLER(3049, workspace().OpenDatabase(leer));
    EXPECT_DBFEHLER(3049, workspace().OpenDatabase(leer, false, true));
    EXPECT_DBFEHLER(3049, RepairDatabase(leer));
    EXPECT_EQ(QFileInfo(leer).size(), 0);

    const QString fremd = ordner.file("TORV006.MDB");
    dbtest::roh(fremd, "CREATE TABLE Fremd (x); INSERT INTO Fremd VALUES (1)");
    const QByteArray vorher = ordner.read("TORV006.MDB");
    {
        // Opened read-only, the file must stay the same byte for byte. A switch to the write-ahead
        // log would change its header, and a log or lock file left behind would show in the folder
        // listing at the end.
        Database d = workspace().OpenDatabase(fremd, false, true);
        EXPECT_EQ(d.OpenRecordset("SELECT x FROM Fremd").Fields(0).Value(), 1);
        EXPECT_DBFEHLER(3078, d.OpenRecordset("Mandant", dbOpenTable));
    }
    EXPECT_EQ(ordner.read("TORV006.MDB"), vorher);
    EXPECT_EQ(QDir(ordner.path()).entryList(QDir::Files), (QStringList{"TORV005.MDB", "TORV006.MDB"}));
}

} // namespace

// A query text is translated and prepared once per shape; each call's own literals must still
// count, and a change of the structure must lead to a new translation.
TEST_F(Objektmodell, GleicheAbfrageMitAnderenWertenUndNachStrukturAenderung)
{
    // The keys include an inner quote, a closing quote and an empty text, the places where cutting
    // literals out of a query can go wrong. W is a text, so W + W joins: 1 becomes 11.
    d.Execute("CREATE TABLE T (K TEXT(10), W TEXT(10))");
    for (const char* z : {"'a', '1'", "'b', '2'", "'O''Brien', '3'", "'a''', '4'", "'', '5'"})
        d.Execute(QStringLiteral("INSERT INTO T (K, W) VALUES (%1)").arg(QLatin1String(z)));
    auto wert = [&](const QString& sql) {
        Recordset rs = d.OpenRecordset(sql, dbOpenSnapshot);
        QStringList r;
        for (; !rs.Eof(); rs.MoveNext()) r << rs.Fields(0).Value().toString();
        return r.join(u',');
    };
    struct Fall { const char* k1; const char* k2; const char* erwartet; };
    // All entries give the same query shape. The first has two equal literals and a later one two
    // different ones, so the second must not be taken from the first. "?1" looks like an SQL
    // parameter but is a text that matches no row, and the order of results follows W, not the
    // literals.
    const Fall faelle[] = {
        {"a", "a", "11"}, {"b", "b", "22"}, {"a", "b", "11,22"}, {"O''Brien", "x", "33"}, {"a''", "a", "11,44"},
        {"", "b", "22,55"}, {"b", "a", "11,22"}, {"?1", "b", "22"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(wert(QStringLiteral("SELECT W + W AS X FROM T WHERE K = '%1' OR K = '%2' ORDER BY W").arg(QLatin1String(f.k1), QLatin1String(f.k2))),
                  QString::fromUtf8(f.erwartet))
            << f.k1 << " " << f.k2;
    // the same text on a table whose W is now a number: + adds
    d.Execute("DROP TABLE T");
    // The table keeps its name and its fields, but W is now a number. A translation kept from
    // before would still join the texts and give 11 where the sum is 2.
    d.Execute("CREATE TABLE T (K TEXT(10), W LONG)");
    d.Execute("INSERT INTO T (K, W) VALUES ('a', 1)");
    EXPECT_EQ(wert("SELECT W + W AS X FROM T WHERE K = 'a' OR K = 'a' ORDER BY W"), "2");
}

// A second database opened and closed again while the first stays open gives back what SQLite
// took for it, also when a cursor still reading it (rows read once, kept statement) outlives
// the close.
TEST(Oeffnen, ClosedSecondDatabaseGivesItsMemoryBack)
{
    TestFolder ordner;
    Database haupt = workspace().OpenDatabase(beispielDatei(ordner));
    const QString zweite = beispielDatei(ordner, "TORV002.MDB");
    // The two recordsets are still alive when d.Close() runs and are destroyed only on leaving the
    // function. One was read to its end, the other stands on its first row, so the close meets
    // both states.
    auto einmal = [&] {
        Database d = workspace().OpenDatabase(zweite);
        Recordset rs = d.OpenRecordset("SELECT LfdNr, count(*) AS n FROM Journal GROUP BY LfdNr", dbOpenSnapshot);
        Recordset gelesen = d.OpenRecordset("SELECT * FROM Konten", dbOpenSnapshot);
        gelesen.MoveLast();
        EXPECT_EQ(rs.Fields("n").Value().toInt(), 1);
        d.Close();
    };
    // One round runs before the measuring, so that memory SQLite takes once and keeps does not
    // count as a loss.
    einmal();
    const sqlite3_int64 vorher = sqlite3_memory_used();
    for (int i = 0; i < 20; ++i) einmal();
    // sqlite3_memory_used counts for the whole process, the first database included, so that one
    // stays idle during the loop. The limit allows less than 1 KB for each of the 20 rounds.
    EXPECT_LT(sqlite3_memory_used() - vorher, 16 * 1024) << "after 20 opens of a second database";
    EXPECT_EQ(haupt.OpenRecordset("SELECT count(*) FROM Journal").Fields(0).Value().toInt(), 3);
}
