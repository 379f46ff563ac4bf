// The one counting rule of all keys and document numbers.
#include "core/belegkreislauf.h"

#include "platform/vb/currency.h"

#include <QDate>
#include <QDateTime>
#include <limits>

namespace {

// Separators keep their place and let the carry pass over them: "12-9" counts up to "13-0".
bool istTrenner(QChar c)
{
    static const QString trenner = QStringLiteral(" -/.,+;:_#");
    return trenner.contains(c);
}

bool istZiffer(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The character's code in the old code page; everything beyond it is above every limit.
int code(QChar c)
{
    return c.unicode();
}

// Works from the right and stops as soon as the text is greater than the old one, which means no
// carry is left. "0199" passes "0190" and "0100" to reach "0200", and "az" gives "b0". If every
// place is at its limit the text wraps at the same length, "99" to "00".
QString textHoch(const QString& alt)
{
    QString t = alt;
    for (int pos = t.size() - 1; pos >= 0; --pos) {
        const QChar c = t[pos];
        if (!istTrenner(c)) {
            const int grenze = istZiffer(c) ? '9' : 'z';
            t[pos] = code(c) < grenze ? QChar(code(c) + 1) : QLatin1Char('0');
        }
        if (QString::compare(t, alt, Qt::CaseSensitive) > 0) break;
    }
    return t;
}

// Borrows until the text is smaller: "0200" passes "0209" and "0299" to reach "0199". A 0 always
// turns to 9, so "b0" gives "a9" and not the "az" it may have come from.
QString textRunter(const QString& alt)
{
    QString t = alt;
    for (int pos = t.size() - 1; pos >= 0; --pos) {
        const QChar c = t[pos];
        if (!istTrenner(c)) {
            if (code(c) > '0') {
                t[pos] = QChar(code(c) - 1);
            } else {
                t[pos] = istZiffer(c) ? QLatin1Char('9') : QLatin1Char('z');
            }
        }
        if (QString::compare(t, alt, Qt::CaseSensitive) < 0) break;
    }
    return t;
}

// Currency is a registered type without a constant of its own for the switch, so it is tested
// here; other kinds return unchanged.
QVariant zaehlenWaehrung(const QVariant& wert, int schritt)
{
    if (wert.userType() == qMetaTypeId<vb::Currency>())
        return QVariant::fromValue(wert.value<vb::Currency>() + vb::Currency::fromInt(schritt));
    return wert;
}

// Short and Int widen rather than overflow: short 32767 plus 1 comes back as the int 32768.
QVariant zaehlen(const QVariant& wert, int schritt)
{
    if (!wert.isValid()) return wert;
    switch (wert.metaType().id()) {
    case QMetaType::Short: {
        const int n = wert.value<short>() + schritt;
        if (n > std::numeric_limits<short>::max() || n < std::numeric_limits<short>::min()) return QVariant(n);
        return QVariant::fromValue<short>(static_cast<short>(n));
    }
    case QMetaType::Int: {
        const qint64 n = qint64(wert.toInt()) + schritt;
        if (n > std::numeric_limits<int>::max() || n < std::numeric_limits<int>::min()) return QVariant(n);
        return QVariant(int(n));
    }
    case QMetaType::LongLong: return QVariant(wert.toLongLong() + schritt);
    case QMetaType::Float: return QVariant(wert.toFloat() + float(schritt));
    case QMetaType::Double: return QVariant(wert.toDouble() + schritt);
    case QMetaType::QDate: return QVariant(wert.toDate().addDays(schritt));
    // The time of day is dropped and the result is a plain date.
    case QMetaType::QDateTime: return QVariant(wert.toDateTime().date().addDays(schritt));
    case QMetaType::QString: {
        const QString t = wert.toString();
        return QVariant(schritt > 0 ? textHoch(t) : textRunter(t));
    }
    default: return zaehlenWaehrung(wert, schritt);
    }
}

} // namespace

QVariant Hochzaehlen(QVariant& wert)
{
    wert = zaehlen(wert, 1);
    return wert;
}

// The sign of the step alone makes texts run through textRunter and numbers and dates go back.
QVariant Herunterzaehlen(QVariant& wert)
{
    wert = zaehlen(wert, -1);
    return wert;
}
