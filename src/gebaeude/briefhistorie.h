#pragma once
// The letters kept for a building or a flat: their history rows and the stored previews.
#include <QDate>
#include <QList>
#include <QString>

#include "platform/db/database.h"

namespace gebaeude {

struct HistorieZeile {
    int Nr = 0;
    QDate Datum;
    QString Bemerkung, Kategorie, Verfasser, Reportdatei;
    QString Adressat;   // a flat's letter: the person; a building's: "Mieter" or "Eigentümer"
};

// Letters of a flat (kind "W", by Wohnung.Nr) or of a building (kinds "E"/"M", by Objekt.Nr), newest first.
QList<HistorieZeile> Briefhistorie(db::Database& d, bool wohnung, int nr);

// Whether a stored preview name is one the letter output made: "H", 14 digits, ".LL".
bool HistoriedateiGueltig(const QString& name);

// Deletes the row and its preview file in `ordner`. A name that is no preview of the history
// folder is refused (nothing is deleted, false); a file already gone does not stop the row.
bool BriefhistorieLoeschen(db::Database& d, int nr, const QString& ordner);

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
