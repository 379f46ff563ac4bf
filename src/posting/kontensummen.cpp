#include "posting/kontensummen.h"

#include <sqlite3.h>

#include <QStringList>
#include <mutex>
#include <set>
#include <vector>

#include "platform/db/abgeleitet.h"
#include "platform/db/gehalten.h"

namespace posting {

namespace {

const QString kTabelle = QString::fromLatin1(db::kAbgeleitetPraefix) + QStringLiteral("kontensummen");

// One row's share for one of its accounts. The journal's sums take a row for an account through
// the first of Ausgangskonto, Gegenkonto, UStKonto that equals it (the columns' collation), so a
// row counts for Gegenkonto only where that differs from Ausgangskonto, and so on.
struct Seite {
    const char* feld;
    const char* soll;    // the debit expression of JournalSQL, %1 standing for the row
    const char* haben;
    const char* vorher;  // the fields before it that must differ (or be Null)
};

const Seite kSeiten[] = {
    {"Ausgangskonto", "CASE WHEN %1.EA THEN 0 ELSE %1.Brutto END", "CASE WHEN %1.EA THEN %1.Brutto ELSE 0 END", ""},
    {"Gegenkonto", "CASE WHEN %1.EA THEN %1.Netto ELSE 0 END", "CASE WHEN %1.EA THEN 0 ELSE %1.Netto END", "Ausgangskonto"},
    {"UStKonto", "CASE WHEN %1.EA THEN %1.UStBetrag ELSE 0 END", "CASE WHEN %1.EA THEN 0 ELSE %1.UStBetrag END",
     "Ausgangskonto,Gegenkonto"},
};

// The month of a plain day ("2020-03-15" -> "2020-03"); '' for anything else, which the journal's
// date ranges would not place by month.
QString monat(const QString& z)
{
    return QStringLiteral("CASE WHEN %1.Belegdatum GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'"
                          " THEN substr(%1.Belegdatum, 1, 7) ELSE '' END")
        .arg(z);
}

QString bedingung(const Seite& s, const QString& z)
{
    QString b = QStringLiteral("%1.%2 IS NOT NULL").arg(z, QLatin1String(s.feld));
    for (const QString& v : QString::fromLatin1(s.vorher).split(u',', Qt::SkipEmptyParts))
        b += QStringLiteral(" AND (%1.%2 IS NULL OR NOT (%1.%3 = %1.%2))").arg(z, v, QLatin1String(s.feld));
    return b;
}

// Adds (vorzeichen 1) or takes away (-1) the shares of row z: one upsert per account it names.
QString anteile(const QString& z, int vorzeichen)
{
    QString sql;
    const QString m = monat(z);
    for (const Seite& s : kSeiten) {
        const QString soll = QString::fromLatin1(s.soll).arg(z), haben = QString::fromLatin1(s.haben).arg(z);
        sql += QStringLiteral(
                   "INSERT INTO %1 (Konto, Monat, Soll, Haben, Ungenau) SELECT %2.%3, %4,"
                   " %5 * coalesce(torvala_zehntausendstel(%6), 0), %5 * coalesce(torvala_zehntausendstel(%7), 0),"
                   " %5 * ((torvala_zehntausendstel(%6) IS NULL) + (torvala_zehntausendstel(%7) IS NULL) + (%4 = ''))"
                   " WHERE %8 ON CONFLICT (Konto, Monat) DO UPDATE SET Soll = Soll + excluded.Soll,"
                   " Haben = Haben + excluded.Haben, Ungenau = Ungenau + excluded.Ungenau; ")
                   .arg(kTabelle, z, QLatin1String(s.feld), m, QString::number(vorzeichen), soll, haben, bedingung(s, z));
    }
    return sql;
}

const char* kFelder = "Ausgangskonto, Gegenkonto, UStKonto, EA, Brutto, Netto, UStBetrag, Belegdatum";

QStringList einrichtungsSql()
{
    QStringList sql;
    sql << QStringLiteral("CREATE TABLE %1 (Konto TEXT COLLATE JET NOT NULL, Monat TEXT NOT NULL, Soll INTEGER NOT NULL,"
                          " Haben INTEGER NOT NULL, Ungenau INTEGER NOT NULL, PRIMARY KEY (Konto, Monat)) WITHOUT ROWID")
               .arg(kTabelle);
    // The same shares the triggers add, for every row at once.
    for (const Seite& s : kSeiten) {
        sql << QStringLiteral(
                   "INSERT INTO %1 (Konto, Monat, Soll, Haben, Ungenau) SELECT j.%2, %3,"
                   " sum(coalesce(torvala_zehntausendstel(%4), 0)), sum(coalesce(torvala_zehntausendstel(%5), 0)),"
                   " sum((torvala_zehntausendstel(%4) IS NULL) + (torvala_zehntausendstel(%5) IS NULL) + (%3 = ''))"
                   " FROM Journal AS j WHERE %6 GROUP BY 1, 2"
                   " ON CONFLICT (Konto, Monat) DO UPDATE SET Soll = Soll + excluded.Soll,"
                   " Haben = Haben + excluded.Haben, Ungenau = Ungenau + excluded.Ungenau")
                   .arg(kTabelle, QLatin1String(s.feld), monat(QStringLiteral("j")), QString::fromLatin1(s.soll).arg(QLatin1Char('j')),
                        QString::fromLatin1(s.haben).arg(QLatin1Char('j')), bedingung(s, QStringLiteral("j")));
    }
    const QString p = QString::fromLatin1(db::kAbgeleitetPraefix);
    sql << QStringLiteral("CREATE TRIGGER %1kontensummen_einfuegen AFTER INSERT ON Journal BEGIN %2END")
               .arg(p, anteile(QStringLiteral("new"), 1));
    sql << QStringLiteral("CREATE TRIGGER %1kontensummen_loeschen AFTER DELETE ON Journal BEGIN %2END")
               .arg(p, anteile(QStringLiteral("old"), -1));
    sql << QStringLiteral("CREATE TRIGGER %1kontensummen_aendern AFTER UPDATE OF %2 ON Journal BEGIN %3%4END")
               .arg(p, QLatin1String(kFelder), anteile(QStringLiteral("old"), -1), anteile(QStringLiteral("new"), 1));
    return sql;
}

bool vorhanden(sqlite3* con)
{
    sqlite3_stmt* st = nullptr;
    bool ja = false;
    if (sqlite3_prepare_v2(con, "SELECT count(*) FROM sqlite_master WHERE name = ?1", -1, &st, nullptr) == SQLITE_OK) {
        const QByteArray t = kTabelle.toUtf8();
        sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        ja = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) > 0;
    }
    sqlite3_finalize(st);
    return ja;
}

// Exact only where the journal compares accounts as the table's key does and dates as texts.
bool journalPasst(sqlite3* con)
{
    for (const char* feld : {"Ausgangskonto", "Gegenkonto", "UStKonto", "Belegdatum", "EA", "Brutto", "Netto", "UStBetrag"}) {
        const char* typ = nullptr;
        const char* kollation = nullptr;
        if (sqlite3_table_column_metadata(con, "main", "Journal", feld, &typ, &kollation, nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        const bool konto = QByteArray(feld).endsWith("konto");
        if (konto && qstricmp(kollation, "JET") != 0) return false;
        if (QByteArray(feld) == "Belegdatum" && (qstricmp(kollation, "BINARY") != 0 || qstricmp(typ, "DATETIME") != 0)) return false;
    }
    return true;
}

// Connections on which setting up failed: not tried again on every balance.
std::mutex g_sperre;
std::set<sqlite3*> g_vergeblich;

// A statement over the sums, kept prepared by the connection; empty where the table is missing
// and cannot be set up.
db::GehalteneAnweisung gehalten(db::Database datenbank, const QString& sql)
{
    db::GehalteneAnweisung a(datenbank, sql);
    // Missing only before the first read of a file (or after its repair): set up, then read.
    if (!a && kontensummenEinrichten(datenbank)) a = db::GehalteneAnweisung(datenbank, sql);
    return a;
}

} // namespace

bool kontensummenEinrichten(db::Database datenbank)
{
    sqlite3* con = datenbank.sqliteHandle();
    if (!con) return false;
    if (vorhanden(con)) return true;
    {
        std::lock_guard l(g_sperre);
        if (g_vergeblich.count(con)) return false;
    }
    bool ok = !sqlite3_db_readonly(con, "main") && journalPasst(con)
        && sqlite3_exec(con, "SAVEPOINT torvala_kontensummen", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok) {
        for (const QString& sql : einrichtungsSql())
            if (ok) ok = sqlite3_exec(con, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok) sqlite3_exec(con, "ROLLBACK TO torvala_kontensummen", nullptr, nullptr, nullptr);
        sqlite3_exec(con, "RELEASE torvala_kontensummen", nullptr, nullptr, nullptr);
    }
    if (!ok) {
        std::lock_guard l(g_sperre);
        g_vergeblich.insert(con);
    }
    return ok;
}

bool kontensummenLesen(db::Database datenbank, const QString& KontoNr, const QDate& von, const QDate& bis,
                       vb::Currency& soll, vb::Currency& haben)
{
    if (von.day() != 1 || bis.addDays(1).day() != 1 || bis < von) return false;
    static const QString sql = QStringLiteral("SELECT sum(Soll), sum(Haben), sum(Ungenau) FROM %1 WHERE Konto = ?1"
                                              " AND (Monat BETWEEN ?2 AND ?3 OR Monat = '')")
                                   .arg(kTabelle);
    const QByteArray k = KontoNr.toUtf8(), m1 = von.toString(QStringLiteral("yyyy-MM")).toUtf8(),
                     m2 = bis.toString(QStringLiteral("yyyy-MM")).toUtf8();
    // A balance per keystroke: the connection keeps the statement prepared. One kept from before
    // its table was dropped fails once and is prepared anew.
    for (int versuch = 0; versuch < 2; ++versuch) {
        db::GehalteneAnweisung a = gehalten(datenbank, sql);
        if (!a) return false;
        sqlite3_stmt* st = a.st();
        sqlite3_bind_text(st, 1, k.constData(), int(k.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, m1.constData(), int(m1.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 3, m2.constData(), int(m2.size()), SQLITE_STATIC);
        if (sqlite3_step(st) != SQLITE_ROW) {
            a.verwerfen();
            continue;
        }
        if (sqlite3_column_int64(st, 2) != 0) return false;
        soll = vb::Currency::fromRaw(sqlite3_column_int64(st, 0));
        haben = vb::Currency::fromRaw(sqlite3_column_int64(st, 1));
        return true;
    }
    return false;
}

bool kontensummenJeMonat(db::Database datenbank, const QDate& von, const QDate& bis,
                         const std::function<void(const QString& KontoNr, const QDate& monat, const vb::Currency& soll,
                                                  const vb::Currency& haben)>& je)
{
    if (von.day() != 1 || bis.addDays(1).day() != 1 || bis < von) return false;
    // The table's collation joins the chart's spelling to the journal's; a row dated otherwise
    // than a plain day (month '') may belong to any range and declines them all.
    static const QString sql =
        QStringLiteral("SELECT k.KontoNr, s.Monat, s.Soll, s.Haben, s.Ungenau FROM Konten AS k INNER JOIN %1 AS s"
                       " ON s.Konto = k.KontoNr WHERE s.Monat BETWEEN ?1 AND ?2 OR s.Monat = ''")
            .arg(kTabelle);
    db::GehalteneAnweisung anweisung = gehalten(datenbank, sql);
    if (!anweisung) return false;
    sqlite3_stmt* st = anweisung.st();
    const QByteArray a = von.toString(QStringLiteral("yyyy-MM")).toUtf8(), b = bis.toString(QStringLiteral("yyyy-MM")).toUtf8();
    sqlite3_bind_text(st, 1, a.constData(), int(a.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 2, b.constData(), int(b.size()), SQLITE_STATIC);
    struct Zeile {
        QString konto;
        QDate monat;
        vb::Currency soll, haben;
    };
    std::vector<Zeile> zeilen;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (sqlite3_column_int64(st, 4) != 0) break;
        const auto* m = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        if (!m || !*m) continue;   // such rows all taken away again
        const QDate monat = QDate::fromString(QString::fromLatin1(m) + QStringLiteral("-01"), Qt::ISODate);
        if (!monat.isValid()) break;
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        zeilen.push_back({QString::fromUtf8(k ? k : ""), monat, vb::Currency::fromRaw(sqlite3_column_int64(st, 2)),
                          vb::Currency::fromRaw(sqlite3_column_int64(st, 3))});
    }
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) anweisung.verwerfen();
    if (rc != SQLITE_DONE) return false;
    for (const Zeile& z : zeilen) je(z.konto, z.monat, z.soll, z.haben);
    return true;
}

} // namespace posting
