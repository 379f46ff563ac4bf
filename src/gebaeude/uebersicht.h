#pragma once
// The summary of one building: the newest owner and Hausgeld, tenant and rent of each flat, the
// open items of the building and the allocation keys of its flats.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "platform/db/database.h"
#include "platform/vb/currency.h"

namespace gebaeude {

struct UebersichtZeile {
    int WohnungNr = 0;                      // Wohnung.Nr
    QString Suchname;
    QDate Seit;                             // start of the newest person row
    QString Person;                         // its person's Suchname, "Leerstand" on a vacancy
    bool Leerstand = false;
    QDate Seit2;                            // start of the newest amount row
    std::optional<vb::Currency> Wert;       // its amount; none without a row
};

// Owners with Hausgeld (mieter false) or tenants with rent (mieter true), one row per flat of the
// building in the order of the flat list. "Newest" is the building window's: the latest Von,
// whatever its Bis.
QList<UebersichtZeile> BelegungsUebersicht(db::Database& d, int objektNr, bool mieter,
                                           const QString& sortFeld = QStringLiteral("WohnungNr"),
                                           const QString& richtung = QStringLiteral("ASC"));
vb::Currency Summe(const QList<UebersichtZeile>& zeilen);

struct OffenerPosten {
    QString OPKontoNr, Suchname, VorgangsNr, OPHausvorgang;
    int Mahnstufe = 0;
    vb::Currency Rest;
};
// Items of the building whose remainder is not 0, newest first.
QList<OffenerPosten> OffenePosten(db::Database& d, int objektNr);

// The allocation keys of the flats: fixed columns Wohnfläche to Aufzugsanteil, then one column
// per user-defined key (Zusatzwerte of kind U, by Nr). Values are Null where a flat has none.
struct Schluesseltabelle {
    QStringList spalten;                    // captions after "Wohnung"
    QList<QString> wohnungen;
    QList<QVariantList> werte;
};
Schluesseltabelle Umlageschluessel(db::Database& d, int objektNr, const QString& sortFeld = QStringLiteral("WohnungNr"),
                                   const QString& richtung = QStringLiteral("ASC"));

// Rent per square metre of a flat: the newest rent over the living area; none without an area.
std::optional<double> MieteProQuadratmeter(db::Database& d, int wohnungNr);

// The sort of the flat list as a safe ORDER BY: a field of Wohnung and ASC or DESC.
QString WohnungsSortierung(const QString& sortFeld, const QString& richtung);

} // namespace gebaeude

namespace gebaeude {

// The amounts of the building's flats for the chart: rows 1 to 8 "Miete", "Garagenmiete",
// "Heizkosten", "Nebenkosten", "Hausgeld", "Rücklage", "Mieter Gesamt", "Eigentümer Gesamt";
// one column per flat in the order of the flat list. A flat without a row of a kind has 0.
struct Grafiktabelle {
    QStringList werte;          // the eight labels
    QStringList wohnungen;
    QList<QList<double>> zahlen;   // [label][flat]
};
Grafiktabelle GrafikWerte(db::Database& d, int objektNr, const QString& sortFeld = QStringLiteral("WohnungNr"),
                          const QString& richtung = QStringLiteral("ASC"));

} // namespace gebaeude
