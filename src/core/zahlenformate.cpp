/*
 * Derives the program's number and date formats from the locale and keeps them in one shared
 * record. ZahlenformateSetzen fills that record and must run before Zahlenformate or the
 * separators are of use; it has to run again when the locale changes.
 */
#include "core/zahlenformate.h"

#include "platform/vb/format.h"
#include "platform/vb/zahlenschreibweise.h"

Zahlenformatstand& zahlenformatstand()
{
    static Zahlenformatstand stand;
    return stand;
}

QString Zahlenformate(int index)
{
    if (index < 0 || index >= int(zahlenformatstand().Zahlenformate.size())) return QString();
    return zahlenformatstand().Zahlenformate[size_t(index)];
}

QString LocaleInfoLesen(qint32 LCType)
{
    if (LCType == LOCALE_SSHORTDATE) return vb::gebietsschema().kurzesDatum;
    return QString();
}

QString KurzdatumFormatVierstellig()
{
    QString s = LocaleInfoLesen(LOCALE_SSHORTDATE).toLower();
    if (s.contains(QLatin1String("yyyy"))) return s;
    // The longest run is tried first: "dd.mm.yy" becomes "dd.mm.yyyy", while starting with "y"
    // would replace both letters and give eight.
    for (const char* jahr : {"yyy", "yy", "y"}) {
        if (s.contains(QLatin1String(jahr))) {
            s.replace(QLatin1String(jahr), QLatin1String("yyyy"));
            break;
        }
    }
    return s;
}

void ZahlenformateSetzen()
{
    Zahlenformatstand& stand = zahlenformatstand();
    stand.Zahlenformate = {};

    const vb::Gebietsschema& g = vb::gebietsschema();
    vb::Zahlenschreibweise zs = vb::zahlenschreibweise();
    zs.dezimal = g.dezimal;
    zs.tausender = g.tausender;
    zs.kurzesDatum = g.kurzesDatum;
    // Must come before the vb::Format calls below, as the decimal places and separators are read
    // off their results.
    vb::setZahlenschreibweise(zs);

    // The locale's decimal places, read off its "Standard" format: "0,12" has two.
    const QString probe = vb::Format(0.123456, QStringLiteral("Standard"));
    // Two characters are taken off for the leading zero and the separator.
    const int stellen = probe.size() >= 2 ? int(probe.size()) - 2 : 0;
    const QString D = stellen > 0 ? QLatin1Char('.') + QString(stellen, QLatin1Char('0')) : QString();
    const QString N = QStringLiteral("###,###,##0");
    const QString pm = QString(QChar(0x00B1));

    stand.Zahlenformate[0] = N + D;
    // The sections serve positive, negative, zero and null values: with two places and a decimal
    // comma, 5 shows as "5,00 S" and -5 as "5,00 H".
    stand.Zahlenformate[1] = N + D + QStringLiteral(" \\S;###,###,##0") + D + QStringLiteral(" \\H;0") + D
                             + QStringLiteral(" \\") + pm + QStringLiteral(";0") + D + QStringLiteral(" \\") + pm;
    stand.Zahlenformate[2] = N + D + QStringLiteral(";-###,###,##0") + D + QStringLiteral("; ; ");
    stand.Zahlenformate[3] = QStringLiteral("+####0.00%;-####0.00%; ; ");
    stand.Zahlenformate[5] = N + D + QStringLiteral(";-###,###,##0") + D;

    const QString trenner = vb::Format(9999.99, QStringLiteral("#,###.00"));   // "9.999,99"
    // In "9.999,99" the decimal separator is at position 5 and the thousands separator at 1.
    stand.Dezimaltrenner = trenner.mid(5, 1);
    stand.Tausendertrenner = trenner.mid(1, 1);

    stand.DatumsFormat = KurzdatumFormatVierstellig();
}
