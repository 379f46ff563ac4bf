/*
 * Holds a fixed table that gives each report call its base name, project kind and dialog scope,
 * and opens the print dialog from it. tafel() keeps the rows in order. reportwunsch() looks a row
 * up through a hash built once from that table, and alleReportaufrufe() walks the table itself.
 * ReportAuswahlDialog() copies the two kind settings into the shared print record and then calls
 * the dialog overload that takes a base name, so the settings must be in the record before that
 * call.
 */
#include "reports/reportaufrufe.h"

#include <QHash>

#include "platform/print/typen.h"
#include "reports/druckauswahl.h"
#include "reports/druckparameter.h"

namespace berichte {

namespace {

using enum Reportaufruf;
// Short names for the kind column of the table. The values end up in Reportwunsch::projektart and
// from there in the print record, so they have to be the engine's own project constants.
constexpr int L = druck::LL_PROJECT_LIST, K = druck::LL_PROJECT_CARD;

// Pairs a call with its data. The call is the key of the hash in reportwunsch(), so it should
// stand in one row only.
struct Eintrag {
    Reportaufruf aufruf;
    Reportwunsch wunsch;
};

// The table is built on the first call and kept for the rest of the program, so its rows can be
// walked again without rebuilding. A base name may stand in several rows, because the kind belongs
// to the call and not to the name: "OPAdr" is a list with all kinds shown for Adressenliste, but a
// card with only its own kind for PersonKarte.
const QList<Eintrag>& tafel()
{
    static const QList<Eintrag> t = {
        {Beleg, {"BelegdruckJournal", false, L, "Belegdruck"}},
        {BelegQXBuch, {"QXBuchBelegdruckJournal", false, L, "Belegdruck aus QX-Buch"}},
        {BelegQXKasse, {"QXKasseBelegdruckJournal", false, L, "Belegdruck aus QX-Kasse"}},

        {Kontenblatt, {"Kontenblatt", false, L, "Kontoblatt"}},
        {KontenblattMonate, {"G1Kontenblatt", false, L, "Kontoblatt, Monatssummen"}},
        {KontenblattQXBuch, {"QXBuchKontenblatt", false, L, "Kontoblatt, Konten aus QX-Buch"}},
        {KontenblattQXKasse, {"QXKasseKontenblatt", false, L, "Kontoblatt, Konten aus QX-Kasse"}},
        {OPKontenblatt, {"OPKontenblatt", false, L, "Kontoblatt eines Personenkontos"}},
        {OPKontenblattMonate, {"OPG1Kontenblatt", false, L, "Kontoblatt eines Personenkontos, Monatssummen"}},

        {Grafik, {"Grafik", false, K, "Grafik"}},
        {GrafikEA, {"EAGraf", false, K, "Grafik Einnahmen/Ausgaben"}},

        {Kontenliste, {"Konto", false, L, "Konten-Liste"}},
        {Vorlagenliste, {"Vorl", true, L, "Vorlagen-Liste"}},
        {Journalliste, {"Jour", true, L, "Journal-Liste"}},
        {JournallisteGebaeude, {"Jour", false, L, "Journal-Liste eines Gebäudes"}},
        {BWAZeitraum, {"BWAZ", false, L, "BWA, Zeitraumvergleich"}},
        {BWAProzent, {"BWAP", false, L, "BWA, Prozentaufteilung"}},
        {SummenSalden, {"SuSa", false, L, "Summen- u. Saldenliste"}},
        {Dauerbuchungen, {"BuchungsKontrolle", false, L, "Dauerbuchungen"}},
        {Adressenliste, {"OPAdr", true, L, "Adressen-Liste"}},
        {OPSaldenliste, {"OPSaldo", false, L, "OP-Saldenliste"}},
        {Vorgangsliste, {"OPVorg", false, L, "Vorgangs-Liste"}},
        {Rechnungsbuch, {"OPRgBuch", false, L, "OP-Rechnungsbuch"}},
        {RechnungsbuchMonate, {"G1OPRG", false, L, "OP-Rechnungsbuch nach Monat"}},
        {RechnungsbuchArten, {"G2OPRG", false, L, "OP-Rechnungsbuch nach OP-Art"}},
        {RechnungsbuchKonten, {"G3OPRG", false, L, "OP-Rechnungsbuch nach Personenkonto"}},
        {Mahnwesen, {"OPMahn", false, L, "Mahnwesen"}},
        {Zahlungsverkehr, {"OPZa", true, L, "Zahlungsverkehr"}},
        {Wohnungsliste, {"Wohnung", false, L, "Wohnungs-Liste"}},
        {Eigentuemerliste, {"S1Wohnung", false, L, "Wohnungs-Liste, Eigentümerliste"}},
        {Mieterliste, {"S2Wohnung", false, L, "Wohnungs-Liste, Mieterliste"}},
        {UmlageschluesselIntern, {"S3Wohnung", false, L, "Wohnungs-Liste, Umlageschlüssel Intern"}},
        {Belegungshistorie, {"S5Wohnung", false, L, "Wohnungs-Liste, Belegungshistorie"}},
        {Wertehistorie, {"S7Wohnung", false, L, "Wohnungs-Liste, Historie der Werte"}},
        {Serienbrief, {"OPBrf", true, K, "Adressen-Liste, Brief"}},

        {KontoKarte, {"KontoKarte", false, K, "Stammdaten Konten, Drucken"}},
        {StammKontenliste, {"Konto", false, L, "Stammdaten Konten, Listen"}},
        {VorlageKarte, {"Vorlage", false, K, "Stammdaten Vorlagen, Drucken"}},
        {StammVorlagenliste, {"Vorl", true, L, "Stammdaten Vorlagen, Listen"}},
        {PersonKarte, {"OPAdr", false, K, "Stammdaten Personenkonten, Drucken"}},
        {StammAdressenliste, {"OPAdr", true, L, "Stammdaten Personenkonten, Listen"}},
        {VorgangKarte, {"OPVorg", false, K, "Stammdaten OP-Vorgänge, Drucken"}},
        {StammVorgangsliste, {"OPVorg", true, L, "Stammdaten OP-Vorgänge, Listen"}},
        {MandantKarte, {"Mandant", false, K, "Stammdaten Mandant, Drucken"}},
        {Brief, {"OPBrf", true, K, "Stammdaten Personenkonten, Brief"}},

        {Mandantenliste, {"Mandant", false, L, "Mandantenauswahl"}},

        {GebaeudeDrucken, {"Gebäude", false, K, "Gebäude, Drucken"}},
        {GebaeudeListen, {"Gebäude", true, L, "Gebäude, Listen"}},
        {WohnungDrucken, {"Wohnung", false, K, "Wohnung, Drucken"}},
        {WohnungListen, {"Wohnung", false, L, "Wohnung, Listen"}},
        {GebaeudeBrief, {"GebäudeBrief", false, K, "Gebäude, Brief"}},
        {WohnungBrief, {"WohnungBrief", false, K, "Wohnung, Brief"}},
        {Erhoehungsbrief, {"BriefErhöhung", false, K, "Erhöhungsassistent, Brief"}},

        {AbrgEigentuemer, {"AbrgEigentümer", false, L, "Abrechnung, Eigentümer"}},
        {AbrgMehrhausEigentuemer, {"AbrgMehrhausEigentümer", false, L, "Abrechnung, Eigentümer einer Mehrhaus-Anlage"}},
        {AbrgRuecklagen, {"AbrgRücklagen", false, L, "Rücklagenübersicht"}},
        {AbrgMieter, {"AbrgMieter", false, L, "Abrechnung, Mieter"}},
        {AbrgGesamt, {"AbrgGesamt", false, L, "Abrechnung, Gesamt"}},
        {AbrgOhneBelegungGesamt, {"AbrgOhneBelegungGesamt", false, L, "Abrechnung, Gesamt ohne Belegung"}},
        {AbrgMehrhausGesamt, {"AbrgMehrhausGesamt", false, L, "Abrechnung, Gesamt einer Mehrhaus-Anlage"}},
        {AbrgMehrhausOhneBelegungGesamt, {"AbrgMehrhausOhneBelegungGesamt", false, L, "Abrechnung, Gesamt einer Mehrhaus-Anlage ohne Belegung"}},
        {AbrgKontennachweis, {"AbrgKontennachweis", false, L, "Abrechnung, Kontennachweis"}},
        {AbrgHeizkosten, {"AbrgHeizkosten", false, L, "Abrechnung, Heizkosten"}},
        {AbrgVerbrauch, {"AbrgVerbrauch", false, L, "Abrechnung, Verbrauch"}},
        {AbrgZeitwerte, {"AbrgZeitwerte", false, L, "Abrechnung, Zeitwerte"}},
    };
    return t;
}

}  // namespace

// Returns a reference into static data, so the caller may keep it and nothing is copied. A new
// enum value needs a row in tafel() as well, otherwise it gets the empty entry below.
const Reportwunsch& reportwunsch(Reportaufruf aufruf)
{
    // Filled once, on the first lookup. insert() replaces an existing key, so if a call stood in
    // two rows the later one would win here, while alleReportaufrufe() would list the call twice.
    static const QHash<int, Reportwunsch> nachAufruf = [] {
        QHash<int, Reportwunsch> h;
        for (const Eintrag& e : tafel()) h.insert(int(e.aufruf), e.wunsch);
        return h;
    }();
    // The answer for a call without a row: an empty base name with the defaults of the struct,
    // that is kind 2 and alleArten false.
    static const Reportwunsch leer;
    const auto it = nachAufruf.constFind(int(aufruf));
    return it == nachAufruf.cend() ? leer : *it;
}

// Lists the calls in the order of the table rows, not of the hash, which has no fixed order. A
// call without a row does not appear.
QList<Reportaufruf> alleReportaufrufe()
{
    QList<Reportaufruf> a;
    for (const Eintrag& e : tafel()) a << e.aufruf;
    return a;
}

bool ReportAuswahlDialog(Reportaufruf aufruf)
{
    // The reference stays valid while the dialog is open, since the hash is not changed after it
    // is built.
    const Reportwunsch& w = reportwunsch(aufruf);
    // The overload called below receives the base name alone, so the kinds travel through the
    // print record. For Serienbrief this sets AlleReportarten to true and ProjektartVorgabe to the
    // card kind, then asks for "OPBrf". Both are set on each call, so no value of an earlier call
    // remains.
    DruckParameter().AlleReportarten = w.alleArten;
    DruckParameter().ProjektartVorgabe = w.projektart;
    return ReportAuswahlDialog(w.basisname);
}

}  // namespace berichte
