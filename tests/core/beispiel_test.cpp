/*
 * Checks the data of the shipped sample client for consistency by reading its tables with SQL and
 * working out again what they should hold. One read-only pass per topic covers master data,
 * bookings, open items and the occupancy of the flats. The database is copied and opened once for
 * the whole suite, and all tests share that handle, so none of them may change data. Rows arrive
 * as maps from field name to value, and small converters turn database nulls into comparable
 * values.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QSet>
#include <tuple>

#include "platform/db/database.h"
#include "platform/db/workspace.h"
#include "platform/vb/konvertierung.h"
#include "support/testfolder.h"
#include "support/pfade.h"

// The sample client is the user's first client: its data must be what the program itself
// would have written.
namespace {

const QString beispielDatei = testpfade::programm(u"/BeispielTorvala.MDB");

// Null counts as zero here, as an invalid date in datum and as empty text in text, so an empty
// field can be added or compared without a check at each place.
vb::Currency geld(const QVariant& v) { return vb::IsNull(v) ? vb::Currency() : vb::CCur(v); }
QDate datum(const QVariant& v) { return vb::IsNull(v) ? QDate() : vb::CDate(v).date(); }
QString text(const QVariant& v) { return vb::IsNull(v) ? QString() : v.toString(); }

class Beispiel : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(QFile::exists(beispielDatei));
        // Read from a copy: readers leave the engine's side files beside the file.
        ordner = std::make_unique<TestFolder>();
        // The copy lies in a temporary folder that belongs to the suite and is removed in
        // TearDownTestSuite.
        ASSERT_TRUE(QFile::copy(beispielDatei, ordner->file("BeispielTorvala.MDB")));
        datenbank = db::workspace().OpenDatabase(ordner->file("BeispielTorvala.MDB"), false, true);
    }
    static void TearDownTestSuite()
    {
        // The order matters: the database is closed and its handle dropped before the folder is
        // deleted, so that no open file is left in it.
        datenbank.Close();
        datenbank = db::Database();
        ordner.reset();
    }

    // Every row of a query as field name -> value.
    static QList<QVariantMap> zeilen(const QString& sql)
    {
        QList<QVariantMap> ergebnis;
        db::Recordset rs = datenbank.OpenRecordset(sql, db::dbOpenSnapshot);
        // Fetched once before the loop; its items give the values of whichever row the recordset
        // stands on, so they are read again after each MoveNext.
        const db::FieldCollection felder = rs.Fields();
        for (; !rs.Eof(); rs.MoveNext()) {
            QVariantMap z;
            for (int i = 0; i < felder.Count(); ++i) z.insert(felder.Item(i).Name(), felder.Item(i).Value());
            ergebnis << z;
        }
        return ergebnis;
    }
    // Collects one column as a set of texts. The map is sorted by field name, so first() is the
    // alphabetically first field; the query should therefore select a single column.
    static QSet<QString> schluessel(const QString& sql)
    {
        QSet<QString> s;
        for (const QVariantMap& z : zeilen(sql)) s.insert(text(z.first()));
        return s;
    }

    static inline std::unique_ptr<TestFolder> ordner;
    static inline db::Database datenbank;
};

// Codes made of OPKontoArt, OPVorgangsArt and OPZahlungsArt, split by the side of the person
// account they are booked on. Changing the last letter between N and Z changes the side: KRN is
// debit, KRZ is credit. The blanks keep a search from matching across two neighbouring codes.
const QString sollArten = QStringLiteral("KRN LRZ KGZ LGN LAN KAZ");
const QString habenArten = QStringLiteral("KRZ LRN KGN LGZ KAN LAZ");

} // namespace

TEST_F(Beispiel, MandantUndStammdaten)
{
    const auto mandant = zeilen("SELECT * FROM Mandant");
    ASSERT_EQ(mandant.size(), 1);
    EXPECT_EQ(mandant.first().value("MandantNr").toInt(), 0);
    EXPECT_EQ(mandant.first().value("Buchungsjahr").toInt(), 2026);

    QSet<QString> arten;
    for (const QVariantMap& k : zeilen("SELECT Kontoart FROM Konten")) arten.insert(text(k.value("Kontoart")));
    // Compared as whole sets, so a missing kind of account fails just like an unknown one.
    EXPECT_EQ(arten, (QSet<QString>{"B", "A", "E", "V", "M"}));

    EXPECT_GE(zeilen("SELECT * FROM Wohnung WHERE ObjektNr = 1").size(), 8);
    // The square brackets let the SQL take a field name with an umlaut.
    for (const char* rolle : {"Mieter", "[Eigentümer]", "Handwerker"})
        EXPECT_FALSE(zeilen(QString("SELECT * FROM Personenkonten WHERE %1 = True").arg(rolle)).isEmpty()) << rolle;
    EXPECT_FALSE(zeilen("SELECT * FROM Buchungsvorlagen").isEmpty());

    // Number circle 0 goes on after the highest document number, in the width of the field.
    const auto kreis = zeilen("SELECT Wert FROM Einstellungen WHERE Einstellung = 'BelegKreislauf2026'");
    ASSERT_EQ(kreis.size(), 1);
    const auto hoechste = zeilen("SELECT MAX(Belegnummer) AS Hoechste FROM Journal");
    // The circles are stored in one text separated by semicolons, circle 0 first. Comparing text
    // and not numbers makes leading zeros count.
    EXPECT_EQ(text(kreis.first().value("Wert")).section(';', 0, 0), text(hoechste.first().value("Hoechste")));

    // Opening balances balance among themselves.
    vb::Currency soll, haben;
    for (const QVariantMap& w : zeilen("SELECT ABSoll, ABHaben FROM Kontenwerte WHERE Buchungsjahr = 2026")) {
        soll += geld(w.value("ABSoll"));
        haben += geld(w.value("ABHaben"));
    }
    EXPECT_EQ(soll, haben);
}

TEST_F(Beispiel, BuchungenVerweisenAufVorhandeneKontenUndGleichenSichAus)
{
    // The valid keys are loaded once, which spares several queries for each of the more than 500
    // bookings.
    const QSet<QString> konten = schluessel("SELECT KontoNr FROM Konten");
    const QSet<QString> personen = schluessel("SELECT OPKontoNr FROM Personenkonten");
    // Journal.WohnungNr refers to the key Nr of the flat.
    const QSet<QString> wohnungen = schluessel("SELECT Nr FROM Wohnung");
    QMap<QString, QString> kontoart;
    for (const QVariantMap& k : zeilen("SELECT KontoNr, Kontoart FROM Konten"))
        kontoart.insert(text(k.value("KontoNr")), text(k.value("Kontoart")));

    const auto journal = zeilen("SELECT * FROM Journal ORDER BY LfdNr");
    ASSERT_GT(journal.size(), 500);
    vb::Currency soll, haben;
    for (const QVariantMap& j : journal) {
        const std::string wo = "LfdNr " + j.value("LfdNr").toString().toStdString();
        const QString aus = text(j.value("Ausgangskonto")), gegen = text(j.value("Gegenkonto"));
        const QString ust = text(j.value("UStKonto"));
        EXPECT_TRUE(konten.contains(aus)) << wo;
        EXPECT_TRUE(konten.contains(gegen)) << wo;
        if (!ust.isEmpty()) {
            EXPECT_TRUE(konten.contains(ust)) << wo;
        }
        // Null is a booking without a flat and is allowed; any other value, 0 included, must be an
        // existing key.
        if (!vb::IsNull(j.value("WohnungNr"))) {
            EXPECT_TRUE(wohnungen.contains(text(j.value("WohnungNr")))) << wo;
        }
        EXPECT_EQ(datum(j.value("Belegdatum")).year(), 2026) << wo;

        const vb::Currency brutto = geld(j.value("Brutto")), netto = geld(j.value("Netto"));
        const vb::Currency steuer = geld(j.value("UStBetrag"));
        EXPECT_EQ(brutto, netto + steuer) << wo;
        // Tax needs a tax account, but a tax account without a tax amount is accepted.
        if (steuer != vb::Currency()) {
            EXPECT_FALSE(ust.isEmpty()) << wo;
        }
        // EA true: Gegenkonto debit with Netto, Ausgangskonto credit with Brutto, VAT on the debit side.
        const bool ea = vb::CBool(j.value("EA"));
        // With Brutto 119, Netto 100 and UStBetrag 19, both sides grow by 119 whichever way EA
        // points.
        soll += ea ? netto + steuer : brutto;
        haben += ea ? brutto : netto + steuer;

        const QString op = text(j.value("OPKontoNr"));
        // Bookings without a person account end here; the rest of the loop concerns open items
        // only.
        if (op.isEmpty()) continue;
        EXPECT_TRUE(personen.contains(op)) << wo;
        const QString art = text(j.value("OPKontoArt")) + text(j.value("OPVorgangsArt")) + text(j.value("OPZahlungsArt"));
        const bool sollSeite = sollArten.contains(art);
        // The length is tested too, because contains would also accept a part of a code such as
        // "KR".
        ASSERT_TRUE(art.size() == 3 && (sollSeite || habenArten.contains(art))) << wo;
        // The ledger account on the person account's side is a balance account (receivables,
        // payables), never the revenue, expense or bank side of the booking.
        const QString personenSeite = (sollSeite != ea) ? aus : gegen;
        EXPECT_EQ(kontoart.value(personenSeite), "B") << wo << " " << art.toStdString();
        EXPECT_FALSE(text(j.value("OPVorgangsNr")).trimmed().isEmpty()) << wo;
    }
    EXPECT_EQ(soll, haben);
}

TEST_F(Beispiel, OffenePostenSindDieSummeIhrerBuchungen)
{
    // Posting every booking in turn as a new one, by the open-item rules.
    struct Posten { vb::Currency betrag, rest; QDate vorgang, faellig; QString haus; qint64 wohnung = 0; };
    // The key leaves out OPZahlungsArt, so that an invoice and its payments meet in the same item,
    // while items of different kinds under one number stay apart.
    QMap<std::tuple<QString, QString, QString, QString>, Posten> erwartet;
    // LfdNr order is essential, since the rules below depend on the rest left by the earlier
    // bookings.
    for (const QVariantMap& j : zeilen("SELECT * FROM Journal WHERE OPKontoNr <> '' ORDER BY LfdNr")) {
        const auto key = std::make_tuple(text(j.value("OPKontoNr")), text(j.value("OPVorgangsNr")),
                                         text(j.value("OPKontoArt")), text(j.value("OPVorgangsArt")));
        const vb::Currency a = geld(j.value("Brutto"));
        // Has to be asked before the next line, as operator[] creates the missing entry.
        const bool neu = !erwartet.contains(key);
        Posten& p = erwartet[key];
        // House and flat come from the first booking of an item, and later ones do not change
        // them. The dates further down follow the latest N booking.
        if (neu) {
            p.haus = text(j.value("OPHausVorgang"));
            p.wohnung = j.value("WohnungNr").toLongLong();
        }
        if (text(j.value("OPZahlungsArt")) == "N") {
            p.vorgang = datum(j.value("OPVorgangsDatum"));
            p.faellig = datum(j.value("OPFaelligDatum"));
            // An item already settled starts afresh: 100 billed and 100 paid leave betrag 100 and
            // rest 0, and another 50 then gives 50 and 50, not 150 and 50.
            if (p.rest == vb::Currency()) p.betrag = vb::Currency();
            p.betrag += a;
            p.rest += a;
        } else {
            p.rest -= a;
        }
        // Only an item with both amounts at zero disappears, for instance 100 followed by an N
        // booking of -100. A paid item keeps its amount with rest 0. The reference p is invalid
        // after the removal.
        if (p.betrag == vb::Currency() && p.rest == vb::Currency()) erwartet.remove(key);
    }

    const auto posten = zeilen("SELECT * FROM OPVorgang");
    // Equal counts together with the lookup of each stored key below also reveal items that are
    // expected but not stored.
    EXPECT_EQ(posten.size(), erwartet.size());
    bool offenerPosten = false, teilzahlung = false;
    for (const QVariantMap& o : posten) {
        const auto key = std::make_tuple(text(o.value("OPKontoNr")), text(o.value("VorgangsNr")),
                                         text(o.value("OPKontoArt")), text(o.value("Vorgangsart")));
        const std::string wo = (std::get<0>(key) + " " + std::get<1>(key)).toStdString();
        ASSERT_TRUE(erwartet.contains(key)) << wo;
        const Posten& p = erwartet.value(key);
        EXPECT_EQ(geld(o.value("Betrag")), p.betrag) << wo;
        EXPECT_EQ(geld(o.value("Rest")), p.rest) << wo;
        EXPECT_EQ(datum(o.value("VorgangsDatum")), p.vorgang) << wo;
        EXPECT_EQ(datum(o.value("FaelligDatum")), p.faellig) << wo;
        EXPECT_EQ(text(o.value("OPHausVorgang")), p.haus) << wo;
        EXPECT_EQ(o.value("WohnungNr").toLongLong(), p.wohnung) << wo;
        offenerPosten |= p.rest == p.betrag;
        // Partly paid means neither settled nor untouched, so a rest of 40 out of 100 counts.
        teilzahlung |= p.rest != vb::Currency() && p.rest != p.betrag;
    }
    // The sample shows unpaid and partly paid items.
    EXPECT_TRUE(offenerPosten);
    EXPECT_TRUE(teilzahlung);
}

TEST_F(Beispiel, BelegungenOhneLueckenMitMieterwechselUndLeerstand)
{
    // Occupancy rows name an address, not a person account, so the sets hold AdressNr.
    const QSet<QString> eigentuemer = schluessel("SELECT AdressNr FROM Personenkonten WHERE [Eigentümer] = True");
    const QSet<QString> mieter = schluessel("SELECT AdressNr FROM Personenkonten WHERE Mieter = True");
    const auto wohnungen = zeilen("SELECT Nr FROM Wohnung");
    int wechsel = 0, leerstand = 0;
    for (const QVariantMap& w : wohnungen) {
        const QString nr = text(w.value("Nr"));
        // Owners (E) and tenants (M) form two separate sequences for each flat.
        for (const char* art : {"E", "M"}) {
            const auto reihe = zeilen(QString("SELECT * FROM Belegung WHERE WohnungNr = %1 AND Art = '%2' ORDER BY Von")
                                          .arg(nr, art));
            // Ownership must cover the whole year: it begins on 1 January 2026 at the latest, and
            // its last row is open-ended. A flat without any tenant rows is accepted.
            if (QString(art) == "E") {
                ASSERT_FALSE(reihe.isEmpty()) << "Wohnung " << nr.toStdString();
                EXPECT_LE(datum(reihe.first().value("Von")), QDate(2026, 1, 1));
                EXPECT_TRUE(vb::IsNull(reihe.last().value("Bis"))) << "Wohnung " << nr.toStdString();
            }
            for (qsizetype i = 0; i < reihe.size(); ++i) {
                const QVariantMap& b = reihe.at(i);
                const bool leer = vb::CBool(b.value("Leerstand"));
                leerstand += leer;
                // A vacant row needs no known address, but it still takes part in the check for
                // gaps.
                if (!leer) {
                    EXPECT_TRUE((QString(art) == "E" ? eigentuemer : mieter).contains(text(b.value("AdressNr"))))
                        << "Wohnung " << nr.toStdString();
                }
                if (i + 1 < reihe.size()) {
                    // Each change closes the row the day before the next one begins.
                    EXPECT_EQ(datum(b.value("Bis")).addDays(1), datum(reihe.at(i + 1).value("Von")))
                        << "Wohnung " << nr.toStdString() << " " << art;
                    // Counts each transition between tenant rows, including those into or out of a
                    // vacancy.
                    wechsel += QString(art) == "M";
                }
            }
        }
    }
    EXPECT_GE(wechsel, 2);
    EXPECT_GE(leerstand, 1);
}
