/*
 * Reads and changes the rows of Abrechnungspositionen for one settlement kind, together with the
 * accounts in Konten that point at them. Kind and tab give an Art code, the code gives an SQL
 * condition, and the rows found come back as Positionssatz values with their account lists. The
 * editor hands such a value back as `gezeigt` when it deletes, moves or saves; the stored row and
 * its accounts are compared with it inside a transaction, and a mismatch ends the call before the
 * commit. Saving does not run the checks of pruefen, so the caller has to do that first.
 */
#include "abrechnung/positionen.h"

#include <QHash>

#include "abrechnung/intern.h"
#include "core/bezuege.h"
#include "core/nummerntausch.h"
#include "core/programm.h"
#include "platform/db/database.h"
#include "platform/db/field.h"
#include "platform/db/jetsql.h"
#include "platform/db/recordset.h"
#include "platform/db/tabledef.h"
#include "platform/db/transaktion.h"
#include "platform/vb/fehler.h"

namespace abrechnung {

namespace {

const QString kTabelle = QStringLiteral("Abrechnungspositionen");
const QString kEnde = QStringLiteral("\r\rBitte ergänzen Sie die Eingabe.");

QString lit(const QVariant& v) { return db::sql::literal(v); }

// Copies the current row, so the recordset must stand on one; callers test Eof first. Nr, Zeile
// and Art are also taken out of the field map into members, while the map keeps its own copies for
// later comparison.
Positionssatz satzLesen(const db::Recordset& rs)
{
    Positionssatz p;
    const db::FieldCollection felder = rs.Fields();
    for (int i = 0; i < felder.Count(); ++i) {
        const db::Field f = felder.Item(i);
        p.felder.insert(f.Name(), f.Value());
    }
    p.Nr = qint32(zahl(p[QStringLiteral("Nr")]));
    p.Zeile = int(zahl(p[QStringLiteral("Zeile")]));
    p.Art = text(p[QStringLiteral("Art")]);
    return p;
}

// A share or split as the checks see it: empty stays apart from 0.
bool leerWert(const QVariant& v) { return leer(v) || text(v).trimmed().isEmpty(); }

// These two belong to the place in the list, not to the contents, so they are neither compared nor
// written as fields. Case is ignored, so "nr" is kept out as well.
bool amPlatz(const QString& feld)
{
    return feld.compare(QStringLiteral("Nr"), Qt::CaseInsensitive) == 0 || feld.compare(QStringLiteral("Zeile"), Qt::CaseInsensitive) == 0;
}

// What the editor showed of a position: every field of the row as read but those that stay with
// the place; `dazu` names fields to be written that the row as read did not have.
Feldwerte gezeigteFelder(const Positionssatz& p, const QStringList& dazu = {})
{
    // Beschreibung is left out because textsaetze puts its own caption under that key, so the
    // value there need not have come from the stored row.
    Feldwerte g;
    for (auto it = p.felder.begin(); it != p.felder.end(); ++it)
        if (!amPlatz(it.key()) && it.key() != u"Beschreibung") g << qMakePair(it.key(), it.value());
    // Such a field gets an empty QVariant as its shown value, so it still takes part in the
    // comparison instead of being written unchecked.
    for (const QString& n : dazu)
        if (!p.felder.contains(n)) g << qMakePair(n, QVariant());
    return g;
}

// The reserve tab's code is a pattern and needs LIKE; the other codes are compared for equality,
// so kind 1 on tab 0 asks for AW. The leading blank is needed because callers append the result
// directly to "WHERE Art".
QString tabBedingung(int art, int tab)
{
    return tab == 3 ? QStringLiteral(" LIKE 'RL*'") : QStringLiteral(" = ") + lit(Positionsablage::tabArt(art, tab));
}

// The accounts the editor lists under the positions `positionen` (a list of numbers or a SELECT
// of them), by position: every account whose field `feld` names one, heating accounts aside.
QHash<qint32, QStringList> kontenJePosition(db::Database& d, const QString& feld, const QString& positionen)
{
    // Positions without accounts get no entry, so looking one up with value() yields an empty
    // list.
    QHash<qint32, QStringList> k;
    // `feld` and `positionen` go into the SQL as they stand, so they must be a column name and a
    // number or SELECT built in this code. An empty `feld` would break the statement, which is why
    // callers test KontenFeld first.
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT %1, KontoNr FROM Konten WHERE %1 IN (%2) AND (ISNULL(HeizkostenKonto) OR HeizkostenKonto = 0)"
                                                      " ORDER BY KontoNr")
                                           .arg(feld, positionen),
                                       db::dbOpenSnapshot, db::dbReadOnly);
    for (; !rs.Eof(); rs.MoveNext()) k[qint32(zahl(rs.Fields(0).Value()))] << text(rs.Fields(1).Value());
    rs.Close();
    return k;
}

} // namespace

// The database is held by reference and must outlive this object.
Positionsablage::Positionsablage(db::Database& datenbank, int abrechnungsart)
    : m_db(datenbank)
    , m_art(abrechnungsart)
{
}

QString Positionsablage::Modusname() const
{
    switch (m_art) {
    case 1: return QStringLiteral("Wirtschaftsplan");
    case 2: return QStringLiteral("Rücklagenübersicht");
    default: return QStringLiteral("Jahresabrechnung");
    }
}

// An empty result means that the kind assigns no accounts. The other methods test for it and then
// skip reading, comparing and changing Konten.
QString Positionsablage::KontenFeld() const
{
    switch (m_art) {
    case 0: return QStringLiteral("Abrechnungsposition");
    case 1: return QStringLiteral("AbrechnungspositionWiPlan");
    default: return {};
    }
}

QList<int> Positionsablage::tabs(int art)
{
    switch (art) {
    case 1: return {0, 1, 4};
    case 2: return {3, 4};
    default: return {0, 1, 2, 3, 4};
    }
}

// Kind 1 has codes of its own for costs and income; tabs 2 and 3 give the same code for any kind.
// The texts tab has no single code, so it gets an empty string, on which zeilen returns no rows.
QString Positionsablage::tabArt(int art, int tab)
{
    switch (tab) {
    case 0: return art == 1 ? QStringLiteral("AW") : QStringLiteral("A");
    case 1: return art == 1 ? QStringLiteral("EW") : QStringLiteral("EE");
    case 2: return QStringLiteral("EM");
    case 3: return QStringLiteral("RL*");
    default: return {};
    }
}

// The order counts: textsaetze returns its rows in it, and LetzteTextzeile derives the last index
// from the length. The lists are static, so the returned reference stays valid.
const QList<QPair<QString, QString>>& Positionsablage::textzeilen(int art)
{
    static const QList<QPair<QString, QString>> jahr{
        {QStringLiteral("Überschrift Umlagefähige Kosten"), QStringLiteral("KAM")},
        {QStringLiteral("Summenzeile Umlagefähige Kosten"), QStringLiteral("FAM")},
        {QStringLiteral("Überschrift Nicht umlagefähige Kosten"), QStringLiteral("KAE")},
        {QStringLiteral("Summenzeile Nicht umlagefähige Kosten"), QStringLiteral("FAE")},
        {QStringLiteral("Überschrift Geleistete Zahlungen Eigentümer"), QStringLiteral("KEE")},
        {QStringLiteral("Summenzeile Geleistete Zahlungen Eigentümer"), QStringLiteral("FEE")},
        {QStringLiteral("Überschrift Geleistete Zahlungen Mieter"), QStringLiteral("KEM")},
        {QStringLiteral("Summenzeile Geleistete Zahlungen Mieter"), QStringLiteral("FEM")},
        {QStringLiteral("Ergebniszeile Mieter"), QStringLiteral("TSM")},
        {QStringLiteral("Ergebniszeile Eigentümer"), QStringLiteral("TSE")},
        {QStringLiteral("Überschrift Ausgaben Instandhaltungsrücklage"), QStringLiteral("KAR")},
        {QStringLiteral("Summenzeile Ausgaben Instandhaltungsrücklage"), QStringLiteral("FAR")},
        {QStringLiteral("Druck-Einleitungstext Eigentümerabrechnung"), QStringLiteral("EAE")},
        {QStringLiteral("Druck-Abschlusstext Eigentümerabrechnung"), QStringLiteral("AAE")},
        {QStringLiteral("Druck-Einleitungstext Mieterabrechnung"), QStringLiteral("EAM")},
        {QStringLiteral("Druck-Abschlusstext Mieterabrechnung"), QStringLiteral("AAM")}};
    static const QList<QPair<QString, QString>> plan{
        {QStringLiteral("Überschrift Umlagefähige Kosten"), QStringLiteral("KUW")},
        {QStringLiteral("Summenzeile Umlagefähige Kosten"), QStringLiteral("FUW")},
        {QStringLiteral("Überschrift Nicht umlagefähige Kosten"), QStringLiteral("KNW")},
        {QStringLiteral("Summenzeile Nicht umlagefähige Kosten"), QStringLiteral("FNW")},
        {QStringLiteral("Überschrift Einnahmen"), QStringLiteral("KEW")},
        {QStringLiteral("Summenzeile Einnahmen"), QStringLiteral("FEW")},
        {QStringLiteral("Ergebniszeile"), QStringLiteral("TSW")},
        {QStringLiteral("Neue Vorauszahlung"), QStringLiteral("TNW")},
        {QStringLiteral("Druck-Einleitungstext"), QStringLiteral("ETW")},
        {QStringLiteral("Druck-Abschlusstext"), QStringLiteral("ATW")}};
    static const QList<QPair<QString, QString>> ruecklage{
        {QStringLiteral("Entwicklung der Instandhaltungsrücklage"), QStringLiteral("KRL")},
        {QStringLiteral("Steuerlich relevante Werte zur Instandhaltungsrücklage"), QStringLiteral("KRS")},
        {QStringLiteral("Druck-Einleitungstext"), QStringLiteral("ETI")},
        {QStringLiteral("Druck-Abschlusstext"), QStringLiteral("ATI")},
        {QStringLiteral("Rückstände Instandhaltungsrücklage"), QStringLiteral("KBR")},
        {QStringLiteral("Ergebnis Instandhaltungsrücklage"), QStringLiteral("TRE")}};
    // Any kind other than 1 and 2 gets the list of the annual settlement, matching the default
    // branches of Modusname and tabs.
    return art == 1 ? plan : art == 2 ? ruecklage : jahr;
}

// The position in the list carries the meaning: index 0 describes RL1 and index 7 describes RL8,
// so an entry must not be moved or inserted in between.
const QStringList& Positionsablage::ruecklagenzeilen()
{
    static const QStringList z{QStringLiteral("Zuführungen zur Instandhaltungsrücklage"),
                               QStringLiteral("Zinserträge aus der Instandhaltungsrücklage"),
                               QStringLiteral("Zinsabschlagsteuer aus Zinsen zur Instandhaltungsrücklage"),
                               QStringLiteral("Solidaritätszuschlag aus Zinsen zur Instandhaltungsrücklage"),
                               QStringLiteral("Anfangsbestand Instandhaltungsrücklage"),
                               QStringLiteral("Endbestand Instandhaltungsrücklage"),
                               QStringLiteral("Entnahmen aus der Instandhaltungsrücklage"),
                               QStringLiteral("Geplante Zuführungen zur Instandhaltungsrücklage")};
    return z;
}

// A code is inserted only when no row has it yet, so a second call adds nothing and texts already
// entered are kept.
void Positionsablage::grundzeilenAnlegen()
{
    auto fehlt = [this](const QString& art) {
        db::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT TOP 1 Nr FROM Abrechnungspositionen WHERE Art = ") + lit(art),
                                              db::dbOpenSnapshot, db::dbReadOnly);
        const bool leer = rs.Eof();
        rs.Close();
        return leer;
    };
    // The look-ups and the inserts share one transaction, and the commit is reached only after the
    // last insert has passed.
    db::Transaktion t;
    for (const auto& [beschreibung, code] : textzeilen(m_art))
        if (fehlt(code)) m_db.Execute(QStringLiteral("INSERT INTO Abrechnungspositionen (Art) VALUES (") + lit(code) + u')', db::dbFailOnError);
    for (int i = 1; i <= 8; ++i) {
        const QString code = QStringLiteral("RL%1").arg(i);
        if (fehlt(code))
            m_db.Execute(QStringLiteral("INSERT INTO Abrechnungspositionen (Art, Zeile, [Eigentümeranteil]) VALUES (%1, %2, 100)").arg(lit(code)).arg(i),
                         db::dbFailOnError);
    }
    t.commit();
}

// Rows with equal Zeile are ordered by Nr, which keeps the order definite. verschieben sorts the
// same way, so the neighbour it finds corresponds to the one listed here.
std::vector<Positionssatz> Positionsablage::zeilen(int tab) const
{
    const QString art = tabArt(m_art, tab);
    std::vector<Positionssatz> v;
    if (art.isEmpty()) return v;
    db::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT * FROM Abrechnungspositionen WHERE Art") + tabBedingung(m_art, tab) + QStringLiteral(" ORDER BY Zeile, Nr"),
                                          db::dbOpenSnapshot, db::dbReadOnly);
    for (; !rs.Eof(); rs.MoveNext()) v.push_back(satzLesen(rs));
    rs.Close();
    if (const QString feld = KontenFeld(); !feld.isEmpty()) {
        // One query fetches the accounts of the whole tab, using the same condition as the rows,
        // instead of one query per position.
        const auto k = kontenJePosition(m_db, feld, QStringLiteral("SELECT Nr FROM Abrechnungspositionen WHERE Art") + tabBedingung(m_art, tab));
        // A position without accounts gets an empty list, not an unset one. The difference matters
        // later: an empty list is compared with the stored accounts, an unset one is not.
        for (Positionssatz& p : v) p.konten = k.value(p.Nr);
    }
    return v;
}

std::optional<Positionssatz> Positionsablage::gespeichert(qint32 nr) const
{
    db::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT * FROM Abrechnungspositionen WHERE Nr = %1").arg(nr), db::dbOpenSnapshot, db::dbReadOnly);
    std::optional<Positionssatz> p;
    if (!rs.Eof()) p = satzLesen(rs);
    rs.Close();
    // Reads the accounts as zeilen does, so a row fetched here can equally serve as `gezeigt`. For
    // a kind without an account field the list stays unset.
    if (const QString feld = KontenFeld(); p && !feld.isEmpty()) p->konten = kontenJePosition(m_db, feld, QString::number(nr)).value(nr);
    return p;
}

// Has to run inside the transaction that writes, or the accounts could change between comparison
// and write. Heating accounts do not count, as kontenJePosition leaves them out.
bool Positionsablage::kontenWieGezeigt(qint32 nr, const std::optional<QStringList>& gezeigt) const
{
    const QString feld = KontenFeld();
    if (!gezeigt || feld.isEmpty()) return true;
    // Both lists are sorted so that order does not matter: 1200, 1000 as shown equals 1000, 1200
    // as stored.
    QStringList jetzt = kontenJePosition(m_db, feld, QString::number(nr)).value(nr), damals = *gezeigt;
    jetzt.sort();
    damals.sort();
    return jetzt == damals;
}

std::vector<Positionssatz> Positionsablage::textsaetze() const
{
    std::vector<Positionssatz> v;
    for (const auto& [beschreibung, code] : textzeilen(m_art)) {
        db::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT TOP 1 * FROM Abrechnungspositionen WHERE Art = ") + lit(code),
                                              db::dbOpenSnapshot, db::dbReadOnly);
        // A code without a stored row still yields an entry, with Nr 0 and no text, so the result
        // keeps one entry per line of textzeilen and the indexes match.
        Positionssatz p = rs.Eof() ? Positionssatz{} : satzLesen(rs);
        rs.Close();
        p.Art = code;
        p.felder.insert(QStringLiteral("Beschreibung"), beschreibung);
        v.push_back(p);
    }
    return v;
}

qint32 Positionsablage::neu(int tab)
{
    // The last line is read under the write that adds the next: two workstations adding at once
    // never take one line.
    db::Transaktion t;
    const auto vorhanden = zeilen(tab);
    const int zeile = vorhanden.empty() ? 1 : vorhanden.back().Zeile + 1;
    // The defaults are strings because they are put into the SQL text, where Null must stand as a
    // bare word. Owners' income and reserve rows start with 100 for owners, tenants' income with
    // 100 for tenants, and cost rows with neither.
    const QString eigentuemer = tab == 1 || tab == 3 ? QStringLiteral("100") : QStringLiteral("Null");
    const QString mieter = tab == 2 ? QStringLiteral("100") : QStringLiteral("Null");
    m_db.Execute(QStringLiteral("INSERT INTO Abrechnungspositionen ([Text], Zeile, Art, [Eigentümeranteil], Mieteranteil) VALUES("
                                "'Neue Abrechnungsposition', %1, %2, %3, %4)")
                     .arg(zeile)
                     .arg(lit(tabArt(m_art, tab)), eigentuemer, mieter),
                 db::dbFailOnError);
    // Nr is not part of the INSERT, so the highest number is taken to be the new one. That holds
    // only while numbers grow and no other insert comes between, so the query has to stay ahead of
    // the commit.
    db::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT MAX(Nr) FROM Abrechnungspositionen"), db::dbOpenSnapshot, db::dbReadOnly);
    const qint32 nr = qint32(zahl(rs.Fields(0).Value()));
    rs.Close();
    t.commit();
    return nr;
}

Satzschreiben Positionsablage::loeschen(int tab, const Positionssatz& gezeigt)
{
    try {
        db::Transaktion t;
        // Compared under the transaction's write lock: the row deleted is the row compared.
        const Satzschreiben s = FelderSchreiben(m_db, kTabelle, QStringLiteral("Nr"), gezeigt.Nr, gezeigteFelder(gezeigt), {});
        // The list of values to write was empty, so `geschrieben` means here that the row still
        // matches. Any other result leaves before something is changed.
        if (s != Satzschreiben::geschrieben) return s;
        if (!kontenWieGezeigt(gezeigt.Nr, gezeigt.konten)) return Satzschreiben::veraltet;
        // The accounts are released before the row goes, so none keeps the number of a deleted
        // position. This update does not filter heating accounts, so it also clears those that the
        // comparison left aside.
        const QString feld = KontenFeld();
        if (!feld.isEmpty())
            m_db.Execute(QStringLiteral("UPDATE Konten SET %1 = NULL WHERE %1 = %2").arg(feld).arg(gezeigt.Nr), db::dbFailOnError);
        m_db.Execute(QStringLiteral("DELETE FROM Abrechnungspositionen WHERE Nr = %1").arg(gezeigt.Nr), db::dbFailOnError);
        int zeile = 0;
        for (const Positionssatz& p : zeilen(tab))
            m_db.Execute(QStringLiteral("UPDATE Abrechnungspositionen SET Zeile = %1 WHERE Nr = %2").arg(++zeile).arg(p.Nr), db::dbFailOnError);
        t.commit();
        return s;
    } catch (const vb::NummerFehler& f) {
        // Only engine errors that VonAnderemArbeitsplatz assigns to another workstation become a
        // result; the rest go on to the caller. Either way the commit was not reached.
        if (VonAnderemArbeitsplatz(f.nummer)) return Satzschreiben::gesperrt;
        throw;
    }
}

Satzschreiben Positionsablage::verschieben(int tab, const Positionssatz& gezeigt, const Positionssatz& nachbar, bool hoch)
{
    try {
        // The accounts are compared under the same write lock as the rows, until both are moved.
        db::Transaktion t;
        // This recordset is handed on for the exchange, so it is opened as a dynaset and not as
        // the read-only snapshot used elsewhere. It must cover exactly this tab, because the
        // neighbour is found by stepping through it.
        db::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT * FROM Abrechnungspositionen WHERE Art") + tabBedingung(m_art, tab)
                                                  + QStringLiteral(" ORDER BY Zeile, Nr"),
                                              db::dbOpenDynaset, 0, programm().SatzsperreModus);
        rs.FindFirst(QStringLiteral("Nr = %1").arg(gezeigt.Nr));
        // The row also counts as missing when it still exists but its Art no longer belongs to
        // this tab.
        if (rs.NoMatch()) {
            rs.Close();
            return Satzschreiben::fehlt;
        }
        // The place is remembered because looking at the neighbour moves the cursor; the exchange
        // below starts from this bookmark.
        const QByteArray zeile = rs.Bookmark();
        // The neighbour is the row beside it as stored, whatever its number; it must have the
        // accounts the editor read with the row it showed there.
        bool wieGezeigt = kontenWieGezeigt(gezeigt.Nr, gezeigt.konten);
        if (wieGezeigt) {
            // Up means towards the smaller Zeile. At the edge of the tab there is no neighbour
            // whose accounts could be compared; that case is left to the empty `ziel` after the
            // exchange.
            hoch ? rs.MovePrevious() : rs.MoveNext();
            if (!rs.Bof() && !rs.Eof()) wieGezeigt = kontenWieGezeigt(qint32(zahl(rs.Fields(QStringLiteral("Nr")).Value())), nachbar.konten);
            // Back to the row to be moved, also after a step beyond the first or last row.
            rs.setBookmark(zeile);
        }
        if (!wieGezeigt) {
            rs.Close();
            return Satzschreiben::veraltet;
        }
        // Names the column of Konten through which accounts refer to a position number, so that
        // they can follow the exchanged contents. It is empty for the reserve overview.
        NummernBezug bezug;
        bezug.Text = KontenFeld();
        const Nummerntausch n = DatensatzNummerTauschen(m_db, rs, zeile, hoch, QStringLiteral("Zeile"), bezug, gezeigteFelder(gezeigt), gezeigteFelder(nachbar));
        rs.Close();
        // The editor showed a row there; the tab as stored has none.
        if (n.ergebnis == Satzschreiben::geschrieben && n.ziel.isEmpty()) return Satzschreiben::veraltet;
        // Any other result leaves the transaction without a commit, so the rows and their accounts
        // stay as they were.
        if (n.ergebnis == Satzschreiben::geschrieben) t.commit();
        return n.ergebnis;
    } catch (const vb::NummerFehler& f) {
        if (VonAnderemArbeitsplatz(f.nummer)) return Satzschreiben::gesperrt;
        throw;
    }
}

Satzschreiben Positionsablage::speichern(const Positionssatz& gezeigt, const Positionssatz& p, const QStringList& felder, const QStringList& kontenDazu,
                                        const QStringList& kontenWeg)
{
    db::Transaktion t;
    Feldwerte werte;
    QStringList geschrieben;
    for (const QString& n : felder) {
        // A caller may pass these names among the changed fields; they are dropped here, since the
        // place changes only through verschieben and loeschen.
        if (amPlatz(n) || n == u"Beschreibung") continue;
        // An emptied share or split is stored as Null.
        const bool prozent = n.contains(QStringLiteral("anteil")) || n.contains(QStringLiteral("aufteilung"));
        // Only a blank value becomes Null; an entered 0 stays 0. pruefen depends on the
        // difference, as an empty split beside a key passes and a split of 0 does not.
        werte << qMakePair(n, prozent && leerWert(p[n]) ? QVariant() : p[n]);
        // The names kept here serve twice: they decide which keys are looked up below, and they
        // bring fields missing from the row as read into the comparison.
        geschrieben << n;
    }
    // The fields and the accounts are written together, or neither; and only while the position
    // has the accounts the editor showed under it.
    if (!kontenWieGezeigt(gezeigt.Nr, gezeigt.konten)) return Satzschreiben::veraltet;
    // So is a user-defined or time-dependent key it is given: the settlement finds a key by its
    // name, and another workstation may have deleted it since the key list was read. A position
    // naming it then would allocate nothing.
    Feldwerte schluessel;
    // Builds four field names, from Eigentümerschlüssel1 to Mieterschlüssel2, each with its
    // partner prefixed "Art". If either of the two is to be written, both go into the check, since
    // name and kind together tell which key is meant.
    for (const char* seite : {"Eigentümerschlüssel", "Mieterschlüssel"})
        for (const char* nummer : {"1", "2"}) {
            const QString feld = QString::fromUtf8(seite) + QString::fromLatin1(nummer), art = QStringLiteral("Art") + feld;
            if (geschrieben.contains(feld) || geschrieben.contains(art)) schluessel << qMakePair(feld, p[feld]) << qMakePair(art, p[art]);
        }
    if (!FehlenderBezug(m_db, kTabelle, schluessel).isEmpty()) return Satzschreiben::veraltet;
    // The whole row as shown is compared, not just the changed fields. With nothing in `werte`
    // this is only the comparison, and the account moves below still follow.
    const Satzschreiben s = FelderSchreiben(m_db, kTabelle, QStringLiteral("Nr"), gezeigt.Nr, gezeigteFelder(gezeigt, geschrieben), werte);
    if (s != Satzschreiben::geschrieben) return s;
    const QString feld = KontenFeld();
    if (!feld.isEmpty()) {
        // An account leaves only the position that holds it, and joins only when no position
        // holds it: another workstation may have given it elsewhere since the lists were read.
        for (const QString& k : kontenWeg)
            m_db.Execute(QStringLiteral("UPDATE Konten SET %1 = NULL WHERE KontoNr = %2 AND %1 = %3").arg(feld, lit(k)).arg(gezeigt.Nr), db::dbFailOnError);
        // Free means 0, Null or the number of a position that no longer exists: an account
        // pointing at 17 can join when there is no row 17. An account held elsewhere matches no
        // row and stays where it is, without an error and without changing the returned result.
        // Removals run first, so an account named in both lists ends up assigned.
        for (const QString& k : kontenDazu)
            m_db.Execute(QStringLiteral("UPDATE Konten SET %1 = %2 WHERE KontoNr = %3 AND ((%1 = 0) OR ISNULL(%1) OR (%1 > 0) AND %1 NOT IN (SELECT Nr FROM "
                                        "Abrechnungspositionen))")
                             .arg(feld)
                             .arg(gezeigt.Nr)
                             .arg(lit(k)),
                         db::dbFailOnError);
    }
    t.commit();
    return s;
}

int Positionsablage::textLaenge() const
{
    try {
        // The size comes from the table definition, so a database with a wider or narrower column
        // sets its own limit. A size of 0 or less falls through to the default, as an exception
        // does.
        const int n = m_db.TableDefs().Item(QStringLiteral("Abrechnungspositionen")).Fields().Item(QStringLiteral("Text")).Size();
        if (n > 0) return n;
    } catch (const std::exception&) {
        // A table without the field's size takes the designed one.
    }
    return 100;
}

// Only Text takes part in the comparison, so a change to another column of the row does not stop
// the write.
Satzschreiben Positionsablage::textSpeichern(qint32 nr, const QVariant& gezeigt, const QString& text)
{
    return FelderSchreiben(m_db, kTabelle, QStringLiteral("Nr"), nr, {qMakePair(QStringLiteral("Text"), gezeigt)},
                           {qMakePair(QStringLiteral("Text"), QVariant(text))});
}

// Works on the given values alone, without the database. The pairs are tested in their listed
// order and the first failure is returned; an empty result means that the row may be written.
Positionspruefung Positionsablage::pruefen(const QVariantHash& f)
{
    auto wert = [&](const char* n) { return f.value(QString::fromUtf8(n)); };
    struct Paar {
        const char *anteil, *schluessel;
        bool aufteilung;
        const char* seite;
    };
    // The first key of each side stands in two pairs, because it serves both the share and the
    // first split. The second key has only its split, so there an empty percentage is accepted.
    const Paar paare[] = {{"Mieteranteil", "Mieterschlüssel1", false, "Mieter"},
                          {"Eigentümeranteil", "Eigentümerschlüssel1", false, "Eigentümer"},
                          {"Mieteraufteilung1", "Mieterschlüssel1", true, "Mieter"},
                          {"Mieteraufteilung2", "Mieterschlüssel2", true, "Mieter"},
                          {"Eigentümeraufteilung1", "Eigentümerschlüssel1", true, "Eigentümer"},
                          {"Eigentümeraufteilung2", "Eigentümerschlüssel2", true, "Eigentümer"}};
    for (const Paar& p : paare) {
        const QVariant anteil = wert(p.anteil);
        const bool ohneSchluessel = text(wert(p.schluessel)).isEmpty();
        const QString seite = QString::fromUtf8(p.seite);
        const QString was = p.aufteilung ? QStringLiteral("die ") + seite + QStringLiteral("aufteilung") : QStringLiteral("den ") + seite + QStringLiteral("anteil");
        // A Mieteranteil of 60 without Mieterschlüssel1 is reported against the key field, as that
        // is the one to be filled in.
        if (zahl(anteil) > 0 && ohneSchluessel)
            return {QStringLiteral("Der Umlageschlüssel für ") + was + QStringLiteral(" fehlt noch!") + kEnde, QString::fromUtf8(p.schluessel)};
        // A split left empty beside its key counts as the whole; a share does not.
        const bool fehlt = p.aufteilung ? !leerWert(anteil) && zahl(anteil) == 0 : zahl(anteil) == 0;
        // With the key set, Mieteraufteilung1 passes when empty and fails at 0, while Mieteranteil
        // fails in both cases. The field returned is the percentage.
        if (!ohneSchluessel && fehlt)
            return {QStringLiteral("Der Prozentsatz für ") + was + QStringLiteral(" fehlt noch!") + kEnde, QString::fromUtf8(p.anteil)};
    }
    return {};
}

// 30 gives 70, and 0 gives 100. 100 leaves nothing and gives an empty value, and so does blank
// input. The range is not limited: 120 gives -20.
QVariant Positionsablage::partnerwert(const QVariant& wert)
{
    if (leerWert(wert)) return {};
    const double rest = 100 - zahl(wert);
    return rest == 0 ? QVariant() : QVariant(rest);
}

std::vector<Schluesseleintrag> Positionsablage::schluesselliste(int tab) const
{
    // The first entry stands for no key: its text is empty, so choosing it leaves the key field
    // blank, which pruefen takes as a missing key.
    std::vector<Schluesseleintrag> v{{QString(), QStringLiteral("<ohne>"), -99}};
    const QString verbrauch = QStringLiteral("Anteil gemäß Verbrauchswerte");
    // The income tabs offer keys based on payments and revenue; any other tab, the reserve tab
    // included, gets those based on consumption and expense.
    if (tab == 1 || tab == 2) {
        const QString gezahlt = QStringLiteral("wie gezahlt anhand OP-Daten");
        v.push_back({QStringLiteral("Hausgeld"), gezahlt, 101});
        v.push_back({QStringLiteral("Rücklagen"), gezahlt, 102});
        v.push_back({QStringLiteral("Nebenkosten"), gezahlt, 103});
        v.push_back({QStringLiteral("Heizkosten"), gezahlt, 104});
        v.push_back({QStringLiteral("Eigentümerzahlungen"), gezahlt, 105});
        v.push_back({QStringLiteral("Mieterzahlungen"), gezahlt, 106});
        v.push_back({QStringLiteral("Erlös"), QStringLiteral("wie gebucht anhand Erlös-Konten im Belegungszeitraum"), 107});
    } else {
        v.push_back({QStringLiteral("Stromverbrauch"), verbrauch, 2});
        v.push_back({QStringLiteral("Kaltwasserverbrauch"), verbrauch, 3});
        v.push_back({QStringLiteral("Heizungsverbrauch"), verbrauch, 5});
        v.push_back({QStringLiteral("Warmwasserverbrauch"), verbrauch, 6});
        v.push_back({QStringLiteral("Aufwand"), QStringLiteral("wie gebucht anhand Aufwands-Konto im Belegungszeitraum"), 4});
        // These two are added for the reserve overview only, and only outside the income tabs.
        if (m_art == 2) {
            v.push_back({QStringLiteral("Rücklagen (IST)"), QStringLiteral("wie gebucht anhand OP-Zahlungen"), 108});
            v.push_back({QStringLiteral("Rücklagen (SOLL)"), QStringLiteral("wie gebucht anhand OP-Sollstellungen"), 109});
        }
    }
    const std::pair<const char*, const char*> flaechen[] = {
        {"Wohnfläche", "in m²"},
        {"Heizfläche", "in m²"},
        {"Rauminhalt", "in m³"},
        {"Zimmer", "Anzahl aus Wohnungsdaten"},
        {"Garagen", "Anzahl aus Wohnungsdaten"},
        {"Stellplätze", "Anzahl aus Wohnungsdaten"},
        {"Wasserzähler", "Anzahl aus Wohnungsdaten"},
        {"Aufzugsanteil", "Anteil an Aufzugskosten"},
        {"Miteigentumsanteil", "Anteil am Eigentum"},
        {"Rücklagenanteil", "alternativ zum Eigentumsanteil"}};
    for (const auto& [t, h] : flaechen) v.push_back({QString::fromUtf8(t), QString::fromUtf8(h), 0});
    v.push_back({QStringLiteral("Wohnungen"), QStringLiteral("Anzahl Wohnungen im Gebäude"), 1});
    // The negative codes tell the stored keys apart from the built-in ones: -1 for user-defined
    // keys, -2 and -3 for the two time-dependent categories. These are the keys that may be
    // deleted while the editor is open, which is why speichern looks them up again.
    const std::tuple<const char*, const char*, int> weitere[] = {
        {"SELECT Bezeichnung FROM Zusatzwerte WHERE Art = 'U' ORDER BY Nr", "Freier Umlageschlüssel", -1},
        {"SELECT Bezeichnung FROM Verbrauchsstellen WHERE Zeitschlüssel AND Kategorie = 'B' ORDER BY Nr", "Belegungstage zeitabhängig", -2},
        {"SELECT Bezeichnung FROM Verbrauchsstellen WHERE Zeitschlüssel AND Kategorie = 'F' ORDER BY Nr", "Festwert zeitabhängig", -3}};
    // Each query has its own error guard, so one that fails does not keep the others from running.
    // Entries read before the failure stay in the list.
    for (const auto& [sql, hinweis, code] : weitere) {
        // A list that cannot be read adds nothing.
        vb::weiterBeiFehler([&] {
            db::Recordset rs = m_db.OpenRecordset(QString::fromUtf8(sql), db::dbOpenSnapshot, db::dbReadOnly);
            for (; !rs.Eof(); rs.MoveNext()) v.push_back({text(rs.Fields(0).Value()), QString::fromUtf8(hinweis), code});
            rs.Close();
        });
    }
    return v;
}

std::vector<Kontoeintrag> Positionsablage::konten(int liste, qint32 positionNr, const QString& kontoart) const
{
    std::vector<Kontoeintrag> v;
    const QString f = KontenFeld();
    // A position without a number yet cannot hold accounts, so list 1 is empty for it. List 2 does
    // not use the number and is still filled.
    if (f.isEmpty() || (liste == 1 && positionNr <= 0)) return v;
    // The condition for free accounts has to match the one in speichern; otherwise the list would
    // offer accounts that the save then passes over. `kontoart` restricts list 2 only, so an
    // account of another kind already assigned still shows in list 1.
    const QString bedingung = liste == 1 ? QStringLiteral("%1 = %2").arg(f).arg(positionNr)
                                         : QStringLiteral("((%1 = 0) OR (ISNULL(%1)) OR (%1 > 0) AND %1 NOT IN(SELECT Nr FROM Abrechnungspositionen)) AND (Kontoart = %2)")
                                               .arg(f, lit(kontoart));
    vb::weiterBeiFehler([&] {
        // In Jet SQL, + with a Null operand gives Null, so a missing Bezeichnung is replaced by an
        // empty string; without that the number would vanish from the display as well.
        db::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT (KontoNr + ' ' + IIF(ISNULL(Bezeichnung), '', Bezeichnung)) AS KontoNrBezeichnung, KontoNr"
                                                             " FROM Konten WHERE ")
                                                  + bedingung + QStringLiteral(" AND (ISNULL(HeizkostenKonto) OR HeizkostenKonto = 0) ORDER BY KontoNr"),
                                              db::dbOpenSnapshot, db::dbReadOnly);
        for (; !rs.Eof(); rs.MoveNext()) v.push_back({text(rs.Fields(0).Value()), text(rs.Fields(1).Value())});
        rs.Close();
    });
    return v;
}

} // namespace abrechnung
