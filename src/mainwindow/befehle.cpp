/*
 * Holds the fixed table that ties each tool name to what it runs. Four small builders, one per
 * kind of command, fill in the fields that kind uses and leave the others at their defaults;
 * aufbauen lists the rows through them. The table is built on first use and then only read. A
 * caller looks a command up with befehlZu, asks fehlend whether the environment supplies what it
 * needs, and then acts on its kind, factory or call.
 */
#include "mainwindow/befehle.h"

namespace hauptfenster {

namespace {

// Makes a requirement from two member pointers given as template arguments: the group inside
// Umgebung and the member inside that group. Each pair gets its own instantiation, so the test
// needs no captured state and fits the plain function pointer in Bedarf. BEDARF(kern,
// MandantOeffnen) yields the name "kern.MandantOeffnen" and a test that reads
// u.kern.MandantOeffnen. A member that does not exist fails to compile.
template <auto Gruppe, auto Mitglied>
Bedarf bedarf(const char* name)
{
    // The environment is passed in at the time of the test, so a member wired after the table was
    // built still counts as present.
    return {QString::fromUtf8(name), [](const Umgebung& u) { return bool((u.*Gruppe).*Mitglied); }};
}
// The name shown is the member's, so the list and the code cannot differ.
#define BEDARF(gruppe, mitglied) \
    bedarf<&Umgebung::gruppe, &decltype(Umgebung::gruppe)::mitglied>(#gruppe "." #mitglied)

// Describes a work window. The factory and the requirement must name the same member of Fenster:
// fehlend looks only at the requirement, while the window is made through the factory, so a
// mismatch would report the wrong thing as missing. One factory serves many tools, told apart by
// the mode; the StammTabellen rows, for example, differ in the list number, such as 401 or 1105.
// alleSchliessen stays false for these commands.
Befehl fenster(const char16_t* tool, int fn, const char16_t* verfahren, const char16_t* fensterName,
               FensterFabrik Fenster::*fabrik, Bedarf bedarf, int modus, const char16_t* teil)
{
    Befehl b;
    b.tool = QString::fromUtf16(tool);
    b.funktion = fn;
    b.art = Befehlsart::Fenster;
    b.ziel = QString::fromUtf16(verfahren);
    b.modus = modus;
    b.teil = QString::fromUtf16(teil);
    b.fensterName = QString::fromUtf16(fensterName);
    // A pointer to member, not a copy of the factory: it has to be applied to an environment's
    // fenster group, so the table itself holds no wiring.
    b.fabrik = fabrik;
    b.braucht = {std::move(bedarf)};
    return b;
}

// Describes a call into another subsystem. The call is a lambda without captures that receives the
// environment and the mode; rows whose procedure has no mode leave that argument unnamed and
// ignore it. The mode separates commands that share a procedure: MandantWechselForm gets 0 for
// changing, 1 for a new and 2 for a deleted client.
Befehl dialog(const char16_t* tool, int fn, Bedarf bedarf, void (*aufruf)(const Umgebung&, int), int modus,
              bool alleSchliessen)
{
    Befehl b;
    b.tool = QString::fromUtf16(tool);
    b.funktion = fn;
    b.art = Befehlsart::Dialog;
    // Keeps what follows the first dot, so "buchung.DatenImport" becomes "DatenImport". This has
    // to be read before the requirement is moved into the list below.
    b.ziel = bedarf.name.section(u'.', 1);
    b.modus = modus;
    b.alleSchliessen = alleSchliessen;
    b.aufruf = aufruf;
    b.braucht = {std::move(bedarf)};
    return b;
}

// Describes a maintenance sequence. It has neither factory nor call, so its tool name, repeated as
// the target, is what identifies the steps to run. It may need several members of different
// groups, and each of them must be listed here for fehlend to report it.
Befehl wartung(const char16_t* tool, int fn, std::vector<Bedarf> braucht)
{
    Befehl b;
    b.tool = QString::fromUtf16(tool);
    b.funktion = fn;
    b.art = Befehlsart::Wartung;
    b.ziel = b.tool;
    // Set for every maintenance command, without a parameter to choose otherwise.
    b.alleSchliessen = true;
    b.braucht = std::move(braucht);
    return b;
}

// The function number is not a parameter and stays 0, so a command built here carries no password.
// Most need nothing from the environment; the three help commands name their requirement.
Befehl intern(const char16_t* tool, std::vector<Bedarf> braucht = {})
{
    Befehl b;
    b.tool = QString::fromUtf16(tool);
    b.art = Befehlsart::Intern;
    b.ziel = b.tool;
    b.braucht = std::move(braucht);
    return b;
}

// Tool names must be unique, as the lookup stops at the first match, and must equal the names of
// the tools exactly, umlauts and spaces included. Several names may share one action:
// "Buchungsjahr" and "BuchenBuchungsjahr" make the same call under function 5, so both ask for the
// same password. A new alias has to repeat the number, or it would open the action without that
// protection. Rows with number 0, such as "OptionenWebupdate", run without a password.
std::vector<Befehl> aufbauen()
{
    std::vector<Befehl> t = {
        // Work windows.
        fenster(u"BuchenBearbeiten", 1, u"Einzelfenster", u"Buchungsmaske", &Fenster::Buchungsmaske, BEDARF(fenster, Buchungsmaske), 0, u""),
        fenster(u"StammdatenKonten", 25, u"StammdatenLaden", u"StammMaske", &Fenster::StammMaske, BEDARF(fenster, StammMaske), 1, u"Konten"),
        fenster(u"StammdatenVorlagen", 28, u"StammdatenLaden", u"StammMaske", &Fenster::StammMaske, BEDARF(fenster, StammMaske), 3, u"Vorlagen"),
        fenster(u"OPPersonenkonten", 26, u"StammdatenLaden", u"StammMaske", &Fenster::StammMaske, BEDARF(fenster, StammMaske), 6, u"Personenkonto"),
        fenster(u"OPVorgang", 27, u"StammdatenLaden", u"StammMaske", &Fenster::StammMaske, BEDARF(fenster, StammMaske), 7, u"OP-Vorgang"),
        fenster(u"StammdatenMandantenAllgemein", 29, u"StammdatenLaden", u"StammMaske", &Fenster::StammMaske, BEDARF(fenster, StammMaske), 107, u"Mandant"),
        fenster(u"StammdatenGebäude", 24, u"Einzelfenster", u"Gebäude", &Fenster::Gebaeude, BEDARF(fenster, Gebaeude), 0, u""),
        fenster(u"AuswertenAbrechnung", 6, u"AbrechnungLaden", u"Abrechnung", &Fenster::Abrechnung, BEDARF(fenster, Abrechnung), 0, u"Jahresabrechnung"),
        fenster(u"AuswertenWirtschaftsplan", 7, u"AbrechnungLaden", u"Abrechnung", &Fenster::Abrechnung, BEDARF(fenster, Abrechnung), 1, u"Wirtschaftsplan"),
        fenster(u"AuswertenRücklagen", 8, u"AbrechnungLaden", u"Abrechnung", &Fenster::Abrechnung, BEDARF(fenster, Abrechnung), 2, u"Rücklage"),
        fenster(u"AuswertenWohnungsliste", 20, u"StammTabellenLaden", u"StammTabellen", &Fenster::StammTabellen, BEDARF(fenster, StammTabellen), 1301, u"Wohnungen"),
        fenster(u"AuswertenKontenplan", 21, u"StammTabellenLaden", u"StammTabellen", &Fenster::StammTabellen, BEDARF(fenster, StammTabellen), 401, u"Konten"),
        fenster(u"AuswertenVorlagenliste", 22, u"StammTabellenLaden", u"StammTabellen", &Fenster::StammTabellen, BEDARF(fenster, StammTabellen), 402, u"Vorlagen"),
        fenster(u"AuswertenJournal", 11, u"StammTabellenLaden", u"StammTabellen", &Fenster::StammTabellen, BEDARF(fenster, StammTabellen), 404, u"Journal-Liste"),
        fenster(u"AuswertenBWA", 12, u"StammTabellenLaden", u"StammTabellen", &Fenster::StammTabellen, BEDARF(fenster, StammTabellen), 705, u""),
        fenster(u"AuswertenSuSa", 13, u"StammTabellenLaden", u"StammTabellen", &Fenster::StammTabellen, BEDARF(fenster, StammTabellen), 706, u""),
        fenster(u"BuchenHochzählautomatik", 3, u"StammTabellenLaden", u"StammTabellen", &Fenster::StammTabellen, BEDARF(fenster, StammTabellen), 801, u"Hochzählautomatik"),
        fenster(u"BuchenDauerbuchungen", 2, u"StammTabellenLaden", u"StammTabellen", &Fenster::StammTabellen, BEDARF(fenster, StammTabellen), 802, u"Dauerbuchungen"),
        fenster(u"OPAdressenliste", 15, u"StammTabellenLaden", u"StammTabellen", &Fenster::StammTabellen, BEDARF(fenster, StammTabellen), 1103, u"Adressen"),
        fenster(u"OPSaldenlisten", 14, u"StammTabellenLaden", u"StammTabellen", &Fenster::StammTabellen, BEDARF(fenster, StammTabellen), 1104, u"OP-Salden"),
        fenster(u"OPListe", 17, u"StammTabellenLaden", u"StammTabellen", &Fenster::StammTabellen, BEDARF(fenster, StammTabellen), 1105, u"Vorgangs-Liste"),
        fenster(u"OPRechnungsbuch", 18, u"StammTabellenLaden", u"StammTabellen", &Fenster::StammTabellen, BEDARF(fenster, StammTabellen), 1106, u"OP-Rechnungsbuch"),
        fenster(u"OPMahnwesen", 16, u"StammTabellenLaden", u"StammTabellen", &Fenster::StammTabellen, BEDARF(fenster, StammTabellen), 1202, u"Mahnwesen"),
        fenster(u"OPZahlungsverkehr", 19, u"StammTabellenLaden", u"StammTabellen", &Fenster::StammTabellen, BEDARF(fenster, StammTabellen), 1203, u"Zahlungsverkehr"),
        // Mode 0: the default ledger sheet; mode 1: person accounts, no account preselected.
        fenster(u"AuswertenKontoblatt", 9, u"Einzelfenster", u"Kontoblatt", &Fenster::Kontoblatt, BEDARF(fenster, Kontoblatt), 0, u"Sach-"),
        fenster(u"OPKontoblatt", 10, u"Einzelfenster", u"Kontoblatt", &Fenster::Kontoblatt, BEDARF(fenster, Kontoblatt), 1, u"OP-"),
        fenster(u"AuswertenEA", 23, u"NeuesFenster", u"GrafikEA", &Fenster::GrafikEA, BEDARF(fenster, GrafikEA), 0, u""),
        // Dialogs and procedures of other subsystems.
        dialog(u"StammdatenMandanten-Wechsel", 30, BEDARF(mandanten, MandantWechselForm),
               [](const Umgebung& u, int m) { u.mandanten.MandantWechselForm(m); }, 0, true),
        dialog(u"AktiverMandant", 30, BEDARF(mandanten, MandantWechselForm),
               [](const Umgebung& u, int m) { u.mandanten.MandantWechselForm(m); }, 0, true),
        dialog(u"MandantSuchname", 30, BEDARF(mandanten, MandantWechselForm),
               [](const Umgebung& u, int m) { u.mandanten.MandantWechselForm(m); }, 0, true),
        dialog(u"StammdatenMandantNeu", 31, BEDARF(mandanten, MandantWechselForm),
               [](const Umgebung& u, int m) { u.mandanten.MandantWechselForm(m); }, 1, true),
        dialog(u"StammdatenMandantlöschen", 32, BEDARF(mandanten, MandantWechselForm),
               [](const Umgebung& u, int m) { u.mandanten.MandantWechselForm(m); }, 2, true),
        dialog(u"Buchungsjahr", 5, BEDARF(buchung, BuchungsjahrWechsel),
               [](const Umgebung& u, int) { u.buchung.BuchungsjahrWechsel(); }, 0, true),
        dialog(u"BuchenBuchungsjahr", 5, BEDARF(buchung, BuchungsjahrWechsel),
               [](const Umgebung& u, int) { u.buchung.BuchungsjahrWechsel(); }, 0, true),
        dialog(u"BuchenImport", 4, BEDARF(buchung, DatenImport),
               [](const Umgebung& u, int) { u.buchung.DatenImport(); }, 0, true),
        dialog(u"Archiv", 42, BEDARF(optionen, Archivierung),
               [](const Umgebung& u, int) { u.optionen.Archivierung(); }, 0, true),
        dialog(u"ErweitertesSicherheitskonzept", 41, BEDARF(optionen, Sicherheitskonzept),
               [](const Umgebung& u, int) { u.optionen.Sicherheitskonzept(); }, 0, true),
        dialog(u"OptionenAllgemeines", 35, BEDARF(optionen, OptionenAllgemeines),
               [](const Umgebung& u, int) { u.optionen.OptionenAllgemeines(); }, 0, false),
        dialog(u"OptionenDTAVerbindung", 38, BEDARF(optionen, ExterneDatenbank),
               [](const Umgebung& u, int m) { u.optionen.ExterneDatenbank(m); }, 1, true),
        dialog(u"OptionenDatenlaufwerk", 36, BEDARF(kern, DatenlaufwerkEinstellen),
               [](const Umgebung& u, int) { u.kern.DatenlaufwerkEinstellen(); }, 0, true),
        dialog(u"OptionenWebupdate", 0, BEDARF(optionen, WebUpdateStarten),
               [](const Umgebung& u, int) { u.optionen.WebUpdateStarten(); }, 0, true),
        dialog(u"StammdatenBuchungsjahrlöschen", 33, BEDARF(buchung, BuchungsjahrLoeschen),
               [](const Umgebung& u, int) { u.buchung.BuchungsjahrLoeschen(); }, 0, true),
        dialog(u"ReparaturKomprimieren", 34, BEDARF(mandanten, MandantKomprimieren),
               [](const Umgebung& u, int) { u.mandanten.MandantKomprimieren(); }, 0, true),
        dialog(u"ReparaturReorganisation", 34, BEDARF(buchung, BuchungsReorganisation),
               [](const Umgebung& u, int) { u.buchung.BuchungsReorganisation(true, false); }, 0, true),
        // Sequences of the main window.
        wartung(u"OptionenExterneDatenbank", 37, {BEDARF(optionen, ExterneDatenbank), BEDARF(kern, VerbindungsdatenbankOeffnen)}),
        wartung(u"ReparaturGrundwerte", 34, {BEDARF(kern, HauptdatenbankExecute), BEDARF(kern, MandantOeffnen)}),
        wartung(u"ReparaturReparieren", 34, {BEDARF(kern, HauptdatenbankSchliessen), BEDARF(kern, DatenbankReparierenKomprimieren),
                                             BEDARF(kern, HauptdatenbankOeffnen)}),
        wartung(u"ReparaturUmkopieren", 0, {BEDARF(mandanten, MandantUmkopieren)}),
        wartung(u"OptionenDatensicherung", 39, {BEDARF(kern, HauptdatenbankSchliessen), BEDARF(optionen, DatensicherungKomponente),
                                                BEDARF(kern, HauptdatenbankOeffnen), BEDARF(kern, MandantOeffnen)}),
        wartung(u"OptionenDatenrücksicherung", 40, {BEDARF(kern, HauptdatenbankSchliessen), BEDARF(optionen, DatensicherungKomponente),
                                                    BEDARF(kern, HauptdatenbankOeffnen), BEDARF(kern, MandantOeffnen)}),
        // Look, windows, help and exit.
        intern(u"Schriftart"),
        intern(u"Nächstes Fenster"),
        intern(u"mpklein"),
        intern(u"mpgross"),
        intern(u"mpTextaus"),
        intern(u"mpTextlinks"),
        intern(u"mpTextrechts"),
        intern(u"mpTextoben"),
        intern(u"mpTextunten"),
        intern(u"mTextanpassen"),
        intern(u"OptionenMenupersonalisiert"),
        intern(u"OptionenMenuanpassen"),
        intern(u"miÜberlappend"),
        intern(u"miUntereinander"),
        intern(u"miNebeneinander"),
        intern(u"miSymboleanordnen"),
        intern(u"miAlleschließen"),
        intern(u"Hilfethemen", {BEDARF(plattform, HtmlHelp)}),
        intern(u"SucheninderHilfe", {BEDARF(plattform, HtmlHelp)}),
        intern(u"Direkthilfe", {BEDARF(plattform, HtmlHelp)}),
        intern(u"Infoüber"),
        intern(u"Ende"),
    };
    return t;
}

} // namespace

// The static local is filled on the first call, and C++ guarantees that this happens once even
// with several threads. The vector is const afterwards, so references and pointers to its rows
// stay valid until the program ends.
const std::vector<Befehl>& befehlstabelle()
{
    static const std::vector<Befehl> t = aufbauen();
    return t;
}

// Compares the whole name, case included, in table order. The pointer refers into the table and
// must not be deleted; callers have to test it for null.
const Befehl* befehlZu(const QString& toolName)
{
    for (const Befehl& b : befehlstabelle())
        if (b.tool == toolName) return &b;
    return nullptr;
}

} // namespace hauptfenster

namespace hauptfenster {

// Reports every gap rather than stopping at the first, in the order the row lists them. If only
// the kern members of "OptionenDatensicherung" are wired, the result is the single name
// "optionen.DatensicherungKomponente". A command without requirements gives an empty list.
QStringList fehlend(const Befehl& b, const Umgebung& u)
{
    QStringList l;
    // The test pointer is called unchecked, so a requirement must come from bedarf or set da
    // itself.
    for (const Bedarf& n : b.braucht)
        if (!n.da(u)) l << n.name;
    return l;
}

} // namespace hauptfenster
