#pragma once
// Errors of the database engine, carrying the old engine's numbers and texts, so that callers
// that test the number (3049 damaged file, 3021 no current record …) keep working.
#include "platform/vb/fehler.h"

#include <QString>
#include <QStringList>

namespace db {

// The numbers callers test. The text of each is Fehler::text(nummer).
enum FehlerNummer : int {
    errReserviert = 3000,          // reserved error (|): no message
    errUngueltigesArgument = 3001,
    errTabelleExklusiv = 3008,
    errTabelleExistiert = 3010,
    errObjektFehlt = 3011,
    errObjektExistiert = 3012,
    errOhneAddNewEdit = 3020,      // Update or CancelUpdate without AddNew or Edit
    errKeinAktuellerDatensatz = 3021,
    errDoppelterSchluessel = 3022,
    errDateiFehlt = 3024,
    errNurLesen = 3027,
    errKeineTransaktion = 3034,
    errUngueltigerPfad = 3044,
    errDateiInBenutzung = 3045,
    errDatenbankDefekt = 3049,     // damaged file or not a database
    errSperreDatei = 3050,
    errDateiExklusiv = 3051,       // opened exclusively by another user
    errZuWenigeParameter = 3061,
    errUnbekanntesFeld = 3070,
    errSyntaxAusdruck = 3075,
    errTabelleFehlt = 3078,
    errSyntaxFrom = 3131,
    errSyntaxInsert = 3134,
    errSyntaxUpdate = 3144,
    errUngueltigesLesezeichen = 3159,
    errFeldZuKlein = 3163,
    errFeldNichtAenderbar = 3164,
    errDatensatzGeloescht = 3167,
    errGesperrtSpeichern = 3186,
    errDatenbankInBenutzung = 3196,  // needed alone, but another workstation has it open
    errGleichzeitigGeaendert = 3197,
    errBezugFehlt = 3201,          // the row a written row names in another table is not there
    errUngueltigeOperation = 3219,
    errOperationNichtUnterstuetzt = 3251,
    errGesperrt = 3260,
    errNichtInAuflistung = 3265,
    errPflichtfeld = 3314,
    errTypKonflikt = 3464,
};

struct Fehler : vb::NummerFehler {

    // An empty description takes the engine's text for the number; "|" in the text is replaced by
    // the argument (file, field, expression) where the text names one.
    explicit Fehler(int nummer, const QString& argument = QString());
    Fehler(int nummer, const QString& beschreibung, bool) : NummerFehler(nummer, beschreibung) {}
    // A text with several "|" takes one argument for each, in order.
    Fehler(int nummer, const QStringList& argumente);

    // The engine's text for a number, "|" still in it.
    static QString text(int nummer);
};

} // namespace db
