/*
 * Creates, edits and deletes the records of buildings and flats. New rows get their number from
 * NeueNummerErmitteln and are added by neueZeile, which also reads back their key. Edits and
 * deletes go through FelderSchreiben and SatzLoeschen together with the values the window showed,
 * so that a row changed meanwhile is noticed. The deletes count dependent rows once more in the
 * function they pass to SatzLoeschen and stop it by throwing a local type, which becomes the
 * result veraltet.
 */
#include "gebaeude/stammdaten.h"

#include <optional>

#include "core/belegkreislauf.h"
#include "core/bezuege.h"
#include "platform/db/transaktion.h"
#include "platform/db/jetsql.h"
#include "platform/db/recordset.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/fehler.h"

namespace gebaeude {

namespace {

// Reads the first field of the first row, used here for COUNT(*); no row gives 0.
int zahl(db::Database& d, const QString& sql)
{
    db::Recordset rs = d.OpenRecordset(sql, db::dbOpenSnapshot);
    return rs.Eof() ? 0 : rs.Fields(0).Value().toInt();
}

// In `t`, when given, which is rolled back before a failure is told.
int neueZeile(db::Database& d, const QString& tabelle, const QString& nummernfeld, const QString& nummer, int objektNr,
              db::Transaktion* t = nullptr)
{
    try {
        db::Recordset rs = d.OpenRecordset(tabelle, db::dbOpenTable);
        rs.AddNew();
        rs.Fields(nummernfeld).setValue(nummer);
        // A new building passes 0 and has no such field to fill.
        if (objektNr > 0) rs.Fields(QStringLiteral("ObjektNr")).setValue(objektNr);
        rs.Update();
        // After Update the recordset is not on the added row; the bookmark moves it there so that
        // the new key can be read.
        rs.setBookmark(rs.LastModified());
        return rs.Fields(QStringLiteral("Nr")).Value().toInt();
    } catch (const vb::NummerFehler& f) {
        if (t) t->rollback();
        ui::MsgBox(QStringLiteral("Fehler beim Erzeugen des neuen Datensatzes!") + QLatin1Char('\r') + vb::fehlerZeilen(f), ui::vbOKOnly);
        return 0;
    }
}

} // namespace

Satzschreiben StammfeldSchreiben(db::Database& d, bool gebaeude, int nr, const QString& feld, const QVariant& gezeigt,
                                 const QVariant& gezeigteNummer, const QVariant& wert)
{
    const QString nummer = gebaeude ? QStringLiteral("GebäudeNr") : QStringLiteral("WohnungNr");
    Feldwerte wasGezeigt{qMakePair(feld, gezeigt)};
    // When the edited field is the number itself, its shown value is already in the list and must
    // not be added a second time. The comparison ignores case, as Jet does with field names.
    if (feld.compare(nummer, Qt::CaseInsensitive) != 0) wasGezeigt << qMakePair(nummer, gezeigteNummer);
    return FelderSchreiben(d, gebaeude ? QStringLiteral("Objekt") : QStringLiteral("Wohnung"), QStringLiteral("Nr"), nr, wasGezeigt,
                           {qMakePair(feld, wert)});
}

int GebaeudeNeu(db::Database& d)
{
    QString nummer = NeueNummerErmitteln(8, false).toString();
    // With no number to follow on from, the sequence begins here.
    if (nummer.isEmpty()) nummer = QStringLiteral("00001");
    return neueZeile(d, QStringLiteral("Objekt"), QStringLiteral("GebäudeNr"), nummer, 0);
}

int WohnungNeu(db::Database& d, int objektNr)
{
    // Optional, so that the transaction can be started inside the try block and still be there for
    // neueZeile and the commit further down.
    std::optional<db::Transaktion> t;
    try {
        t.emplace();
        // The building as stored now: another workstation may have deleted it since the list
        // showed it. No flat goes into a building that is gone, and nothing is said.
        if (!BezugVorhanden(d, QStringLiteral("Wohnung"), QStringLiteral("ObjektNr"), objektNr)) return 0;
    } catch (const vb::NummerFehler& f) {
        // Ends the transaction before the message box waits for the user.
        t.reset();
        ui::MsgBox(QStringLiteral("Fehler beim Erzeugen des neuen Datensatzes!") + QLatin1Char('\r') + vb::fehlerZeilen(f), ui::vbOKOnly);
        return 0;
    }
    QString nummer = NeueNummerErmitteln(10, false).toString();
    if (nummer.isEmpty()) nummer = QStringLiteral("00001");
    const int nr = neueZeile(d, QStringLiteral("Wohnung"), QStringLiteral("WohnungNr"), nummer, objektNr, &*t);
    // With 0 neueZeile has already rolled back and shown its message, so nothing is left to
    // commit.
    if (nr > 0) {
        try {
            t->commit();
        } catch (const vb::NummerFehler& f) {
            ui::MsgBox(QStringLiteral("Fehler beim Erzeugen des neuen Datensatzes!") + QLatin1Char('\r') + vb::fehlerZeilen(f), ui::vbOKOnly);
            return 0;
        }
    }
    return nr;
}

int WohnungenDesGebaeudes(db::Database& d, int objektNr)
{
    return zahl(d, QStringLiteral("SELECT COUNT(*) FROM Wohnung WHERE ObjektNr = %1").arg(objektNr));
}

// Covers the same three tables that WohnungLoeschen empties, and the two must stay in step: a
// table only counted here would keep rows of a deleted flat, one only emptied there would lose
// rows the question never mentioned. Belegung is counted whole, with every kind of row.
int AnhaengeDerWohnung(db::Database& d, int wohnungNr)
{
    return zahl(d, QStringLiteral("SELECT COUNT(*) FROM Belegung WHERE WohnungNr = %1").arg(wohnungNr))
        + zahl(d, QStringLiteral("SELECT COUNT(*) FROM ZusatzwerteWohnung WHERE WohnungNr = %1").arg(wohnungNr))
        + zahl(d, QStringLiteral("SELECT COUNT(*) FROM Verbrauchswerte WHERE WohnungNr = %1").arg(wohnungNr));
}

QString LoeschFrage(bool gebaeude, const QString& nummer, const QString& suchname, int anhaenge)
{
    QString t = QStringLiteral("Möchten Sie ") + (gebaeude ? QStringLiteral("das aktuelle Gebäude") : QStringLiteral("die aktuelle Wohnung"))
        + QStringLiteral("\r\r") + (gebaeude ? QStringLiteral("Gebäude-Nr: ") : QStringLiteral("Wohnung-Nr: ")) + nummer
        + QStringLiteral("\rSuchname: ") + suchname + QStringLiteral("\r\r");
    if (anhaenge > 0)
        t += QStringLiteral("mit ihren Belegungen, Zusatzwerten und Verbrauchswerten (%1 Zeilen)\r").arg(anhaenge);
    return t + QStringLiteral("wirklich löschen?");
}

Satzschreiben GebaeudeLoeschen(db::Database& d, int objektNr, const Feldwerte& gezeigt)
{
    // This first count only serves to explain the refusal to the user; the one inside SatzLoeschen
    // decides.
    if (WohnungenDesGebaeudes(d, objektNr) > 0) {
        ui::MsgBox(QStringLiteral("Das Gebäude hat noch Wohnungen.\rBitte löschen Sie zuerst die Wohnungen des Gebäudes."),
                   ui::vbOKOnly + ui::vbExclamation);
        return Satzschreiben::veraltet;
    }
    // Counted again under the write lock: a flat another workstation has just added keeps its building.
    struct MitWohnungen {};
    try {
        // The exception is the way out of the delete from within. Its type is local to this
        // function, so errors from the engine are not caught here and reach the caller.
        return SatzLoeschen(d, QStringLiteral("Objekt"), QStringLiteral("Nr"), objektNr, gezeigt, [&] {
            if (WohnungenDesGebaeudes(d, objektNr) > 0) throw MitWohnungen{};
        });
    } catch (const MitWohnungen&) {
        return Satzschreiben::veraltet;
    }
}

Satzschreiben WohnungLoeschen(db::Database& d, int objektNr, int wohnungNr, const Feldwerte& gezeigt, int anhaenge)
{
    // Counted again under the write lock: a row another workstation has added to the flat (or
    // removed from it) since the question counted them is not what the user agreed to delete.
    struct AndereAnhaenge {};
    try {
        // The building is added to the values that must still match, so a flat moved to another
        // building meanwhile is not deleted. The list is copied first and the caller's stays
        // unchanged.
        return SatzLoeschen(d, QStringLiteral("Wohnung"), QStringLiteral("Nr"), wohnungNr,
                            Feldwerte(gezeigt) << qMakePair(QStringLiteral("ObjektNr"), QVariant(objektNr)), [&] {
                                // Fewer rows stop the delete as well as more: if the question said
                                // 12 and 11 are found, nothing is deleted.
                                if (AnhaengeDerWohnung(d, wohnungNr) != anhaenge) throw AndereAnhaenge{};
                                for (const char* tabelle : {"Belegung", "ZusatzwerteWohnung", "Verbrauchswerte"})
                                    d.Execute(QStringLiteral("DELETE * FROM %1 WHERE WohnungNr = %2").arg(QString::fromLatin1(tabelle)).arg(wohnungNr),
                                              db::dbFailOnError);
                            });
    } catch (const AndereAnhaenge&) {
        return Satzschreiben::veraltet;
    }
}

} // namespace gebaeude
