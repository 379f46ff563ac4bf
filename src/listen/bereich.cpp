/*
 * Turns typed number ranges, dates, period codes and stored sort texts into the pieces of a Jet
 * SQL statement. A range text is split, checked and rendered as one condition; bedingungAnfuegen
 * joins such parts, and listenStatement puts them after the basic SELECT. The functions keep no
 * state between calls. The entries of the period box stand in the order of the codes
 * vonBisZeitraum takes, so a change to one needs the same change in the other.
 */
#include "listen/bereich.h"

#include "platform/db/jetsql.h"

#include <QRegularExpression>
#include <cmath>

namespace listen {

namespace {

QString monatsname(int kalenderMonat)
{
    static const char* const namen[] = {"Januar", "Februar", "März",     "April",   "Mai",      "Juni",
                                        "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    return kalenderMonat >= 1 && kalenderMonat <= 12 ? QString::fromUtf8(namen[kalenderMonat - 1]) : QString();
}

// Accepts "12", "12.", ".5" and "+3", but not "1,5" or an empty text. Numeric bounds go into the
// statement unquoted, so this check decides what may reach the SQL.
bool istZahl(const QString& s)
{
    static const QRegularExpression zahl(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    return zahl.match(s).hasMatch();
}

} // namespace

Nummernbereich nummernbereichZerlegen(const QString& text)
{
    Nummernbereich r;
    const QString t = text.trimmed();
    if (t.isEmpty()) return r;
    // Only the first hyphen splits: "100-200" gives both bounds, "-200" only an upper one, and
    // "A-1-A-9" gives "A" and "1-A-9". A leading minus is therefore read as an open range, not as
    // a sign.
    const int trenner = t.indexOf(QLatin1Char('-'));
    if (trenner < 0) {
        r.von = t;
        r.einzelwert = true;
        return r;
    }
    r.von = t.left(trenner).trimmed();
    r.bis = t.mid(trenner + 1).trimmed();
    return r;
}

Bereichsbedingung nummernbereichBedingung(const QString& feld, const QString& anfuehrung, const QString& text, bool aktiv)
{
    Bereichsbedingung b;
    if (!aktiv) return b;
    const Nummernbereich n = nummernbereichZerlegen(text);
    // A lone "-" has two empty bounds and counts as no filter, not as an error.
    if (n.leer()) return b;
    const bool numerisch = anfuehrung.isEmpty();
    // An invalid bound returns with an empty condition, so the caller must look at `fehlerwert` to
    // tell it from "no filter". When both are invalid, the lower one is reported.
    for (const QString& w : {n.von, n.bis})
        if (numerisch && !w.isEmpty() && !istZahl(w)) {
            b.fehlerwert = w;
            return b;
        }
    // Text keys compare as text: with '100' and '200' as bounds, "1000" lies inside the range.
    auto wert = [numerisch](const QString& w) { return numerisch ? w : db::sql::literal(w); };
    if (n.einzelwert)
        b.bedingung = feld + QStringLiteral(" = ") + wert(n.von);
    else if (!n.von.isEmpty() && !n.bis.isEmpty())
        b.bedingung = feld + QStringLiteral(" BETWEEN ") + wert(n.von) + QStringLiteral(" AND ") + wert(n.bis);
    else if (!n.von.isEmpty())
        b.bedingung = feld + QStringLiteral(" >= ") + wert(n.von);
    else
        b.bedingung = feld + QStringLiteral(" <= ") + wert(n.bis);
    return b;
}

QString jetDatum(const QDate& d) { return QStringLiteral("#") + d.toString(QStringLiteral("MM-dd-yyyy")) + QStringLiteral("#"); }

QStringList datumsbereichBedingungen(const QString& feld, const QDate& von, const QDate& bis)
{
    QStringList r;
    if (feld.isEmpty()) return r;
    if (von.isValid()) r << feld + QStringLiteral(" >= ") + jetDatum(von);
    if (bis.isValid()) r << feld + QStringLiteral(" <= ") + jetDatum(bis);
    return r;
}

std::optional<QPair<QDate, QDate>> vonBisZeitraum(int code, int jahr, const Geschaeftsjahr& gj)
{
    int a = 0, b = 0;
    if (code == 0) {
        a = 1;
        b = 12;
    } else if (code >= 1 && code <= 12) {
        a = b = code;
    } else if (code >= 13 && code <= 16) {
        // Code 14 gives fiscal months 4 to 6. These are months of the booking year, which gj turns
        // into calendar dates.
        a = 3 * (code - 13) + 1;
        b = a + 2;
    } else {
        return std::nullopt;
    }
    return QPair<QDate, QDate>(gj.monatsErster(jahr, a), gj.monatsLetzter(jahr, b));
}

QStringList periodenEintraege(int jahr, const Geschaeftsjahr& gj)
{
    QStringList e;
    e << QStringLiteral("Jahr ") + QString::number(jahr);
    for (int i = 1; i <= 12; ++i) {
        // With a fiscal year starting in July, entry 6 gives 7 - 1 + 6 = 12 and stays in `jahr`,
        // while entry 7 gives 13 and is labelled with the following year.
        const int kalenderjahr = gj.abweichend() && gj.startmonat() - 1 + i > 12 ? jahr + 1 : jahr;
        e << monatsname(gj.kalenderMonat(i)) + QLatin1Char(' ') + QString::number(kalenderjahr);
    }
    for (int q = 1; q <= 4; ++q) e << QString::number(q) + QStringLiteral(". Quartal ") + QString::number(jahr);
    e << QStringLiteral("<Von/Bis-Datum>");
    return e;
}

// The positions start at 0 with the first fiscal month, so quarters take 12 to 15 and the year 16,
// one less than the codes of the period box.
QStringList monatsEintraege(bool ersteMonate, const Geschaeftsjahr& gj)
{
    QStringList e;
    for (int i = 1; i <= 12; ++i) e << monatsname(gj.kalenderMonat(i));
    if (ersteMonate) {
        for (int q = 1; q <= 4; ++q) e << QString::number(q) + QStringLiteral(". Quartal");
        e << QStringLiteral("Jahr ");
    }
    return e;
}

// Adds no parentheses: a part containing OR must bring its own, since AND binds more tightly.
void bedingungAnfuegen(QString& bedingung, const QString& teil)
{
    if (teil.isEmpty()) return;
    if (!bedingung.isEmpty()) bedingung += QStringLiteral(" AND ");
    bedingung += teil;
}

QString sortierungWahl(bool erwAn, const QString& erwSortierung, const QString& sortFeld, const QString& sortRichtung)
{
    if (erwAn && !erwSortierung.isEmpty()) return erwSortierung;
    // Without a sort field this leaves just the direction, such as " ASC", which listenStatement
    // recognises and drops.
    return sortFeld + QLatin1Char(' ') + sortRichtung;
}

// `gruppierung` and `pivot` are appended as they are and must bring their own keyword and leading
// space. `bedingung` and `sortierung` come without a keyword.
QString listenStatement(const QString& grundSQL, const QString& bedingung, const QString& gruppierung,
                        const QString& sortierung, const QString& pivot)
{
    QString s = grundSQL;
    if (!bedingung.isEmpty()) s += QStringLiteral(" WHERE ") + bedingung;
    s += gruppierung;
    // A list without any sort column is read in its natural order.
    if (!sortierung.trimmed().isEmpty() && sortierung.trimmed() != u"ASC" && sortierung.trimmed() != u"DESC")
        s += QStringLiteral(" ORDER BY ") + sortierung;
    s += pivot;
    return s;
}

std::optional<ErwSortierung> erwSortierungAusText(const QString& gespeichert)
{
    if (gespeichert.isEmpty()) return std::nullopt;
    // "1Name DESC" is switched on with the text "Name DESC". Any first character other than "1"
    // means off, and the text is still kept.
    return ErwSortierung{gespeichert.at(0) == QLatin1Char('1'), gespeichert.mid(1)};
}

QString erwSortierungText(const ErwSortierung& s) { return (s.an ? QStringLiteral("1") : QStringLiteral("0")) + s.text; }

// "3,6" gives 3 and 6, and a single "5" gives 5 for both ends. The numbers are not limited to
// 1..12: a part without a leading number becomes 0.
QPair<int, int> monatsbereichAusText(const QString& gespeichert)
{
    const QString t = gespeichert.trimmed();
    if (t.isEmpty()) return {1, 12};
    auto zahl = [](const QString& s) {
        static const QRegularExpression fuehrend(QStringLiteral("^\\s*[+-]?\\d+(\\.\\d+)?"));
        const auto m = fuehrend.match(s);
        return m.hasMatch() ? int(std::lround(m.captured(0).trimmed().toDouble())) : 0;
    };
    const int komma = t.indexOf(QLatin1Char(','));
    if (komma < 0) {
        const int v = zahl(t);
        return {v, v};
    }
    return {zahl(t.left(komma)), zahl(t.mid(komma + 1))};
}

} // namespace listen
