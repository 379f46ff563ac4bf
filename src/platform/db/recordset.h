#pragma once
// Recordset: table cursor (dbOpenTable, with Index + Seek), dynaset, snapshot and forward-only.
//
// Ownership: Recordset is a handle. Copies share one cursor (as `Set a = b` did); Clone() makes
// a second cursor over the same rows with its own position. The cursor keeps its Database alive.
// A default-constructed Recordset is Nothing.
//
// Rows are fetched as they are read: a dynaset keeps only the keys of the rows it has passed and
// reads a row again by its key when it becomes current, so other users' changes to those rows are
// seen (a row deleted meanwhile answers 3167). A snapshot over a plain SELECT is kept the same way
// but cannot be changed; grouped, DISTINCT and UNION results are kept as read. A table cursor
// keeps no rows at all: each move asks the index for the next key. Bookmarks are opaque byte
// arrays, valid for the cursor and its clones.
//
// Until a dynaset has read to its end, its connection keeps reading the state of the file as it
// was when the dynaset started; any write, BeginTrans or Rollback first reads the keys to the end.
//
// EOF/BOF are Eof()/Bof(): <cstdio> reserves the name EOF as a macro.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <type_traits>

#include "platform/db/dao.h"
#include "platform/db/field.h"

namespace db {

namespace detail {
struct RecordsetImpl;
template <typename T>
QVariant alsVariant(const T& v)
{
    if constexpr (std::is_convertible_v<T, QString> && !std::is_same_v<T, QVariant>) return QVariant(QString(v));
    else if constexpr (std::is_same_v<T, QVariant>) return v;
    else return QVariant::fromValue(v);
}
} // namespace detail

class Recordset {
public:
    Recordset();
    explicit Recordset(std::shared_ptr<detail::RecordsetImpl> impl);

    bool isNothing() const { return !m_impl; }
    explicit operator bool() const { return m_impl != nullptr; }
    bool operator==(const Recordset& o) const { return m_impl == o.m_impl; }

    // --- fields -------------------------------------------------------------------------------
    FieldCollection Fields() const;
    Field Fields(int position) const;
    Field Fields(const QString& name) const;   // also "Table.Field"
    // rs("Name") as the default member did.
    Field operator()(const QString& name) const { return Fields(name); }
    Field operator()(int position) const { return Fields(position); }

    // --- position -----------------------------------------------------------------------------
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(int zeilen);
    bool Eof() const;
    bool Bof() const;
    // Rows passed so far; exact after MoveLast. A table cursor knows it at once.
    int RecordCount() const;
    // 0-based; -1 without a current row. Setting it moves there.
    int AbsolutePosition() const;
    void setAbsolutePosition(int position);
    QByteArray Bookmark() const;               // 3021 without a current row
    void setBookmark(const QByteArray& lesezeichen);  // 3159 for a foreign bookmark
    bool Bookmarkable() const;

    // --- finding ------------------------------------------------------------------------------
    // Criteria in the Jet dialect, as a WHERE clause without the word: "[Suchname] LIKE 'br*'".
    // Without a match the position stays and NoMatch is true.
    void FindFirst(const QString& kriterien);
    void FindLast(const QString& kriterien);
    void FindNext(const QString& kriterien);
    void FindPrevious(const QString& kriterien);
    bool NoMatch() const;

    // Table cursors: the current index by name ("PrimaryKey", "Buchen"); "" is the table order.
    QString Index() const;
    void setIndex(const QString& indexName);
    // Comparison "=", "<", "<=", ">", ">="; keys in the index's field order, fewer than its fields
    // allowed. Afterwards the cursor moves on in index order.
    void Seek(const QString& vergleich, const QVariantList& schluessel);
    template <typename... T>
    void Seek(const QString& vergleich, const T&... schluessel)
    {
        Seek(vergleich, QVariantList{detail::alsVariant(schluessel)...});
    }

    // --- changing -----------------------------------------------------------------------------
    void AddNew();
    void Edit();           // pessimistic locking takes the row's lock here (3260 when held)
    void Update();         // 3020 without AddNew/Edit; 3022, 3163, 3197 …
    void CancelUpdate();
    void Delete();
    int EditMode() const;  // EditModeEnum
    QByteArray LastModified() const;
    bool Updatable() const;
    bool LockEdits() const;          // true: pessimistic
    void setLockEdits(bool pessimistisch);

    // --- whole recordset ----------------------------------------------------------------------
    Recordset Clone() const;
    void Requery();
    void Close();
    int Type() const;      // RecordsetTypeEnum
    QString Name() const;  // the source as given

    detail::RecordsetImpl* impl() const { return m_impl.get(); }

private:
    std::shared_ptr<detail::RecordsetImpl> m_impl;
};

} // namespace db
