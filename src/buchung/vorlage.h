#pragma once
// Bringing a booking template into the open entry, and the VAT an account brings with it.
#include <QString>
#include <QVariantMap>
#include <optional>

#include "buchung/betraege.h"

namespace buchung {

// A row of Buchungsvorlagen; empty texts for Null, 0 for Null amounts.
struct Vorlage {
    int Nr = 0;
    QString Buchungstext, Ausgangskonto, Gegenkonto, UStKonto;
    double UStProzent = 0;
    vb::Currency Brutto, Netto, UStBetrag;
    QString Rechenart;
    bool EA = false;
    bool FreieBuchung = false;
};

std::optional<Vorlage> vorlageLesen(int nr);

// A new template of `felder` (field name → value, its number aside) under the next free
// template number, taken inside the write: two workstations saving a template at once keep
// both, each under a number of its own. The number given, or nullopt when nothing was written.
std::optional<int> vorlageAnlegen(const QVariantMap& felder);

// The entry fields a template writes.
struct Eingabe {
    QString Buchungstext, KontoAusgang, KontoGegen, KontoUSt;
    double UStProzent = 0;
    Betraege betraege;
    int rechenart = RechenartB;
    bool EA = false;
    bool FreieBuchung = false;
    // An account that came from the template stays locked until the link is broken.
    bool KontoAusgangGesperrt = false;
    bool KontoGegenGesperrt = false;
};

// Writes the template into the entry. Empty texts and zero amounts of the template leave the
// entry's values unless `mitLoeschung`. The template's VAT account and rate are taken over,
// and the amounts are recomputed from the input of the calculation kind.
void vorlageEinsetzen(const Vorlage& v, Eingabe& e, bool mitLoeschung);

// The VAT an account brings into a booking: an expense or revenue account brings its automatic
// VAT account (with that account's rate), or no VAT when it names none. Any other account
// (bank, cash, persons) brings nothing: nullopt.
struct UStVorgabe {
    QString UStKonto;
    double UStProzent = 0;
};
std::optional<UStVorgabe> ustVonKonto(const QString& kontoNr);
// The rate of a VAT account; 0 when it has none or does not exist.
double ustProzentVonKonto(const QString& ustKonto);

} // namespace buchung
