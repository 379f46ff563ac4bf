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
            if (i + 1 < muster.size()) z.append({muster[++i], true});
        } else if (c == QLatin1Char('"')) {
            qsizetype ende = muster.indexOf(QLatin1Char('"'), i + 1);
            if (ende < 0) ende = muster.size();
            for (qsizetype k = i + 1; k < ende; ++k) z.append({muster[k], true});
            i = ende;
        } else {
            z.append({c, false});
        }
    }
    return z;
}

QList<QList<Zeichen>> abschnitte(const QList<Zeichen>& z)
{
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

bool istDatumsbuchstabe(const Zeichen& x)
{
    if (x.literal) return false;
    switch (x.c.toLower().unicode()) {
    case 'd': case 'm': case 'y': case 'h': case 'n': case 's': return true;
    default: return false;
    }
}

bool hatZiffernplaetze(const QList<Zeichen>& z)
{
    for (const Zeichen& x : z)
        if (istZiffernplatz(x) || (!x.literal && x.c == QLatin1Char('%'))) return true;
    return false;
}

bool hatDatumsteile(const QList<Zeichen>& z)
{
    for (const Zeichen& x : z)
        if (istDatumsbuchstabe(x)) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Numbers. A value is kept exact as Currency where it came as Currency, else as double.

struct Zahl {
    bool istCurrency = false;
    Currency c;
    double d = 0.0;
    // The magnitude of Currency::Min has no Currency; betrag() keeps its ten-thousandths here.
    bool minBetrag = false;

    bool negativ() const { return istCurrency ? !minBetrag && c.raw() < 0 : d < 0; }
    bool null() const { return istCurrency ? c.raw() == 0 : d == 0; }
    Zahl betrag() const
    {
        Zahl z = *this;
        if (istCurrency && c == Currency::Min) z.minBetrag = true;
        else if (istCurrency) z.c = c.raw() < 0 ? -c : c;
        else z.d = std::fabs(d);
        return z;
    }
    // Ten-thousandths of a Currency's magnitude (exact for every Currency).
    quint64 betragRaw() const
    {
        const qint64 r = c.raw();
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

// d * 10^exponent on the decimal digits, so that 0.145 as percent is 14.5 and not 14.4999….
double zehnerVerschieben(double d, int exponent)
{
    if (!std::isfinite(d) || d == 0 || exponent == 0) return d;
    const intern::Dezimal z = intern::dezimalVon(d);
    const std::string text = std::to_string(z.ziffern) + "e" + std::to_string(z.exponent + exponent);
    const double r = std::strtod(text.c_str(), nullptr);
    return z.negativ ? -r : r;
}

// Non-negative value as "integer digits" and exactly `stellen` fraction digits, rounded half away
// from zero; the integer part has no leading zeros ("" for zero).
void ziffern(const Zahl& z, int stellen, QString& ganz, QString& bruch)
{
    QString text;
    if (z.istCurrency && stellen <= 4) {
        // on the unsigned magnitude, so that the smallest Currency keeps its last digits
        const quint64 schritt = stellen >= 4 ? 1 : (stellen == 3 ? 10 : (stellen == 2 ? 100 : (stellen == 1 ? 1000 : 10000)));
        quint64 raw = z.betragRaw();
        raw = (raw / schritt + (raw % schritt >= (schritt + 1) / 2 && schritt > 1 ? 1 : 0)) * schritt;
        text = QString::number(raw / 10000) + QLatin1Char('.')
               + QStringLiteral("%1").arg(raw % 10000, 4, 10, QLatin1Char('0')).left(stellen);
    } else {
        const double r = runden(z.alsDouble(), stellen, Rundung::HalbWegVonNull);
        text = QString::number(r, 'f', stellen);
        if (stellen == 0) text += QLatin1Char('.');
    }
    const qsizetype punkt = text.indexOf(QLatin1Char('.'));
    ganz = text.left(punkt);
    bruch = text.mid(punkt + 1);
    while (ganz.startsWith(QLatin1Char('0'))) ganz.remove(0, 1);
}

struct Zahlabschnitt {
    QList<Zeichen> vorPunkt, nachPunkt;
    bool hatPunkt = false;
    bool gruppieren = false;
    int skalierung = 0;   // divisions by 1000
    int prozent = 0;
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
    for (qsizetype i = 0; i < ganzEnde; ++i)
        if (istZiffernplatz(z[i])) {
            if (ersteZiffer < 0) ersteZiffer = i;
            letzteZiffer = i;
        }
    for (qsizetype i = 0; i < z.size(); ++i) {
        const Zeichen& x = z[i];
        if (!x.literal && x.c == QLatin1Char('%')) ++a.prozent;
        if (istZiffernplatz(x)) a.hatZiffern = true;
        if (!x.literal && x.c == QLatin1Char(',')) {
            if (i < ganzEnde && ersteZiffer >= 0 && i > ersteZiffer && i < letzteZiffer) a.gruppieren = true;
            else if (i < ganzEnde && letzteZiffer >= 0 && i > letzteZiffer) ++a.skalierung;
            continue;   // commas never show themselves
        }
        if (i == punkt) continue;
        (i < ganzEnde ? a.vorPunkt : a.nachPunkt).append(x);
    }
    // Integer digits need a place even when the pattern has none before the point (".00").
    if (a.hatPunkt && letzteZiffer < 0) a.vorPunkt.append({QLatin1Char('#'), false});
    return a;
}

// Formats the non-negative value with one section; `nurNullen` tells whether every digit shown is 0.
QString zahlAbschnittFormatieren(Zahl wert, const Zahlabschnitt& a, bool& nurNullen)
{
    const Zahlenschreibweise& zs = zahlenschreibweise();
    nurNullen = true;
    if (a.prozent > 0 || a.skalierung > 0) {
        if (wert.istCurrency && !wert.minBetrag && a.skalierung == 0) {
            try {
                for (int i = 0; i < a.prozent; ++i) wert.c = wert.c * qint64(100);
            } catch (const Laufzeitfehler&) {
                wert = ausDouble(zehnerVerschieben(wert.c.toDouble(), 2 * a.prozent));
            }
        } else {
            wert = ausDouble(zehnerVerschieben(wert.alsDouble(), 2 * a.prozent - 3 * a.skalierung));
        }
    }

    int bruchPlaetze = 0, bruchPflicht = 0;
    for (const Zeichen& x : a.nachPunkt)
        if (istZiffernplatz(x)) {
            ++bruchPlaetze;
            if (x.c == QLatin1Char('0')) bruchPflicht = bruchPlaetze;
        }
    QString ganz, bruch;
    ziffern(wert, bruchPlaetze, ganz, bruch);

    int ganzPlaetze = 0, ersteNull = -1;
    for (const Zeichen& x : a.vorPunkt)
        if (istZiffernplatz(x)) {
            if (x.c == QLatin1Char('0') && ersteNull < 0) ersteNull = ganzPlaetze;
            ++ganzPlaetze;
        }

    QString aus;
    auto zifferAusgeben = [&](QChar ziffer, int stelleVonRechts) {
        aus += ziffer;
        if (ziffer != QLatin1Char('0')) nurNullen = false;
        if (a.gruppieren && stelleVonRechts > 0 && stelleVonRechts % 3 == 0) aus += zs.tausender;
    };
    const int laenge = int(ganz.size());
    int platz = 0;
    for (const Zeichen& x : a.vorPunkt) {
        if (!istZiffernplatz(x)) {
            aus += x.c;
            continue;
        }
        const int stelle = ganzPlaetze - 1 - platz;   // this place's digit position from the right
        if (platz == 0) {
            // The leftmost place takes every digit that has no place of its own.
            for (int r = laenge - 1; r > stelle; --r) zifferAusgeben(ganz[laenge - 1 - r], r);
        }
        if (stelle < laenge) zifferAusgeben(ganz[laenge - 1 - stelle], stelle);
        else if (ersteNull >= 0 && platz >= ersteNull) zifferAusgeben(QLatin1Char('0'), stelle);
        ++platz;
    }
    if (a.hatPunkt) aus += zs.dezimal;
    int zeigen = bruchPlaetze;
    while (zeigen > bruchPflicht && bruch[zeigen - 1] == QLatin1Char('0')) --zeigen;
    int b = 0;
    for (const Zeichen& x : a.nachPunkt) {
        if (!istZiffernplatz(x)) {
            aus += x.c;
            continue;
        }
        if (b < zeigen) {
            aus += bruch[b];
            if (bruch[b] != QLatin1Char('0')) nurNullen = false;
        }
        ++b;
    }
    return aus;
}

QString zahlFormatieren(const Zahl& wert, const QList<QList<Zeichen>>& teile)
{
    const qsizetype n = teile.size();
    const QList<Zeichen>* abschnitt = &teile[0];
    bool minus = false;
    if (wert.negativ()) {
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

QString allgemeineZahl(const Zahl& z)
{
    if (!z.istCurrency) return allgemeineZahl(z.d);
    const qint64 raw = z.c.raw();
    const quint64 betrag = raw < 0 ? quint64(0) - quint64(raw) : quint64(raw);
    QString s = QString::number(betrag / 10000);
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
constexpr double GroessteSerienzahl = 2958465.99999;

QDateTime ausSerienzahl(double x)
{
    if (!std::isfinite(x) || x < KleinsteSerienzahl || x > GroessteSerienzahl) fehlerAusloesen(Ueberlauf);
    const double tage = std::trunc(x);
    const double bruch = std::fabs(x - tage);
    qint64 sekunden = qint64(std::llround(bruch * 86400.0));
    QDate d = kNullpunkt.addDays(qint64(tage));
    if (sekunden >= 86400) { d = d.addDays(1); sekunden -= 86400; }
    return QDateTime(d, QTime(0, 0).addSecs(int(sekunden)));
}

double serienzahl(const QDateTime& dt)
{
    const qint64 tage = kNullpunkt.daysTo(dt.date());
    const double bruch = dt.time().msecsSinceStartOfDay() / 86400000.0;
    return tage < 0 ? double(tage) - bruch : double(tage) + bruch;
}

const char* const kMonate[] = {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli",
                               "August", "September", "Oktober", "November", "Dezember"};
const char* const kMonateKurz[] = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun",
                                   "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
const char* const kTage[] = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
const char* const kTageKurz[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};

QChar datumstrenner()
{
    for (QChar c : zahlenschreibweise().kurzesDatum)
        if (!c.isLetter()) return c;
    return QLatin1Char('.');
}

QString datumFormatieren(const QDateTime& dt, const QList<Zeichen>& z);

QString kurzesDatum(const QDateTime& dt)
{
    return datumFormatieren(dt, zeichenLesen(zahlenschreibweise().kurzesDatum));
}

QString langesDatum(const QDateTime& dt)
{
    return datumFormatieren(dt, zeichenLesen(QStringLiteral("dddd, d. mmmm yyyy")));
}

QString datumFormatieren(const QDateTime& dt, const QList<Zeichen>& z)
{
    struct Teil {
        QChar art;   // d m y h n s, or 0 for literal text
        int laenge = 0;
        QString text;
    };
    QList<Teil> teile;
    for (qsizetype i = 0; i < z.size();) {
        if (istDatumsbuchstabe(z[i])) {
            const QChar art = z[i].c.toLower();
            qsizetype k = i;
            while (k < z.size() && istDatumsbuchstabe(z[k]) && z[k].c.toLower() == art) ++k;
            teile.append({art, int(k - i), {}});
            i = k;
            continue;
        }
        QChar c = z[i].c;
        if (!z[i].literal && c == QLatin1Char('/')) c = datumstrenner();
        if (teile.isEmpty() || !teile.last().art.isNull()) teile.append({QChar(), 0, {}});
        teile.last().text += c;
        ++i;
    }
    // "m" right after an hour or right before seconds means minutes.
    auto nachbar = [&](qsizetype i, int schritt) -> QChar {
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
            else if (p.laenge < 4) aus += zwei(d.year() % 100);
            else aus += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            break;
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
    const bool mitZeit = dt.time() != QTime(0, 0);
    if (!mitZeit) return kurzesDatum(dt);
    const QString zeit = datumFormatieren(dt, zeichenLesen(QStringLiteral("hh:nn:ss")));
    if (dt.date() == kNullpunkt) return zeit;
    return kurzesDatum(dt) + QLatin1Char(' ') + zeit;
}

// ---------------------------------------------------------------------------------------------

enum class Art { Null, Zahl, Datum, Text };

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
    if (v.userType() == qMetaTypeId<Currency>()) {
        w.art = Art::Zahl;
        w.zahl.istCurrency = true;
        w.zahl.c = v.value<Currency>();
        return w;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        w.art = Art::Zahl;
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
        w.zahl = ausDouble(QString::number(v.toFloat(), 'g', 7).toDouble());
        w.signifikant = 7;
        return w;
    case QMetaType::QDate:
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
    const QString dezimal = n > 0 ? QStringLiteral(".") + QString(n, QLatin1Char('0')) : QString();
    gefunden = true;
    const QString m = muster.trimmed().toLower();
    if (m == QLatin1String("currency")) return QStringLiteral("#,##0") + dezimal + QStringLiteral(" €");
    if (m == QLatin1String("fixed")) return QStringLiteral("0") + dezimal;
    if (m == QLatin1String("standard")) return QStringLiteral("#,##0") + dezimal;
    if (m == QLatin1String("percent")) return QStringLiteral("0") + dezimal + QStringLiteral("%");
    gefunden = false;
    return muster;
}

} // namespace

const Gebietsschema& gebietsschema() { return gebietsschemaRef(); }

void setGebietsschema(const Gebietsschema& g) { gebietsschemaRef() = g; }

QString Format(const QVariant& eingabe, const QString& musterEingabe)
{
    Wert w = einordnen(eingabe);
    // The old runtime had no infinite numbers: arithmetic overflowed before.
    if (w.art == Art::Zahl && !w.zahl.istCurrency && !std::isfinite(w.zahl.d)) fehlerAusloesen(Ueberlauf);
    const QString name = musterEingabe.trimmed().toLower();

    // Named formats that are not patterns.
    if (name == QLatin1String("yes/no") || name == QLatin1String("true/false") || name == QLatin1String("on/off")) {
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
    if (name == QLatin1String("short date") || name == QLatin1String("long date")) {
        if (w.art == Art::Text) {
            if (auto d = datumAusText(w.text)) w = {Art::Datum, {}, *d, {}};
            else if (IsNumeric(w.text)) w = {Art::Datum, {}, ausSerienzahl(CDbl(w.text)), {}};
            else return w.text;
        }
        if (w.art == Art::Zahl) w = {Art::Datum, {}, ausSerienzahl(w.zahl.alsDouble()), {}};
        if (w.art == Art::Null) return QString();
        return name == QLatin1String("short date") ? kurzesDatum(w.datum) : langesDatum(w.datum);
    }

    bool benannt = false;
    const QString muster = namedFormat(musterEingabe, benannt);
    const QList<Zeichen> zeichen = zeichenLesen(muster);
    const QList<QList<Zeichen>> teile = abschnitte(zeichen);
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
        if (eingabe.typeId() == QMetaType::Bool) return CStr(eingabe);
        return w.zahl.istCurrency ? allgemeineZahl(w.zahl) : allgemeineZahl(w.zahl.d, w.signifikant);
    }

    if (w.art == Art::Datum) {
        if (datumsteile || !ziffern) return datumFormatieren(w.datum, zeichen);
        w = {Art::Zahl, ausDouble(serienzahl(w.datum)), {}, {}};
    }
    if (datumsteile && !ziffern) return datumFormatieren(ausSerienzahl(w.zahl.alsDouble()), zeichen);
    return zahlFormatieren(w.zahl, teile);
}

} // namespace vb
