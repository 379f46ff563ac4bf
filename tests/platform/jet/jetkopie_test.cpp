// Old Jet files: which files go to the reader, what a damaged one gives, and the copy in the
// engine's format that the engine then opens.
#include "platform/db/fehler.h"
#include "platform/db/workspace.h"
#include "platform/jet/jetkopie.h"
#include "platform/jet/mdbquelle.h"
#include "platform/vb/currency.h"
#include "support/testfolder.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Yields only the start of a Jet file: four fixed bytes, the engine name and a closing zero byte.
// For "Standard Jet DB" that is 4 + 15 + 1 = 20 bytes. Callers append whatever is to stand behind
// it.
QByteArray jetKopf(const char* engine)
{
    // The length 4 must be given: the literal begins with a zero byte, so without it the array
    // would be empty.
    QByteArray k("\x00\x01\x00\x00", 4);
    k += engine;
    k += QByteArray(1, '\0');
    return k;
}

// Lets the engine itself create the file, so its format is the real one. It is closed before the
// path is returned, and its single row lets a test recognise this file when it is opened under
// another path.
QString eigeneDatei(const TestFolder& tf, const QString& name)
{
    const QString pfad = tf.file(name);
    db::Database d = db::workspace().CreateDatabase(pfad);
    d.Execute(QStringLiteral("CREATE TABLE Bankverbindung (BLZ TEXT(8), Name TEXT(50))"));
    d.Execute(QStringLiteral("INSERT INTO Bankverbindung (BLZ, Name) VALUES ('10020030', 'Hausbank')"));
    d.Close();
    return pfad;
}

// Gives the number of the db::Fehler that f throws, or 0 if it throws nothing. Exceptions of other
// types pass through and fail the test.
int fehlerNummer(const std::function<void()>& f)
{
    try {
        f();
    } catch (const db::Fehler& e) {
        return e.nummer;
    }
    return 0;
}

// A source as a Jet file would give it, without a Jet file.
class Vorgabe : public jet::Quelle {
public:
    QList<jet::Tabelle> t;
    // Rows by table name. A table without an entry here has no rows, because value() then gives an
    // empty list.
    QHash<QString, QList<QVariantList>> zeilenJe;
    // How many rows of a table are delivered before the read fails. With -1 the count never
    // matches and the read runs to its end.
    int abbrechenNach = -1;

    QList<jet::Tabelle> tabellen() override { return t; }
    void zeilen(const jet::Tabelle& tabelle, const std::function<void(const QVariantList&)>& zeile) override
    {
        int n = 0;
        for (const QVariantList& z : zeilenJe.value(tabelle.name)) {
            // The count is compared before it is raised: with abbrechenNach = 2 the rows 0 and 1
            // go out and the third one throws. n starts again for each table.
            if (n++ == abbrechenNach) throw db::Fehler(3049, QStringLiteral("kaputt"));
            zeile(z);
        }
    }
};

class JetKopie : public ::testing::Test {
protected:
    // The reader is set for the whole process, so it is taken out even when a test stops early at
    // an ASSERT. Otherwise the next test would open foreign files through it.
    void TearDown() override { db::setFremdformatLeser({}); }
    TestFolder tf;
};

TEST_F(JetKopie, FormatByFirstPage)
{
    const QString eigen = eigeneDatei(tf, QStringLiteral("eigen.MDB"));
    struct Fall {
        const char* name;
        QByteArray inhalt;
        jet::Format format;
    };
    // The content decides, not the file name: files ending in .MDB come out as Jet, as unknown
    // and, below, as the engine's own. The short one breaks off after 9 bytes, in the middle of
    // the engine name.
    const Fall faelle[] = {
        {"jet3.MDB", jetKopf("Standard Jet DB") + QByteArray(2000, '\0'), jet::Format::Jet},
        {"ace.ACCDB", jetKopf("Standard ACE DB") + QByteArray(100, '\0'), jet::Format::Jet},
        {"text.MDB", "Kontonummer;Bezeichnung\r\n1000;Kasse\r\n", jet::Format::Unbekannt},
        {"leer.MDB", QByteArray(), jet::Format::Unbekannt},
        {"kurz.MDB", QByteArray("\x00\x01\x00\x00Stand", 9), jet::Format::Unbekannt},
    };
    for (const Fall& f : faelle) EXPECT_EQ(jet::formatVon(tf.write(f.name, f.inhalt)), f.format) << f.name;
    EXPECT_EQ(jet::formatVon(eigen), jet::Format::Eigenes);
    // A missing file is no error here, just unknown. It is lesbarerPfad that tells it apart, with
    // 3024 instead of 3049.
    EXPECT_EQ(jet::formatVon(tf.file(QStringLiteral("fehlt.MDB"))), jet::Format::Unbekannt);
}

TEST_F(JetKopie, OwnFileDirectlyOthersRefused)
{
    const QString eigen = eigeneDatei(tf, QStringLiteral("QXDTA.MDB"));
    // The engine's own file comes back under its own path, so no copy is made of it.
    EXPECT_EQ(jet::lesbarerPfad(eigen), eigen);
    EXPECT_EQ(fehlerNummer([&] { jet::lesbarerPfad(tf.file(QStringLiteral("fehlt.MDB"))); }), 3024);
    EXPECT_EQ(fehlerNummer([&] { jet::lesbarerPfad(tf.write("text.MDB", "kein Datenbankformat")); }), 3049);
    // Files that claim to be Jet but are not whole: libmdb must refuse them, not crash.
    QByteArray muell = jetKopf("Standard Jet DB");
    // Fills up to exactly four pages of 4096 bytes with a pattern that is the same on every run:
    // 11, 48, 85 and so on. As 37 is odd, all 256 byte values occur before it repeats.
    for (int i = 0; muell.size() < 4096 * 4; ++i) muell += char((i * 37 + 11) % 256);
    const QByteArray kaputt[] = {jetKopf("Standard Jet DB"), jetKopf("Standard Jet DB") + QByteArray(4096 * 3, '\xff'),
                                 muell, jetKopf("Standard ACE DB") + QByteArray(4096 * 2, '\0')};
    int i = 0;
    for (const QByteArray& k : kaputt) {
        const QString pfad = tf.write(QStringLiteral("kaputt%1.MDB").arg(++i), k);
        EXPECT_EQ(fehlerNummer([&] { jet::lesbarerPfad(pfad); }), 3049) << i;
    }
}

TEST_F(JetKopie, CopyKeepsTypesNullsAndPrimaryKey)
{
    Vorgabe q;
    // One column for each type under test, with KontoNr as the primary key, and a second table
    // that has neither rows nor a key.
    q.t = {{QStringLiteral("Konten"),
            {{QStringLiteral("KontoNr"), db::dbText, 10},
             {QStringLiteral("Bezeichnung"), db::dbText, 40},
             {QStringLiteral("Saldo"), db::dbCurrency, 8},
             {QStringLiteral("Gebucht"), db::dbDate, 8},
             {QStringLiteral("Aktiv"), db::dbBoolean, 1},
             {QStringLiteral("Anzahl"), db::dbLong, 4},
             {QStringLiteral("Anteil"), db::dbDouble, 8},
             {QStringLiteral("Notiz"), db::dbMemo, 0}},
            {QStringLiteral("KontoNr")}},
           {QStringLiteral("Leer"), {{QStringLiteral("X"), db::dbInteger, 2}}, {}}};
    const QDateTime tag(QDate(2023, 7, 31), QTime(0, 0));
    // The first row fills every column. The second leaves all but the key and the Boolean null, so
    // a null turned into 0 or an empty text would show.
    q.zeilenJe[QStringLiteral("Konten")] = {
        {QStringLiteral("1000"), QStringLiteral("Kasse Müßig"), QVariant::fromValue(*vb::Currency::parseInvariant(QStringLiteral("1234.5678"))),
         tag, true, 7, 0.25, QStringLiteral("lang")},
        {QStringLiteral("1200"), QVariant(), QVariant(), QVariant(), false, QVariant(), QVariant(), QVariant()},
    };
    const QString ziel = tf.file(QStringLiteral("kopie.MDB"));
    jet::kopieSchreiben(q, ziel, QStringLiteral("/alt/QXBU001.MDB"));

    db::Database d = db::workspace().OpenDatabase(ziel, false, true);
    // The order by KontoNr makes the checks below reliable: the full row 1000 comes first, then
    // 1200 with the nulls.
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT * FROM Konten ORDER BY KontoNr"), db::dbOpenSnapshot);
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Fields(QStringLiteral("Bezeichnung")).Value().toString(), QStringLiteral("Kasse Müßig"));
    // Compared as text, so that all four decimal places must have survived the copy exactly.
    EXPECT_EQ(rs.Fields(QStringLiteral("Saldo")).Value().value<vb::Currency>().toInvariantString(), QStringLiteral("1234.5678"));
    EXPECT_EQ(rs.Fields(QStringLiteral("Gebucht")).Value().toDate(), QDate(2023, 7, 31));
    EXPECT_TRUE(rs.Fields(QStringLiteral("Aktiv")).Value().toBool());
    EXPECT_EQ(rs.Fields(QStringLiteral("Anzahl")).Value().toInt(), 7);
    EXPECT_DOUBLE_EQ(rs.Fields(QStringLiteral("Anteil")).Value().toDouble(), 0.25);
    rs.MoveNext();
    ASSERT_FALSE(rs.Eof());
    // A null may come back as a null or as an invalid QVariant; both are accepted, here and for
    // Saldo.
    EXPECT_TRUE(rs.Fields(QStringLiteral("Bezeichnung")).Value().isNull() || !rs.Fields(QStringLiteral("Bezeichnung")).Value().isValid());
    EXPECT_FALSE(rs.Fields(QStringLiteral("Saldo")).Value().isValid() && !rs.Fields(QStringLiteral("Saldo")).Value().isNull());
    EXPECT_FALSE(rs.Fields(QStringLiteral("Aktiv")).Value().toBool());
    rs.Close();
    EXPECT_TRUE(d.TableDefs()[QStringLiteral("Konten")].Indexes()[QStringLiteral("PrimaryKey")].Primary());
    // The table without rows must still exist in the copy.
    EXPECT_EQ(d.TableDefs()[QStringLiteral("Leer")].RecordCount(), 0);
    d.Close();
}

TEST_F(JetKopie, FailedReadLeavesNoCopy)
{
    Vorgabe q;
    q.t = {{QStringLiteral("T"), {{QStringLiteral("A"), db::dbLong, 4}}, {}}};
    q.zeilenJe[QStringLiteral("T")] = {{1}, {2}, {3}};
    // Two rows are already delivered when the error comes, so the copy has been started by then.
    q.abbrechenNach = 2;
    const QString ziel = tf.file(QStringLiteral("kopie.MDB"));
    try {
        jet::kopieSchreiben(q, ziel, QStringLiteral("/alt/QXDTA.MDB"));
        FAIL() << "no error";
    } catch (const db::Fehler& e) {
        EXPECT_EQ(e.nummer, 3049);
        // The source only says "kaputt", so the path in the message must come from kopieSchreiben.
        // It names the old file the user knows, not the copy.
        EXPECT_TRUE(e.beschreibung.contains(QStringLiteral("/alt/QXDTA.MDB")));
    }
    EXPECT_FALSE(QFile::exists(ziel));
    // Neither the target nor a file beside it with the ending .neu may remain, or a later run
    // could take half a copy for a whole one.
    EXPECT_FALSE(QFile::exists(ziel + QStringLiteral(".neu")));
}

TEST(JetWerte, LibmdbTextToEngineValue)
{
    struct Fall {
        int typ;
        QByteArray text;
        QVariant erwartet;
    };
    // Text that does not fit its type gives an invalid value, not 0 or some date: "x" as a Long is
    // no number. Empty text and binary data also give no value.
    const Fall faelle[] = {
        {db::dbBoolean, "1", true},
        {db::dbBoolean, "0", false},
        {db::dbLong, "-42", -42},
        {db::dbLong, "x", QVariant()},
        {db::dbDouble, "2.5", 2.5},
        {db::dbDate, "2024-02-29 00:00:00", QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
        {db::dbDate, "kein Datum", QVariant()},
        {db::dbText, "Straße", QStringLiteral("Straße")},
        {db::dbText, "", QVariant()},
        {db::dbLongBinary, "abc", QVariant()},
    };
    for (const Fall& f : faelle) EXPECT_EQ(jet::wertAusText(f.typ, f.text), f.erwartet) << f.typ << " " << f.text.constData();
    // Currency is checked through its text form, where the closing zeros fall away: "-12.3400"
    // becomes "-12.34".
    const QVariant geld = jet::wertAusText(db::dbCurrency, "-12.3400");
    ASSERT_TRUE(geld.canConvert<vb::Currency>());
    EXPECT_EQ(geld.value<vb::Currency>().toInvariantString(), QStringLiteral("-12.34"));
}

TEST_F(JetKopie, EngineOpensForeignFilesThroughTheReaderReadOnly)
{
    const QString eigen = eigeneDatei(tf, QStringLiteral("eigen.MDB"));
    const QString fremd = tf.write("QXDTA.MDB", jetKopf("Standard Jet DB") + QByteArray(4096, '\0'));
    // Without a reader a foreign file is no database.
    EXPECT_EQ(fehlerNummer([&] { db::workspace().OpenDatabase(fremd); }), 3049);

    QStringList gefragt;
    // Stands in for the real reader: it notes each path it is asked for and answers with a file
    // the engine can open. It holds gefragt and eigen by reference, so it may only be called while
    // this test runs.
    db::setFremdformatLeser([&](const QString& p) {
        gefragt << p;
        return eigen;
    });
    // Opened to write, it is refused as before: nothing written would reach the foreign file.
    EXPECT_EQ(fehlerNummer([&] { db::workspace().OpenDatabase(fremd); }), 3049);
    // The refusal comes before the reader is asked, so no copy is made for an open that fails
    // anyway.
    EXPECT_TRUE(gefragt.isEmpty());
    {
        db::Database d = db::workspace().OpenDatabase(fremd, false, true);
        EXPECT_FALSE(d.Updatable());
        db::Recordset rs = d.OpenRecordset(QStringLiteral("Bankverbindung"));
        EXPECT_EQ(rs.Fields(QStringLiteral("Name")).Value().toString(), QStringLiteral("Hausbank"));
        rs.Close();
        // Only that an error comes is checked, not which one; 0 would mean the DELETE had gone
        // through.
        EXPECT_NE(fehlerNummer([&] { d.Execute(QStringLiteral("DELETE FROM Bankverbindung"), db::dbFailOnError); }), 0);
        d.Close();
    }
    // Our own files never reach the reader.
    db::Database d = db::workspace().OpenDatabase(eigen, false, true);
    d.Close();
    // Exactly one entry, from the read-only open of the foreign file. Neither the open for writing
    // nor the own file added one.
    EXPECT_EQ(gefragt, QStringList{fremd});

    // The real reader refuses the damaged Jet file with the engine's number.
    jet::einbinden();
    EXPECT_EQ(fehlerNummer([&] { db::workspace().OpenDatabase(fremd, false, true); }), 3049);
}

} // namespace
