/*
 * Checks that the SQL script, the sample database and the update step agree on one table
 * structure. schemaAusSkript parses the script into a Schema of expected tables, fields and
 * indexes, and vergleichen holds an open database against it. The first tests cover the splitting
 * and running of scripts, on which the parser and leereDatenbank rest. The later ones pin index
 * names, compare a compacted copy of the sample, and run SchemaAktualisieren on databases built
 * from a script with fields taken out or respelled. Databases are created or copied in a
 * TestFolder, so the sample itself is not opened.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "core/schema.h"
#include "platform/db/database.h"
#include "platform/db/fehler.h"
#include "platform/db/workspace.h"
#include "support/testfolder.h"
#include "support/pfade.h"

namespace {

const QString schemaDatei = testpfade::quelle(u"/data/schema.sql");
const QString beispielDatei = testpfade::programm(u"/BeispielTorvala.MDB");

// Uses EXPECT because ASSERT cannot stand in a function that returns a value. After a failed open
// the result is an empty string, so callers go on and fail on missing tables as well.
QString lesen(const QString& datei)
{
    QFile f(datei);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << datei.toStdString();
    return QString::fromUtf8(f.readAll());
}

// Strips one pair of brackets and only when both are there: "[Text]" becomes "Text", while "[Text"
// stays. The object model reports names without brackets, so expected names must lose them before
// comparing.
QString ohneKlammern(QString name)
{
    name = name.trimmed();
    if (name.startsWith('[') && name.endsWith(']')) name = name.mid(1, name.size() - 2);
    return name;
}

struct FeldSoll {
    QString name;
    int typ = 0;
    // Stays 0 when the script gives no length; vergleichen looks at it for text fields only.
    int groesse = 0;
    bool zaehler = false;
};
struct IndexSoll {
    QString tabelle, name;
    // In key order, which the comparisons respect.
    QStringList felder;
    bool eindeutig = false, primaer = false;
};
struct Schema {
    // The fields of a table stand in script order, and vergleichen matches them by position.
    QMap<QString, QList<FeldSoll>> tabellen;  // by name
    QList<IndexSoll> indexe;
};

// The structure as the script states it.
Schema schemaAusSkript(const QString& skript)
{
    // COUNTER and LONG share one type code; only FeldSoll::zaehler tells them apart.
    static const QHash<QString, int> typen{
        {"BIT", db::dbBoolean}, {"SHORT", db::dbInteger}, {"LONG", db::dbLong}, {"COUNTER", db::dbLong},
        {"CURRENCY", db::dbCurrency}, {"DOUBLE", db::dbDouble}, {"DATETIME", db::dbDate},
        {"TEXT", db::dbText}, {"MEMO", db::dbMemo}};
    // The dot must match line breaks, since a statement runs over many lines. The greedy group
    // ends at the last parenthesis, so the one in "TEXT(50)" does not cut the field list short.
    static const QRegularExpression tabelleRe(R"(^CREATE TABLE (\S+) \((.*)\)$)",
                                              QRegularExpression::DotMatchesEverythingOption);
    // "[Text] TEXT(50)" gives "[Text]", "TEXT" and "50". The bracketed form is tried first so that
    // a name may contain spaces. Anything after the type, such as a constraint, makes the match
    // fail.
    static const QRegularExpression feldRe(R"(^(\[[^\]]+\]|\S+)\s+([A-Z]+)(?:\((\d+)\))?$)");
    // Groups 1 and 5 are optional; whether they are empty decides the unique and primary flags.
    static const QRegularExpression indexRe(
        R"(^CREATE (UNIQUE )?INDEX (\S+) ON (\S+) \(([^)]*)\)( WITH PRIMARY)?$)");
    Schema s;
    for (const QString& a : SkriptAnweisungen(skript)) {
        if (const auto m = tabelleRe.match(a); m.hasMatch()) {
            // Creates the table's entry and keeps a reference into the map, which holds because
            // the loop below inserts no other table.
            QList<FeldSoll>& felder = s.tabellen[m.captured(1)];
            // A plain split is enough while no type takes two arguments; a comma inside
            // parentheses would tear a field apart.
            for (const QString& teil : m.captured(2).split(',')) {
                const auto f = feldRe.match(teil.trimmed());
                EXPECT_TRUE(f.hasMatch()) << teil.toStdString();
                EXPECT_TRUE(typen.contains(f.captured(2))) << teil.toStdString();
                // "Nr COUNTER" becomes type dbLong, size 0 (an empty capture converts to 0) and
                // zaehler true. An unknown type gets code 0 after the failure above.
                felder << FeldSoll{ohneKlammern(f.captured(1)), typen.value(f.captured(2)),
                                   f.captured(3).toInt(), f.captured(2) == "COUNTER"};
            }
        } else if (const auto m = indexRe.match(a); m.hasMatch()) {
            IndexSoll i{ohneKlammern(m.captured(3)), ohneKlammern(m.captured(2)), {}, !m.captured(1).isEmpty(),
                        !m.captured(5).isEmpty()};
            for (const QString& f : m.captured(4).split(',')) i.felder << ohneKlammern(f);
            s.indexe << i;
        } else {
            // A new kind of statement in the script has to be taught to this parser; it is not
            // skipped silently.
            ADD_FAILURE() << "unbekannte Anweisung: " << a.toStdString();
        }
    }
    return s;
}

// What a client file holds, read back through the object model.
void vergleichen(db::Database& datenbank, const Schema& soll)
{
    db::TableDefCollection tds = datenbank.TableDefs();
    QStringList vorhanden;
    for (int i = 0; i < tds.Count(); ++i)
        if (!(tds.Item(i).Attributes() & db::dbSystemObject)) vorhanden << tds.Item(i).Name();
    QStringList erwartet = soll.tabellen.keys();
    // Both lists are sorted, so the order of tables in the file does not matter. Missing and
    // surplus tables both show up.
    vorhanden.sort();
    erwartet.sort();
    EXPECT_EQ(vorhanden, erwartet);

    for (auto it = soll.tabellen.begin(); it != soll.tabellen.end(); ++it) {
        // Already reported by the list comparison above.
        if (!tds.contains(it.key())) continue;
        const db::FieldCollection felder = tds.Item(it.key()).Fields();
        // Must stop here on a difference: the loop reads the expected list by the index of the
        // actual fields and could run past its end.
        ASSERT_EQ(felder.Count(), it.value().size()) << it.key().toStdString();
        for (int i = 0; i < felder.Count(); ++i) {
            const db::Field f = felder.Item(i);
            const FeldSoll& e = it.value().at(i);
            const std::string wo = (it.key() + "." + e.name).toStdString();
            EXPECT_EQ(f.Name(), e.name) << wo;
            EXPECT_EQ(f.Type(), e.typ) << wo;
            if (e.typ == db::dbText) {
                EXPECT_EQ(f.Size(), e.groesse) << wo;
            }
            EXPECT_EQ(bool(f.Attributes() & db::dbAutoIncrField), e.zaehler) << wo;
        }
    }
    // Works from the script's side only: an index that the file has in addition is not reported.
    for (const IndexSoll& e : soll.indexe) {
        const std::string wo = (e.tabelle + "." + e.name).toStdString();
        const db::IndexCollection indexe = tds.Item(e.tabelle).Indexes();
        ASSERT_TRUE(indexe.contains(e.name)) << wo;
        const db::IndexDef i = indexe.Item(e.name);
        EXPECT_EQ(i.feldNamen(), e.felder) << wo;
        EXPECT_EQ(i.Unique(), e.eindeutig) << wo;
        EXPECT_EQ(i.Primary(), e.primaer) << wo;
    }
}

// The script goes through a file because SkriptAusfuehren takes a path. The caller closes the
// database, and the folder must outlive it.
db::Database leereDatenbank(const TestFolder& ordner, const QString& name, const QString& skript)
{
    const QString datei = ordner.write(name + ".sql", skript.toUtf8());
    db::Database d = db::workspace().CreateDatabase(ordner.file(name + ".MDB"));
    SkriptAusfuehren(d, datei);
    return d;
}

} // namespace

TEST(SkriptAnweisungen, TrenntAnSemikolonAusserhalbVonTextenUndNamen)
{
    // Semicolons sit in a comment, a bracketed name, and single- and double-quoted texts. The "--"
    // inside 'x;--y' starts no comment, the doubled quote in O''Brien does not end the text, and
    // the lone semicolons yield no empty statements, which leaves two.
    const QString skript = "-- Kopf; mit Semikolon\n"
                           "INSERT INTO t ([a;b], c) VALUES ('x;--y', 'O''Brien;'); -- Rest\n"
                           "\n;;  \n"
                           "DELETE FROM t WHERE c = \"a;b\"\n";
    const QStringList a = SkriptAnweisungen(skript);
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a.at(0), "INSERT INTO t ([a;b], c) VALUES ('x;--y', 'O''Brien;')");
    EXPECT_EQ(a.at(1), "DELETE FROM t WHERE c = \"a;b\"");
}

TEST(SkriptAnweisungen, FehlerNenntDieAnweisung)
{
    TestFolder ordner;
    // The first statement is valid, so the error must name number 2: counting starts at 1.
    const QString datei = ordner.write("kaputt.sql", "CREATE TABLE t (a SHORT);\nINSERT INTO t (a) VALUES (1 +);\n");
    db::Database d = db::workspace().CreateDatabase(ordner.file("kaputt.MDB"));
    try {
        SkriptAusfuehren(d, datei);
        ADD_FAILURE() << "kein Fehler";
    } catch (const db::Fehler& e) {
        EXPECT_TRUE(e.beschreibung.contains("Anweisung 2: INSERT INTO t")) << e.beschreibung.toStdString();
    }
    // A missing script is an error too, not an empty script.
    EXPECT_THROW(SkriptAusfuehren(d, ordner.file("fehlt.sql")), db::Fehler);
    d.Close();
}

TEST(Schema, BenannteIndexeDesSkripts)
{
    // The indexes the program seeks by name must be in the script under exactly these names.
    const Schema s = schemaAusSkript(lesen(schemaDatei));
    // Adding or removing a table in the script means changing this number.
    EXPECT_EQ(s.tabellen.size(), 20);
    struct Fall { QString tabelle, index; QStringList felder; };
    const Fall faelle[] = {
        {"Mandant", "MandantNr", {"MandantNr"}},
        {"Einstellungen", "PrimaryKey", {"Einstellung"}},
        {"Konten", "PrimaryKey", {"KontoNr"}},
        {"Kontenwerte", "Buchen", {"KontoNr", "Buchungsjahr"}},
        {"Journal", "PrimaryKey", {"LfdNr"}},
        {"Journal", "Belegdatum", {"Belegdatum"}},
        {"Personenkonten", "OPKontoNr", {"OPKontoNr"}},
        {"OPVorgang", "PrimaryKey", {"OPKontoNr", "VorgangsNr", "OPKontoArt", "Vorgangsart"}},
        {"Buchungsvorlagen", "VorlagenNr", {"Nr"}},
        {"Objekt", "GebäudeNr", {"GebäudeNr"}},
        {"Wohnung", "WohnungNr", {"WohnungNr"}},
    };
    for (const Fall& f : faelle) {
        // Needs table and name together, since "PrimaryKey" occurs in several tables.
        const auto it = std::find_if(s.indexe.begin(), s.indexe.end(), [&](const IndexSoll& i) {
            return i.tabelle == f.tabelle && i.name == f.index;
        });
        ASSERT_NE(it, s.indexe.end()) << f.tabelle.toStdString() << "." << f.index.toStdString();
        EXPECT_EQ(it->felder, f.felder);
    }
    // The counter of Personenkonten is AdressNr, its key OPKontoNr.
    const QList<FeldSoll>& pk = s.tabellen.value("Personenkonten");
    EXPECT_TRUE(std::any_of(pk.begin(), pk.end(), [](const FeldSoll& f) { return f.name == "AdressNr" && f.zaehler; }));
    // Journal.LfdNr is never a counter.
    EXPECT_FALSE(s.tabellen.value("Journal").first().zaehler);
}

TEST(Schema, NeuerMandantAusDemBeispielHatDieStrukturDesSkripts)
{
    ASSERT_TRUE(QFile::exists(beispielDatei));
    TestFolder ordner;
    // A new client is a compacted copy of the sample (taken from a copy: readers leave the
    // engine's side files, which do not belong into the program folder).
    ASSERT_TRUE(QFile::copy(beispielDatei, ordner.file("BeispielTorvala.MDB")));
    db::workspace().CompactDatabase(ordner.file("BeispielTorvala.MDB"), ordner.file("TORV001.MDB"));
    db::Database d = db::workspace().OpenDatabase(ordner.file("TORV001.MDB"));
    vergleichen(d, schemaAusSkript(lesen(schemaDatei)));
    d.Close();
}

TEST(Schema, AktualisierenHaengtDieBeidenFelderAnUndLaesstDatenStehen)
{
    QString skript = lesen(schemaDatei);
    // Imitates a database from before the two fields. This one is followed by further fields, so
    // its own comma goes with it; MehrhausAnlage below loses the comma before it instead. Either
    // way the field list stays valid.
    skript.remove(QRegularExpression(R"(\n\s*UStAusweisung BIT,[^\n]*)"));
    skript.remove(QRegularExpression(R"(,\s*MehrhausAnlage BIT[^\n]*)"));
    TestFolder ordner;
    db::Database d = leereDatenbank(ordner, "alt", skript);
    // A pattern that no longer fits the script removes nothing and says nothing; these checks stop
    // the test then.
    ASSERT_FALSE(d.TableDefs().Item("Personenkonten").Fields().contains("UStAusweisung"));
    ASSERT_FALSE(d.TableDefs().Item("Abrechnungspositionen").Fields().contains("MehrhausAnlage"));
    d.Execute("INSERT INTO Personenkonten (OPKontoNr, Suchname, Mieter) VALUES ('00001', 'Müller', True)",
              db::dbFailOnError);
    d.Execute("INSERT INTO Abrechnungspositionen (Zeile, Art, [Text]) VALUES (1, 'A', 'Wasser')", db::dbFailOnError);

    SchemaAktualisieren(d);
    d.TableDefs().Refresh();
    // Taken after the first update, as the baseline for the second.
    const int personenFelder = d.TableDefs().Item("Personenkonten").Fields().Count();
    for (const auto& [tabelle, feld] : {std::pair{"Personenkonten", "UStAusweisung"},
                                        std::pair{"Abrechnungspositionen", "MehrhausAnlage"}}) {
        const db::FieldCollection felder = d.TableDefs().Item(tabelle).Fields();
        ASSERT_TRUE(felder.contains(feld)) << feld;
        EXPECT_EQ(felder.Item(feld).Type(), db::dbBoolean);
        // New fields go to the end, although the script has UStAusweisung further up. An updated
        // database therefore differs from the script in field order, and vergleichen would not fit
        // here.
        EXPECT_EQ(felder.Item(felder.Count() - 1).Name(), feld);
    }
    db::Recordset rs = d.OpenRecordset("SELECT OPKontoNr, Suchname, Mieter, UStAusweisung FROM Personenkonten");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs("Suchname").Value().toString(), "Müller");
    EXPECT_TRUE(rs("Mieter").Value().toBool());
    // Rows that were there get false, not Null: callers read the field as a truth value.
    EXPECT_EQ(rs("UStAusweisung").Value(), QVariant(false));
    rs = d.OpenRecordset("SELECT [Text] FROM Abrechnungspositionen");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs("Text").Value().toString(), "Wasser");

    // A second opening adds nothing.
    SchemaAktualisieren(d);
    d.TableDefs().Refresh();
    EXPECT_EQ(d.TableDefs().Item("Personenkonten").Fields().Count(), personenFelder);
    d.Close();
}

TEST(Schema, AktualisierenErkenntFeldInAndererSchreibungUndUebergehtFehler)
{
    QString skript = lesen(schemaDatei);
    // Only the case differs, so the update must count the field as present and not add it a second
    // time.
    skript.replace("UStAusweisung BIT", "ustausweisung BIT");
    skript.remove(QRegularExpression(R"(,\s*MehrhausAnlage BIT[^\n]*)"));
    TestFolder ordner;
    db::Database d = leereDatenbank(ordner, "klein", skript);
    const int vorher = d.TableDefs().Item("Personenkonten").Fields().Count();
    const QString datei = d.Name();
    d.Close();

    // Read-only: nothing can be appended, and nothing is reported.
    db::Database nurLesen = db::workspace().OpenDatabase(datei, false, true);
    // The update is attempted, since MehrhausAnlage is missing, but its failure must not reach the
    // caller.
    EXPECT_NO_THROW(SchemaAktualisieren(nurLesen));
    EXPECT_FALSE(nurLesen.TableDefs().Item("Abrechnungspositionen").Fields().contains("MehrhausAnlage"));
    nurLesen.Close();

    // The same file opened for writing does get the field, so it was the read-only opening that
    // held it back above.
    db::Database schreibend = db::workspace().OpenDatabase(datei);
    SchemaAktualisieren(schreibend);
    schreibend.TableDefs().Refresh();
    EXPECT_EQ(schreibend.TableDefs().Item("Personenkonten").Fields().Count(), vorher);
    EXPECT_TRUE(schreibend.TableDefs().Item("Abrechnungspositionen").Fields().contains("MehrhausAnlage"));
    schreibend.Close();
}
