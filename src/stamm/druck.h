#pragma once
// Printing from the master data window: the current record as a card ("Drucken") and the list
// as it is shown ("Listen"), through the print dialog and the report output.
#include <QByteArray>
#include <QString>

#include "platform/db/recordset.h"

class QObject;

namespace stamm {

struct Druckauftrag {
    int art = 0;
    int jahr = 0;                   // the year shown on the year-value page
    db::Recordset* liste = nullptr; // the window's rows
    QByteArray zeile;               // the current row of it
    QString schluessel;             // its key
    bool extern_ = false;           // accounts: values from the link database
    QString bedingung;              // search and filter of the list, without WHERE
    QString sortFeld, sortRichtung;
    QObject* fenster = nullptr;
};

// The query of a card print of accounts, person accounts and open items; empty for the kinds
// that print their own row. An open item prints on its own, not with every other of the client.
QString datensatzDruckSQL(const Druckauftrag& a);
// The query of a list print: the kind's list query, the list's condition and its order.
QString listenDruckSQL(const Druckauftrag& a);

void Drucken(const Druckauftrag& a);
void Listen(const Druckauftrag& a);
// The letter of the current row with the letter template's RTF text, its placeholders filled
// from that row.
void Brief(const Druckauftrag& a, const QString& brieftext);

} // namespace stamm
