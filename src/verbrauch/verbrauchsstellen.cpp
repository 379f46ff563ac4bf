/*
 * Reads and changes the rows of the Verbrauchsstellen table, where consumption points and
 * allocation keys lie together and the Zeitschlüssel column tells them apart. The readers share
 * one column list and one row conversion, which turns a stored Null into a plain value. Changing,
 * assigning, deleting and moving take the Stelle as the window last showed it and pass its
 * contents along, so that a row changed meanwhile is recognised by its contents and not just by
 * its number. Creating, assigning and deleting open a transaction before their first check and
 * commit only at the end.
 */
#include "verbrauch/verbrauchsstellen.h"

#include "core/bezuege.h"
#include "core/nummerntausch.h"
#include "core/programm.h"
#include "platform/db/dao.h"
#include "platform/db/fehler.h"
#include "platform/db/jetsql.h"
#include "platform/db/recordset.h"
#include "platform/db/transaktion.h"
#include "platform/meldung/meldung.h"
#include "platform/vb/fehler.h"
#include "platform/vb/konvertierung.h"

namespace verbrauch {

namespace {

// Callers append their own WHERE and ORDER BY, each starting with a space. The conversion below
// fetches the columns by name, so a column it reads has to stay in this list.
const QString kSpalten = QStringLiteral("SELECT Nr, Bezeichnung, WohnungNr, GültigfürAlleWohnungen, Kategorie, Zeitschlüssel FROM Verbrauchsstellen");

// Null counts as false; the test comes first so that the conversion never sees a Null.
bool alsBool(const QVariant& v) { return !vb::IsNull(v) && vb::CBool(v); }

// Keeps the order of the query and returns an empty list when no row matches.
QList<Stelle> lesen(db::Database& d, const QString& sql)
{
    QList<Stelle> liste;
    db::Recordset rs = d.OpenRecordset(sql, db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        Stelle s;
        s.Nr = rs.Fields(QStringLiteral("Nr")).Value().toInt();
        s.Bezeichnung = rs.Fields(QStringLiteral("Bezeichnung")).Value().toString();
        s.Kategorie = rs.Fields(QStringLiteral("Kategorie")).Value().toString();
        s.Zeitschluessel = alsBool(rs.Fields(QStringLiteral("Zeitschlüssel")).Value());
        s.AlleWohnungen = alsBool(rs.Fields(QStringLiteral("GültigfürAlleWohnungen")).Value());
        const QVariant w = rs.Fields(QStringLiteral("WohnungNr")).Value();
        // Null becomes 0, meaning no flat. The -1 written for allocation keys and for points valid
        // in all flats comes through unchanged.
        s.WohnungNr = vb::IsNull(w) ? 0 : vb::CLng(w);
        liste << s;
    }
    return liste;
}

} // namespace

QList<Wohnungseintrag> AlleWohnungen(db::Database& d)
{
    QList<Wohnungseintrag> liste;
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT WohnungNr, Suchname, Nr FROM Wohnung ORDER BY WohnungNr, Nr"), db::dbOpenSnapshot);
    // The fields are taken by position and in another order than selected: Nr (2) first, then
    // WohnungNr (0) and Suchname (1). Reordering the SELECT would mix them up without an error.
    for (; !rs.Eof(); rs.MoveNext())
        liste << Wohnungseintrag{rs.Fields(2).Value().toInt(), rs.Fields(0).Value().toString(), rs.Fields(1).Value().toString()};
    return liste;
}

QString KategorieText(const QString& code)
{
    static const QHash<QString, QString> texte{{QStringLiteral("H"), QStringLiteral("Heizung")},
                                               {QStringLiteral("W"), QStringLiteral("Warmwasser")},
                                               {QStringLiteral("K"), QStringLiteral("Kaltwasser")},
                                               {QStringLiteral("S"), QStringLiteral("Strom")},
                                               {QStringLiteral("B"), QStringLiteral("Belegungstage")},
                                               {QStringLiteral("F"), QStringLiteral("Festwert")}};
    // The lookup ignores case and surrounding blanks, so " h" gives "Heizung". An unknown code
    // comes back exactly as it was passed in.
    return texte.value(code.trimmed().toUpper(), code);
}

// The order matters: StelleNeu gives a new row the first entry, "B" for an allocation key and "H"
// for a consumption point, so neither list may become empty.
QStringList Kategorien(bool zeitschluessel)
{
    return zeitschluessel ? QStringList{QStringLiteral("B"), QStringLiteral("F")}
                          : QStringList{QStringLiteral("H"), QStringLiteral("W"), QStringLiteral("K"), QStringLiteral("S")};
}

// StelleVerschieben uses the same filter and order; the two have to stay alike so that a neighbour
// in this list is also the neighbour there.
QList<Stelle> Stellen(db::Database& d, bool zeitschluessel)
{
    return lesen(d, kSpalten + (zeitschluessel ? QStringLiteral(" WHERE Zeitschlüssel") : QStringLiteral(" WHERE NOT Zeitschlüssel"))
                        + QStringLiteral(" ORDER BY Nr"));
}

std::optional<Stelle> StelleLesen(db::Database& d, int nr)
{
    const QList<Stelle> l = lesen(d, kSpalten + QStringLiteral(" WHERE Nr = %1").arg(nr));
    return l.isEmpty() ? std::nullopt : std::optional<Stelle>(l.first());
}

// A point flagged for all flats is returned whatever its WohnungNr holds. One without the flag and
// with a Null WohnungNr is never returned, not even for 0, because a comparison with Null is not
// true in SQL.
QList<Stelle> StellenDerWohnung(db::Database& d, int wohnungNr)
{
    return lesen(d, kSpalten + QStringLiteral(" WHERE (NOT Zeitschlüssel) AND (GültigfürAlleWohnungen OR WohnungNr = %1) ORDER BY Nr")
                                   .arg(wohnungNr));
}

// Returns the number of the new row. For an allocation key the flat passed in is ignored.
int StelleNeu(db::Database& d, bool zeitschluessel, int wohnungNr)
{
    db::Transaktion t;
    // A point for a flat another workstation has deleted meanwhile gets no flat.
    if (!zeitschluessel && !BezugVorhanden(d, QStringLiteral("Verbrauchsstellen"), QStringLiteral("WohnungNr"), wohnungNr)) wohnungNr = 0;
    db::Recordset rs = d.OpenRecordset(QStringLiteral("Verbrauchsstellen"), db::dbOpenTable);
    rs.AddNew();
    rs.Fields(QStringLiteral("Bezeichnung"))
        .setValue(zeitschluessel ? QStringLiteral("Neuer Umlageschlüssel") : QStringLiteral("Neue Verbrauchsstelle"));
    rs.Fields(QStringLiteral("Kategorie")).setValue(Kategorien(zeitschluessel).first());
    rs.Fields(QStringLiteral("Zeitschlüssel")).setValue(zeitschluessel);
    rs.Fields(QStringLiteral("GültigfürAlleWohnungen")).setValue(false);
    // An allocation key gets -1 as its flat. For a point without a flat the column is not set at
    // all, so it keeps the default of the table.
    if (zeitschluessel) rs.Fields(QStringLiteral("WohnungNr")).setValue(-1);
    else if (wohnungNr != 0) rs.Fields(QStringLiteral("WohnungNr")).setValue(wohnungNr);
    rs.Update();
    // After Update a DAO recordset does not stand on the added row. Nr is not set here, so it can
    // only be read once the recordset has moved to that row.
    rs.setBookmark(rs.LastModified());
    const int nr = rs.Fields(QStringLiteral("Nr")).Value().toInt();
    rs.Close();
    t.commit();
    return nr;
}

namespace {

// What the window shows of a point: every field but Nr, which stays with the place. The point
// is known by all of them: a move puts another point's contents under the number, perhaps one of
// the same name, and a change another workstation made to any of them refuses the write as the
// engine refuses a bound edit over a row changed since it was read.
Feldwerte gezeigteWerte(const Stelle& s)
{
    return {qMakePair(QStringLiteral("Bezeichnung"), QVariant(s.Bezeichnung)), qMakePair(QStringLiteral("Kategorie"), QVariant(s.Kategorie)),
            qMakePair(QStringLiteral("GültigfürAlleWohnungen"), QVariant(s.AlleWohnungen)), qMakePair(QStringLiteral("WohnungNr"), QVariant(s.WohnungNr)),
            qMakePair(QStringLiteral("Zeitschlüssel"), QVariant(s.Zeitschluessel))};
}

} // namespace

// Writes only the members of the change that are set; an unset one leaves its column alone.
Satzschreiben StelleAendern(db::Database& d, const Stelle& gezeigt, const StellenAenderung& a)
{
    // An emptied text is passed on as an empty QVariant instead of a zero-length string.
    auto textOderNull = [](const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); };
    Feldwerte werte;
    if (a.Bezeichnung) werte << qMakePair(QStringLiteral("Bezeichnung"), textOderNull(*a.Bezeichnung));
    if (a.Kategorie) werte << qMakePair(QStringLiteral("Kategorie"), textOderNull(*a.Kategorie));
    if (a.AlleWohnungen) {
        werte << qMakePair(QStringLiteral("GültigfürAlleWohnungen"), QVariant(*a.AlleWohnungen));
        // Validity for all flats replaces a single flat, hence the -1. Taking the flag away writes
        // no flat, so the -1 stays until WohnungZuordnen sets another.
        if (*a.AlleWohnungen) werte << qMakePair(QStringLiteral("WohnungNr"), QVariant(-1));
    }
    return FelderSchreiben(d, QStringLiteral("Verbrauchsstellen"), QStringLiteral("Nr"), gezeigt.Nr, gezeigteWerte(gezeigt), werte);
}

// Gives veraltet when the flat is gone and gesperrt when another workstation holds the data; other
// errors go on to the caller. Only WohnungNr is written, so a flag for all flats stays as it was.
Satzschreiben WohnungZuordnen(db::Database& d, const Stelle& gezeigt, int wohnungNr)
{
    const Feldwerte werte{qMakePair(QStringLiteral("WohnungNr"), QVariant(wohnungNr))};
    try {
        // The flat as stored now, under the write lock: the flat list was read before another
        // workstation may have deleted it. A point is not given a flat that is gone.
        db::Transaktion t;
        if (!FehlenderBezug(d, QStringLiteral("Verbrauchsstellen"), werte).isEmpty()) return Satzschreiben::veraltet;
        const Satzschreiben s =
            FelderSchreiben(d, QStringLiteral("Verbrauchsstellen"), QStringLiteral("Nr"), gezeigt.Nr, gezeigteWerte(gezeigt), werte);
        // Any other result leaves the transaction uncommitted and is handed to the caller as it
        // is.
        if (s == Satzschreiben::geschrieben) t.commit();
        return s;
    } catch (const vb::NummerFehler& f) {
        if (VonAnderemArbeitsplatz(f.nummer)) return Satzschreiben::gesperrt;
        throw;
    }
}

// The warning about the values matches StelleLoeschen, which deletes them along with the point; a
// change to one concerns the other.
QString LoeschFrage(bool zeitschluessel, const QString& bezeichnung)
{
    return QStringLiteral("Möchten Sie ") + (zeitschluessel ? QStringLiteral("den folgenden Umlageschlüssel") : QStringLiteral("die folgende Verbrauchsstelle"))
           + QStringLiteral(" wirklich löschen?\r\rBezeichnung: ") + bezeichnung + QStringLiteral("\r\rFalls ")
           + (zeitschluessel ? QStringLiteral("Umlagewerte") : QStringLiteral("Verbrauchswerte"))
           + QStringLiteral(" dafür vorhanden sind, werden diese ebenfalls gelöscht.");
}

// The list of values to write is empty, so the call serves as a comparison: geschrieben means here
// that the row still holds what was shown.
bool StelleWieGezeigt(db::Database& d, const Stelle& gezeigt)
{
    return FelderSchreiben(d, QStringLiteral("Verbrauchsstellen"), QStringLiteral("Nr"), gezeigt.Nr, gezeigteWerte(gezeigt), {})
           == Satzschreiben::geschrieben;
}

// False means nothing was committed. If the row no longer matches what was shown, that happens
// without a message.
bool StelleLoeschen(db::Database& d, const Stelle& gezeigt)
{
    const int nr = gezeigt.Nr;
    try {
        db::Transaktion t;
        // Compared inside the transaction, before the first DELETE: after a move the number may
        // belong to another point, whose values would otherwise be lost.
        if (!StelleWieGezeigt(d, gezeigt)) return false;
        // The dependent values go before the point they name. With dbFailOnError a row that cannot
        // be deleted raises an error instead of being skipped, so the commit is not reached with
        // half the work done.
        d.Execute(QStringLiteral("DELETE * FROM Verbrauchswerte WHERE VerbrauchsstellenNr = %1").arg(nr), db::dbFailOnError);
        d.Execute(QStringLiteral("DELETE * FROM Verbrauchsstellen WHERE Nr = %1").arg(nr), db::dbFailOnError);
        t.commit();
        return true;
    } catch (const vb::NummerFehler& f) {
        // A point another workstation holds stays without a word, as a lock conflict does in
        // every step of the window.
        if (!VonAnderemArbeitsplatz(f.nummer)) ui::MsgBox(QStringLiteral("Fehler beim Löschen!\r") + vb::fehlerZeilen(f), ui::vbOKOnly);
        return false;
    }
}

// Returns the number the point has after the move, or 0 when it was not moved.
int StelleVerschieben(db::Database& d, bool zeitschluessel, const Stelle& gezeigt, const Stelle& nachbar, bool hoch)
{
    try {
        db::Recordset rs = d.OpenRecordset(kSpalten + (zeitschluessel ? QStringLiteral(" WHERE Zeitschlüssel") : QStringLiteral(" WHERE NOT Zeitschlüssel"))
                                               + QStringLiteral(" ORDER BY Nr"),
                                           db::dbOpenDynaset, 0, programm().SatzsperreModus);
        rs.FindFirst(QStringLiteral("Nr = %1").arg(gezeigt.Nr));
        if (rs.NoMatch()) return 0;
        NummernBezug bezug;
        // Consumption values name their point by its number, so they have to take part in the
        // swap; otherwise they would end up with the neighbour.
        bezug.Verbrauchswerte = true;
        // Both rows are passed with their shown contents, since the swap affects the neighbour as
        // much as the point itself.
        const Nummerntausch n = DatensatzNummerTauschen(d, rs, rs.Bookmark(), hoch, QStringLiteral("Nr"), bezug, gezeigteWerte(gezeigt),
                                                        gezeigteWerte(nachbar));
        if (n.ziel.isEmpty()) return 0;
        // The bookmark returned by the swap leads to the row whose number is reported, so the
        // caller can find the point again in its list.
        rs.setBookmark(n.ziel);
        return rs.Fields(QStringLiteral("Nr")).Value().toInt();
    } catch (const vb::NummerFehler& f) {
        ui::MsgBox(QStringLiteral("Fehler beim Verschieben!\r") + vb::fehlerZeilen(f), ui::vbOKOnly);
        return 0;
    }
}

} // namespace verbrauch
