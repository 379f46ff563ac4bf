#pragma once
// A fresh client database with one settlement object over it, and short helpers that put
// buildings, flats, persons, occupancies, positions, accounts, bookings and readings into it.
#include <QDate>
#include <QString>
#include <QVariant>
#include <gtest/gtest.h>

#include "abrechnung/abrechnung.h"
#include "mandantfixture.h"
#include "platform/vb/currency.h"

inline vb::Currency euro(double d) { return vb::Currency::fromDouble(d); }
// A cell as money (Null and "" as 0).
vb::Currency zelle(const QVariant& v);

// The client of the posting tests, with number formats set.
class AbrechnungTest : public MandantTest {
protected:
    void SetUp() override;

    void sql(const QString& text) { ausfuehren(text); }

    void objekt(int nr, const QString& suchname = QStringLiteral("Haus"), const QString& heizung = QStringLiteral("F"),
                const QString& verteilung = QStringLiteral("P"), double prozent = 0, bool fern = false, double tw = 0, double hu = 0);
    void wohnung(int nr, int objekt, const QString& suchname, double flaeche, double mea = 0, bool aufzug = false);
    void person(int adressNr, const QString& opKonto, const QString& suchname);
    void belegung(int nr, int wohnung, const QString& art, const QDate& von, const QDate& bis, int adressNr,
                  bool leerstand = false);
    // A position row: Art, Text, Zeile and further fields by name.
    void position(int nr, int zeile, const QString& art, const QString& text, const QVariantMap& felder = {});
    void konto(const QString& nr, const QString& kontoart, const QVariant& position, int heizkosten = 0, int ruecklage = 0,
               int ruecklageObjekt = 0, const QVariant& positionWiPlan = QVariant());
    // A cost booking: debit the expense account against the bank.
    void kosten(const QDate& datum, const QString& konto, double betrag, int objekt, int wohnung = 0);
    // An open-item booking with the three letters of its kind and its house-operation code.
    void opBuchung(const QDate& datum, const QString& opKonto, const QString& art3, const QString& haus, double betrag,
                   int objekt, int wohnung);
    void verbrauch(int stelle, int belegung, int wohnung, const QDate& von, const QDate& bis, double verbrauch,
                   bool zeitschluessel = false);
    void verbrauchsstelle(int nr, const QString& bezeichnung, const QString& kategorie, bool zeitschluessel = false);

    // Period, mode and the usual trailing columns of the grids.
    void zeitraum(const QDate& von, const QDate& bis, int modus = 0);
    // Makes row `zeile` of tab `tab` current and computes the tab.
    void rechnen(int tab, int zeile = 0);
    // Selection row of tab 0/1 whose occupancy number is `belegungNr`.
    int auswahlZeile(int tab, int belegungNr) const;

    abrechnung::Abrechnung a;
    int m_lfd = 0;
};
