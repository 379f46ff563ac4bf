/*
 * Answers questions about a database's tables by turning the schema information of its connection
 * into fields and indexes. A TableDef holds only the shared connection and a name, and info()
 * looks the table up again for each question, so a table that is gone by then raises 3265. The
 * fields and indexes handed out are filled at the moment of the call and do not follow later
 * changes. An index handle shares no connection at all, just its own copy of the index data.
 */
#include "platform/db/tabledef.h"
#include "platform/db/database.h"
#include "platform/db/recordset_intern.h"

namespace db {

namespace detail {

struct IndexImpl {
    IndexInfo info;
    QString tabelle;
};

struct TableDefImpl {
    std::shared_ptr<DatabaseImpl> db;
    QString name;
    std::shared_ptr<TabellenInfo> info() const
    {
        // Looked up by name at each call, so the handle needs no update after Refresh().
        auto i = db->tabelle(name);
        if (!i) throw Fehler(3265);
        return i;
    }
};

// Names compare without case and the first match wins; -1 means not found, and raising an error is
// left to the caller.
int FieldsImpl::finden(const QString& name) const
{
    for (int i = 0; i < felder.size(); ++i)
        if (felder[i].Name().compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

} // namespace detail

using namespace detail;

// ---- IndexDef ----------------------------------------------------------------------------------

IndexDef::IndexDef() = default;
IndexDef::IndexDef(std::shared_ptr<IndexImpl> impl) : m_impl(std::move(impl)) {}
QString IndexDef::Name() const { return m_impl ? m_impl->info.name : QString(); }
QStringList IndexDef::feldNamen() const { return m_impl ? m_impl->info.spalten : QStringList(); }
QList<bool> IndexDef::absteigend() const { return m_impl ? m_impl->info.absteigend : QList<bool>(); }
bool IndexDef::Primary() const { return m_impl && m_impl->info.primaer; }
bool IndexDef::Unique() const { return m_impl && m_impl->info.eindeutig; }

// Only name, source and position are filled in; type and size keep FieldImpl's defaults. An empty
// handle gives an empty collection, where TableDef::Fields() throws 3420.
FieldCollection IndexDef::Fields() const
{
    auto f = std::make_shared<FieldsImpl>();
    if (m_impl) {
        for (int i = 0; i < m_impl->info.spalten.size(); ++i) {
            auto fi = std::make_shared<FieldImpl>();
            fi->name = m_impl->info.spalten[i];
            fi->quellTabelle = m_impl->tabelle;
            fi->quellFeld = fi->name;
            fi->position = i;
            f->felder << Field(fi);
        }
    }
    return FieldCollection(f);
}

IndexDef IndexCollection::Item(int position) const
{
    if (position < 0 || position >= m_indexe.size()) throw Fehler(3265);
    return m_indexe[position];
}

IndexDef IndexCollection::Item(const QString& name) const
{
    for (const IndexDef& i : m_indexe)
        if (i.Name().compare(name, Qt::CaseInsensitive) == 0) return i;
    throw Fehler(3265);
}

bool IndexCollection::contains(const QString& name) const
{
    for (const IndexDef& i : m_indexe)
        if (i.Name().compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// ---- TableDef ----------------------------------------------------------------------------------

TableDef::TableDef() = default;
TableDef::TableDef(std::shared_ptr<TableDefImpl> impl) : m_impl(std::move(impl)) {}

QString TableDef::Name() const { return m_impl ? m_impl->name : QString(); }

unsigned int TableDef::Attributes() const
{
    if (!m_impl) return 0;
    // Decided by the name alone: "MSysObjects" and "msysobjects" both count as system tables.
    return m_impl->name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive) ? dbSystemObject : 0u;
}

FieldCollection TableDef::Fields() const
{
    if (!m_impl) throw Fehler(3420);
    auto info = m_impl->info();
    auto f = std::make_shared<FieldsImpl>();
    // The collection itself learns its connection and table here; the one built by
    // IndexDef::Fields() has neither.
    f->db = m_impl->db;
    f->tabelle = info->name;
    for (int i = 0; i < info->spalten.size(); ++i) {
        const SpaltenInfo& s = info->spalten[i];
        auto fi = std::make_shared<FieldImpl>();
        fi->name = s.name;
        fi->typ = s.typ;
        fi->groesse = s.groesse;
        // Two independent choices are joined: a text column gets dbVariableField with
        // dbUpdatableField, a counter of type dbLong gets dbFixedField with dbAutoIncrField and is
        // not marked updatable.
        fi->attribute = (s.typ == dbText || s.typ == dbMemo || s.typ == dbBinary || s.typ == dbLongBinary ? dbVariableField : dbFixedField)
            | (s.zaehler ? dbAutoIncrField : dbUpdatableField);
        fi->quellTabelle = info->name;
        fi->quellFeld = s.name;
        fi->position = i;
        // A Yes/No field is never reported as required: wertFuerFeld turns a missing value for it
        // into False.
        fi->pflicht = s.pflicht && s.typ != dbBoolean;
        fi->vorgabe = s.vorgabe;
        f->felder << Field(fi);
    }
    return FieldCollection(f);
}

IndexCollection TableDef::Indexes() const
{
    if (!m_impl) throw Fehler(3420);
    auto info = m_impl->info();
    QList<IndexDef> l;
    for (const IndexInfo& ix : info->indexe) {
        auto i = std::make_shared<IndexImpl>();
        i->info = ix;
        i->tabelle = info->name;
        l << IndexDef(i);
    }
    return IndexCollection(l);
}

// Counts the rows with a query at each call; nothing is cached.
int TableDef::RecordCount() const
{
    if (!m_impl) throw Fehler(3420);
    auto info = m_impl->info();
    Anweisung a(m_impl->db->con, QStringLiteral("SELECT count(*) FROM %1").arg(quoteName(info->name)));
    return a.schritt() ? sqlite3_column_int(a.st(), 0) : 0;
}

// Builds the field in memory only. A text size of 0 or less becomes 50, and other types ignore the
// size given: dbDouble with 20 still gets 8.
Field TableDef::CreateField(const QString& name, int typ, int groesse) const
{
    auto fi = std::make_shared<FieldImpl>();
    fi->name = name;
    fi->typ = typ;
    fi->groesse = typ == dbText ? (groesse > 0 ? groesse : 50) : typGroesse(typ);
    fi->quellTabelle = Name();
    fi->quellFeld = name;
    return Field(fi);
}

// ---- TableDefCollection --------------------------------------------------------------------------

TableDefCollection::TableDefCollection() = default;
TableDefCollection::TableDefCollection(std::shared_ptr<DatabaseImpl> db) : m_db(std::move(db)) {}

int TableDefCollection::Count() const { return m_db ? int(m_db->tabellenNamen().size()) : 0; }

// Positions follow tabellenNamen() as it is now; the handle keeps the name found there, not the
// position.
TableDef TableDefCollection::Item(int position) const
{
    if (!m_db) throw Fehler(3420);
    const QStringList namen = m_db->tabellenNamen();
    if (position < 0 || position >= namen.size()) throw Fehler(3265);
    auto t = std::make_shared<TableDefImpl>();
    t->db = m_db;
    t->name = namen[position];
    return TableDef(t);
}

TableDef TableDefCollection::Item(const QString& name) const
{
    if (!m_db) throw Fehler(3420);
    auto info = m_db->tabelle(name);
    if (!info) throw Fehler(3265);
    auto t = std::make_shared<TableDefImpl>();
    t->db = m_db;
    // The schema's spelling is kept, not the caller's.
    t->name = info->name;
    return TableDef(t);
}

bool TableDefCollection::contains(const QString& name) const { return m_db && m_db->tabelle(name) != nullptr; }

// Drops the cached schema; handles already given out read it anew at their next question.
void TableDefCollection::Refresh()
{
    if (m_db) m_db->schemaVergessen();
}

} // namespace db
