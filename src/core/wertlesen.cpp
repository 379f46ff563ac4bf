/*
 * Turns settings texts and variants into numbers, truth values and dates. Apart from
 * fuehrendeZahl, the readers return nullopt when the input does not read as the wanted kind, so a
 * caller can tell a missing value from 0 or false. textAlsWahrheit tries the words first and
 * leaves the rest to textAlsZahl.
 */
#include "core/wertlesen.h"

#include "platform/vb/datum.h"
#include "platform/vb/konvertierung.h"

#include <QDateTime>
#include <cmath>

double fuehrendeZahl(const QString& text)
{
    return vb::Val(text);
}

std::optional<double> textAlsZahl(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    double d = t.toDouble(&ok);
    // The plain reading goes first, so "1.234" stays 1.234. "1.234,5" fails it, loses its point
    // and becomes 1234.5.
    if (!ok) {
        // German notation as the settings dialogs may have written it.
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        d = t.toDouble(&ok);
    }
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<bool> textAlsWahrheit(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QStringLiteral("Wahr"), Qt::CaseInsensitive) == 0
        || t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QStringLiteral("Falsch"), Qt::CaseInsensitive) == 0
        || t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    const auto zahl = textAlsZahl(t);
    if (!zahl) return std::nullopt;
    return *zahl != 0.0;
}

std::optional<QDate> alsDatum(const QVariant& wert)
{
    if (!wert.isValid()) return std::nullopt;
    switch (wert.metaType().id()) {
    case QMetaType::QDate: return wert.toDate().isValid() ? std::optional<QDate>(wert.toDate()) : std::nullopt;
    case QMetaType::QDateTime: {
        const QDate d = wert.toDateTime().date();
        return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
    }
    case QMetaType::QString: {
        const auto dt = vb::datumAusText(wert.toString().trimmed());
        if (!dt || !dt->date().isValid()) return std::nullopt;
        return dt->date();
    }
    default: return std::nullopt;
    }
}
