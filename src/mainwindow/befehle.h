#pragma once
// The commands of the main window by tool name: what each one runs and the password function
// that guards it. The function number is taken from here only, never from a layout file, so
// an edited or replaced layout cannot lift the password of a command.

#include <QString>
#include <QStringList>
#include <vector>

namespace hauptfenster {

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
    QString ziel;              // window name or procedure name
    int modus = 0;             // the window's mode or the dialog's ActArt
    QString teil;              // caption part for reuse; empty = no reuse (or any window of the name)
    bool alleSchliessen = false;
    QStringList braucht;       // windows and procedures that must be registered
};

const std::vector<Befehl>& befehlstabelle();
// nullptr when the name is no command (submenus, separators, "Hilfstext", "Datum").
const Befehl* befehlZu(const QString& toolName);

} // namespace hauptfenster
