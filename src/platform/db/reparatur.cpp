// RepairDatabase: copies whatever can still be read into a fresh file and puts it in place; and
// the derived tables' builders.
#include "platform/db/abgeleitet.h"
#include "platform/db/intern.h"
#include "platform/db/reparatur.h"
#include "platform/db/workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <algorithm>

namespace db {

using namespace detail;

void abgeleiteteEntfernen(sqlite3* con)
{
    QStringList weg;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(con,
                           "SELECT type, name FROM sqlite_master WHERE type IN ('trigger', 'table')"
                           " AND lower(substr(name, 1, length(?1))) = ?1 ORDER BY type = 'table'",
                           -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, kAbgeleitetPraefix, -1, SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW)
            weg << QStringLiteral("DROP %1 IF EXISTS %2")
                       .arg(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).toUpper(),
                            detail::quoteName(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)))));
    }
    sqlite3_finalize(st);
    for (const QString& sql : weg)
        if (sqlite3_exec(con, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw Fehler(3049, QString::fromUtf8(sqlite3_db_filename(con, "main")));
}

namespace {

struct Angemeldet {
    QString tabelle;
    AbgeleitetesEinrichten einrichten;
};

QMutex g_angemeldetSperre;
QList<Angemeldet>& angemeldet()
{
    static QList<Angemeldet> l;
    return l;
}

QList<Angemeldet> angemeldeteKopie()
{
    QMutexLocker l(&g_angemeldetSperre);
    return angemeldet();
}

bool tabelleDa(sqlite3* con, const QString& name)
{
    sqlite3_stmt* st = nullptr;
    bool ja = false;
    if (sqlite3_prepare_v2(con, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?1)", -1, &st,
                           nullptr) == SQLITE_OK) {
        const QByteArray n = name.toUtf8();
        sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
        ja = sqlite3_step(st) == SQLITE_ROW;
    }
    sqlite3_finalize(st);
    return ja;
}

} // namespace

void abgeleitetesAnmelden(const QString& tabelle, AbgeleitetesEinrichten einrichten)
{
    QMutexLocker l(&g_angemeldetSperre);
    for (Angemeldet& a : angemeldet())
        if (a.tabelle.compare(tabelle, Qt::CaseInsensitive) == 0) {
            a.einrichten = std::move(einrichten);
            return;
        }
    angemeldet() << Angemeldet{tabelle, std::move(einrichten)};
}

QStringList fehlendeAbgeleitete(sqlite3* con)
{
    QStringList fehlen;
    for (const Angemeldet& a : angemeldeteKopie())
        if (!tabelleDa(con, a.tabelle)) fehlen << a.tabelle;
    return fehlen;
}

bool abgeleiteteEinrichten(sqlite3* con)
{
    bool alle = true;
    for (const Angemeldet& a : angemeldeteKopie())
        if (!tabelleDa(con, a.tabelle) && !a.einrichten(con)) alle = false;
    return alle;
}

namespace {

struct Verbindung {
    sqlite3* con = nullptr;
    ~Verbindung() { if (con) sqlite3_close_v2(con); }
};

int ausfuehren(sqlite3* con, const QString& sql)
{
    return sqlite3_exec(con, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
}

QString spaltenText(sqlite3_stmt* st, int i)
{
    const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return p ? QString::fromUtf8(p) : QString();
}

// The columns of the table's primary key: its index "PrimaryKey" or one guarded against Null
// as a primary key. A unique index lets any number of Nulls through, so a row read from a
// damaged page with its key missing would otherwise be kept.
QStringList schluesselSpalten(sqlite3* con, const QString& tabelle)
{
    QStringList indexe;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(con,
                           "SELECT name FROM sqlite_master WHERE type = 'index' AND lower(tbl_name) = lower(?1)"
                           " AND (lower(name) = lower(?1 || '.PrimaryKey') OR name IN (SELECT substr(name, 15) FROM sqlite_master"
                           " WHERE type = 'trigger' AND name LIKE 'jetschluessel:%'))",
                           -1, &st, nullptr) == SQLITE_OK) {
        const QByteArray t = tabelle.toUtf8();
        sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) indexe << spaltenText(st, 0);
    }
    sqlite3_finalize(st);
    QStringList spalten;
    for (const QString& ix : indexe) {
        if (sqlite3_prepare_v2(con, QStringLiteral("PRAGMA index_info(%1)").arg(quoteName(ix)).toUtf8().constData(), -1, &st,
                               nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                if (sqlite3_column_type(st, 2) != SQLITE_NULL) spalten << spaltenText(st, 2);
        sqlite3_finalize(st);
    }
    return spalten;
}

// Copies the rows of one table in rowid order; past a damaged stretch it probes further on.
void tabelleRetten(sqlite3* alt, sqlite3* neu, const QString& tabelle, GeretteteTabelle& bericht)
{
    const QString q = quoteName(tabelle);
    sqlite3_stmt* spalten = nullptr;
    if (sqlite3_prepare_v2(alt, QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(q).toUtf8().constData(), -1, &spalten,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(spalten);
        bericht.beschaedigt = true;
        return;
    }
    const int n = sqlite3_column_count(spalten);
    // Places in "SELECT rowid, *" of the key's columns.
    QList<int> schluessel;
    const QStringList schluesselNamen = schluesselSpalten(alt, tabelle);
    for (int i = 0; i < n; ++i)
        for (const QString& k : schluesselNamen)
            if (k.compare(QString::fromUtf8(sqlite3_column_name(spalten, i)), Qt::CaseInsensitive) == 0) schluessel << i + 1;
    sqlite3_finalize(spalten);
    QStringList platz;
    for (int i = 0; i <= n; ++i) platz << QStringLiteral("?%1").arg(i + 1);
    sqlite3_stmt* ein = nullptr;
    sqlite3_prepare_v2(neu, QStringLiteral("INSERT OR IGNORE INTO %1 (rowid, %2) SELECT %3")
                                .arg(q, QStringLiteral("*"), platz.join(QStringLiteral(", ")))
                                .toUtf8().constData(), -1, &ein, nullptr);
    if (!ein) {
        // "(rowid, *)" is not SQL; name the columns.
        sqlite3_stmt* info = nullptr;
        QStringList namen{QStringLiteral("rowid")};
        sqlite3_prepare_v2(alt, QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(q).toUtf8().constData(), -1, &info, nullptr);
        for (int i = 0; i < n; ++i) namen << quoteName(QString::fromUtf8(sqlite3_column_name(info, i)));
        sqlite3_finalize(info);
        sqlite3_prepare_v2(neu, QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)")
                                    .arg(q, namen.join(QStringLiteral(", ")), platz.join(QStringLiteral(", ")))
                                    .toUtf8().constData(), -1, &ein, nullptr);
    }
    if (!ein) {
        bericht.beschaedigt = true;
        return;
    }
    qint64 letzte = LLONG_MIN;
    qint64 sprung = 1;
    for (int versuche = 0; versuche < 64;) {
        sqlite3_stmt* lesen = nullptr;
        const QString sql = letzte == LLONG_MIN
            ? QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(q)
            : QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid > %2 ORDER BY rowid").arg(q).arg(letzte);
        if (sqlite3_prepare_v2(alt, sql.toUtf8().constData(), -1, &lesen, nullptr) != SQLITE_OK) {
            sqlite3_finalize(lesen);
            bericht.beschaedigt = true;
            break;
        }
        int rc;
        bool weiter = false;
        while ((rc = sqlite3_step(lesen)) == SQLITE_ROW) {
            weiter = true;
            letzte = sqlite3_column_int64(lesen, 0);
            sprung = 1;
            const bool ohneSchluessel = std::any_of(schluessel.cbegin(), schluessel.cend(),
                                                    [&](int i) { return sqlite3_column_type(lesen, i) == SQLITE_NULL; });
            if (ohneSchluessel) {
                ++bericht.ohneSchluessel;
                continue;
            }
            for (int i = 0; i <= n; ++i) sqlite3_bind_value(ein, i + 1, sqlite3_column_value(lesen, i));
            if (sqlite3_step(ein) == SQLITE_DONE && sqlite3_changes(neu) > 0) ++bericht.zeilen;
            else ++bericht.nichtUebernommen;
            sqlite3_reset(ein);
        }
        sqlite3_finalize(lesen);
        if (rc == SQLITE_DONE) break;
        bericht.beschaedigt = true;
        // A damaged page: skip ahead, further each time nothing is readable, but never past the
        // largest row number.
        if (!weiter) ++versuche;
        if (letzte == LLONG_MIN) letzte = 0;
        if (letzte > LLONG_MAX - sprung) break;
        letzte += sprung;
        if (sprung <= LLONG_MAX / 4) sprung *= 4;
    }
    sqlite3_finalize(ein);
}

} // namespace

bool Reparaturbericht::verlust() const
{
    return std::any_of(tabellen.cbegin(), tabellen.cend(),
                       [](const GeretteteTabelle& t) { return t.beschaedigt || t.ohneSchluessel > 0 || t.nichtUebernommen > 0; });
}

void Workspace::RepairDatabase(const QString& datei) { reparieren(datei); }

Reparaturbericht reparieren(const QString& datei)
{
    const QFileInfo fi(datei);
    if (!fi.absoluteDir().exists()) throw Fehler(3044, datei);
    if (!fi.exists()) throw Fehler(3024, datei);
    // An empty file holds nothing to keep; SQLite would take it for an empty database.
    if (fi.size() == 0 && QFileInfo(datei + QStringLiteral("-wal")).size() == 0) throw Fehler(3049, datei);
    eigeneDateiPruefen(datei);
    const QString pfad = fi.absoluteFilePath();
    Sperrdatei sperre(pfad);
    if (!sperre.benutzbar(true)) throw sperre.fehler();
    if (!sperre.oeffnungSperren(true)) throw Fehler(3196, datei);

    Reparaturbericht bericht;
    const QString name = fi.fileName() + QStringLiteral(".reparatur");
    // What an interrupted repair left behind; its log would be replayed into the new file. The
    // file is held alone, so no repair of it is running.
    for (const QString& rest : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(pfad + QStringLiteral(".reparatur") + rest);
    if (!durchDeskriptor(pfad)) datei::ResteEntfernen(fi.absolutePath(), QLatin1Char('.') + name + QLatin1Char('-'), false);
    Arbeitsdatei arbeit(pfad, name);
    const QString ziel = arbeit.anlegen();
    {
        Verbindung alt, neu;
        // The file that was checked: a link laid under its name since is not followed.
        const QByteArray altName = ohneVerweisName(datei);
        if (sqlite3_open_v2(altName.constData(), &alt.con, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, vfsFuer(altName)) != SQLITE_OK) {
            if (sqlite3_extended_errcode(alt.con) == SQLITE_CANTOPEN_SYMLINK) eigeneDateiPruefen(datei);
            throw Fehler(3049, datei);
        }
        funktionenAnmelden(alt.con);
        // Damaged indexes are rebuilt; only the tables' own rows count. This switch also reads a
        // file shorter than its header says (cut off by a full disk or a broken copy) as far as
        // it goes, instead of refusing it whole; nothing is written to the old file.
        ausfuehren(alt.con, QStringLiteral("PRAGMA writable_schema = ON"));
        QList<QPair<QString, QString>> tabellen;   // name, CREATE
        QStringList indexe;
        {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(alt.con, "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid",
                                   -1, &st, nullptr) != SQLITE_OK) {
                sqlite3_finalize(st);
                throw Fehler(3049, datei);
            }
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                const QString typ = spaltenText(st, 0);
                const QString name = spaltenText(st, 1);
                if (name.startsWith(QLatin1String("sqlite_"))) continue;
                if (name.startsWith(QLatin1String(kAbgeleitetPraefix), Qt::CaseInsensitive)) continue;
                if (typ == QLatin1String("table")) tabellen << qMakePair(name, spaltenText(st, 2));
                else indexe << spaltenText(st, 2);
            }
            sqlite3_finalize(st);
            if (rc != SQLITE_DONE) throw Fehler(3049, datei);
        }
        const QByteArray zielName = QFile::encodeName(ziel);
        if (sqlite3_open_v2(zielName.constData(), &neu.con, SQLITE_OPEN_READWRITE, vfsFuer(zielName)) != SQLITE_OK)
            throw Fehler(3044, ziel);
        funktionenAnmelden(neu.con);
        ausfuehren(neu.con, QStringLiteral("PRAGMA journal_mode = OFF; BEGIN"));
        for (const auto& [name, create] : tabellen) {
            GeretteteTabelle t;
            t.name = name;
            if (ausfuehren(neu.con, create) == SQLITE_OK) tabelleRetten(alt.con, neu.con, name, t);
            else t.beschaedigt = true;
            bericht.tabellen << t;
        }
        for (const QString& ix : indexe) ausfuehren(neu.con, ix);
        // What the old file derived from its tables may not fit the rows kept: built anew.
        abgeleiteteEinrichten(neu.con);
        ausfuehren(neu.con, QStringLiteral("COMMIT"));
        ausfuehren(neu.con, QStringLiteral("PRAGMA journal_mode = WAL"));
    }
    // The old file goes only once the new one is complete, and only for the file this repair made.
    arbeit.pruefen();
    dateiErsetzen(pfad, ziel, [&arbeit] { arbeit.ersetzen(); });
    return bericht;
}

} // namespace db
