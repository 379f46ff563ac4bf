#pragma once
// What the e-mail window does without its widgets: the "mailto:" address, the stored templates
// and the last mail, the variables in subject and text, and the address list of a serial mail.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/fehler.h"

namespace berichte {

// --- mailto -------------------------------------------------------------------------------
// Percent-encoding of one part, in UTF-8: everything but letters, digits, "-._~" and the
// delimiters an address list needs ("!$'()*,;:@") is encoded, so "&", "#", "%", "?", "=" and
// "+" cannot end a part early or change it. Line breaks become CR LF (%0D%0A).
QString mailtoKodieren(const QString& text);
// "mailto:" + To, then "CC=", "BCC=", "Subject=", "Body=" for the non-empty values, the first
// introduced by "?", the others by "&".
QString mailtoAdresse(const QString& an, const QString& cc, const QString& bcc, const QString& betreff, const QString& text);

// --- recipients ---------------------------------------------------------------------------
enum class Serienart { Cc = 0, Bcc = 1, Einzeln = 2, Keine = -1 };

struct Empfaenger {
    QString an, cc, bcc;
};
// To moves into CC or BCC for a mail to all.
Empfaenger empfaengerFuer(const QString& adressfeld, Serienart art);

// The joined "Email" of the rows: the bookmarked ones (selective) or all; a row without an
// address after the first address adds an empty entry.
QString serienAdressen(db::Recordset& rs, const QList<QByteArray>& lesezeichen, bool selektiv, const QString& trenner);

// --- templates ----------------------------------------------------------------------------
struct Vorlagenfamilie {
    QString praefix;   // "EMailVorlage" + family
    QString zuletzt;   // "EMailZuletztBenutzt" + family
};
// "Kunden" for the person accounts (6), "SerienBrief" for every other caller.
Vorlagenfamilie vorlagenfamilie(int art);

struct Vorlage {
    QString schluessel, betreff, text, name;
};

// Subject and text in one memo: a "|" or "\" in the subject is written with a "\" before it;
// the text follows the first bar that has none. Rows written before read as they always did.
QString memowertBilden(const QString& betreff, const QString& text);
void memowertZerlegen(const QString& memo, QString& betreff, QString& text);

// The templates of a family in key order; empty when they cannot be read.
QList<Vorlage> vorlagenLaden(db::Database& datenbank, const QString& praefix);
// Saves as a new row under the number after the family's rows as the file holds them, counted
// inside the write (another workstation may have saved since the list was read); a number held
// already is never written over. The name, then subject and text, each taken on its own: a name
// the field cannot hold leaves the row without a name. False when either failed, the first
// failure in `fehler`.
bool vorlageSpeichern(db::Database& datenbank, const QString& praefix, const QString& name, const QString& betreff, const QString& text,
                      vb::NummerFehler* fehler = nullptr);
// How many characters a template's name may have: the size of the field that holds it.
int vorlagenNamenGroesse(db::Database& datenbank);
// Deletes the template the window shows and numbers the family's rows as stored 1 to n again, in
// one transaction. The row is known by its name, subject and text: at its key, or where another
// workstation's renumbering has moved it; when no row holds it any more nothing is deleted.
// False when nothing was deleted.
bool vorlageLoeschen(db::Database& datenbank, const QString& praefix, const Vorlage& gezeigt);

// --- variables ----------------------------------------------------------------------------
inline const QString kDatumsvariable = QStringLiteral("Allgemeines.AusgabeReportDatum");

// "Table.Field" of a field of the record ("." + name for a field without source table).
QString variablenName(const db::Field& feld);
// What F5 offers: the fields that have a source column.
QStringList variablenAuswahl(db::Recordset& rs);
// Fills "{Table.Field}" (any case) from the record's current row (`mitDatensatz`), then
// "{Allgemeines.AusgabeReportDatum}"; every other text in braces stays.
QString VariablenErsetzen(const QString& text, db::Recordset& rs, bool mitDatensatz, const QDate& reportdatum);
// Whether the text holds a variable of a field of the record.
bool hatDatensatzvariablen(const QString& text, db::Recordset& rs);

}  // namespace berichte
