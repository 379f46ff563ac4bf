#include "mainwindow/befehle.h"

namespace hauptfenster {

namespace {

Befehl fenster(const char16_t* tool, int fn, const char16_t* verfahren, const char16_t* fensterName, int modus,
               const char16_t* teil)
{
    Befehl b;
    b.tool = QString::fromUtf16(tool);
    b.funktion = fn;
    b.art = Befehlsart::Fenster;
    b.ziel = QString::fromUtf16(verfahren);
    b.modus = modus;
    b.teil = QString::fromUtf16(teil);
    b.braucht = {QString::fromUtf16(fensterName)};
    return b;
}

Befehl dialog(const char16_t* tool, int fn, const char16_t* prozedur, int modus, bool alleSchliessen)
{
    Befehl b;
    b.tool = QString::fromUtf16(tool);
    b.funktion = fn;
    b.art = Befehlsart::Dialog;
    b.ziel = QString::fromUtf16(prozedur);
    b.modus = modus;
    b.alleSchliessen = alleSchliessen;
    b.braucht = {b.ziel};
    return b;
}

Befehl wartung(const char16_t* tool, int fn, QStringList braucht)
{
    Befehl b;
    b.tool = QString::fromUtf16(tool);
    b.funktion = fn;
    b.art = Befehlsart::Wartung;
    b.ziel = b.tool;
    b.alleSchliessen = true;
    b.braucht = std::move(braucht);
    return b;
}

Befehl intern(const char16_t* tool, QStringList braucht = {})
{
    Befehl b;
    b.tool = QString::fromUtf16(tool);
    b.art = Befehlsart::Intern;
    b.ziel = b.tool;
    b.braucht = std::move(braucht);
    return b;
}

std::vector<Befehl> aufbauen()
{
    const QString sichern = QStringLiteral("HauptdatenbankSchliessen");
    std::vector<Befehl> t = {
        // Work windows.
        fenster(u"BuchenBearbeiten", 1, u"Einzelfenster", u"Buchungsmaske", 0, u""),
        fenster(u"StammdatenKonten", 25, u"StammdatenLaden", u"StammMaske", 1, u"Konten"),
        fenster(u"StammdatenVorlagen", 28, u"StammdatenLaden", u"StammMaske", 3, u"Vorlagen"),
        fenster(u"OPPersonenkonten", 26, u"StammdatenLaden", u"StammMaske", 6, u"Personenkonto"),
        fenster(u"OPVorgang", 27, u"StammdatenLaden", u"StammMaske", 7, u"OP-Vorgang"),
        fenster(u"StammdatenMandantenAllgemein", 29, u"StammdatenLaden", u"StammMaske", 107, u"Mandant"),
        fenster(u"StammdatenGebäude", 24, u"Einzelfenster", u"Gebäude", 0, u""),
        fenster(u"AuswertenAbrechnung", 6, u"AbrechnungLaden", u"Abrechnung", 0, u"Jahresabrechnung"),
        fenster(u"AuswertenWirtschaftsplan", 7, u"AbrechnungLaden", u"Abrechnung", 1, u"Wirtschaftsplan"),
        fenster(u"AuswertenRücklagen", 8, u"AbrechnungLaden", u"Abrechnung", 2, u"Rücklage"),
        fenster(u"AuswertenWohnungsliste", 20, u"StammTabellenLaden", u"StammTabellen", 1301, u"Wohnungen"),
        fenster(u"AuswertenKontenplan", 21, u"StammTabellenLaden", u"StammTabellen", 401, u"Konten"),
        fenster(u"AuswertenVorlagenliste", 22, u"StammTabellenLaden", u"StammTabellen", 402, u"Vorlagen"),
        fenster(u"AuswertenJournal", 11, u"StammTabellenLaden", u"StammTabellen", 404, u"Journal-Liste"),
        fenster(u"AuswertenBWA", 12, u"StammTabellenLaden", u"StammTabellen", 705, u""),
        fenster(u"AuswertenSuSa", 13, u"StammTabellenLaden", u"StammTabellen", 706, u""),
        fenster(u"BuchenHochzählautomatik", 3, u"StammTabellenLaden", u"StammTabellen", 801, u"Hochzählautomatik"),
        fenster(u"BuchenDauerbuchungen", 2, u"StammTabellenLaden", u"StammTabellen", 802, u"Dauerbuchungen"),
        fenster(u"OPAdressenliste", 15, u"StammTabellenLaden", u"StammTabellen", 1103, u"Adressen"),
        fenster(u"OPSaldenlisten", 14, u"StammTabellenLaden", u"StammTabellen", 1104, u"OP-Salden"),
        fenster(u"OPListe", 17, u"StammTabellenLaden", u"StammTabellen", 1105, u"Vorgangs-Liste"),
        fenster(u"OPRechnungsbuch", 18, u"StammTabellenLaden", u"StammTabellen", 1106, u"OP-Rechnungsbuch"),
        fenster(u"OPMahnwesen", 16, u"StammTabellenLaden", u"StammTabellen", 1202, u"Mahnwesen"),
        fenster(u"OPZahlungsverkehr", 19, u"StammTabellenLaden", u"StammTabellen", 1203, u"Zahlungsverkehr"),
        // Mode 0: the default ledger sheet; mode 1: person accounts, no account preselected.
        fenster(u"AuswertenKontoblatt", 9, u"Einzelfenster", u"Kontoblatt", 0, u"Sach-"),
        fenster(u"OPKontoblatt", 10, u"Einzelfenster", u"Kontoblatt", 1, u"OP-"),
        fenster(u"AuswertenEA", 23, u"NeuesFenster", u"GrafikEA", 0, u""),
        // Dialogs and procedures of other subsystems.
        dialog(u"StammdatenMandanten-Wechsel", 30, u"MandantWechselForm", 0, true),
        dialog(u"AktiverMandant", 30, u"MandantWechselForm", 0, true),
        dialog(u"MandantSuchname", 30, u"MandantWechselForm", 0, true),
        dialog(u"StammdatenMandantNeu", 31, u"MandantWechselForm", 1, true),
        dialog(u"StammdatenMandantlöschen", 32, u"MandantWechselForm", 2, true),
        dialog(u"Buchungsjahr", 5, u"BuchungsjahrWechsel", 0, true),
        dialog(u"BuchenBuchungsjahr", 5, u"BuchungsjahrWechsel", 0, true),
        dialog(u"BuchenImport", 4, u"DatenImport", 0, true),
        dialog(u"Archiv", 42, u"Archivierung", 0, true),
        dialog(u"ErweitertesSicherheitskonzept", 41, u"Sicherheitskonzept", 0, true),
        dialog(u"OptionenAllgemeines", 35, u"OptionenAllgemeines", 0, false),
        dialog(u"OptionenDTAVerbindung", 38, u"ExterneDatenbank", 1, true),
        dialog(u"OptionenDatenlaufwerk", 36, u"DatenlaufwerkEinstellen", 0, true),
        dialog(u"OptionenWebupdate", 0, u"WebUpdateStarten", 0, true),
        dialog(u"StammdatenBuchungsjahrlöschen", 33, u"BuchungsjahrLoeschen", 0, true),
        dialog(u"ReparaturKomprimieren", 34, u"MandantKomprimieren", 0, true),
        dialog(u"ReparaturReorganisation", 34, u"BuchungsReorganisation", 0, true),
        // Sequences of the main window.
        wartung(u"OptionenExterneDatenbank", 37, {QStringLiteral("ExterneDatenbank"), QStringLiteral("VerbindungsdatenbankOeffnen")}),
        wartung(u"ReparaturGrundwerte", 34, {QStringLiteral("HauptdatenbankExecute"), QStringLiteral("MandantOeffnen")}),
        wartung(u"ReparaturReparieren", 34, {sichern, QStringLiteral("DatenbankReparierenKomprimieren"),
                                             QStringLiteral("HauptdatenbankOeffnen")}),
        wartung(u"ReparaturUmkopieren", 0, {QStringLiteral("MandantUmkopieren")}),
        wartung(u"OptionenDatensicherung", 39, {sichern, QStringLiteral("DatensicherungKomponente"),
                                                QStringLiteral("HauptdatenbankOeffnen"), QStringLiteral("MandantOeffnen")}),
        wartung(u"OptionenDatenrücksicherung", 40, {sichern, QStringLiteral("DatensicherungKomponente"),
                                                    QStringLiteral("HauptdatenbankOeffnen"), QStringLiteral("MandantOeffnen")}),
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
        intern(u"Hilfethemen", {QStringLiteral("HtmlHelp")}),
        intern(u"SucheninderHilfe", {QStringLiteral("HtmlHelp")}),
        intern(u"Direkthilfe", {QStringLiteral("HtmlHelp")}),
        intern(u"Infoüber"),
        intern(u"Ende"),
    };
    return t;
}

} // namespace

const std::vector<Befehl>& befehlstabelle()
{
    static const std::vector<Befehl> t = aufbauen();
    return t;
}

const Befehl* befehlZu(const QString& toolName)
{
    for (const Befehl& b : befehlstabelle())
        if (b.tool == toolName) return &b;
    return nullptr;
}

} // namespace hauptfenster
