#pragma once
// The automatic open-item postings: proposals of debit postings, payments and settlement
// results (the candidate table), and the run that posts them as journal rows with their open
// items. The window keeps one object, sets the inputs from its controls and shows the table;
// nothing here knows a widget.
#include <QDate>
#include <QString>
#include <QVariant>
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "platform/vb/currency.h"

namespace openitems {

// Columns of a proposal. The last four are not shown: a payment keeps the item it pays as read
// when proposing (its kind letters and its rest), so that the run pays it only while it is so;
// a settlement row keeps the occupancy its statement was computed for.
enum Spalte : int {
    SpBelegdatum = 0, SpBelegnummer, SpBuchungstext, SpAusgangskonto, SpGegenkonto, SpUStKonto, SpOPVorgangsNr,
    SpBetrag, SpObjektNr, SpWohnungNr, SpOPKontoNr, SpOPVorgangsNrIntern, SpOPVorgangsDatum, SpOPFaelligDatum,
    SpPostenKontoArt, SpPostenVorgangsart, SpPostenRest, SpBelegungNr,
    SpaltenAnzahl
};

using Vorschlag = std::array<QVariant, SpaltenAnzahl>;

// One result line of a settlement statement handed over for posting: the person's account,
// building and flat (internal numbers), the statement's result (positive: the person owes) and
// the occupancy it was computed for (Belegung.Nr; 0 when not known).
struct AbrgZeile {
    QString OPKontoNr;
    qint32 ObjektNr = 0;
    qint32 WohnungNr = 0;
    vb::Currency Betrag;
    qint32 BelegungNr = 0;
};

// What one posting run did.
struct Laufergebnis {
    int erzeugt = 0;
    int fehlerhaft = 0;
    int gesperrt = 0;
    bool abgebrochen = false;   // a run-time error: nothing of the run remains
};

class OPAutomatik {
public:
    // Kinds of open item by option index 0..6.
    static QString Vorgangscode(int art);     // "MI" … "AB"
    static QString Vorgangstext(int art);     // "Miete" … "Abrechnung"
    static QString Modustext(int modus);      // "Sollstellungen (neue OP's)", "Zahlungsbuchungen"

    // ---- inputs: set by the window from its controls ----
    int Modus = 0;              // 0 debit postings, 1 payments
    int Vorgangsart = 0;        // kind index 0..6
    qint32 Gebaeude = 0;        // Objekt.Nr of the building filter; 0 or less: all
    qint32 Wohnung = 0;         // Wohnung.Nr of the flat filter; 0 or less: all
    int Zeitraumzeile = 0;      // row of the period list: 0 none, 1 the year, 2..13 months, 14..17 quarters
    QString Konto1, Konto2, KontoUSt, Textvorlage;
    QVariant Tag;               // day of the booking date; Null or empty: 1
    int BuchungstextLaenge = 100;

    // ---- window state the steps read ----
    bool FormAktiv = false;
    bool AbrechnungsModus = false;
    bool EigentuemerAbrechnung = false;
    qint32 mAktGebaeude = -1;
    qint32 mAktWohnung = 0;
    QDate mBuchungstag;
    std::vector<AbrgZeile> mAbrg;
    int LetzteVorgangsart = -1;

    // The candidate table, as the grid shows and edits it.
    std::vector<Vorschlag> AutomatikBuchungen;

    void Daten(qint32 AktGebaeude) { mAktGebaeude = AktGebaeude; }
    // Settlement mode: the result lines, the flat of the statement (-1 all of the building), the
    // booking day and the side (0 owners, otherwise tenants).
    void AbrgDaten(const std::vector<AbrgZeile>& pAbrg, qint32 pAktWohnung, const QDate& pBuchungstag, int ArtderAbrechnung);

    // The account columns stay empty: debit postings of a chosen period on a cash-basis client.
    bool KontenAus() const;
    void BuchungenErmitteln(bool SpeichernVorher);
    void AbrechnungsBuchungenErmitteln(bool OhneKonten);
    void BelegnummernNeuVergeben();
    QString BuchungstextBilden(int Jahr, int Monat, const QString& Suchname) const;
    // The settings key and the stored defaults of the chosen mode and kind.
    QString Vorgabeschluessel() const;
    void VorgabewerteLaden();
    void VorgabewerteSpeichern() const;
    // "Buchen" may run: rows exist and none lacks an account (when accounts are on) or an item
    // number. Empties the account columns of every row when the accounts are off. When it may
    // not run, `Grund` gets a sentence that tells the user what is missing.
    bool BuchenFreigeben(QString* Grund = nullptr);

    // Posts every proposal in one transaction (the question before belongs to the window) and
    // shows the summary or the error. The number circle advances to the last created voucher.
    // The proposal may be older than another workstation's run: inside the transaction a debit
    // posting is made only while its item is still not charged, a payment only while its item
    // still holds the rest it was proposed for (an amount typed over it is a part payment of that
    // rest); any other row is not posted and counts as failed. Settlement rows are posted as
    // proposed while the occupancy their statement was computed for is stored and the items their
    // write-offs were computed from (the person's prepayment and earlier settlement items of the
    // flat up to the booking day, and their debit bookings after it) are stored as they were
    // read; otherwise the result line's rows fail, so that two workstations posting one statement
    // post it once, on one booking day or two. A row whose
    // accounts or occupancy are gone fails without a word, one whose person, building or flat is
    // gone with the open-item posting's message; either counts as failed, the others are posted.
    Laufergebnis Buchen();

    // Per item number: its debit bookings and payments up to the booking day, and its debit
    // bookings after it, summed.
    struct Postensumme {
        vb::Currency soll, gezahlt, spaeter;
        bool operator==(const Postensumme&) const = default;
    };
    using Postensummen = std::map<QString, Postensumme>;

private:
    // The items a result line's write-offs were computed from, by person, building and flat:
    // the booking day and kinds of the query and what it read.
    struct Grundlage {
        QDate tag;
        QString arten;
        Postensummen summen;
    };
    std::map<QString, Grundlage> m_grundlagen;
    void debitZeilen(int monat);
    QVariant m_laufendeNr;
    bool m_mitNummern = false;
    void nummernLesen();
    QVariant naechsteNummer();
};

// The booking date of day `tag` in year/month; a day beyond the month's end counts on into the
// following month.
QDate buchungsdatum(int jahr, int monat, int tag);

}  // namespace openitems
