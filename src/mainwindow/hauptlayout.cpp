/*
 * Holds the designed menus, toolbars and status line of the main window as text tables and builds
 * them in a toolbar control. hauptLayoutAufbauen empties the control, creates the bands of kBands
 * with their tools, and then fills the customise list from kBefehle. The second pass depends on
 * the first, because it copies ID, function number and tip from the band tool of the same name.
 * Rows of both tables go through felder, which splits them at the bar character and fills up
 * missing fields. The tool name is what ties a command's several appearances together.
 */
#include "mainwindow/hauptlayout.h"

#include "platform/toolbar/activebar.h"

namespace hauptfenster {

using namespace toolbar;

namespace {

// One band: its name, caption, kind, then its tools as
// "name|caption|ID|function|icon key|tip text|sub-band".
struct BandEntwurf {
    // The key by which other code finds the band and by which a tool's last field opens it as a
    // sub-menu. As a tool stores this name as text, a band may stand later in the table than the
    // tool that opens it, as "Auswerten" does.
    const char16_t* name;
    // Shown text, free to change without touching lookups, which go by name. TexteAendern offers
    // the captions of the ddBTNormal bands to the user.
    const char16_t* caption;
    // Decides more than the kind of band: tools and flags of ddBTNormal bands are set up
    // differently in hauptLayoutAufbauen, and the main window applies text position and small
    // pictures to that kind alone.
    int typ;
    // The row order matters beyond the look. MDIForm_Load inserts further commands by index into
    // "Optionen", "Reparatur" and "Stammdaten", and the marks in "mpAnpassenText" and
    // "mpAnpassenGröße" are set by index, so moving rows there shifts or breaks those places.
    std::initializer_list<const char16_t*> tools;
};

// A row reads like this: "Stammdaten|&Stammdaten|400|0|||Stammdaten" is tool 400 without function
// number, icon or tip, and it opens the band "Stammdaten". A command may stand in several bands
// with its own caption, as "StammdatenKonten" does, but should keep its name, since the name finds
// its entry in the command table. No field can contain the bar character itself. The IDs 1100 to
// 1104 in "mpAnpassenText" are counted on by Textposition, which subtracts 1100.
const BandEntwurf kBands[] = {
    {u"Menu Bar", u"Hauptmenü", ddBTMenuBar, {
        u"Buchen|&Buchen|100|0|||Buchen",
        u"Auswerten|&Auswerten|200|0|||Auswerten",
        u"Stammdaten|&Stammdaten|400|0|||Stammdaten",
        u"Optionen|&Optionen|600|0|||Optionen",
        u"Fenster|Fenster|700|0|||Fenster",
        u"mi?|?|700|0|||mi?",
    }},
    {u"Buchen", u"&Datei", ddBTPopup, {
        u"BuchenBearbeiten|Bearbeiten|110|1|BuchenMaske|Buchungen in Maskenform bearbeiten|",
        u"miSeparator||17|0|||",
        u"BuchenDauerbuchungen|Dauerbuchungen|120|2||Dauerbuchungen anhand von speziellen Buchungsvorlagen|",
        u"BuchenHochzählautomatik|Hochzählautomatik|130|3||Beleg-Nr für vorhandene Buchungen im Nachhinein hochzählen|",
        u"BuchenImport|Daten&import|140|4|Import|Datenimport in diversen Formaten|",
        u"miSeparator||18|0|||",
        u"BuchenBuchungsjahr|Buchungs&jahr einstellen|150|5||Das aktuelle Buchungsjahr einstellen|",
        u"miSeparator||19|0|||",
        u"Ende|&Ende|199|0|Ende|Programm beenden|",
    }},
    {u"Reparatur", u"&Reparatur", ddBTPopup, {
        u"ReparaturKomprimieren|&Datenbank komprimieren/reparieren|520|34||Die aktive Mandanten-Datenbank komprimieren bzw. reparieren|",
        u"ReparaturReorganisation|&Buchungs-Reorganisation|520|34||Buchungs-Reorganisation (komplette Neuverbuchung der vorhandenen Buchungen)|",
        u"miSeparator||28|0|||",
        u"ReparaturGrundwerte|&Grundwerte einstellen|520|34||Diverse mandantenbezogene Einstellungen auf Grundwerte zurücksetzen|",
        u"ReparaturReparieren|&Alle Datenbanken reparieren|520|34||Alle vorhandenen Mandanten-Datenbanken versuchen zu reparieren|",
    }},
    {u"Stammdaten", u"&Stammdaten", ddBTPopup, {
        u"StammdatenGebäude|&Gebäude|410|24|Haus|Gebäudedaten mit Wohnungen bearbeiten|",
        u"StammdatenKonten|&Konten|420|25|Konten|Sachkonten bearbeiten (Neu / Ändern / Löschen)|",
        u"OPPersonenkonten|&Personenkonten (Adressen)|430|26|Adressen|Personenkonten bearbeiten (Neu / Ändern / Löschen)|",
        u"OPVorgang|&OP-Vorgänge|450|27|OPVorgang|OP-Vorgänge bearbeiten|",
        u"StammdatenVorlagen|&Vorlagen|460|28|Vorlagen|Buchungsvorlagen bearbeiten (Neu / Ändern / Löschen)|",
        u"miSeparator||29|0|||",
        u"StammdatenMandantenAllgemein|&Mandanten Allgemeine Angaben|470|29||Allgemeine Mandanten-Angaben bearbeiten (Anschrift, Steuer-Nr etc.)|",
        u"StammdatenMandanten-Wechsel|Mandanten-&Wechsel|480|30|Mandant|Aktiven Mandanten wechseln|",
        u"StammdatenMandantNeu|&Neuen Mandanten anlegen|490|31||Neuen Mandanten anlegen|",
        u"StammdatenMandantlöschen|Mandanten &Löschen|500|32||Vorhandenen Mandanten löschen|",
        u"StammdatenBuchungsjahrlöschen|Buchungsjahr löschen|510|33||Ein komplettes Buchungsjahr für den aktiven Mandanten löschen|",
        u"miSeparator||30|0|||",
        u"StammdatenReparatur|&Reparatur|520|0|Reparatur|Reparatur-Funktionen|Reparatur",
    }},
    {u"Optionen", u"&Optionen", ddBTPopup, {
        u"OptionenAllgemeines|&Allgemeines|610|35|Optionen|Allgemeine Einstellungen vornehmen|",
        u"miSeparator||25|0|||",
        u"OptionenDatenlaufwerk|&Datenlaufwerk|620|36|Datenlaufwerk|Einstellung des zu verwendenden Ordners für den Mandaten-Zugriff|",
        u"OptionenExterneDatenbank|Externe Datenbank einstellen|630|37|Datenlaufwerk|Externe Datenbank für den alternativen Kontenzugriff einstellen (QX-Buch / QX-Kasse)|",
        u"OptionenDTAVerbindung|Verbindung zu QX-DTA einstellen|640|38|Datenlaufwerk|Verbindung zu QX-DTA einstellen|",
        u"miSeparator||26|0|||",
        u"OptionenDatensicherung|&Datensicherung|650|39|Sichern|Datensicherung|",
        u"OptionenDatenrücksicherung|Datenr&ücksicherung|660|40|Rücksichern|Datenrücksicherung|",
        u"miSeparator||27|0||Trennlinie|",
        u"OptionenMenupersonalisiert|Reduziertes Menüsystem|680|0||Schaltet zwischen vollständigen u. personalisierten(reduzierten) Menüs um|",
        u"OptionenMenuanpassen|Menüsystem anpassen|690|0||Menüsystem anpassen|",
        u"OptionenWebupdate|Update im Web suchen|695|0||Sucht nach Updates im Web|",
    }},
    {u"Fenster", u"Fenster", ddBTPopup, {
        u"miÜberlappend|Überlappend|710|0|FensterGestapelt|Geöffnete Arbeitsfenster überlappend anordnen|",
        u"miUntereinander|Untereinander|720|0|FensterUntereinander|Geöffnete Arbeitsfenster untereinander anordnen|",
        u"miNebeneinander|Nebeneinander|730|0|FensterNebeneinander|Geöffnete Arbeitsfenster nebeneinander anordnen|",
        u"miSymboleanordnen|Symbole anordnen|740|0||Minimierte Arbeitsfenstersymbole neu anordnen|",
        u"miAlleschließen|Alle schließen|750|0||Alle offenen Fenster schließen|",
        u"miFensterliste||760|0|||",
    }},
    {u"mi?", u"?", ddBTPopup, {
        u"Hilfethemen|&Hilfethemen...|810|0|Hilfe|Hilfsübersicht anzeigen|",
        u"SucheninderHilfe|&Suchen in der Hilfe...|820|0||Suchen in der Hilfe|",
        u"Direkthilfe|&Direkthilfe|830|0|Direkthilfe|Direkthilfe|",
        u"miSeparator||20|0|||",
        u"Infoüber|Info über...|850|0||Infofenster anzeigen|",
    }},
    {u"msb", u"Statuszeile", ddBTStatusBar, {
        u"Hilfstext||70|0||Hilfstext|",
        u"Buchungsjahr|Jahr|71|5||Aktuell eingestelltes Buchungsjahr (Wechsel per Mausklick)|",
        u"AktiverMandant|Mandant|73|30||Aktueller Mandant (Wechsel per Mausklick)|",
        u"MandantSuchname|Suchname|74|30||Aktueller Mandant-Suchname (Wechsel per Mausklick)|",
        u"Datum|07.09.2020|76|0||Aktuelles Tagesdatum|",
    }},
    {u"mtbHauptleiste", u"Funktionsleiste", ddBTNormal, {
        u"StammdatenGebäude|Gebäude|410|24|Haus|Gebäudedaten mit Wohnungen bearbeiten|",
        u"AuswertenAbrechnung|Abrechnung|210|6|Abrechnung|Jahresabrechnungen erstellen|",
        u"OPPersonenkonten|&Adressen|430|26|Adressen|Personenkonten bearbeiten (Neu / Ändern / Löschen)|",
        u"BuchenBearbeiten|Buchen|110|1|BuchenMaske|Buchungen in Maskenform bearbeiten|",
        u"StammdatenKonten|Konten|420|25|Konten|Sachkonten bearbeiten (Neu / Ändern / Löschen)|",
        u"mcSeparator||21|0|||",
        u"AuswertenKontoblatt|Kontoblatt|240|9|Kontoblatt|Kontoblatt für ein oder mehrere Sachkonten|",
        u"AuswertenJournal|Journal|260|11|Journal|Buchungsjournal|",
        u"AuswertenSuSa|SuSa|280|13|SuSa|Summen- und Saldenliste|",
        u"AuswertenEA|Grafik|380|23|Grafik|Grafische Gesamtübersicht der Einnahmen und Ausgaben|",
        u"mcSeparator||22|0|||",
        u"StammdatenMandanten-Wechsel|Mandant|480|30|Mandant|Aktiven Mandanten wechseln|",
        u"OptionenDatensicherung|Sichern|650|39|Sichern|Datensicherung|",
        u"Schriftart|Schrift|81|0|Schrift|Schriftart einstellen|",
        u"OptionenAllgemeines|Optionen|610|35|Optionen|Allgemeine Einstellungen|",
        u"mcSeparator||23|0|||",
        u"Ende|Ende|199|0|Ende|Programm beenden|",
    }},
    {u"mpAnpassenText", u"Textanzeige Symbolleiste", ddBTPopup, {
        u"mpTextaus|Aus|1100|0|||",
        u"mpTextlinks|Links|1101|0|||",
        u"mpTextrechts|Rechts|1102|0|||",
        u"mpTextoben|Oben|1103|0|||",
        u"mpTextunten|Unten|1104|0|||",
    }},
    {u"mpAnpassenGröße", u"Symbolgröße", ddBTPopup, {
        u"mpklein|Klein|78|0|||",
        u"mpgross|Groß|79|0|||",
    }},
    {u"Auswerten", u"&Auswerten", ddBTPopup, {
        u"AuswertenAbrechnung|J&ahresabrechnung|210|6|Abrechnung|Jahresabrechnungen erstellen|",
        u"AuswertenWirtschaftsplan|&Wirtschaftsplan|220|7|Abrechnung|Wirtschaftsplan|",
        u"AuswertenRücklagen|&Rücklagenübersicht|230|8|Abrechnung|Rücklagenübersicht|",
        u"AuswertenKontoblatt|&Kontoblatt|240|9|Kontoblatt|Kontoblatt für ein oder mehrere Sachkonten|",
        u"OPKontoblatt|OP-Kontoblatt|250|10|Kontoblatt|Kontoblatt für ein oder mehrere Personenkonten|",
        u"AuswertenJournal|&Journal|260|11|Journal|Buchungsjournal|",
        u"miSeparator||14|0|||",
        u"AuswertenBWA|&BWA|270|12|BWA|BWA (Betriebswirtschaftliche Auswertungen)|",
        u"AuswertenSuSa|&Summen- u. Saldenliste|280|13|SuSa|Summen- und Saldenliste|",
        u"OPSaldenlisten|OP-Saldenliste|290|14|SuSa|Saldenliste für Personenkonten|",
        u"miSeparator||15|0|||",
        u"OPAdressenliste|Adressenliste / Serienbriefe|300|15|ListeKonten|Adressenliste oder Serienbriefe erstellen|",
        u"OPMahnwesen|&Mahnwesen|310|16|Briefmahnung|Kunden-Mahnungen ausgeben|",
        u"OPListe|OP-&Liste|320|17|ListeVorgang|OP-Vorgangsliste und OP-Aufteilung|",
        u"OPRechnungsbuch|&Rechnungsbuch / OP-Journal|330|18|Journal|Rechnungsbuch bzw. OP-Journal|",
        u"OPZahlungsverkehr|&Zahlungsverkehr|340|19||Zahlungsliste für Lieferanten-Rechnungen|",
        u"miSeparator||16|0|||",
        u"AuswertenWohnungsliste|&Wohnungsliste|350|20|ListeWohnung|Wohnungsliste, Mieter-, Eigentümer-, Belegungsliste etc.|",
        u"AuswertenKontenplan|Kontenp&lan|360|21|ListeKonten|Liste der vorhandenen Konten|",
        u"AuswertenVorlagenliste|&Vorlagenliste|370|22||Liste der vorhandenen Vorlagen|",
        u"AuswertenEA|Grafis&che Gesamtübersicht|380|23|Grafik|Grafische Gesamtübersicht der Einnahmen und Ausgaben|",
    }},
};

// The customise list: name|caption|category|icon key.
const char16_t* const kBefehle[] = {
    u"BuchenBearbeiten|Buchen|Buchen|BuchenMaske",
    u"BuchenImport|Datenimport|Buchen|Import",
    u"BuchenDauerbuchungen|Dauerbuchen|Buchen|Dauerbuchungen",
    u"BuchenHochzählautomatik|Hochzählen|Buchen|Hochzählautomatik",
    u"StammdatenKonten|Konten|Stammdaten|Konten",
    u"StammdatenVorlagen|Vorlagen|Stammdaten|Vorlagen",
    u"StammdatenMandantenAllgemein|Mandantendaten|Stammdaten|Mandant",
    u"StammdatenMandanten-Wechsel|Mandanten-Wechsel|Stammdaten|Mandant",
    u"StammdatenMandantNeu|Neuer Mandant|Stammdaten|Mandant",
    u"ReparaturKomprimieren|Reparatur|Stammdaten|Reparatur",
    u"mcSeparator||Stammdaten|",
    u"AuswertenKontoblatt|Kontoblatt|Auswerten|Kontoblatt",
    u"AuswertenJournal|Journal|Auswerten|Journal",
    u"AuswertenAbrechnung|Jahresabrechnung|Auswerten|Abrechnung",
    u"AuswertenWirtschaftsplan|Wirtschaftsplan|Auswerten|Abrechnung",
    u"AuswertenBWA|BWA|Auswerten|BWA",
    u"AuswertenSuSa|SuSa|Auswerten|SuSa",
    u"AuswertenRücklagen|&Rücklagenübersicht|Auswerten|Abrechnung",
    u"AuswertenKontenplan|Kontenplan|Auswerten|ListeKonten",
    u"AuswertenVorlagenliste|Vorlagenliste|Auswerten|ListeVorlagen",
    u"AuswertenEA|Grafik|Auswerten|Grafik",
    u"Direkthilfe|Direkthilfe|Buchen|Direkthilfe",
    u"Ende|Ende|Buchen|Ende",
    u"mcSeparator||Buchen|",
    u"OptionenAllgemeines|Allgemeines|Optionen|Optionen",
    u"OptionenDatenlaufwerk|Datenlaufwerk|Optionen|Datenlaufwerk",
    u"OptionenDatensicherung|Sichern|Optionen|Sichern",
    u"OptionenDatenrücksicherung|Rücksichern|Optionen|Rücksichern",
    u"mcSeparator||Optionen|",
    u"OPPersonenkonten|&Personenkonten|Stammdaten|Adressen",
    u"OPKontoblatt|&Kontoblatt|Auswerten|Kontoblatt",
    u"OPSaldenlisten|&Saldenliste|Auswerten|SuSa",
    u"OPAdressenliste|Adressenliste / Serienbriefe|Auswerten|ListeKonten",
    u"OPMahnwesen|&Mahnwesen|Auswerten|Briefmahnung",
    u"OPVorgang|Vorgänge|Stammdaten|OPVorgang",
    u"OPListe|OP-&Liste|Auswerten|ListeVorgang",
    u"OPRechnungsbuch|&Rechnungsbuch / OP-Journal|Auswerten|Journal",
    u"OPZahlungsverkehr|&Zahlungsverkehr|Auswerten|ListeVorgang",
    u"StammdatenGebäude|&Gebäude|Stammdaten|Haus",
    u"AuswertenWohnungsliste|Wohnungsliste|Auswerten|ListeWohnung",
};

// Returns at least anzahl fields, so callers can index up to anzahl minus 1 without a check.
// "Ende|Ende" with 4 gives "Ende", "Ende" and two empty texts; surplus fields are kept and not
// read.
QStringList felder(const char16_t* zeile, int anzahl)
{
    // The parts are not trimmed, unlike those of a work window's menu text: a blank beside a bar
    // would become part of the name, and lookups by that name would miss.
    QStringList f = QString::fromUtf16(zeile).split(u'|');
    while (f.size() < anzahl) f << QString();
    return f;
}

} // namespace

// Pointers to bands or tools of bar taken before this call must not be used after it. Pictures are
// not loaded here, just their keys stored; ToolbarGrundeinstellung loads them later, once a saved
// layout has been laid over this one.
void hauptLayoutAufbauen(ActiveBar* bar)
{
    while (bar->BandCount() > 0) bar->RemoveBand(bar->BandItem(0)->Name);
    // The customise list is kept apart from the bands, so removing the bands does not empty it; a
    // second call would otherwise add its commands again.
    bar->Tools.RemoveAll();
    for (const BandEntwurf& e : kBands) {
        Band* b = bar->AddBand(QString::fromUtf16(e.name), e.typ);
        b->Caption = QString::fromUtf16(e.caption);
        // Assigned, not added with "or", so this is the one flag such a band starts with.
        // ToolbarGrundeinstellung sets or clears ddBFClose on top of it according to the option.
        if (e.typ == ddBTNormal) b->Flags = ddBFRemovable;
        for (const char16_t* z : e.tools) {
            // Seven is the number of fields read below, f[0] to f[6].
            const QStringList f = felder(z, 7);
            // Name and ID are given at creation. A field that is empty or no number would give ID
            // 0.
            Tool* t = b->Tools.Add(f[2].toInt(), f[0]);
            t->Caption = f[1];
            // The first value for display; BefehleFreischalten replaces it by the number from the
            // command table wherever the name is known there.
            t->Funktion = f[3].toInt();
            // Just the stem of the picture's file name. "Haus" becomes "Haus16.ICO" or
            // "Haus32.ICO" once the size option is known.
            t->Tag = f[4];
            t->ToolTipText = f[5];
            // The table has one text for both uses, so tip and description start out the same.
            t->Description = f[5];
            // Empty for a plain command; otherwise the name of the band that opens from this tool.
            t->SubBand = f[6];
            // Both spellings occur in the table, and both mean a separator. Clearing the caption
            // makes sure that none carries text, whatever its row says.
            if (t->Name == u"miSeparator" || t->Name == u"mcSeparator") {
                t->ToolType = ddTTSeparator;
                t->Caption.clear();
            }
            // The table has no field for the tool type, so the window list and the date are
            // recognised by name. Renaming either row would turn it into an ordinary tool.
            if (t->Name == u"miFensterliste") t->ToolType = ddTTWindowList;
            if (t->Name == u"Datum") t->ToolType = ddTTDate;
            // A starting value that ToolbarGrundeinstellung replaces according to the text
            // position option.
            if (e.typ == ddBTNormal) t->Style = ddSIconText;
        }
    }
    // Must run after the bands are complete, since the search below looks for each command in
    // them.
    for (const char16_t* z : kBefehle) {
        // These rows have four fields in another order than the band rows: the third is the
        // category here, not the ID.
        const QStringList f = felder(z, 4);
        // ID, function number and tip as the tool carries them in the bands.
        Tool vorlage(0, f[0]);
        // The first band in table order that has the name wins. "OptionenAllgemeines" therefore
        // takes its tip from the menu "Optionen" and not the shorter one from "mtbHauptleiste". A
        // name found in no band would keep ID 0 and no function number.
        for (int i = 0; i < bar->BandCount(); ++i)
            if (Tool* t = bar->BandItem(i)->Tools(f[0])) {
                vorlage.ID = t->ID;
                vorlage.Funktion = t->Funktion;
                vorlage.ToolTipText = t->ToolTipText;
                vorlage.Description = t->Description;
                break;
            }
        // Inserting at the current count appends, so the list keeps the order of the table. The
        // remaining values go to the returned tool, not to vorlage.
        Tool* t = bar->Tools.Insert(bar->Tools.Count(), vorlage);
        // The caption comes from this table and may differ from the menu's: "BuchenDauerbuchungen"
        // reads "Dauerbuchen" here and "Dauerbuchungen" in the menu.
        t->Caption = f[1];
        // Groups the commands in the customise dialog. "mcSeparator" occurs under three
        // categories, so its name alone does not single out one entry.
        t->Category = f[2];
        t->Tag = f[3];
        t->Style = ddSIconText;
        // "mcSeparator" is the one separator name this table uses, hence no test for "miSeparator"
        // as above.
        if (t->Name == u"mcSeparator") t->ToolType = ddTTSeparator;
    }
}

} // namespace hauptfenster
