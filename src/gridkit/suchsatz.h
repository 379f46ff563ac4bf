#pragma once
// The search record of a work window and the conditions the search dialog builds from it.
// No widgets here: the dialog (datsuche.h) only collects the user's entries and calls these.
//
// Every text the user types goes into the condition as a literal of its field's kind; only the
// freely written condition stays the user's own SQL, and it must be one condition.

#include "platform/db/recordset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace gridkit {

struct SuchSatz {
    int SuchArt = -1;          // -1 off; 0, 1, 2 the tab that built the condition
    int Suchunterart = 0;      // 1 tabs 0/1, 2 free condition, 0 after a reset
    QVariant Suchwert = QString();
    QString suchsql;           // the condition without WHERE; empty when off
    bool SuchVolltextForm = false;
};

// Clears the condition; SuchArt stays.
SuchSatz SucheZuruecksetzen(SuchSatz satz);

// One field of the caller's recordset as the dialog lists it.
struct SuchFeld {
    QString name;   // SourceTable.SourceField
    QString von;
    QString bis;
    int typ = 0;    // the engine's type code
};

// Every field with a source table and field, in the recordset's order; computed ones are left out.
QList<SuchFeld> suchfelderLesen(const db::Recordset& rs);
// A listed name as written into a condition: Journal.[Belegdatum]; a name without "." in brackets.
QString feldnameSchreiben(const QString& name);

// Tab 0: one field, or all fields joined (full text).
QString feldsucheBedingung(const QString& feld, const QString& text);
QString volltextBedingung(const QStringList& felder, const QString& text);

// Tab 1: the stored form of the from/to rows ("1;5@;@") and back into the rows by position.
QString vonBisSuchwert(const QList<SuchFeld>& felder);
void vonBisEinlesen(const QString& suchwert, QList<SuchFeld>& felder);
QString vonBisBedingung(const QList<SuchFeld>& felder);

// A typed value as a literal of a field kind, for from/to cells.
QString vonBisWert(const QString& text, int typ);

// Tab 2: the builder's vocabularies, the written term and the condition with one piece more.
QStringList relationen();
QStringList verknuepfungen();
QString begriffSchreiben(const QString& begriff, int typ);
QString bausteinAnfuegen(const QString& bedingung, const QString& feld, const QString& relation,
                         const QString& begriff, int typ, const QString& verknuepfung);

// True when the text is exactly one condition the engine can read (no second statement, nothing
// that leaves the WHERE). On false, `fehler` gets the engine's description.
bool bedingungPruefen(const QString& bedingung, QString* fehler = nullptr);

} // namespace gridkit

namespace gridkit {
// As bedingungPruefen; a refused condition is reported to the user.
bool bedingungPruefenMelden(const QString& bedingung);
} // namespace gridkit
