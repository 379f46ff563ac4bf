#pragma once
// Per-function passwords of a client: stored as salted slow hashes in the client setting
// "FormStatus" + number formatted "00:"; function 0 guards the opening of the client.

#include <QString>
#include <functional>
#include <optional>

// The gate: true when function `nr` may run. Asks for the password when one is stored; refuses
// when the stored setting cannot be read.
bool FunktionPasswortPruefen(int nr);

// Stores the password of function `nr` (the options dialog); the empty text removes it.
// False when it could not be written.
bool FunktionPasswortSetzen(int nr, const QString& klartext);

// "FormStatus07:", "FormStatus100:".
QString PasswortSchluessel(int nr);

// The stored form: "pbkdf2-sha256$<iterations>$<salt>$<hash>" (Base64).
QString PasswortHash(const QString& klartext);
bool PasswortHashPruefen(const QString& gespeichert, const QString& eingabe);
bool istPasswortHash(const QString& gespeichert);
// The scrambling of older files (XOR with a fixed key); its own inverse.
QString PasswortVerwuerfeln(const QString& text);

// Asks the user for the password and returns what was typed. The program installs the dialog
// "passwort" (PasswortDialogVerwenden, core/window); tests install their own entry.
using PasswortAbfrage = std::function<QString()>;
void setPasswortAbfrage(PasswortAbfrage abfrage);
