// Puts the rowids of the tables of a plain SELECT in front of its columns, so that a dynaset can
// keep keys instead of rows and write changes back. Queries that group, join sets or read from
// subqueries are left alone; their rows are kept as read.
#include "platform/db/sqlschluessel.h"

#include <QSet>

namespace db::detail {

namespace {

// One lexical piece of the SQL. anfang and ende are half-open offsets into the untouched text, so
// a later splice hits the right character. tiefe is the parenthesis depth, and both parentheses of
// a pair carry the depth outside them. gross keeps its quotes, so a quoted "order" never equals
// the keyword ORDER.
struct Token {
    QString text;
    QString gross;
    int anfang = 0;
    int ende = 0;
    int tiefe = 0;
    bool name = false;
};

bool istWortzeichen(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c.unicode() > 127; }

QList<Token> zerlegen(const QString& s)
{
    QList<Token> t;
    int tiefe = 0;
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) { ++i; continue; }
        // Comments yield no token, so a keyword inside one cannot sway the analysis; the offsets
        // still count its characters.
        if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            while (i < n && s[i] != QLatin1Char('\n')) ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            const int e = int(s.indexOf(QStringLiteral("*/"), i + 2));
            i = e < 0 ? n : e + 2;
            continue;
        }
        Token tk;
        tk.anfang = i;
        tk.tiefe = tiefe;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar zu = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            ++i;
            while (i < n) {
                if (s[i] == zu) {
                    // A doubled closing quote stays inside the token, as in 'it''s'; a bracketed
                    // name has no such escape and ends at the first ].
                    if (zu != QLatin1Char(']') && i + 1 < n && s[i + 1] == zu) { i += 2; continue; }
                    break;
                }
                ++i;
            }
            ++i;
            // Single quotes make a value, the other three quote forms an identifier.
            tk.name = c != QLatin1Char('\'');
        } else if (istWortzeichen(c)) {
            while (i < n && istWortzeichen(s[i])) ++i;
            tk.name = !c.isDigit();
        } else {
            if (c == QLatin1Char('(')) ++tiefe;
            if (c == QLatin1Char(')')) { --tiefe; tk.tiefe = tiefe; }
            ++i;
        }
        // A quote that is never closed leaves i at n + 1, so the end is clamped to the text.
        tk.ende = qMin(i, n);
        tk.text = s.mid(tk.anfang, tk.ende - tk.anfang);
        tk.gross = tk.text.toUpper();
        t << tk;
    }
    return t;
}

QString ohneQuotes(const QString& n)
{
    if (n.size() >= 2 && (n.front() == QLatin1Char('"') || n.front() == QLatin1Char('[') || n.front() == QLatin1Char('`')))
        return n.mid(1, n.size() - 2);
    return n;
}

// Words that can follow a table name without being its alias: in "Konto LEFT JOIN Buchung", LEFT
// must not be taken for an alias of Konto.
bool schluesselwort(const QString& g)
{
    static const QSet<QString> w{QStringLiteral("ON"), QStringLiteral("INNER"), QStringLiteral("LEFT"),
        QStringLiteral("RIGHT"), QStringLiteral("FULL"), QStringLiteral("CROSS"), QStringLiteral("JOIN"),
        QStringLiteral("NATURAL"), QStringLiteral("OUTER"), QStringLiteral("WHERE"), QStringLiteral("USING"),
        QStringLiteral("INDEXED"), QStringLiteral("NOT"), QStringLiteral("ORDER"), QStringLiteral("GROUP"),
        QStringLiteral("LIMIT"), QStringLiteral("HAVING"), QStringLiteral("UNION"), QStringLiteral("AS")};
    return w.contains(g);
}

} // namespace

// Decides on the tokens but splices into the original text, so apart from the inserted keys the
// statement stays as written. nullopt means that no keys can be added.
std::optional<SchluesselSql> schluesselEinfuegen(const QString& sql)
{
    const QList<Token> t = zerlegen(sql);
    int s = -1;
    for (int i = 0; i < t.size(); ++i)
        if (t[i].tiefe == 0 && t[i].gross == QLatin1String("SELECT")) { s = i; break; }
    // SELECT must be the very first token: a leading WITH gives s > 0, and a text without a SELECT
    // at depth 0 gives -1.
    if (s != 0) return std::nullopt;
    static const QSet<QString> mengen{QStringLiteral("UNION"), QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT"),
        QStringLiteral("GROUP"), QStringLiteral("HAVING"), QStringLiteral("DISTINCT"), QStringLiteral("WINDOW"),
        QStringLiteral("VALUES")};
    static const QSet<QString> aggregate{QStringLiteral("SUM"), QStringLiteral("COUNT"), QStringLiteral("MIN"),
        QStringLiteral("MAX"), QStringLiteral("AVG"), QStringLiteral("TOTAL"), QStringLiteral("GROUP_CONCAT"),
        QStringLiteral("FIRST"), QStringLiteral("LAST"), QStringLiteral("STDEV"), QStringLiteral("VAR")};
    int f = -1;
    for (int i = s + 1; i < t.size(); ++i) {
        // Words inside parentheses don't count here, so a GROUP BY in a subquery of the WHERE
        // clause does not rule out the outer query.
        if (t[i].tiefe != 0) continue;
        if (mengen.contains(t[i].gross)) return std::nullopt;
        if (f < 0 && t[i].gross == QLatin1String("FROM")) f = i;
    }
    if (f < 0) return std::nullopt;
    // An aggregate folds many rows into one even without GROUP BY, and no single rowid would stand
    // for that row. The depth is ignored on purpose of nesting: Round(Sum(x)) is found too.
    for (int i = s + 1; i + 1 < f; ++i)
        if (t[i].name && t[i + 1].text == QLatin1String("(")
            && (aggregate.contains(t[i].gross) || t[i].gross.startsWith(QLatin1String("JET_SUM"))
                || t[i].gross.contains(QLatin1String("SUMME"))))
            return std::nullopt;
    // e is the end of the FROM clause: the first WHERE, ORDER or LIMIT at depth 0, or the end of
    // the tokens.
    int e = int(t.size());
    for (int i = f + 1; i < t.size(); ++i) {
        if (t[i].tiefe == 0
            && (t[i].gross == QLatin1String("WHERE") || t[i].gross == QLatin1String("ORDER")
                || t[i].gross == QLatin1String("LIMIT"))) {
            e = i;
            break;
        }
    }

    SchluesselSql r;
    QStringList qualifizierer;
    // In "(A INNER JOIN B ON (A.x = f(B.y, 1))) LEFT JOIN C" the first parenthesis pushes true,
    // those of the condition and of f push false. The comma in f is therefore skipped, while the
    // JOIN before C counts again.
    QList<bool> stapel;   // per open parenthesis: part of the join structure
    // True while a table must come next: after FROM, a comma or a JOIN.
    bool erwarte = true;
    auto strukturell = [&] {
        for (bool b : stapel)
            if (!b) return false;
        return true;
    };
    for (int i = f + 1; i < e; ++i) {
        const Token& tk = t[i];
        if (erwarte) {
            if (tk.text == QLatin1String("(")) {
                if (i + 1 < e && t[i + 1].gross == QLatin1String("SELECT")) return std::nullopt;
                stapel << true;
                continue;
            }
            if (!tk.name || schluesselwort(tk.gross)) return std::nullopt;
            QString roh = tk.text;
            QString tabelle = ohneQuotes(tk.text);
            // With a schema prefix the qualifier keeps both parts, while the table list gets just
            // the last one.
            if (i + 2 < e && t[i + 1].text == QLatin1String(".") && t[i + 2].name) {
                roh += QLatin1Char('.') + t[i + 2].text;
                tabelle = ohneQuotes(t[i + 2].text);
                i += 2;
            }
            if (i + 1 < e && t[i + 1].text == QLatin1String("(")) return std::nullopt;   // table function
            QString alias;
            if (i + 2 < e && t[i + 1].gross == QLatin1String("AS") && t[i + 2].name) {
                alias = t[i + 2].text;
                i += 2;
            } else if (i + 1 < e && t[i + 1].name && !schluesselwort(t[i + 1].gross)) {
                alias = t[i + 1].text;
                i += 1;
            }
            r.tabellen << tabelle;
            // Once a table has an alias, SQLite knows it by that alone, so the alias goes before
            // .rowid, with its quotes. Both lists grow together: entry i belongs to column __k<i>.
            qualifizierer << (alias.isEmpty() ? roh : alias);
            erwarte = false;
            continue;
        }
        if (tk.text == QLatin1String("(")) { stapel << false; continue; }
        if (tk.text == QLatin1String(")")) { if (!stapel.isEmpty()) stapel.removeLast(); continue; }
        if (!strukturell()) continue;
        if (tk.text == QLatin1String(",") || tk.gross == QLatin1String("JOIN")) erwarte = true;
    }
    // A FROM clause that breaks off after a comma or JOIN still expects a table.
    if (r.tabellen.isEmpty() || erwarte) return std::nullopt;

    int einfuegen = t[s].ende;
    // ALL has to stay directly behind SELECT, so the keys go after it.
    if (s + 1 < t.size() && t[s + 1].gross == QLatin1String("ALL")) einfuegen = t[s + 1].ende;
    QString schluessel;
    // "SELECT a FROM Konto k" becomes "SELECT k.rowid AS "__k0", a FROM Konto k". In an outer join
    // the key is NULL where its table has no matching row.
    for (int i = 0; i < qualifizierer.size(); ++i)
        schluessel += QStringLiteral(" %1.rowid AS \"__k%2\",").arg(qualifizierer[i]).arg(i);
    r.sql = sql.left(einfuegen) + schluessel + sql.mid(einfuegen);
    // The same columns and joins, cut off before WHERE, ORDER or LIMIT; without any of these it
    // equals r.sql.
    r.zeilenSql = e < t.size() ? sql.left(einfuegen) + schluessel + sql.mid(einfuegen, t[e].anfang - einfuegen) : r.sql;
    return r;
}

} // namespace db::detail
