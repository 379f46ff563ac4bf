#pragma once
// The letters kept for a building or a flat: their history rows and the stored previews.
#include <QDate>
#include <QList>
#include <QString>

#include "core/satzschreiben.h"
#include "platform/db/database.h"

namespace gebaeude {

struct HistorieZeile {
    int Nr = 0;
    QDate Datum;
    QString Bemerkung, Kategorie, Verfasser, Reportdatei;
    QString Adressat;   // a flat's letter: the person; a building's: "Mieter" or "Eigentümer"
    // The row's fields as read, by which a delete knows it is still the row shown: what the list
    // shows, whom and what the letter is for, and its preview file.
    Feldwerte gelesen;
};

// Letters of a flat (kind "W", by Wohnung.Nr) or of a building (kinds "E"/"M", by Objekt.Nr), newest first.
QList<HistorieZeile> Briefhistorie(db::Database& d, bool wohnung, int nr);

// Whether a stored preview name is one the letter output made: "H", 14 digits, ".LL".
bool HistoriedateiGueltig(const QString& name);

// Deletes the row shown and its preview file in `ordner`: only while the stored row still holds
// what it held when the list was read (`gezeigt.gelesen`), so that a letter another workstation
// changed or holds meanwhile is left; the results are those of `SatzLoeschen`, and a delete that
// does not happen is not reported. A name that is no preview of the history folder is refused
// with a message (nothing is deleted, `veraltet`); a file already gone does not stop the row.
Satzschreiben BriefhistorieLoeschen(db::Database& d, const HistorieZeile& gezeigt, const QString& ordner);

} // namespace gebaeude

namespace gebaeude {

// The persons a letter of the flat can go to: every owner and tenant period with a person,
// owners first, the newest period first, with the role as text ("Aktueller Mieter ab ...",
// "Eigentümer bis ..."); vacancies have no person and drop out.
struct Briefadresse {
    QString OPKontoNr, Suchname, Adressart;
    int AdressNr = 0;
};
QList<Briefadresse> Briefadressen(db::Database& d, int wohnungNr);

// The letter rows of one address of a flat: the person with the flat and its building.
QString WohnungsbriefAbfrage(int adressNr, int wohnungNr, int objektNr);
// The letter rows to the current owners (mieter false) or tenants of a building: open rows that
// are no vacancy, by person account.
QString GebaeudebriefAbfrage(int objektNr, bool mieter);

} // namespace gebaeude
