#pragma once
// The client database's structure: running the Jet scripts under data/ (the sample database is
// built from them) and the one upgrade the program makes to an existing client file.
#include <QString>
#include <QStringList>

namespace db { class Database; }

// The statements of a script, in order: split at ";" outside quotes and brackets, "--" comments
// and empty statements dropped.
QStringList SkriptAnweisungen(const QString& skript);

// Runs every statement of a UTF-8 script file with fail-on-error. Throws db::Fehler of the
// failing statement, its description extended by the statement's number and text, so that a
// broken script names the line to fix.
void SkriptAusfuehren(db::Database& datenbank, const QString& datei);

// Upgrade on every opening, before the table cursors are opened: appends the Boolean fields
// UStAusweisung to Personenkonten and MehrhausAnlage to Abrechnungspositionen where they are
// missing (a name in another case counts as present). Errors are passed over; the table is
// then used without the field.
void SchemaAktualisieren(db::Database& datenbank);
