#pragma once
// Number and date ranges of the list window as WHERE conditions, the period box's dates, and
// the assembly of the list's statement.

#include <QDate>
#include <QPair>
#include <QString>
#include <QStringList>

#include "core/geschaeftsjahr.h"

namespace listen {

// A range typed into the number field, split at its first "-" into trimmed bounds; an empty bound
// stays open, and a text without "-" is one value.
struct Nummernbereich {
    QString von;
    QString bis;
    bool einzelwert = false;   // `von` holds the one value
    bool leer() const { return von.isEmpty() && bis.isEmpty(); }
};
Nummernbereich nummernbereichZerlegen(const QString& text);

struct Bereichsbedingung {
    QString bedingung;      // without parentheses; empty: no condition
    QString fehlerwert;     // a value that is no number for a numeric key
};

// The condition on `feld`; `anfuehrung` "'" compares text (values become quoted literals), ""
// compares numbers (values must be whole or decimal numbers). A disabled field gives nothing.
Bereichsbedingung nummernbereichBedingung(const QString& feld, const QString& anfuehrung, const QString& text,
                                          bool aktiv = true);

// (feld >= #mm-dd-yyyy#) for the from-date, (feld <= …) for the to-date; invalid dates give none.
QStringList datumsbereichBedingungen(const QString& feld, const QDate& von, const QDate& bis);

// Jet date literal #mm-dd-yyyy#.
QString jetDatum(const QDate& d);

// The dates of period code 0 (year), 1..12 (fiscal month), 13..16 (quarter) of booking year
// `jahr`; nothing for 17 (the typed dates stay) and for other codes.
std::optional<QPair<QDate, QDate>> vonBisZeitraum(int code, int jahr, const Geschaeftsjahr& gj);

// The 18 entries of the period box: "Jahr 2020", the months with their calendar year, the
// quarters with the booking year, "<Von/Bis-Datum>".
QStringList periodenEintraege(int jahr, const Geschaeftsjahr& gj);
// The 17 entries of the first-month box (months, quarters, "Jahr ") or the 12 of the last-month box.
QStringList monatsEintraege(bool ersteMonate, const Geschaeftsjahr& gj);

// Appends a part to a condition, with " AND " when the condition is not empty.
void bedingungAnfuegen(QString& bedingung, const QString& teil);

// SELECT + WHERE + GROUP BY + ORDER BY + PIVOT. `sortierung` is the extended sort when it is on
// and not empty, else field and direction.
QString listenStatement(const QString& grundSQL, const QString& bedingung, const QString& gruppierung,
                        const QString& sortierung, const QString& pivot);
QString sortierungWahl(bool erwAn, const QString& erwSortierung, const QString& sortFeld, const QString& sortRichtung);

// The stored extended sort of a list: "1"/"0" followed by the ORDER BY list.
struct ErwSortierung {
    bool an = false;
    QString text;
};
std::optional<ErwSortierung> erwSortierungAusText(const QString& gespeichert);
QString erwSortierungText(const ErwSortierung& s);

// The month range "1,12" of the evaluations; nothing stored gives 1 and 12.
QPair<int, int> monatsbereichAusText(const QString& gespeichert);

} // namespace listen
