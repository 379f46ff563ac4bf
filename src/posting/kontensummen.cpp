#include "posting/kontensummen.h"

#include <sqlite3.h>

#include <QStringList>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>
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

QString tabelleSql()
{
    return QStringLiteral("CREATE TABLE %1 (Konto TEXT COLLATE JET NOT NULL, Monat TEXT NOT NULL, Soll INTEGER NOT NULL,"
                          " Haben INTEGER NOT NULL, Ungenau INTEGER NOT NULL, PRIMARY KEY (Konto, Monat)) WITHOUT ROWID")
        .arg(kTabelle);
}

QStringList triggerSql()
{
    const QString p = QString::fromLatin1(db::kAbgeleitetPraefix);
    QStringList sql;
    sql << QStringLiteral("CREATE TRIGGER %1kontensummen_einfuegen AFTER INSERT ON Journal BEGIN %2END")
               .arg(p, anteile(QStringLiteral("new"), 1));
    sql << QStringLiteral("CREATE TRIGGER %1kontensummen_loeschen AFTER DELETE ON Journal BEGIN %2END")
               .arg(p, anteile(QStringLiteral("old"), -1));
    sql << QStringLiteral("CREATE TRIGGER %1kontensummen_aendern AFTER UPDATE OF %2 ON Journal BEGIN %3%4END")
               .arg(p, QLatin1String(kFelder), anteile(QStringLiteral("old"), -1), anteile(QStringLiteral("new"), 1));
    return sql;
}

struct Anweisung {
    sqlite3_stmt* st = nullptr;
    ~Anweisung() { sqlite3_finalize(st); }
};

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The same shares the triggers add, for every row of the journal at once: SQLite works out each
// row's shares in one pass, the program adds them up by the account as stored and the month, and
// the table's key (the accounts' collation) joins the spellings of one account. Three grouped
// passes, each sorting the whole journal, took many times as long. False on an error or where a
// sum would overflow, as SQL's sum() would refuse it.
bool fuellen(sqlite3* con)
{
    QString sql = QStringLiteral("SELECT ") + monat(QStringLiteral("j"));
    for (const Seite& s : kSeiten)
        sql += QStringLiteral(", j.%1, CASE WHEN %2 THEN 1 ELSE 0 END, torvala_zehntausendstel(%3), torvala_zehntausendstel(%4)")
                   .arg(QLatin1String(s.feld), bedingung(s, QStringLiteral("j")), QString::fromLatin1(s.soll).arg(QLatin1Char('j')),
                        QString::fromLatin1(s.haben).arg(QLatin1Char('j')));
    sql += QStringLiteral(" FROM Journal AS j");
    Anweisung lesen;
    if (sqlite3_prepare_v2(con, sql.toUtf8().constData(), -1, &lesen.st, nullptr) != SQLITE_OK) return false;

    struct Summe {
        qint64 soll = 0, haben = 0, ungenau = 0;
    };
    std::unordered_map<std::string, quint64, TextHash, std::equal_to<>> konten;
    std::vector<const std::string*> kontoNamen;
    std::unordered_map<quint64, Summe> summen;   // account's number << 20 | month (yyyy * 100 + mm, 0 for '')
    auto addieren = [](qint64& ziel, qint64 wert) { return !__builtin_add_overflow(ziel, wert, &ziel); };
    int rc;
    while ((rc = sqlite3_step(lesen.st)) == SQLITE_ROW) {
        const auto* m = reinterpret_cast<const char*>(sqlite3_column_text(lesen.st, 0));
        const int mlaenge = sqlite3_column_bytes(lesen.st, 0);
        quint64 monatNr = 0;
        if (mlaenge == 7)
            monatNr = quint64(((m[0] - '0') * 1000 + (m[1] - '0') * 100 + (m[2] - '0') * 10 + (m[3] - '0')) * 100 + (m[5] - '0') * 10
                              + (m[6] - '0'));
        for (int i = 0; i < 3; ++i) {
            const int c = 1 + 4 * i;
            if (sqlite3_column_int(lesen.st, c + 1) == 0) continue;
            const std::string_view konto(reinterpret_cast<const char*>(sqlite3_column_text(lesen.st, c)),
                                         size_t(sqlite3_column_bytes(lesen.st, c)));
            auto k = konten.find(konto);
            if (k == konten.end()) {
                k = konten.emplace(std::string(konto), quint64(kontoNamen.size())).first;
                kontoNamen.push_back(&k->first);
            }
            Summe& z = summen[k->second << 20 | monatNr];
            qint64 ungenau = mlaenge == 7 ? 0 : 1;
            for (int seite = 0; seite < 2; ++seite) {
                if (sqlite3_column_type(lesen.st, c + 2 + seite) == SQLITE_NULL) ++ungenau;
                else if (!addieren(seite ? z.haben : z.soll, sqlite3_column_int64(lesen.st, c + 2 + seite))) return false;
            }
            if (!addieren(z.ungenau, ungenau)) return false;
        }
    }
    if (rc != SQLITE_DONE) return false;

    Anweisung schreiben;
    if (sqlite3_prepare_v2(con,
                           QStringLiteral("INSERT INTO %1 (Konto, Monat, Soll, Haben, Ungenau) VALUES (?1, ?2, ?3, ?4, ?5)"
                                          " ON CONFLICT (Konto, Monat) DO UPDATE SET Soll = Soll + excluded.Soll,"
                                          " Haben = Haben + excluded.Haben, Ungenau = Ungenau + excluded.Ungenau")
                               .arg(kTabelle)
                               .toUtf8()
                               .constData(),
                           -1, &schreiben.st, nullptr)
        != SQLITE_OK)
        return false;
    for (const auto& [schluessel, z] : summen) {
        const std::string& konto = *kontoNamen[size_t(schluessel >> 20)];
        const quint64 monatNr = schluessel & 0xFFFFF;
        char m[24] = {};
        if (monatNr) std::snprintf(m, sizeof m, "%04u-%02u", unsigned(monatNr / 100), unsigned(monatNr % 100));
        sqlite3_bind_text(schreiben.st, 1, konto.data(), int(konto.size()), SQLITE_STATIC);
        sqlite3_bind_text(schreiben.st, 2, m, -1, SQLITE_STATIC);
        sqlite3_bind_int64(schreiben.st, 3, z.soll);
        sqlite3_bind_int64(schreiben.st, 4, z.haben);
        sqlite3_bind_int64(schreiben.st, 5, z.ungenau);
        if (sqlite3_step(schreiben.st) != SQLITE_DONE) return false;
        sqlite3_reset(schreiben.st);
    }
    return true;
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

bool einrichten(sqlite3* con)
{
    if (!con) return false;
    if (vorhanden(con)) return true;
    bool ok = !sqlite3_db_readonly(con, "main") && journalPasst(con)
        && sqlite3_exec(con, "SAVEPOINT torvala_kontensummen", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok) {
        ok = sqlite3_exec(con, tabelleSql().toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK && fuellen(con);
        for (const QString& sql : triggerSql())
            if (ok) ok = sqlite3_exec(con, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok) sqlite3_exec(con, "ROLLBACK TO torvala_kontensummen", nullptr, nullptr, nullptr);
        sqlite3_exec(con, "RELEASE torvala_kontensummen", nullptr, nullptr, nullptr);
    }
    return ok;
}

// A month written "yyyy-MM" as months since the year 0 (year * 12 + month - 1); -1 for any other
// text.
int monatsnummer(const char* t, int n)
{
    if (n != 7 || t[4] != '-') return -1;
    int jahr = 0, monat = 0;
    for (int i = 0; i < 7; ++i) {
        if (i == 4) continue;
        if (t[i] < '0' || t[i] > '9') return -1;
        if (i < 4) jahr = jahr * 10 + (t[i] - '0');
        else monat = monat * 10 + (t[i] - '0');
    }
    return monat >= 1 && monat <= 12 ? jahr * 12 + monat - 1 : -1;
}

// A statement over the sums, kept prepared by the connection; empty where the table is missing.
// Never set up here: that reads the whole journal, which is the open's or the repair's work, not
// a balance's in the middle of typing.
db::GehalteneAnweisung gehalten(db::Database datenbank, const QString& sql)
{
    return db::GehalteneAnweisung(datenbank, sql);
}

} // namespace

void kontensummenAnmelden()
{
    db::abgeleitetesAnmelden(kTabelle, einrichten);
}

bool kontensummenEinrichten(db::Database datenbank)
{
    return einrichten(datenbank.sqliteHandle());
}

bool kontensummenLesen(db::Database datenbank, const QString& KontoNr, const QDate& von, const QDate& bis,
                       vb::Currency& soll, vb::Currency& haben)
{
    if (von.day() != 1 || bis.addDays(1).day() != 1 || bis < von) return false;
    // Two searches on the key: joined by OR, SQLite would read all of the account's months.
    static const QString sql = QStringLiteral("SELECT sum(Soll), sum(Haben), sum(Ungenau) FROM ("
                                              "SELECT Soll, Haben, Ungenau FROM %1 WHERE Konto = ?1 AND Monat BETWEEN ?2 AND ?3"
                                              " UNION ALL SELECT Soll, Haben, Ungenau FROM %1 WHERE Konto = ?1 AND Monat = '')")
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
                         const std::function<void(const QString& KontoNr, std::span<const Monatssumme> monate)>& je)
{
    if (von.day() != 1 || bis.addDays(1).day() != 1 || bis < von) return false;
    // The table's collation joins the chart's spelling to the journal's; a row dated otherwise
    // than a plain day (month '') may belong to any range and declines them all.
    // Two searches on the key per account: joined by OR, SQLite would read every month of every
    // account. The month is Null where a row is not exact; the chart's row number tells one
    // account's rows from the next without its text.
    static const QString sql =
        QStringLiteral("SELECT CASE WHEN s.Ungenau = 0 THEN s.Monat END, k.rowid, s.Soll, s.Haben, k.KontoNr FROM Konten AS k"
                       " INNER JOIN %1 AS s ON s.Konto = k.KontoNr WHERE s.Monat BETWEEN ?1 AND ?2"
                       " UNION ALL SELECT CASE WHEN s.Ungenau = 0 THEN s.Monat END, k.rowid, s.Soll, s.Haben, k.KontoNr FROM Konten AS k"
                       " INNER JOIN %1 AS s ON s.Konto = k.KontoNr WHERE s.Monat = ''")
            .arg(kTabelle);
    db::GehalteneAnweisung anweisung = gehalten(datenbank, sql);
    if (!anweisung) return false;
    sqlite3_stmt* st = anweisung.st();
    const QByteArray a = von.toString(QStringLiteral("yyyy-MM")).toUtf8(), b = bis.toString(QStringLiteral("yyyy-MM")).toUtf8();
    sqlite3_bind_text(st, 1, a.constData(), int(a.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 2, b.constData(), int(b.size()), SQLITE_STATIC);
    const int erster = von.year() * 12 + von.month() - 1;
    const qsizetype n = qsizetype(bis.year() * 12 + bis.month() - erster);
    // Every account's months, handed on only once all rows are known to be exact. Kept between
    // calls: a fresh buffer of a few hundred kilobytes costs more in first touches of its pages
    // than the search itself.
    static thread_local std::vector<Monatssumme> werte;
    static thread_local QList<QString> konten;
    werte.clear();
    konten.clear();
    qint64 letztes = 0;   // an account's months come one after the other: its number is made once
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* m = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (!m) break;
        if (!*m) continue;   // such rows all taken away again
        const int monat = monatsnummer(m, sqlite3_column_bytes(st, 0));
        const qsizetype i = monat - erster;
        if (monat < 0 || i < 0 || i >= n) break;
        const qint64 konto = sqlite3_column_int64(st, 1);
        if (konten.isEmpty() || konto != letztes) {
            letztes = konto;
            const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 4));
            konten.append(QString::fromUtf8(k ? k : "", k ? sqlite3_column_bytes(st, 4) : 0));
            werte.resize(werte.size() + std::size_t(n));
        }
        werte[werte.size() - std::size_t(n) + std::size_t(i)] = {vb::Currency::fromRaw(sqlite3_column_int64(st, 2)),
                                                                 vb::Currency::fromRaw(sqlite3_column_int64(st, 3))};
    }
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) anweisung.verwerfen();
    if (rc != SQLITE_DONE) return false;
    for (qsizetype k = 0; k < konten.size(); ++k)
        je(konten.at(k), std::span<const Monatssumme>(werte).subspan(std::size_t(k * n), std::size_t(n)));
    konten.clear();
    werte.clear();
    return true;
}

} // namespace posting
