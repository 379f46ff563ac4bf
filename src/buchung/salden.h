#pragma once
// The balance of an account beside the booking being entered: before it, the booking's own
// debit or credit on the account, and after it.
#include <QDate>
#include <QList>
#include <QString>

#include "platform/vb/currency.h"
#include "posting/buchungssatz.h"

namespace buchung {

struct Kontosalden {
    // Rows Vorsaldo, Buchung, Neusaldo; columns Soll, Haben. A balance shows on one side only.
    vb::Currency soll[3];
    vb::Currency haben[3];
};

// What the booking puts on the account as debit and credit.
void buchungAufKonto(const BuchungsSatz& b, const QString& konto, vb::Currency& soll, vb::Currency& haben);

// Balances of `konto` for the booking `b` with the document number `belegnummer`: the previous
// balance is the opening balance and every other booking of the booking year that stands before
// it in the journal's order (date, document number as text, LfdNr; the booking itself, as stored,
// left out by its LfdNr). Throws db::Fehler when the journal cannot be read.
Kontosalden kontosaldenErmitteln(const QString& konto, const BuchungsSatz& b, const QString& belegnummer = QString());

// The same for the entry being typed: the previous balance depends only on the account, the
// date, the document number and the booking's number, so it is read once for them; an amount
// keystroke only adds the booking again. Cleared when the journal changes (a booking saved or
// corrected).
class Saldenspeicher {
public:
    Kontosalden fuer(const QString& konto, const BuchungsSatz& b, const QString& belegnummer = QString());
    void leeren() { m_eintraege.clear(); }

private:
    struct Eintrag {
        QString konto;
        QDate datum;
        QString belegnummer;
        qint32 lfdNr = 0;
        vb::Currency vorsaldo;
    };
    QList<Eintrag> m_eintraege;
};

} // namespace buchung
