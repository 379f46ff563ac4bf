// The SQL functions, aggregates and the collation JET that translated statements call.
// Hot paths (collation, LIKE, +, SUM, Year/Month/Day) work on SQLite's values directly.

#include "platform/db/jetsql.h"

#include "platform/vb/currency.h"
#include "platform/vb/datum.h"
#include "platform/vb/format.h"
#include "platform/vb/konvertierung.h"
#include "platform/vb/laufzeitfehler.h"
#include "platform/vb/zahlenschreibweise.h"
#include "platform/vb/zeichenketten.h"

#include <QDateTime>
#include <QVarLengthArray>
#include <cmath>
#include <cstring>
#include <limits>
#include <sqlite3.h>

namespace db::sql {

namespace {

// ---------------------------------------------------------------- values

QString textVon(sqlite3_value* v)
{
    // The byte count goes along with the pointer, so a text holding a zero character is read whole
    // instead of ending there. A Null gives no pointer and a count of 0, hence an empty string.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// Hands an SQLite value to the runtime's functions in the type they tell apart: 5 becomes an int,
// 3000000000 a 64-bit number, 2.5 a double. Null becomes an invalid QVariant, which ergebnis()
// turns back into Null.
QVariant variantVon(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: {
        const qint64 i = sqlite3_value_int64(v);
        if (i >= INT_MIN && i <= INT_MAX) return QVariant(int(i));
        return QVariant(qlonglong(i));
    }
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT: return QVariant(textVon(v));
    case SQLITE_BLOB:
        return QVariant(QByteArray(reinterpret_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default: return QVariant();
    }
}

// The longest text a value may hold, in bytes.
qint64 laengsterText(sqlite3_context* ctx)
{
    // The argument -1 asks for the connection's limit and leaves it as it is. The limit counts
    // bytes, so callers must compare UTF-8 lengths with it and not numbers of characters.
    return sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1);
}

// Errors travel through SQLite as "jet:<number>:<text>"; jetFehler() reads them back.
void fehler(sqlite3_context* ctx, int nummer, const QString& text)
{
    // The text is put in last, after the number: a "%1" inside a message is then left alone, as no
    // further arg() runs over it.
    const QByteArray b = QStringLiteral("jet:%1:%2").arg(nummer).arg(text).toUtf8();
    sqlite3_result_error(ctx, b.constData(), b.size());
}

// A text longer than a value may hold is the runtime's error, not the engine's own code.
void zuLang(sqlite3_context* ctx)
{
    fehler(ctx, vb::ZeichenfolgenspeicherVoll, vb::fehlertext(vb::ZeichenfolgenspeicherVoll));
}

// Hands over a text as the function's result. The length is checked in UTF-8, where "ä" counts two
// bytes, because that is what SQLite's limit measures; a text over it is reported as the runtime's
// error.
void textErgebnis(sqlite3_context* ctx, const QString& s)
{
    const QByteArray b = s.toUtf8();
    if (b.size() > laengsterText(ctx)) {
        zuLang(ctx);
        return;
    }
    // The byte array ends with this function, so SQLite has to take its own copy
    // (SQLITE_TRANSIENT).
    sqlite3_result_text(ctx, b.constData(), b.size(), SQLITE_TRANSIENT);
}

// Writes a date in one of two lengths: 10 characters for midnight ("2024-03-05"), otherwise 19
// ("2024-03-05T14:30:00"). istIsoDatum() and alsDatumWennIso() know a stored date by these
// lengths, so a change of the form has to be made there too. Fractions of a second are not
// written.
QString isoText(const QDateTime& d)
{
    if (d.time() == QTime(0, 0)) return d.date().toString(QStringLiteral("yyyy-MM-dd"));
    return d.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// The way back from variantVon() for what the runtime's functions return. SQLite has no types for
// dates, booleans or money, so these are stored as ISO text, -1 or 0, and a floating number; a
// type not listed goes out as its text.
void ergebnis(sqlite3_context* ctx, const QVariant& w)
{
    if (!w.isValid()) { sqlite3_result_null(ctx); return; }
    switch (w.typeId()) {
    // True is -1 as in the old engine, not SQLite's 1, so a query that compares the result with -1
    // finds it.
    case QMetaType::Bool: sqlite3_result_int(ctx, w.toBool() ? -1 : 0); return;
    case QMetaType::Int: case QMetaType::Short: case QMetaType::UShort: case QMetaType::UChar: case QMetaType::SChar:
    case QMetaType::LongLong: case QMetaType::UInt:
        sqlite3_result_int64(ctx, w.toLongLong()); return;
    case QMetaType::Double: case QMetaType::Float: sqlite3_result_double(ctx, w.toDouble()); return;
    case QMetaType::QDate: textErgebnis(ctx, w.toDate().toString(QStringLiteral("yyyy-MM-dd"))); return;
    case QMetaType::QDateTime: textErgebnis(ctx, isoText(w.toDateTime())); return;
    case QMetaType::QByteArray: {
        const QByteArray b = w.toByteArray();
        sqlite3_result_blob(ctx, b.constData(), b.size(), SQLITE_TRANSIENT);
        return;
    }
    default: break;
    }
    // Currency is a type of the runtime's own without a constant for the switch above, so it is
    // told by its meta type. Without this step it would end in toString() below.
    if (w.metaType() == QMetaType::fromType<vb::Currency>()) {
        sqlite3_result_double(ctx, w.value<vb::Currency>().toDouble());
        return;
    }
    textErgebnis(ctx, w.toString());
}

void typfehler(sqlite3_context* ctx) { fehler(ctx, 3464, Fehler::text(3464)); }

// The runtime's type mismatch becomes the engine's 3464, the number a query reports for it; other
// runtime errors keep their number and text.
void laufzeitfehler(sqlite3_context* ctx, const vb::Laufzeitfehler& e)
{
    if (e.nummer == vb::TypenUnvertraeglich) typfehler(ctx);
    else fehler(ctx, e.nummer, e.beschreibung);
}

// Runs a function body with the old runtime's errors turned into SQL errors.
template <typename F>
void sicher(sqlite3_context* ctx, F&& f)
{
    // SQLite calls these functions from C code, through which no C++ exception may pass. A body
    // that can throw therefore runs in here, and the error is set as the function's result
    // instead.
    try {
        f();
    } catch (const vb::Laufzeitfehler& e) {
        laufzeitfehler(ctx, e);
    } catch (const Fehler& e) {
        fehler(ctx, e.nummer, e.beschreibung);
    }
}

bool istNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

// Date values are ISO texts; serial numbers (days since 30.12.1899) are taken as well.
std::optional<QDateTime> datumVon(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_TEXT: {
        const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const int n = sqlite3_value_bytes(v);
        // The length is tested first, so that positions 4 and 7 exist. A text of another shape, or
        // one whose month or day does not exist, goes on to the runtime's own reading of dates
        // below.
        if (n >= 10 && t[4] == '-' && t[7] == '-') {
            auto ziffern = [&](int von, int anzahl) {
                int r = 0;
                for (int i = von; i < von + anzahl; ++i) {
                    if (t[i] < '0' || t[i] > '9') return -1;
                    r = r * 10 + (t[i] - '0');
                }
                return r;
            };
            const QDate d(ziffern(0, 4), ziffern(5, 2), ziffern(8, 2));
            if (d.isValid()) {
                if (n == 10) return QDateTime(d, QTime(0, 0));
                if (n >= 19 && (t[10] == 'T' || t[10] == ' ')) {
                    const QTime z(ziffern(11, 2), ziffern(14, 2), ziffern(17, 2));
                    if (z.isValid()) return QDateTime(d, z);
                }
            }
        }
        return vb::datumAusText(textVon(v));
    }
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        // The whole part counts days from 30.12.1899 and the rest is the time of day: 2.5 is day
        // 2, the 1.1.1900, and half of 86400 seconds, so 12:00. A value outside the range is
        // refused before the conversion to whole days.
        const double serial = sqlite3_value_double(v);
        // the old runtime's dates run from 1.1.100 to 31.12.9999
        if (!(serial >= -657434.0 && serial < 2958466.0)) throw vb::Laufzeitfehler(vb::Ueberlauf);
        const double tage = std::floor(serial);
        const QDate d = QDate(1899, 12, 30).addDays(qint64(tage));
        const int sekunden = int(std::llround((serial - tage) * 86400.0));
        return QDateTime(d, QTime(0, 0)).addSecs(sekunden);
    }
    // Null and binary data have no date. The caller decides what that means; datumOderFehler()
    // makes a type mismatch of it.
    default: return std::nullopt;
    }
}

QDateTime datumOderFehler(sqlite3_value* v)
{
    auto d = datumVon(v);
    if (!d) throw vb::Laufzeitfehler(vb::TypenUnvertraeglich);
    return *d;
}

// A number out of a value; text is read in the invariant form first, then in the user's.
std::optional<double> zahlVon(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return double(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    case SQLITE_TEXT: {
        // Blanks around the number are dropped. "1.5" is read at once with the point as decimal
        // sign; a text that fails there gets a second try in the runtime's own conversion, and one
        // that is no number there either gives no value, which the operators report as 3464.
        const QString t = textVon(v).trimmed();
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (ok) return d;
        if (vb::IsNumeric(QVariant(t))) return vb::CDbl(QVariant(t));
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

// Tests the shape only, length and hyphens, not the digits, as it runs for many rows. A true
// answer is therefore no promise of a real date, and callers still have to read the parts and deal
// with a failure.
bool istIsoDatum(sqlite3_value* v)
{
    if (sqlite3_value_type(v) != SQLITE_TEXT) return false;
    const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    const int n = sqlite3_value_bytes(v);
    return (n == 10 || n == 19) && t[4] == '-' && t[7] == '-';
}

// ---------------------------------------------------------------- collation JET

// Folds one character to its primary weight (lower case, no accent) and its accent.
void falten(QChar c, QString& primaer, QVarLengthArray<ushort, 64>& akzent)
{
    if (c.unicode() == 0xDF) { // ß sorts as ss
        // Two letters need two accent entries, so that both lists stay in step. "Maße" and "Masse"
        // then have the same primary text "masse", and the entries 0xDF against 0 put "Masse"
        // first.
        primaer += QLatin1String("ss");
        akzent.append(0xDF);
        akzent.append(0xDF);
        return;
    }
    ushort a = 0;
    // A letter with an accent is split into base and mark: "Ä" gives "A", folded to "a" below, and
    // the mark U+0308. One level is taken apart, so a letter with two marks keeps one of them in
    // its base.
    if (c.decompositionTag() == QChar::Canonical) {
        const QString d = c.decomposition();
        c = d.at(0);
        a = d.size() > 1 ? d.at(1).unicode() : 0;
    }
    primaer += c.toCaseFolded();
    akzent.append(a);
}

// Compares in two passes: first all base letters, then the accents, which count just where the
// base letters are equal. "Bär" comes before "Bas" because r is before s, but after "Bar", which
// differs in the accent alone. A difference in case alone gives 0.
int vergleichUnicode(const QString& a, const QString& b)
{
    QString pa, pb;
    QVarLengthArray<ushort, 64> aa, ab;
    pa.reserve(a.size());
    pb.reserve(b.size());
    for (QChar c : a) falten(c, pa, aa);
    for (QChar c : b) falten(c, pb, ab);
    const int p = pa.compare(pb);
    if (p != 0) return p < 0 ? -1 : 1;
    const int n = std::min(aa.size(), ab.size());
    for (int i = 0; i < n; ++i)
        if (aa[i] != ab[i]) return aa[i] < ab[i] ? -1 : 1;
    return aa.size() == ab.size() ? 0 : (aa.size() < ab.size() ? -1 : 1);
}

inline unsigned char asciiKlein(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

// The order of texts in comparisons, sorting and indexes that name JET. Plain ASCII is compared
// byte by byte without making strings; the first other byte hands both texts to
// vergleichUnicode(). Both ways must agree on ASCII, and an index already built with JET is sorted
// by this order: if the outcome for a pair changes, such indexes must be rebuilt.
int jetKollation(void*, int n1, const void* p1, int n2, const void* p2)
{
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    const int n = std::min(n1, n2);
    for (int i = 0; i < n; ++i) {
        const unsigned char x = a[i], y = b[i];
        // One test for both bytes: the high bit marks a part of a multi-byte UTF-8 character in
        // either text. The comparison then starts again from the beginning, as an accent counts
        // after all base letters and position i may not be the start of a character.
        if ((x | y) & 0x80) {
            return vergleichUnicode(QString::fromUtf8(reinterpret_cast<const char*>(a), n1),
                                    QString::fromUtf8(reinterpret_cast<const char*>(b), n2));
        }
        const unsigned char kx = asciiKlein(x), ky = asciiKlein(y);
        if (kx != ky) return kx < ky ? -1 : 1;
    }
    // one is a prefix of the other: the rest may hold characters that fold to nothing shorter
    if (n1 == n2) return 0;
    const auto* rest = n1 > n2 ? a : b;
    for (int i = n; i < std::max(n1, n2); ++i) {
        if (rest[i] & 0x80)
            return vergleichUnicode(QString::fromUtf8(reinterpret_cast<const char*>(a), n1),
                                    QString::fromUtf8(reinterpret_cast<const char*>(b), n2));
    }
    // Without a difference so far the shorter text comes first: "ab" is before "ABC".
    return n1 < n2 ? -1 : 1;
}

// ---------------------------------------------------------------- LIKE

struct Muster {
    // A LIKE pattern taken apart once and then tried against many texts. Beliebig is the "*" and
    // takes any number of characters; each other kind takes exactly one, which passt() relies on.
    enum Art { Zeichen, Beliebig, Eins, Ziffer, Menge };
    struct Teil {
        Art art;
        QChar zeichen;
        bool verneint = false;
        // Pairs of first and last character, both included and already folded. A single character
        // is stored as a pair with equal ends, and passtEins() then compares it exactly instead of
        // by sort order.
        std::vector<std::pair<QChar, QChar>> bereiche;
    };
    std::vector<Teil> teile;
    // Set when a "[" is never closed; the parts read up to there are then not to be used, and
    // jetLike() reports 3075.
    bool ungueltig = false;
};

QChar klein(QChar c) { return c.toCaseFolded(); }

// Where the character class opened by the "[" at i closes, -1 when it never does. A "]" right
// after "[" or "[!" is a member, every later one closes (a range "a-z" never spans a "]").
qsizetype klasseEnde(const QString& m, qsizetype i)
{
    qsizetype erstes = i + 1;
    if (erstes < m.size() && m[erstes] == '!') ++erstes;
    // The search starts one character behind the first member, which may itself be a "]": in
    // "[]a]" the class closes at position 3, not 1. This must follow the same rule as
    // musterUebersetzen(), or offeneKlammernLiteral() would alter patterns that are valid here.
    return erstes + 1 < m.size() ? m.indexOf(QLatin1Char(']'), erstes + 1) : -1;
}

// Splits the pattern into its parts, with literal characters and class members folded here, so
// that matching folds the characters of the text alone.
Muster musterUebersetzen(const QString& m)
{
    Muster r;
    for (int i = 0; i < m.size(); ++i) {
        const QChar c = m[i];
        Muster::Teil t;
        if (c == '*') t.art = Muster::Beliebig;
        else if (c == '?') t.art = Muster::Eins;
        else if (c == '#') t.art = Muster::Ziffer;
        else if (c == '[') {
            int j = i + 1;
            t.art = Muster::Menge;
            if (j < m.size() && m[j] == '!') { t.verneint = true; ++j; }
            bool zu = false;
            bool erstes = true;
            while (j < m.size()) {
                if (m[j] == ']' && !erstes) { zu = true; break; }
                erstes = false;
                QChar von = klein(m[j]), bis = von;
                // A "-" makes a range when a character other than "]" follows it. In "[a-]" the
                // class closes right after the hyphen, so "a" and "-" are two single members.
                if (j + 2 < m.size() && m[j + 1] == '-' && m[j + 2] != ']') {
                    bis = klein(m[j + 2]);
                    j += 2;
                }
                t.bereiche.emplace_back(von, bis);
                ++j;
            }
            if (!zu) { r.ungueltig = true; return r; }
            if (t.bereiche.empty() && !t.verneint) { // "[]" matches the empty text
                i = j;
                continue;
            }
            // j stands on the closing "]"; the loop's own step then moves past it.
            i = j;
        } else {
            t.art = Muster::Zeichen;
            t.zeichen = klein(c);
        }
        r.teile.push_back(t);
    }
    return r;
}

bool passtEins(const Muster::Teil& t, QChar c)
{
    switch (t.art) {
    // The literal is compared without case but with its accent: "a" fits "A" and not "ä". The
    // range [a-z] takes "ä" because it goes by the sort order.
    case Muster::Zeichen: return klein(c) == t.zeichen;
    case Muster::Eins: return true;
    case Muster::Ziffer: return c.isDigit();
    case Muster::Menge: {
        // ranges follow the sort order: [a-z] holds ä as well
        const QChar k = klein(c);
        bool drin = false;
        // A range is tested with the order of the collation and both ends included. One written
        // backwards, such as [z-a], holds nothing.
        for (const auto& [von, bis] : t.bereiche) {
            if (von == bis ? k == von
                           : vergleichUnicode(QString(k), QString(von)) >= 0 && vergleichUnicode(QString(k), QString(bis)) <= 0) {
                drin = true;
                break;
            }
        }
        return drin != t.verneint;
    }
    // Reached for "*", which takes no single character; passt() deals with it before asking here.
    default: return false;
    }
}

// Every part but * takes one character, so one backtracking point suffices.
bool passt(const Muster& m, const QString& s)
{
    // Walks through text and pattern together. At a "*" it notes the place and first lets it take
    // nothing; on a later mismatch the last "*" takes one character more and the rest is tried
    // again. For "*ab" and "aab" the second a does not fit b, so "*" takes the first a, and "ab"
    // then fits. An earlier "*" need not be tried again, since the later one can take whatever it
    // would.
    size_t p = 0;
    int i = 0;
    size_t sternP = SIZE_MAX;
    int sternI = 0;
    const int n = s.size();
    while (i < n) {
        if (p < m.teile.size() && m.teile[p].art == Muster::Beliebig) {
            sternP = p++;
            sternI = i;
        } else if (p < m.teile.size() && passtEins(m.teile[p], s[i])) {
            ++p;
            ++i;
        } else if (sternP != SIZE_MAX) {
            p = sternP + 1;
            i = ++sternI;
        } else {
            return false;
        }
    }
    while (p < m.teile.size() && m.teile[p].art == Muster::Beliebig) ++p;
    // The text is used up here. The pattern fits if nothing but "*" was left of it, as these can
    // stand for no characters.
    return p == m.teile.size();
}

void jetLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // SQLite calls the function for "x LIKE y" as like(y, x): argument 0 is the pattern and
    // argument 1 the text. Null on either side gives Null.
    if (istNull(argv[0]) || istNull(argv[1])) { sqlite3_result_null(ctx); return; }
    // SQLite can keep a value beside a constant argument from row to row. The pattern is taken
    // apart for the first row and found again for the next ones; a pattern that changes with the
    // row has to be read anew.
    auto* m = static_cast<Muster*>(sqlite3_get_auxdata(ctx, 0));
    if (!m) {
        m = new Muster(musterUebersetzen(textVon(argv[0])));
        sqlite3_set_auxdata(ctx, 0, m, [](void* p) { delete static_cast<Muster*>(p); });
        // Read back rather than used on: SQLite may already have called the deleter during the
        // call above, and the old pointer would then lead to freed memory.
        m = static_cast<Muster*>(sqlite3_get_auxdata(ctx, 0));
        if (!m) { // SQLite may drop the cache at once; then use a copy for this row
            Muster einmal = musterUebersetzen(textVon(argv[0]));
            if (einmal.ungueltig) { fehler(ctx, 3075, Fehler(3075, textVon(argv[0])).beschreibung); return; }
            sqlite3_result_int(ctx, passt(einmal, textVon(argv[1])) ? 1 : 0);
            return;
        }
    }
    if (m->ungueltig) { fehler(ctx, 3075, Fehler(3075, textVon(argv[0])).beschreibung); return; }
    sqlite3_result_int(ctx, passt(*m, textVon(argv[1])) ? 1 : 0);
}

// ---------------------------------------------------------------- operators

void verketten(sqlite3_context* ctx, sqlite3_value* a, sqlite3_value* b)
{
    const int na = sqlite3_value_bytes(a);
    const int nb = sqlite3_value_bytes(b);
    const char* ta = reinterpret_cast<const char*>(sqlite3_value_text(a));
    const char* tb = reinterpret_cast<const char*>(sqlite3_value_text(b));
    // The buffer must come from SQLite's own allocation, as it is handed over below together with
    // sqlite3_free and is not copied again.
    char* r = static_cast<char*>(sqlite3_malloc(na + nb + 1));
    if (!r) { sqlite3_result_error_nomem(ctx); return; }
    // a Null operand has no text at all, not even an empty one
    if (na > 0) std::memcpy(r, ta, na);
    if (nb > 0) std::memcpy(r + na, tb, nb);
    r[na + nb] = 0;
    sqlite3_result_text(ctx, r, na + nb, sqlite3_free);
}

// Gives a whole result as an integer, so that '2' + 3 is 5 and not 5.0. The bound lies just below
// 2^53, up to which a Double holds every whole number exactly; beyond it the value stays a Double.
void zahlErgebnis(sqlite3_context* ctx, double d)
{
    if (d == std::floor(d) && std::fabs(d) < 9.0e15) sqlite3_result_int64(ctx, qint64(d));
    else sqlite3_result_double(ctx, d);
}

// A Double beyond its range is the runtime's overflow, not an infinite value that later sums
// and formats would carry on.
// A result that is no number at all (the root of a negative number) came from an argument
// outside the function's domain; SQLite would store it as Null.
void endlichErgebnis(sqlite3_context* ctx, double d)
{
    if (std::isnan(d)) fehler(ctx, vb::UngueltigerProzeduraufruf, vb::fehlertext(vb::UngueltigerProzeduraufruf));
    else if (std::isinf(d)) fehler(ctx, vb::Ueberlauf, vb::fehlertext(vb::Ueberlauf));
    else sqlite3_result_double(ctx, d);
}

// Jet's +: text + text joins, a Null gives Null, numbers add, a date plus a number is a date.
void jetPlus(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_value* a = argv[0];
    sqlite3_value* b = argv[1];
    const int ta = sqlite3_value_type(a), tb = sqlite3_value_type(b);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    // Two texts are joined even when both look like numbers or dates: '1' + '2' is '12'. With a
    // number on one side the text is read as a number further down, and '1' + 2 is 3.
    if (ta == SQLITE_TEXT && tb == SQLITE_TEXT) { verketten(ctx, a, b); return; }
    if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER) {
        qint64 r;
        // Whole numbers stay whole as long as the sum fits in 64 bits; after that it is formed as
        // a Double, with less exact last digits, instead of wrapping around to a negative number.
        if (!__builtin_add_overflow(sqlite3_value_int64(a), sqlite3_value_int64(b), &r)) { sqlite3_result_int64(ctx, r); return; }
        sqlite3_result_double(ctx, sqlite3_value_double(a) + sqlite3_value_double(b));
        return;
    }
    if (ta != SQLITE_TEXT && tb != SQLITE_TEXT && ta != SQLITE_BLOB && tb != SQLITE_BLOB) {
        endlichErgebnis(ctx, sqlite3_value_double(a) + sqlite3_value_double(b));
        return;
    }
    sicher(ctx, [&] {
        // a date and a number of days
        sqlite3_value* datum = istIsoDatum(a) ? a : (istIsoDatum(b) ? b : nullptr);
        sqlite3_value* anzahl = datum == a ? b : a;
        // A date on either side and a number on the other count as date plus days. Text that is no
        // ISO date falls through to the reading as numbers below.
        if (datum && sqlite3_value_type(anzahl) != SQLITE_TEXT) {
            const QDateTime d = datumOderFehler(datum);
            const double tage = sqlite3_value_double(anzahl);
            // All dates of the runtime span about 3.6 million days, so a larger number cannot lead
            // to a date. The bound also keeps the seconds below well within 64 bits, and as it is
            // written with a negation it refuses a NaN too.
            if (!(std::fabs(tage) < 4.0e6)) throw vb::Laufzeitfehler(vb::Ueberlauf);
            textErgebnis(ctx, isoText(d.addSecs(qint64(std::llround(tage * 86400.0)))));
            return;
        }
        auto x = zahlVon(a), y = zahlVon(b);
        if (!x || !y) { typfehler(ctx); return; }
        if (std::isinf(*x + *y)) throw vb::Laufzeitfehler(vb::Ueberlauf);
        zahlErgebnis(ctx, *x + *y);
    });
}

void jetMinus(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_value* a = argv[0];
    sqlite3_value* b = argv[1];
    const int ta = sqlite3_value_type(a), tb = sqlite3_value_type(b);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER) {
        qint64 r;
        // When the difference does not fit in 64 bits the code goes on to the next branch, which
        // forms it as a Double.
        if (!__builtin_sub_overflow(sqlite3_value_int64(a), sqlite3_value_int64(b), &r)) { sqlite3_result_int64(ctx, r); return; }
    }
    if (ta != SQLITE_TEXT && tb != SQLITE_TEXT) {
        endlichErgebnis(ctx, sqlite3_value_double(a) - sqlite3_value_double(b));
        return;
    }
    // Unlike +, minus has no meaning for plain texts, so two texts are read as numbers here: '7' -
    // '2' is 5. ISO dates are looked for first.
    sicher(ctx, [&] {
        if (istIsoDatum(a) && istIsoDatum(b)) { // days between two dates
            const QDateTime x = datumOderFehler(a), y = datumOderFehler(b);
            zahlErgebnis(ctx, double(y.secsTo(x)) / 86400.0);
            return;
        }
        if (istIsoDatum(a) && tb != SQLITE_TEXT) {
            const QDateTime d = datumOderFehler(a);
            if (!(std::fabs(sqlite3_value_double(b)) < 4.0e6)) throw vb::Laufzeitfehler(vb::Ueberlauf);
            textErgebnis(ctx, isoText(d.addSecs(-qint64(std::llround(sqlite3_value_double(b) * 86400.0)))));
            return;
        }
        auto x = zahlVon(a), y = zahlVon(b);
        if (!x || !y) { typfehler(ctx); return; }
        if (std::isinf(*x - *y)) throw vb::Laufzeitfehler(vb::Ueberlauf);
        zahlErgebnis(ctx, *x - *y);
    });
}

// An operand of &: Null is the empty text, numbers are written as the runtime writes them.
void jetText(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: sqlite3_result_text(ctx, "", 0, SQLITE_STATIC); return;
    // A text is passed on unchanged, without a detour through QString; the other types are written
    // by the runtime's CStr, so that a number looks the same as in the program.
    case SQLITE_TEXT: sqlite3_result_value(ctx, argv[0]); return;
    default: sicher(ctx, [&] { textErgebnis(ctx, vb::CStr(variantVon(argv[0]))); });
    }
}

// Jet's &, over a whole chain of operands: Null only when every operand is Null, else the texts
// of all, Null as the empty text.
void jetAmp(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // A first look at the types picks the way: Null when there is nothing but Null, plain copying
    // of bytes when there are just texts and Nulls, and the runtime's conversion when a number is
    // among them.
    bool alleNull = true, nurText = true;
    qint64 laenge = 0;
    for (int i = 0; i < argc; ++i) {
        const int t = sqlite3_value_type(argv[i]);
        if (t != SQLITE_NULL) alleNull = false;
        if (t != SQLITE_TEXT && t != SQLITE_NULL) nurText = false;
    }
    if (alleNull) { sqlite3_result_null(ctx); return; }
    if (nurText) {
        // The length is summed in 64 bits and tested before anything is reserved. The upper bound
        // leaves room for the closing zero and lets the length pass as an int below.
        for (int i = 0; i < argc; ++i) laenge += sqlite3_value_bytes(argv[i]);
        if (laenge > std::min<qint64>(std::numeric_limits<int>::max() - 1, laengsterText(ctx))) { zuLang(ctx); return; }
        char* r = static_cast<char*>(sqlite3_malloc64(sqlite3_uint64(laenge) + 1));
        if (!r) { sqlite3_result_error_nomem(ctx); return; }
        qint64 an = 0;
        for (int i = 0; i < argc; ++i) {
            const unsigned char* t = sqlite3_value_text(argv[i]);
            const int n = sqlite3_value_bytes(argv[i]);
            // A Null operand adds no bytes and has no text to copy from, so it is stepped over.
            if (n > 0) std::memcpy(r + an, t, size_t(n));
            an += n;
        }
        r[laenge] = 0;
        sqlite3_result_text(ctx, r, int(laenge), sqlite3_free);
        return;
    }
    sicher(ctx, [&] {
        QString text;
        for (int i = 0; i < argc; ++i) {
            switch (sqlite3_value_type(argv[i])) {
            case SQLITE_NULL: break;
            case SQLITE_TEXT: text += textVon(argv[i]); break;
            default: text += vb::CStr(variantVon(argv[i]));
            }
        }
        // The joined text is measured here in textErgebnis(), as its length is known only after
        // the numbers have been written out.
        textErgebnis(ctx, text);
    });
}

void jetDiv(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (istNull(argv[0]) || istNull(argv[1])) { sqlite3_result_null(ctx); return; }
    sicher(ctx, [&] {
        auto x = zahlVon(argv[0]), y = zahlVon(argv[1]);
        if (!x || !y) { typfehler(ctx); return; }
        // Tested before dividing: x / 0 would be infinite and come out as an overflow, and 0 / 0
        // as an invalid call, instead of the division by zero the runtime reports.
        if (*y == 0) throw vb::Laufzeitfehler(vb::DivisionDurchNull);
        endlichErgebnis(ctx, *x / *y);
    });
}

// The native +, - and * of two numbers: a Double beyond its range overflows.
void jetEndlich(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // SQLite has already done the calculation; its result alone is looked at. Integers, texts and
    // Null cannot be infinite and pass through with their type.
    if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT) endlichErgebnis(ctx, sqlite3_value_double(argv[0]));
    else sqlite3_result_value(ctx, argv[0]);
}

// Mod and \ work on whole numbers of the old engine's Long: operands are rounded half to even,
// and what does not fit (or a quotient that does not) overflows.
qint64 ganzGerundet(double d)
{
    // Half to even means 2.5 becomes 2 and 3.5 becomes 4. The range test is negated so that a NaN
    // fails it as well, before the conversion to an integer.
    const double r = vb::runden(d, 0, vb::Rundung::HalbGerade);
    if (!(r >= double(std::numeric_limits<qint32>::min()) && r <= double(std::numeric_limits<qint32>::max())))
        throw vb::Laufzeitfehler(vb::Ueberlauf);
    return qint64(r);
}

void jetMod(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (istNull(argv[0]) || istNull(argv[1])) { sqlite3_result_null(ctx); return; }
    sicher(ctx, [&] {
        auto x = zahlVon(argv[0]), y = zahlVon(argv[1]);
        if (!x || !y) { typfehler(ctx); return; }
        const qint64 a = ganzGerundet(*x);
        const qint64 b = ganzGerundet(*y);
        // The divisor is tested after rounding, as rounding can make it zero: 5 Mod 0.4 is a
        // division by zero, while 19 Mod 6.7 is calculated as 19 Mod 7 and gives 5.
        if (b == 0) throw vb::Laufzeitfehler(vb::DivisionDurchNull);
        // The sign follows the dividend: -7 Mod 3 is -1.
        sqlite3_result_int64(ctx, a % b);
    });
}

void jetIntdiv(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (istNull(argv[0]) || istNull(argv[1])) { sqlite3_result_null(ctx); return; }
    sicher(ctx, [&] {
        auto x = zahlVon(argv[0]), y = zahlVon(argv[1]);
        if (!x || !y) { typfehler(ctx); return; }
        const qint64 a = ganzGerundet(*x);
        const qint64 b = ganzGerundet(*y);
        if (b == 0) throw vb::Laufzeitfehler(vb::DivisionDurchNull);
        const qint64 q = a / b;
        if (q > std::numeric_limits<qint32>::max()) throw vb::Laufzeitfehler(vb::Ueberlauf);
        sqlite3_result_int64(ctx, q);
    });
}

void jetPow(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (istNull(argv[0]) || istNull(argv[1])) { sqlite3_result_null(ctx); return; }
    sicher(ctx, [&] {
        auto x = zahlVon(argv[0]), y = zahlVon(argv[1]);
        if (!x || !y) { typfehler(ctx); return; }
        // Results without a value are sorted out in endlichErgebnis(): the root of a negative
        // number written as a power, (-8) ^ 0.5, is an invalid call, and a power past the Double's
        // range an overflow.
        endlichErgebnis(ctx, std::pow(*x, *y));
    });
}

// The runtime's numeric functions: Log is the natural logarithm; an argument outside the domain
// is error 5, a result beyond the Double's range error 6.
enum class Rechnung { Log, Exp, Sqr, Atn, Sin, Cos, Tan };

// The calculation is a template argument, so that every registration gets a plain function of its
// own, as SQLite expects, while Null, text and range checks are written once.
template <Rechnung R>
void rechnung(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (istNull(argv[0])) { sqlite3_result_null(ctx); return; }
    sicher(ctx, [&] {
        const auto x = zahlVon(argv[0]);
        if (!x) { typfehler(ctx); return; }
        double r = 0;
        switch (R) {
        case Rechnung::Log:
            // Tested beforehand, as the logarithm of 0 is minus infinity and would be reported as
            // an overflow rather than as an invalid argument.
            if (*x <= 0) throw vb::Laufzeitfehler(vb::UngueltigerProzeduraufruf);
            r = std::log(*x);
            break;
        case Rechnung::Exp: r = std::exp(*x); break;
        case Rechnung::Sqr:
            if (*x < 0) throw vb::Laufzeitfehler(vb::UngueltigerProzeduraufruf);
            r = std::sqrt(*x);
            break;
        case Rechnung::Atn: r = std::atan(*x); break;
        case Rechnung::Sin: r = std::sin(*x); break;
        case Rechnung::Cos: r = std::cos(*x); break;
        case Rechnung::Tan: r = std::tan(*x); break;
        }
        endlichErgebnis(ctx, r);
    });
}

// ---------------------------------------------------------------- functions through the runtime

using Funktion = QVariant (*)(const QList<QVariant>&);

// A function of the runtime: Null in any argument gives Null unless the function takes Null.
template <Funktion F, bool NullDurchreichen = true>
void laufzeit(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // Bridges from SQLite's values to a function working on QVariants and back. The function is a
    // template argument, so no user data is needed at registration. With NullDurchreichen the
    // first Null ends the call, and such functions need not expect an invalid argument.
    QList<QVariant> args;
    args.reserve(argc);
    for (int i = 0; i < argc; ++i) {
        if (NullDurchreichen && istNull(argv[i])) { sqlite3_result_null(ctx); return; }
        args << variantVon(argv[i]);
    }
    sicher(ctx, [&] { ergebnis(ctx, F(args)); });
}

QString textArg(const QVariant& v) { return vb::CStr(v); }
qint64 ganzArg(const QVariant& v) { return vb::CLng(v); }

// Texts go through the runtime's reading of dates and a text that is none is a type mismatch,
// which reaches the query as 3464; numbers are converted by CDate.
QVariant datumVariant(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString) {
        auto d = vb::datumAusText(v.toString());
        if (!d) throw vb::Laufzeitfehler(vb::TypenUnvertraeglich);
        return *d;
    }
    return vb::CDate(v);
}
QDateTime datumArg(const QVariant& v) { return datumVariant(v).toDateTime(); }

QVariant fLeft(const QList<QVariant>& a) { return vb::Left(textArg(a[0]), ganzArg(a[1])); }
QVariant fRight(const QList<QVariant>& a) { return vb::Right(textArg(a[0]), ganzArg(a[1])); }
QVariant fMid(const QList<QVariant>& a)
{
    return a.size() == 3 ? vb::Mid(textArg(a[0]), ganzArg(a[1]), ganzArg(a[2])) : vb::Mid(textArg(a[0]), ganzArg(a[1]));
}
// InStr([start,] text, such[, vergleich]); in queries texts compare without case unless 0 is given.
QVariant fInstr(const QList<QVariant>& a)
{
    // With three or more arguments the first is the start and the texts move one place on:
    // InStr(2, 'abcabc', 'a') searches from the second character and gives 4. With two the search
    // starts at 1.
    qint64 start = 1;
    int i = 0;
    if (a.size() >= 3) { start = ganzArg(a[0]); i = 1; }
    vb::Vergleich v = vb::Vergleich::Text;
    if (a.size() == 4) v = ganzArg(a[3]) == 0 ? vb::Vergleich::Binaer : vb::Vergleich::Text;
    return vb::InStr(start, textArg(a[i]), textArg(a[i + 1]), v);
}
QVariant fUcase(const QList<QVariant>& a) { return vb::UCase(textArg(a[0])); }
QVariant fLcase(const QList<QVariant>& a) { return vb::LCase(textArg(a[0])); }
// Dates are stored as ISO texts; where the runtime wants a date, such a text becomes one again.
QVariant alsDatumWennIso(const QVariant& v)
{
    if (v.typeId() != QMetaType::QString) return v;
    const QString t = v.toString();
    // The length comes first, so that positions 4 and 7 exist. A text that has the shape but is no
    // real date is returned as it was, and the runtime then treats it as a text.
    if ((t.size() != 10 && t.size() != 19) || t[4] != '-' || t[7] != '-') return v;
    if (t.size() == 10) {
        const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? QVariant(d) : v;
    }
    const QDateTime d = QDateTime::fromString(t, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    return d.isValid() ? QVariant(d) : v;
}
// Str takes numbers and dates only, so an ISO text can only mean a date.
QVariant fStr(const QList<QVariant>& a) { return vb::Str(alsDatumWennIso(a[0])); }
// The text of a date field, as the runtime writes a date.
QVariant fDatumtext(const QList<QVariant>& a) { return vb::CStr(alsDatumWennIso(a[0])); }
QVariant fVal(const QList<QVariant>& a) { return vb::Val(textArg(a[0])); }
QVariant fCstr(const QList<QVariant>& a) { return vb::CStr(a[0]); }
QVariant fCdbl(const QList<QVariant>& a) { return vb::CDbl(a[0]); }
// The way through Currency leaves four decimals; the result goes back as a Double, as SQLite has
// no money type.
QVariant fCcur(const QList<QVariant>& a) { return vb::CCur(a[0]).toDouble(); }
QVariant fClng(const QList<QVariant>& a) { return vb::CLng(a[0]); }
QVariant fCint(const QList<QVariant>& a) { return int(vb::CInt(a[0])); }
QVariant fCbool(const QList<QVariant>& a) { return vb::CBool(a[0]); }
QVariant fCdate(const QList<QVariant>& a) { return datumVariant(a[0]); }
// A whole number is returned as it came: a Double could not hold all digits of one beyond 2^53,
// and the result would no longer be an integer.
QVariant ganzOderDouble(const QVariant& ursprung, double d)
{
    if (ursprung.typeId() == QMetaType::Int || ursprung.typeId() == QMetaType::LongLong) return ursprung;
    return d;
}
// Int goes down and Fix towards zero, which shows in negative numbers: Int(-2.5) is -3, Fix(-2.5)
// is -2.
QVariant fInt(const QList<QVariant>& a) { return ganzOderDouble(a[0], vb::Int(vb::CDbl(a[0]))); }
QVariant fFix(const QList<QVariant>& a) { return ganzOderDouble(a[0], vb::Fix(vb::CDbl(a[0]))); }
QVariant fRound(const QList<QVariant>& a)
{
    const int stellen = a.size() > 1 ? int(ganzArg(a[1])) : 0;
    if (stellen < 0) throw vb::Laufzeitfehler(vb::UngueltigerProzeduraufruf);
    if (stellen == 0 && (a[0].typeId() == QMetaType::Int || a[0].typeId() == QMetaType::LongLong)) return a[0];
    // Rounded half to even as the runtime's Round does: 2.5 gives 2 and 3.5 gives 4.
    return vb::runden(vb::CDbl(a[0]), stellen, vb::Rundung::HalbGerade);
}
QVariant fHour(const QList<QVariant>& a) { return vb::Hour(datumArg(a[0])); }
QVariant fMinute(const QList<QVariant>& a) { return vb::Minute(datumArg(a[0])); }
QVariant fSecond(const QList<QVariant>& a) { return vb::Second(datumArg(a[0])); }
QVariant fWeekday(const QList<QVariant>& a)
{
    return vb::Weekday(datumArg(a[0]).date(), a.size() > 1 ? int(ganzArg(a[1])) : 1);
}
QVariant fDateserial(const QList<QVariant>& a)
{
    return vb::DateSerial(int(ganzArg(a[0])), int(ganzArg(a[1])), int(ganzArg(a[2])));
}
QVariant fDateadd(const QList<QVariant>& a)
{
    const QDateTime d = datumArg(a[2]);
    // A count with decimals is cut off, 1.9 to 1 and -1.9 to -1. It stays a Double until its size
    // has been tested below, since converting one too large for 64 bits has no defined result.
    const double anzahl = vb::Fix(vb::CDbl(a[1]));
    // far beyond any span of dates; DateAdd refuses it as such
    const QDateTime r = vb::DateAdd(textArg(a[0]), std::fabs(anzahl) < 1.0e15 ? qint64(anzahl) : qint64(1.0e15), d);
    return r;
}
QVariant fDatediff(const QList<QVariant>& a)
{
    const int erster = a.size() > 3 ? int(ganzArg(a[3])) : 1;
    return qlonglong(vb::DateDiff(textArg(a[0]), datumArg(a[1]), datumArg(a[2]), erster));
}
QVariant fNow(const QList<QVariant>&)
{
    const QDateTime n = vb::Now();
    // The milliseconds are cut off here. Otherwise isoText() would not take a moment in the first
    // second of a day for midnight and would write "T00:00:00" behind it, where the same date
    // elsewhere is stored as the day alone.
    return QDateTime(n.date(), QTime(n.time().hour(), n.time().minute(), n.time().second()));
}
QVariant fDate(const QList<QVariant>&) { return vb::Date(); }
QVariant fTime(const QList<QVariant>&) { return vb::Now().time().toString(QStringLiteral("HH:mm:ss")); }
QVariant fChr(const QList<QVariant>& a) { return vb::Chr(int(ganzArg(a[0]))); }
QVariant fAsc(const QList<QVariant>& a) { return vb::Asc(textArg(a[0])); }
QVariant fReplace(const QList<QVariant>& a)
{
    // Replaces from the first character on and without a limit (-1), comparing without case as
    // InStr does in queries.
    return vb::Replace(textArg(a[0]), textArg(a[1]), textArg(a[2]), 1, -1, vb::Vergleich::Text);
}
QVariant fSgn(const QList<QVariant>& a)
{
    const double d = vb::CDbl(a[0]);
    return d > 0 ? 1 : (d < 0 ? -1 : 0);
}
// Registered so that Null reaches it: the answer for Null is then False and not Null. fIsnumeric()
// works the same way.
QVariant fIsdate(const QList<QVariant>& a) { return a[0].isValid() && vb::IsDate(a[0]); }
QVariant fIsnumeric(const QList<QVariant>& a) { return a[0].isValid() && vb::IsNumeric(a[0]); }


// Format through the runtime's Format language; dates arrive as ISO texts and are handed on as dates.
QVariant fFormat(const QList<QVariant>& a)
{
    const QString muster = a.size() > 1 && a[1].isValid() ? vb::CStr(a[1]) : QString();
    const QVariant wert = alsDatumWennIso(a[0]);
    // Null without a pattern stays Null. With a pattern it goes to the runtime, as a format can
    // have something to say about Null.
    if (!wert.isValid() && muster.isEmpty()) return QVariant();
    return vb::Format(wert, muster);
}

// Year, Month and Day run per row in grouped sums: read ISO dates without detours.
template <int Teil>
void datumsteil(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (istNull(argv[0])) { sqlite3_result_null(ctx); return; }
    if (istIsoDatum(argv[0])) {
        const char* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        int r = 0;
        // The parts of "2024-03-05" by position: year 0 to 3, month 5 and 6, day 8 and 9; bis is
        // one past the last.
        const int von = Teil == 0 ? 0 : (Teil == 1 ? 5 : 8);
        const int bis = Teil == 0 ? 4 : von + 2;
        // istIsoDatum() has not looked at the digits. If one is missing, the general reading below
        // decides, with its error for a text that is no date.
        bool ok = true;
        for (int i = von; i < bis; ++i) {
            if (t[i] < '0' || t[i] > '9') { ok = false; break; }
            r = r * 10 + (t[i] - '0');
        }
        if (ok) { sqlite3_result_int(ctx, r); return; }
    }
    sicher(ctx, [&] {
        const QDate d = datumOderFehler(argv[0]).date();
        sqlite3_result_int(ctx, Teil == 0 ? d.year() : (Teil == 1 ? d.month() : d.day()));
    });
}

// Picks one of values that are already there: SQLite evaluates a function's arguments before the
// call, so an error in the branch not taken can still end the statement. A Null condition counts
// as False, and without a third argument False gives Null.
void jetIif(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    bool wahr = false;
    if (!istNull(argv[0])) wahr = sqlite3_value_double(argv[0]) != 0.0;
    if (wahr) sqlite3_result_value(ctx, argv[1]);
    else if (argc == 3) sqlite3_result_value(ctx, argv[2]);
    else sqlite3_result_null(ctx);
}

void jetIsnull(sqlite3_context* ctx, int, sqlite3_value** argv) { sqlite3_result_int(ctx, istNull(argv[0]) ? -1 : 0); }

// Without a replacement a Null becomes the empty text, also where the column holds numbers; a
// query that goes on calculating should name 0 as the second argument.
void jetNz(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (!istNull(argv[0])) sqlite3_result_value(ctx, argv[0]);
    else if (argc == 2) sqlite3_result_value(ctx, argv[1]);
    else sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

// ---------------------------------------------------------------- aggregates

// Sums money exactly: values with at most four decimals are added as ten-thousandths; any
// other fraction, or a sum beyond 64 bits, falls back to a compensated floating sum.
// (SQLite aligns the context to 8 bytes only: no 128-bit members.)
struct Summe {
    qint64 ganz = 0;        // integers
    qint64 fest = 0;        // ten-thousandths of the fractional values
    double gleit = 0, ausgleich = 0;
    bool etwas = false, nurGanz = true, nurFest = true;
};

void summeSchritt(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int t = sqlite3_value_type(argv[0]);
    // Null values are left out before any memory is asked for. A group with nothing but Null thus
    // has no state, and summeEnde() gives Null for it and not 0.
    if (t == SQLITE_NULL) return;
    auto* s = static_cast<Summe*>(sqlite3_aggregate_context(ctx, sizeof(Summe)));
    if (!s) { sqlite3_result_error_nomem(ctx); return; }
    s->etwas = true;
    double d;
    if (t == SQLITE_INTEGER) {
        const qint64 i = sqlite3_value_int64(argv[0]);
        if (__builtin_add_overflow(s->ganz, i, &s->ganz)) s->nurGanz = s->nurFest = false;
        d = double(i);
    } else {
        if (t == SQLITE_TEXT) {
            auto z = zahlVon(argv[0]);
            if (!z) { typfehler(ctx); return; }
            d = *z;
        } else {
            d = sqlite3_value_double(argv[0]);
        }
        s->nurGanz = false;
        if (s->nurFest) {
            const double r = d * 10000.0;
            const double g = std::nearbyint(r);
            if (!(std::fabs(r) < 9.0e15 && std::fabs(r - g) <= 1e-6 + std::fabs(r) * 1e-13)
                || __builtin_add_overflow(s->fest, qint64(g), &s->fest))
                s->nurFest = false;
        }
    }
    // the floating sum as well, for the fallback
    const double y = d - s->ausgleich;
    // The compensated sum: ausgleich holds what rounding took from the last addition, and the next
    // value makes up for it. With 1e16 + 1 + 1 the first 1 is lost and leaves -1 in ausgleich; the
    // next step adds 2 and reaches 1e16 + 2, where plain adding would stay at 1e16. The order of
    // these lines matters, and a compiler setting that lets floating sums be rearranged would undo
    // it.
    const double z = s->gleit + y;
    s->ausgleich = (z - s->gleit) - y;
    s->gleit = z;
}

void summeEnde(sqlite3_context* ctx)
{
    auto* s = static_cast<Summe*>(sqlite3_aggregate_context(ctx, 0));
    if (!s || !s->etwas) { sqlite3_result_null(ctx); return; }
    if (s->nurGanz) { sqlite3_result_int64(ctx, s->ganz); return; }
    qint64 gesamt;
    if (s->nurFest && !__builtin_mul_overflow(s->ganz, qint64(10000), &gesamt) && !__builtin_add_overflow(gesamt, s->fest, &gesamt)) {
        // the nearest double of the exact sum: a Currency reads it back exactly
        sqlite3_result_double(ctx, gesamt % 10000 == 0 ? double(gesamt / 10000) : double(gesamt) / 10000.0);
        return;
    }
    // past the Double's range the compensated sum has turned infinite or NaN
    if (!std::isfinite(s->gleit)) { fehler(ctx, vb::Ueberlauf, vb::fehlertext(vb::Ueberlauf)); return; }
    sqlite3_result_double(ctx, s->gleit);
}

// A money value as the whole ten-thousandths jet_sum would add for it: 0 for Null, Null where
// jet_sum would not add it exactly (texts, more than four decimals, beyond its range). Sums kept
// in ten-thousandths then equal jet_sum's over the same values.
void zehntausendstel(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_int(ctx, 0);
        return;
    case SQLITE_INTEGER: {
        const qint64 i = sqlite3_value_int64(argv[0]);
        // The bounds are those of the floating case divided by 10000: 9e11 times 10000 is 9e15, up
        // to where a Double holds whole numbers exactly.
        if (i > -900000000000LL && i < 900000000000LL) sqlite3_result_int64(ctx, i * 10000);
        else sqlite3_result_null(ctx);
        return;
    }
    case SQLITE_FLOAT: {
        const double r = sqlite3_value_double(argv[0]) * 10000.0;
        const double g = std::nearbyint(r);
        // A value such as 12.34 has no exact binary form, so its product may miss the whole number
        // by a trace; the tolerance allows for that and grows with the size. 0.12345 gives 1234.5,
        // half a unit from the nearest whole number, and so Null.
        if (std::fabs(r) < 9.0e15 && std::fabs(r - g) <= 1e-6 + std::fabs(r) * 1e-13) sqlite3_result_int64(ctx, qint64(g));
        else sqlite3_result_null(ctx);
        return;
    }
    default:
        sqlite3_result_null(ctx);
    }
}

template <bool Letzter>
void erstLetztSchritt(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // The state is a pointer to the kept value and a flag behind it. SQLite hands out this memory
    // zeroed, so the first row finds no value and the flag unset. The first or last row counts
    // even when its value is Null.
    auto** w = static_cast<sqlite3_value**>(sqlite3_aggregate_context(ctx, sizeof(sqlite3_value*) + 1));
    if (!w) { sqlite3_result_error_nomem(ctx); return; }
    bool* gesehen = reinterpret_cast<bool*>(w + 1);
    if (Letzter || !*gesehen) {
        // Last replaces its value with every row and has to free the former copy. A copy is needed
        // at all because the argument is valid only during this call.
        if (*w) sqlite3_value_free(*w);
        *w = sqlite3_value_dup(argv[0]);
        *gesehen = true;
    }
}

void erstLetztEnde(sqlite3_context* ctx)
{
    auto** w = static_cast<sqlite3_value**>(sqlite3_aggregate_context(ctx, 0));
    if (!w || !*w) { sqlite3_result_null(ctx); return; }
    // SQLite copies the value into the result, so the kept one can be freed right after.
    sqlite3_result_value(ctx, *w);
    sqlite3_value_free(*w);
    *w = nullptr;
}

// Running count, mean and sum of squared deviations. All zeros is the right start, and that is how
// SQLite hands out the memory, without running a constructor.
struct Streuung { qint64 n = 0; double mittel = 0, m2 = 0; };

void streuungSchritt(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (istNull(argv[0])) return;
    auto* s = static_cast<Streuung*>(sqlite3_aggregate_context(ctx, sizeof(Streuung)));
    if (!s) return;
    const double x = sqlite3_value_double(argv[0]);
    ++s->n;
    // Updates mean and deviations value by value, without keeping the values. For 2, 4, 6 the mean
    // goes 2, 3, 4 and m2 goes 0, 2, 8. The second factor must use the mean already updated, the
    // first the one before.
    const double delta = x - s->mittel;
    s->mittel += delta / double(s->n);
    s->m2 += delta * (x - s->mittel);
}

template <bool Wurzel>
void streuungEnde(sqlite3_context* ctx)
{
    auto* s = static_cast<Streuung*>(sqlite3_aggregate_context(ctx, 0));
    // A sample's variance divides by n - 1, so fewer than two values have none and give Null. For
    // 2, 4, 6 it is 8 / 2 = 4, and the deviation 2.
    if (!s || s->n < 2) { sqlite3_result_null(ctx); return; }
    const double var = s->m2 / double(s->n - 1);
    // values near the Double's limit square past it: the runtime's overflow, not inf or Null
    const double r = Wurzel ? std::sqrt(var) : var;
    if (!std::isfinite(r) || !std::isfinite(s->m2)) { fehler(ctx, vb::Ueberlauf, vb::fehlertext(vb::Ueberlauf)); return; }
    sqlite3_result_double(ctx, r);
}

// Space(n): the length is checked before the text is made, which could take gigabytes.
void jetSpace(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (istNull(argv[0])) { sqlite3_result_null(ctx); return; }
    sicher(ctx, [&] {
        // A space is one byte in UTF-8, so this number can be compared with the limit in bytes
        // directly.
        const qint64 n = ganzArg(variantVon(argv[0]));
        if (n < 0) throw vb::Laufzeitfehler(vb::UngueltigerProzeduraufruf);
        if (n > laengsterText(ctx)) throw vb::Laufzeitfehler(vb::ZeichenfolgenspeicherVoll);
        char* r = static_cast<char*>(sqlite3_malloc64(sqlite3_uint64(n) + 1));
        if (!r) throw vb::Laufzeitfehler(vb::ZeichenfolgenspeicherVoll);
        std::memset(r, ' ', size_t(n));
        r[n] = 0;
        // SQLite takes over the buffer and releases it with sqlite3_free; it must not be touched
        // afterwards.
        sqlite3_result_text64(ctx, r, sqlite3_uint64(n), sqlite3_free, SQLITE_UTF8);
    });
}

// fest says that equal arguments give equal results: SQLite may then calculate a call once for a
// whole statement and allow the function in an index. It must be false for functions that read the
// clock. SQLITE_INNOCUOUS keeps the functions usable in views and triggers where the schema is not
// trusted.
void registrieren(sqlite3* db, const char* name, int n, void (*f)(sqlite3_context*, int, sqlite3_value**), bool fest = true)
{
    const int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS | (fest ? SQLITE_DETERMINISTIC : 0);
    sqlite3_create_function_v2(db, name, n, flags, nullptr, f, nullptr, nullptr, nullptr);
}

} // namespace

// Turns every "[" that no "]" closes into "[[]", a class holding just that character, so that it
// stands for itself instead of making the pattern invalid: "[ab]*[c" becomes "[ab]*[[]c".
QString offeneKlammernLiteral(const QString& muster)
{
    QString r;
    r.reserve(muster.size() + 2);
    bool ohneSchluss = false;
    for (qsizetype i = 0; i < muster.size(); ++i) {
        if (muster[i] != '[') {
            r += muster[i];
            continue;
        }
        const qsizetype ende = ohneSchluss ? -1 : klasseEnde(muster, i);
        if (ende < 0) {
            // no "]" further on: no later "[" closes either
            ohneSchluss = true;
            r += QStringLiteral("[[]");
            continue;
        }
        // A closed class is copied whole and stepped over, so a "[" among its members, as in
        // "[[a]", is not changed.
        r += QStringView(muster).mid(i, ende - i + 1);
        i = ende;
    }
    return r;
}

// Functions and collations belong to a connection and are not stored in the file. This must
// therefore run for every connection before it prepares a statement, or uses an index, that names
// one of them.
void funktionenRegistrieren(sqlite3* db)
{
    // A misspelt "name" must be an error, not a text.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);

    sqlite3_create_collation_v2(db, "JET", SQLITE_UTF8, nullptr, jetKollation, nullptr);
    // Takes the place of SQLite's own LIKE with two arguments, so that the operator follows the
    // pattern language above with *, ?, # and classes. The form with ESCAPE has three arguments
    // and is not replaced.
    registrieren(db, "like", 2, jetLike);

    registrieren(db, "jet_plus", 2, jetPlus);
    registrieren(db, "jet_minus", 2, jetMinus);
    registrieren(db, "jet_text", 1, jetText);
    // Registered for any number of arguments, so that a chain of & becomes one call and not a nest
    // of them that copies the growing text each time.
    registrieren(db, "jet_amp", -1, jetAmp);
    registrieren(db, "jet_div", 2, jetDiv);
    registrieren(db, "jet_endlich", 1, jetEndlich);
    registrieren(db, "jet_mod", 2, jetMod);
    registrieren(db, "jet_intdiv", 2, jetIntdiv);
    registrieren(db, "jet_pow", 2, jetPow);
    registrieren(db, "jet_log", 1, rechnung<Rechnung::Log>);
    registrieren(db, "jet_exp", 1, rechnung<Rechnung::Exp>);
    registrieren(db, "jet_sqr", 1, rechnung<Rechnung::Sqr>);
    registrieren(db, "jet_atn", 1, rechnung<Rechnung::Atn>);
    registrieren(db, "jet_sin", 1, rechnung<Rechnung::Sin>);
    registrieren(db, "jet_cos", 1, rechnung<Rechnung::Cos>);
    registrieren(db, "jet_tan", 1, rechnung<Rechnung::Tan>);

    registrieren(db, "iif", 2, jetIif);
    registrieren(db, "iif", 3, jetIif);
    registrieren(db, "isnull", 1, jetIsnull);
    registrieren(db, "nz", 1, jetNz);
    registrieren(db, "nz", 2, jetNz);

    registrieren(db, "jet_left", 2, laufzeit<fLeft>);
    registrieren(db, "jet_right", 2, laufzeit<fRight>);
    registrieren(db, "jet_mid", -1, laufzeit<fMid>);
    registrieren(db, "jet_instr", -1, laufzeit<fInstr>);
    registrieren(db, "jet_ucase", 1, laufzeit<fUcase>);
    registrieren(db, "jet_lcase", 1, laufzeit<fLcase>);
    registrieren(db, "jet_str", 1, laufzeit<fStr>);
    registrieren(db, "jet_val", 1, laufzeit<fVal>);
    registrieren(db, "jet_cstr", 1, laufzeit<fCstr>);
    registrieren(db, "jet_datumtext", 1, laufzeit<fDatumtext>);
    registrieren(db, "jet_cdbl", 1, laufzeit<fCdbl>);
    registrieren(db, "jet_ccur", 1, laufzeit<fCcur>);
    registrieren(db, "jet_clng", 1, laufzeit<fClng>);
    registrieren(db, "jet_cint", 1, laufzeit<fCint>);
    registrieren(db, "jet_cbool", 1, laufzeit<fCbool>);
    registrieren(db, "jet_cdate", 1, laufzeit<fCdate>);
    registrieren(db, "jet_int", 1, laufzeit<fInt>);
    registrieren(db, "jet_fix", 1, laufzeit<fFix>);
    registrieren(db, "jet_round", -1, laufzeit<fRound>);
    // Null is let through, as fFormat() decides about it by the pattern; with the default it would
    // come back as Null whatever the pattern.
    registrieren(db, "jet_format", -1, laufzeit<fFormat, false>);
    registrieren(db, "jet_year", 1, datumsteil<0>);
    registrieren(db, "jet_month", 1, datumsteil<1>);
    registrieren(db, "jet_day", 1, datumsteil<2>);
    registrieren(db, "jet_hour", 1, laufzeit<fHour>);
    registrieren(db, "jet_minute", 1, laufzeit<fMinute>);
    registrieren(db, "jet_second", 1, laufzeit<fSecond>);
    registrieren(db, "jet_weekday", -1, laufzeit<fWeekday>);
    registrieren(db, "jet_dateserial", 3, laufzeit<fDateserial>);
    registrieren(db, "jet_dateadd", 3, laufzeit<fDateadd>);
    registrieren(db, "jet_datediff", -1, laufzeit<fDatediff>);
    registrieren(db, "jet_now", 0, laufzeit<fNow>, false);
    registrieren(db, "jet_date", 0, laufzeit<fDate>, false);
    registrieren(db, "jet_time", 0, laufzeit<fTime>, false);
    registrieren(db, "jet_chr", 1, laufzeit<fChr>);
    registrieren(db, "jet_asc", 1, laufzeit<fAsc>);
    registrieren(db, "jet_space", 1, jetSpace);
    registrieren(db, "jet_replace", 3, laufzeit<fReplace>);
    registrieren(db, "jet_sgn", 1, laufzeit<fSgn>);
    registrieren(db, "jet_isdate", 1, laufzeit<fIsdate, false>);
    registrieren(db, "jet_isnumeric", 1, laufzeit<fIsnumeric, false>);

    registrieren(db, "torvala_zehntausendstel", 1, zehntausendstel);

    const int agg = SQLITE_UTF8 | SQLITE_INNOCUOUS | SQLITE_DETERMINISTIC;
    // An aggregate has no plain function but a step per row and an end per group. The pairs below
    // share code: first and last differ in the step alone, deviation and variance in the end
    // alone.
    sqlite3_create_function_v2(db, "jet_sum", 1, agg, nullptr, nullptr, summeSchritt, summeEnde, nullptr);
    sqlite3_create_function_v2(db, "jet_first", 1, agg, nullptr, nullptr, erstLetztSchritt<false>, erstLetztEnde, nullptr);
    sqlite3_create_function_v2(db, "jet_last", 1, agg, nullptr, nullptr, erstLetztSchritt<true>, erstLetztEnde, nullptr);
    sqlite3_create_function_v2(db, "jet_stdev", 1, agg, nullptr, nullptr, streuungSchritt, streuungEnde<true>, nullptr);
    sqlite3_create_function_v2(db, "jet_var", 1, agg, nullptr, nullptr, streuungSchritt, streuungEnde<false>, nullptr);
}

} // namespace db::sql
