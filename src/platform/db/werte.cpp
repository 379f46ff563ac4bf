// Values between QVariant and SQLite's storage, by the field types of the old engine.
#include "platform/db/intern.h"
#include "platform/db/dao.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <cerrno>
#include <cmath>

#include "platform/vb/currency.h"
#include "platform/vb/laufzeitfehler.h"

namespace db::detail {

// An empty string is a value, not Null; only a QVariant without any type counts.
bool istNull(const QVariant& v) { return !v.isValid(); }

// By its digits: every date field of every row comes this way.
QDate tagAusZiffern(const char* z, int n)
{
    // The length is tested first, so that the fixed positions below lie inside the text.
    if (n != 10 || z[4] != '-' || z[7] != '-') return {};
    int w[8], j = 0;
    // The positions leave out the two dashes: "2024-03-15" fills w with 2 0 2 4 0 3 1 5, which
    // makes year 2024, month 3, day 15.
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (z[i] < '0' || z[i] > '9') return {};
        w[j++] = z[i] - '0';
    }
    // A day that does not exist, such as "2024-02-30", gives an invalid QDate, which the caller
    // has to test for.
    return QDate(w[0] * 1000 + w[1] * 100 + w[2] * 10 + w[3], w[4] * 10 + w[5], w[6] * 10 + w[7]);
}

namespace {

QVariant geld(double d)
{
    // A bound of the currency is stored as the double nearest to it, just beyond it: it reads back
    // as the bound.
    if (d == vb::Currency::Max.toDouble()) return QVariant::fromValue(vb::Currency::Max);
    if (d == vb::Currency::Min.toDouble()) return QVariant::fromValue(vb::Currency::Min);
    return QVariant::fromValue(vb::Currency::fromDouble(d));
}

// Currency is a type of our own and has no QMetaType constant to switch on, so it is asked for
// before any switch over typeId().
bool istGeld(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<vb::Currency>();
}

double geldAlsDouble(const QVariant& v)
{
    return v.value<vb::Currency>().toDouble();
}

// Gives a QDate for a plain day, a QDateTime for a day with a time, and otherwise the text
// unchanged. Callers recognise a failure by the type of the result.
QVariant datumAusText(const QString& s)
{
    if (s.size() == 10) {
        const QDate d = QDate::fromString(s, Qt::ISODate);
        if (d.isValid()) return d;
    }
    QDateTime dt = QDateTime::fromString(s, Qt::ISODate);
    if (!dt.isValid()) dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (dt.isValid()) return dt;
    return s;
}

QString datumAlsText(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
    const QDateTime dt = v.toDateTime();
    // Midnight is stored as the day alone, so a QDateTime of 2024-03-15 00:00 reads back as a
    // QDate. With 08:30 it becomes "2024-03-15T08:30:00"; fractions of a second are dropped.
    if (dt.time() == QTime(0, 0)) return dt.date().toString(Qt::ISODate);
    return dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// Must stay noreturn: the date case of wertFuerFeld ends with this call and would otherwise run on
// into the text case.
[[noreturn]] void konvertierungsFehler() { throw Fehler(3421); }

} // namespace

// The declared type decides first. A value whose storage does not fit it, such as text in a number
// column, leaves the first switch and is returned by its storage class in the second.
QVariant wertLesen(sqlite3_stmt* st, int i, int jetTyp)
{
    // Asked before any column is read as text or number, since SQLite leaves the type undefined
    // after such a conversion.
    const int art = sqlite3_column_type(st, i);
    // Null stays Null, also for a Yes/No field: an outer join or a subquery without a row has no
    // value, and a stored Yes/No field is never Null.
    if (art == SQLITE_NULL) return QVariant();
    switch (jetTyp) {
    case dbBoolean:
        // Any number but 0 is True, so both the -1 written by wertBinden and a 1 from elsewhere
        // read the same.
        return QVariant(sqlite3_column_int64(st, i) != 0);
    case dbByte:
    case dbInteger:
    case dbLong:
        // A stored fraction is cut off, not rounded: 2.9 reads as 2.
        if (art == SQLITE_INTEGER || art == SQLITE_FLOAT) return QVariant(int(sqlite3_column_int64(st, i)));
        break;
    case dbCurrency:
        if (art == SQLITE_INTEGER || art == SQLITE_FLOAT) return geld(sqlite3_column_double(st, i));
        break;
    case dbSingle:
        if (art == SQLITE_INTEGER || art == SQLITE_FLOAT) return QVariant(float(sqlite3_column_double(st, i)));
        break;
    case dbDouble:
        if (art == SQLITE_INTEGER || art == SQLITE_FLOAT) return QVariant(sqlite3_column_double(st, i));
        break;
    case dbDate:
        if (art == SQLITE_TEXT) {
            // The quick way handles a plain day; text with a time or in another form goes on to
            // datumAusText.
            const QDate tag = tagAusZiffern(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
            if (tag.isValid()) return tag;
            return datumAusText(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                                  sqlite3_column_bytes(st, i)));
        }
        break;
    case dbText:
    case dbMemo:
        // Whatever is stored comes back as text here: a number 12 in a text field reads as "12".
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                 sqlite3_column_bytes(st, i));
    default:
        break;
    }
    switch (art) {
    case SQLITE_INTEGER: {
        const qint64 n = sqlite3_column_int64(st, i);
        // Whole numbers stay int as far as they fit; 3000000000 lies beyond INT_MAX and becomes a
        // double.
        if (n >= INT_MIN && n <= INT_MAX) return QVariant(int(n));
        return QVariant(double(n));
    }
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_BLOB:
        // The bytes are copied, because SQLite's own buffer lasts only until the next step or
        // conversion.
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                 sqlite3_column_bytes(st, i));
    }
}

// Positions count from 1, as SQLite numbers its parameters. The type of the value alone decides
// how it is stored; fitting it to a field is the work of wertFuerFeld.
void wertBinden(sqlite3_stmt* st, int p, const QVariant& v)
{
    if (!v.isValid()) {
        sqlite3_bind_null(st, p);
        return;
    }
    // Before the switch, as a Currency would otherwise reach the default case and be bound as
    // text.
    if (istGeld(v)) {
        sqlite3_bind_double(st, p, geldAlsDouble(v));
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        // True is stored as -1, the value the old engine used, so that comparisons with -1 in SQL
        // still hold.
        sqlite3_bind_int(st, p, v.toBool() ? -1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(st, p, v.toLongLong());
        break;
    case QMetaType::Float:
    case QMetaType::Double:
        sqlite3_bind_double(st, p, v.toDouble());
        break;
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const QByteArray t = datumAlsText(v).toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy; t is gone at the end of this block,
        // long before the statement runs.
        sqlite3_bind_text(st, p, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, p, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(st, p, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

// Brings a value into the form a field of this type holds. What cannot be converted raises 3421, a
// whole number outside the field's range 3349; Null stays Null except for Yes/No, where it becomes
// False.
QVariant wertFuerFeld(const QVariant& v, int jetTyp)
{
    if (!v.isValid()) return jetTyp == dbBoolean ? QVariant(false) : QVariant();
    const bool text = v.typeId() == QMetaType::QString;
    // The one way to a number for all numeric types. True counts as -1, as in wertBinden.
    auto zahl = [&](bool* ok) -> double {
        if (istGeld(v)) { *ok = true; return geldAlsDouble(v); }
        if (v.typeId() == QMetaType::Bool) { *ok = true; return v.toBool() ? -1 : 0; }
        if (text) {
            QString s = v.toString().trimmed();
            // A decimal comma is accepted: "12,5" gives 12.5. "1.234,50" has two points after this
            // and fails, as does an empty text.
            s.replace(QLatin1Char(','), QLatin1Char('.'));
            return s.toDouble(ok);
        }
        return v.toDouble(ok);
    };
    bool ok = true;
    switch (jetTyp) {
    case dbBoolean:
        if (v.typeId() == QMetaType::Bool) return v;
        if (text) {
            // Words first, in English and German; other text must be a number, so "-1" is True,
            // "0" is False and "ja" raises 3421.
            const QString s = v.toString().trimmed().toLower();
            if (s == QLatin1String("true") || s == QLatin1String("wahr")) return true;
            if (s == QLatin1String("false") || s == QLatin1String("falsch")) return false;
        }
        { const double d = zahl(&ok); if (!ok) konvertierungsFehler(); return d != 0; }
    case dbByte:
    case dbInteger:
    case dbLong: {
        const double d = zahl(&ok);
        if (!ok) konvertierungsFehler();
        // 2.5 becomes 2 and 3.5 becomes 4.
        const double r = std::nearbyint(d);   // half to even, as the old runtime rounded
        const double grenze = jetTyp == dbByte ? 255 : jetTyp == dbInteger ? 32767 : 2147483647.0;
        const double unten = jetTyp == dbByte ? 0 : jetTyp == dbInteger ? -32768 : -2147483648.0;
        // Tested after rounding: for a byte 255.4 still fits as 255, while 255.5 becomes 256 and
        // is refused.
        if (r > grenze || r < unten) throw Fehler(3349);
        return int(r);
    }
    case dbCurrency:
        // Passed on as it is, without the detour through a double.
        if (istGeld(v)) return v;
        { const double d = zahl(&ok); if (!ok) konvertierungsFehler(); return geld(d); }
    case dbSingle:
        { const double d = zahl(&ok); if (!ok) konvertierungsFehler(); return float(d); }
    case dbDouble:
        { const double d = zahl(&ok); if (!ok) konvertierungsFehler(); return d; }
    case dbDate:
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) return v;
        if (text) {
            // datumAusText hands back the text itself when it is no date, hence the test of the
            // type.
            const QVariant d = datumAusText(v.toString().trimmed());
            if (d.typeId() == QMetaType::QDate || d.typeId() == QMetaType::QDateTime) return d;
            // The German way of writing a day, with or without leading zeros: "5.3.2024".
            const QDate g = QDate::fromString(v.toString().trimmed(), QStringLiteral("d.M.yyyy"));
            if (g.isValid()) return g;
        }
        konvertierungsFehler();
    case dbText:
    case dbMemo:
        if (text) return v;
        if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
        if (istGeld(v)) return QString::number(geldAlsDouble(v));
        // The same text wertBinden would store for the date.
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) return datumAlsText(v);
        return v.toString();
    default:
        return v;
    }
}

// Maps a column's declared type to a field type by how the declaration begins. A column that
// stands for the rowid is a dbLong whatever its declaration says.
int typAusDeklaration(const QString& deklaration, int* groesse, bool rowidAlias)
{
    const QString d = deklaration.trimmed().toUpper();
    *groesse = 0;
    auto beginnt = [&](const char* s) { return d.startsWith(QLatin1String(s)); };
    // Remains for a declaration that no prefix below matches, such as "VARCHAR(30)" or an empty
    // one.
    int typ = dbText;
    // The order of the tests matters: LONGTEXT and LONGBINARY have to come before LONG, and FLOAT4
    // before FLOAT, since the shorter prefix would match them too.
    if (rowidAlias || beginnt("COUNTER") || beginnt("AUTOINCREMENT")) typ = dbLong;
    else if (beginnt("BIT") || beginnt("YESNO") || beginnt("BOOL") || beginnt("LOGICAL")) typ = dbBoolean;
    else if (beginnt("BYTE") || beginnt("TINYINT")) typ = dbByte;
    else if (beginnt("SHORT") || beginnt("SMALLINT")) typ = dbInteger;
    else if (beginnt("LONGTEXT") || beginnt("MEMO") || beginnt("NOTE")) typ = dbMemo;
    else if (beginnt("LONGBINARY") || beginnt("BLOB") || beginnt("OLEOBJECT") || beginnt("IMAGE")) typ = dbLongBinary;
    else if (beginnt("LONG") || beginnt("INT")) typ = dbLong;
    else if (beginnt("CURRENCY") || beginnt("MONEY")) typ = dbCurrency;
    else if (beginnt("SINGLE") || beginnt("FLOAT4")) typ = dbSingle;
    else if (beginnt("DOUBLE") || beginnt("FLOAT") || beginnt("REAL") || beginnt("NUMBER") || beginnt("NUMERIC"))
        typ = dbDouble;
    else if (beginnt("DATE") || beginnt("TIME")) typ = dbDate;
    else if (beginnt("BINARY") || beginnt("VARBINARY")) typ = dbBinary;
    if (typ == dbText || typ == dbBinary) {
        // "VARCHAR(30)" gives 30; without a number in brackets the size is 255.
        static const QRegularExpression re(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
        const auto m = re.match(d);
        *groesse = m.hasMatch() ? m.captured(1).toInt() : 255;
    } else {
        *groesse = typGroesse(typ);
    }
    return typ;
}

// Storage size in bytes; 0 for types without a fixed one, whose length typAusDeklaration or
// CreateField sets where it applies.
int typGroesse(int jetTyp)
{
    switch (jetTyp) {
    case dbBoolean: case dbByte: return 1;
    case dbInteger: return 2;
    case dbLong: case dbSingle: return 4;
    case dbCurrency: case dbDouble: case dbDate: return 8;
    default: return 0;
    }
}

// Quotes inside the name are doubled, so a"b becomes "a""b" and cannot end the name early.
QString quoteName(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// ---- statements ------------------------------------------------------------------------------

Anweisung::Anweisung(sqlite3* con, const QString& sql) : m_con(con)
{
    const QByteArray t = sql.toUtf8();
    const char* rest = nullptr;
    // SQLite compiles the first statement only and points rest at whatever follows it.
    const int rc = sqlite3_prepare_v2(con, t.constData(), int(t.size()), &m_st, &rest);
    if (rc != SQLITE_OK) sqliteFehler(con, rc, sql);
    if (rest && *rest) {
        const QByteArray r = QByteArray(rest).trimmed();
        if (!r.isEmpty() && r != ";") {
            // Finalized by hand: a constructor that throws never reaches the destructor.
            sqlite3_finalize(m_st);
            m_st = nullptr;
            throw Fehler(3142);
        }
    }
    if (!m_st) throw Fehler(3075, sql);   // only blanks or a comment
}

namespace {

// Prepared statements kept per connection, most recently returned last.
struct Vorrat {
    // Guards the table below, which all threads share; statements are prepared and finalized
    // outside it.
    QMutex sperre;
    // A connection has an entry from anweisungenAnmelden to anweisungenVerwerfen. That the entry
    // exists, even empty, is how freigeben knows the connection is still open.
    QHash<sqlite3*, QList<QPair<QByteArray, sqlite3_stmt*>>> frei;
};

Vorrat& vorrat()
{
    static Vorrat v;
    return v;
}

// When a 49th statement comes back to a connection, the one that has lain there longest is
// finalized.
constexpr int kVorratJeVerbindung = 48;

} // namespace

// Takes a prepared statement with exactly this text out of the stock, or prepares a new one. While
// in use it is not in the stock, so two users of the same SQL at once each get their own.
Anweisung Anweisung::wiederverwendet(sqlite3* con, const QString& sql)
{
    QByteArray text = sql.toUtf8();
    {
        Vorrat& v = vorrat();
        QMutexLocker l(&v.sperre);
        auto it = v.frei.find(con);
        if (it != v.frei.end()) {
            auto& liste = *it;
            for (qsizetype i = liste.size() - 1; i >= 0; --i) {
                if (liste[i].first != text) continue;
                Anweisung a;
                a.m_con = con;
                a.m_st = liste[i].second;
                // The text kept here marks the statement as one that freigeben puts back instead
                // of finalizing.
                a.m_vorrat = std::move(text);
                liste.removeAt(i);
                return a;
            }
        }
    }
    Anweisung a(con, sql);
    a.m_vorrat = std::move(text);
    return a;
}

// Ends the use of the statement: back into the stock when m_vorrat holds its text, otherwise
// finalized. A second call does nothing, since m_st is null by then.
void Anweisung::freigeben()
{
    if (!m_st) return;
    if (!m_vorrat.isEmpty()) {
        // Reset before it is put away: a statement halfway through its rows would keep its read
        // lock on the file, and old bindings would reach the next user.
        sqlite3_reset(m_st);
        sqlite3_clear_bindings(m_st);
        Vorrat& v = vorrat();
        QMutexLocker l(&v.sperre);
        auto it = v.frei.find(m_con);
        if (it == v.frei.end()) {
            // Its database was closed meanwhile: kept, the statement would keep the closed
            // connection and its page cache alive for the rest of the run.
            l.unlock();
            sqlite3_finalize(m_st);
            m_st = nullptr;
            m_vorrat.clear();
            return;
        }
        auto& liste = *it;
        liste.append(qMakePair(std::move(m_vorrat), m_st));
        // The new one has gone to the end, so the first is the one unused for longest. It is
        // finalized after the lock is released.
        sqlite3_stmt* alt = liste.size() > kVorratJeVerbindung ? liste.takeFirst().second : nullptr;
        l.unlock();
        if (alt) sqlite3_finalize(alt);
    } else {
        sqlite3_finalize(m_st);
    }
    m_st = nullptr;
}

void Anweisung::verwerfen()
{
    // Without its text the statement no longer belongs to the stock, and freigeben finalizes it.
    m_vorrat.clear();
    freigeben();
}

// To be called once after opening. Without an entry, freigeben finalizes each statement instead of
// keeping it.
void anweisungenAnmelden(sqlite3* con)
{
    Vorrat& v = vorrat();
    QMutexLocker l(&v.sperre);
    v.frei.insert(con, {});
}

void anweisungenVerwerfen(sqlite3* con)
{
    QList<QPair<QByteArray, sqlite3_stmt*>> liste;
    {
        Vorrat& v = vorrat();
        QMutexLocker l(&v.sperre);
        // take() removes the entry as well, so a statement still in use now is finalized when it
        // is released, not stored for a closed connection.
        liste = v.frei.take(con);
    }
    for (const auto& [text, st] : liste) sqlite3_finalize(st);
}

Anweisung::~Anweisung() { freigeben(); }

Anweisung& Anweisung::operator=(Anweisung&& o) noexcept
{
    if (this != &o) {
        // The statement held so far is released first, or it would be lost when m_st is
        // overwritten.
        freigeben();
        m_st = o.m_st;
        m_con = o.m_con;
        m_vorrat = std::move(o.m_vorrat);
        // Leaves the source empty, so that its destructor does not release the same statement
        // again.
        o.m_st = nullptr;
    }
    return *this;
}

bool Anweisung::schritt()
{
    const int rc = sqlite3_step(m_st);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Ends the failed run and frees its locks before the error is thrown; sqliteFehler does not
    // return.
    sqlite3_reset(m_st);
    sqliteFehler(m_con, rc);
}

void Anweisung::zuruecksetzen()
{
    if (m_st) {
        sqlite3_reset(m_st);
        // A reset alone keeps the bound values; cleared, a parameter that is not bound again is
        // Null.
        sqlite3_clear_bindings(m_st);
    }
}

// Turns an SQLite error into the old engine's error number and always throws. An error of our own
// behind the message goes first, then the result code, then the wording of the message.
void sqliteFehler(sqlite3* con, int rc, const QString& kontext)
{
    const int ext = con ? sqlite3_extended_errcode(con) : rc;
    const QString msg = con ? QString::fromUtf8(sqlite3_errmsg(con)) : QString::fromUtf8(sqlite3_errstr(rc));
    if (con)
        if (auto f = eigenerFehler(sqlite3_errmsg(con))) throw *f;
    // The low byte is the primary code: 2067, a violated UNIQUE, gives 19, SQLITE_CONSTRAINT. The
    // finer code in ext then tells the constraints apart.
    switch (rc & 0xFF) {
    case SQLITE_CONSTRAINT:
        if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY || ext == SQLITE_CONSTRAINT_ROWID)
            throw Fehler(3022);
        if (ext == SQLITE_CONSTRAINT_NOTNULL) {
            // The message ends in table and column: from "… failed: Kunden.Name" this takes
            // "Name".
            QString feld = msg.section(QLatin1Char('.'), -1);
            throw Fehler(3314, feld);
        }
        if (ext == SQLITE_CONSTRAINT_CHECK && msg.contains(QLatin1String("length("), Qt::CaseInsensitive))
            throw Fehler(3163);
        throw Fehler(3000, QStringLiteral("SQLite %1").arg(ext));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw schreibsperreFehler(con);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        throw Fehler(3049, kontext);
    case SQLITE_READONLY:
        throw Fehler(3027);
    case SQLITE_PERM:
        throw Fehler(3051, kontext);
    case SQLITE_CANTOPEN: {
        const int e = con ? sqlite3_system_errno(con) : 0;
        // A journal file of the database that a link or a pipe took the place of since it was
        // opened: named, not an empty "nicht gefunden".
        if (const char* datei = con ? sqlite3_db_filename(con, "main") : nullptr; datei && *datei)
            nebendateienPruefen(QFile::decodeName(datei));
        // a file or folder the user may not write is there, not "nicht gefunden"
        throw Fehler(e == EACCES || e == EPERM || e == EROFS ? 3051 : 3024, kontext);
    }
    case SQLITE_FULL:
        throw Fehler(3026);
    case SQLITE_TOOBIG:
        // a text or value beyond what a value may hold: the runtime's own error
        throw Fehler(vb::ZeichenfolgenspeicherVoll, vb::fehlertext(vb::ZeichenfolgenspeicherVoll), true);
    default:
        break;
    }
    // These errors share SQLite's general code, so only the wording tells them apart. The prefix
    // is 15 characters long; what follows is the table's name.
    if (msg.startsWith(QLatin1String("no such table: "))) throw Fehler(3078, msg.mid(15));
    // The old engine took an unknown name for a parameter without a value, hence its error for one
    // missing parameter.
    if (msg.startsWith(QLatin1String("no such column: "))) throw Fehler(3061, QStringLiteral("1"));
    if (msg.contains(QLatin1String("syntax error"))) throw Fehler(3075, kontext);
    if (msg.startsWith(QLatin1String("table ")) && msg.endsWith(QLatin1String("already exists")))
        throw Fehler(3010, msg.section(QLatin1Char(' '), 1, 1));
    // The user reads German: the engine's own English text is left out, its code kept.
    throw Fehler(3000, QStringLiteral("SQLite %1").arg(ext));
}

} // namespace db::detail
