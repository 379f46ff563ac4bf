#pragma once

#include <QChar>
#include <QString>

namespace vb {

// Separators and the short date pattern: every parse and print of numbers and dates reads them here.
struct Zahlenschreibweise {
    QChar dezimal = ',';
    QChar tausender = '.';
    QString kurzesDatum = "dd.MM.yyyy";
};

const Zahlenschreibweise& zahlenschreibweise();
void setZahlenschreibweise(const Zahlenschreibweise& schreibweise);

}  // namespace vb
