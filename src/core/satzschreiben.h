#pragma once
// Writing a few fields of one stored row while other workstations work on the same client, as
// the windows do that write every change at once: the row is read again as it is stored, only
// the fields the user changed are set, and the client's record-locking mode applies. A write is
// made only to the row the window shows: when the row no longer holds what the window showed in
// the fields written or in its name (another workstation changed them, or moved another row's
// contents under the same key), nothing is written. A save so never puts back what another user
// stored, and never lands on a row the user did not see.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>

#include "platform/db/database.h"

// How a write ended. Nothing is written unless it is `geschrieben`:
//   fehlt     the row was deleted meanwhile;
//   gesperrt  another workstation holds the row (or the file's write lock), or changed the row
//             in the moment between its reading and its writing;
//   veraltet  the row no longer holds what the window showed: another workstation changed one
//             of the fields to be written or the row's name, or moved other contents into it.
// A window meets all three as the failed write of a step (no message) and then shows the row as
// it is stored, so that the user sees what happened and can change it again.
enum class Satzschreiben { geschrieben, fehlt, gesperrt, veraltet };

// Field name and value, in the order they are set.
using Feldwerte = QList<QPair<QString, QVariant>>;

// Whether a stored value is still the one a window showed. A window shows Null as it shows the
// empty text, 0 or False (as its own value has it); a Null the window kept itself matches only
// Null and the empty text. Numbers compare by value, texts exactly (case too).
bool WieGezeigt(const QVariant& gespeichert, const QVariant& gezeigt);

// Writes `werte` to the row of `tabelle` whose field `schluessel` holds `nr`, when the row as
// read under its edit still holds what `gezeigt` says the window showed. `gezeigt` names every
// field of `werte` (a field missing there is a fault of the caller: std::logic_error) and the
// row's name field. No fields to write: the row is only read and compared, nothing is written
// (`geschrieben` when it holds what was shown); neither: nothing is read. Every other engine
// error (a value the field refuses, a field the table lacks) is thrown, and nothing is written
// then either; no lock stays behind.
Satzschreiben FelderSchreiben(db::Database& d, const QString& tabelle, const QString& schluessel, qint64 nr, const Feldwerte& gezeigt,
                              const Feldwerte& werte);

// Deletes the row of `tabelle` whose field `schluessel` holds `nr`, when it still holds what
// `gezeigt` says the window showed of it (every field the window shows, so that a row changed or
// filled with other contents meanwhile is not taken), in one transaction; `abhaengige`, when
// given, deletes the rows that belong to it first, in the same transaction. The results are those
// of `FelderSchreiben`: nothing is deleted unless it is `geschrieben`. Every other engine error is
// thrown, and nothing is deleted then either.
Satzschreiben SatzLoeschen(db::Database& d, const QString& tabelle, const QString& schluessel, qint64 nr, const Feldwerte& gezeigt,
                           const std::function<void()>& abhaengige = {});

// Whether an engine error number means that another workstation stands in the way: the row or
// the file is held (3260, 3186), or the row was changed since it was read (3197).
bool VonAnderemArbeitsplatz(int nummer);
