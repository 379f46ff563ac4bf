#pragma once
// Every report the program asks the print dialog for: the base name of its files, the kinds the
// dialog lists and the kind the call expects (the kind of a new report). Callers open the print
// dialog through this table, so one walk over it finds every report the program can print.

#include <QList>
#include <QString>

namespace berichte {

enum class Reportaufruf {
    // Voucher print
    Beleg, BelegQXBuch, BelegQXKasse,
    // Account sheet window
    Kontenblatt, KontenblattMonate, KontenblattQXBuch, KontenblattQXKasse, OPKontenblatt, OPKontenblattMonate,
    // Chart windows
    Grafik, GrafikEA,
    // List window, by list
    Kontenliste, Vorlagenliste, Journalliste, JournallisteGebaeude, BWAZeitraum, BWAProzent, SummenSalden, Dauerbuchungen,
    Adressenliste, OPSaldenliste, Vorgangsliste, Rechnungsbuch, RechnungsbuchMonate, RechnungsbuchArten, RechnungsbuchKonten,
    Mahnwesen, Zahlungsverkehr, Wohnungsliste, Eigentuemerliste, Mieterliste, UmlageschluesselIntern, Belegungshistorie,
    Wertehistorie, Serienbrief,
    // Master data window
    KontoKarte, StammKontenliste, VorlageKarte, StammVorlagenliste, PersonKarte, StammAdressenliste, VorgangKarte,
    StammVorgangsliste, MandantKarte, Brief,
    // Client selection
    Mandantenliste,
    // Building window and increase assistant
    GebaeudeDrucken, GebaeudeListen, WohnungDrucken, WohnungListen, GebaeudeBrief, WohnungBrief, Erhoehungsbrief,
    // Settlement window
    AbrgEigentuemer, AbrgMehrhausEigentuemer, AbrgRuecklagen, AbrgMieter, AbrgGesamt, AbrgOhneBelegungGesamt, AbrgMehrhausGesamt,
    AbrgMehrhausOhneBelegungGesamt, AbrgKontennachweis, AbrgHeizkosten, AbrgVerbrauch, AbrgZeitwerte,
};

struct Reportwunsch {
    QString basisname;
    bool alleArten = false;   // the dialog lists lists, cards and labels
    int projektart = 2;       // the kind asked for: 1 label, 2 list, 3 card
    QString aufrufer;         // where the program asks
};

const Reportwunsch& reportwunsch(Reportaufruf aufruf);
QList<Reportaufruf> alleReportaufrufe();

// Sets the kinds of the call in the print record and opens the print dialog for its base name;
// true when the user cancelled.
bool ReportAuswahlDialog(Reportaufruf aufruf);

}  // namespace berichte
