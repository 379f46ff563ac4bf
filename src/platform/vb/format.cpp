/*
 * Renders a variant as text under a pattern or a named format. Format first sorts the value into
 * null, number, date or text, then deals with the names that are no patterns, and finally scans
 * the pattern into characters marked literal or active. Digit places and date letters in that scan
 * decide whether the number or the date path runs, and the value is converted between number and
 * date through its serial number where the two disagree. Numbers travel as decimal digits with an
 * exponent, so scaling and rounding happen before any text is laid out. The decimal places of the
 * named number formats come from one shared Gebietsschema, the separators from
 * zahlenschreibweise().
 */
#include "platform/vb/format.h"

#include "platform/vb/currency.h"
#include "platform/vb/datum.h"
#include "platform/vb/dezimal.h"
#include "platform/vb/konvertierung.h"
#include "platform/vb/zahlenschreibweise.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <cstdlib>
#include <string>

namespace vb {

namespace {

// The single instance behind gebietsschema() and setGebietsschema(). It is built on first use, so
// static initialisers elsewhere can already call them.
Gebietsschema& gebietsschemaRef()
{
    static Gebietsschema g;
    return g;
}

// ---------------------------------------------------------------------------------------------
// Pattern scanning shared by numbers and dates: quoted text and "\x" are literal.

struct Zeichen {
    QChar c;
    bool literal;   // quoted or escaped
};

QList<Zeichen> zeichenLesen(const QString& muster)
{
    QList<Zeichen> z;
    for (qsizetype i = 0; i < muster.size(); ++i) {
        const QChar c = muster[i];
        if (c == QLatin1Char('\\')) {
            // A backslash at the very end has nothing to escape and disappears. Inside quotes it
            // is ordinary text, since the quoted run is copied whole.
            if (i + 1 < muster.size()) z.append({muster[++i], true});
        } else if (c == QLatin1Char('"')) {
            qsizetype ende = muster.indexOf(QLatin1Char('"'), i + 1);
            // An unclosed quote makes the rest of the pattern literal.
            if (ende < 0) ende = muster.size();
            for (qsizetype k = i + 1; k < ende; ++k) z.append({muster[k], true});
            // Leaves i on the closing quote, which the loop's own step then passes.
            i = ende;
        } else {
            z.append({c, false});
        }
    }
    return z;
}

QList<QList<Zeichen>> abschnitte(const QList<Zeichen>& z)
{
    // Starting with one empty section keeps the result from ever being empty, which
    // zahlFormatieren needs for teile[0]. "0;;x" gives three sections, the middle one empty.
    QList<QList<Zeichen>> teile(1);
    for (const Zeichen& x : z) {
        if (!x.literal && x.c == QLatin1Char(';')) teile.append(QList<Zeichen>());
        else teile.last().append(x);
    }
    return teile;
}

bool istZiffernplatz(const Zeichen& x)
{
    return !x.literal && (x.c == QLatin1Char('0') || x.c == QLatin1Char('#'));
}

// Case makes no difference, so "MM" and "mm" are the same part.
bool istDatumsbuchstabe(const Zeichen& x)
{
    if (x.literal) return false;
    switch (x.c.toLower().unicode()) {
    case 'd': case 'm': case 'y': case 'h': case 'n': case 's': case 'q': case 'w': return true;
    default: return false;
    }
}

// An active percent sign marks a number pattern even without a digit place.
bool hatZiffernplaetze(const QList<Zeichen>& z)
{
    for (const Zeichen& x : z)
        if (istZiffernplatz(x) || (!x.literal && x.c == QLatin1Char('%'))) return true;
    return false;
}

// This and hatZiffernplaetze can both be true for one pattern, as with "0 m". Format then lets the
// kind of the value decide.
bool hatDatumsteile(const QList<Zeichen>& z)
{
    for (const Zeichen& x : z)
        if (istDatumsbuchstabe(x)) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Numbers. A value is kept exact as Currency where it came as Currency, else as double.

struct Zahl {
    // Selects which of c and d holds the value. The other one keeps its default and must not be
    // read.
    bool istCurrency = false;
    Currency c;
    double d = 0.0;
    // The magnitude of Currency::Min has no Currency; betrag() keeps its ten-thousandths here.
    bool minBetrag = false;

    // With minBetrag set, c still holds the negative minimum, so its raw sign no longer counts.
    bool negativ() const { return istCurrency ? !minBetrag && c.raw() < 0 : d < 0; }
    bool null() const { return istCurrency ? c.raw() == 0 : d == 0; }
    Zahl betrag() const
    {
        Zahl z = *this;
        // Negating the minimum would leave the range of Currency, so the value stays as it is and
        // the flag marks it as a magnitude.
        if (istCurrency && c == Currency::Min) z.minBetrag = true;
        else if (istCurrency) z.c = c.raw() < 0 ? -c : c;
        else z.d = std::fabs(d);
        return z;
    }
    // Ten-thousandths of a Currency's magnitude (exact for every Currency).
    quint64 betragRaw() const
    {
        const qint64 r = c.raw();
        // Unsigned subtraction wraps modulo 2^64, so -2^63 gives 2^63, a number that -r could not
        // hold in a qint64.
        return r < 0 ? quint64(0) - quint64(r) : quint64(r);
    }
    double alsDouble() const
    {
        if (!istCurrency) return d;
        return minBetrag ? -c.toDouble() : c.toDouble();
    }
};

Zahl ausDouble(double d)
{
    Zahl z;
    z.d = d;
    return z;
}

// A non-negative value as decimal digits: ziffern * 10^exponent, the digits without leading
// zeros ("" for zero). Percent signs and scaling commas only move the exponent, so no value
// overflows on its way to the text, and the digits shown are the number's own decimal digits
// rather than those of its binary neighbour.
struct Dezimalziffern {
    std::string ziffern;
    qint64 exponent = 0;
};

// A Currency of 12.5 becomes "125000" with exponent -4, a double of 0.125 becomes "125" with
// exponent -3. The sign is ignored on both ways.
Dezimalziffern dezimalziffern(const Zahl& betrag)
{
    Dezimalziffern z;
    if (betrag.istCurrency) {
        z.ziffern = std::to_string(betrag.betragRaw());
        z.exponent = -4;
    } else {
        // A Double shows the digits of its 15-digit text, so a computed half stays a half.
        const intern::Dezimal d = intern::dezimalSignifikant(std::fabs(betrag.d));
        z.ziffern = std::to_string(d.ziffern);
        z.exponent = d.exponent;
    }
    // Zero has to be an empty string, because ziffern() takes any digit present as significant.
    if (z.ziffern == "0") z.ziffern.clear();
    return z;
}

// The value as "integer digits" and exactly `stellen` fraction digits, rounded half away from
// zero; the integer part has no leading zeros ("" for zero).
void ziffern(Dezimalziffern z, qsizetype stellen, QString& ganz, QString& bruch)
{
    // Refers to the by-value copy, so rounding leaves the caller's digits alone.
    std::string& d = z.ziffern;
    if (-z.exponent > stellen) {
        const qint64 weg = -z.exponent - stellen;   // digits behind the last place shown
        // More places go than there are digits, so the value is below a tenth of the last place:
        // 0.0004 at two places has weg 2 for one digit and becomes zero.
        if (weg > qint64(d.size())) {
            d.clear();
        } else {
            // The first dropped digit alone decides. 2.675 at two places is "2675" with weg 1, the
            // 5 rounds up and "268" remains. weg may equal the digit count: 0.006 drops its only
            // digit and the carry below writes the 1 of 0.01.
            const bool aufrunden = d[d.size() - size_t(weg)] >= '5';
            d.resize(d.size() - size_t(weg));
            if (aufrunden) {
                qsizetype i = qsizetype(d.size()) - 1;
                while (i >= 0 && d[size_t(i)] == '9') d[size_t(i--)] = '0';
                // The carry ran through all digits: 9.996 at two places goes from "999" to "000"
                // and then to "1000", which reads as 10.00.
                if (i < 0) d.insert(d.begin(), '1');
                else ++d[size_t(i)];
            }
        }
        z.exponent = -stellen;
    }
    std::string g, b;
    if (d.empty()) {
        // zero: no integer digits
    } else if (z.exponent >= 0) {
        g = d + std::string(size_t(z.exponent), '0');
    } else {
        const size_t nachkomma = size_t(-z.exponent);
        if (d.size() > nachkomma) {
            g = d.substr(0, d.size() - nachkomma);
            b = d.substr(d.size() - nachkomma);
        } else {
            // Zeros fill the gap behind the point: "5" with exponent -3 becomes "005".
            b = std::string(nachkomma - d.size(), '0') + d;
        }
    }
    // b can't be longer than stellen here, since the rounding above has raised the exponent to at
    // least -stellen. Otherwise the unsigned difference would wrap.
    b.append(size_t(stellen) - b.size(), '0');
    const size_t erste = g.find_first_not_of('0');
    ganz = erste == std::string::npos ? QString() : QString::fromLatin1(g.data() + erste, qsizetype(g.size() - erste));
    bruch = QString::fromLatin1(b.data(), qsizetype(b.size()));
}

// One section cut at its first active point. Percent signs stay in the lists because they are
// shown as well as counted, while active commas live on only as gruppieren and skalierung.
struct Zahlabschnitt {
    QList<Zeichen> vorPunkt, nachPunkt;
    bool hatPunkt = false;
    bool gruppieren = false;
    int skalierung = 0;   // divisions by 1000
    int prozent = 0;
    // Lets zahlFormatieren tell a result whose digits are all 0 from one that shows no digits at
    // all.
    bool hatZiffern = false;
};

Zahlabschnitt zahlabschnittLesen(const QList<Zeichen>& z)
{
    Zahlabschnitt a;
    qsizetype punkt = -1;
    for (qsizetype i = 0; i < z.size(); ++i)
        if (!z[i].literal && z[i].c == QLatin1Char('.')) { punkt = i; break; }
    a.hatPunkt = punkt >= 0;
    const qsizetype ganzEnde = a.hatPunkt ? punkt : z.size();

    // Commas between digit places group; commas behind the last digit place of the integer part
    // scale by 1000 each.
    qsizetype ersteZiffer = -1, letzteZiffer = -1;
    // The first and last digit places must be known before any comma can be judged, hence a pass
    // of its own.
    for (qsizetype i = 0; i < ganzEnde; ++i)
        if (istZiffernplatz(z[i])) {
            if (ersteZiffer < 0) ersteZiffer = i;
            letzteZiffer = i;
        }
    // In "#,##0,," the digit places run from index 0 to 4. The comma at 1 lies between them and
    // groups, those at 5 and 6 lie behind and divide by a million. A comma before the first place
    // does neither.
    for (qsizetype i = 0; i < z.size(); ++i) {
        const Zeichen& x = z[i];
        if (!x.literal && x.c == QLatin1Char('%')) ++a.prozent;
        if (istZiffernplatz(x)) a.hatZiffern = true;
        if (!x.literal && x.c == QLatin1Char(',')) {
            if (i < ganzEnde && ersteZiffer >= 0 && i > ersteZiffer && i < letzteZiffer) a.gruppieren = true;
            else if (i < ganzEnde && letzteZiffer >= 0 && i > letzteZiffer) ++a.skalierung;
            continue;   // commas never show themselves
        }
        // The point is written from hatPunkt later. Further points are ordinary characters of the
        // fraction part.
        if (i == punkt) continue;
        (i < ganzEnde ? a.vorPunkt : a.nachPunkt).append(x);
    }
    // Integer digits need a place even when the pattern has none before the point (".00").
    if (a.hatPunkt && letzteZiffer < 0) a.vorPunkt.append({QLatin1Char('#'), false});
    return a;
}

// Formats the non-negative value with one section; `nurNullen` tells whether every digit shown is 0.
QString zahlAbschnittFormatieren(const Zahl& wert, const Zahlabschnitt& a, bool& nurNullen)
{
    const Zahlenschreibweise& zs = zahlenschreibweise();
    nurNullen = true;
    Dezimalziffern dz = dezimalziffern(wert);
    // Must come before ziffern(), so that rounding sees the scaled value: 0.256 under "0%" moves
    // from 256 * 10^-3 to 256 * 10^-1, which is 25.6 and shows as 26%. Under "0,," 1234567 turns
    // into 1.234567 and shows as 1.
    dz.exponent += 2 * qint64(a.prozent) - 3 * qint64(a.skalierung);

    qsizetype bruchPlaetze = 0, bruchPflicht = 0;
    for (const Zeichen& x : a.nachPunkt)
        if (istZiffernplatz(x)) {
            ++bruchPlaetze;
            // Ends up as the position of the last "0" place, up to which digits must appear: for
            // ".0#0#" it is 3.
            if (x.c == QLatin1Char('0')) bruchPflicht = bruchPlaetze;
        }
    QString ganz, bruch;
    ziffern(dz, bruchPlaetze, ganz, bruch);

    int ganzPlaetze = 0, ersteNull = -1;
    for (const Zeichen& x : a.vorPunkt)
        if (istZiffernplatz(x)) {
            // From the first "0" on, later places pad with zeros even if they are "#": 5 under
            // "0##" gives "005".
            if (x.c == QLatin1Char('0') && ersteNull < 0) ersteNull = ganzPlaetze;
            ++ganzPlaetze;
        }

    QString aus;
    // The separator follows a digit whose position from the right is a multiple of three but not
    // 0. Padding zeros pass through here too, so with point grouping 5 under "0,000" gives
    // "0.005".
    auto zifferAusgeben = [&](QChar ziffer, int stelleVonRechts) {
        aus += ziffer;
        if (ziffer != QLatin1Char('0')) nurNullen = false;
        if (a.gruppieren && stelleVonRechts > 0 && stelleVonRechts % 3 == 0) aus += zs.tausender;
    };
    const int laenge = int(ganz.size());
    int platz = 0;
    for (const Zeichen& x : a.vorPunkt) {
        // Text between places stays where it is while the digits flow around it: 12345 under
        // "00-00" gives "123-45".
        if (!istZiffernplatz(x)) {
            aus += x.c;
            continue;
        }
        const int stelle = ganzPlaetze - 1 - platz;   // this place's digit position from the right
        if (platz == 0) {
            // The leftmost place takes every digit that has no place of its own.
            for (int r = laenge - 1; r > stelle; --r) zifferAusgeben(ganz[laenge - 1 - r], r);
        }
        // A place beyond the number's length shows nothing unless a "0" stands at it or to its
        // left.
        if (stelle < laenge) zifferAusgeben(ganz[laenge - 1 - stelle], stelle);
        else if (ersteNull >= 0 && platz >= ersteNull) zifferAusgeben(QLatin1Char('0'), stelle);
        ++platz;
    }
    // Depends on the pattern alone: with a decimal comma 5 under "0.##" gives "5,".
    if (a.hatPunkt) aus += zs.dezimal;
    // Optional places lose their trailing zeros from the right: 1.5 under "0.0##" has the fraction
    // "500" and shows just the 5.
    qsizetype zeigen = bruchPlaetze;
    while (zeigen > bruchPflicht && bruch[zeigen - 1] == QLatin1Char('0')) --zeigen;
    qsizetype b = 0;
    for (const Zeichen& x : a.nachPunkt) {
        if (!istZiffernplatz(x)) {
            aus += x.c;
            continue;
        }
        if (b < zeigen) {
            aus += bruch[b];
            if (bruch[b] != QLatin1Char('0')) nurNullen = false;
        }
        // Places left blank are counted too, so b stays in step with the pattern.
        ++b;
    }
    return aus;
}

// Sections stand for positive, negative and zero values. The choice uses the value before
// rounding, so 0.001 under "0.00;;x" takes the first section and shows zeros, not the x.
QString zahlFormatieren(const Zahl& wert, const QList<QList<Zeichen>>& teile)
{
    const qsizetype n = teile.size();
    const QList<Zeichen>* abschnitt = &teile[0];
    bool minus = false;
    if (wert.negativ()) {
        // A negative section brings its own marking: -5 under "0;(0)" gives "(5)". If it is
        // missing or empty, the first section serves and a minus is put in front.
        if (n >= 2 && !teile[1].isEmpty()) abschnitt = &teile[1];
        else minus = true;
    } else if (wert.null() && n >= 3 && !teile[2].isEmpty()) {
        abschnitt = &teile[2];
    }
    const Zahlabschnitt a = zahlabschnittLesen(*abschnitt);
    bool nurNullen = true;
    const QString text = zahlAbschnittFormatieren(wert.betrag(), a, nurNullen);
    // A negative value that rounds to zero shows no minus sign of its own.
    if (minus && !(a.hatZiffern && nurNullen)) return QLatin1Char('-') + text;
    return text;
}

// General form: up to 15 significant digits (7 for Single), no thousands separator.
QString allgemeineZahl(double d, int signifikant = 15)
{
    return intern::zahlText(d, signifikant, zahlenschreibweise().dezimal);
}

// A Currency is split in whole numbers and never passes through a double, which could not hold its
// up to 19 digits.
QString allgemeineZahl(const Zahl& z)
{
    if (!z.istCurrency) return allgemeineZahl(z.d);
    const qint64 raw = z.c.raw();
    const quint64 betrag = raw < 0 ? quint64(0) - quint64(raw) : quint64(raw);
    QString s = QString::number(betrag / 10000);
    // The padding to four digits keeps inner zeros: raw 10050 splits into 1 and "0050", which is
    // trimmed to "005" for 1.005.
    QString bruch = QStringLiteral("%1").arg(betrag % 10000, 4, 10, QLatin1Char('0'));
    while (bruch.endsWith(QLatin1Char('0'))) bruch.chop(1);
    if (!bruch.isEmpty()) s += zahlenschreibweise().dezimal + bruch;
    return raw < 0 ? QLatin1Char('-') + s : s;
}

// ---------------------------------------------------------------------------------------------
// Dates. Serial numbers count days from 30 December 1899, the time of day as the fraction.

const QDate kNullpunkt(1899, 12, 30);

// The old runtime's dates run from 1.1.100 to 31.12.9999.
constexpr double KleinsteSerienzahl = -657434.0;
// 2958465 is 31.12.9999 and the fraction admits its time of day. 0.99999 * 86400 rounds to 86399
// seconds, so 23:59:59 passes and the carry to the next day can't leave the range.
constexpr double GroessteSerienzahl = 2958465.99999;

QDateTime ausSerienzahl(double x)
{
    // Has to precede the casts below, which are undefined for values that don't fit the integer
    // type.
    if (!std::isfinite(x) || x < KleinsteSerienzahl || x > GroessteSerienzahl) fehlerAusloesen(Ueberlauf);
    const double tage = std::trunc(x);
    // The fraction counts forward from midnight even on negative days: -1.25 is 29.12.1899 at
    // 06:00, not 28.12. at 18:00.
    const double bruch = std::fabs(x - tage);
    qint64 sekunden = qint64(std::llround(bruch * 86400.0));
    QDate d = kNullpunkt.addDays(qint64(tage));
    // Rounding can reach a full day: 1.999999 gives 86400 seconds. addSecs would wrap to midnight
    // of the same day, so the day is moved on here.
    if (sekunden >= 86400) { d = d.addDays(1); sekunden -= 86400; }
    return QDateTime(d, QTime(0, 0).addSecs(int(sekunden)));
}

double serienzahl(const QDateTime& dt)
{
    const qint64 tage = kNullpunkt.daysTo(dt.date());
    const double bruch = dt.time().msecsSinceStartOfDay() / 86400000.0;
    return tage < 0 ? double(tage) - bruch : double(tage) + bruch;
}

// Fixed German names, independent of the system's language. They are read with fromUtf8 because
// "März" is not ASCII.
const char* const kMonate[] = {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli",
                               "August", "September", "Oktober", "November", "Dezember"};
const char* const kMonateKurz[] = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun",
                                   "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
const char* const kTage[] = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
const char* const kTageKurz[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};

// The first non-letter of the short date pattern: "dd.MM.yyyy" gives the point, "yyyy-MM-dd" the
// hyphen.
QChar datumstrenner()
{
    for (QChar c : zahlenschreibweise().kurzesDatum)
        if (!c.isLetter()) return c;
    return QLatin1Char('.');
}

// Declared ahead because kurzesDatum and langesDatum call it and it calls them for "ddddd" and
// "dddddd". The short date pattern therefore must not contain "ddddd" itself, or the calls would
// never end.
QString datumFormatieren(const QDateTime& dt, const QList<Zeichen>& z);

QString kurzesDatum(const QDateTime& dt)
{
    return datumFormatieren(dt, zeichenLesen(zahlenschreibweise().kurzesDatum));
}

QString langesDatum(const QDateTime& dt)
{
    return datumFormatieren(dt, zeichenLesen(QStringLiteral("dddd, d. mmmm yyyy")));
}

// Works in two passes: the pattern is first cut into parts, then written. An "m" can only be told
// apart as month or minute once the part behind it is known.
QString datumFormatieren(const QDateTime& dt, const QList<Zeichen>& z)
{
    struct Teil {
        QChar art;   // d m y h n s, or 0 for literal text
        int laenge = 0;
        QString text;
    };
    QList<Teil> teile;
    // A run of one letter is read as its longest parts: "yyy" is "yy" and "y", "ddddddd" is
    // "dddddd" and "d".
    auto laengsterTeil = [](QChar art, int lauf) {
        switch (art.unicode()) {
        case 'd': return qMin(lauf, 6);
        case 'm': return qMin(lauf, 4);
        case 'y': return lauf >= 4 ? 4 : (lauf >= 2 ? 2 : 1);
        case 'q': return 1;
        default: return qMin(lauf, 2);   // h n s w
        }
    };
    for (qsizetype i = 0; i < z.size();) {
        if (istDatumsbuchstabe(z[i])) {
            const QChar art = z[i].c.toLower();
            // The whole run is found first and then cut up by laengsterTeil, so i and lauf move
            // together.
            qsizetype k = i;
            while (k < z.size() && istDatumsbuchstabe(z[k]) && z[k].c.toLower() == art) ++k;
            for (int lauf = int(qMin<qsizetype>(k - i, 1 << 30)); i < k;) {
                const int laenge = laengsterTeil(art, lauf);
                teile.append({art, laenge, {}});
                i += laenge;
                lauf -= laenge;
            }
            continue;
        }
        QChar c = z[i].c;
        if (!z[i].literal && c == QLatin1Char('/')) c = datumstrenner();
        // Neighbouring literal characters share one part. A null art marks it, and that is what
        // nachbar skips.
        if (teile.isEmpty() || !teile.last().art.isNull()) teile.append({QChar(), 0, {}});
        teile.last().text += c;
        ++i;
    }
    // "m" right after an hour or right before seconds means minutes.
    auto nachbar = [&](qsizetype i, int schritt) -> QChar {
        // Looks past literal parts to the next letter part, so the colon in "hh:mm" doesn't hide
        // the hour.
        for (qsizetype k = i + schritt; k >= 0 && k < teile.size(); k += schritt)
            if (!teile[k].art.isNull()) return teile[k].art;
        return QChar();
    };

    const QDate d = dt.date();
    const QTime t = dt.time();
    // the name tables below are indexed by the day and month
    if (!d.isValid()) fehlerAusloesen(Ueberlauf);
    auto zwei = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    QString aus;
    for (qsizetype i = 0; i < teile.size(); ++i) {
        const Teil& p = teile[i];
        if (p.art.isNull()) {
            aus += p.text;
            continue;
        }
        switch (p.art.unicode()) {
        case 'd':
            if (p.laenge == 1) aus += QString::number(d.day());
            else if (p.laenge == 2) aus += zwei(d.day());
            else if (p.laenge == 3) aus += QString::fromUtf8(kTageKurz[d.dayOfWeek() - 1]);
            else if (p.laenge == 4) aus += QString::fromUtf8(kTage[d.dayOfWeek() - 1]);
            else if (p.laenge == 5) aus += kurzesDatum(dt);
            else aus += langesDatum(dt);
            break;
        // In "hh:mm" and "mm:ss" the m means minutes, in "dd.mm.yyyy" the month. Runs of three or
        // four are month names even beside an hour.
        case 'm':
            if (p.laenge <= 2 && (nachbar(i, -1) == QLatin1Char('h') || nachbar(i, 1) == QLatin1Char('s')))
                aus += p.laenge == 1 ? QString::number(t.minute()) : zwei(t.minute());
            else if (p.laenge == 1) aus += QString::number(d.month());
            else if (p.laenge == 2) aus += zwei(d.month());
            else if (p.laenge == 3) aus += QString::fromUtf8(kMonateKurz[d.month() - 1]);
            else aus += QString::fromUtf8(kMonate[d.month() - 1]);
            break;
        case 'y':
            if (p.laenge == 1) aus += QString::number(d.dayOfYear());
            else if (p.laenge == 2) aus += zwei(d.year() % 100);
            else aus += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            break;
        case 'q':
            // May gives (5 - 1) / 3 + 1 = 2.
            aus += QString::number((d.month() - 1) / 3 + 1);
            break;
        case 'w': {
            // as the old runtime without further arguments: weeks begin on Sunday, and the week
            // of 1 January is the first
            const int wochentag = d.dayOfWeek() % 7 + 1;   // Sunday 1 … Saturday 7
            if (p.laenge == 1) {
                aus += QString::number(wochentag);
            } else {
                // The weekday of 1 January shifts the week borders. 1.1.2024 is a Monday, so
                // neujahr is 2: Saturday the 6th gives (5 + 1) / 7 + 1 = 1, Sunday the 7th gives
                // (6 + 1) / 7 + 1 = 2.
                const int neujahr = QDate(d.year(), 1, 1).dayOfWeek() % 7 + 1;
                aus += QString::number((d.dayOfYear() - 1 + neujahr - 1) / 7 + 1);
            }
            break;
        }
        case 'h':
            aus += p.laenge == 1 ? QString::number(t.hour()) : zwei(t.hour());
            break;
        case 'n':
            aus += p.laenge == 1 ? QString::number(t.minute()) : zwei(t.minute());
            break;
        case 's':
            aus += p.laenge == 1 ? QString::number(t.second()) : zwei(t.second());
            break;
        }
    }
    return aus;
}

QString allgemeinesDatum(const QDateTime& dt)
{
    // Midnight leaves out the time and the zero day leaves out the date. Time is tested first, so
    // midnight on the zero day still shows a date instead of an empty text.
    const bool mitZeit = dt.time() != QTime(0, 0);
    if (!mitZeit) return kurzesDatum(dt);
    const QString zeit = datumFormatieren(dt, zeichenLesen(QStringLiteral("hh:nn:ss")));
    if (dt.date() == kNullpunkt) return zeit;
    return kurzesDatum(dt) + QLatin1Char(' ') + zeit;
}

// The runtime's named date and time formats under German regional settings (long date
// "dddd, d. MMMM yyyy", time "HH:mm:ss", no AM/PM designators).
QString benanntesDatum(const QString& name, const QDateTime& dt)
{
    // Expects the name trimmed and in lower case, as Format passes it. What matches none of the
    // tests is treated as medium time.
    if (name == QLatin1String("general date")) return allgemeinesDatum(dt);
    if (name == QLatin1String("long date")) return langesDatum(dt);
    if (name == QLatin1String("medium date")) return datumFormatieren(dt, zeichenLesen(QStringLiteral("dd-mmm-yy")));
    if (name == QLatin1String("short date")) return kurzesDatum(dt);
    if (name == QLatin1String("long time")) return datumFormatieren(dt, zeichenLesen(QStringLiteral("hh:nn:ss")));
    if (name == QLatin1String("short time")) return datumFormatieren(dt, zeichenLesen(QStringLiteral("hh:nn")));
    // medium time: the 12-hour clock; the designator the German settings give it is empty
    const int stunde = dt.time().hour() % 12 == 0 ? 12 : dt.time().hour() % 12;
    return QStringLiteral("%1:%2").arg(stunde, 2, 10, QLatin1Char('0')).arg(dt.time().minute(), 2, 10, QLatin1Char('0'));
}

// ---------------------------------------------------------------------------------------------

enum class Art { Null, Zahl, Datum, Text };

// Format refills this by position as {art, zahl, datum, text}, so the order of the fields matters.
// signifikant stands last and falls back to 15 there.
struct Wert {
    Art art = Art::Null;
    Zahl zahl;
    QDateTime datum;
    QString text;
    int signifikant = 15;
};

Wert einordnen(const QVariant& v)
{
    Wert w;
    if (IsNull(v)) return w;
    // Currency is a registered type without a case in the switch below, where it would end up as
    // text.
    if (v.userType() == qMetaTypeId<Currency>()) {
        w.art = Art::Zahl;
        w.zahl.istCurrency = true;
        w.zahl.c = v.value<Currency>();
        return w;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        w.art = Art::Zahl;
        // True counts as -1, so number patterns show it with a minus.
        w.zahl = ausDouble(v.toBool() ? -1.0 : 0.0);
        return w;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar: case QMetaType::Double:
        w.art = Art::Zahl;
        w.zahl = ausDouble(v.toDouble());
        return w;
    case QMetaType::Float:
        // A Single carries seven significant digits; more would show binary noise.
        w.art = Art::Zahl;
        // Going through the 7-digit text makes 0.1f the double 0.1 instead of 0.10000000149.
        w.zahl = ausDouble(QString::number(v.toFloat(), 'g', 7).toDouble());
        w.signifikant = 7;
        return w;
    case QMetaType::QDate:
        // An invalid date keeps Art::Null and is formatted like a null value.
        if (!v.toDate().isValid()) return w;
        w.art = Art::Datum;
        w.datum = QDateTime(v.toDate(), QTime(0, 0));
        return w;
    case QMetaType::QDateTime:
        if (!v.toDateTime().isValid()) return w;
        w.art = Art::Datum;
        w.datum = v.toDateTime();
        return w;
    case QMetaType::QTime:
        w.art = Art::Datum;
        // A bare time is put on the zero day, so its serial number is the fraction alone and the
        // general form shows no date.
        w.datum = QDateTime(kNullpunkt, v.toTime());
        return w;
    default:
        w.art = Art::Text;
        w.text = v.toString();
        return w;
    }
}

QString namedFormat(const QString& muster, bool& gefunden)
{
    const int n = qMax(0, gebietsschema().nachkommastellen);
    // Built in pattern notation, where the point is always the decimal sign. The separators of the
    // output are put in later. With two places "currency" becomes "#,##0.00 €", and a negative
    // count is taken as none.
    const QString dezimal = n > 0 ? QStringLiteral(".") + QString(n, QLatin1Char('0')) : QString();
    gefunden = true;
    const QString m = muster.trimmed().toLower();
    if (m == QLatin1String("currency")) return QStringLiteral("#,##0") + dezimal + QStringLiteral(" €");
    if (m == QLatin1String("fixed")) return QStringLiteral("0") + dezimal;
    if (m == QLatin1String("standard")) return QStringLiteral("#,##0") + dezimal;
    if (m == QLatin1String("percent")) return QStringLiteral("0") + dezimal + QStringLiteral("%");
    gefunden = false;
    // A pattern that is no name goes back untouched, with the blanks around it.
    return muster;
}

} // namespace

// Hands out the shared object itself, so a reference kept by a caller shows later changes by
// setGebietsschema.
const Gebietsschema& gebietsschema() { return gebietsschemaRef(); }

void setGebietsschema(const Gebietsschema& g) { gebietsschemaRef() = g; }

QString Format(const QVariant& eingabe, const QString& musterEingabe)
{
    // The stages below depend on their order: names that are no patterns, then null, then text,
    // then the empty pattern. After these only numbers and dates remain.
    Wert w = einordnen(eingabe);
    // The old runtime had no infinite numbers: arithmetic overflowed before.
    if (w.art == Art::Zahl && !w.zahl.istCurrency && !std::isfinite(w.zahl.d)) fehlerAusloesen(Ueberlauf);
    const QString name = musterEingabe.trimmed().toLower();

    // Named formats that are not patterns.
    if (name == QLatin1String("yes/no") || name == QLatin1String("true/false") || name == QLatin1String("on/off")) {
        // Numeric text and dates are judged by their number: "0" gives "Nein", as does midnight on
        // the zero day with serial number 0. Other text comes back unchanged.
        if (w.art == Art::Text && IsNumeric(w.text)) w = {Art::Zahl, ausDouble(CDbl(w.text)), {}, {}};
        if (w.art == Art::Datum) w = {Art::Zahl, ausDouble(serienzahl(w.datum)), {}, {}};
        if (w.art == Art::Null) return QString();
        if (w.art == Art::Text) return w.text;
        const bool wahr = !w.zahl.null();
        if (name == QLatin1String("yes/no")) return wahr ? QStringLiteral("Ja") : QStringLiteral("Nein");
        if (name == QLatin1String("true/false")) return wahr ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
        return wahr ? QStringLiteral("Ein") : QStringLiteral("Aus");
    }
    if (name == QLatin1String("general number")) {
        if (w.art == Art::Text && IsNumeric(w.text)) return allgemeineZahl(CDbl(w.text));
        if (w.art == Art::Zahl) return allgemeineZahl(w.zahl.istCurrency ? w.zahl : ausDouble(w.zahl.d));
        if (w.art == Art::Datum) return allgemeineZahl(serienzahl(w.datum));
        return w.art == Art::Text ? w.text : QString();
    }
    static const QStringList datumsnamen = {
        QStringLiteral("general date"), QStringLiteral("long date"),   QStringLiteral("medium date"),
        QStringLiteral("short date"),   QStringLiteral("long time"),   QStringLiteral("medium time"),
        QStringLiteral("short time")};
    if (datumsnamen.contains(name)) {
        if (w.art == Art::Text) {
            // The date reading goes first, so a text that is both a date and a number counts as a
            // date.
            if (auto d = datumAusText(w.text)) w = {Art::Datum, {}, *d, {}};
            else if (IsNumeric(w.text)) w = {Art::Datum, {}, ausSerienzahl(CDbl(w.text)), {}};
            else return w.text;
        }
        // A number is taken as a serial number: 0.5 under "short time" gives "12:00". Outside the
        // date range this raises Ueberlauf.
        if (w.art == Art::Zahl) w = {Art::Datum, {}, ausSerienzahl(w.zahl.alsDouble()), {}};
        if (w.art == Art::Null) return QString();
        return benanntesDatum(name, w.datum);
    }

    bool benannt = false;
    const QString muster = namedFormat(musterEingabe, benannt);
    const QList<Zeichen> zeichen = zeichenLesen(muster);
    const QList<QList<Zeichen>> teile = abschnitte(zeichen);
    // Both tests look at all sections together, not just at the one the value will use.
    const bool ziffern = hatZiffernplaetze(zeichen);
    const bool datumsteile = hatDatumsteile(zeichen);

    if (w.art == Art::Null) {
        // Only a fourth section shows Null, as if the value were zero.
        if (teile.size() >= 4 && !teile[3].isEmpty() && !muster.isEmpty()) {
            bool nurNullen = true;
            return zahlAbschnittFormatieren(ausDouble(0), zahlabschnittLesen(teile[3]), nurNullen);
        }
        return QString();
    }

    if (w.art == Art::Text) {
        // Text is read as a date only under a pure date pattern: "31.12.2024" under "yyyy-mm-dd"
        // gives "2024-12-31". With a digit place in the pattern it must be numeric or it is
        // returned as it is.
        if (datumsteile && !ziffern) {
            if (auto d = datumAusText(w.text)) w = {Art::Datum, {}, *d, {}};
        }
        if (w.art == Art::Text) {
            if (!IsNumeric(w.text)) return w.text;
            if (muster.isEmpty()) return w.text;
            w = {Art::Zahl, ausDouble(CDbl(w.text)), {}, {}};
        }
    }

    if (muster.isEmpty()) {
        if (w.art == Art::Datum) return allgemeinesDatum(w.datum);
        // Wert holds a Bool as -1 or 0 and no longer knows its origin, so the input's own type is
        // asked.
        if (eingabe.typeId() == QMetaType::Bool) return CStr(eingabe);
        // A Single is printed with its 7 digits here, other doubles with 15.
        return w.zahl.istCurrency ? allgemeineZahl(w.zahl) : allgemeineZahl(w.zahl.d, w.signifikant);
    }

    if (w.art == Art::Datum) {
        // For a date value, date letters win over digit places. Only a pattern with digit places
        // and no date letters shows the serial number: 30.12.1899 06:00 under "0.00" is 0.25.
        if (datumsteile || !ziffern) return datumFormatieren(w.datum, zeichen);
        w = {Art::Zahl, ausDouble(serienzahl(w.datum)), {}, {}};
    }
    // For a number it is the other way round: a single digit place anywhere in the pattern makes
    // it a number pattern, and date letters are then plain text.
    if (datumsteile && !ziffern) return datumFormatieren(ausSerienzahl(w.zahl.alsDouble()), zeichen);
    return zahlFormatieren(w.zahl, teile);
}

} // namespace vb
