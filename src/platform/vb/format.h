#pragma once
// The old runtime's Format function: named formats, number patterns with up to four sections
// (positive; negative; zero; Null) and date patterns with German month and day names.
// Separators come from vb::zahlenschreibweise(); numbers round half away from zero.

#include <QChar>
#include <QString>
#include <QVariant>

namespace vb {

QString Format(const QVariant& wert, const QString& muster = QString());

// The user's regional settings as the platform reports them; German unless set otherwise.
// The named formats "Standard", "Fixed", "Currency" and "Percent" show `nachkommastellen`
// decimals. Display formats are derived from these at each client opening.
struct Gebietsschema {
    int nachkommastellen = 2;
    QChar dezimal = QLatin1Char(',');
    QChar tausender = QLatin1Char('.');
    QString kurzesDatum = QStringLiteral("dd.MM.yyyy");
};
const Gebietsschema& gebietsschema();
void setGebietsschema(const Gebietsschema& g);

} // namespace vb
