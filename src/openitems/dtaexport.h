#pragma once
// The hand-over of open payments to the bank-transfer program's database ("QX-DTA"): the
// database with its senders, the checks of the payment list, and the export of one payment row
// and one purpose line per open item in one transaction. The client database is not changed.
//
// The bank-transfer database is a file of our own engine with the tables Absender,
// Bankverbindung, Zahlungen and Verwendungszweck; a file the engine cannot read is reported
// when it is opened.
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/currency.h"

namespace openitems::dta {

// The label of a house-operation code in the purpose text ("HG" "Hausgeld" …); empty for others.
QString hausVorgangText(const QString& code);

// Label, blank and item number, in capitals, reduced to the bank format's character set and cut
// to 27 characters.
QString verwendungszweck(const QVariant& hausVorgang, const QVariant& vorgangsNr);

// A bank code that is missing, not 8 characters long after trimming, or whose first stored
// character is "0" or "9".
bool blzFehlerhaft(const QVariant& blz);

// What one open item of the payment list becomes in the bank-transfer database.
struct Zahlung {
    QString Art;             // "L" direct debit, "G" credit transfer
    QString Textschluessel;  // "04000", "05000" or "51000"
    vb::Currency ZahlungGesamt;
    vb::Currency OPBetrag;
    QString Name1, BLZ, KontoNr;
    QString Verwendungszweck;
};
// From the current row of the payment list (fields Rest, Betrag, VorgangsNr, OPHausVorgang,
// BankEmpfaenger, BankBLZ, BankKontoNr, Zahlungsart).
Zahlung zahlungAusZeile(const db::Recordset& zeile);

// The result of the checks over the whole payment list.
struct Pruefung {
    int anzahl = 0;
    vb::Currency gesamt;
    int blzUnbekannt = 0;
    int ohneEmpfaenger = 0;
    int ohneKonto = 0;
    int blzFalsch = 0;
    int kontoZuLang = 0;   // account numbers longer than the bank-transfer database's field
    int blzZuLang = 0;     // bank codes longer than its field
    bool erlaubt = true;
    // The summary with a line for each count above 0, lines joined by a carriage return.
    QString text() const;
};
// bank may be Nothing: then the directory test counts nothing. Whatever the boxes say, an
// account number or bank code that does not fit its field of the open bank-transfer database is
// counted: a cut one would pay another account.
Pruefung pruefen(const db::Recordset& zahlungen, db::Database bank, bool blzPruefen, bool zahlungPruefen);

// The value as the field of that size takes it whole: as it is, or without trailing blanks;
// nullopt when it would have to be cut. A size of 0 or less takes any text.
std::optional<QString> passend(const QString& wert, int groesse);

struct Absender {
    QString text;
    qint32 nr = -1;
};

// The bank-transfer database as the window shows it.
struct Bankdatenbank {
    db::Database datenbank;           // Nothing when it is not open
    QString zustand;                  // the panel: the path or what is wrong
    std::vector<Absender> absender;   // the prompt row (-1) first
    int auswahl = 0;                  // the row of the chosen sender
};
Bankdatenbank oeffnen(const QString& pfad, qint32 gewaehlterAbsender);

// A failed export: the headline and the engine's error.
struct Exportfehler {
    QString kopf;
    int nummer = 0;
    QString beschreibung;
    QString meldung() const;   // headline, empty line, "Fehler: …", "Beschreibung: …"
};
// Appends one payment and one purpose line per row of the payment list, all or nothing. The
// recipient's name is cut to its field; an account number or bank code is never cut: one that
// does not fit fails the export with 3163 and nothing is written.
std::optional<Exportfehler> exportieren(db::Database bank, const db::Recordset& zahlungen, qint32 absenderNr);

// Where the chooser starts when no bank-transfer database is set: the program folder's copy.
QString vorgabePfad();

}  // namespace openitems::dta
