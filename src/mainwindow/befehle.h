#pragma once
// The commands of the main window by tool name: what each one runs and the password function
// that guards it. The function number is taken from here only, never from a layout file, so
// an edited or replaced layout cannot lift the password of a command.

#include "mainwindow/umgebung.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace hauptfenster {

// A window or procedure a command needs, by its place in the environment: the name for the
// wiring list ("Buchung.BuchungsjahrWechsel"), the test whether it is wired.
struct Bedarf {
    QString name;
    bool (*da)(const Umgebung&) = nullptr;
};

enum class Befehlsart {
    Fenster,        // a work window: opened or brought to the front
    Dialog,         // a modal dialog or procedure of another subsystem
    Wartung,        // a maintenance sequence of the main window with its question
    Intern,         // look, windows, help and exit: built into the main window
};

struct Befehl {
    QString tool;
    int funktion = 0;          // 0 = no password
    Befehlsart art = Befehlsart::Intern;
    QString ziel;              // how a window is loaded, or the procedure's name
    int modus = 0;             // the window's mode or the dialog's ActArt
    QString teil;              // caption part for reuse; empty = no reuse (or any window of the name)
    bool alleSchliessen = false;
    QString fensterName;                         // work windows: the window's name
    FensterFabrik Fenster::*fabrik = nullptr;    // work windows: its maker
    void (*aufruf)(const Umgebung&, int modus) = nullptr;   // dialogs: the call
    std::vector<Bedarf> braucht;                 // windows and procedures that must be wired
};

// The command's requirements that are not wired in `u` (empty: every one is).
QStringList fehlend(const Befehl& b, const Umgebung& u);

const std::vector<Befehl>& befehlstabelle();
// nullptr when the name is no command (submenus, separators, "Hilfstext", "Datum").
const Befehl* befehlZu(const QString& toolName);

} // namespace hauptfenster
