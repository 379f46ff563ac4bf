#pragma once
// The letter and dunning texts of the client (table Briefvorlagen): the list query of a mode, the
// completion of the dunning texts, placeholders and the setting that hands the chosen text on.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "core/satzschreiben.h"

namespace db {
class Database;
}

namespace brieftexte {

// Mode 0 letter templates; any other mode the dunning texts.
QString einstellungsschluessel(int art);

// "SELECT * FROM Briefvorlagen" with the mode's condition, the filter and the order.
QString listenSQL(int art, const QString& filter, const QString& sortFeld, const QString& richtung);

// The names of the dunning texts in their order: introduction and closing text per level 1 to 4.
QStringList mahntextnamen();

// Adds, for each dunning text missing among the rows of category "Mahnung", an empty row of that
// name, looking and adding in one transaction. Returns the number added; throws engine errors
// (then nothing is added).
int mahntexteVervollstaendigen(db::Database& datenbank);
// Called once the texts have been read, before the first missing one is added (tests let another
// workstation open them there).
extern void (*mahntexteHaken)();

// "[" + table + "." + field + "]" with "ü", "ä", "ö", "ß" of the field written "ue", "ae", "oe", "ss".
QString platzhalter(const QString& tabelle, const QString& feld);

// The field names of a table in their order, for the variable pop-up.
QStringList feldnamen(db::Database& datenbank, const QString& tabelle);

// A template's name and text as stored now.
struct Vorlagentext {
    QVariant Suchname, Text;
};
// Nothing when the template is gone.
std::optional<Vorlagentext> vorlagentextLesen(db::Database& datenbank, int nr);
// Writes the text edited from `gezeigt`, while the template still holds that name and that text:
// a text another workstation stored meanwhile is not written over.
Satzschreiben vorlagentextSchreiben(db::Database& datenbank, int nr, const Vorlagentext& gezeigt, const QString& text);

}  // namespace brieftexte
