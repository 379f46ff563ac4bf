// The one road from the Jet dialect to SQLite: every SQL text of the object model passes here.
#include "platform/db/intern.h"

#include <QChar>
#include <QString>

#if __has_include("platform/db/jetsql.h")
#include "platform/db/jetsql.h"
#define TORVALA_HAT_JETSQL 1
#endif

namespace db::detail {

#ifndef TORVALA_HAT_JETSQL
namespace {

// Case-insensitive, an umlaut right after its base letter: apfel < Ärger < Zeder.
QString sortierSchluessel(const QString& s, QString* zweitens)
{
    QString erst;
    erst.reserve(s.size());
    for (const QChar c : s) {
        const QString zerlegt = QString(c).normalized(QString::NormalizationForm_D);
        const QChar basis = zerlegt.isEmpty() ? c : zerlegt.at(0);
        if (c == QChar(0x00DF)) { erst += QStringLiteral("ss"); *zweitens += QStringLiteral("11"); continue; }
        erst += basis.toLower();
        *zweitens += zerlegt.size() > 1 ? QLatin1Char('1') : QLatin1Char('0');
    }
    return erst;
}

int jetVergleich(void*, int la, const void* a, int lb, const void* b)
{
    const QString sa = QString::fromUtf8(static_cast<const char*>(a), la);
    const QString sb = QString::fromUtf8(static_cast<const char*>(b), lb);
    QString za, zb;
    const QString ka = sortierSchluessel(sa, &za);
    const QString kb = sortierSchluessel(sb, &zb);
    int r = ka.compare(kb);
    if (r == 0) r = za.compare(zb);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// Jet's wildcards: * any, ? one, # a digit, [a-z] and [!x] sets; without case.
bool passt(const QString& t, int ti, const QString& m, int mi)
{
    while (mi < m.size()) {
        const QChar c = m[mi];
        if (c == QLatin1Char('*')) {
            for (int k = ti; k <= t.size(); ++k)
                if (passt(t, k, m, mi + 1)) return true;
            return false;
        }
        if (ti >= t.size()) return false;
        if (c == QLatin1Char('?')) { ++ti; ++mi; continue; }
        if (c == QLatin1Char('#')) { if (!t[ti].isDigit()) return false; ++ti; ++mi; continue; }
        if (c == QLatin1Char('[')) {
            const int zu = int(m.indexOf(QLatin1Char(']'), mi + 1));
            if (zu < 0) return false;
            QString menge = m.mid(mi + 1, zu - mi - 1);
            const bool nicht = menge.startsWith(QLatin1Char('!'));
            if (nicht) menge.remove(0, 1);
            bool drin = false;
            for (int k = 0; k < menge.size(); ++k) {
                if (k + 2 < menge.size() && menge[k + 1] == QLatin1Char('-')) {
                    QString z1, z2, zt;
                    const QString a = sortierSchluessel(QString(menge[k]), &z1), b = sortierSchluessel(QString(menge[k + 2]), &z2),
                                  x = sortierSchluessel(QString(t[ti]), &zt);
                    if (x >= a && x <= b) drin = true;
                    k += 2;
                } else if (QString::compare(QString(menge[k]), QString(t[ti]), Qt::CaseInsensitive) == 0) {
                    drin = true;
                }
            }
            if (drin == nicht) return false;
            ++ti;
            mi = zu + 1;
            continue;
        }
        QString z1, z2;
        if (sortierSchluessel(QString(c), &z1) != sortierSchluessel(QString(t[ti]), &z2) || z1 != z2) return false;
        ++ti;
        ++mi;
    }
    return ti == t.size();
}

void jetLike(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString muster = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])));
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[1])));
    sqlite3_result_int(ctx, passt(text, 0, muster, 0) ? 1 : 0);
}

} // namespace
#endif

SqliteText uebersetzen(const QString& jetText)
{
#ifdef TORVALA_HAT_JETSQL
    const auto u = db::sql::uebersetzen(jetText);
    SqliteText t;
    t.sql = u.sql;
    return t;
#else
    return SqliteText{jetText, {}};
#endif
}

void funktionenAnmelden(sqlite3* con)
{
#ifdef TORVALA_HAT_JETSQL
    db::sql::funktionenRegistrieren(con);
#else
    sqlite3_create_collation(con, "JET", SQLITE_UTF8, nullptr, jetVergleich);
    sqlite3_create_function(con, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, jetLike, nullptr, nullptr);
#endif
}

} // namespace db::detail
