/*
 * Reads, walks and changes the rows of a table or query and hands them out through the recordset
 * and field classes. recordsetOeffnen picks one of three cursor kinds: a table walked in index
 * order with a query per step, a query whose row keys are kept while its rows are read again by
 * key, or rows read once and held. A Datenmenge holds what clones share (statement, keys, rows,
 * id); a RecordsetImpl holds one position, its edit buffer and its row lock. A change runs from
 * Edit or AddNew through setValue to Update, and moving in between drops it.
 */
#include "platform/db/recordset.h"
#include "platform/db/durchlauf.h"
#include "platform/db/database.h"
#include "platform/db/recordset_intern.h"
#include "platform/db/jetsql.h"
#include "platform/db/sqlschluessel.h"
#include "platform/vb/fehler.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QtEndian>
#include <atomic>
#include <climits>
#include <unordered_map>

namespace db {

namespace detail {

namespace {

// Marks a key column that was NULL in the row. Such a key cannot be bound to "=", so
// zeileNachSchluessel turns it into IS NULL, and the writing methods refuse to use it as a rowid.
constexpr qint64 kKeinSchluessel = LLONG_MIN;

// Text compares as in the tables: without case, umlauts by their letter.
QString textKollation(int typ)
{
    // The empty string leaves SQLite's default comparison in place. The leading blank is needed,
    // as pruefer puts the result straight behind a parameter number such as ?3.
    return typ == dbText || typ == dbMemo ? QStringLiteral(" COLLATE JET") : QString();
}
// Gives each opened Datenmenge its own number, which goes into the first eight bytes of its
// bookmarks; setBookmark uses it to refuse a bookmark of another set. Atomic, so that sets opened
// on different threads do not get the same number.
std::atomic<quint64> naechsteId{1};

} // namespace

// ---- Datenmenge ----------------------------------------------------------------------------------

bool Datenmenge::holen(int nr)
{
    // A jump far ahead (the end of a grid, a count) needs only the keys of the rows passed; the
    // rows themselves are read by key when shown.
    constexpr int kSprung = 512;
    // With 100 rows read, a request for row 612 still reads whole rows (612 - 100 = 512), one for
    // row 613 tries the keys-only statement. If the switch fails, nurSchluessel stays false and
    // the loop below goes on with the old statement.
    if (art == Schluessel && !fertig && !nurSchluessel && nr - gelesen > kSprung) nurSchluesselLesen();
    // gelesen is both the count of rows read and the number of the next one, so the loop stops as
    // soon as row nr is in. An nr that cannot be reached simply runs to the end, which is how
    // allesHolen uses it.
    while (nr >= gelesen && !fertig) {
        if (!lauf || !lauf->schritt()) {
            fertig = true;
            lauf.reset();
            break;
        }
        // The first k columns of the statement are the row's keys, the visible columns follow;
        // hence the offset k + i wherever a whole row is converted.
        sqlite3_stmt* st = lauf->st();
        // Rows passed on the way to nr are not converted: a dynaset keeps only their keys.
        const bool gebraucht = art != Schluessel || (gelesen == nr && !nurSchluessel);
        QVector<QVariant> zeile;
        if (gebraucht) {
            zeile.resize(spalten.size());
            for (int i = 0; i < spalten.size(); ++i) zeile[i] = wertLesen(st, k + i, spalten[i].typ);
        }
        if (art == Schluessel) {
            // The keys of all rows lie in one flat list, k numbers to a row: row z starts at z *
            // k. With k = 2, row 3 has the entries 6 and 7. A row must add exactly k entries, NULL
            // or not, or every later row would be found at the wrong place.
            for (int i = 0; i < k; ++i)
                schluessel << (sqlite3_column_type(st, i) == SQLITE_NULL ? kKeinSchluessel : sqlite3_column_int64(st, i));
        } else if (vorwaerts) {
            // A forward-only set holds just the row it stands on, so memory does not grow with the
            // result; zeileLesen then answers with the last entry instead of going by row number.
            zeilen.clear();
            zeilen << zeile;
        } else {
            zeilen << zeile;
        }
        // Keeps the row just converted, so that showing it does not cost a second read by key. The
        // move comes last because the list of rows above takes its copy from zeile first.
        if (gebraucht) {
            letzteNr = gelesen;
            letzteZeile = std::move(zeile);
        }
        ++gelesen;
    }
    // A forward-only set holds at most one row, so its list says nothing about how far it has
    // come; the count of rows read decides instead.
    if (vorwaerts && art == Zeilen) return nr < gelesen;
    return nr < anzahl();
}

// Swaps the running statement for one that delivers the keys alone, in the middle of reading. The
// new statement is stepped over the rows already read and compared with the stored keys; at the
// first difference it is thrown away and lauf stays untouched. After a full match it stands on row
// gelesen - 1, so the next step in holen yields just the row that is due.
void Datenmenge::nurSchluesselLesen()
{
    QString sql = QStringLiteral("SELECT ");
    // For k = 2 this gives SELECT "__k0", "__k1". The order has to be that of the stored keys, as
    // the comparison below and holen both read the columns by number.
    for (int i = 0; i < k; ++i) sql += QStringLiteral("%1\"__k%2\"").arg(i ? QStringLiteral(", ") : QString()).arg(i);
    // SQLite flattens the query into its FROM: no column but the keys is computed, and a sort
    // carries only the keys and what it sorts by.
    sql += QStringLiteral(" FROM (%1)").arg(basisSql);
    try {
        auto a = std::make_unique<Anweisung>(db->con, sql);
        // Same snapshot (same connection, lauf still open); the rows read so far must come first
        // and in the same order, which rows of equal sort keys need not.
        for (int z = 0; z < gelesen; ++z) {
            if (!a->schritt()) return;
            const qint64* s = schluessel.constData() + qsizetype(z) * k;
            for (int i = 0; i < k; ++i) {
                const qint64 w = sqlite3_column_type(a->st(), i) == SQLITE_NULL ? kKeinSchluessel
                                                                                 : sqlite3_column_int64(a->st(), i);
                if (w != s[i]) return;
            }
        }
        lauf = std::move(a);
        nurSchluessel = true;
    } catch (const Fehler&) {
        // Kept reading whole rows.
    }
}

// Reads to the end by asking for a row number no result reaches. A forward-only set is left alone:
// running ahead would lose the row its caller stands on.
void Datenmenge::allesHolen()
{
    if (vorwaerts) return;
    holen(INT_MAX);
}

// Reads one row as it is in the file now, by its k keys, and sets fehlt when no row has them any
// more. The prepared statement is kept in lesen and reused as long as the same key columns are
// NULL, since a NULL key needs different SQL: "= NULL" is never true. For k = 2 with the second
// key missing, maske is 2 and the condition reads "__k0" = ?1 AND "__k1" IS NULL.
QVector<QVariant> Datenmenge::zeileNachSchluessel(const qint64* s, bool* fehlt)
{
    int maske = 0;
    for (int i = 0; i < k; ++i)
        if (s[i] == kKeinSchluessel) maske |= 1 << i;
    if (!lesen || lesenMaske != maske) {
        // A row of the dynaset stays one until it is read again as a whole, also when a change made
        // it leave the condition: it is read by its keys alone.
        QString sql = QStringLiteral("SELECT * FROM (%1) WHERE ").arg(zeilenSql.isEmpty() ? basisSql : zeilenSql);
        // Parameters are numbered by key column, not by the order in which they are used, so the
        // binding below can use i + 1 whether or not a column before it was NULL.
        for (int i = 0; i < k; ++i) {
            if (i) sql += QStringLiteral(" AND ");
            sql += (maske & (1 << i)) ? QStringLiteral("\"__k%1\" IS NULL").arg(i)
                                      : QStringLiteral("\"__k%1\" = ?%2").arg(i).arg(i + 1);
        }
        lesen = std::make_unique<Anweisung>(db->con, sql);
        lesenMaske = maske;
    }
    // SQLite refuses new values for a statement that is still being stepped, so the reset has to
    // come before the binding. The one at the end lets go of the row, so that the statement does
    // not keep a read open between calls.
    lesen->zuruecksetzen();
    for (int i = 0; i < k; ++i)
        if (s[i] != kKeinSchluessel) sqlite3_bind_int64(lesen->st(), i + 1, s[i]);
    QVector<QVariant> zeile(spalten.size());
    *fehlt = !lesen->schritt();
    if (!*fehlt)
        for (int i = 0; i < spalten.size(); ++i) zeile[i] = wertLesen(lesen->st(), k + i, spalten[i].typ);
    lesen->zuruecksetzen();
    return zeile;
}

// Returns row nr, which holen must have reached before: the keys are addressed by pointer without
// a range check. Held rows come from the list, a dynaset's row is read by key unless it is the one
// the running statement has just delivered. fehlt can become true for a dynaset only, when the row
// has since been deleted.
QVector<QVariant> Datenmenge::zeileLesen(int nr, bool* fehlt)
{
    *fehlt = false;
    if (nr == letzteNr && !letzteZeile.isEmpty()) {
        // Just read by the running statement: taken once, later reads go by the key again.
        letzteNr = -1;
        return std::move(letzteZeile);
    }
    if (art == Zeilen) {
        if (vorwaerts) return zeilen.isEmpty() ? QVector<QVariant>(spalten.size()) : zeilen.last();
        return zeilen.value(nr);
    }
    return zeileNachSchluessel(schluessel.constData() + qsizetype(nr) * k, fehlt);
}

// Finds a row by its keys, reading on as far as needed, and returns its number or -1. The search
// runs from the first row, so its cost grows with the distance; a stored row number would not do,
// as loeschen closes the gap and shifts the rows behind it.
int Datenmenge::suchen(const qint64* s)
{
    for (int nr = 0;; ++nr) {
        if (!holen(nr)) return -1;
        const qint64* z = schluessel.constData() + qsizetype(nr) * k;
        if (std::equal(z, z + k, s)) return nr;
    }
}

// Hands out a prepared statement for this SQL text, created once per Datenmenge and reset each
// time. Clones share the Datenmenge and so these statements: a caller must read what it needs and
// reset before anything else asks for the same text, or its rows are gone.
Anweisung& Datenmenge::anweisung(const QString& sql)
{
    auto it = cache.find(sql);
    if (it == cache.end()) it = cache.insert(sql, std::make_shared<Anweisung>(db->con, sql));
    it.value()->zuruecksetzen();
    return *it.value();
}

// ---- the recordset -------------------------------------------------------------------------------

struct RecordsetImpl : std::enable_shared_from_this<RecordsetImpl> {
    // Shared with clones. setIndex and Requery put another one in its place here, which leaves the
    // clones on the old one.
    std::shared_ptr<Datenmenge> dm;
    QString name;
    int typ = dbOpenDynaset;
    int optionen = 0;
    bool aktualisierbar = false;
    // When set, Edit takes the row lock at once; otherwise no lock is taken, and a change made by
    // others shows up in Update, which compares the row with original.
    bool pessimistisch = true;
    bool geschlossen = false;

    // Schluessel/Zeilen: row number; Tabelle: rowid and index values of the current row.
    int pos = -1;
    // Both bof and eof true means there is no row to stand on, as in an empty result or after a
    // failed Seek. geloescht is separate: the position is kept after a delete so that moveNext
    // knows where to go on, but the row can no longer be read.
    bool bof = true, eof = true, geloescht = false;
    QVector<QVariant> zeile;
    // The current row is read when first asked for. zeileDa says that this has happened,
    // zeileFehlt that the row was gone; both hold until the position changes or a write resets
    // zeileDa.
    bool zeileDa = false, zeileFehlt = false;
    qint64 rowid = 0;
    QVector<QVariant> indexWerte;   // Tabelle: index fields then rowid

    int editMode = dbEditNone;
    // puffer holds the values to be written, original those found at Edit, and geaendert marks the
    // columns that were set. The three are filled by edit or addNew and emptied together in
    // editVerwerfen.
    QVector<QVariant> puffer, original;
    QVector<bool> geaendert;
    QVector<qint64> editSchluessel;
    // Table and rowid of the lock this recordset holds, valid while sperreGehalten is true. They
    // are stored rather than worked out again, because the release may come after the position or
    // the Datenmenge has changed.
    QString sperrTabelle;
    qint64 sperrRowid = 0;
    bool sperreGehalten = false;

    QByteArray lastModified;
    bool noMatch = false;
    QList<Field> felder;

    // A change dropped with its cursor frees its row: the lock belongs to the change, not to the
    // open file, so another workstation can change the row at once.
    ~RecordsetImpl()
    {
        if (sperreGehalten && dm && dm->db && dm->db->sperren) dm->db->sperren->satzFreigeben(sperrTabelle, sperrRowid);
    }

    // Gate for everything that touches the file: throws 3420 once the recordset or its database is
    // closed. The public methods go through it before using the connection.
    DatabaseImpl& db() const
    {
        if (geschlossen || !dm->db->con) throw Fehler(3420);
        return *dm->db;
    }
    bool aktuell() const { return !bof && !eof && !geloescht; }
    // The deleted row is tested first: aktuell is false for it too, and the caller would otherwise
    // get 3021 (no current row) instead of 3167 (row deleted).
    void aktuellPruefen() const
    {
        db();
        if (geloescht) throw Fehler(3167);
        if (!aktuell()) throw Fehler(3021);
    }

    // Returns the current row, reading it on first use. A row found missing is remembered as well,
    // so that later calls throw 3167 again without another query. The reference points to the
    // member zeile and changes with the next move; edit takes a copy for that reason.
    const QVector<QVariant>& aktuelleZeile()
    {
        aktuellPruefen();
        if (!zeileDa) {
            if (dm->art == Datenmenge::Tabelle) {
                zeile = tabelleZeile(rowid, &zeileFehlt);
            } else {
                zeile = dm->zeileLesen(pos, &zeileFehlt);
            }
            zeileDa = true;
        }
        if (zeileFehlt) throw Fehler(3167);
        return zeile;
    }

    // Reads a row of the base table by rowid. Column i of SELECT * is taken for dm->spalten[i],
    // which holds because recordsetOeffnen builds that list from the table's columns in their
    // order.
    QVector<QVariant> tabelleZeile(qint64 id, bool* fehlt)
    {
        Anweisung& a = dm->anweisung(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?1").arg(quoteName(dm->tab->name)));
        sqlite3_bind_int64(a.st(), 1, id);
        QVector<QVariant> z(dm->spalten.size());
        *fehlt = !a.schritt();
        if (!*fehlt)
            for (int i = 0; i < z.size(); ++i) z[i] = wertLesen(a.st(), i, dm->spalten[i].typ);
        a.zuruecksetzen();
        return z;
    }

    // During an edit the values come from the buffer, so a caller reads back what it has just set.
    // After AddNew this is also what makes reading possible without a current row.
    QVariant wert(int i)
    {
        if (editMode != dbEditNone) return puffer[i];
        return aktuelleZeile()[i];
    }

    // Ends an edit without writing: frees the row lock if one is held and empties the buffers.
    // Runs on every change of position and also after a successful update, so a lock never
    // outlives its edit.
    void editVerwerfen()
    {
        if (sperreGehalten) {
            dm->db->sperren->satzFreigeben(sperrTabelle, sperrRowid);
            sperreGehalten = false;
        }
        editMode = dbEditNone;
        puffer.clear();
        geaendert.clear();
        original.clear();
    }

    // Has to run before the new row is stored, as it clears zeileDa. It leaves pos, rowid, bof and
    // eof alone; the caller sets them afterwards.
    void positionGeaendert()
    {
        editVerwerfen();
        zeileDa = false;
        zeileFehlt = false;
        geloescht = false;
    }

    // ---- lists (Schluessel, Zeilen) --------------------------------------------------------------
    void listeGehe(int nr)
    {
        // Moves to row nr of a list and settles bof and eof. With three rows, -1 gives bof, 0 to 2
        // a current row, and 3 gives eof with pos = 3. In an empty result both flags come out
        // true, whichever side it was entered from. Callers correct the flags afterwards where a
        // step off one end must not report the other.
        positionGeaendert();
        if (nr < 0) {
            pos = -1;
            bof = true;
            eof = dm->anzahl() == 0 && !dm->holen(0);
            return;
        }
        if (!dm->holen(nr)) {
            pos = dm->vorwaerts ? dm->gelesen : dm->anzahl();
            eof = true;
            bof = pos == 0;
            return;
        }
        pos = nr;
        bof = eof = false;
        // The row is still at hand from the running statement. Taking it now saves the read by key
        // and keeps it from being lost when holen moves on.
        if (dm->letzteNr == nr) {
            zeile = dm->zeileLesen(nr, &zeileFehlt);
            zeileDa = true;
        }
    }

    // ---- table cursors ---------------------------------------------------------------------------
    QStringList indexSpalten() const
    {
        // The rowid is added behind the index fields to make every position unique. Without it,
        // rows with equal index values could not be told apart, and a step would skip all but one
        // of them. Without an index the rowid alone gives the order.
        QStringList l;
        for (const QString& s : dm->index.spalten) l << quoteName(s);
        l << QStringLiteral("rowid");
        return l;
    }
    QList<bool> indexAbsteigend() const
    {
        // Runs parallel to indexSpalten, so the rowid needs an entry here too; it is always
        // ascending.
        QList<bool> l = dm->index.absteigend;
        l << false;
        return l;
    }
    // Writes the ORDER BY for walking forwards or backwards by flipping the direction of every
    // column. Index fields A ascending and B descending give "A, B DESC, rowid" forwards and "A
    // DESC, B, rowid DESC" backwards.
    QString ordnung(bool rueckwaerts) const
    {
        const QStringList sp = indexSpalten();
        const QList<bool> ab = indexAbsteigend();
        QStringList t;
        for (int i = 0; i < sp.size(); ++i) t << sp[i] + ((ab[i] != rueckwaerts) ? QStringLiteral(" DESC") : QString());
        return t.join(QStringLiteral(", "));
    }

    // One condition on a single index column that describes the rows on one side of a value; some
    // need the value bound, the NULL tests do not.
    struct Alternative {
        QString bedingung;   // on the column, "?" for the value
        bool mitWert;
    };
    // Conditions for what follows v in the given direction, nearest group first. SQLite sorts NULL
    // before every value, so ascending after NULL comes everything that is not NULL, and
    // descending after a value come the smaller ones and then the NULLs. An empty list means
    // nothing can follow. The order of the list matters, as callers stop at the first condition
    // that finds a row.
    static QList<Alternative> danach(const QVariant& v, bool absteigend)
    {
        if (!absteigend) {
            if (istNull(v)) return {{QStringLiteral("IS NOT NULL"), false}};
            return {{QStringLiteral("> ?"), true}};
        }
        if (istNull(v)) return {};
        return {{QStringLiteral("< ?"), true}, {QStringLiteral("IS NULL"), false}};
    }
    // What lies before v in one direction is what follows it in the other.
    static QList<Alternative> davor(const QVariant& v, bool absteigend)
    {
        return danach(v, !absteigend);
    }

    // Rows whose first praefix index fields equal werte and whose next field meets alt.
    QString tabBedingung(int praefix, const Alternative* alt, const QVector<QVariant>& werte, QVariantList* binden) const
    {
        // Uses IS instead of "=" so that a NULL in an index field matches NULL. With praefix 1 and
        // a condition on the next column the result is WHERE A IS ? AND B > ?, and the values are
        // added to binden in the order of the question marks. With praefix 0 and no condition
        // there is no WHERE at all.
        const QStringList sp = indexSpalten();
        QStringList b;
        for (int i = 0; i < praefix; ++i) {
            b << sp[i] + QStringLiteral(" IS ?");
            binden->append(werte[i]);
        }
        if (alt) {
            QString c = alt->bedingung;
            b << sp[praefix] + QLatin1Char(' ') + c;
            if (alt->mitWert) binden->append(werte[praefix]);
        }
        return b.isEmpty() ? QString() : QStringLiteral(" WHERE ") + b.join(QStringLiteral(" AND "));
    }

    // Goes to the first row, in the walking direction, that meets the condition. On a miss it
    // returns false and changes nothing, so the caller still has its position and edit. werte may
    // be the member indexWerte itself: the values are bound before indexWerteSetzen replaces them
    // below.
    bool tabFinden(int praefix, const Alternative* alt, const QVector<QVariant>& werte, bool rueckwaerts)
    {
        QVariantList binden;
        const QString sql = QStringLiteral("SELECT rowid, * FROM %1%2 ORDER BY %3 LIMIT 1")
                                .arg(quoteName(dm->tab->name), tabBedingung(praefix, alt, werte, &binden), ordnung(rueckwaerts));
        Anweisung& a = dm->anweisung(sql);
        for (int i = 0; i < binden.size(); ++i) a.binden(i + 1, binden[i]);
        if (!a.schritt()) {
            a.zuruecksetzen();
            return false;
        }
        positionGeaendert();
        rowid = sqlite3_column_int64(a.st(), 0);
        // Column 0 is the rowid selected in front of the star, so the table's columns start at 1.
        zeile.resize(dm->spalten.size());
        for (int i = 0; i < zeile.size(); ++i) zeile[i] = wertLesen(a.st(), i + 1, dm->spalten[i].typ);
        zeileDa = true;
        a.zuruecksetzen();
        indexWerteSetzen();
        bof = eof = false;
        return true;
    }

    void indexWerteSetzen()
    {
        // Remembers where the current row lies in the index order, as the starting point for the
        // next step. Needs zeile and rowid to be those of the new row already.
        indexWerte.clear();
        for (const QString& s : dm->index.spalten) {
            const int i = dm->tab->spalte(s);
            QVariant v = zeile.value(i);
            // Bound back as stored: Booleans as -1/0.
            indexWerte << v;
        }
        indexWerte << QVariant(rowid);
    }

    // Finds the neighbour in index order by going from the longest common prefix to the shortest.
    // With index (A, B) and the position (5, 2, rowid 7) it tries A = 5, B = 2 and rowid > 7, then
    // A = 5 and B > 2, then A > 5; the first hit is the next row. As it works from the remembered
    // values, the step also succeeds when the current row has been deleted meanwhile.
    bool tabSchritt(bool vor)
    {
        const QList<bool> ab = indexAbsteigend();
        for (int j = int(indexWerte.size()) - 1; j >= 0; --j) {
            const auto alts = vor ? danach(indexWerte[j], ab[j]) : davor(indexWerte[j], ab[j]);
            for (const Alternative& alt : alts)
                if (tabFinden(j, &alt, indexWerte, !vor)) return true;
        }
        return false;
    }

    // An empty prefix without a condition matches the whole table, so the first row in the chosen
    // direction is its first or last one. If there is none the table is empty, and both flags are
    // set.
    void tabRand(bool amEnde)
    {
        if (!tabFinden(0, nullptr, {}, amEnde)) {
            positionGeaendert();
            bof = eof = true;
        }
    }

    // Counts the rows in front of the current one, which is its zero-based position. The groups
    // are those tabSchritt would search backwards; they do not overlap, so their counts can be
    // added up. At (5, 2, rowid 7) these are the rows with equal A and B and a smaller rowid,
    // those with equal A and a smaller or NULL B, and those with a smaller or NULL A.
    int tabVorher()
    {
        const QList<bool> ab = indexAbsteigend();
        int n = 0;
        for (int j = int(indexWerte.size()) - 1; j >= 0; --j) {
            for (const Alternative& alt : davor(indexWerte[j], ab[j])) {
                QVariantList binden;
                Anweisung& a = dm->anweisung(QStringLiteral("SELECT count(*) FROM %1%2")
                                                 .arg(quoteName(dm->tab->name), tabBedingung(j, &alt, indexWerte, &binden)));
                for (int i = 0; i < binden.size(); ++i) a.binden(i + 1, binden[i]);
                if (a.schritt()) n += sqlite3_column_int(a.st(), 0);
                a.zuruecksetzen();
            }
        }
        return n;
    }

    int tabAnzahl()
    {
        Anweisung& a = dm->anweisung(QStringLiteral("SELECT count(*) FROM %1").arg(quoteName(dm->tab->name)));
        const int n = a.schritt() ? sqlite3_column_int(a.st(), 0) : 0;
        a.zuruecksetzen();
        return n;
    }

    // Goes to a row known by its rowid. It is read before anything is changed, so a missing row
    // leaves the position and an open edit as they were. Reading also renews indexWerte, which
    // update relies on after a change to an index field.
    bool tabNachRowid(qint64 id)
    {
        bool fehlt = false;
        QVector<QVariant> z = tabelleZeile(id, &fehlt);
        if (fehlt) return false;
        positionGeaendert();
        rowid = id;
        zeile = z;
        zeileDa = true;
        indexWerteSetzen();
        bof = eof = false;
        return true;
    }

    // ---- moving ----------------------------------------------------------------------------------
    void moveFirst()
    {
        db();
        if (dm->art == Datenmenge::Tabelle) return tabRand(false);
        // A forward-only set may be sent to its first row as long as no second one has been read;
        // the call made on opening depends on that.
        if (dm->vorwaerts && dm->gelesen > 1) throw Fehler(3219);
        listeGehe(0);
        if (eof) bof = true;
    }
    void moveLast()
    {
        db();
        if (dm->art == Datenmenge::Tabelle) return tabRand(true);
        if (dm->vorwaerts) throw Fehler(3219);
        // The last row is known only once everything has been read, so this runs through the whole
        // result; a dynaset does it with the keys alone when the way is long.
        dm->allesHolen();
        const int n = dm->anzahl();
        if (n == 0) {
            positionGeaendert();
            pos = -1;
            bof = eof = true;
            return;
        }
        listeGehe(n - 1);
    }
    void moveNext()
    {
        db();
        if (eof) throw Fehler(3021);
        if (dm->art == Datenmenge::Tabelle) {
            // From before the first row, the next one is the first. Lists need no such case, as
            // pos is -1 there and pos + 1 gives row 0.
            if (bof) return tabRand(false);
            if (!tabSchritt(true)) {
                positionGeaendert();
                eof = true;
                bof = false;
            }
            return;
        }
        // Deleting takes the row's keys out of the list, so the following row has moved up to pos
        // already; adding 1 would skip it.
        const int ziel = geloescht ? pos : pos + 1;
        listeGehe(ziel);
        if (eof) bof = false;
    }
    void movePrevious()
    {
        db();
        if (bof) throw Fehler(3021);
        if (dm->vorwaerts) throw Fehler(3219);
        if (dm->art == Datenmenge::Tabelle) {
            if (eof) return tabRand(true);
            if (!tabSchritt(false)) {
                positionGeaendert();
                bof = true;
                eof = false;
            }
            return;
        }
        // From behind the last row the step back must land on the last one, whose number is
        // certain only after reading to the end.
        if (eof) {
            dm->allesHolen();
            pos = dm->anzahl();
        }
        listeGehe(pos - 1);
        if (bof) eof = false;
    }

    // ---- bookmarks -------------------------------------------------------------------------------
    QByteArray lesezeichen(const qint64* s, int n) const
    {
        // Lays out a bookmark: the set's id, then n numbers of eight bytes each, big-endian. A
        // table row or a held row takes 16 bytes, a dynaset row over two tables 24.
        QByteArray b(int(8 * (n + 1)), Qt::Uninitialized);
        qToBigEndian(qint64(dm->id), b.data());
        for (int i = 0; i < n; ++i) qToBigEndian(s[i], b.data() + 8 * (i + 1));
        return b;
    }
    QByteArray bookmark()
    {
        // What identifies the row depends on the cursor: the rowid for a table, all keys for a
        // dynaset, the row number for held rows, whose list does not change.
        aktuellPruefen();
        if (dm->art == Datenmenge::Tabelle) return lesezeichen(&rowid, 1);
        if (dm->art == Datenmenge::Schluessel)
            return lesezeichen(dm->schluessel.constData() + qsizetype(pos) * dm->k, dm->k);
        const qint64 p = pos;
        return lesezeichen(&p, 1);
    }
    // Accepts a bookmark only if its length and id fit this set. Clones share the id and setIndex
    // carries it over, so bookmarks pass between them; Requery brings a new id, and older
    // bookmarks then fail with 3159. A fitting bookmark whose row is gone gives 3167.
    void setBookmark(const QByteArray& b)
    {
        db();
        const int n = dm->art == Datenmenge::Schluessel ? dm->k : 1;
        if (b.size() != 8 * (n + 1) || qFromBigEndian<qint64>(b.constData()) != qint64(dm->id)) throw Fehler(3159);
        QVector<qint64> s(n);
        for (int i = 0; i < n; ++i) s[i] = qFromBigEndian<qint64>(b.constData() + 8 * (i + 1));
        if (dm->art == Datenmenge::Tabelle) {
            if (!tabNachRowid(s[0])) throw Fehler(3167);
            return;
        }
        if (dm->art == Datenmenge::Zeilen) {
            if (s[0] < 0 || !dm->holen(int(s[0]))) throw Fehler(3159);
            listeGehe(int(s[0]));
            return;
        }
        const int nr = dm->suchen(s.constData());
        if (nr < 0) throw Fehler(3167);
        listeGehe(nr);
    }

    // ---- finding ---------------------------------------------------------------------------------
    std::unique_ptr<Anweisung> pruefer(const QString& kriterien)
    {
        // Prepares a statement that tests one row against the criteria without reading any table:
        // the row's values come in as parameters, dressed up as small derived tables. For a table
        // Konten with columns Nr and Name it is SELECT 1 FROM (SELECT ?1 AS Nr, ?2 AS Name) AS
        // Konten WHERE followed by the condition. Parameter i + 1 always stands for column i, so
        // trifft can bind the row as it is.
        QStringList quellTabellen;
        for (const Spalte& s : dm->spalten)
            if (!s.quellTabelle.isEmpty() && !quellTabellen.contains(s.quellTabelle, Qt::CaseInsensitive)) quellTabellen << s.quellTabelle;
        const QString bedingung = bedingungUebersetzen(*dm->db, kriterien, quellTabellen);
        // One derived table per source table, named as the table, so that "Konten.Bezeichnung"
        // and a bare "Bezeichnung" both find the value of the row.
        QMap<QString, QStringList> tabellen;
        QMap<QString, QString> tabellenNamen;
        QSet<QString> belegt;
        QStringList extra;
        for (int i = 0; i < dm->spalten.size(); ++i) {
            const Spalte& s = dm->spalten[i];
            if (s.quellTabelle.isEmpty()) continue;
            const QString key = s.quellTabelle.toLower();
            const QString feld = s.quellFeld.toLower();
            if (tabellen[key].join(QLatin1Char('\n')).contains(QStringLiteral("AS ") + quoteName(s.quellFeld))) continue;
            tabellen[key] << QStringLiteral("?%1%2 AS %3").arg(i + 1).arg(textKollation(s.typ)).arg(quoteName(s.quellFeld));
            tabellenNamen[key] = s.quellTabelle;
            belegt << feld;
        }
        // Columns whose shown name is not covered by a source field, such as computed or renamed
        // ones, go into a table of their own. Names already taken are left out, as a bare name
        // would otherwise be ambiguous.
        for (int i = 0; i < dm->spalten.size(); ++i) {
            const Spalte& s = dm->spalten[i];
            const QString n = s.name.toLower();
            if (belegt.contains(n)) continue;
            belegt << n;
            extra << QStringLiteral("?%1%2 AS %3").arg(i + 1).arg(textKollation(s.typ)).arg(quoteName(s.name));
        }
        QStringList von;
        for (auto it = tabellen.cbegin(); it != tabellen.cend(); ++it)
            von << QStringLiteral("(SELECT %1) AS %2").arg(it.value().join(QStringLiteral(", ")), quoteName(tabellenNamen[it.key()]));
        // A SELECT needs something to select from, so a result that yields no named column still
        // gets one dummy table.
        if (!extra.isEmpty() || von.isEmpty())
            von << QStringLiteral("(SELECT %1) AS \"__werte\"").arg(extra.isEmpty() ? QStringLiteral("1 AS \"__leer\"") : extra.join(QStringLiteral(", ")));
        const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(von.join(QStringLiteral(", ")), bedingung);
        try {
            return std::make_unique<Anweisung>(dm->db->con, sql);
        } catch (const Fehler& f) {
            // These two errors are reported as 3070 with the caller's own criteria, since the SQL
            // built here would mean nothing to him; other errors pass unchanged.
            if (f.nummer == 3061 || f.nummer == 3000) throw Fehler(3070, kriterien);
            throw;
        }
    }

    // Binds every column of the row and reports whether the condition lets it through. The
    // statement can be used for the next row at once, as it is reset before and after.
    bool trifft(Anweisung& p, const QVector<QVariant>& z)
    {
        p.zuruecksetzen();
        for (int i = 0; i < z.size(); ++i) p.binden(i + 1, z[i]);
        const bool ja = p.schritt();
        p.zuruecksetzen();
        return ja;
    }

    // richtung: 0 first, 1 last, 2 next, 3 previous
    void finden(const QString& kriterien, int richtung)
    {
        // Searches from the given start in one direction and moves only on a hit; a miss sets
        // noMatch and leaves position, row and an open edit as they were. The criteria are
        // prepared once and tested row by row here, not handed to the query.
        db();
        if (dm->vorwaerts) throw Fehler(3251);

        std::unique_ptr<Anweisung> p = pruefer(kriterien);
        const bool vor = richtung == 0 || richtung == 2;
        if (dm->art == Datenmenge::Tabelle) {
            // Walk a clone of the position so that a miss leaves this one where it was.
            auto tmp = std::make_shared<RecordsetImpl>();
            tmp->dm = dm;
            if (richtung == 0) tmp->tabRand(false);
            else if (richtung == 1) tmp->tabRand(true);
            else if (bof || eof) {
                tmp->tabRand(!vor);   // without a current row: from the end it moves away from
            } else {
                tmp->rowid = rowid;
                tmp->indexWerte = indexWerte;
                tmp->bof = tmp->eof = false;
                if (!tmp->tabSchritt(vor)) tmp->bof = tmp->eof = true;
            }
            while (!tmp->bof && !tmp->eof) {
                if (trifft(*p, tmp->zeile)) {
                    noMatch = false;
                    tabNachRowid(tmp->rowid);
                    return;
                }
                if (!tmp->tabSchritt(vor)) break;
            }
            noMatch = true;
            return;
        }
        // Starting row for each direction. For an empty result the last row is -1, which ends the
        // loop below before it begins. After a delete, pos already names the following row, as in
        // moveNext.
        int nr;
        if (richtung == 0) nr = 0;
        else if (richtung == 1) { dm->allesHolen(); nr = dm->anzahl() - 1; }
        else if (richtung == 2) nr = geloescht ? pos : pos + 1;
        else nr = pos - 1;
        while (nr >= 0 && dm->holen(nr)) {
            bool fehlt = false;
            const QVector<QVariant> z = dm->zeileLesen(nr, &fehlt);
            // Rows deleted since their keys were read are passed over, not reported as an error.
            if (!fehlt && trifft(*p, z)) {
                noMatch = false;
                listeGehe(nr);
                return;
            }
            nr += vor ? 1 : -1;
        }
        noMatch = true;
    }

    // ---- changing --------------------------------------------------------------------------------
    int quelleFuerAenderung() const
    {
        // A row can be added to one table of a join only: the one owning the first column that was
        // set, or the first table when none was.
        for (int i = 0; i < geaendert.size(); ++i)
            if (geaendert[i] && dm->spalten[i].quelle >= 0) return dm->spalten[i].quelle;
        return 0;
    }

    // A dynaset has one key column per source table in the order of quellen, so the source's
    // number is also the key's place within the row. The result can be kKeinSchluessel, which
    // callers must check before using it as a rowid.
    qint64 schluesselVon(int quelle) const
    {
        if (dm->art == Datenmenge::Tabelle) return rowid;
        return dm->schluessel[qsizetype(pos) * dm->k + quelle];
    }

    void schreibbarPruefen() const
    {
        db();
        if (!aktualisierbar) throw Fehler(3027);
    }

    // Works out the next counter value from the highest rowid and the highest number SQLite has
    // recorded for the table. If rows up to 10 exist and 14 was given out before, the answer is
    // 15, so numbers of deleted rows do not come back. Nothing is written, which is why einfuegen
    // looks again before it inserts. An empty table yields 1.
    qint64 zaehlerReservieren(const Quelle& q)
    {
        qint64 n = 0;
        {
            Anweisung a(dm->db->con, QStringLiteral("SELECT max(rowid) FROM %1").arg(quoteName(q.info->name)));
            if (a.schritt()) n = sqlite3_column_int64(a.st(), 0);
        }
        // sqlite_sequence exists only after a table with AUTOINCREMENT has been created, and
        // preparing a query on it would fail before that.
        Anweisung s(dm->db->con, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_sequence'"));
        if (s.schritt() && sqlite3_column_int(s.st(), 0) > 0) {
            Anweisung a(dm->db->con, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?1"));
            a.binden(1, q.info->name);
            if (a.schritt()) n = qMax(n, sqlite3_column_int64(a.st(), 0));
        }
        return n + 1;
    }

    void addNew()
    {
        schreibbarPruefen();
        editVerwerfen();
        // Defaults are put into the buffer for reading, but not marked in geaendert; einfuegen
        // leaves such columns out and the table's own default takes effect. Booleans without a
        // default become false, since a yes/no field has no empty state here, and are written in
        // any case.
        puffer = QVector<QVariant>(dm->spalten.size());
        geaendert = QVector<bool>(dm->spalten.size(), false);
        for (int i = 0; i < dm->spalten.size(); ++i) {
            const Spalte& s = dm->spalten[i];
            if (s.quelle < 0) continue;
            const Quelle& q = dm->quellen[s.quelle];
            const int c = q.info->spalte(s.quellFeld);
            if (c >= 0) puffer[i] = q.info->spalten[c].vorgabe;
            if (s.typ == dbBoolean && !puffer[i].isValid()) puffer[i] = false;
        }
        // The counter is known at once, as callers read it before Update.
        for (int i = 0; i < dm->spalten.size(); ++i)
            if (dm->spalten[i].zaehler && dm->spalten[i].quelle == 0) puffer[i] = int(zaehlerReservieren(dm->quellen[0]));
        editMode = dbEditAdd;
    }

    void edit()
    {
        schreibbarPruefen();
        aktuellPruefen();
        // Drops an earlier edit with its lock, then forces a fresh read: original must hold what
        // the file contains now, not what it contained when the cursor arrived, because aendern
        // takes any difference from it as another user's change.
        editVerwerfen();
        zeileDa = false;
        const QVector<QVariant> frisch = aktuelleZeile();
        if (pessimistisch) {
            const QString t = dm->quellen[0].info->name;
            const qint64 id = schluesselVon(0);
            if (id != kKeinSchluessel) {
                // Throws before any edit state has been set, so a refused lock leaves the
                // recordset outside edit mode and still on its row. Only the row of the first
                // table is locked; fremdeSperrePruefen looks at the others when they are written.
                if (!dm->db->sperren->satzSperren(t, id)) throw gesperrt(dm->db->sperren->satzsperreHalter(t, id));
                sperrTabelle = t;
                sperrRowid = id;
                sperreGehalten = true;
            }
        }
        puffer = frisch;
        original = frisch;
        geaendert = QVector<bool>(dm->spalten.size(), false);
        editMode = dbEditInProgress;
    }

    void setzen(int i, const QVariant& v)
    {
        // Takes a value into the buffer, converted to the field's type. Computed columns and
        // counters are refused with 3164. Text longer than the field is refused with 3163 rather
        // than cut; a size of 0 means no limit.
        if (editMode == dbEditNone) throw Fehler(3020);
        const Spalte& s = dm->spalten[i];
        if (s.quelle < 0 || s.zaehler) throw Fehler(3164);
        QVariant w = s.typ ? wertFuerFeld(v, s.typ) : v;
        if ((s.typ == dbText) && w.isValid() && s.groesse > 0 && w.toString().size() > s.groesse) throw Fehler(3163);
        puffer[i] = w;
        geaendert[i] = true;
    }

    void fremdeSperrePruefen(const QString& tabelle, qint64 id)
    {
        // The recordset's own lock from Edit must not stop its own write.
        if (sperreGehalten && sperrTabelle == tabelle && sperrRowid == id) return;
        if (!dm->db->sperren->satzFrei(tabelle, id)) throw gesperrt(dm->db->sperren->satzsperreHalter(tabelle, id));
    }

    // Writes the buffer within a savepoint. If that fails, the transaction is ended without
    // success and the error goes on to the caller, while edit mode and buffer stay, so that the
    // value can be corrected and Update called again. They are cleared only after the write has
    // been completed.
    void update()
    {
        db();
        if (editMode == dbEditNone) throw Fehler(3020);
        DatabaseImpl& d = *dm->db;
        d.laeufeAbschliessen();
        const QString savepoint = QStringLiteral("torvala_update");
        const bool eigene = eigeneSchreibtransaktion(d, savepoint);
        QByteArray neu;
        try {
            if (editMode == dbEditAdd) neu = einfuegen();
            else aendern();
        } catch (...) {
            vb::weiterBeiFehler([&] { eigeneSchreibtransaktionBeenden(d, savepoint, eigene, false); });
            throw;
        }
        eigeneSchreibtransaktionBeenden(d, savepoint, eigene, true);
        // Has to be read before editVerwerfen, which resets editMode.
        const bool warNeu = editMode == dbEditAdd;
        editVerwerfen();
        // After AddNew the cursor stays where it was, and lastModified leads to the new row. After
        // a change it names the current row, whose cached values are dropped; a table cursor reads
        // the row again at once, as its place in the index may have moved.
        if (warNeu) {
            lastModified = neu;
        } else {
            lastModified = bookmark();
            zeileDa = false;
            if (dm->art == Datenmenge::Tabelle) tabNachRowid(rowid);
        }
    }

    // A row needs every field of its table's primary key (files made before the engine guarded
    // the key themselves rely on this check).
    void schluesselPruefen(int q, bool neu) const
    {
        const TabellenInfo& info = *dm->quellen[q].info;
        for (const IndexInfo& ix : info.indexe) {
            if (!ix.primaer) continue;
            for (const QString& feld : ix.spalten) {
                const int c = info.spalte(feld);
                // Counter fields are filled in by einfuegen and need no check.
                if (c < 0 || info.spalten[c].zaehler) continue;
                bool gesetzt = false;
                QVariant wert;
                for (int i = 0; i < dm->spalten.size(); ++i) {
                    const Spalte& s = dm->spalten[i];
                    if (s.quelle == q && geaendert[i] && s.quellFeld.compare(feld, Qt::CaseInsensitive) == 0) {
                        gesetzt = true;
                        wert = puffer[i];
                    }
                }
                // On a change, key fields that were not set keep their value and are passed over.
                // For a new row they take the default, and without one the insert is refused with
                // 3058.
                if (!gesetzt && !neu) continue;
                if (!gesetzt) wert = info.spalten[c].vorgabe;
                if (!wert.isValid()) throw Fehler(3058);
            }
        }
    }

    QByteArray einfuegen()
    {
        // Builds an INSERT for one source table from the columns that were set, its counter and
        // its booleans. Columns left out get the table's default. The return value is the bookmark
        // of the new row.
        const int q = quelleFuerAenderung();
        schluesselPruefen(q, true);
        const Quelle& quelle = dm->quellen[q];
        QStringList namen, platz;
        QVariantList werte;
        for (int i = 0; i < dm->spalten.size(); ++i) {
            const Spalte& s = dm->spalten[i];
            if (s.quelle != q) continue;
            if (s.zaehler) {
                // The reserved number may have gone to another user meanwhile.
                Anweisung a(dm->db->con, QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?1").arg(quoteName(quelle.info->name)));
                a.binden(1, puffer[i]);
                if (a.schritt()) puffer[i] = int(zaehlerReservieren(quelle));
            } else if (!geaendert[i] && !(s.typ == dbBoolean)) {
                continue;
            }
            // A query may select the same field twice; it is listed only once in the INSERT.
            if (namen.contains(quoteName(s.quellFeld))) continue;
            namen << quoteName(s.quellFeld);
            platz << QStringLiteral("?%1").arg(werte.size() + 1);
            werte << puffer[i];
        }
        // When nothing is to be written, an empty column list would be a syntax error; DEFAULT
        // VALUES is SQLite's form for such a row.
        const QString sql = namen.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteName(quelle.info->name))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quoteName(quelle.info->name), namen.join(QStringLiteral(", ")), platz.join(QStringLiteral(", ")));
        Anweisung a(dm->db->con, sql);
        for (int i = 0; i < werte.size(); ++i) a.binden(i + 1, werte[i]);
        a.schritt();
        // Must follow the insert directly, as the next insert on this connection would change the
        // answer.
        const qint64 id = sqlite3_last_insert_rowid(dm->db->con);
        if (dm->art == Datenmenge::Tabelle) return lesezeichen(&id, 1);
        if (dm->art == Datenmenge::Schluessel) {
            // Added rows join the end of the dynaset.
            dm->allesHolen();
            // The new row has a key for the table it went into and none for the others, so reading
            // it back asks for IS NULL there. gelesen grows with the list, because it serves as
            // the row count in holen.
            QVector<qint64> s(dm->k, kKeinSchluessel);
            s[q] = id;
            dm->schluessel += s;
            ++dm->gelesen;
            return lesezeichen(s.constData(), dm->k);
        }
        return {};
    }

    void aendern()
    {
        // Groups the changed columns by source table and writes one UPDATE per table. All run
        // inside the savepoint opened by update, so a change across a join is made completely or
        // not at all. With nothing changed, neither a check nor a write takes place.
        QMap<int, QList<int>> jeQuelle;
        for (int i = 0; i < geaendert.size(); ++i)
            if (geaendert[i]) jeQuelle[dm->spalten[i].quelle] << i;
        if (jeQuelle.isEmpty()) return;
        // Optimistic: the row must still be as it was at Edit.
        bool fehlt = false;
        const QVector<QVariant> jetzt = dm->art == Datenmenge::Tabelle
            ? tabelleZeile(rowid, &fehlt)
            : dm->zeileNachSchluessel(dm->schluessel.constData() + qsizetype(pos) * dm->k, &fehlt);
        if (fehlt) throw Fehler(3167);
        for (auto it = jeQuelle.cbegin(); it != jeQuelle.cend(); ++it) {
            const Quelle& quelle = dm->quellen[it.key()];
            if (it.key() >= 0) schluesselPruefen(it.key(), false);
            const qint64 id = schluesselVon(it.key());
            if (id == kKeinSchluessel) throw Fehler(3164);
            fremdeSperrePruefen(quelle.info->name, id);
            // Compares every column of the table about to be written, not just the changed ones,
            // with its value at Edit, and gives 3197 on a difference. Tables of the join that are
            // not being written do not count.
            for (int i = 0; i < dm->spalten.size(); ++i)
                if (dm->spalten[i].quelle == it.key() && jetzt[i] != original[i]) throw Fehler(3197);
            QStringList setzen;
            QVariantList werte;
            for (int i : it.value()) {
                // Values take the parameters from 1 on and the rowid the one behind them: two
                // fields give SET A = ?1, B = ?2 WHERE rowid = ?3.
                setzen << QStringLiteral("%1 = ?%2").arg(quoteName(dm->spalten[i].quellFeld)).arg(werte.size() + 1);
                werte << puffer[i];
            }
            Anweisung a(dm->db->con, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                                         .arg(quoteName(quelle.info->name), setzen.join(QStringLiteral(", ")))
                                         .arg(werte.size() + 1));
            for (int i = 0; i < werte.size(); ++i) a.binden(i + 1, werte[i]);
            sqlite3_bind_int64(a.st(), int(werte.size() + 1), id);
            a.schritt();
        }
    }

    void loeschen()
    {
        schreibbarPruefen();
        aktuellPruefen();
        editVerwerfen();
        // In a join the row of the first table is deleted; the rows of the other tables stay in
        // the file.
        const Quelle& quelle = dm->quellen[0];
        const qint64 id = schluesselVon(0);
        if (id == kKeinSchluessel) throw Fehler(3164);
        fremdeSperrePruefen(quelle.info->name, id);
        DatabaseImpl& d = *dm->db;
        d.laeufeAbschliessen();
        const QString savepoint = QStringLiteral("torvala_delete");
        const bool eigene = eigeneSchreibtransaktion(d, savepoint);
        try {
            Anweisung a(d.con, QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(quoteName(quelle.info->name)));
            sqlite3_bind_int64(a.st(), 1, id);
            a.schritt();
        } catch (...) {
            vb::weiterBeiFehler([&] { eigeneSchreibtransaktionBeenden(d, savepoint, eigene, false); });
            throw;
        }
        eigeneSchreibtransaktionBeenden(d, savepoint, eigene, true);
        if (dm->art == Datenmenge::Schluessel) {
            // The rest is read first, because holen numbers rows by gelesen and removing keys in
            // the middle of reading would mix up the two. Afterwards the row behind the deleted
            // one has its number, so the row kept from the last read no longer fits and is
            // dropped.
            dm->allesHolen();
            dm->schluessel.remove(qsizetype(pos) * dm->k, dm->k);
            --dm->gelesen;
            dm->letzteNr = -1;
            dm->letzteZeile.clear();
        }
        zeileDa = false;
        geloescht = true;
    }
};

// ---- opening ---------------------------------------------------------------------------------------

namespace {

// Takes off one pair of brackets or double quotes: [Konten] becomes Konten. The length check keeps
// a single quote character from counting as both ends.
QString ohneKlammern(QString n)
{
    n = n.trimmed();
    if (n.size() >= 2 && ((n.front() == QLatin1Char('[') && n.back() == QLatin1Char(']'))
                          || (n.front() == QLatin1Char('"') && n.back() == QLatin1Char('"'))))
        n = n.mid(1, n.size() - 2);
    return n;
}

// The type of a computed column as the translator knew it; only types whose values SQLite
// cannot carry by itself (money, dates, truth values, floating numbers), as a whole-number type
// would cut a sum that outgrows it.
int berechneterTyp(const QList<QPair<QString, QString>>& spaltentypen, const QString& name, int* groesse)
{
    // An exact name wins and ends the search; the entry "*" is used only if none is found. A
    // result of 0 leaves the type open, and Field::Value then settles it from the first value.
    QString dekl;   // of the column by its name, else of the crosstab's pivot columns
    for (const auto& [n, d] : spaltentypen) {
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            dekl = d;
            break;
        }
        if (n == QLatin1String("*")) dekl = d;
    }
    if (dekl.isEmpty()) return 0;
    int g = 0;
    const int t = typAusDeklaration(dekl, &g, false);
    if (t != dbCurrency && t != dbDate && t != dbBoolean && t != dbDouble && t != dbSingle) return 0;
    *groesse = g;
    return t;
}

// Describes the visible columns from what SQLite reports about the prepared statement. quellen
// must be filled before, as it decides which columns can be written. The type comes from the
// table's structure, else from the declared type, else from the translator.
void spaltenAusAnweisung(Datenmenge& dm, const QList<QPair<QString, QString>>& spaltentypen)
{
    sqlite3_stmt* st = dm.lauf->st();
    const int n = sqlite3_column_count(st);
    QHash<QString, int> namenZahl;
    for (int i = dm.k; i < n; ++i) {
        Spalte s;
        s.name = QString::fromUtf8(sqlite3_column_name(st, i));
        const char* tab = sqlite3_column_table_name(st, i);
        const char* orig = sqlite3_column_origin_name(st, i);
        const char* schema = sqlite3_column_database_name(st, i);
        if (tab && orig) {
            s.quellTabelle = QString::fromUtf8(tab);
            s.quellFeld = QString::fromUtf8(orig);
            const bool haupt = !schema || QByteArray(schema) == "main";
            if (auto info = haupt ? dm.db->tabelle(s.quellTabelle) : nullptr) {
                const int c = info->spalte(s.quellFeld);
                if (c >= 0) {
                    s.typ = info->spalten[c].typ;
                    s.groesse = info->spalten[c].groesse;
                    s.zaehler = info->spalten[c].zaehler;
                }
                // A column can be written only if its table occurs exactly once among the sources.
                // In a join of a table with itself the name does not tell which of the two rows is
                // meant, so quelle goes back to -1.
                int treffer = 0;
                for (int q = 0; q < dm.quellen.size(); ++q) {
                    if (dm.quellen[q].info->name.compare(info->name, Qt::CaseInsensitive) == 0) {
                        ++treffer;
                        s.quelle = q;
                    }
                }
                if (treffer != 1) s.quelle = -1;
            }
        }
        if (s.typ == 0) {
            const char* dekl = sqlite3_column_decltype(st, i);
            if (dekl) s.typ = typAusDeklaration(QString::fromUtf8(dekl), &s.groesse, false);
            else s.typ = berechneterTyp(spaltentypen, s.name, &s.groesse);
        }
        s.attribute = (s.typ == dbText || s.typ == dbMemo || s.typ == 0 ? dbVariableField : dbFixedField)
            | (s.zaehler ? dbAutoIncrField : (s.quelle >= 0 ? dbUpdatableField : 0));
        namenZahl[s.name.toLower()]++;
        dm.spalten << s;
    }
    // A name twice in one result gets its table in front, as the old engine named it; a column
    // named by AS keeps that name.
    for (Spalte& s : dm.spalten)
        if (namenZahl.value(s.name.toLower()) > 1 && !s.quellTabelle.isEmpty() && s.name == s.quellFeld)
            s.name = s.quellTabelle + QLatin1Char('.') + s.quellFeld;
}

} // namespace

std::shared_ptr<RecordsetImpl> recordsetOeffnen(const std::shared_ptr<DatabaseImpl>& db, const QString& quelle,
                                                int typ, int optionen, int lockEdit)
{
    // Opens a table or query: decides whether the source is SQL or a name, sets up the Datenmenge
    // for the type wanted, describes the columns, creates the fields and goes to the first row. A
    // dynaset is tried first for any query that is not forward-only; where keys cannot be added,
    // the rows are read once and held, and the recordset cannot be changed.
    const QString name = ohneKlammern(quelle);
    // One look at the structure serves the whole set-up: the tables of the FROM clause and the
    // source of every column.
    db->schemaPruefen();
    // The guard lowers the counter on every way out, including the many throws below.
    ++db->schemaGehalten;
    const auto loslassen = qScopeGuard([&] { --db->schemaGehalten; });
    static const QRegularExpression abfrage(QStringLiteral("^\\s*(SELECT\\b|TRANSFORM\\b|PARAMETERS\\b|\\()"),
                                            QRegularExpression::CaseInsensitiveOption);
    const bool sql = abfrage.match(quelle).hasMatch();
    std::shared_ptr<TabellenInfo> tab = sql ? nullptr : db->tabelle(name);
    if (!sql && !tab) throw Fehler(3078, name);
    if (typ == 0) typ = tab ? dbOpenTable : dbOpenDynaset;
    if (typ == dbOpenTable && !tab) throw Fehler(3219);

    auto dm = std::make_shared<Datenmenge>();
    dm->db = db;
    dm->id = naechsteId++;
    if (typ == dbOpenTable) {
        dm->art = Datenmenge::Tabelle;
        dm->tab = tab;
        dm->quellen << Quelle{tab->name, tab};
        for (const SpaltenInfo& si : tab->spalten) {
            Spalte s;
            s.name = si.name;
            s.quellTabelle = tab->name;
            s.quellFeld = si.name;
            s.typ = si.typ;
            s.groesse = si.groesse;
            s.zaehler = si.zaehler;
            s.quelle = 0;
            s.attribute = (si.typ == dbText || si.typ == dbMemo ? dbVariableField : dbFixedField)
                | (si.zaehler ? dbAutoIncrField : dbUpdatableField);
            dm->spalten << s;
        }
    } else {
        QString text;
        SqliteText t;
        QList<QPair<QString, QString>> spaltentypen;
        if (tab) {
            text = QStringLiteral("SELECT * FROM %1").arg(quoteName(tab->name));
        } else {
            t = uebersetzen(*db, quelle);
            if (!t.abfrage) throw Fehler(3219);
            text = t.sql;
            spaltentypen = t.spaltentypen;
        }
        dm->vorwaerts = typ == dbOpenForwardOnly || (optionen & dbForwardOnly);
        if (!dm->vorwaerts) {
            if (auto s = schluesselEinfuegen(text)) {
                QVector<Quelle> quellen;
                bool alle = true;
                for (const QString& t : s->tabellen) {
                    auto info = db->tabelle(t);
                    if (!info) { alle = false; break; }
                    quellen << Quelle{info->name, info};
                }
                // Either every table of the query is known or no keys are used. The other fields
                // are set only after the statement has been prepared, so a failure leaves dm fit
                // for the fallback below.
                if (alle) {
                    try {
                        dm->lauf = std::make_unique<Anweisung>(db->con, s->sql);
                        dm->art = Datenmenge::Schluessel;
                        dm->k = int(quellen.size());
                        dm->quellen = quellen;
                        dm->basisSql = s->sql;
                        dm->zeilenSql = s->zeilenSql;
                    } catch (const Fehler&) {
                        dm->lauf.reset();
                    }
                }
            }
        }
        if (!dm->lauf) {
            dm->art = Datenmenge::Zeilen;
            // Rows read once, in order: one prepared statement serves every call of this text.
            if (!t.parameterSql.isEmpty()) {
                dm->lauf = std::make_unique<Anweisung>(Anweisung::wiederverwendet(db->con, t.parameterSql));
                for (qsizetype i = 0; i < t.parameter.size(); ++i) dm->lauf->binden(int(i + 1), t.parameter[i]);
            } else {
                dm->lauf = std::make_unique<Anweisung>(Anweisung::wiederverwendet(db->con, text));
            }
        }
        if (sqlite3_column_count(dm->lauf->st()) == 0) throw Fehler(3219);
        spaltenAusAnweisung(*dm, spaltentypen);
        db->laeufe << dm;
        db->laufAngemeldet();
    }

    auto rs = std::make_shared<RecordsetImpl>();
    rs->dm = dm;
    rs->name = quelle;
    rs->typ = typ;
    rs->optionen = optionen;
    rs->pessimistisch = lockEdit != dbOptimistic && lockEdit != dbOptimisticValue;
    // Changes need a writable database, no read-only option, and a cursor that can name its rows:
    // a table, or a dynaset that really got its keys.
    rs->aktualisierbar = !db->nurLesen && (optionen & dbReadOnly) == 0 && lockEdit != dbReadOnly
        && (typ == dbOpenTable || (typ == dbOpenDynaset && dm->art == Datenmenge::Schluessel));
    for (int i = 0; i < dm->spalten.size(); ++i) {
        auto fi = std::make_shared<FieldImpl>();
        const Spalte& s = dm->spalten[i];
        fi->name = s.name;
        fi->typ = s.typ;
        fi->groesse = s.groesse ? s.groesse : typGroesse(s.typ);
        fi->attribute = s.attribute;
        fi->quellTabelle = s.quellTabelle;
        fi->quellFeld = s.quellFeld;
        fi->position = i;
        // The field refers back to its recordset weakly. The recordset owns its fields, so a
        // strong reference would keep both alive for good; a field outliving its recordset throws
        // 3420 instead.
        fi->rs = rs;
        fi->gebunden = true;
        rs->felder << Field(fi);
    }
    rs->moveFirst();
    return rs;
}

ErsteZeile ersteZeileLesen(const std::shared_ptr<DatabaseImpl>& db, const QString& select)
{
    // Reads the first row of a query without building a recordset. The column names are returned
    // even if there is no row; vorhanden tells the two cases apart.
    db->schemaPruefen();
    ++db->schemaGehalten;
    const auto loslassen = qScopeGuard([&] { --db->schemaGehalten; });
    const SqliteText t = uebersetzen(*db, select, false);
    if (!t.abfrage) throw Fehler(3219);
    // The columns are described as a recordset describes them, through a set of rows of its own
    // that lives for this read only.
    Datenmenge dm;
    dm.db = db;
    if (!t.parameterSql.isEmpty()) {
        dm.lauf = std::make_unique<Anweisung>(Anweisung::wiederverwendet(db->con, t.parameterSql));
        for (qsizetype i = 0; i < t.parameter.size(); ++i) dm.lauf->binden(int(i + 1), t.parameter[i]);
    } else {
        dm.lauf = std::make_unique<Anweisung>(Anweisung::wiederverwendet(db->con, t.sql));
    }
    sqlite3_stmt* st = dm.lauf->st();
    if (sqlite3_column_count(st) == 0) throw Fehler(3219);
    spaltenAusAnweisung(dm, t.spaltentypen);
    ErsteZeile z;
    for (const Spalte& s : dm.spalten) z.namen << s.name;
    if (!dm.lauf->schritt()) return z;
    z.vorhanden = true;
    z.werte.reserve(dm.spalten.size());
    for (int i = 0; i < dm.spalten.size(); ++i) z.werte << wertLesen(st, i, dm.spalten[i].typ);
    return z;
}

} // namespace detail

using namespace detail;

// ---- Field -----------------------------------------------------------------------------------------

Field::Field() = default;
Field::Field(std::shared_ptr<FieldImpl> impl) : m_impl(std::move(impl)) {}

static FieldImpl& feld(const std::shared_ptr<FieldImpl>& f)
{
    if (!f) throw Fehler(3420);
    return *f;
}

// Reads the field's value from the recordset's current row or edit buffer. A field not bound to a
// recordset has no value and returns an empty one.
QVariant Field::Value() const
{
    FieldImpl& f = feld(m_impl);
    if (!f.gebunden) return QVariant();
    auto rs = f.rs.lock();
    if (!rs) throw Fehler(3420);
    QVariant v = rs->wert(f.position);
    // A Null says nothing about the type, so it stays open until a real value comes. Once set it
    // does not change again with later rows.
    if (f.typ == 0 && v.isValid()) {
        // Computed columns take their type from the first value seen.
        if (v.typeId() == QMetaType::Int) f.typ = dbLong;
        else if (v.typeId() == QMetaType::Double) f.typ = dbDouble;
        else if (v.typeId() == QMetaType::QString) f.typ = dbText;
        f.groesse = f.typ == dbText ? 255 : typGroesse(f.typ);
    }
    return v;
}

void Field::setValue(const QVariant& wert)
{
    FieldImpl& f = feld(m_impl);
    if (!f.gebunden) throw Fehler(3219);
    auto rs = f.rs.lock();
    if (!rs) throw Fehler(3420);
    rs->db();
    rs->setzen(f.position, wert);
}

QString Field::Name() const { return feld(m_impl).name; }
int Field::Type() const
{
    FieldImpl& f = feld(m_impl);
    if (f.typ == 0 && f.gebunden) {
        // Reading a value may settle the type. Errors, such as having no current row, are of no
        // interest here; the answer is then text, without storing it, so a later call can still
        // find the real type.
        vb::weiterBeiFehler([&] { Value(); });
    }
    return f.typ ? f.typ : dbText;
}
int Field::Size() const
{
    // Type comes first, because it checks m_impl and may fill in the size on the way.
    const int t = Type();
    const FieldImpl& f = *m_impl;
    return f.groesse ? f.groesse : (t == dbText ? 255 : typGroesse(t));
}
int Field::Attributes() const { return feld(m_impl).attribute; }
QString Field::SourceTable() const { return feld(m_impl).quellTabelle; }
QString Field::SourceField() const { return feld(m_impl).quellFeld; }
int Field::OrdinalPosition() const { return feld(m_impl).position; }
bool Field::Required() const { return feld(m_impl).pflicht; }
QVariant Field::DefaultValue() const { return feld(m_impl).vorgabe; }
void Field::setType(int typ) { feld(m_impl).typ = typ; }
void Field::setSize(int groesse) { feld(m_impl).groesse = groesse; }
void Field::setAttributes(int attribute) { feld(m_impl).attribute = attribute; }
void Field::setDefaultValue(const QVariant& vorgabe) { feld(m_impl).vorgabe = vorgabe; }

// ---- FieldCollection ---------------------------------------------------------------------------------

FieldCollection::FieldCollection() : m_impl(std::make_shared<FieldsImpl>()) {}
FieldCollection::FieldCollection(std::shared_ptr<FieldsImpl> impl) : m_impl(std::move(impl)) {}

int FieldCollection::Count() const { return int(m_impl->felder.size()); }

Field FieldCollection::Item(int position) const
{
    if (position < 0 || position >= m_impl->felder.size()) throw Fehler(3265);
    return m_impl->felder[position];
}

// Looks a field up in three steps: by its exact name, then for "Table.Field" by source table and
// source field, and for a bare name by the part behind the dot. With Konten.Nr as the only such
// field, "Nr" finds it; with Buchungen.Nr beside it, "Nr" is ambiguous and gives -1.
static int feldSuchen(const QList<Field>& felder, const QString& name)
{
    for (int i = 0; i < felder.size(); ++i)
        if (felder[i].Name().compare(name, Qt::CaseInsensitive) == 0) return i;
    const int punkt = int(name.lastIndexOf(QLatin1Char('.')));
    if (punkt > 0) {
        const QString t = name.left(punkt).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        const QString f = name.mid(punkt + 1).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        for (int i = 0; i < felder.size(); ++i)
            if (felder[i].SourceTable().compare(t, Qt::CaseInsensitive) == 0
                && felder[i].SourceField().compare(f, Qt::CaseInsensitive) == 0)
                return i;
    } else {
        int treffer = -1;
        for (int i = 0; i < felder.size(); ++i) {
            const QString n = felder[i].Name();
            if (n.endsWith(QLatin1Char('.') + name, Qt::CaseInsensitive)) {
                if (treffer >= 0) return -1;
                treffer = i;
            }
        }
        return treffer;
    }
    return -1;
}

Field FieldCollection::Item(const QString& name) const
{
    const int i = feldSuchen(m_impl->felder, name);
    if (i < 0) throw Fehler(3265);
    return m_impl->felder[i];
}

bool FieldCollection::contains(const QString& name) const { return feldSuchen(m_impl->felder, name) >= 0; }

// Adds a column to the table this collection belongs to by ALTER TABLE. Collections without a
// table, such as those of a recordset, are refused. Text without a size gets 50 characters, and a
// type without an entry in the list gives 3259. The field joins the list only after the statement
// has succeeded.
void FieldCollection::Append(const Field& f)
{
    auto d = m_impl->db.lock();
    if (!d || m_impl->tabelle.isEmpty()) throw Fehler(3219);
    d->offen();
    if (feldSuchen(m_impl->felder, f.Name()) >= 0) throw Fehler(3191, f.Name());
    static const QHash<int, QString> jetTypen{{dbBoolean, QStringLiteral("YESNO")}, {dbByte, QStringLiteral("BYTE")},
        {dbInteger, QStringLiteral("SHORT")}, {dbLong, QStringLiteral("LONG")}, {dbCurrency, QStringLiteral("CURRENCY")},
        {dbSingle, QStringLiteral("SINGLE")}, {dbDouble, QStringLiteral("DOUBLE")}, {dbDate, QStringLiteral("DATETIME")},
        {dbMemo, QStringLiteral("MEMO")}, {dbBinary, QStringLiteral("LONGBINARY")}, {dbLongBinary, QStringLiteral("LONGBINARY")}};
    const int typ = f.impl()->typ;
    QString jetTyp = typ == dbText ? QStringLiteral("TEXT(%1)").arg(f.impl()->groesse > 0 ? f.impl()->groesse : 50)
                                   : jetTypen.value(typ);
    if (jetTyp.isEmpty()) throw Fehler(3259);
    if (f.DefaultValue().isValid()) jetTyp += QStringLiteral(" DEFAULT ") + db::sql::literal(f.DefaultValue());
    auto klammern = [](const QString& n) { return QLatin1Char('[') + n + QLatin1Char(']'); };
    Database(d).Execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(klammern(m_impl->tabelle), klammern(f.Name()), jetTyp),
                        dbFailOnError);
    m_impl->felder << f;
}

void FieldCollection::Refresh() {}

// ---- Recordset ----------------------------------------------------------------------------------------

Recordset::Recordset() = default;
Recordset::Recordset(std::shared_ptr<RecordsetImpl> impl) : m_impl(std::move(impl)) {}

static RecordsetImpl& rsi(const std::shared_ptr<RecordsetImpl>& r)
{
    if (!r || r->geschlossen) throw Fehler(3420);
    return *r;
}

FieldCollection Recordset::Fields() const
{
    // The list is copied, but its fields still point to the same objects, so values read or set
    // through it are those of this recordset.
    auto f = std::make_shared<FieldsImpl>();
    f->felder = rsi(m_impl).felder;
    return FieldCollection(f);
}
Field Recordset::Fields(int position) const
{
    RecordsetImpl& r = rsi(m_impl);
    if (position < 0 || position >= r.felder.size()) throw Fehler(3265);
    return r.felder[position];
}
Field Recordset::Fields(const QString& name) const
{
    RecordsetImpl& r = rsi(m_impl);
    const int i = feldSuchen(r.felder, name);
    if (i < 0) throw Fehler(3265);
    return r.felder[i];
}

// Without rows there is no first or last one to move to.
void Recordset::MoveFirst()
{
    RecordsetImpl& r = rsi(m_impl);
    r.moveFirst();
    if (r.eof && r.bof) throw Fehler(3021);
}
void Recordset::MoveLast()
{
    RecordsetImpl& r = rsi(m_impl);
    r.moveLast();
    if (r.eof && r.bof) throw Fehler(3021);
}
void Recordset::MoveNext() { rsi(m_impl).moveNext(); }
void Recordset::MovePrevious() { rsi(m_impl).movePrevious(); }
void Recordset::Move(int zeilen)
{
    // Goes step by step and stops at either end, so moving 5 on from the first of three rows ends
    // at eof without an error. The test of the flag in the loop prevents the step beyond it, which
    // would throw 3021.
    RecordsetImpl& r = rsi(m_impl);
    if (zeilen != 0) r.aktuellPruefen();
    for (int i = 0; i < zeilen && !r.eof; ++i) r.moveNext();
    for (int i = 0; i > zeilen && !r.bof; --i) r.movePrevious();
}
bool Recordset::Eof() const { return rsi(m_impl).eof; }
bool Recordset::Bof() const { return rsi(m_impl).bof; }

int Recordset::RecordCount() const
{
    RecordsetImpl& r = rsi(m_impl);
    r.db();
    if (r.dm->art == Datenmenge::Tabelle) return r.tabAnzahl();
    if (r.dm->vorwaerts) return r.dm->gelesen;
    // Before the end has been reached this is the number of rows known so far, not the total; a
    // caller needing the total goes to the last row first.
    if (!r.dm->fertig) return qMax(r.dm->anzahl(), r.pos + 1);
    return r.dm->anzahl();
}

int Recordset::AbsolutePosition() const
{
    RecordsetImpl& r = rsi(m_impl);
    if (!r.aktuell()) return -1;
    if (r.dm->art == Datenmenge::Tabelle) return r.tabVorher();
    return r.pos;
}

void Recordset::setAbsolutePosition(int position)
{
    RecordsetImpl& r = rsi(m_impl);
    if (position < 0) throw Fehler(3001);
    // A table cursor has no row numbers and must step there from the first row; a list goes
    // directly.
    if (r.dm->art == Datenmenge::Tabelle) {
        r.tabRand(false);
        for (int i = 0; i < position && !r.eof; ++i) r.moveNext();
    } else {
        r.listeGehe(position);
    }
    if (r.eof) throw Fehler(3001);
}

QByteArray Recordset::Bookmark() const { return rsi(m_impl).bookmark(); }
void Recordset::setBookmark(const QByteArray& lesezeichen) { rsi(m_impl).setBookmark(lesezeichen); }
bool Recordset::Bookmarkable() const { return !rsi(m_impl).dm->vorwaerts; }

void Recordset::FindFirst(const QString& k) { rsi(m_impl).finden(k, 0); }
void Recordset::FindLast(const QString& k) { rsi(m_impl).finden(k, 1); }
void Recordset::FindNext(const QString& k) { rsi(m_impl).finden(k, 2); }
void Recordset::FindPrevious(const QString& k) { rsi(m_impl).finden(k, 3); }
bool Recordset::NoMatch() const { return rsi(m_impl).noMatch; }

QString Recordset::Index() const { return rsi(m_impl).dm->index.name; }

// Switches a table cursor to another order and goes to its first row. An empty name means order by
// rowid. The id is carried over, and since bookmarks of a table hold rowids, those taken before
// stay usable.
void Recordset::setIndex(const QString& indexName)
{
    RecordsetImpl& r = rsi(m_impl);
    r.db();
    if (r.dm->art != Datenmenge::Tabelle) throw Fehler(3251);
    IndexInfo ix;
    if (!indexName.isEmpty()) {
        auto info = r.dm->db->tabelle(r.dm->tab->name);
        const IndexInfo* gefunden = info ? info->index(indexName) : nullptr;
        if (!gefunden) throw Fehler(3015, indexName);
        ix = *gefunden;
    }
    // A cursor of its own, so that clones keep their order.
    auto dm = std::make_shared<Datenmenge>();
    dm->db = r.dm->db;
    dm->id = r.dm->id;
    dm->art = Datenmenge::Tabelle;
    dm->tab = r.dm->tab;
    dm->quellen = r.dm->quellen;
    dm->spalten = r.dm->spalten;
    dm->index = ix;
    r.dm = dm;
    r.tabRand(false);
}

void Recordset::Seek(const QString& vergleich, const QVariantList& schluessel)
{
    RecordsetImpl& r = rsi(m_impl);
    r.db();
    if (r.dm->art != Datenmenge::Tabelle) throw Fehler(3251);
    if (r.dm->index.spalten.isEmpty()) throw Fehler(3019);
    // Fewer values than index fields are allowed and compare the leading fields only; surplus
    // values are ignored. They are converted to the fields' types so that they compare like the
    // stored ones.
    const int k = int(qMin(schluessel.size(), r.dm->index.spalten.size()));
    if (k == 0) throw Fehler(3001);
    QVector<QVariant> werte;
    for (int i = 0; i < k; ++i) {
        const int c = r.dm->tab->spalte(r.dm->index.spalten[i]);
        werte << (c >= 0 ? wertFuerFeld(schluessel[i], r.dm->tab->spalten[c].typ) : schluessel[i]);
    }
    const QString op = vergleich.trimmed();
    const QList<bool> ab = r.indexAbsteigend();
    bool gefunden = false;
    // "=" takes the first row with these values. For an index (A, B) and the values 5 and 2, ">"
    // tries A = 5 and B > 2, then A > 5; ">=" looks for the equal row before that. "<" and "<=" do
    // the same backwards and so find the nearest row from below, for "<=" the last of several
    // equal ones.
    if (op == QLatin1String("=")) {
        gefunden = r.tabFinden(k, nullptr, werte, false);
    } else if (op == QLatin1String(">=") || op == QLatin1String(">")) {
        if (op == QLatin1String(">=")) gefunden = r.tabFinden(k, nullptr, werte, false);
        for (int j = k - 1; j >= 0 && !gefunden; --j)
            for (const auto& alt : RecordsetImpl::danach(werte[j], ab[j]))
                if ((gefunden = r.tabFinden(j, &alt, werte, false))) break;
    } else if (op == QLatin1String("<=") || op == QLatin1String("<")) {
        if (op == QLatin1String("<=")) gefunden = r.tabFinden(k, nullptr, werte, true);
        for (int j = k - 1; j >= 0 && !gefunden; --j)
            for (const auto& alt : RecordsetImpl::davor(werte[j], ab[j]))
                if ((gefunden = r.tabFinden(j, &alt, werte, true))) break;
    } else {
        throw Fehler(3001);
    }
    r.noMatch = !gefunden;
    if (!gefunden) {
        // No current row after a failed Seek.
        r.positionGeaendert();
        r.bof = r.eof = true;
    }
}

void Recordset::AddNew() { rsi(m_impl).addNew(); }
void Recordset::Edit() { rsi(m_impl).edit(); }
void Recordset::Update() { rsi(m_impl).update(); }
void Recordset::CancelUpdate()
{
    RecordsetImpl& r = rsi(m_impl);
    if (r.editMode == dbEditNone) throw Fehler(3020);
    r.editVerwerfen();
}
void Recordset::Delete() { rsi(m_impl).loeschen(); }
int Recordset::EditMode() const { return rsi(m_impl).editMode; }
QByteArray Recordset::LastModified() const
{
    RecordsetImpl& r = rsi(m_impl);
    if (r.lastModified.isEmpty()) throw Fehler(3021);
    return r.lastModified;
}
bool Recordset::Updatable() const { return rsi(m_impl).aktualisierbar; }
bool Recordset::LockEdits() const { return rsi(m_impl).pessimistisch; }
// Applies from the next Edit on; a lock already taken stays until its edit ends.
void Recordset::setLockEdits(bool p) { rsi(m_impl).pessimistisch = p; }

QVariant Zeilenwerte::Wert(int position) const
{
    if (position < 0 || position >= m_dm->spalten.size()) throw Fehler(3265);
    return detail::wertLesen(m_st, m_dm->k + position, m_dm->spalten[position].typ);
}

bool Zeilenwerte::Text(int position, QString& text) const
{
    QByteArrayView utf8;
    if (!Text(position, utf8)) return false;
    text = QString::fromUtf8(utf8);
    return true;
}

// The statement's value of a field, taken once: its kind, text and number are then read from it
// without the statement's bookkeeping of each call (the sqlite3_value_* calls on it want the
// connection used by one thread only, as each of ours is).
sqlite3_value* Zeilenwerte::wert(int position) const
{
    if (position < 0 || position >= m_dm->spalten.size()) throw Fehler(3265);
    return sqlite3_column_value(m_st, m_dm->k + position);
}

bool Zeilenwerte::Text(int position, QByteArrayView& utf8) const
{
    // The view points into the statement's own memory and is valid only until its next step, so
    // the bytes must be copied to be kept. False means the value has to be fetched through Wert.
    sqlite3_value* v = wert(position);
    if (sqlite3_value_type(v) != SQLITE_TEXT) return false;
    // the only declared types whose stored text wertLesen turns into something else
    const int typ = m_dm->spalten[position].typ;
    if (typ == dbDate || typ == dbBoolean) return false;
    const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    utf8 = QByteArrayView(t, sqlite3_value_bytes(v));
    return true;
}

bool Zeilenwerte::Zahl(int position, double& wert) const
{
    // Succeeds only where Wert would give a plain number as well. For the whole-number types the
    // value must also fit an int: 3000000000 in such a field returns false and leaves wert
    // untouched.
    sqlite3_value* v = this->wert(position);
    const int art = sqlite3_value_type(v);
    if (art != SQLITE_INTEGER && art != SQLITE_FLOAT) return false;
    switch (m_dm->spalten[position].typ) {
    case dbBoolean:
    case dbSingle:
    case dbDate:
    case dbText:
    case dbMemo: return false;
    case dbByte:
    case dbInteger:
    case dbLong: {
        if (art != SQLITE_INTEGER) return false;
        const qint64 n = sqlite3_value_int64(v);
        if (n < INT_MIN || n > INT_MAX) return false;
        wert = double(n);
        return true;
    }
    default: break;
    }
    // a whole number beyond int comes from Wert as a Double too
    wert = art == SQLITE_FLOAT ? sqlite3_value_double(v) : double(sqlite3_value_int64(v));
    return true;
}

bool Zeilenwerte::Wahr(int position) const
{
    sqlite3_value* v = wert(position);
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return false;
    case SQLITE_INTEGER: return sqlite3_value_int64(v) != 0;
    default: return sqlite3_value_double(v) != 0.0;   // a text by its leading number, as SQLite reads it
    }
}

bool Zeilenwerte::Tag(int position, QDate& tag) const
{
    sqlite3_value* v = wert(position);
    if (m_dm->spalten[position].typ != dbDate || sqlite3_value_type(v) != SQLITE_TEXT) return false;
    const QDate d = detail::tagAusZiffern(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    if (!d.isValid()) return false;
    tag = d;
    return true;
}

void durchlaufen(Recordset& rs, const std::function<void(const Zeilenwerte&)>& je)
{
    // Passes the current row and all that follow to je straight from the running statement,
    // without building rows. Works for forward-only sets alone. Whether it ends normally or je
    // throws, the recordset stands at eof afterwards and the statement is released.
    if (!rs.impl() || rs.impl()->geschlossen) throw Fehler(3420);
    RecordsetImpl& r = *rs.impl();
    r.db();
    // Holds the set for the whole run, even if je lets go of the recordset.
    const std::shared_ptr<detail::Datenmenge> dm = r.dm;
    if (!dm->vorwaerts || dm->art != detail::Datenmenge::Zeilen) throw Fehler(3251);
    if (r.eof) return;
    // A forward-only statement stands on the current row: it is read from there.
    r.positionGeaendert();
    dm->zeilen.clear();
    dm->letzteZeile.clear();
    dm->letzteNr = -1;
    auto amEnde = [&] {
        dm->lauf.reset();
        dm->fertig = true;
        r.pos = dm->gelesen;
        r.eof = true;
        r.bof = false;
    };
    try {
        while (dm->lauf) {
            je(Zeilenwerte(dm->lauf->st(), dm.get()));
            if (dm->lauf->schritt()) ++dm->gelesen;
            else amEnde();
        }
    } catch (...) {
        amEnde();
        throw;
    }
}

namespace {

// A dynaset's keys of one row, k of them, where they lie.
struct SchluesselHash {
    // Number of keys per row. Hash and comparison follow the pointer and look at k numbers, so a
    // row's keys are found by content; the list pointed into must not change while a map uses it.
    int k;
    size_t operator()(const qint64* s) const
    {
        size_t h = 0;
        for (int i = 0; i < k; ++i) h = h * 1000003u ^ std::hash<qint64>()(s[i]);
        return h;
    }
};
struct SchluesselGleich {
    int k;
    bool operator()(const qint64* a, const qint64* b) const { return std::equal(a, a + k, b); }
};

// The dynaset's statement with its keys and only the columns `felder` (SQLite flattens it, so
// that the other columns are neither computed nor sorted); empty where the narrowed statement's
// columns are not the statement's own ones.
std::unique_ptr<Anweisung> schmaleAnweisung(const Datenmenge& dm, const std::vector<int>& felder)
{
    // Prepares the narrowed statement and checks for each column that it comes from the same table
    // and field, with the same declared type, as in the full one. Types are applied by column
    // later, so a name resolving to something else would give wrong values. Any doubt or error
    // returns null, and the caller uses the full statement.
    try {
        const QString von = QStringLiteral(" FROM (%1)").arg(dm.basisSql);
        // the names under which the statement's columns are known outside it (twice-named ones numbered)
        const Anweisung alle(dm.db->con, QStringLiteral("SELECT *") + von);
        if (sqlite3_column_count(alle.st()) != dm.k + dm.spalten.size()) return nullptr;
        QStringList namen;
        for (int i = 0; i < dm.k; ++i) namen << quoteName(QString::fromUtf8(sqlite3_column_name(alle.st(), i)));
        for (int f : felder) namen << quoteName(QString::fromUtf8(sqlite3_column_name(alle.st(), dm.k + f)));
        auto a = std::make_unique<Anweisung>(dm.db->con, QStringLiteral("SELECT ") + namen.join(QStringLiteral(", ")) + von);
        const auto gleich = [](const char* x, const char* y) { return (!x && !y) || (x && y && qstrcmp(x, y) == 0); };
        for (int i = 0; i < int(felder.size()); ++i) {
            const int j = dm.k + felder[size_t(i)], n = dm.k + i;
            if (!gleich(sqlite3_column_table_name(alle.st(), j), sqlite3_column_table_name(a->st(), n))
                || !gleich(sqlite3_column_origin_name(alle.st(), j), sqlite3_column_origin_name(a->st(), n))
                || !gleich(sqlite3_column_decltype(alle.st(), j), sqlite3_column_decltype(a->st(), n)))
                return nullptr;
        }
        return a;
    } catch (const Fehler&) {
        return nullptr;
    }
}

} // namespace

QVariant Feldwerte::Wert(int i) const
{
    if (m_werte) return m_werte[i];
    return detail::wertLesen(m_st, m_spalten[i], m_typen[i]);
}

qsizetype Feldwerte::TextHoechstens(int i) const
{
    // An upper bound for the length of the text, without converting it: UTF-8 never needs fewer
    // bytes than UTF-16 needs units. The letter ä has 2 bytes but length 1. -1 means the value is
    // not text.
    if (m_werte) return m_werte[i].typeId() == QMetaType::QString ? static_cast<const QString*>(m_werte[i].constData())->size() : -1;
    // what wertLesen hands on as the stored text
    if (m_typen[i] == dbDate || m_typen[i] == dbBoolean) return -1;
    sqlite3_value* v = sqlite3_column_value(m_st, m_spalten[i]);
    return sqlite3_value_type(v) == SQLITE_TEXT ? sqlite3_value_bytes(v) : -1;
}

void werteLesen(const Recordset& rs, int von, int bis, const std::vector<int>& felder,
                const std::function<void(const Feldwerte&)>& je)
{
    // Passes the chosen fields of rows von up to, but not including, bis to je in the order of the
    // recordset, leaving its position alone. Rows deleted meanwhile are left out. je must not add
    // or delete rows here, as pointers into the key list are in use during the run.
    if (!rs.impl() || rs.impl()->geschlossen) throw Fehler(3420);
    RecordsetImpl& r = *rs.impl();
    r.db();
    const std::shared_ptr<const Datenmenge> dm = r.dm;
    if (dm->vorwaerts) throw Fehler(3251);
    for (int f : felder)
        if (f < 0 || f >= dm->spalten.size()) throw Fehler(3265);
    von = std::max(von, 0);
    if (von >= bis) return;
    std::vector<QVariant> werte(felder.size());
    std::vector<int> spalten(felder.size()), typen(felder.size());
    for (size_t i = 0; i < felder.size(); ++i) typen[i] = dm->spalten[felder[i]].typ;
    Feldwerte w;
    w.m_typen = typen.data();
    auto weiter = [&](const QVector<QVariant>& zeile) {
        for (size_t i = 0; i < felder.size(); ++i) werte[i] = zeile[felder[i]];
        w.m_st = nullptr;
        w.m_werte = werte.data();
        je(w);
    };
    if (dm->art == Datenmenge::Tabelle) {
        // A cursor of its own over the table, so that this one stays where it is.
        Recordset c = rs.Clone();
        RecordsetImpl& z = *c.impl();
        for (int nr = 0; nr < von && z.aktuell(); ++nr) z.moveNext();
        for (int nr = von; nr < bis && z.aktuell(); ++nr) {
            weiter(z.aktuelleZeile());
            z.moveNext();
        }
        return;
    }
    r.dm->holen(bis - 1);
    const int n = std::min(bis, dm->anzahl());
    if (dm->art == Datenmenge::Zeilen) {
        for (int nr = von; nr < n; ++nr) weiter(dm->zeilen[nr]);
        return;
    }
    const int k = dm->k;
    auto nachSchluessel = [&](int nr) {
        bool fehlt = false;
        const QVector<QVariant> zeile = r.dm->zeileNachSchluessel(dm->schluessel.constData() + qsizetype(nr) * k, &fehlt);
        if (!fehlt) weiter(zeile);
    };
    // The statement reads every row of the query (and sorts them): worth it only for a good part
    // of rows all known, as after reading to the end; a few rows are read by their keys.
    if (!dm->fertig || n - von < 256 || qint64(n - von) * 4 < dm->anzahl()) {
        // With 2000 rows known, 400 wanted rows go by key (400 * 4 is below 2000), while 500 are
        // worth running the statement.
        for (int nr = von; nr < n; ++nr) nachSchluessel(nr);
        return;
    }
    // The dynaset's statement once more: while its rows come with the keys the dynaset keeps, in
    // the same order, they are its rows as they stand now. Reads by key meanwhile see the same
    // state of the file, as the statement holds it.
    std::unique_ptr<Anweisung> lauf = schmaleAnweisung(*dm, felder);
    // The narrowed statement has the chosen fields right behind the keys, the full one has them at
    // their usual places.
    auto spaltenSetzen = [&](bool schmal) {
        for (size_t i = 0; i < felder.size(); ++i) spalten[i] = k + (schmal ? int(i) : felder[i]);
    };
    bool schmal = lauf != nullptr;
    if (!lauf) lauf = std::make_unique<Anweisung>(dm->db->con, dm->basisSql);
    spaltenSetzen(schmal);
    w.m_spalten = spalten.data();
    bool da = lauf->schritt();
    for (int i = 0; i < von && da; ++i) da = lauf->schritt();
    std::vector<qint64> jetzt(size_t(k), 0);
    // Where the statement's rows part from the dynaset's (rows changed, added or deleted since its
    // keys were read), each key not passed yet is found by its place: a row of the statement the
    // dynaset has not, or has passed, is passed over; one the dynaset keeps much later (moved by
    // a change, added through it) is kept until its place comes; a row of the dynaset the
    // statement has not here is read by its keys.
    std::unordered_map<const qint64*, int, SchluesselHash, SchluesselGleich> plaetze(0, SchluesselHash{k}, SchluesselGleich{k});
    // The places are worked out at the first difference only; in the usual case, where all keys
    // agree, the map is never filled.
    bool plaetzeDa = false;
    std::unordered_map<int, std::vector<QVariant>> spaeter;
    constexpr int kNah = 16;           // rows missing before a row's place: read by key
    constexpr size_t kSpaeter = 4096;  // rows kept for a later place at most
    int abweichungen = 0;
    for (int nr = von; nr < n;) {
        if (const auto it = spaeter.find(nr); it != spaeter.end()) {
            werte = std::move(it->second);
            spaeter.erase(it);
            w.m_st = nullptr;
            w.m_werte = werte.data();
            je(w);
            ++nr;
            continue;
        }
        const qint64* s = dm->schluessel.constData() + qsizetype(nr) * k;
        if (da) {
            sqlite3_stmt* st = lauf->st();
            for (int i = 0; i < k; ++i)
                jetzt[size_t(i)] = sqlite3_column_type(st, i) == SQLITE_NULL ? kKeinSchluessel : sqlite3_column_int64(st, i);
            // The row is where it belongs and is read straight from the statement. je has to come
            // before the next step, which would replace the values.
            if (std::equal(jetzt.begin(), jetzt.end(), s)) {
                w.m_st = st;
                w.m_werte = nullptr;
                je(w);
                ++nr;
                da = lauf->schritt();
                continue;
            }
            if (!plaetzeDa) {
                plaetze.reserve(size_t(n - nr));
                for (int p = nr; p < n; ++p) plaetze.try_emplace(dm->schluessel.constData() + qsizetype(p) * k, p);
                plaetzeDa = true;
            }
            // Fewer columns may let SQLite choose another way through the rows, which orders rows
            // its ORDER BY leaves equal otherwise (or, without one, all): the whole statement then,
            // begun while this one still holds the state of the file.
            if (schmal && ++abweichungen > 64 && abweichungen > (nr - von) / 16) {
                // The full statement starts again at its first row. Rows already passed are not in
                // plaetze or have a smaller place there, so they are skipped below. Values kept in
                // spaeter remain usable, as they are stored by field and not by column. At 1600
                // rows passed, the change needs more than 100 differences.
                auto ganz = std::make_unique<Anweisung>(dm->db->con, dm->basisSql);
                da = ganz->schritt();
                lauf = std::move(ganz);
                schmal = false;
                spaltenSetzen(false);
                continue;
            }
            const auto it = plaetze.find(jetzt.data());
            if (it == plaetze.end() || it->second < nr || spaeter.count(it->second)) {
                da = lauf->schritt();
                continue;
            }
            // At place 100, a row belonging to 110 is near: 100 to 109 are read by key while the
            // statement waits, and 110 then matches. One belonging to 500 is set aside and the
            // statement goes on. With the store full, rows are read by key in any case.
            if (it->second - nr > kNah && spaeter.size() < kSpaeter) {
                std::vector<QVariant>& z = spaeter[it->second];
                for (size_t i = 0; i < felder.size(); ++i) z.push_back(wertLesen(st, spalten[i], typen[i]));
                da = lauf->schritt();
                continue;
            }
        }
        nachSchluessel(nr);
        ++nr;
    }
}

Recordset Recordset::Clone() const
{
    // Shares the Datenmenge, so both see the same rows and accept each other's bookmarks, but has
    // its own position, edit and lock. The fields are copied and tied to the clone; otherwise they
    // would show the original's current row.
    RecordsetImpl& r = rsi(m_impl);
    r.db();
    if (r.dm->vorwaerts) throw Fehler(3251);
    auto c = std::make_shared<RecordsetImpl>();
    c->dm = r.dm;
    c->name = r.name;
    c->typ = r.typ;
    c->optionen = r.optionen;
    c->aktualisierbar = r.aktualisierbar;
    c->pessimistisch = r.pessimistisch;
    for (const Field& f : r.felder) {
        auto fi = std::make_shared<FieldImpl>(*f.impl());
        fi->rs = c;
        c->felder << Field(fi);
    }
    // The clone starts on the first row; callers set its Bookmark.
    if (c->dm->art == Datenmenge::Tabelle) c->tabRand(false);
    else c->listeGehe(0);
    return Recordset(c);
}

// Runs the query again with the same settings and takes over the new set of rows, starting at the
// first. An open edit is dropped. Clones stay on the old rows. A table cursor reads the file at
// every step anyway and only returns to its start.
void Recordset::Requery()
{
    RecordsetImpl& r = rsi(m_impl);
    r.db();
    r.editVerwerfen();
    if (r.dm->art == Datenmenge::Tabelle) {
        r.tabRand(false);
        return;
    }
    auto neu = recordsetOeffnen(r.dm->db, r.name, r.typ, r.optionen, r.pessimistisch ? dbPessimistic : dbOptimistic);
    r.dm = neu->dm;
    r.listeGehe(0);
}

// Drops an open edit with its lock and marks the recordset closed; later calls then throw 3420.
// Closing twice, or closing an empty recordset, does nothing harmful.
void Recordset::Close()
{
    if (!m_impl) return;
    m_impl->editVerwerfen();
    m_impl->geschlossen = true;
}

int Recordset::Type() const { return rsi(m_impl).typ; }
QString Recordset::Name() const { return rsi(m_impl).name; }

} // namespace db
