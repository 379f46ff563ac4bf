/*
 * Reads the tables of a Jet file through libmdb and hands them on in the engine's types. The
 * constructor opens the file and fixes how libmdb writes dates and Yes/No values as text, because
 * wertAusText parses exactly those forms. tabellen loads the catalog and describes the user
 * tables; zeilen looks its table up in that same catalog, so tabellen has to run first. Column
 * types in both come from dbTyp, which keeps the described columns and the delivered values in
 * step.
 */
#include "platform/jet/mdbquelle.h"

#include "platform/db/dao.h"
#include "platform/db/fehler.h"
#include "platform/vb/currency.h"

#include <QDateTime>
#include <QFile>
#include <memory>
#include <vector>

extern "C" {
#include <mdbtools.h>
}

namespace jet {

namespace {

// Longer memo texts are cut by libmdb at this size.
constexpr size_t kPuffer = 65536;

// Both MDB_DOUBLE and MDB_NUMERIC become Double, and a type without a case is read as text.
int dbTyp(const MdbColumn& c)
{
    switch (c.col_type) {
    case MDB_BOOL: return db::dbBoolean;
    case MDB_BYTE: return db::dbByte;
    case MDB_INT: return db::dbInteger;
    case MDB_LONGINT: return db::dbLong;
    case MDB_MONEY: return db::dbCurrency;
    case MDB_FLOAT: return db::dbSingle;
    case MDB_DOUBLE:
    case MDB_NUMERIC: return db::dbDouble;
    case MDB_DATETIME: return db::dbDate;
    case MDB_MEMO: return db::dbMemo;
    case MDB_OLE:
    case MDB_BINARY: return db::dbLongBinary;
    default: return db::dbText;
    }
}

// Frees the table definition on leaving the scope, also when the row callback in zeilen throws.
struct TabelleHalter {
    MdbTableDef* t = nullptr;
    ~TabelleHalter()
    {
        if (t) mdb_free_tabledef(t);
    }
};

// Searches the loaded catalog for an exact name. The caller owns the result and has to free it; a
// table that is not found or cannot be read gives 3049.
MdbTableDef* tabelleLesen(MdbHandle* mdb, const QString& name, const QString& pfad)
{
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (e->object_type != MDB_TABLE || QString::fromUtf8(e->object_name) != name) continue;
        MdbTableDef* t = mdb_read_table(e);
        if (!t || !mdb_read_columns(t)) {
            // No TabelleHalter owns the table yet, so it is freed here before the throw.
            if (t) mdb_free_tabledef(t);
            throw db::Fehler(3049, pfad);
        }
        return t;
    }
    throw db::Fehler(3049, pfad);
}

} // namespace

// Text that does not parse as its type becomes Null instead of an error: "12" in a Long column
// gives 12, "12.5" gives Null.
QVariant wertAusText(int typ, const QByteArray& text)
{
    if (text.isEmpty()) return {};
    const QString s = QString::fromUtf8(text);
    bool ok = true;
    QVariant v;
    switch (typ) {
    case db::dbBoolean: return s.trimmed() != u"0";
    case db::dbByte:
    case db::dbInteger:
    case db::dbLong: v = s.trimmed().toInt(&ok); break;
    case db::dbSingle:
    case db::dbDouble: v = QString(s).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok); break;
    case db::dbCurrency: {
        const auto c = vb::Currency::parseInvariant(QString(s).replace(QLatin1Char(','), QLatin1Char('.')).trimmed());
        return c ? QVariant::fromValue(*c) : QVariant();
    }
    case db::dbDate: {
        const QDateTime d = QDateTime::fromString(s.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case db::dbLongBinary: return {};
    default: return s;
    }
    return ok ? v : QVariant();
}

// The character set has to be in the environment before mdb_open; a value already set there is
// kept.
MdbQuelle::MdbQuelle(const QString& pfad, const QString& oeffnen) : m_pfad(pfad)
{
    // Old files of the sibling programs hold Windows ANSI text.
    if (qEnvironmentVariableIsEmpty("MDB_JET3_CHARSET")) qputenv("MDB_JET3_CHARSET", "CP1252");
    MdbHandle* mdb = mdb_open(QFile::encodeName(oeffnen.isEmpty() ? pfad : oeffnen).constData(), MDB_NOFLAGS);
    if (!mdb) throw db::Fehler(3049, pfad);
    m_mdb = mdb;
    // The same layout as "yyyy-MM-dd HH:mm:ss" in wertAusText. If the two differed, dates would
    // fail to parse and come back as Null.
    mdb_set_date_fmt(mdb, "%Y-%m-%d %H:%M:%S");
    mdb_set_shortdate_fmt(mdb, "%Y-%m-%d %H:%M:%S");
    mdb_set_boolean_fmt_numbers(mdb);
    // Has to match the buffers in zeilen, which are one byte larger than this size.
    mdb_set_bind_size(mdb, kPuffer);
}

MdbQuelle::~MdbQuelle()
{
    if (m_mdb) mdb_close(static_cast<MdbHandle*>(m_mdb));
}

QList<Tabelle> MdbQuelle::tabellen()
{
    auto* mdb = static_cast<MdbHandle*>(m_mdb);
    if (!mdb_read_catalog(mdb, MDB_TABLE)) throw db::Fehler(3049, m_pfad);
    QList<Tabelle> liste;
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (e->object_type != MDB_TABLE || mdb_is_system_table(e)) continue;
        TabelleHalter h{tabelleLesen(mdb, QString::fromUtf8(e->object_name), m_pfad)};
        Tabelle t;
        t.name = QString::fromUtf8(e->object_name);
        for (unsigned int k = 0; k < h.t->num_cols; ++k) {
            const auto* c = static_cast<MdbColumn*>(g_ptr_array_index(h.t->columns, k));
            t.spalten.push_back({QString::fromUtf8(c->name), dbTyp(*c), c->col_size});
        }
        // When the indexes cannot be read, the key list stays empty and the table is copied
        // without a primary key.
        if (mdb_read_indices(h.t)) {
            for (unsigned int k = 0; k < h.t->num_idxs; ++k) {
                const auto* x = static_cast<MdbIndex*>(g_ptr_array_index(h.t->indices, k));
                // Type 1 is taken as the primary key; other indexes are not carried over.
                if (x->index_type != 1) continue;
                for (unsigned int j = 0; j < x->num_keys && j < MDB_MAX_IDX_COLS; ++j) {
                    // Key columns count from 1 and the list from 0, so column 3 is spalten[2].
                    // Numbers outside the list are skipped.
                    const int nr = x->key_col_num[j] - 1;
                    if (nr >= 0 && nr < t.spalten.size()) t.primaerschluessel << t.spalten[nr].name;
                }
            }
        }
        liste << t;
    }
    return liste;
}

// Each column is bound to its own buffer, which libmdb refills on every fetch. The row is
// therefore converted before the next fetch, with its values in the column order tabellen
// reported.
void MdbQuelle::zeilen(const Tabelle& tabelle, const std::function<void(const QVariantList&)>& zeile)
{
    TabelleHalter h{tabelleLesen(static_cast<MdbHandle*>(m_mdb), tabelle.name, m_pfad)};
    const unsigned int n = h.t->num_cols;
    std::vector<std::unique_ptr<char[]>> puffer(n);
    // Sized in full before binding: libmdb keeps pointers to these elements, and growing the
    // vector later would leave them dangling.
    std::vector<int> laengen(n, 0);
    std::vector<int> typen(n, db::dbText);
    for (unsigned int k = 0; k < n; ++k) {
        puffer[k] = std::make_unique<char[]>(kPuffer + 1);
        // libmdb counts bound columns from 1.
        mdb_bind_column(h.t, int(k + 1), puffer[k].get(), &laengen[k]);
        typen[k] = dbTyp(*static_cast<MdbColumn*>(g_ptr_array_index(h.t->columns, k)));
    }
    mdb_rewind_table(h.t);
    QVariantList werte;
    while (mdb_fetch_row(h.t)) {
        werte.clear();
        // A negative length counts as empty and so gives Null.
        for (unsigned int k = 0; k < n; ++k) werte << wertAusText(typen[k], QByteArray(puffer[k].get(), std::max(laengen[k], 0)));
        zeile(werte);
    }
}

} // namespace jet
