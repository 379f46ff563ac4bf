#pragma once
// How the consumption windows and messages write a date.
#include <QString>

namespace verbrauch {

inline const QString kDatum = QStringLiteral("dd.MM.yyyy");

}  // namespace verbrauch
