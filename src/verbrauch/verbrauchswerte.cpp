/*
 * Reads, prefills, calculates and stores the meter readings of tenant occupancies in
 * Verbrauchswerte, leaving out the rows marked as time keys. Eingabe builds the entry and hands
 * back in gelesen the stored rows it saw; ZeitraumSpeichern takes these again and replaces the
 * period only while the database still holds the same rows. Numbers pass through zahlOderNull on
 * reading and before writing, so typed text, stored numbers and Null end up in one form.
 * NeuerZeitraum and ChronologieLuecke look at just the first period, so they need the list in the
 * order Zeitraeume gives it. The reading functions let engine errors through, while saving and
 * deleting catch vb::NummerFehler, show a message and return false.
 */
#include "verbrauch/verbrauchswerte.h"

#include <QHash>

#include "core/bezuege.h"
#include "core/helfer.h"
#include "platform/db/dao.h"
#include "platform/db/fehler.h"
#include "platform/db/jetsql.h"
#include "platform/db/recordset.h"
#include "platform/db/transaktion.h"
#include "verbrauch/datum.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/fehler.h"
#include "platform/vb/konvertierung.h"
#include "verbrauch/verbrauchsstellen.h"

namespace verbrauch {

namespace {

// Brings a field value or typed text to a double or to an invalid QVariant, which stands for Null
// here. Blank text and text that is no number also become Null, so callers need one isValid() test
// and no error path.
QVariant zahlOderNull(const QVariant& v)
{
    if (vb::IsNull(v)) return {};
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.isEmpty()) return {};
        bool ok = false;
        // German notation goes first, so "1.234,5" gives 1234.5 and "12,5" gives 12.5. The plain
        // form with a decimal point is tried after that fails; the other order would change how
        // text with a single point and three digits is read.
        double d = QLocale(QLocale::German).toDouble(t, &ok);
        if (!ok) d = t.toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? QVariant(d) : QVariant();
}

// The SQL form of a reading, through the same conversion that decides in ZeitraumSpeichern whether
// a row is written, so test and stored value agree.
QString zahl(const QVariant& v) { return db::sql::literal(zahlOderNull(v)); }

} // namespace

// The LEFT JOIN keeps occupancies without a matching account, such as vacancies. The text for a
// vacancy is produced in the query and is what MieterBelegung::leerstand() compares with, so both
// must change together. Columns are read by position: a change to the SELECT list must be followed
// in the loop.
QList<MieterBelegung> MieterBelegungen(db::Database& d, bool nurLaufende)
{
    const QString sql = QStringLiteral("SELECT IIF(Leerstand, 'Leerstand', Personenkonten.Suchname) AS Mieter, Von, Bis,"
                                       " Belegung.WohnungNr, Belegung.Nr, Wohnung.Suchname AS Wohnung, Objekt.Suchname AS Gebäude"
                                       " FROM Objekt INNER JOIN"
                                       " (Wohnung INNER JOIN"
                                       " (Belegung LEFT JOIN Personenkonten ON Belegung.AdressNr = Personenkonten.AdressNr)"
                                       "  ON Belegung.WohnungNr = Wohnung.Nr)"
                                       "  ON Objekt.Nr = Wohnung.ObjektNr"
                                       " WHERE Belegung.Art = 'M'")
                        + (nurLaufende ? QStringLiteral(" AND Bis IS NULL") : QString())
                        + QStringLiteral(" ORDER BY Objekt.Nr, Wohnung.Nr, Von DESC, Belegung.Nr DESC");
    QList<MieterBelegung> liste;
    db::Recordset rs = d.OpenRecordset(sql, db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        MieterBelegung b;
        b.Mieter = rs.Fields(0).Value().toString();
        b.Von = vb::DatumOderLeer(rs.Fields(1).Value());
        b.Bis = vb::DatumOderLeer(rs.Fields(2).Value());
        b.WohnungNr = rs.Fields(3).Value().toInt();
        b.Nr = rs.Fields(4).Value().toInt();
        b.Wohnung = rs.Fields(5).Value().toString();
        b.Gebaeude = rs.Fields(6).Value().toString();
        liste << b;
    }
    return liste;
}

QString Zeitraum::text() const { return Von.toString(kDatum) + QStringLiteral(" - ") + Bis.toString(kDatum); }

// Grouping folds the rows of all meters into one entry per pair of Von and Bis; rows with the same
// Von but different Bis give two entries. The descending order is a rule for callers, since the
// first entry serves as the last period.
QList<Zeitraum> Zeitraeume(db::Database& d, int belegungNr)
{
    QList<Zeitraum> liste;
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT Von, Bis FROM Verbrauchswerte WHERE (NOT Zeitschlüssel) AND BelegungNr = %1"
                                                      " GROUP BY Von, Bis ORDER BY Von DESC, Bis DESC")
                                           .arg(belegungNr),
                                       db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) liste << Zeitraum{vb::DatumOderLeer(rs.Fields(0).Value()), vb::DatumOderLeer(rs.Fields(1).Value())};
    return liste;
}

// Selects by Von alone, so rows with differing Bis come back together, just as the deletes take
// them. The order by Nr matters twice: ZeitraumSpeichern compares two such lists element by
// element, and Eingabe lets a later row overwrite an earlier one.
QList<Periodenzeile> Periodenzeilen(db::Database& d, int belegungNr, const QDate& von)
{
    QList<Periodenzeile> liste;
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT Nr, VerbrauchsstellenNr, WohnungNr, Bis, Umlagefaktor, ZählerAlt, ZählerNeu, Verbrauch"
                                                      " FROM Verbrauchswerte WHERE (NOT Zeitschlüssel) AND BelegungNr = %1 AND Von = %2 ORDER BY Nr")
                                           .arg(belegungNr)
                                           .arg(SQLDatum(von)),
                                       db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        Periodenzeile z;
        z.Nr = rs.Fields(0).Value().toLongLong();
        z.StelleNr = rs.Fields(1).Value().toInt();
        z.WohnungNr = rs.Fields(2).Value().toInt();
        z.Bis = vb::DatumOderLeer(rs.Fields(3).Value());
        z.Faktor = zahlOderNull(rs.Fields(4).Value());
        z.Alt = zahlOderNull(rs.Fields(5).Value());
        z.Neu = zahlOderNull(rs.Fields(6).Value());
        z.Verbrauch = zahlOderNull(rs.Fields(7).Value());
        liste << z;
    }
    return liste;
}

QList<Ablesung> Eingabe(db::Database& d, int wohnungNr, int belegungNr, const Eingabeart& art, QList<Periodenzeile>* gelesen)
{
    if (gelesen) gelesen->clear();
    QList<Ablesung> zeilen;
    for (const Stelle& s : StellenDerWohnung(d, wohnungNr)) {
        Ablesung a;
        a.StelleNr = s.Nr;
        a.Bezeichnung = s.Bezeichnung;
        a.Kategorie = s.Kategorie;
        zeilen << a;
    }
    // Maps a point's Nr to its row in zeilen, so stored readings find their row whatever order
    // they arrive in.
    QHash<int, int> zeileVon;
    for (int i = 0; i < zeilen.size(); ++i) zeileVon.insert(zeilen[i].StelleNr, i);
    // Values are read per point here rather than by subqueries, which the engine refuses as
    // soon as a period holds two rows of one meter; the newest row counts then.
    if (art.zeitraumVon) {
        const QList<Periodenzeile> gespeichert = Periodenzeilen(d, belegungNr, *art.zeitraumVon);
        for (const Periodenzeile& p : gespeichert) {
            const int i = zeileVon.value(p.StelleNr, -1);
            // A stored reading whose point no longer applies to the flat has no row to fill. It
            // still stays in gelesen, otherwise the comparison on saving would report a change
            // nobody made.
            if (i < 0) continue;
            zeilen[i].Faktor = p.Faktor;
            zeilen[i].Alt = p.Alt;
            zeilen[i].Neu = p.Neu;
            zeilen[i].Verbrauch = p.Verbrauch;
        }
        if (gelesen) *gelesen = gespeichert;
    } else if (art.vorbelegen && art.vorbelegenBis.isValid()) {
        // By occupancy, the tenant's own closing readings are carried on. By flat, the previous
        // tenant's closing readings become the opening ones of the next: a meter left at 480
        // starts there with Alt 480.
        const QString wer = art.vorbelegenAusWohnung ? QStringLiteral("WohnungNr = %1").arg(wohnungNr)
                                                     : QStringLiteral("BelegungNr = %1").arg(belegungNr);
        db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT VerbrauchsstellenNr, ZählerNeu FROM Verbrauchswerte"
                                                          " WHERE (NOT Zeitschlüssel) AND %1 AND Bis = %2 ORDER BY Nr")
                                               .arg(wer, SQLDatum(art.vorbelegenBis)),
                                           db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            const int i = zeileVon.value(rs.Fields(0).Value().toInt(), -1);
            // Only the old reading is prefilled; factor, new reading and consumption stay Null
            // until entered.
            if (i >= 0) zeilen[i].Alt = zahlOderNull(rs.Fields(1).Value());
        }
    }
    return zeilen;
}

// With Alt 100, Neu 150 and factor 0.5 the result is 25; with an empty factor it is 50 and faktor
// comes back as 1. When a reading is missing the function returns before touching faktor, so the
// caller's value stays as entered.
std::optional<double> VerbrauchBerechnen(const QVariant& alt, const QVariant& neu, QVariant& faktor)
{
    const QVariant a = zahlOderNull(alt), n = zahlOderNull(neu);
    if (!a.isValid() || !n.isValid()) return std::nullopt;
    const QVariant f = zahlOderNull(faktor);
    double fw = f.isValid() ? f.toDouble() : 0.0;
    if (fw == 0.0) {
        fw = 1.0;
        faktor = 1.0;
    }
    return (n.toDouble() - a.toDouble()) * fw;
}

// For a running occupancy whose last period ended on 30.06.2025 this proposes 01.07.2025 to
// 31.12.2025; after one ending on 31.12.2025 it proposes the whole of 2026. An occupancy with an
// end date takes that date as Bis, even if it lies in a later year than Von.
Vorschlag NeuerZeitraum(const MieterBelegung& b, const QList<Zeitraum>& zeitraeume)
{
    Vorschlag v;
    v.fruehestesVon = b.Von;
    v.spaetestesBis = b.Bis;
    if (!zeitraeume.isEmpty() && zeitraeume.first().Bis.isValid()) v.fruehestesVon = zeitraeume.first().Bis.addDays(1);
    v.Von = v.fruehestesVon;
    if (b.Bis.isValid()) v.Bis = b.Bis;
    else if (v.Von.isValid()) v.Bis = QDate(v.Von.year(), 12, 31);
    // True when the last period already reaches the occupancy's end. Von then lies one day after
    // Bis, so the proposal is no usable period and the caller has to look at this flag first.
    v.bisZumEnde = !zeitraeume.isEmpty() && zeitraeume.first().Bis == v.Bis;
    return v;
}

// After a period ending on 30.06., a start on 01.07. is no gap and one on 02.07. is. A start on or
// before the last Bis gives false too: overlaps are not detected here.
bool ChronologieLuecke(const QDate& von, const QList<Zeitraum>& zeitraeume)
{
    return !zeitraeume.isEmpty() && von.isValid() && von.addDays(-1) > zeitraeume.first().Bis;
}

QString ChronologieFrage(const QDate& von, const QDate& letztesBis)
{
    return QStringLiteral("Achtung! Die chronologische Reihenfolge wird nicht eingehalten!\r\rEingegebenes Von-Datum: ") + von.toString(kDatum)
           + QStringLiteral("\rLetztes vorhandenes Bis-Datum: ") + letztesBis.toString(kDatum)
           + QStringLiteral("\r\rMöchten Sie das Von-Datum ändern?");
}

// The steps run in a fixed order: check the dates, check the references, compare with gelesen,
// delete, insert, commit. Everything that can refuse the save comes before the first write.
bool ZeitraumSpeichern(db::Database& d, int belegungNr, int wohnungNr, const QDate& von, const QDate& bis,
                       const std::optional<QDate>& ersetztVon, const QList<Ablesung>& zeilen, const QList<Periodenzeile>& gelesen,
                       QString* fehlenderBezug)
{
    if (fehlenderBezug) fehlenderBezug->clear();
    if (!von.isValid() || !bis.isValid() || bis < von) {
        ui::MsgBox(QStringLiteral("Bitte geben Sie einen Zeitraum ein, dessen Bis-Datum nicht vor dem Von-Datum liegt."), ui::vbOKOnly);
        return false;
    }
    static const QString loeschen = QStringLiteral("Fehler beim Löschen von etvl. vorhandenen Verbrauchswerten!");
    static const QString erzeugen = QStringLiteral("Fehler beim Erzeugen der neuen Verbrauchswerte!");
    // A transaction that cannot begin fails the first write.
    const QString* schritt = ersetztVon ? &loeschen : &erzeugen;
    try {
        db::Transaktion t;
        // The occupancy and the points as stored now: another workstation may have deleted one
        // since the entry was built. Then no reading is written, as when the first fails.
        schritt = &erzeugen;
        Feldwerte bezuege{qMakePair(QStringLiteral("BelegungNr"), QVariant(belegungNr))};
        // Checks the points of just those rows that the insert loop will write, by the same test;
        // a deleted point without a consumption does not block the save.
        for (const Ablesung& a : zeilen)
            if (zahlOderNull(a.Verbrauch).isValid()) bezuege << qMakePair(QStringLiteral("VerbrauchsstellenNr"), QVariant(a.StelleNr));
        if (const QString feld = FehlenderBezug(d, QStringLiteral("Verbrauchswerte"), bezuege); !feld.isEmpty()) {
            const QString tabelle = BezugTabelle(QStringLiteral("Verbrauchswerte"), feld);
            // Set before the throw, because the exception is caught below and the caller sees only
            // false.
            if (fehlenderBezug) *fehlenderBezug = tabelle;
            throw db::Fehler(db::errBezugFehlt, tabelle);
        }
        schritt = ersetztVon ? &loeschen : &erzeugen;
        // The period is replaced as a block: only as it was when the entry was built, never over
        // a reading another workstation stored meanwhile.
        if (Periodenzeilen(d, belegungNr, ersetztVon.value_or(von)) != gelesen) throw db::Fehler(db::errGleichzeitigGeaendert);
        if (ersetztVon) {
            schritt = &loeschen;
            // Uses the old Von, as the user may have moved the start of the period. The time-key
            // condition protects the other kind of row kept in the same table.
            d.Execute(QStringLiteral("DELETE * FROM Verbrauchswerte WHERE BelegungNr = %1 AND Von = %2 AND (NOT Zeitschlüssel)")
                          .arg(belegungNr)
                          .arg(SQLDatum(*ersetztVon)),
                      db::dbFailOnError);
        }
        schritt = &erzeugen;
        for (const Ablesung& a : zeilen) {
            // A reading that gives no consumption (one reading missing) is not a reading; one
            // whose consumption is 0 is, and the next period takes its old reading from it.
            if (!zahlOderNull(a.Verbrauch).isValid()) continue;
            // The first arg call fills %1 to %6 at once; each later one fills the lowest marker
            // left, so point, occupancy and flat must stay in this order.
            d.Execute(QStringLiteral("INSERT INTO Verbrauchswerte (Von, Bis, Umlagefaktor, ZählerAlt, ZählerNeu, Verbrauch,"
                                     " VerbrauchsstellenNr, BelegungNr, WohnungNr, Zeitschlüssel) VALUES(%1,%2,%3,%4,%5,%6,%7,%8,%9,False)")
                          .arg(SQLDatum(von), SQLDatum(bis), zahl(a.Faktor), zahl(a.Alt), zahl(a.Neu), zahl(a.Verbrauch))
                          .arg(a.StelleNr)
                          .arg(belegungNr)
                          .arg(wohnungNr),
                      db::dbFailOnError);
        }
        t.commit();
        return true;
    } catch (const vb::NummerFehler& f) {
        // The transaction object is already destroyed when this runs, so no transaction stays open
        // while the message waits for the user.
        ui::MsgBox(*schritt + QStringLiteral("\r") + vb::fehlerZeilen(f), ui::vbOKOnly);
        return false;
    }
}

// One statement, so no transaction of its own. It does not compare with rows read earlier, and a
// period that is already gone counts as success because deleting no rows is no error.
bool ZeitraumLoeschen(db::Database& d, int belegungNr, const QDate& von)
{
    try {
        d.Execute(QStringLiteral("DELETE * FROM Verbrauchswerte WHERE BelegungNr = %1 AND Von = %2 AND (NOT Zeitschlüssel)")
                      .arg(belegungNr)
                      .arg(SQLDatum(von)),
                  db::dbFailOnError);
        return true;
    } catch (const vb::NummerFehler& f) {
        ui::MsgBox(QStringLiteral("Fehler beim Löschen der Verbrauchswerte!\r") + vb::fehlerZeilen(f), ui::vbOKOnly);
        return false;
    }
}

// The inner join takes name and kind from the point as stored now, so renaming a point also
// changes how its old readings are listed. Readings whose point no longer exists are left out.
QList<GespeicherteAblesung> AblesungenDerBelegung(db::Database& d, int belegungNr)
{
    QList<GespeicherteAblesung> liste;
    db::Recordset rs = d.OpenRecordset(
        QStringLiteral("SELECT Verbrauchsstellen.Bezeichnung, Verbrauchsstellen.Kategorie, Von, Bis, Umlagefaktor, ZählerAlt, ZählerNeu, Verbrauch"
                       " FROM Verbrauchswerte INNER JOIN Verbrauchsstellen ON Verbrauchswerte.VerbrauchsstellenNr = Verbrauchsstellen.Nr"
                       " WHERE (NOT Verbrauchswerte.Zeitschlüssel) AND BelegungNr = %1 ORDER BY Von DESC, Verbrauchsstellen.Nr ASC")
            .arg(belegungNr),
        db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        GespeicherteAblesung a;
        a.Bezeichnung = rs.Fields(0).Value().toString();
        a.Kategorie = rs.Fields(1).Value().toString();
        a.Von = vb::DatumOderLeer(rs.Fields(2).Value());
        a.Bis = vb::DatumOderLeer(rs.Fields(3).Value());
        a.Faktor = zahlOderNull(rs.Fields(4).Value());
        a.Alt = zahlOderNull(rs.Fields(5).Value());
        a.Neu = zahlOderNull(rs.Fields(6).Value());
        a.Verbrauch = zahlOderNull(rs.Fields(7).Value());
        liste << a;
    }
    return liste;
}

} // namespace verbrauch
