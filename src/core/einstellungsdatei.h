#pragma once
// The settings file TORVALA.INI of the program folder, and the small path and range helpers of
// the start-up.

#include <QString>
#include <QVariant>

// Full path of TORVALA.INI. Until the start-up sets it (to ProgrammVerzeichnis & "TORVALA.INI")
// it is TORVALA.INI in the folder of the executable.
QString TorvalaIniPfad();
void setTorvalaIniPfad(const QString& datei);

// `AppName` is accepted and ignored. A missing key gives `Vorgabe`, a key present with an empty
// value gives ""; values are trimmed and cut to 1023 characters.
QString INILesen(const QString& AppName, const QString& Abschnitt, const QString& Schluessel, const QString& Vorgabe);

// Writes the text form of `Wert` (truth values as "-1" and "0"); the outcome of the write is not
// reported. Null throws vb::Laufzeitfehler 94 and writes nothing.
void INISchreiben(const QString& AppName, const QString& Abschnitt, const QString& Schluessel, const QVariant& Wert);

// While one lives, INISchreiben only collects its keys; when the last one ends they are written
// in one save of the file. INILesen writes what was collected before it reads.
class INISammlung {
public:
    INISammlung();
    ~INISammlung();
    INISammlung(const INISammlung&) = delete;
    INISammlung& operator=(const INISammlung&) = delete;
};

// `Vorgabe` when `Wert` lies outside Min..Max (bounds inside), else `Wert`.
int WertImBereich(int Wert, int Min, int Max, int Vorgabe);

// The path with a folder separator at its end: unchanged when it ends in "\" or "/", else the
// separator the path already uses is appended (the platform's own when it has none).
QString PfadMitBackslash(const QString& Pfad);

// The part behind the last "\" or "/"; empty when there is none or the path ends in one.
QString DateinameVon(const QString& Pfad);
