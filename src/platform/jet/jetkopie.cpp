/*
 * Turns a database path into one the engine can open. lesbarerPfad looks at the first bytes of the
 * file: its own format passes straight through, a Jet file goes through an MdbQuelle into
 * kopieSchreiben, which rebuilds tables, keys and rows as a new database. Finished copies are
 * remembered by path, time and size, so an unchanged file is converted once per run. That memory,
 * and the counter that names the copies, are shared by all callers and guarded by one mutex.
 * einbinden hands lesbarerPfad to the engine.
 */
#include "platform/jet/jetkopie.h"
#include "platform/datei/arbeitsordner.h"
#include "platform/datei/datenbankdatei.h"
#include "platform/datei/gehalten.h"
#include <cerrno>
#include <unistd.h>

#include "platform/db/dao.h"
#include "platform/db/fehler.h"
#include "platform/db/jetsql.h"
#include "platform/db/workspace.h"
#include "platform/jet/mdbquelle.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace jet {

namespace {

// A "]" inside the name would end the bracketed name early in the SQL text, so it is dropped.
QString name(const QString& n) { return QLatin1Char('[') + QString(n).remove(QLatin1Char(']')) + QLatin1Char(']'); }

// The column type for CREATE TABLE. Types without a case of their own become text, with the length
// held to 1 to 255: size 50 gives TEXT(50), 0 gives TEXT(1), 400 gives TEXT(255).
QString typWort(const Spalte& s)
{
    switch (s.typ) {
    case db::dbBoolean: return QStringLiteral("BIT");
    case db::dbByte: return QStringLiteral("BYTE");
    case db::dbInteger: return QStringLiteral("SHORT");
    case db::dbLong: return QStringLiteral("LONG");
    case db::dbCurrency: return QStringLiteral("CURRENCY");
    case db::dbSingle: return QStringLiteral("SINGLE");
    case db::dbDouble: return QStringLiteral("DOUBLE");
    case db::dbDate: return QStringLiteral("DATETIME");
    case db::dbMemo: return QStringLiteral("MEMO");
    case db::dbLongBinary: return QStringLiteral("LONGBINARY");
    default: return QStringLiteral("TEXT(%1)").arg(std::clamp(s.groesse, 1, 255));
    }
}

void roh(sqlite3* con, const char* sql)
{
    // SQLite allocates the message, so it has to be released with sqlite3_free even though its
    // text is not used.
    char* f = nullptr;
    const int rc = sqlite3_exec(con, sql, nullptr, nullptr, &f);
    if (f) sqlite3_free(f);
    if (rc != SQLITE_OK) throw db::Fehler(3049, QString());
}

struct Eintrag {
    QDateTime geaendert;
    qint64 groesse = 0;
    QString kopie;
};

// Held by lesbarerPfad through the whole conversion, so two threads asking for the same file do
// not both convert it.
QMutex& sperre()
{
    static QMutex m;
    return m;
}

// Keyed by canonical path; to be touched only while sperre() is held.
QHash<QString, Eintrag>& kopien()
{
    static QHash<QString, Eintrag> k;
    return k;
}

// One folder per run; it goes with the program.
QString kopienOrdner()
{
    static QTemporaryDir ordner(QDir::tempPath() + QStringLiteral("/torvala-jet-XXXXXX"));
    return ordner.isValid() ? ordner.path() : QString();
}

} // namespace

Format formatVon(const QString& pfad)
{
    // A file of another program lies where its user keeps it, often a shared folder: a pipe
    // laid under its name is not waited on.
    // Nor is a file the engine holds opened beside it (platform/datei/gehalten.h).
    const std::optional<QByteArray> anfang = datei::anfangLesen(pfad, 32);
    // Nothing could be read, which lesbarerPfad later reports as 3049.
    if (!anfang) return Format::Unbekannt;
    if (datei::sqliteAnfang(*anfang)) return Format::Eigenes;
    if (datei::jetAnfang(*anfang)) return Format::Jet;
    return Format::Unbekannt;
}

void kopieSchreiben(Quelle& quelle, const QString& ziel, const QString& original)
{
    // Everything is built under a working name and renamed at the end, so a half-filled database
    // does not appear under `ziel`.
    const QString arbeit = ziel + QStringLiteral(".neu");
    QFile::remove(arbeit);
    try {
        const QList<Tabelle> tabellen = quelle.tabellen();
        db::Database d = db::workspace().CreateDatabase(arbeit);
        sqlite3* con = d.sqliteHandle();
        // A copy of this run only: nothing to keep safe against a crash.
        roh(con, "PRAGMA synchronous = OFF");
        // One transaction spans all tables; SQLite otherwise commits each statement by itself,
        // which is slow for many rows.
        roh(con, "BEGIN");
        for (const Tabelle& t : tabellen) {
            QStringList spalten;
            for (const Spalte& s : t.spalten) spalten << name(s.name) + QLatin1Char(' ') + typWort(s);
            d.Execute(QStringLiteral("CREATE TABLE ") + name(t.name) + QStringLiteral(" (") + spalten.join(QStringLiteral(", ")) + QLatin1Char(')'));
            if (!t.primaerschluessel.isEmpty()) {
                QStringList felder;
                for (const QString& f : t.primaerschluessel) felder << name(f);
                d.Execute(QStringLiteral("CREATE UNIQUE INDEX PrimaryKey ON ") + name(t.name) + QStringLiteral(" (")
                          + felder.join(QStringLiteral(", ")) + QStringLiteral(") WITH PRIMARY"));
            }
            db::Recordset rs = d.OpenRecordset(t.name, db::dbOpenTable);
            quelle.zeilen(t, [&](const QVariantList& werte) {
                rs.AddNew();
                // An invalid value is Null: its field is left unset in the new row. The double
                // bound covers rows and column lists of different length.
                for (int i = 0; i < werte.size() && i < t.spalten.size(); ++i)
                    if (werte[i].isValid()) rs.Fields(i).setValue(werte[i]);
                rs.Update();
            });
            rs.Close();
        }
        roh(con, "COMMIT");
        d.Close();
    } catch (const vb::NummerFehler&) {
        // The database and recordset objects are already destroyed when this handler runs, so
        // their files can go.
        QFile::remove(arbeit);
        QFile::remove(arbeit + QStringLiteral("-wal"));
        QFile::remove(arbeit + QStringLiteral("-shm"));
        throw db::Fehler(3049, original);
    }
    // SQLite names these side files after the database, so the rename would leave them behind
    // under the working name.
    QFile::remove(arbeit + QStringLiteral("-wal"));
    QFile::remove(arbeit + QStringLiteral("-shm"));
    // QFile::rename does not replace an existing file, so the target has to be gone first.
    QFile::remove(ziel);
    if (!QFile::rename(arbeit, ziel)) {
        QFile::remove(arbeit);
        throw db::Fehler(3049, original);
    }
}

QString lesbarerPfad(const QString& pfad)
{
    const QFileInfo info(pfad);
    // formatVon answers Unbekannt for a missing file too; without this check it would be reported
    // as 3049 instead of 3024.
    if (!info.exists()) throw db::Fehler(3024, pfad);
    switch (formatVon(pfad)) {
    case Format::Eigenes: return pfad;
    case Format::Unbekannt: throw db::Fehler(3049, pfad);
    case Format::Jet: break;
    }
    QMutexLocker halt(&sperre());
    // Links are resolved, so two paths to the same file share one copy.
    const QString schluessel = info.canonicalFilePath();
    auto it = kopien().constFind(schluessel);
    if (it != kopien().cend() && it->geaendert == info.lastModified() && it->groesse == info.size() && QFileInfo::exists(it->kopie))
        return it->kopie;
    const QString ordner = kopienOrdner();
    if (ordner.isEmpty()) throw db::Fehler(3049, pfad);
    // A copy that may still be open keeps its name; a changed file gets a new one.
    static int laufend = 0;
    // Kunden.mdb may become Kunden-1.MDB and, after a change, Kunden-2.MDB.
    const QString ziel = ordner + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('-') + QString::number(++laufend)
                         + QStringLiteral(".MDB");
    // The reader opens by name: it is given the very file just looked at, held open, so that a
    // pipe laid under the name meanwhile is never opened.
    const int fd = datei::ohneWartenOeffnen(pfad);
    if (fd < 0) throw db::Fehler(3049, pfad);
    // Declared before the reader and so destroyed after it: the /proc/self/fd path works only
    // while the descriptor is open.
    const auto schliessen = qScopeGuard([fd] { datei::schliessen(fd); });
    MdbQuelle quelle(pfad, QStringLiteral("/proc/self/fd/%1").arg(fd));
    kopieSchreiben(quelle, ziel, pfad);
    // Reached only when the copy is complete, since a failure above throws. A newer copy replaces
    // the entry of the older one, whose file stays in the folder.
    kopien().insert(schluessel, {info.lastModified(), info.size(), ziel});
    return ziel;
}

void einbinden() { db::setFremdformatLeser(lesbarerPfad); }

} // namespace jet
