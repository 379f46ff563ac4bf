#pragma once
// Budget figures per account, year and building: the text of field Planzahl of Kontenwerte
// ("3; 1500;5; 200.5", building key and amount, pairs joined by ";", key -1 for all buildings
// together) and the rows the plan figures dialog shows beside the actual values.
#include <QList>
#include <QString>

#include "platform/vb/currency.h"

namespace kontoblatt {

// The amount as stored: a blank before a value of 0 or more, "-" before a negative one, "." as
// decimal point, no "0" before the point.
QString PlanzahlBetragText(const vb::Currency& wert);
// The amount of the pair with that key; 0 when there is none. A trailing ";" changes nothing.
vb::Currency PlanzahlLesen(const QString& text, qint32 schluessel);
// The text with the key's amount replaced, or the pair appended after the others.
QString PlanzahlSetzen(const QString& text, qint32 schluessel, const vb::Currency& wert);

// How a figure's write ended: written; not written because the account is no longer stored
// (another workstation deleted it since the grid was read; nothing is said); or not written
// for an error of the engine, which has been reported.
enum class Planzahlschreiben { gespeichert, kontoFehlt, fehler };

// Writes one figure into the Kontenwerte row of account and year (adds the row when missing),
// while the account is stored; the account is looked up inside the write, so that a figure never
// outlives its account's delete (it would pass to a new account of the same number). A building
// (not -1, all of them) deleted meanwhile fails the write with the engine's error for a row
// naming a row that is not there, reported as any failed write.
Planzahlschreiben PlanzahlSpeichern(const QString& kontoNr, int jahr, qint32 gebaeude, const vb::Currency& wert);

struct PlanKonto {
    QString KontoNr, Bezeichnung;
    bool QXVerbindung = false;
    QList<vb::Currency> Plan, Ist;   // index k: year jahr - k
};
// The revenue and expense accounts with their plan figures for the building and their actual
// values (debit − credit of the twelve fiscal months) of the years jahr down to jahr − n.
QList<PlanKonto> PlanKontenLaden(int jahr, int vergleichsjahre, qint32 gebaeude);

} // namespace kontoblatt
