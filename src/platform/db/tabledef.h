#pragma once
// TableDefs of a database: tables with their fields and named indexes, read back from SQLite's
// declared types. Handles as everywhere in this folder; a TableDef stays valid after Refresh.
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/db/dao.h"
#include "platform/db/field.h"

namespace db {

namespace detail { struct DatabaseImpl; struct TableDefImpl; struct IndexImpl; }

class IndexDef {
public:
    IndexDef();
    explicit IndexDef(std::shared_ptr<detail::IndexImpl> impl);
    QString Name() const;          // "PrimaryKey", "Buchen" (without the table's prefix)
    FieldCollection Fields() const;
    QStringList feldNamen() const;
    QList<bool> absteigend() const;  // per field: descending
    bool Primary() const;
    bool Unique() const;
private:
    std::shared_ptr<detail::IndexImpl> m_impl;
};

class IndexCollection {
public:
    explicit IndexCollection(QList<IndexDef> indexe = {}) : m_indexe(std::move(indexe)) {}
    int Count() const { return int(m_indexe.size()); }
    IndexDef Item(int position) const;
    IndexDef Item(const QString& name) const;   // 3265 when missing
    IndexDef operator[](int position) const { return Item(position); }
    IndexDef operator[](const QString& name) const { return Item(name); }
    bool contains(const QString& name) const;
private:
    QList<IndexDef> m_indexe;
};

class TableDef {
public:
    TableDef();
    explicit TableDef(std::shared_ptr<detail::TableDefImpl> impl);
    bool isNothing() const { return !m_impl; }

    QString Name() const;
    unsigned int Attributes() const;   // dbSystemObject for the engine's own tables
    FieldCollection Fields() const;
    IndexCollection Indexes() const;
    int RecordCount() const;
    // A field to Append to Fields(): type DataTypeEnum, size for text.
    Field CreateField(const QString& name, int typ, int groesse = 0) const;

private:
    std::shared_ptr<detail::TableDefImpl> m_impl;
};

class TableDefCollection {
public:
    TableDefCollection();
    explicit TableDefCollection(std::shared_ptr<detail::DatabaseImpl> db);
    int Count() const;
    TableDef Item(int position) const;
    TableDef Item(const QString& name) const;   // 3265 when missing; names without case
    TableDef operator[](int position) const { return Item(position); }
    TableDef operator[](const QString& name) const { return Item(name); }
    bool contains(const QString& name) const;
    void Refresh();
private:
    std::shared_ptr<detail::DatabaseImpl> m_db;
};

} // namespace db
