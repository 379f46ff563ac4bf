/*
 * Reads the text of a value as an amount, number, date or truth value and turns it into what is
 * printed. darstellen chooses the reader by the type code, then applies the format. alsBetrag,
 * alsZahl and alsDatum answer nothing for a text they cannot read, whereas summand raises a
 * runtime error, so a sum cannot silently skip a bad value.
 */
#include "platform/print/werte.h"

#include <QStringDecoder>
#include <cmath>

#include "platform/print/typen.h"
#include "platform/vb/datum.h"
#include "platform/vb/fehler.h"
#include "platform/vb/laufzeitfehler.h"
#include "platform/vb/format.h"
#include "platform/vb/zahlenschreibweise.h"

namespace druck {

namespace {

// Day 0 of OLE day numbers; day 2 is 1 January 1900.
const QDate kOleNull(1899, 12, 30);

// A text pattern with "@": the text takes the place of the "@", quoted parts are literal; a
// second section (after ";") is printed for an empty text. So an address joins only its parts
// that are there: {Strasse:", "@;}. Sections of quoted words alone print a word only where there
// is a text: {Art1:"Aufteilung nach Arten";} heads a table that has rows.
std::optional<QString> textMuster(const QString& text, const QString& format)
{
    // The quotes stay in the sections, because the second pass needs them to tell a literal "@"
    // from the place of the text.
    QStringList abschnitte{QString()};
    bool inAnfuehrung = false, mitPlatz = false, nurWoerter = true;
    for (const QChar c : format) {
        if (c == u'"') inAnfuehrung = !inAnfuehrung;
        if (!inAnfuehrung && c == u';') {
            abschnitte << QString();
            continue;
        }
        if (!inAnfuehrung && c == u'@') mitPlatz = true;
        if (!inAnfuehrung && c != u'"' && !c.isSpace()) nurWoerter = false;
        abschnitte.last() += c;
    }
    // A format with neither an open "@" nor a second section of quoted words is left to
    // vb::Format.
    if (!mitPlatz && !(nurWoerter && abschnitte.size() > 1)) return std::nullopt;
    const QString muster = text.isEmpty() && abschnitte.size() > 1 ? abschnitte[1] : abschnitte[0];
    QString aus;
    inAnfuehrung = false;
    for (const QChar c : muster) {
        if (c == u'"') inAnfuehrung = !inAnfuehrung;
        else if (!inAnfuehrung && c == u'@') aus += text;
        else aus += c;
    }
    return aus;
}

// A code list "B=Bestand|A=Aufwand|=Sonstige": the text of the code the value is; a code the
// list lacks prints as it is. Nothing when the format is no code list.
std::optional<QString> codeText(const QString& text, const QString& format)
{
    if (!format.contains(u'|')) return std::nullopt;
    const QStringList paare = format.split(u'|');
    for (const QString& p : paare)
        if (!p.contains(u'=')) return std::nullopt;
    const QString code = text.trimmed();
    // The first matching code wins. With "B=Bestand|=Sonstige" an empty text finds the empty code
    // and prints "Sonstige"; "X=a=b" prints "a=b", as only the first "=" separates.
    for (const QString& p : paare)
        if (p.section(u'=', 0, 0).trimmed() == code) return p.section(u'=', 1);
    return text;
}

}  // namespace

std::optional<vb::Currency> alsBetrag(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    try {
        if (auto c = vb::Currency::parse(t)) return c;
        return vb::Currency::parseInvariant(t);
    } catch (const vb::NummerFehler&) {
        return std::nullopt;   // beyond the currency range
    }
}

// Tries the exact amount before the double, so cents are not lost on the way. The last call must
// not return, since no value follows it.
vb::Currency summand(const QString& text)
{
    if (text.trimmed().isEmpty()) return {};
    if (const auto c = alsBetrag(text)) return *c;
    // A number in a double's form ("1,5E-07"); beyond the largest amount the conversion overflows.
    if (const auto z = alsZahl(text)) {
        if (!std::isfinite(*z)) vb::fehlerAusloesen(vb::Ueberlauf);
        return vb::Currency::fromDouble(*z);
    }
    vb::fehlerAusloesen(vb::TypenUnvertraeglich);
}

std::optional<double> alsZahl(const QString& text)
{
    if (auto c = alsBetrag(text)) return c->toDouble();
    QString t = text.trimmed();
    const auto& s = vb::zahlenschreibweise();
    // The order matters: with "." for thousands and "," for decimals, "1.234,5E-3" becomes
    // "1234,5E-3" and then "1234.5E-3". Replacing the comma first would let the new point be
    // removed too.
    t.remove(s.tausender).replace(s.dezimal, u'.');
    bool ok = false;
    const double z = t.toDouble(&ok);
    return ok ? std::optional<double>(z) : std::nullopt;
}

std::optional<QDateTime> alsDatum(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    // A plain number counts as a day number before any date notation is tried: "2.75" is 1 January
    // 1900, 18:00. "01.02.2024" is no number and goes on to datumAusText.
    const double tage = t.toDouble(&ok);
    if (ok) {
        if (std::abs(tage) >= 1e99) return std::nullopt;
        const double ganz = std::floor(tage);
        const qint64 sekunden = qRound64((tage - ganz) * 86400.0);
        return QDateTime(kOleNull.addDays(qint64(ganz)), QTime(0, 0)).addSecs(sekunden);
    }
    return vb::datumAusText(t);
}

bool alsWahr(const QString& text)
{
    const QString t = text.trimmed();
    for (const char* w : {"T", "True", "Wahr", "-1", "1", "Ja"})
        if (t.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// alsDatum reads this back to the nearest second; it trims the leading blank.
QString oleTagesnummer(const QDateTime& zeitpunkt)
{
    const double tage = kOleNull.daysTo(zeitpunkt.date()) + zeitpunkt.time().msecsSinceStartOfDay() / 86400000.0;
    return u' ' + QString::number(tage, 'g', 15);
}

QString darstellen(const Wert& wert, const QString& format)
{
    switch (wert.typ) {
    case LL_NUMERIC: {
        if (format.isEmpty()) return wert.text;
        // An amount is formatted as itself: through a double one beyond fifteen digits loses its cents.
        if (const auto c = alsBetrag(wert.text)) return vb::Format(QVariant::fromValue(*c), format);
        const auto z = alsZahl(wert.text);
        return z ? vb::Format(*z, format) : wert.text;
    }
    case LL_DATE_OLE: {
        const auto d = alsDatum(wert.text);
        // An unreadable date prints nothing, whereas an unreadable number prints as it came.
        if (!d) return QString();
        if (!format.isEmpty()) return vb::Format(*d, format);
        return vb::Format(d->date(), QStringLiteral("dd.mm.yyyy"));
    }
    case LL_BOOLEAN: {
        const bool w = alsWahr(wert.text);
        // "X/" prints "X" for true and nothing for false; a format without exactly one slash falls
        // back to Ja and Nein.
        const QStringList formen = format.split(u'/');
        if (formen.size() == 2) return w ? formen[0] : formen[1];
        return w ? QStringLiteral("Ja") : QStringLiteral("Nein");
    }
    case LL_RTF: return rtfText(wert.text);
    default:
        if (format.isEmpty()) return wert.text;
        // Code lists come first, as one with an "@" in its words would otherwise be taken for a
        // text pattern.
        if (const auto t = codeText(wert.text, format)) return *t;
        if (const auto t = textMuster(wert.text, format)) return *t;
        return vb::Format(wert.text, format);
    }
}

// Walks the RTF once, with a stack that lets each group inherit whether its text is hidden. The
// bottom entry is never removed, so a surplus "}" does no harm. Text without the RTF head comes
// back unchanged, and line breaks at the end are dropped.
QString rtfText(const QString& rtf)
{
    if (!rtf.startsWith(u"{\\rtf")) return rtf;
    QString aus;
    QList<bool> auslassen{false};   // per group: its text is not shown
    auto decoder = QStringDecoder("windows-1252");
    int ueberspringen = 0;           // characters after \uN
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const QChar c = rtf[i];
        if (c == u'{') {
            auslassen << auslassen.last();
        } else if (c == u'}') {
            if (auslassen.size() > 1) auslassen.removeLast();
        } else if (c == u'\\') {
            const QChar n = i + 1 < rtf.size() ? rtf[i + 1] : QChar();
            if (n == u'\\' || n == u'{' || n == u'}') {
                if (!auslassen.last()) aus += n;
                ++i;
            } else if (n == u'\'') {
                const QByteArray hex = rtf.mid(i + 2, 2).toLatin1();
                // One byte in two hex digits: \'e4 gives "ä". The step of 3 and the loop's own
                // step pass all four characters.
                if (!auslassen.last()) aus += decoder.decode(QByteArray(1, char(hex.toInt(nullptr, 16))));
                i += 3;
            } else if (n == u'*') {
                auslassen.last() = true;
                ++i;
            } else {
                qsizetype j = i + 1;
                while (j < rtf.size() && rtf[j].isLetter()) ++j;
                const QString wort = rtf.mid(i + 1, j - i - 1);
                qsizetype k = j;
                if (k < rtf.size() && (rtf[k] == u'-' || rtf[k].isDigit())) ++k;
                while (k < rtf.size() && rtf[k].isDigit()) ++k;
                const QString zahl = rtf.mid(j, k - j);
                if (k < rtf.size() && rtf[k] == u' ') ++k;
                // Stops on the word's last character, counting the one blank that ends it, because
                // the loop steps on.
                i = k - 1;
                if (wort == u"fonttbl" || wort == u"colortbl" || wort == u"stylesheet" || wort == u"info" || wort == u"pict")
                    auslassen.last() = true;
                else if (auslassen.last()) continue;
                else if (wort == u"par" || wort == u"line") aus += u'\n';
                else if (wort == u"tab") aus += u'\t';
                else if (wort == u"u") {
                    aus += QChar(ushort(zahl.toInt()));
                    ueberspringen = 1;
                }
            }
        } else if (c == u'\r' || c == u'\n') {
            // Line ends in the source are not text; breaks come from \par and \line.
            continue;
        } else if (!auslassen.last()) {
            if (ueberspringen > 0) {
                --ueberspringen;
                continue;
            }
            aus += c;
        }
    }
    while (aus.endsWith(u'\n')) aus.chop(1);
    return aus;
}

}  // namespace druck
