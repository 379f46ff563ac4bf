#pragma once
// Checking, saving and deleting one master-data record. A record and everything that hangs on
// it (a changed key in the bookings, templates, opening balances and open items; a template's
// schedule; an account's opening balance) are written in one transaction: either all of it
// stands afterwards or none of it.
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "platform/db/recordset.h"
#include "platform/vb/currency.h"

namespace stamm {

// One row of a template's standing-booking schedule.
struct Dauerzeile {
    int Monat = 0;
    int Tag = 0;
    bool Status = false;
    // The stored row it shows: its place in the schedule as read, -1 for a row added since.
    // Schedule rows have no key of their own; a save writes to this row what was changed in it.
    int gelesen = -1;
    bool operator==(const Dauerzeile&) const = default;
};

// The schedule of a template ordered by month and day; empty for a number of -1.
QList<Dauerzeile> dauerbuchungenLesen(int vorlagenNr);
// Adds a row on day 1 for every month that has none yet; gives the number of rows added.
int jahresDauerbuchungenErgaenzen(QList<Dauerzeile>& zeilen);
// A schedule cell as typed: month 1..12, day 1..31.
bool dauerMonatGueltig(int monat);
bool dauerTagGueltig(int tag);

struct Speicherauftrag {
    int art = 0;
    bool neu = false;
    bool schliessen = false;      // the window is closing while the record is open
    QString titel;                // the window's caption, for the error message
    QString schluesselAlt;        // accounts and person accounts: the key as displayed
    int alteVorlagenNr = 0;       // templates: the number as loaded
    QVariantMap felder;           // the inputs' values by field; an invalid value stores Null
    // A changed record: what the inputs showed when the change began. A field whose value is
    // still that is not written, so that what another window or workstation stored in it meanwhile
    // stays; a field not named here is written. Not used for a new record.
    QVariantMap gezeigt;
    // Accounts: the opening balance of the year shown.
    bool mitAB = false;
    int wertejahr = 0;
    vb::Currency abSoll, abHaben;
    bool abManuell = false;
    // Templates: the schedule as read when the change began, and as edited (nullopt when it was
    // not touched). Only the rows added, changed or removed are written, and of a changed row
    // only what changed: a row's `Status` set meanwhile by the posting of the schedule stays.
    QList<Dauerzeile> dauerGelesen;
    std::optional<QList<Dauerzeile>> dauer;
};

enum class Ergebnis {
    Gespeichert,
    Abgelehnt,        // a check or the user refused; nothing written, the edit stays open
    Fehlgeschlagen,   // the engine refused; nothing written, the edit stays open
    Verworfen,        // closing with a changed key: the changes are dropped
};

// Checks the record of auftrag.art; on a refusal the message has been shown and `fokus` names
// the field to put the focus in. May change felder (Null for an unset payment kind, rate 0
// and recomputed amounts of a template without VAT account).
Ergebnis datensatzPruefen(Speicherauftrag& a, QString* fokus);

// Opens the current row of `rs` for a change, as the user's "Ändern" does. Under pessimistic
// locking the row is then held for this workstation until the change is written or cancelled,
// without a write transaction; under optimistic locking a save later refuses a row changed
// meanwhile. False, with the message shown, when the row cannot be opened (another workstation
// holds it, it is gone).
bool datensatzBearbeiten(db::Recordset& rs);

// Checks and writes the record: a new one is added to `rs`, otherwise the change opened by
// `datensatzBearbeiten` is written. On success `a.schluesselAlt` / `a.alteVorlagenNr` hold the key
// as stored. When nothing was written the change stays open, with what the user typed.
Ergebnis datensatzSpeichern(db::Recordset& rs, Speicherauftrag& a, QString* fokus);

// Deletes the current row of `rs` after the checks and the question; `werte` are its fields.
// True when it was deleted. Inside the delete's transaction the row is read again: one deleted
// there counts as deleted; one that no longer holds what `werte` say (changed there, or another
// template's contents moved under its number) is not deleted, without a word. An account's
// checks (its bookings; a person's occupancy and open items) run again there too: what another
// workstation booked while the question was open refuses the delete with the same message.
bool datensatzLoeschen(db::Recordset& rs, int art, const QVariantMap& werte, const QString& titel);

// Saving the client record makes the program run with it: booking year, fiscal year, month
// locks, the client list and the status band.
void mandantZustandUebernehmen(const QVariantMap& felder);

// The fields of the current row for a copy; a person account's counter is left out.
QVariantMap kopierwerte(const db::Recordset& rs, int art);

} // namespace stamm
