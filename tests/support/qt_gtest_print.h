/*
 * GoogleTest finds these overloads by argument-dependent lookup, so they stand in the global
 * namespace like Qt's own types.
 */
#pragma once
// Lets GoogleTest print Qt values readably in failure messages.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{';
    for (qsizetype i = 0; i < l.size(); ++i) *os << (i ? ", \"" : "\"") << l[i].toStdString() << '"';
    *os << '}';
}
inline void PrintTo(const QDate& d, std::ostream* os) { *os << d.toString(Qt::ISODate).toStdString(); }
inline void PrintTo(const QDateTime& d, std::ostream* os) { *os << d.toString(Qt::ISODate).toStdString(); }
inline void PrintTo(const QVariant& v, std::ostream* os)
{
    // An invalid variant has no type name to stream, typeName() being null, so it is caught first;
    // a valid int 5 prints as int(5).
    if (!v.isValid()) *os << "Null";
    else *os << v.typeName() << '(' << v.toString().toStdString() << ')';
}
