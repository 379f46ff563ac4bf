#pragma once
// Inside of the object model: shared by its .cpp files only.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <sys/types.h>

#include "platform/datei/arbeitsordner.h"

#include "platform/db/fehler.h"
#include "platform/db/sperre.h"

#include <optional>

#include "platform/db/jetsql.h"

namespace db::detail {

// ---- table layout, read back from SQLite's declared types ------------------------------------
struct SpaltenInfo {
    QString name;
    QString deklaration;   // as declared
    int typ = 10;          // DataTypeEnum
    int groesse = 0;
    bool zaehler = false;  // the rowid alias
    bool pflicht = false;  // NOT NULL
    QVariant vorgabe;      // DEFAULT, already converted
};

struct IndexInfo {
    QString name;          // without the table's prefix
    QString physisch;      // SQLite's name ("" for the counter's own key)
    QStringList spalten;
    QList<bool> absteigend;
    bool eindeutig = false;
    bool primaer = false;
};

struct TabellenInfo {
    QString name;
    QList<SpaltenInfo> spalten;
    QList<IndexInfo> indexe;
    int zaehlerSpalte = -1;
    int spalte(const QString& name) const;   // -1 when missing; without case
    const IndexInfo* index(const QString& name) const;
};

// ---- values ----------------------------------------------------------------------------------
QVariant wertLesen(sqlite3_stmt* st, int spalte, int jetTyp);   // jetTyp 0: from the stored value
QDate tagAusZiffern(const char* text, int laenge);   // a plain day "yyyy-MM-dd"; invalid otherwise
void wertBinden(sqlite3_stmt* st, int position, const QVariant& wert);
// A value as the field of that type keeps it; throws 3421 when it cannot be converted.
QVariant wertFuerFeld(const QVariant& wert, int jetTyp);
int typAusDeklaration(const QString& deklaration, int* groesse, bool rowidAlias);
int typGroesse(int jetTyp);
bool istNull(const QVariant& v);

// ---- statements ------------------------------------------------------------------------------
// Owns a prepared statement; reset on destruction.
class Anweisung {
public:
    Anweisung() = default;
    Anweisung(sqlite3* con, const QString& sql);
    ~Anweisung();
    Anweisung(Anweisung&& o) noexcept : m_st(o.m_st), m_con(o.m_con), m_vorrat(std::move(o.m_vorrat)) { o.m_st = nullptr; }
    // A statement the connection keeps prepared for the next one with the same text; it goes
    // back, reset and unbound, when this ends. Only for reading statements.
    static Anweisung wiederverwendet(sqlite3* con, const QString& sql);
    Anweisung& operator=(Anweisung&& o) noexcept;
    Anweisung(const Anweisung&) = delete;
    Anweisung& operator=(const Anweisung&) = delete;
    sqlite3_stmt* st() const { return m_st; }
    void binden(int position, const QVariant& wert) { wertBinden(m_st, position, wert); }
    bool schritt();   // true: a row; throws a Fehler on errors
    void zuruecksetzen();
    // Finalized now, not kept for the next one.
    void verwerfen();
    explicit operator bool() const { return m_st != nullptr; }
private:
    void freigeben();
    sqlite3_stmt* m_st = nullptr;
    sqlite3* m_con = nullptr;
    QByteArray m_vorrat;   // the text it is kept under; empty: finalized at the end
};

// Statements are kept for a connection from its open (anmelden) until it is closed (verwerfen
// finalizes them); one given back after that is finalized.
void anweisungenAnmelden(sqlite3* con);
void anweisungenVerwerfen(sqlite3* con);

// Maps an SQLite result code (and the connection's message) to the engine's error.
[[noreturn]] void sqliteFehler(sqlite3* con, int rc, const QString& kontext = QString());
// 3260, naming the workstation where it is known.
Fehler gesperrt(const Arbeitsplatz& halter);
// 3260 for a connection that met another writer, naming it where the lock file knows it.
Fehler schreibsperreFehler(sqlite3* con);
QString quoteName(const QString& name);

// ---- translator bridge -----------------------------------------------------------------------
struct DatabaseImpl;
struct SqliteText {
    QString sql;
    // The same statement with its text literals as parameters ?1, ?2 ... and their values, so
    // that one prepared statement serves every value; empty where the text has none or the
    // statement is not kept.
    QString parameterSql;
    QVariantList parameter;
    QStringList danach;                      // run after sql, in the same transaction
    QList<QPair<QString, QString>> anhaenge; // files named by IN 'file' and their aliases
    bool abfrage = false;
    bool ddl = false;
    QList<QPair<QString, QString>> spaltentypen;   // computed result columns: name, declared type
};
// Attaches what the text names and resolves a crosstab's columns before returning.
// mitText false: where the kept form has parameters, sql stays empty and parameterSql serves (a
// read that needs no text with its values saves writing it).
SqliteText uebersetzen(DatabaseImpl& d, const QString& jetText, bool mitText = true);
// tabellen: the stored tables whose fields the criterion names (their types then count).
QString bedingungUebersetzen(DatabaseImpl& d, const QString& jetBedingung, const QStringList& tabellen = {});
void funktionenAnmelden(sqlite3* con);
// The translator's own errors behind an SQLite message (text size 3163, function errors).
std::optional<Fehler> eigenerFehler(const char* sqliteMeldung);

struct Datenmenge;
struct Vorlage;

// ---- database --------------------------------------------------------------------------------
struct DatabaseImpl : std::enable_shared_from_this<DatabaseImpl> {
    sqlite3* con = nullptr;
    quint64 nummer = 0;            // this open's number in the process, for Datenstand
    QString pfad;
    QString kanonisch;             // the file behind the path, to tell two opens of one file apart
    bool exklusiv = false;
    bool nurLesen = false;
    bool schreibtransaktion = false;   // holds the write lock of the workspace's transaction
    bool rollbackJournal = false;  // kept in SQLite's rollback journal (a share), not its log
    int recordsAffected = 0;
    int tiefe = 0;                 // savepoints held for the workspace's transactions
    std::unique_ptr<Sperrdatei> sperren;
    std::unique_ptr<db::sql::SqliteSchema> schemaFuerSql;
    // Translations by the text with its literals taken out; emptied when the structure changes.
    QHash<QString, std::shared_ptr<const Vorlage>> vorlagen;
    db::sql::SqliteSchema& sqlSchema();
    QHash<QString, std::shared_ptr<TabellenInfo>> tabellen;   // key: lower-case name
    int schemaVersion = -1;
    int schemaGehalten = 0;        // while above 0, the schema read once stands (SchemaBehalten)
    int lesestaende = 0;           // Lesestand objects alive
    bool lesestandGeprueft = false;   // the structure was looked at in the outermost one
    QList<int> savepoints;         // workspace levels this database holds a savepoint for
    QList<std::weak_ptr<Datenmenge>> laeufe;   // cursors still reading their rows

    // Before a write: cursors still stepping finish reading their keys, so a write cannot make
    // them see a row twice or miss one.
    void laeufeAbschliessen();
    // In the rollback journal a cursor still reading holds the file's read lock, and no other
    // workstation can commit meanwhile: what it has not read is read before the program next
    // waits for the user (when the event loop runs again).
    void laufAngemeldet();
    bool abschlussGeplant = false;

    DatabaseImpl();
    ~DatabaseImpl();
    void offen() const;            // 3420-like refusal when closed
    void schliessen();
    void ausfuehren(const QString& sqliteSql);   // plain statement, no translation
    std::shared_ptr<TabellenInfo> tabelle(const QString& name);   // nullptr when missing
    QStringList tabellenNamen();
    void schemaPruefen();
    void schemaVergessen();
    void anhaengen(const QList<QPair<QString, QString>>& dateien);
};

// A write outside the workspace's transactions runs in a transaction of its own that takes the
// write lock at once, waiting for another workstation's as BeginTrans does (true); inside one,
// in the savepoint of that name (false). Ended with the answer it gave.
bool eigeneSchreibtransaktion(DatabaseImpl& d, const QString& savepoint);
void eigeneSchreibtransaktionBeenden(DatabaseImpl& d, const QString& savepoint, bool eigene, bool festschreiben);

// Puts the complete, closed file `neu` in place of `datei`, which the caller holds alone: the old
// file's write-ahead log goes first, then one rename replaces the file. `hineinlegen` makes that
// rename (throwing when it cannot); without it `neu` is renamed by its path once it has been
// found a regular file of this user.
void dateiErsetzen(const QString& datei, const QString& neu, const std::function<void()>& hineinlegen = {});
// Called between the steps of dateiErsetzen (1 to 4); tests stop the process there.
extern void (*ersetzenHaken)(int schritt);
// Called each time an open for writing looks at who else has the file open before it keeps the
// journal it found (the first look is 0); tests open and close the file elsewhere there.
extern void (*journalHaken)(int blick);

// The file system SQLite is to open `pfad` with: for a path through a held folder's descriptor
// ("/proc/self/fd/<n>/<name>") one that leaves the link to the kernel, so that the held folder is
// reached whatever its name has become; nullptr (the usual one) for every other path, unless
// `durchDeskriptor` asks for the former (a connection that writes such a path by a statement).
const char* vfsFuer(const QByteArray& pfad, bool durchDeskriptor = false);
// The journal files SQLite lays beside the database `pfad` ("-journal", "-wal", "-shm"): each
// nothing or a regular file, looked at without following a link or opening it; else 3045 naming
// it, as what lies there would hold the open (a pipe) or lead its reads and writes elsewhere.
void nebendateienPruefen(const QString& pfad);
// Whether `pfad` reaches its folder through a held folder's descriptor.
bool durchDeskriptor(const QString& pfad);
// The name by which SQLite is to open `pfad` with SQLITE_OPEN_NOFOLLOW, refusing a link under the
// file's own name only: SQLite refuses a link anywhere in the path, and the data folder may well
// be reached through one of the user's own. Its folder as the system resolves it now; a path
// through a held folder's descriptor as it is.
QByteArray ohneVerweisName(const QString& pfad);

// A file the engine makes to take a place in a folder others may write (a copy, a compacted or
// repaired file, a kept copy): made anew and exclusively, never through a link, and put in place
// only while it is still the regular file it made. Where the place lies in a folder the run
// holds by its descriptor, the file is made there under `name`; anywhere else in a work folder
// of its own beside the place ("." + name + "-…"), held the same way. Failures throw the engine's
// errors with a text that says what happened.
class Arbeitsdatei {
public:
    Arbeitsdatei(const QString& platz, const QString& name);
    ~Arbeitsdatei();
    Arbeitsdatei(const Arbeitsdatei&) = delete;
    Arbeitsdatei& operator=(const Arbeitsdatei&) = delete;

    // Made empty, exclusively; the path SQLite is given.
    QString anlegen();
    QString pfad() const { return m_pfad; }
    // The file made, open for reading and writing; -1 before anlegen().
    int fd() const { return m_fd; }
    // Still the regular file anlegen() made (what SQLite wrote went into it).
    void pruefen();
    // Given the rights of a new shared file of the place's folder.
    void gemeinsamMachen();
    // In place of the place (a link there is replaced, never followed).
    void ersetzen();
    // Under the place's name only where nothing lies under it; 3204 saying so otherwise.
    void neuAblegen();

private:
    QString m_platz, m_name, m_pfad;
    std::unique_ptr<datei::Arbeitsordner> m_ordner;
    int m_ordnerFd = -1;   // the held folder of a place already in one
    int m_fd = -1;
    dev_t m_dev = 0;
    ino_t m_ino = 0;
    bool m_abgelegt = false;
};

// What the engine was to do with a file in a folder others may write that is refused as a link,
// for the message: put a new file in its place, or read and write it (open it, copy it).
enum class Verweiszweck { Ersetzen, Oeffnen };
// Throws 3045 naming `pfad` when it is no regular file of its own (a link, a folder, a pipe):
// a file in a folder others may write that is to be compacted, repaired or replaced.
void eigeneDateiPruefen(const QString& pfad, Verweiszweck zweck = Verweiszweck::Ersetzen);
// Throws 3045 saying so when a link lies under the name `pfad` itself (not in its folder's path).
void keinVerweis(const QString& pfad, Verweiszweck zweck);

// A connection as every open of the program makes it (its functions and collation, its wait
// for locks); the caller closes it.
sqlite3* programmVerbindung(const QString& pfad, int flags);

struct FieldImpl;
struct RecordsetImpl;

} // namespace db::detail
