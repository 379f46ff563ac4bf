#pragma once
// Syntax tree of one Jet statement; produced by the parser, consumed by the emitters.

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace db::sql::ast {

struct Select;
struct Ausdruck;
using AusdruckP = std::shared_ptr<Ausdruck>;
using SelectP = std::shared_ptr<Select>;

struct Ausdruck {
    enum Art {
        Zahl,        // text: the digits as written ('.' decimal)
        Text,        // text: the value
        Datum,       // text: ISO "yyyy-MM-dd" or "yyyy-MM-ddTHH:mm:ss"
        Null,
        Wahrheit,    // wert: true/false
        Name,        // qualifizierer.text
        Stern,       // * or qualifizierer.*
        Unaer,       // text: "-", "+", "NOT"; args[0]
        Binaer,      // text: operator ("+", "&", "=", "AND", "MOD", "\\", "^" ...); args[0], args[1]
        Funktion,    // text: upper-case name; args; stern for COUNT(*); distinct for COUNT(DISTINCT x)
        Zwischen,    // args[0] BETWEEN args[1] AND args[2]; negiert
        InListe,     // args[0] IN (args[1..]); negiert
        InAbfrage,   // args[0] IN (abfrage); negiert
        IstNull,     // args[0] IS [NOT] NULL; negiert
        Wie,         // args[0] LIKE args[1]; negiert
        Existiert,   // EXISTS (abfrage)
        Unterabfrage,// (abfrage)
        Klammer,     // (args[0]) as written
    };
    Art art = Null;
    QString text;
    QString geschrieben; // Funktion: the name as the user wrote it, for messages
    QString qualifizierer;
    std::vector<AusdruckP> args;
    bool negiert = false;
    bool stern = false;
    bool distinct = false;
    SelectP abfrage;
    QVariant wert;
};

struct Quelle;
using QuelleP = std::shared_ptr<Quelle>;

struct Quelle {
    enum Art { Tabelle, Abfrage, Join };
    Art art = Tabelle;
    QString name;      // table
    QString alias;
    QString datei;     // IN 'file'
    SelectP abfrage;   // derived table
    QString joinArt;   // "INNER", "LEFT", "RIGHT"
    QuelleP links, rechts;
    AusdruckP bedingung;
};

struct Spaltenwahl {
    AusdruckP ausdruck;
    QString alias;
};

struct Sortierung {
    AusdruckP ausdruck;
    bool absteigend = false;
};

struct Select {
    bool distinct = false;
    bool distinctrow = false;
    long long top = -1;
    bool prozent = false;
    std::vector<Spaltenwahl> spalten;
    QString into, intoDatei;
    std::vector<QuelleP> von;
    AusdruckP wo;
    std::vector<AusdruckP> gruppierung;
    AusdruckP mit; // HAVING
    // further SELECTs joined by UNION; ORDER BY then sorts the whole
    struct Vereinigung { bool alle = false; SelectP select; };
    std::vector<Vereinigung> vereinigungen;
    std::vector<Sortierung> sortierung;
};

struct Spaltendefinition {
    QString name;
    QString typ;       // upper-case Jet type name as written (TEXT, LONG, COUNTER ...)
    int groesse = -1;  // TEXT(n)
    bool nichtNull = false;
    AusdruckP vorgabe;
    QString einschraenkungName; // CONSTRAINT name PRIMARY KEY|UNIQUE on the column
    QString einschraenkung;     // "PRIMARY KEY", "UNIQUE", "" ; REFERENCES is accepted and ignored
};

struct Einschraenkung {
    QString name;
    QString art; // "PRIMARY KEY", "UNIQUE", "FOREIGN KEY"
    std::vector<QString> spalten;
};

struct Indexspalte {
    QString name;
    bool absteigend = false;
};

struct Anweisung {
    enum Art { Select, Transform, Insert, Update, Delete, CreateTable, CreateIndex, AlterTable, DropTable, DropIndex };
    Art art = Select;
    SelectP select;               // Select, Transform (the SELECT), Insert ... SELECT
    // TRANSFORM
    AusdruckP transformAusdruck;
    AusdruckP pivot;
    std::vector<AusdruckP> pivotWerte; // PIVOT ... IN (v1, v2)
    // INSERT / UPDATE / DELETE / DDL
    QString tabelle, datei;       // target and its IN 'file'
    std::vector<QString> spaltenListe;            // INSERT columns
    std::vector<std::vector<AusdruckP>> werte;    // INSERT VALUES (one row)
    std::vector<QuelleP> von;                     // UPDATE tables, DELETE FROM
    std::vector<std::pair<AusdruckP, AusdruckP>> setzen; // UPDATE SET name = value
    AusdruckP wo;
    // DDL
    std::vector<Spaltendefinition> spalten;
    std::vector<Einschraenkung> einschraenkungen;
    QString index;
    bool eindeutig = false;
    std::vector<Indexspalte> indexspalten;
    QString indexOption; // "PRIMARY", "DISALLOW NULL", "IGNORE NULL"
    QString alterArt;    // "ADD COLUMN", "DROP COLUMN", "ADD CONSTRAINT", "DROP CONSTRAINT"
};

// Parses one statement; throws db::Fehler.
Anweisung parsen(const QString& text);
// Parses a bare expression (criteria); throws db::Fehler 3075.
AusdruckP ausdruckParsen(const QString& text);

} // namespace db::sql::ast
