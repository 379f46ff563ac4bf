#pragma once
// Field and its collection. Handles: copying a Field shares the one field (as object references
// did); a default-constructed Field is Nothing.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "platform/db/dao.h"

namespace db {

namespace detail { struct FieldImpl; struct FieldsImpl; }

class Field {
public:
    Field();
    explicit Field(std::shared_ptr<detail::FieldImpl> impl);

    bool isNothing() const { return !m_impl; }

    // The value of the current row (or of the pending AddNew/Edit); Null is an invalid QVariant.
    // A field of a TableDef has no value (Null).
    QVariant Value() const;
    // Only between AddNew/Edit and Update; text longer than Size is refused with 3163 at once.
    void setValue(const QVariant& wert);

    QString Name() const;
    int Type() const;             // DataTypeEnum
    int Size() const;             // defined size of text, byte size of the others
    int Attributes() const;       // FieldAttributeEnum
    QString SourceTable() const;  // "" for computed columns
    QString SourceField() const;
    int OrdinalPosition() const;
    bool Required() const;
    QVariant DefaultValue() const;

    // Fields made by TableDef::CreateField, before Append, take these.
    void setType(int typ);
    void setSize(int groesse);
    void setAttributes(int attribute);
    void setDefaultValue(const QVariant& vorgabe);

    detail::FieldImpl* impl() const { return m_impl.get(); }

private:
    std::shared_ptr<detail::FieldImpl> m_impl;
};

// Fields of a recordset, a TableDef or an index. Names are matched without case; a recordset
// also answers "Table.Field". An unknown name or position throws 3265.
class FieldCollection {
public:
    FieldCollection();
    explicit FieldCollection(std::shared_ptr<detail::FieldsImpl> impl);

    int Count() const;
    Field Item(int position) const;
    Field Item(const QString& name) const;
    Field operator[](int position) const { return Item(position); }
    Field operator[](const QString& name) const { return Item(name); }
    bool contains(const QString& name) const;

    // TableDef fields only: adds the column to the table (ALTER TABLE ADD COLUMN).
    void Append(const Field& feld);
    void Refresh();

private:
    std::shared_ptr<detail::FieldsImpl> m_impl;
};

} // namespace db
