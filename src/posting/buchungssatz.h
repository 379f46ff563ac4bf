#pragma once
// The posting-relevant values of a booking, always as a pair: element 1 the booking as it was
// stored before a change, element 2 its new state. Posting takes element 1 back and adds
// element 2; an element without a booking (LfdNr below 1) is skipped.
#include <QDate>
#include <QVariant>
#include <optional>

#include "platform/db/recordset.h"
#include "platform/vb/currency.h"

struct BuchungsSatz {
    qint32 LfdNr = 0;
    bool EA = false;
    // The amounts; no value stands for Null (also the state of a fresh record).
    std::optional<vb::Currency> Brutto;
    std::optional<vb::Currency> Netto;
    std::optional<vb::Currency> UStBetrag;
    QVariant Ausgangskonto;
    QVariant Gegenkonto;
    QVariant UStKonto;
    QDate Belegdatum = nullDatum();
    QVariant OPKontoNr;               // Null: no open-item part
    QVariant OPVorgangsNr;
    QVariant OPArt;                   // three letters: account kind, item kind, payment kind
    QDate OPVorgangsDatum = nullDatum();
    QDate OPFaelligDatum = nullDatum();
    QVariant OPHausVorgang;
    QVariant OPVorgangsNrIntern;
    QVariant ObjektNr;
    QVariant WohnungNr;

    // The runtime's zero date, which an unset date member holds.
    static QDate nullDatum() { return QDate(1899, 12, 30); }
};

// Element 1 (the booking as stored before the change) and element 2 (its new state). Created
// fresh by the caller for each posting.
struct BuchungsPaar {
    BuchungsSatz alt;
    BuchungsSatz neu;

    BuchungsSatz& operator[](int nr)
    {
        Q_ASSERT(nr == 1 || nr == 2);
        return nr == 1 ? alt : neu;
    }
    const BuchungsSatz& operator[](int nr) const
    {
        Q_ASSERT(nr == 1 || nr == 2);
        return nr == 1 ? alt : neu;
    }
};

// A grid showing journal rows, read by column key ("Journal.LfdNr", "Brutto" …). A column that
// is missing gives an invalid QVariant together with false.
class BuchungsGridQuelle {
public:
    virtual ~BuchungsGridQuelle() = default;
    virtual bool spalte(const QString& schluessel, QVariant& wert) const = 0;
};

// The booking window while a booking is entered.
class BuchungsMaskeQuelle {
public:
    virtual ~BuchungsMaskeQuelle() = default;
    virtual QVariant LfdNr() const = 0;        // the hidden number field
    virtual QVariant EA() const = 0;           // option set Einnahme/Ausgabe
    virtual QVariant Brutto() const = 0;
    virtual QVariant Netto() const = 0;
    virtual QVariant UStBetrag() const = 0;
    virtual QVariant KontoAusgang() const = 0;
    virtual QVariant KontoGegen() const = 0;
    virtual QVariant KontoUSt() const = 0;
    virtual QVariant Belegdatum() const = 0;
    virtual QVariant ObjektNr() const = 0;
    virtual QVariant WohnungNr() const = 0;
    // The row being entered, into which the open-item details have been written.
    virtual db::Recordset Data1() const = 0;
};

// Fills element Nr (1 or 2) from Rs when given, else Grid, else Maske. Only the members the
// source supplies are written; a value that cannot be read or converted leaves its member as it
// was. Reports nothing.
void BuchungLesen(int Nr, BuchungsPaar& Buchung, const BuchungsMaskeQuelle* Maske, const db::Recordset* Rs,
                  const BuchungsGridQuelle* Grid);
