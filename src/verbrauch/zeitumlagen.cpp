/*
 * Reads, adds, corrects and deletes the dated values of a key for an occupancy, all held as rows
 * of Verbrauchswerte marked with Zeitschlüssel. A list read by Umlagewerte feeds NeuerWertGrenzen,
 * which derives the dates a new value can take, and WertSpeichern, which reads the list again
 * inside its transaction before writing. Typed corrections pass through KorrekturLesen before
 * WertKorrigieren writes them. Correcting and deleting hand over the values shown earlier, so that
 * a row changed in between is left alone. The order of the list, newest first, ties the functions
 * together.
 */
#include "verbrauch/zeitumlagen.h"

#include <QLocale>

#include "core/bezuege.h"
#include "core/helfer.h"
#include "platform/db/dao.h"
#include "platform/db/fehler.h"
#include "platform/db/jetsql.h"
#include "platform/db/recordset.h"
#include "platform/db/transaktion.h"
#include "verbrauch/datum.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/datum.h"
#include "platform/vb/fehler.h"
#include "platform/vb/konvertierung.h"

namespace verbrauch {

namespace {

// A cell's date in every form a date input takes; a time of day alone is no date.
QDate datumLesen(const QString& text)
{
    // Refuses a date with a time as well: "01.07.2021 10:00" gives an invalid date, just as
    // "10:00" does.
    if (text.contains(u':')) return {};
    const auto d = vb::datumAusText(text);
    return d ? d->date() : QDate();
}

} // namespace

// Callers take first() as the newest value, so the sort order is part of the contract. Nr DESC
// settles two rows with the same Von in favour of the higher number.
QList<Umlagewert> Umlagewerte(db::Database& d, int belegungNr, int schluesselNr)
{
    QList<Umlagewert> liste;
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT Nr, Von, Bis, Verbrauch FROM Verbrauchswerte WHERE Zeitschlüssel"
                                                      " AND BelegungNr = %1 AND VerbrauchsstellenNr = %2 ORDER BY Von DESC, Nr DESC")
                                           .arg(belegungNr)
                                           .arg(schluesselNr),
                                       db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        Umlagewert w;
        w.Nr = rs.Fields(0).Value().toInt();
        w.Von = vb::DatumOderLeer(rs.Fields(1).Value());
        w.Bis = vb::DatumOderLeer(rs.Fields(2).Value());
        const QVariant v = rs.Fields(3).Value();
        // An empty Verbrauch leaves Wert as an invalid QVariant, which keeps "no value" apart from
        // a stored 0.
        if (!vb::IsNull(v)) w.Wert = vb::CDbl(v);
        liste << w;
    }
    return liste;
}

Wertgrenzen NeuerWertGrenzen(const QDate& belegungVon, const QDate& belegungBis, const QList<Umlagewert>& werte)
{
    Wertgrenzen g;
    g.fruehestens = belegungVon;
    g.spaetestens = belegungBis;
    if (werte.isEmpty()) return g;
    const Umlagewert& neuester = werte.first();
    // With an occupancy ending 30.06. and a newest Von of 01.07. the input is locked. Without a
    // valid end date there is no upper bound to pass, so nothing is locked here.
    if (neuester.Von.isValid() && g.spaetestens.isValid() && neuester.Von > g.spaetestens) {
        g.gesperrt = true;
        g.meldung = QStringLiteral("Das letzte Von-Datum liegt außerhalb des Belegungszeitraums!\r\n\r\n")
                    + g.fruehestens.toString(kDatum) + QStringLiteral(" - ") + g.spaetestens.toString(kDatum)
                    + QStringLiteral("\r\n\r\nEine Eingabe ist daher nicht möglich.");
        return g;
    }
    // The order matters: a valid Bis overrides the bound taken from Von. Von 01.01. alone allows
    // 02.01. at the earliest; with Bis 31.03. it becomes 01.04.
    if (neuester.Von.isValid()) g.fruehestens = neuester.Von.addDays(1);
    if (neuester.Bis.isValid()) g.fruehestens = neuester.Bis.addDays(1);
    return g;
}

NeuerWert WertSpeichern(db::Database& d, int belegungNr, int wohnungNr, int schluesselNr, const QDate& ab, double wert,
                        const QList<Umlagewert>& werte)
{
    if (!ab.isValid()) {
        ui::MsgBox(QStringLiteral("Bitte geben Sie das Datum ein, ab dem der Umlagewert gilt."), ui::vbOKOnly);
        return NeuerWert::fehlgeschlagen;
    }
    static const QString schliessen = QStringLiteral("Fehler beim Aktualisieren der vorhergehenden Belegung!");
    static const QString erzeugen = QStringLiteral("Fehler beim Erzeugen der neuen Belegung!");
    // A transaction that cannot begin fails the first write the window knows of.
    const QString* schritt = werte.isEmpty() ? &erzeugen : &schliessen;
    try {
        db::Transaktion t;
        // The occupancy and the key as stored now, before the previous value is closed: another
        // workstation may have deleted either. One gone fails the new value as the engine fails a
        // row naming a row that is not there; the entry stays for the user.
        const QString* vorher = std::exchange(schritt, &erzeugen);
        BezuegePruefen(d, QStringLiteral("Verbrauchswerte"),
                       {qMakePair(QStringLiteral("BelegungNr"), QVariant(belegungNr)),
                        qMakePair(QStringLiteral("VerbrauchsstellenNr"), QVariant(schluesselNr))});
        schritt = vorher;
        // The newest value as stored now, not the window's copy: another workstation may have
        // added a value after it or corrected its dates meanwhile.
        const QList<Umlagewert> gespeichert = Umlagewerte(d, belegungNr, schluesselNr);
        if (!gespeichert.isEmpty()) {
            const Umlagewert& neuester = gespeichert.first();
            // Equality is refused too: with Von 01.03. and ab 01.03. the old value would be closed
            // on the last day of February, before its own start.
            if ((neuester.Von.isValid() && ab <= neuester.Von) || (neuester.Bis.isValid() && ab <= neuester.Bis)) return NeuerWert::ueberholt;
            schritt = &schliessen;
            // Replaces a Bis that is already set as well: a value closed on 31.03. is extended to
            // 30.06. when ab is 01.07., which leaves no gap in the chain.
            d.Execute(QStringLiteral("UPDATE Verbrauchswerte SET Bis = %1 WHERE Nr = %2").arg(SQLDatum(ab.addDays(-1))).arg(neuester.Nr),
                      db::dbFailOnError);
        }
        schritt = &erzeugen;
        // Bis is not among the columns, which leaves the new value open-ended. wohnungNr is stored
        // with the row because ZeitwerteDerWohnung selects by it, not by way of the occupancy.
        d.Execute(QStringLiteral("INSERT INTO Verbrauchswerte (BelegungNr, WohnungNr, VerbrauchsstellenNr, Zeitschlüssel, Von, Verbrauch)"
                                 " VALUES(%1,%2,%3,TRUE,%4,%5)")
                      .arg(belegungNr)
                      .arg(wohnungNr)
                      .arg(schluesselNr)
                      .arg(SQLDatum(ab), db::sql::literal(wert)),
                  db::dbFailOnError);
        t.commit();
        return NeuerWert::geschrieben;
    } catch (const vb::NummerFehler& f) {
        // schritt points at the message of the step that was running when the error was thrown, so
        // it has to be set before each database call that can fail.
        ui::MsgBox(*schritt + QStringLiteral("\r") + vb::fehlerZeilen(f), ui::vbOKOnly);
        return NeuerWert::fehlgeschlagen;
    }
}

std::optional<Umlagewert> KorrekturLesen(int nr, const QString& von, const QString& bis, const QString& wert)
{
    Umlagewert w;
    w.Nr = nr;
    w.Von = datumLesen(von);
    if (!w.Von.isValid()) return std::nullopt;   // a value without its start holds nowhere
    if (!bis.trimmed().isEmpty()) {
        w.Bis = datumLesen(bis);
        // Von equal to Bis passes: a value may hold for a single day.
        if (!w.Bis.isValid() || w.Von > w.Bis) return std::nullopt;
    }
    bool ok = false;
    // The German locale reads "1.234,5" as 1234.5. Blank text is no number, so a correction cannot
    // empty a value.
    const double d = QLocale(QLocale::German).toDouble(wert.trimmed(), &ok);
    if (!ok) return std::nullopt;
    w.Wert = d;
    return w;
}

Satzschreiben WertKorrigieren(db::Database& d, const Umlagewert& gezeigt, const Umlagewert& neu)
{
    const auto datum = [](const QDate& t) { return t.isValid() ? QVariant(t) : QVariant(); };
    const bool von = neu.Von != gezeigt.Von, bis = neu.Bis != gezeigt.Bis;
    // Compares as numbers, so retyping "5" as "5,0" is no change. A value typed where none was
    // stored counts as one.
    const bool verbrauch = neu.Wert.isValid() && (!gezeigt.Wert.isValid() || neu.Wert.toDouble() != gezeigt.Wert.toDouble());
    Feldwerte wasGezeigt{qMakePair(QStringLiteral("Von"), datum(gezeigt.Von))}, werte;
    if (von || bis) wasGezeigt << qMakePair(QStringLiteral("Bis"), datum(gezeigt.Bis));
    if (verbrauch) wasGezeigt << qMakePair(QStringLiteral("Verbrauch"), gezeigt.Wert);
    if (von) werte << qMakePair(QStringLiteral("Von"), datum(neu.Von));
    if (bis) werte << qMakePair(QStringLiteral("Bis"), datum(neu.Bis));
    if (verbrauch) werte << qMakePair(QStringLiteral("Verbrauch"), neu.Wert);
    // With nothing changed the database is not asked, so this result does not prove that the row
    // still exists.
    if (werte.isEmpty()) return Satzschreiben::geschrieben;
    return FelderSchreiben(d, QStringLiteral("Verbrauchswerte"), QStringLiteral("Nr"), gezeigt.Nr, wasGezeigt, werte);
}

Satzschreiben WertLoeschen(db::Database& d, const Umlagewert& gezeigt)
{
    const auto datum = [](const QDate& t) { return t.isValid() ? QVariant(t) : QVariant(); };
    return SatzLoeschen(d, QStringLiteral("Verbrauchswerte"), QStringLiteral("Nr"), gezeigt.Nr,
                        {qMakePair(QStringLiteral("Von"), datum(gezeigt.Von)), qMakePair(QStringLiteral("Bis"), datum(gezeigt.Bis)),
                         qMakePair(QStringLiteral("Verbrauch"), gezeigt.Wert)});
}

// Rows are grouped by key number, newest first within a key. The inner join drops values whose key
// no longer exists, while the left join in the subquery keeps a vacancy that has no person and
// shows it as Leerstand.
QList<ZeitwertZeile> ZeitwerteDerWohnung(db::Database& d, int wohnungNr)
{
    QList<ZeitwertZeile> liste;
    db::Recordset rs = d.OpenRecordset(
        QStringLiteral("SELECT Verbrauchsstellen.Bezeichnung, Verbrauchsstellen.Kategorie, (SELECT TOP 1 IIF(Leerstand, 'Leerstand', Suchname)"
                       " FROM Belegung LEFT JOIN Personenkonten ON Belegung.AdressNr = Personenkonten.AdressNr"
                       " WHERE Belegung.Nr = Verbrauchswerte.BelegungNr) AS Mieter, Von, Bis, Verbrauch"
                       " FROM Verbrauchswerte INNER JOIN Verbrauchsstellen ON Verbrauchswerte.VerbrauchsstellenNr = Verbrauchsstellen.Nr"
                       " WHERE (Verbrauchswerte.Zeitschlüssel) AND Verbrauchswerte.WohnungNr = %1 ORDER BY Verbrauchsstellen.Nr ASC, Von DESC")
            .arg(wohnungNr),
        db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        ZeitwertZeile z;
        z.Bezeichnung = rs.Fields(0).Value().toString();
        z.Kategorie = rs.Fields(1).Value().toString();
        z.Mieter = rs.Fields(2).Value().toString();
        z.Von = vb::DatumOderLeer(rs.Fields(3).Value());
        z.Bis = vb::DatumOderLeer(rs.Fields(4).Value());
        const QVariant v = rs.Fields(5).Value();
        if (!vb::IsNull(v)) z.Wert = vb::CDbl(v);
        liste << z;
    }
    return liste;
}

} // namespace verbrauch
