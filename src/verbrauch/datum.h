#pragma once
// Dates as the consumption tables store and show them.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include "platform/vb/konvertierung.h"

namespace verbrauch {

inline const QString kDatum = QStringLiteral("dd.MM.yyyy");

// An empty field gives an invalid date.
inline QDate alsDatum(const QVariant& v)
{
    if (vb::IsNull(v)) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    return vb::CDate(v).date();
}

}  // namespace verbrauch
