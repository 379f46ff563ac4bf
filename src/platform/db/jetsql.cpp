// The quoting helper, the schema read from a connection and the mapping of our SQLite errors.

#include "platform/db/jetsql.h"
#include "platform/vb/currency.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QTime>
#include <cmath>
#include <QRegularExpression>
#include <sqlite3.h>

namespace db::sql {

// Turns values into SQL literal text, translates SQLite error messages into Fehler numbers, and
// answers schema questions for one connection. The three parts share no state. literal() and
// jetFehler() work from their arguments alone, while SqliteSchema reads the catalogue on first
// demand and then answers from caches keyed by case-folded names. These caches do not notice DDL,
// so after a schema change vergessen() has to run before the next lookup.
QString literal(const QVariant& wert)
{
    if (!wert.isValid()) return QStringLiteral("Null");
    switch (wert.typeId()) {
    case QMetaType::Bool: return wert.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::UChar: case QMetaType::SChar:
        return QString::number(wert.toLongLong());
    case QMetaType::Double: case QMetaType::Float: {
        const double d = wert.toDouble();
        // Infinity and NaN have no literal form, so they become Null like an invalid variant.
        if (!std::isfinite(d)) return QStringLiteral("Null");
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is written as 0.3.
        // QString::number ignores the locale, so the decimal separator is a point.
        return QString::number(d, 'g', 15);
    }
    case QMetaType::QTime: {
        const QTime t = wert.toTime();
        return t.isValid() ? '#' + t.toString(QStringLiteral("HH:mm:ss")) + '#' : QStringLiteral("Null");
    }
    case QMetaType::QDate: {
        const QDate d = wert.toDate();
        if (!d.isValid()) return QStringLiteral("Null");
        // Month comes before day, whatever the locale: 5 March 2024 gives #3-5-2024#.
        return QStringLiteral("#%1-%2-%3#").arg(d.month()).arg(d.day()).arg(d.year());
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = wert.toDateTime();
        if (!dt.isValid()) return QStringLiteral("Null");
        const QDate d = dt.date();
        QString s = QStringLiteral("#%1-%2-%3").arg(d.month()).arg(d.day()).arg(d.year());
        // Midnight counts as a pure date and gets no time part; 08:30 on 5 March 2024 gives
        // #3-5-2024 08:30:00#. Milliseconds are dropped.
        if (dt.time() != QTime(0, 0)) s += ' ' + dt.time().toString(QStringLiteral("HH:mm:ss"));
        return s + '#';
    }
    default:
        break;
    }
    // A type registered at run time has no constant id for a case label, so it is compared here.
    // This must stay ahead of the text fallback, which would put the amount in quotes.
    if (wert.metaType() == QMetaType::fromType<vb::Currency>()) return wert.value<vb::Currency>().toInvariantString();
    QString t = wert.toString();
    // Doubling keeps an apostrophe from ending the literal: O'Neil becomes 'O''Neil'.
    t.replace('\'', QLatin1String("''"));
    return '\'' + t + '\'';
}

// Matches the message text by prefix or pattern, and the first hit wins; nullopt means that no
// rule applied. feld may be null and is written only for the length check and NOT NULL cases,
// otherwise it keeps its old content.
std::optional<Fehler> jetFehler(const char* sqliteMeldung, QString* feld)
{
    if (!sqliteMeldung) return std::nullopt;
    const QString m = QString::fromUtf8(sqliteMeldung);
    // Built with an empty field name, this is the part shared by all length checks. What follows
    // it in the message is taken as the field, so laengenpruefung() has to put the name last.
    static const QString pruefung = QStringLiteral("CHECK constraint failed: ") + laengenpruefung(QString());
    if (m.startsWith(pruefung)) {
        const QString f = m.mid(pruefung.size());
        if (feld) *feld = f;
        return Fehler(3163);
    }
    // errors raised by the Jet functions: "jet:<number>:<text>"
    if (m.startsWith(QLatin1String("jet:"))) {
        // The search starts behind "jet:", so "jet:13:Text" gives d = 6, number 13 and text
        // "Text". Later colons stay in the text. With no digits between the colons d is 4, and the
        // message falls through to the rules below.
        const int d = m.indexOf(':', 4);
        if (d > 4) return Fehler(m.mid(4, d - 4).toInt(), m.mid(d + 1), true);
    }
    // Returns the trimmed rest after the prefix. An empty rest still counts as a match, because
    // callers test the optional and not the string.
    auto nach = [&](const char* vorn) -> std::optional<QString> {
        const QString v = QString::fromLatin1(vorn);
        if (!m.startsWith(v)) return std::nullopt;
        return m.mid(v.size()).trimmed();
    };
    if (nach("UNIQUE constraint failed:") || nach("PRIMARY KEY must be unique")) return Fehler(3022);
    if (auto f = nach("NOT NULL constraint failed:")) {
        // SQLite reports table.column; the last section keeps only the column, so "Kunden.Ort"
        // gives "Ort".
        const QString name = f->section('.', -1);
        if (feld) *feld = name;
        return Fehler(3314, name);
    }
    if (auto t = nach("no such table:")) return Fehler(3078, t->section('.', -1));
    // The unknown name is not passed on: it is reported as one missing parameter, hence the fixed
    // "1".
    if (nach("no such column:")) return Fehler(3061, QStringLiteral("1"));
    static const QRegularExpression besteht(QStringLiteral(R"re(^(table|index) "?([^"]+)"? already exists)re"));
    if (auto b = besteht.match(m); b.hasMatch()) {
        if (b.captured(1) == QLatin1String("table")) return Fehler(3010, b.captured(2));
        const QString index = b.captured(2);
        // Index names are expected as table.index: "Kunden.Nr" splits into Kunden and Nr, and
        // further dots stay with the index part. The two-argument arg() substitutes in one pass,
        // so a percent sign in the table name is not taken for a placeholder.
        return Fehler(3375, QStringLiteral("Die Tabelle '%1' hat bereits einen Index namens '%2'.").arg(index.section('.', 0, 0), index.section('.', 1)), true);
    }
    static const QRegularExpression ohneFeld(QStringLiteral(R"re(^table "?[^"]+"? has no column named (.+)$)re"));
    if (auto o = ohneFeld.match(m); o.hasMatch()) return Fehler(3127, o.captured(1));
    if (auto f = nach("ambiguous column name:"))
        return Fehler(3079, QStringLiteral("Das Feld '%1' kann sich auf mehr als eine Tabelle der FROM-Klausel der SQL-Anweisung beziehen.").arg(*f), true);
    // An aggregate in WHERE: the engine's own names (jet_sum) stay out of the message.
    if (auto f = nach("misuse of aggregate function")) {
        // "jet_sum()" is cut at the parenthesis to "jet_sum", then to "sum", and shown as "Sum".
        QString name = f->section('(', 0, 0);
        if (name.startsWith(QLatin1String("jet_"))) name = name.mid(4);
        if (!name.isEmpty()) name[0] = name[0].toUpper();
        return Fehler(3096, QStringLiteral("Eine Aggregatfunktion (%1) kann nicht in einer WHERE-Klausel verwendet werden.").arg(name), true);
    }
    if (auto f = nach("no such function:"))
        return Fehler(3085, QStringLiteral("Undefinierte Funktion '%1' in Ausdruck.").arg(*f), true);
    return std::nullopt;
}

// ---- SqliteSchema ----

struct SqliteSchema::Daten {
    // Borrowed: the destructor does not close it, so the connection must stay open as long as
    // lookups can still reach it.
    sqlite3* db = nullptr;
    mutable QHash<QString, QString> tabellen; // folded name -> stored name
    // A separate flag, since an empty map may also mean a database without tables.
    mutable bool tabellenGelesen = false;
    // Keyed by folded table name; an empty list is a valid entry and also stands for an unknown
    // table.
    mutable QHash<QString, QList<Schemafeld>> felder;
    mutable QHash<QString, QSet<QString>> indexAnfaenge; // folded table -> folded leading columns
};

SqliteSchema::SqliteSchema(sqlite3* verbindung) : d(std::make_unique<Daten>()) { d->db = verbindung; }
// Defined here because unique_ptr needs the complete Daten type to delete it.
SqliteSchema::~SqliteSchema() = default;

void SqliteSchema::vergessen()
{
    d->tabellen.clear();
    d->tabellenGelesen = false;
    d->felder.clear();
    d->indexAnfaenge.clear();
}

// Finds the stored spelling of a table or view regardless of case; an unknown name gives an empty
// string.
QString SqliteSchema::tabellenname(const QString& name) const
{
    if (!d->tabellenGelesen) {
        // Set before the query, so a failed read is not repeated on each call but holds until
        // vergessen().
        d->tabellenGelesen = true;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(d->db, "SELECT name FROM sqlite_master WHERE type IN ('table','view')", -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                const QString n = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
                d->tabellen.insert(n.toCaseFolded(), n);
            }
        }
        sqlite3_finalize(st);
    }
    return d->tabellen.value(name.toCaseFolded());
}

// Sorts a declared type by its beginning or content, so lengths do not matter: VARCHAR(20) is
// text. Whatever no rule catches counts as a number.
static Feldart artAusTyp(const QString& deklariert)
{
    const QString t = deklariert.toUpper();
    if (t.startsWith(QLatin1String("TEXT")) || t.startsWith(QLatin1String("LONGTEXT")) || t.contains(QLatin1String("CHAR")))
        return Feldart::Text;
    if (t.startsWith(QLatin1String("DATETIME"))) return Feldart::Datum;
    // View columns computed from an expression can have no declared type, so empty means unknown
    // and must not reach the numeric default.
    if (t.isEmpty() || t.startsWith(QLatin1String("LONGBINARY")) || t.contains(QLatin1String("BLOB"))) return Feldart::Unbekannt;
    return Feldart::Zahl;
}

QList<Schemafeld> SqliteSchema::felder(const QString& tabelle) const
{
    const QString schluessel = tabelle.toCaseFolded();
    auto it = d->felder.constFind(schluessel);
    if (it != d->felder.constEnd()) return *it;
    QList<Schemafeld> f;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = "SELECT name, type FROM pragma_table_info(?1)";
    if (sqlite3_prepare_v2(d->db, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
        const QByteArray t = tabelle.toUtf8();
        sqlite3_bind_text(st, 1, t.constData(), t.size(), SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) {
            Schemafeld s;
            s.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            s.typ = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            s.art = artAusTyp(s.typ);
            f << s;
        }
    }
    sqlite3_finalize(st);
    d->felder.insert(schluessel, f);
    return f;
}

// Tells whether feld is the first column of some index on the table; a later position in a
// composite index does not count. An INTEGER PRIMARY KEY that is the rowid has no index of its own
// and gives false.
bool SqliteSchema::indexAnfang(const QString& tabelle, const QString& feld) const
{
    const QString schluessel = tabelle.toCaseFolded();
    auto it = d->indexAnfaenge.constFind(schluessel);
    if (it == d->indexAnfaenge.constEnd()) {
        QSet<QString> spalten;
        sqlite3_stmt* st = nullptr;
        // seqno 0 is the leading column of each index. Its name is NULL when the index starts with
        // an expression, which is why the loop tests the pointer.
        const char* sql = "SELECT ii.name FROM pragma_index_list(?1) AS il, pragma_index_info(il.name) AS ii WHERE ii.seqno = 0";
        if (sqlite3_prepare_v2(d->db, sql, -1, &st, nullptr) == SQLITE_OK) {
            const QByteArray t = tabelle.toUtf8();
            sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            while (sqlite3_step(st) == SQLITE_ROW)
                if (const unsigned char* n = sqlite3_column_text(st, 0))
                    spalten.insert(QString::fromUtf8(reinterpret_cast<const char*>(n)).toCaseFolded());
        }
        sqlite3_finalize(st);
        // Stored even when empty, so a table without indexes is queried only once.
        it = d->indexAnfaenge.insert(schluessel, spalten);
    }
    return it->contains(feld.toCaseFolded());
}

} // namespace db::sql
