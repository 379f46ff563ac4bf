#pragma once
// Program state for the whole run: folders, fonts, the program options of TORVALA.INI, locking
// mode and the database workspace.

#include <QDate>
#include <QString>
#include <QVariant>
#include <array>
#include <memory>

namespace db {
class Workspace;
}

// Each member carries the name of its key (umlauts written out).
struct ProgrammOptionenTyp {
    bool ChildState = false;
    bool ErweiterteBuchstabensuche = false;
    bool VariableFontGroesse = false;
    bool ReportdateiNichtAenderbar = false;
    bool LoeschsperreStammdaten = false;
    bool DruckKopienManuell = false;
    bool EingabefelderHervorheben = false;
    bool KontenSaldoForm = false;
    bool TabellenOhneZebramuster = false;
    std::array<bool, 11> BuchungsMaskeKopierfeld{};
    int VorlagenSpeicherung = 0;
    bool VorlageMitAusgkto = false;
    int EAFormat = 0;
    bool EASeitentausch = false;
    bool NeuEingabeFortsetzen = false;
    bool BuchungUStSeitePruefen = false;
    bool BuchungMinusBestandPruefen = false;
    bool BuchungstextAutoFuellohneVorlageneinsetzung = false;
    bool BuchungstextohneAutoFuell = false;
    bool VideoleisteOhneMerker = false;
    bool KontenSaldoAnzeige = false;
    bool AufAbPfeileVerwenden = false;
    bool AlleMandantenEinlesen = false;
    int MaximalZeilenSuchlisten = 0;
    float MaximalBreiteSuchlisten = 0.0f;   // share of the window width (the file holds percent)
    bool VorlagenEinsetzungMitLoeschung = false;
    bool VorlagenEinsetzungbeiFeldwechsel = false;
    bool AbrechnungenMehrfachAufrufbar = false;
    bool ErweitertesSicherheitskonzept = false;
    int SicherheitskopieTage = 0;
    bool EMailDruckMitDialog = false;
    bool IconHauptToolbarKlein = false;
    int IconHauptToolbarTextanzeige = 0;
    bool IconFensterToolbarKlein = false;
    int IconFensterToolbarTextanzeige = 0;
    bool ModaleFensterPositionen = false;
    bool ReportZielSpeichern = false;
    bool IconFensterBefehleEntfernbar = false;
    bool IconFensterLeisteSchliessbar = false;
    bool IconFensterFixierenAktuell = false;
    bool IconFensterFixierenKomplett = false;
    qint32 VideoleisteFarbeHintergrund = 0;
    qint32 VideoleisteFarbeText = 0;
};

// A font as the settings file gives it; windows make their QFont of it.
struct Schrift {
    QString Name;
    double Groesse = 0;   // points
    bool Fett = false;
    bool operator==(const Schrift&) const = default;
};

struct ProgrammZustand {
    QString ProgrammVerzeichnis;   // with a trailing separator
    QString GrafikVerzeichnis;
    QString DatenVerzeichnis;
    QString HilfeDatei;
    int VisualStylesAn = 0;
    Schrift ProgrammSchrift;
    Schrift SymbolleistenSchrift;
    QDate ReportAusgabeDatum;
    bool ExklusivOeffnen = false;
    int SatzsperreModus = 2;   // 2 pessimistic, 3 optimistic
    std::array<QString, 3> KontoartFilter;
    QString OPSollArten;
    QString OPHabenArten;
    QString OPSollArtenSQL;
    QString OPHabenArtenSQL;
    db::Workspace* Arbeitsbereich = nullptr;
    float LetzterBefehlZeitpunkt = 0;   // seconds since midnight of the last command
    ProgrammOptionenTyp ProgrammOptionen;
};

ProgrammZustand& programm();
void programmZuruecksetzen();

// Reads "Child State" and every key of section "AlleMandanten" into ProgrammOptionen, and the fonts.
void ProgrammOptionenLesen();
// An option by the name of its key ("VariableFontGröße", "Child State"); Null for an unknown key.
// MaximalBreiteSuchlisten is the share, not the percentage.
QVariant ProgrammOptionWert(const QString& schluessel);
bool ProgrammOptionSetzen(const QString& schluessel, const QVariant& wert);
// The fixed code lists and account-kind filters.
void FesteListenSetzen();
