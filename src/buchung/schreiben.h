#pragma once
// The journal row of a booking while it is entered or changed: taken and held, written with its
// open-item part in one transaction, given up, corrected.
#include <QString>
#include <QVariantMap>
#include <initializer_list>
#include <optional>

#include "core/satzschreiben.h"
#include "platform/db/recordset.h"
#include "posting/buchungssatz.h"

namespace buchung {

// The row this window works on. A new booking's row is held against other workstations (a
// record lock) while it lives, so they can tell our unfinished new booking from an abandoned
// one; a change holds its row in the client's locking mode (pessimistic, or nothing held under
// "NOSATZSPERRE", where a save over a booking changed meanwhile is refused with 3197).
class OffeneBuchung {
public:
    // A new row with the next free LfdNr and `vorbelegung` (field name → value), marked as a
    // new booking; an account or person of `vorbelegung` that is no longer stored is left out.
    // The number is taken atomically: a row another workstation wrote first makes us try the
    // next number. nullopt (after the message) when no row could be written. `titel` is the
    // caption of the window that books: its save errors are titled so.
    static std::optional<OffeneBuchung> neu(const QVariantMap& vorbelegung, const QString& titel = QString());
    // An existing row for a change, decided on the row and the month locks as stored: nullopt,
    // saying nothing, for a booking reversed meanwhile (a correction booking is not changed);
    // after the message of BuchungAenderbarPruefen when its month is closed; after the message
    // "Fehler beim Versuch, die Daten zu ändern!" when another workstation holds it or it is gone.
    static std::optional<OffeneBuchung> aendern(qint32 lfdNr, const QString& titel = QString());

    OffeneBuchung(OffeneBuchung&& b) noexcept;
    OffeneBuchung& operator=(OffeneBuchung&& b) noexcept;
    ~OffeneBuchung();

    qint32 lfdNr() const { return m_lfdNr; }
    bool istNeu() const { return m_neu; }
    // The row as stored now.
    db::Recordset& zeile() { return m_rs; }

    // Writes `felder` into the row and posts the open-item part of `paar` (element 1 the booking
    // as stored before, element 2 as entered) in one transaction; a new booking loses its mark.
    // Inside it the booking and the month locks are read as stored: a change of a booking another
    // workstation has reversed meanwhile is refused without a word (see umgekehrt()), and a
    // booking is neither written into nor moved out of a month closed meanwhile ("Der
    // Buchungsmonat ist abgeschlossen!" …). So are the accounts, building and flat it names (a
    // new booking all of them, a change those it changes): an account deleted meanwhile refuses
    // the write as the checks refuse an account missing there (see fehlendesKonto()), a building
    // or flat as a failed write (see fehlenderOrt()), and a person deleted meanwhile fails the
    // open-item posting. On failure nothing of it remains and the row stays in
    // edit; a refused optimistic edit keeps the row as first read, so it is refused again until
    // it is given up. Shows its messages.
    bool schreiben(const QVariantMap& felder, const BuchungsPaar& paar);
    // Whether the last write was refused because the booking had been reversed meanwhile: the
    // change can never be saved.
    bool umgekehrt() const { return m_umgekehrt; }
    // The account field ("Ausgangskonto", "Gegenkonto", "UStKonto") whose account another
    // workstation had deleted when the last write was refused for it (with the check's message
    // for an account missing there); empty otherwise.
    QString fehlendesKonto() const { return m_fehlendesKonto; }
    // The field ("ObjektNr", "WohnungNr") whose building or flat another workstation had deleted
    // when the last write was refused for it (with "Fehler beim Speichern der Daten!" and the
    // engine's lines for a row naming a row that is not there); empty otherwise.
    QString fehlenderOrt() const { return m_fehlenderOrt; }

    // Lets the row go: a new booking that was never written is removed; a change is dropped.
    void verwerfen();

private:
    OffeneBuchung() = default;
    bool halten();
    void wiederHalten();
    // The first of `namen` that `felder` sets (a new booking: every one) to a row no longer stored.
    QString fehlenderBezugLesen(const QVariantMap& felder, std::initializer_list<QString> namen);
    qint32 m_lfdNr = 0;
    bool m_neu = false;
    bool m_offen = false;
    bool m_umgekehrt = false;
    QString m_titel;
    QString m_fehlendesKonto;
    QString m_fehlenderOrt;
    db::Recordset m_rs;
};

// Removes the unfinished new bookings that no workstation holds any longer; rows another
// workstation is still entering stay, and so does a row saved since the clean-up looked for
// them. Gives the number of rows removed.
int verwaisteNeubuchungenEntfernen();
// Called once the clean-up has looked for the unfinished rows, before it removes the first (tests
// let another workstation act there).
extern void (*verwaisteNeubuchungenHaken)();

// What the booking window's entry shows of the booking under rs (with its LfdNr), as read: a
// reversal or a delete acts only while the booking still holds all of it.
Feldwerte gezeigteBuchung(const db::Recordset& rs);

// Correction by deletion: takes the open-item part of the booking back and deletes its row,
// both or neither, as the row is stored. False, saying nothing, when another workstation deleted
// it meanwhile or changed any of `gezeigt` (what the window showed of it, see gezeigteBuchung);
// after the message of BuchungAenderbarPruefen when its month is closed by now; after the
// error's message, titled `titel` (the booking window's caption), otherwise.
bool buchungLoeschen(qint32 lfdNr, const Feldwerte& gezeigt = {}, const QString& titel = QString());

// Whether the booking of that date may still be changed (its month is open); shows why not.
bool buchungAenderbar(const QDate& belegdatum);

} // namespace buchung
