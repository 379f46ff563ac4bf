#pragma once
// The balance before a booking as one would read it by hand on plain SQLite, with the client's
// indexes and the month sums the client keeps beside the journal: the opening value, the sums of
// the whole months before the booking's month, and that month's rows up to the booking's day
// (one branch per account field, each on its index; a row counts for the first of its fields
// that names the account, as the journal's sums take it). Amounts in exact ten-thousandths.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdio>
#include <limits>
#include <sqlite3.h>

#include "platform/vb/currency.h"

namespace bench {

// The rows of the booking's month that stand before it in the journal's order (day, document
// number, LfdNr), the booking itself left out; a row without a number stands before every number.
#define BIS_ZUR_BUCHUNG                                                                                                    \
    "Belegdatum BETWEEN ?2 AND ?3 AND (?4 IS NULL OR LfdNr <> ?4)"                                                        \
    " AND (Belegdatum < ?3 OR Belegnummer IS NULL OR Belegnummer < ?5 OR (Belegnummer = ?5 AND LfdNr < ?6))"

class HandSaldo {
public:
    // One statement: the file's read lock is taken once for all three parts.
    explicit HandSaldo(sqlite3* con) : m_con(con)
    {
        vorbereiten(&m_st,
                    "SELECT coalesce((SELECT coalesce(torvala_zehntausendstel(ABSoll), 0) - coalesce(torvala_zehntausendstel(ABHaben), 0)"
                    "  FROM Kontenwerte WHERE KontoNr = ?1 AND Buchungsjahr = ?7), 0)"
                    " + coalesce((SELECT sum(Soll) - sum(Haben) FROM torvala_abgeleitet_kontensummen"
                    "  WHERE Konto = ?1 AND Monat BETWEEN ?8 AND ?9), 0)"
                    " + coalesce((SELECT sum(s) FROM ("
                    "  SELECT CASE WHEN EA THEN -torvala_zehntausendstel(Brutto) ELSE torvala_zehntausendstel(Brutto) END AS s"
                    "   FROM Journal WHERE Ausgangskonto = ?1 AND " BIS_ZUR_BUCHUNG
                    "  UNION ALL SELECT CASE WHEN EA THEN torvala_zehntausendstel(Netto) ELSE -torvala_zehntausendstel(Netto) END"
                    "   FROM Journal WHERE Gegenkonto = ?1 AND " BIS_ZUR_BUCHUNG
                    "   AND (Ausgangskonto IS NULL OR NOT (Ausgangskonto = ?1))"
                    "  UNION ALL SELECT CASE WHEN EA THEN torvala_zehntausendstel(UStBetrag) ELSE -torvala_zehntausendstel(UStBetrag) END"
                    "   FROM Journal WHERE UStKonto = ?1 AND " BIS_ZUR_BUCHUNG
                    "   AND (Ausgangskonto IS NULL OR NOT (Ausgangskonto = ?1)) AND (Gegenkonto IS NULL OR NOT (Gegenkonto = ?1)))), 0)");
    }
    ~HandSaldo() { sqlite3_finalize(m_st); }
    HandSaldo(const HandSaldo&) = delete;
    HandSaldo& operator=(const HandSaldo&) = delete;

    // Opening value plus every booking of the calendar year before a booking of day `bis` with the
    // number `belegnummer` and the LfdNr `ohne` (0: a new booking), itself left out.
    vb::Currency operator()(const QString& konto, const QDate& bis, qint32 ohne = 0, const QString& belegnummer = QString())
    {
        const QByteArray k = konto.toUtf8();
        const QDate monat(bis.year(), bis.month(), 1);
        // January: no month before (the range from January to December of the year before is empty)
        const QByteArray m1 = QDate(bis.year(), 1, 1).toString(QStringLiteral("yyyy-MM")).toUtf8(),
                         m2 = monat.addMonths(-1).toString(QStringLiteral("yyyy-MM")).toUtf8(),
                         t1 = monat.toString(Qt::ISODate).toUtf8(), t2 = bis.toString(Qt::ISODate).toUtf8();
        const QByteArray nr = belegnummer.toUtf8();   // none: '', as the window asks
        sqlite3_bind_text(m_st, 1, k.constData(), int(k.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_st, 2, t1.constData(), int(t1.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_st, 3, t2.constData(), int(t2.size()), SQLITE_STATIC);
        if (ohne > 0) sqlite3_bind_int(m_st, 4, ohne);
        else sqlite3_bind_null(m_st, 4);
        sqlite3_bind_text(m_st, 5, nr.constData(), int(nr.size()), SQLITE_STATIC);
        sqlite3_bind_int(m_st, 6, ohne > 0 ? ohne : std::numeric_limits<qint32>::max());
        sqlite3_bind_int(m_st, 7, bis.year());
        sqlite3_bind_text(m_st, 8, m1.constData(), int(m1.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_st, 9, m2.constData(), int(m2.size()), SQLITE_STATIC);
        const qint64 summe = sqlite3_step(m_st) == SQLITE_ROW ? sqlite3_column_int64(m_st, 0) : 0;
        sqlite3_reset(m_st);
        return vb::Currency::fromRaw(summe);
    }

private:
    void vorbereiten(sqlite3_stmt** st, const char* sql)
    {
        if (sqlite3_prepare_v2(m_con, sql, -1, st, nullptr) != SQLITE_OK)
            std::printf("Abfrage von Hand: %s\n", sqlite3_errmsg(m_con));
    }
    sqlite3* m_con;
    sqlite3_stmt* m_st = nullptr;
};

} // namespace bench
