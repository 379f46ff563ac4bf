/*
 * Fills a test client database with one SQL INSERT per helper call and drives the settlement
 * object over it. A test first inserts its master data and bookings, then calls zeitraum, which
 * sets the period and fills the selection lists, and then rechnen, which computes one tab for one
 * row. Rows inserted after zeitraum are not in the lists until it is called again. The two journal
 * helpers share one running number, which keeps their entries distinct within a test.
 */
#include "fixture.h"

#include "core/mandant.h"
#include "core/programm.h"
#include "core/schema.h"
#include "core/zahlenformate.h"
#include "core/zeitraum.h"
#include "platform/db/jetsql.h"
#include "platform/db/workspace.h"
#include "platform/vb/konvertierung.h"

using db::sql::literal;

vb::Currency zelle(const QVariant& v)
{
    // Only an empty text counts as no amount here; any other text goes to the conversion like a
    // number does.
    if (vb::IsNull(v) || (v.metaType().id() == QMetaType::QString && v.toString().isEmpty())) return {};
    return vb::CCur(v);
}

// The base class sets up the client first; the number formats are then set for the test.
void AbrechnungTest::SetUp()
{
    MandantTest::SetUp();
    ZahlenformateSetzen();
}

void AbrechnungTest::objekt(int nr, const QString& suchname, const QString& heizung, const QString& verteilung, double prozent,
                            bool fern, double tw, double hu)
{
    // The number goes in first, then the call with several texts fills its placeholders in one
    // pass. A percent sign inside a name is therefore not taken for a placeholder.
    sql(QStringLiteral("INSERT INTO Objekt (Nr, [GebäudeNr], Suchname, Heizkostenabrechnung, Heizkostenverteilung, "
                       "Brauchwasserprozent, [Fernwärme], Brauchwassergrad, Heizwert) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9)")
            .arg(nr)
            .arg(literal(QString::number(nr)), literal(suchname), literal(heizung), literal(verteilung), literal(prozent),
                 fern ? QStringLiteral("True") : QStringLiteral("False"), literal(tw), literal(hu)));
}

// One area serves as living and heating area, since %5 appears twice; a flat of 60 m² is also
// heated on 60 m². The flat's own number is the key padded to five digits, so 1 becomes 00001.
void AbrechnungTest::wohnung(int nr, int objekt, const QString& suchname, double flaeche, double mea, bool aufzug)
{
    sql(QStringLiteral("INSERT INTO Wohnung (Nr, ObjektNr, WohnungNr, Suchname, [Wohnfläche], [Heizfläche], Miteigentumsanteil, "
                       "Aufzug) VALUES (%1, %2, %3, %4, %5, %5, %6, %7)")
            .arg(nr)
            .arg(objekt)
            .arg(literal(QStringLiteral("%1").arg(nr, 5, 10, QLatin1Char('0'))), literal(suchname), literal(flaeche), literal(mea),
                 aufzug ? QStringLiteral("True") : QStringLiteral("False")));
}

void AbrechnungTest::person(int adressNr, const QString& opKonto, const QString& suchname)
{
    sql(QStringLiteral("INSERT INTO Personenkonten (AdressNr, OPKontoNr, Suchname) VALUES (%1, %2, %3)")
            .arg(adressNr)
            .arg(literal(opKonto), literal(suchname)));
}

// An invalid end date is stored as Null and means an occupancy that is still open. Person 0 is
// stored as Null too, which the vacancies in the tests use.
void AbrechnungTest::belegung(int nr, int wohnung, const QString& art, const QDate& von, const QDate& bis, int adressNr,
                              bool leerstand)
{
    sql(QStringLiteral("INSERT INTO Belegung (Nr, WohnungNr, Art, Von, Bis, AdressNr, Leerstand) VALUES (%1, %2, %3, %4, %5, %6, %7)")
            .arg(nr)
            .arg(wohnung)
            .arg(literal(art), literal(von), bis.isValid() ? literal(bis) : QStringLiteral("Null"),
                 adressNr ? QString::number(adressNr) : QStringLiteral("Null"),
                 leerstand ? QStringLiteral("True") : QStringLiteral("False")));
}

// Field names and values are collected in the same loop, so they stay paired whatever order the
// map gives. The names go into the statement as they are, in brackets, and have to be columns of
// the table.
void AbrechnungTest::position(int nr, int zeile, const QString& art, const QString& text, const QVariantMap& felder)
{
    QString namen = QStringLiteral("Nr, Zeile, Art, [Text]"), werte = QStringLiteral("%1, %2, %3, %4").arg(nr).arg(zeile).arg(literal(art), literal(text));
    for (auto it = felder.begin(); it != felder.end(); ++it) {
        namen += QStringLiteral(", [") + it.key() + QStringLiteral("]");
        werte += QStringLiteral(", ") + literal(it.value());
    }
    sql(QStringLiteral("INSERT INTO Abrechnungspositionen (") + namen + QStringLiteral(") VALUES (") + werte + QStringLiteral(")"));
}

// A reserve building of 0 is stored as Null, so an ordinary account belongs to no building's
// reserve.
void AbrechnungTest::konto(const QString& nr, const QString& kontoart, const QVariant& position, int heizkosten, int ruecklage,
                           int ruecklageObjekt, const QVariant& positionWiPlan)
{
    sql(QStringLiteral("INSERT INTO Konten (KontoNr, Bezeichnung, Kontoart, QXVerbindung, Heizkostenkonto, [Rücklagenkonto], "
                       "[RücklageObjektNr], Abrechnungsposition, AbrechnungspositionWiPlan) VALUES (%1, %2, %3, False, %4, %5, %6, %7, %8)")
            .arg(literal(nr), literal(QStringLiteral("Konto ") + nr), literal(kontoart))
            .arg(heizkosten)
            .arg(ruecklage)
            .arg(ruecklageObjekt ? QString::number(ruecklageObjekt) : QStringLiteral("Null"), literal(position), literal(positionWiPlan)));
}

// Gross and net are the same amount, as %5 appears twice, and the tax is 0. Flat 0 is stored as
// Null and makes it a cost of the building as a whole; any other number ties it to that flat.
void AbrechnungTest::kosten(const QDate& datum, const QString& konto, double betrag, int objekt, int wohnung)
{
    // Counted up before use, so the first entry gets 1. The number also serves as the voucher
    // number.
    ++m_lfd;
    // Each arg call fills the lowest placeholders still open, so the order of the calls has to
    // follow the numbering in the text.
    sql(QStringLiteral("INSERT INTO Journal (LfdNr, Belegdatum, Belegnummer, Buchungstext, Ausgangskonto, Gegenkonto, Brutto, Netto, "
                       "UStBetrag, EA, ObjektNr, WohnungNr) VALUES (%1, %2, %3, 'Kosten', '1200', %4, %5, %5, 0, True, %6, %7)")
            .arg(m_lfd)
            .arg(literal(datum), literal(QString::number(m_lfd)), literal(konto), literal(betrag))
            .arg(objekt)
            .arg(wohnung ? QString::number(wohnung) : QStringLiteral("Null")));
}

// The three letters are split over three fields: KRZ gives K as account kind, R as operation kind
// and Z as payment kind. Unlike in kosten, the flat is written as a number even when it is 0.
void AbrechnungTest::opBuchung(const QDate& datum, const QString& opKonto, const QString& art3, const QString& haus, double betrag,
                               int objekt, int wohnung)
{
    ++m_lfd;
    // The last letter decides the accounts: KRZ books 1200 against 1400 as a payment, KRN books
    // 1400 against 8000 as a charge.
    const bool zahlung = art3.endsWith(QLatin1Char('Z'));
    sql(QStringLiteral("INSERT INTO Journal (LfdNr, Belegdatum, Belegnummer, Buchungstext, Ausgangskonto, Gegenkonto, Brutto, Netto, "
                       "UStBetrag, EA, ObjektNr, WohnungNr, OPKontoNr, OPKontoArt, OPVorgangsArt, OPZahlungsArt, OPHausVorgang) "
                       "VALUES (%1, %2, %3, 'OP', %4, %5, %6, %6, 0, False, %7, %8, %9, %10, %11, %12, %13)")
            .arg(m_lfd)
            .arg(literal(datum), literal(QString::number(m_lfd)), literal(zahlung ? QStringLiteral("1200") : QStringLiteral("1400")),
                 literal(zahlung ? QStringLiteral("1400") : QStringLiteral("8000")), literal(betrag))
            .arg(objekt)
            .arg(wohnung)
            .arg(literal(opKonto), literal(art3.mid(0, 1)), literal(art3.mid(1, 1)), literal(art3.mid(2, 1)), literal(haus)));
}

// Stored with flat -1 and the mark for all flats, so one metering point can take readings from
// several flats.
void AbrechnungTest::verbrauchsstelle(int nr, const QString& bezeichnung, const QString& kategorie, bool zeitschluessel)
{
    sql(QStringLiteral("INSERT INTO Verbrauchsstellen (Nr, Bezeichnung, WohnungNr, [GültigfürAlleWohnungen], [Zeitschlüssel], Kategorie) "
                       "VALUES (%1, %2, -1, True, %3, %4)")
            .arg(nr)
            .arg(literal(bezeichnung), zeitschluessel ? QStringLiteral("True") : QStringLiteral("False"), literal(kategorie)));
}

// The time key mark is stored with the reading itself, so a test using a time key sets it here and
// at the metering point. An invalid end is stored as Null, a reading that is still open.
void AbrechnungTest::verbrauch(int stelle, int belegung, int wohnung, const QDate& von, const QDate& bis, double verbrauch,
                               bool zeitschluessel)
{
    sql(QStringLiteral("INSERT INTO Verbrauchswerte (VerbrauchsstellenNr, BelegungNr, WohnungNr, [Zeitschlüssel], Von, Bis, "
                       "Umlagefaktor, Verbrauch) VALUES (%1, %2, %3, %4, %5, %6, 1, %7)")
            .arg(stelle)
            .arg(belegung)
            .arg(wohnung)
            .arg(zeitschluessel ? QStringLiteral("True") : QStringLiteral("False"), literal(von),
                 bis.isValid() ? literal(bis) : QStringLiteral("Null"), literal(verbrauch)));
}

// Starts a settlement anew for a period and mode. The lists are filled last, because they depend
// on the period set before.
void AbrechnungTest::zeitraum(const QDate& von, const QDate& bis, int modus)
{
    a.Daten(modus);
    a.AbrechnungsJahr = von.year();
    a.PeriodeVon = von;
    a.PeriodeBis = bis;
    // Both end days count: from 1 January to 31 December 2020 daysTo gives 365, so the period has
    // 366 days.
    a.ZeitraumTage = qint32(von.daysTo(bis) + 1);
    a.TabAktuell.fill(false);
    a.AuswahlListenFuellen(false);
}

void AbrechnungTest::rechnen(int tab, int zeile)
{
    a.AuswahlZeile[std::size_t(tab)] = zeile;
    // Resets all tabs, not just the one asked for, so no result of an earlier call is taken as
    // current.
    a.TabAktuell.fill(false);
    a.AbrechnungAktualisieren(tab);
}

// Searches column 10 of the list, which holds the occupancy number, and returns the first match.
// The result is -1 when the occupancy isn't listed, which the tests use to prove that a row is
// left out.
int AbrechnungTest::auswahlZeile(int tab, int belegungNr) const
{
    const auto& f = a.Auswahl[std::size_t(tab)];
    for (int i = 0; i <= f.obersteZeile(); ++i)
        if (f.wert(i, 10).toInt() == belegungNr) return i;
    return -1;
}
