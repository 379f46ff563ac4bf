// The pre-update hook is built into the system's SQLite; its declaration needs the switch.
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include "platform/db/database.h"
#include "platform/db/intern.h"
#include "platform/db/jetsql.h"
#include "platform/db/recordset_intern.h"
#include "platform/db/workspace.h"
#include "platform/vb/fehler.h"

#include <QFileInfo>
#include <QCoreApplication>
#include <QMutex>
#include <QTimer>
#include <QSet>
#include <QRegularExpression>

namespace db {

namespace detail {

namespace {

// Rows changed by a statement while other users hold record locks: the first locked one.
struct Sperrpruefung {
    Sperrdatei* sperren = nullptr;
    // Once set, the hook passes over the statement's remaining rows, so `tabelle` and `rowid` keep
    // the first row met.
    bool getroffen = false;
    QString tabelle;   // the row met
    qint64 rowid = 0;
};

// SQLite calls this before each row changes. The hook cannot stop the statement, so it just notes
// the row; Execute() throws once the statement has run and takes everything back. `alt` is the
// rowid before the change, the one another user would have locked.
void vorAenderung(void* p, sqlite3*, int op, const char* schema, const char* tabelle, sqlite3_int64 alt, sqlite3_int64)
{
    auto* pr = static_cast<Sperrpruefung*>(p);
    // An inserted row did not exist before, so nobody can hold it. Tables of attached databases
    // are passed over: their bare name could be mistaken for a table of the main file.
    if (pr->getroffen || op == SQLITE_INSERT || qstrcmp(schema, "main") != 0) return;
    if (!pr->sperren->satzFrei(QString::fromUtf8(tabelle), alt)) {
        pr->getroffen = true;
        pr->tabelle = QString::fromUtf8(tabelle);
        pr->rowid = alt;
    }
}

// The open databases by connection, so that an error met deep inside a statement can ask the
// lock file who holds the file.
QMutex verbindungenSperre;
// To be used with verbindungenSperre held. The constructor enters a connection, the destructor
// takes it out; one that is closed but still referenced stays in the set with a null `con`.
QSet<DatabaseImpl*>& offeneImpls()
{
    static QSet<DatabaseImpl*> m;
    return m;
}

} // namespace

DatabaseImpl::DatabaseImpl()
{
    static quint64 zaehler = 0;
    QMutexLocker l(&verbindungenSperre);
    // Counted under the lock, starting at 1. Unlike an address, a number is not given out again to
    // a later connection, so datenstand() can tell two connections apart.
    nummer = ++zaehler;
    offeneImpls().insert(this);
}

// Closes before taking the lock: the mutex is not recursive, and schreibsperreFehler() takes it
// too.
DatabaseImpl::~DatabaseImpl()
{
    schliessen();
    QMutexLocker l(&verbindungenSperre);
    offeneImpls().remove(this);
}

// A machine name is enough to name the holder: "?" on "PC2" is reported with both parts, while "?"
// on "" gets the general sentence. Both carry the number 3260.
Fehler gesperrt(const Arbeitsplatz& halter)
{
    // Who could not be told apart among several others is not named as "?" on "".
    if (halter.rechner.isEmpty() && (halter.benutzer.isEmpty() || halter.benutzer == QLatin1String("?")))
        return Fehler(3260, QStringLiteral("Aktualisieren nicht möglich; zurzeit gesperrt von einem anderen Arbeitsplatz, der in diese Datenbank schreibt."), true);
    return Fehler(3260, QStringList{halter.benutzer, halter.rechner});
}

// Returns the error and leaves throwing to the caller. A connection that is not registered or has
// no lock file ends in the general sentence of gesperrt().
Fehler schreibsperreFehler(sqlite3* con)
{
    QMutexLocker l(&verbindungenSperre);
    for (DatabaseImpl* d : std::as_const(offeneImpls()))
        if (d->con == con && d->sperren) return gesperrt(d->sperren->schreibsperreHalter());
    return gesperrt(Arbeitsplatz{QStringLiteral("?"), QString()});
}

// With the version at -1 the next schemaPruefen() asks the file again, even under a SchemaBehalten
// or Lesestand. Callers that still hold a TabellenInfo keep it through their shared pointer, but
// it no longer follows the file.
void DatabaseImpl::schemaVergessen()
{
    tabellen.clear();
    vorlagen.clear();
    schemaVersion = -1;
    if (schemaFuerSql) schemaFuerSql->vergessen();
}

void DatabaseImpl::offen() const
{
    if (!con) throw Fehler(3420);
}

// May be called repeatedly; Close() and the destructor both come here. What depends on the
// connection goes first, while `con` is still valid.
void DatabaseImpl::schliessen()
{
    if (!con) return;
    laeufe.clear();
    schemaFuerSql.reset();
    anweisungenVerwerfen(con);
    // The v2 form also succeeds while a statement is still unfinished: SQLite then frees the
    // connection with the last of them, where the plain close would refuse with SQLITE_BUSY.
    sqlite3_close_v2(con);
    con = nullptr;
    sperren.reset();
    schemaVergessen();
}

void DatabaseImpl::ausfuehren(const QString& sql)
{
    offen();
    char* fehler = nullptr;
    const int rc = sqlite3_exec(con, sql.toUtf8().constData(), nullptr, nullptr, &fehler);
    if (fehler) sqlite3_free(fehler);
    if (rc != SQLITE_OK) sqliteFehler(con, rc, sql);
}

// SQLite raises schema_version with each change of the structure, whichever connection made it.
// Comparing it here is how changes by other workstations reach the tables kept in memory.
void DatabaseImpl::schemaPruefen()
{
    offen();
    // Own changes of the structure forget it (schemaVersion -1) and are read again here.
    if (schemaGehalten > 0 && schemaVersion >= 0) return;
    // Inside a Lesestand the file's state is fixed by the read lock, so one look at the version
    // serves for all its reads.
    if (lesestaende > 0 && lesestandGeprueft && schemaVersion >= 0) return;
    Anweisung a = Anweisung::wiederverwendet(con, QStringLiteral("PRAGMA schema_version"));
    const int v = a.schritt() ? sqlite3_column_int(a.st(), 0) : 0;
    if (v != schemaVersion) {
        schemaVergessen();
        // Has to follow schemaVergessen(), which sets the version to -1.
        schemaVersion = v;
    }
    lesestandGeprueft = lesestaende > 0;
}

QStringList DatabaseImpl::tabellenNamen()
{
    offen();
    QStringList namen;
    // The underscore is escaped because LIKE takes it for any character: without that, a table
    // called "sqlitedaten" would vanish from the list along with SQLite's own.
    Anweisung a(con, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"
                                  " AND name NOT LIKE 'torvala\\_abgeleitet\\_%' ESCAPE '\\' ORDER BY rowid"));
    while (a.schritt()) namen << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(a.st(), 0)));
    return namen;
}

std::shared_ptr<TabellenInfo> DatabaseImpl::tabelle(const QString& gesucht)
{
    schemaPruefen();
    const QString schluessel = gesucht.toLower();
    if (auto it = tabellen.constFind(schluessel); it != tabellen.constEnd()) return it.value();

    QString name;
    {
        Anweisung a(con, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?1)"));
        a.binden(1, gesucht);
        if (!a.schritt()) return nullptr;
        name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(a.st(), 0)));
    }
    auto info = std::make_shared<TabellenInfo>();
    info->name = name;
    int pkZahl = 0;
    // Holds the last key column seen, so it counts only while pkZahl is 1.
    int pkSpalte = -1;
    {
        Anweisung a(con, QStringLiteral("PRAGMA table_info(%1)").arg(quoteName(name)));
        while (a.schritt()) {
            SpaltenInfo s;
            s.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(a.st(), 1)));
            s.deklaration = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(a.st(), 2)));
            s.pflicht = sqlite3_column_int(a.st(), 3) != 0;
            if (sqlite3_column_type(a.st(), 4) != SQLITE_NULL) {
                QString d = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(a.st(), 4)));
                if (d.startsWith(QLatin1Char('\'')) && d.endsWith(QLatin1Char('\'')) && d.size() >= 2)
                    s.vorgabe = d.mid(1, d.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
                else if (d.compare(QLatin1String("NULL"), Qt::CaseInsensitive) != 0)
                    s.vorgabe = d;
            }
            if (sqlite3_column_int(a.st(), 5) > 0) {
                ++pkZahl;
                // Taken before the column is appended, so the current size is its index.
                pkSpalte = int(info->spalten.size());
            }
            info->spalten << s;
        }
    }
    // SQLite makes a single key column the rowid itself, and fills it by itself, when its type is
    // exactly INTEGER. A key declared INT or LONG is an ordinary column and no counter.
    if (pkZahl == 1 && info->spalten[pkSpalte].deklaration.trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0) {
        info->zaehlerSpalte = pkSpalte;
        info->spalten[pkSpalte].zaehler = true;
    }
    // A second pass, because the type depends on `zaehler`, which is known only after the whole
    // key has been seen.
    for (int i = 0; i < info->spalten.size(); ++i) {
        SpaltenInfo& s = info->spalten[i];
        s.typ = typAusDeklaration(s.deklaration, &s.groesse, s.zaehler);
        if (s.vorgabe.isValid()) {
            try {
                s.vorgabe = wertFuerFeld(s.vorgabe, s.typ);
            } catch (const Fehler&) {
                // A default that does not convert to the field's type counts as none, rather than
                // making the whole table unreadable.
                s.vorgabe = QVariant();
            }
        }
    }
    {
        Anweisung a(con, QStringLiteral("PRAGMA index_list(%1)").arg(quoteName(name)));
        while (a.schritt()) {
            IndexInfo ix;
            ix.physisch = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(a.st(), 1)));
            ix.eindeutig = sqlite3_column_int(a.st(), 2) != 0;
            const QString herkunft = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(a.st(), 3)));
            ix.primaer = herkunft == QLatin1String("pk");
            // Index names are unique across a SQLite file, not per table, so the table's name may
            // stand in front: "Kunden.Ort" on the table Kunden is offered as "Ort". A key index
            // without that prefix becomes "PrimaryKey".
            const QString praefix = name + QLatin1Char('.');
            if (ix.physisch.startsWith(praefix, Qt::CaseInsensitive)) ix.name = ix.physisch.mid(praefix.size());
            else if (ix.primaer) ix.name = QStringLiteral("PrimaryKey");
            else ix.name = ix.physisch;
            // An index made by CREATE INDEX is not reported as "pk"; its name alone makes it
            // primary here.
            if (ix.name.compare(QLatin1String("PrimaryKey"), Qt::CaseInsensitive) == 0) ix.primaer = true;
            info->indexe << ix;
        }
    }
    // `spalten` and `absteigend` run in parallel: a skipped entry is added to neither.
    for (IndexInfo& ix : info->indexe) {
        Anweisung a(con, QStringLiteral("PRAGMA index_xinfo(%1)").arg(quoteName(ix.physisch)));
        while (a.schritt()) {
            if (sqlite3_column_int(a.st(), 5) == 0) continue;   // the rowid behind the key
            if (sqlite3_column_type(a.st(), 2) == SQLITE_NULL) continue;   // expression
            ix.spalten << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(a.st(), 2)));
            ix.absteigend << (sqlite3_column_int(a.st(), 3) != 0);
        }
    }
    // The counter is its own key: offer it as the primary key when no index has the name.
    if (info->zaehlerSpalte >= 0 && !info->index(QStringLiteral("PrimaryKey"))) {
        // SQLite lists no index for a rowid key. `physisch` stays empty, as no index in the file
        // stands behind this entry.
        IndexInfo ix;
        ix.name = QStringLiteral("PrimaryKey");
        ix.spalten << info->spalten[info->zaehlerSpalte].name;
        ix.absteigend << false;
        ix.eindeutig = ix.primaer = true;
        info->indexe.prepend(ix);
    }
    // Stored last, so an error on the way leaves no half-read table behind.
    tabellen.insert(schluessel, info);
    return info;
}

// Makes sure each alias leads to its file. An alias already on the right file is left alone, one
// on another file is detached first, so repeated calls do no harm.
void DatabaseImpl::anhaengen(const QList<QPair<QString, QString>>& dateien)
{
    for (const auto& [datei, alias] : dateien) {
        bool schon = false;
        {
            Anweisung a(con, QStringLiteral("PRAGMA database_list"));
            while (a.schritt()) {
                const QString n = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(a.st(), 1)));
                const QString f = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(a.st(), 2)));
                if (n.compare(alias, Qt::CaseInsensitive) == 0) {
                    if (QFileInfo(f) == QFileInfo(datei)) schon = true;
                    else ausfuehren(QStringLiteral("DETACH DATABASE %1").arg(quoteName(alias)));
                }
            }
        }
        if (schon) continue;
        // ATTACH would create a missing file as an empty database instead of failing.
        if (!QFileInfo::exists(datei)) throw Fehler(3024, datei);
        Anweisung a(con, QStringLiteral("ATTACH DATABASE ?1 AS %1").arg(quoteName(alias)));
        a.binden(1, datei);
        a.schritt();
    }
}

// Reads the cursors still in progress to their end and forgets them; entries whose cursor is gone
// are dropped. If one throws, it and those after it stay in the list for the next call.
void DatabaseImpl::laeufeAbschliessen()
{
    for (auto it = laeufe.begin(); it != laeufe.end();) {
        if (auto dm = it->lock()) {
            dm->allesHolen();
            ++it;
        } else {
            it = laeufe.erase(it);
        }
    }
    laeufe.clear();
}

// With a rollback journal, a half-read cursor keeps a read lock that stops other workstations from
// committing. So it is read to its end at the next turn of the event loop, one timer serving all
// cursors announced until then.
void DatabaseImpl::laufAngemeldet()
{
    if (!rollbackJournal || abschlussGeplant || !QCoreApplication::instance()) return;
    abschlussGeplant = true;
    // Holds a weak pointer, as the database may be gone before the timer fires.
    QTimer::singleShot(0, QCoreApplication::instance(), [w = weak_from_this()] {
        auto d = w.lock();
        if (!d) return;
        // Reset before reading on, so that an error below cannot keep later cursors from planning
        // their own finish.
        d->abschlussGeplant = false;
        // A cursor that cannot read on says so at its next step.
        try {
            d->laeufeAbschliessen();
        } catch (...) {
        }
    });
}

int TabellenInfo::spalte(const QString& n) const
{
    for (int i = 0; i < spalten.size(); ++i)
        if (spalten[i].name.compare(n, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The pointer leads into `indexe`: it is valid while this object lives and the list does not
// change.
const IndexInfo* TabellenInfo::index(const QString& n) const
{
    for (const IndexInfo& ix : indexe)
        if (ix.name.compare(n, Qt::CaseInsensitive) == 0) return &ix;
    return nullptr;
}

} // namespace detail

using namespace detail;

Database::Database() = default;
Database::Database(std::shared_ptr<DatabaseImpl> impl) : m_impl(std::move(impl)) {}

// A Database without a connection and one already closed give the same error, 3420.
static DatabaseImpl& pruefe(const std::shared_ptr<DatabaseImpl>& p)
{
    if (!p) throw Fehler(3420);
    p->offen();
    return *p;
}

QString Database::Name() const { return m_impl ? m_impl->pfad : QString(); }
bool Database::Updatable() const
{
    // SQLite opens a file it may not write read-only without a word.
    return m_impl && !m_impl->nurLesen && m_impl->con && sqlite3_db_readonly(m_impl->con, "main") == 0;
}
bool Database::exklusiv() const { return m_impl && m_impl->exklusiv; }
bool Database::isOpen() const { return m_impl && m_impl->con; }
sqlite3* Database::sqliteHandle() const { return m_impl ? m_impl->con : nullptr; }

// Two equal states mean that nothing was changed in between. data_version moves when another
// connection commits but not for own changes, which total_changes counts: an own update of 3 rows
// raises `aenderungen` by 3 and leaves `version`. Both mean something only within one connection,
// hence `verbindung`. Where no state can be had, the default one comes back.
Datenstand Database::datenstand() const
{
    Datenstand s;
    if (!m_impl || !m_impl->con) return s;
    // Inside a transaction the rows read may still be rolled back: such a state is kept by nobody.
    if (!sqlite3_get_autocommit(m_impl->con)) return s;
    try {
        Anweisung a = Anweisung::wiederverwendet(m_impl->con, QStringLiteral("PRAGMA data_version"));
        if (!a.schritt()) return s;
        s.version = sqlite3_column_int64(a.st(), 0);
    } catch (const Fehler&) {
        return s;
    }
    s.aenderungen = sqlite3_total_changes64(m_impl->con);
    s.verbindung = m_impl->nummer;
    return s;
}

SchemaBehalten::SchemaBehalten(const Database& datenbank) : m_impl(datenbank.implShared())
{
    if (m_impl) ++m_impl->schemaGehalten;
}

SchemaBehalten::~SchemaBehalten()
{
    if (m_impl) --m_impl->schemaGehalten;
}

// Where a transaction is already open, its state serves and no savepoint is made. So of nested
// ones the outermost alone ends the read. A savepoint that fails is no error here: the reads then
// go without a common state.
Lesestand::Lesestand(const Database& datenbank) : m_impl(datenbank.implShared())
{
    if (!m_impl || !m_impl->con) {
        m_impl.reset();
        return;
    }
    // A deferred transaction: the read lock comes with the first read and stays to the end.
    if (sqlite3_get_autocommit(m_impl->con)) {
        Anweisung a = Anweisung::wiederverwendet(m_impl->con, QStringLiteral("SAVEPOINT torvala_lesestand"));
        m_eigen = sqlite3_step(a.st()) == SQLITE_DONE;
    }
    // The outermost one asks for the schema version once more, as the file may have changed since
    // the last read.
    if (m_impl->lesestaende++ == 0) m_impl->lesestandGeprueft = false;
}

Lesestand::~Lesestand()
{
    if (!m_impl) return;
    --m_impl->lesestaende;
    // The transaction may have been ended by someone else meanwhile; then nothing is left to
    // release.
    if (!m_eigen || !m_impl->con || sqlite3_get_autocommit(m_impl->con)) return;
    try {
        Anweisung a = Anweisung::wiederverwendet(m_impl->con, QStringLiteral("RELEASE torvala_lesestand"));
        if (sqlite3_step(a.st()) == SQLITE_DONE) return;
    } catch (const Fehler&) {
    }
    sqlite3_exec(m_impl->con, "ROLLBACK", nullptr, nullptr, nullptr);   // only reads were made in it
}

int Database::RecordsAffected() const { return m_impl ? m_impl->recordsAffected : 0; }
void Database::Idle(int) {}

// Runs a changing statement and its follow-up statements as one unit: all of it stays or none.
// Queries are refused with 3065.
void Database::Execute(const QString& sql, int optionen)
{
    DatabaseImpl& d = pruefe(m_impl);
    const SqliteText t = uebersetzen(d, sql);
    if (t.abfrage) throw Fehler(3065);
    // Cursors still being read fetch the rest of their rows now, before the statement changes
    // them.
    d.laeufeAbschliessen();
    // A failing statement leaves nothing behind, with or without dbFailOnError: reporting the
    // error while keeping half of the rows changed would hide a lost change.
    Q_UNUSED(optionen);
    // Rows another user holds locked stop the statement as Edit would have been stopped.
    Sperrpruefung pruefung;
    pruefung.sperren = d.sperren.get();
    // The hook costs a call per row, so it is set only while others hold row locks. This also
    // keeps it from meeting a null `sperren`.
    const bool pruefen = d.sperren && d.sperren->fremdeSatzsperren();
    const QString savepoint = QStringLiteral("torvala_execute");
    const bool eigene = eigeneSchreibtransaktion(d, savepoint);
    try {
        {
            Anweisung a(d.con, t.sql);
            // Catches what the translation did not mark as a query but which returns columns and
            // writes nothing. A writing statement that returns columns gets through.
            if (sqlite3_column_count(a.st()) > 0 && sqlite3_stmt_readonly(a.st())) throw Fehler(3065);
            // The hook belongs to the connection and points at a local variable, so it must be
            // taken off on either way out, before this function ends.
            if (pruefen) sqlite3_preupdate_hook(d.con, vorAenderung, &pruefung);
            try {
                a.schritt();
            } catch (...) {
                if (pruefen) sqlite3_preupdate_hook(d.con, nullptr, nullptr);
                throw;
            }
            if (pruefen) sqlite3_preupdate_hook(d.con, nullptr, nullptr);
            // By now the statement has changed its rows, the locked one included; the throw leads
            // to the rollback below. If the 5th of 10 rows is locked, the other 9 go back too.
            if (pruefung.getroffen) throw gesperrt(d.sperren->satzsperreHalter(pruefung.tabelle, pruefung.rowid));
            // Read before the follow-up statements, which would replace the count with their own.
            d.recordsAffected = sqlite3_changes(d.con);
        }
        for (const QString& weiter : t.danach) {
            Anweisung b(d.con, weiter);
            b.schritt();
        }
    } catch (...) {
        vb::weiterBeiFehler([&] { eigeneSchreibtransaktionBeenden(d, savepoint, eigene, false); });
        // Also after a failure: what was read during the statement may describe a structure that
        // has been rolled back.
        if (t.ddl) d.schemaVergessen();
        throw;
    }
    // Outside the first try, so that a failed commit does not end the transaction a second time
    // through the handler above.
    try {
        eigeneSchreibtransaktionBeenden(d, savepoint, eigene, true);
    } catch (...) {
        if (t.ddl) d.schemaVergessen();
        throw;
    }
    // schemaPruefen() would not notice the change by itself while a SchemaBehalten or Lesestand
    // keeps it from asking.
    if (t.ddl) d.schemaVergessen();
}

Recordset Database::OpenRecordset(const QString& quelle, int typ, int optionen, int lockEdit)
{
    pruefe(m_impl);
    return Recordset(recordsetOeffnen(m_impl, quelle, typ, optionen, lockEdit));
}

ErsteZeile Database::ersteZeile(const QString& select)
{
    pruefe(m_impl);
    return ersteZeileLesen(m_impl, select);
}

// Names are compared without regard to case; of two columns with the same name the first one
// answers.
QVariant ErsteZeile::wert(const QString& name) const
{
    for (qsizetype i = 0; i < namen.size(); ++i)
        if (namen[i].compare(name, Qt::CaseInsensitive) == 0) return werte.value(i);
    throw Fehler(3265);
}

TableDefCollection Database::TableDefs() const
{
    pruefe(m_impl);
    return TableDefCollection(m_impl);
}

// The shared object stays, just without a connection: Name() still answers, while other copies of
// this Database get 3420 at their next call that needs the file.
void Database::Close()
{
    if (!m_impl) return;
    workspace().abmelden(m_impl.get());
    m_impl->schliessen();
}

} // namespace db
