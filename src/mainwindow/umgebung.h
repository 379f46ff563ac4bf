#pragma once
// What the main window needs from the rest of the program: folders, settings file, program
// state and options, the password gate, the windows it opens and the procedures of other
// subsystems. src/app fills these in; tests set them directly.

#include <QFont>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QWidget;

namespace hauptfenster {

// Creates a work window in the given mode (the window's `Daten`); the main window shows it
// as a child window. The widget's objectName is taken as the window name when it has none.
using FensterFabrik = std::function<QWidget*(int modus)>;

// What the main window needs of the other subsystems, one group per providing subsystem. The
// program wires them in src/app; until a member is set, the tools that need it stay disabled
// (the wiring test lists which and why).

// The work windows, by the mode passed: StammMaske 1, 3, 6, 7, 107; StammTabellen the list
// number; Abrechnung 0, 1, 2; Kontoblatt 0 the default ledger sheet, 1 person accounts with no
// account preselected.
struct Fenster {
    FensterFabrik Buchungsmaske;
    FensterFabrik Gebaeude;
    FensterFabrik StammMaske;
    FensterFabrik StammTabellen;
    FensterFabrik Abrechnung;
    FensterFabrik Kontoblatt;
    FensterFabrik GrafikEA;
};

// Start-up and the client database (core).
struct KernDienste {
    std::function<bool(int nr)> MandantOeffnen;
    std::function<bool()> HauptdatenbankOeffnen;
    std::function<void()> HauptdatenbankSchliessen;
    std::function<void()> VerbindungsdatenbankOeffnen;
    std::function<bool(const QString& datei, bool reparieren, bool programmOrdner, bool bericht)>
        DatenbankReparierenKomprimieren;
    // Jet SQL on the client database; throws on failure.
    std::function<void(const QString& sql, bool failOnError)> HauptdatenbankExecute;
    std::function<void()> DatenlaufwerkEinstellen;
};

// The booking year and the bookings (posting).
struct BuchungsDienste {
    std::function<void()> BuchungsjahrWechsel;
    std::function<void()> BuchungsjahrLoeschen;
    std::function<void(bool, bool)> BuchungsReorganisation;
    std::function<void()> DatenImport;
};

// The clients (client window, copying and compaction).
struct MandantenDienste {
    std::function<void(int ActArt)> MandantWechselForm;
    std::function<void()> MandantKomprimieren;
    std::function<void()> MandantUmkopieren;
};

// What the backup component is given.
struct Datensicherungsauftrag {
    QString datenVerzeichnis, programmVerzeichnis;
    bool sichern = true;
    QString titel, mandantDatei, dateisatz;
    QFont schrift;
    QString symbol;
    int mandantNr = 0;
    QString name, iniDatei, iniAnwendung, iniAbschnitt;
    float hoehe = 0, breite = 0, links = 0, oben = 0;   // twips of the main window
    bool modaleFensterPositionen = false;
    QString hilfeDatei;
    int hilfeKontext = 0;
    bool variableFontGroesse = false;
    QStringList ersetzt;   // answered: the files a restore put in place
};

// Options, security, archive, external database, update and backup dialogs.
struct OptionenDienste {
    std::function<void()> OptionenAllgemeines;
    std::function<void()> Sicherheitskonzept;
    std::function<void()> Archivierung;
    std::function<void(int Daten)> ExterneDatenbank;
    std::function<void()> WebUpdateStarten;
    // Returns the backup flag after the call (the component may turn a backup into a restore).
    std::function<bool(Datensicherungsauftrag&)> DatensicherungKomponente;
};

// Help, print job, font chooser and window order (platform).
struct PlattformDienste {
    std::function<void(const QString& datei, int befehl, int daten)> HtmlHelp;
    std::function<void()> DruckJobOeffnen;
    std::function<void()> DruckJobSchliessen;
    // Name and points chosen; nothing when cancelled.
    std::function<std::optional<std::pair<QString, int>>(const QString& name, int punkte)> SchriftAuswahlDialog;
    std::function<void()> NaechstesFensterAktivieren;
};

struct Umgebung {
    QString programmVerzeichnis;   // with trailing separator
    QString grafikVerzeichnis;     // programmVerzeichnis + "Grafik/"
    QString hilfeDatei;

    // Settings file TORVALA.INI (section, key, default) and writing (section, key, value).
    std::function<QString(const QString&, const QString&, const QString&)> iniLesen;
    std::function<void(const QString&, const QString&, const QVariant&)> iniSchreiben;
    // While the returned object lives, iniSchreiben collects; its end writes the file once.
    std::function<std::shared_ptr<void>()> iniSammeln;

    // The program options by their keys ("IconHauptToolbarKlein", "Child State" …) and the
    // program state the main window reads and writes: "ProgrammSchrift", "SymbolleistenSchrift"
    // (QFont), "AktuelleMandantNr", "DatenVerzeichnis", "MandantenlisteVeraltet",
    // "LetzterBefehlZeitpunkt".
    std::function<QVariant(const QString&)> wert;
    std::function<void(const QString&, const QVariant&)> wertSetzen;

    // The per-function password gate; true = go on.
    std::function<bool(int funktion)> funktionPasswortPruefen;

    Fenster fenster;
    KernDienste kern;
    BuchungsDienste buchung;
    MandantenDienste mandanten;
    OptionenDienste optionen;
    PlattformDienste plattform;
};

// The one instance; reset() gives the defaults (in-memory settings, no windows, no commands).
Umgebung& umgebung();
void umgebungZuruecksetzen();

// Shortcuts for the state hooks.
QVariant wert(const QString& name);
void wertSetzen(const QString& name, const QVariant& v);
bool wahr(const QString& name);   // a Boolean option (also "-1"/"0" texts)

} // namespace hauptfenster
