#pragma once
// What the main window needs from the rest of the program: folders, settings file, program
// state and options, the password gate, the windows it opens and the commands of other
// subsystems. Start-up fills these in; until a window or command is registered, its tools
// stay disabled. Tests set them directly.

#include <QFont>
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class QWidget;

namespace hauptfenster {

// Names the main window uses.
// Windows (fenster, with the mode passed): "Buchungsmaske", "Gebäude", "StammMaske" (1, 3, 6, 7,
//   107), "StammTabellen" (list number), "Abrechnung" (0, 1, 2), "Kontoblatt" (0 the default ledger
//   sheet, 1 person accounts with no account preselected), "GrafikEA".
// Procedures (dienste, arguments in brackets, result where one is read):
//   "MandantWechselForm" (ActArt), "BuchungsjahrWechsel", "DatenImport", "Archivierung",
//   "Sicherheitskonzept", "OptionenAllgemeines", "ExterneDatenbank" (Daten 0/1),
//   "VerbindungsdatenbankOeffnen", "DatenlaufwerkEinstellen", "WebUpdateStarten",
//   "BuchungsjahrLoeschen", "MandantKomprimieren", "BuchungsReorganisation" (true, false),
//   "HauptdatenbankExecute" (Jet SQL, fail on error), "MandantOeffnen" (number) → bool,
//   "HauptdatenbankSchliessen", "HauptdatenbankOeffnen",
//   "DatenbankReparierenKomprimieren" (file name, repair, program folder, report),
//   "MandantUmkopieren", "DatensicherungKomponente" (the 21 arguments) → backup flag after the call,
//   "NaechstesFensterAktivieren", "SchriftAuswahlDialog" (name, points) → [name, points] or nothing,
//   "HtmlHelp" (help file, command, data), "DruckJobOeffnen", "DruckJobSchliessen".
// State (wert/wertSetzen): the options by their keys, "Child State", "ProgrammSchrift",
//   "SymbolleistenSchrift" (QFont), "AktuelleMandantNr", "DatenVerzeichnis",
//   "MandantenlisteVeraltet", "LetzterBefehlZeitpunkt".

// Creates a work window in the given mode (the window's `Daten`); the main window shows it
// as a child window. The widget's objectName is taken as the window name when it has none.
using FensterFabrik = std::function<QWidget*(int modus)>;
// A procedure of another subsystem, called with the Parts' arguments.
using Dienst = std::function<QVariant(const QVariantList& argumente)>;

struct Umgebung {
    QString programmVerzeichnis;   // with trailing separator
    QString grafikVerzeichnis;     // programmVerzeichnis + "Grafik/"
    QString hilfeDatei;

    // Settings file TORVALA.INI (section, key, default) and writing (section, key, value).
    std::function<QString(const QString&, const QString&, const QString&)> iniLesen;
    std::function<void(const QString&, const QString&, const QVariant&)> iniSchreiben;
    // While the returned object lives, iniSchreiben collects; its end writes the file once.
    std::function<std::shared_ptr<void>()> iniSammeln;

    // Program state and options by name ("IconHauptToolbarKlein", "Child State",
    // "ProgrammSchrift", "SymbolleistenSchrift", "AktuelleMandantNr", "DatenVerzeichnis" ...).
    std::function<QVariant(const QString&)> wert;
    std::function<void(const QString&, const QVariant&)> wertSetzen;

    // The per-function password gate; true = go on.
    std::function<bool(int funktion)> funktionPasswortPruefen;

    QHash<QString, FensterFabrik> fenster;
    QHash<QString, Dienst> dienste;

    bool hatDienst(const QString& name) const { return dienste.contains(name); }
    QVariant dienst(const QString& name, const QVariantList& argumente = {}) const;
};

// The one instance; reset() gives the defaults (in-memory settings, no windows, no commands).
Umgebung& umgebung();
void umgebungZuruecksetzen();

// Shortcuts for the state hooks.
QVariant wert(const QString& name);
void wertSetzen(const QString& name, const QVariant& v);
bool wahr(const QString& name);   // a Boolean option (also "-1"/"0" texts)

} // namespace hauptfenster
