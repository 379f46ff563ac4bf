#pragma once
// What the F5 search list computes without its window: the kinds, the call condition with the
// typed F3 text, the statement over call condition, filter bar and saved query, and the finding
// of the chosen row in the caller's recordset.

#include "platform/db/recordset.h"

#include <QString>
#include <QVariant>

namespace gridkit {

struct SuchlistenArt {
    QString schluessel;   // key field, the first sort expression
    QString titel;
    QString tabelle;      // whose saved queries are offered
};
// Empty texts for a kind the list does not know.
SuchlistenArt suchlistenArt(int StammArt);

// "(" + preset condition + ")" and the F3 text over the caller's text and memo fields, quoted.
QString suchlistenAufrufbedingung(const QString& AufrufSuchVorgabe, const QString& F3SuchText, const db::Recordset* rs);

// The list's statement. A saved query that is not one condition is refused with db::Fehler 3075.
QString suchlistenStatement(const QString& SQLText, const QString& aufruf, const QString& filter,
                            const QString& gespeichert, const QString& sortFeld, const QString& sortRichtung);

// At most 30 characters: "F5Suchliste" + title.
QString suchlistenLayoutname(const QString& titel);

// "Feld = value" with the value as a literal of the field's kind; empty when the value cannot
// be one (a text where a number is kept).
QString suchlistenKriterium(const QString& feld, const QVariant& wert, int typ);

// Finds the list's current row in the caller's recordset by the search field. The bookmark of
// that row, or Null when there is no row to take or the caller's recordset lacks its key (the
// caller's recordset then stays where it was).
QVariant suchlistenWahl(const db::Recordset& liste, db::Recordset* aufrufer, const QString& suchFeld);

} // namespace gridkit
