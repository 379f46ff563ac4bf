#pragma once
// The Jet SQL dialect over SQLite: the translator and the engine's SQL functions.
//
// Every SQL text of the program is written in Jet's dialect. uebersetzen() parses it and emits
// SQLite SQL; funktionenRegistrieren() installs on a connection what that SQL calls (collation
// JET, LIKE with Jet's wildcards, IIF, Format, + and & with Jet's Null rules, exact money SUM ...).
//
// What the emitted SQL looks like, for those who read its results:
// - Names are quoted as stored (with a Schema) or as written. A result column that is an
//   expression without alias is named "Ausdr1000", "Ausdr1001" ... in order.
// - Booleans are -1/0 in every value; dates are ISO texts "yyyy-MM-dd[THH:mm:ss]".
// - Text compares, sorts, groups and is unique without case through the collation JET.

#include "platform/db/fehler.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

struct sqlite3;

namespace db::sql {

enum class Anweisungsart {
    Select,       // also UNION
    Kreuztabelle, // TRANSFORM ... PIVOT: see Uebersetzung::kreuztabelle
    Insert,
    Update,
    Delete,
    SelectInto,
    CreateTable,
    CreateIndex,
    AlterTable,
    DropTable,
    DropIndex,
};

// What the translator knows of a field's values; enough to choose between adding and joining.
enum class Feldart { Unbekannt, Text, Zahl, Datum };

struct Schemafeld {
    QString name;   // stored spelling
    Feldart art = Feldart::Unbekannt;
    QString typ;    // declared SQLite type ("TEXT(10)", "CURRENCY" ...); may be empty
};

// Optional knowledge of the database: maps names written in any case (umlauts included) to
// their stored spelling and tells the field kinds. Without it names are emitted as written
// and + decides at run time.
class Schema {
public:
    virtual ~Schema() = default;
    // Stored spelling of a table, or an empty text when there is no such table.
    virtual QString tabellenname(const QString& name) const = 0;
    // Fields of a table (stored spelling of the table); empty when unknown.
    virtual QList<Schemafeld> felder(const QString& tabelle) const = 0;
    // True when the field (stored spellings) is the first column of an index of the table.
    virtual bool indexAnfang(const QString& tabelle, const QString& feld) const
    {
        Q_UNUSED(tabelle);
        Q_UNUSED(feld);
        return false;
    }
};

// A Schema read from a connection (declared types of PRAGMA table_info), cached per table.
// Call vergessen() after changing the structure.
class SqliteSchema : public Schema {
public:
    explicit SqliteSchema(sqlite3* verbindung);
    ~SqliteSchema() override;
    QString tabellenname(const QString& name) const override;
    QList<Schemafeld> felder(const QString& tabelle) const override;
    bool indexAnfang(const QString& tabelle, const QString& feld) const override;
    void vergessen();

private:
    struct Daten;
    std::unique_ptr<Daten> d;
};

// A database file named by IN 'file'; the SQL names its tables as "<alias>"."<table>".
// The caller attaches the file under that alias before running the SQL.
struct ExterneDatei {
    QString datei;
    QString alias; // "jetextern1", "jetextern2" ...
};

// TRANSFORM ... PIVOT: the pivot columns come from the data. Run wertAbfrage (one column, the
// pivot values in column order), then run bauen(values), which is the final SELECT.
struct Kreuztabelle {
    QString wertAbfrage;
    std::function<QString(const QList<QVariant>& pivotWerte)> bauen;
};

struct Uebersetzung {
    Anweisungsart art = Anweisungsart::Select;
    QString sql;            // the SQLite statement (for Kreuztabelle: empty, see kreuztabelle)
    QStringList danach;     // further statements to run after sql, in the same transaction
                            // (named indexes of CREATE TABLE constraints, the rows of SELECT INTO)
    QString tabelle;        // the table written or defined (INSERT/UPDATE/DELETE/INTO/DDL)
    QString index;          // the index name of CREATE/DROP INDEX (as the user wrote it)
    QList<ExterneDatei> externeDateien;
    std::optional<Kreuztabelle> kreuztabelle;
    // SELECT: the declared type ("CURRENCY", "DATETIME" ...) of result columns by name, empty where
    // the translator does not know it; SQLite tells nothing of a computed column (a sum, a date
    // expression). Name "*" stands for the pivot columns of a crosstab.
    QList<QPair<QString, QString>> spaltentypen;

    bool istAbfrage() const { return art == Anweisungsart::Select || art == Anweisungsart::Kreuztabelle; }
};

// Translates one Jet statement. Throws db::Fehler (3075, 3129, 3131, 3134, 3142, 3144, 3289,
// 3290 ...) on a syntax error; a second statement after ";" is refused with 3142.
// Pass the connection's SqliteSchema: with it names match without case (umlauts too), a
// multi-table UPDATE finds the table whose fields it sets, + joins or adds as the field types
// say, dates joined by & read as dates, and SELECT INTO keeps the source fields' types.
// `umschreiben` false leaves out the rewrites that only change the plan, never a result.
Uebersetzung uebersetzen(const QString& jetText, const Schema* schema = nullptr, bool umschreiben = true);

// Translates a Jet condition (a WHERE text without the WHERE, as FindFirst takes it) into an
// SQLite expression over the given tables (their fields then resolve through the schema).
// Throws db::Fehler 3075.
QString bedingungUebersetzen(const QString& jetBedingung, const Schema* schema = nullptr,
                             const QStringList& tabellen = {});

// Installs collation JET, LIKE, the Jet functions and aggregates on a connection, and turns off
// SQLite's reading of unknown "names" as texts. Call on every connection.
void funktionenRegistrieren(sqlite3* verbindung);

// A LIKE pattern the user typed, with every "[" that opens no character class made a literal
// ("[[]"): * ? # and closed classes keep their meaning, and the pattern can no longer fail.
// Apostrophes are left to the caller.
QString offeneKlammernLiteral(const QString& muster);

// A value as Jet SQL literal text: 'O''Brien', #1-31-2024#, 12.5, Null, True/False.
QString literal(const QVariant& wert);

// The physical SQLite name of a table's named index, e.g. "Konten.PrimaryKey".
QString indexname(const QString& tabelle, const QString& index);

// The name of the CHECK constraint that guards the size of a text field.
QString laengenpruefung(const QString& feld);

// The error of the old engine behind an SQLite error message from our SQL: 3163 when a text
// field's size was exceeded (feld receives its name), errors raised by the Jet functions with
// their number, 3022 for a duplicate key, 3314 for a missing required value (feld), 3078 for an
// unknown table, 3061 for an unknown name (the old engine took it for a parameter), 3079 for an
// ambiguous name, 3085 for an unknown function, 3010 and 3375 for an existing table or index,
// 3127 for an unknown field of an INSERT.
// nullopt for any other message.
std::optional<Fehler> jetFehler(const char* sqliteMeldung, QString* feld = nullptr);

} // namespace db::sql
