/*
 * Turns a list number into the settings of the list window: a ListenModus with title, base SQL,
 * fixed condition, sort, report and range fields, plus the toolbar text and the rule for enabling
 * its tools. listenModus fills the common members, lets one switch case set the rest and derives
 * the menu file name from the title at the end. Journal and open-item lists share two lambdas that
 * a case calls before adding its own values. No mode is kept between calls; booking year and
 * locking mode are read afresh each time. A list's number has to agree across listenNummern, the
 * switch and symbolleistenText.
 */
#include "listen/listenmodus.h"

#include "core/mandant.h"
#include "core/programm.h"
#include "posting/journalsql.h"
#include "posting/kontenliste.h"

#include <QList>

namespace listen {

namespace {

// The date alone would leave postings of one day in no fixed order; LfdNr as second key settles
// it.
const QString kJournalSortierung = QStringLiteral("Journal.Belegdatum ASC, Journal.LfdNr ASC");
// The left join keeps open items that have no person row; their Personenkonten columns are then
// Null. Both tables bring columns such as OPKontoNr, Mahnstufe and Mahnsperre, so conditions and
// field reads on this statement need the table name in front of them.
const QString kOPGrund = QStringLiteral(
    "SELECT OPVorgang.*, Personenkonten.*, (OPVorgang.OPKontoArt + OPVorgang.Vorgangsart) AS Art"
    " FROM OPVorgang LEFT JOIN Personenkonten ON OPVorgang.OPKontoNr = Personenkonten.OPKontoNr");

} // namespace

const QList<int>& listenNummern()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Each number here has its case in listenModus; one added only here would get a mode
    // without title or statement.
    static const QList<int> nummern{401, 402, 404, 705, 706, 801, 802, 1103, 1104, 1105, 1106, 1202, 1203, 1301};
    return nummern;
}

// Members that a case doesn't set keep the defaults of ListenModus, and several cases rely on
// that: the quote for text keys, the ascending direction, the bound grid and locking mode 4.
ListenModus listenModus(int nr)
{
    ListenModus m;
    m.ListenNr = nr;
    m.Jahr = mandant().AktuellesBuchungsjahr;
    const int sperre = programm().SatzsperreModus;
    const int jahr = mandant().AktuellesBuchungsjahr;

    // Common part of the journal lists 404, 801 and 1106. It sorts through VorgabeSortierung and
    // leaves SortFeld empty. Title, report and number range are left to the calling case.
    auto journal = [&](int art) {
        m.Tabelle = QStringLiteral("Journal");
        m.GrundSQL = JournalSQL(art, QString(), false, 0);
        m.VorgabeSortierung = kJournalSortierung;
        m.AnzeigeFeld = QStringLiteral("Buchungstext");
        m.Gruppierung.clear();
        m.Anfuehrung = QStringLiteral("'");
        m.DatumsFeld = QStringLiteral("Belegdatum");
    };
    // Common part of the open-item lists: sorted by person account, then by the given column. For
    // 1105 this gives "OPVorgang.OPKontoNr ASC, OPVorgang.VorgangsNr ASC". It leaves DatumsFeld
    // empty, so 1105 has no date range, while 1202 and 1203 name their due date column themselves.
    auto opListe = [&](const QString& sortFeld2) {
        m.Tabelle = QStringLiteral("OPVorgang");
        m.GrundSQL = kOPGrund;
        m.VorgabeSortierung = QStringLiteral("OPVorgang.OPKontoNr ASC, ") + sortFeld2 + QStringLiteral(" ASC");
        m.AnzeigeFeld = QStringLiteral("VorgangsNr");
        m.NummernFeld = QStringLiteral("OPVorgang.OPKontoNr");
    };

    switch (nr) {
    // The account list and the balance list share table, statement and key column and differ in
    // presentation: 401 shows bound rows, 706 computed rows in the array grid with the year in the
    // title.
    case 401:
    case 706:
        m.Titel = nr == 401 ? QStringLiteral("Konten-Liste") : QStringLiteral("Summen- u. Saldenliste");
        m.Tabelle = QStringLiteral("Konten");
        // The booking year goes into the statement here, so changing Jahr in the returned mode
        // later doesn't alter GrundSQL.
        m.GrundSQL = KontenListeSQL(jahr, QString(), false, false);
        m.SortFeld = QStringLiteral("Konten.KontoNr");
        m.ReportName = nr == 401 ? QStringLiteral("Konto") : QStringLiteral("SuSa");
        m.Symbol = nr == 401 ? QStringLiteral("ListeKonten") : QStringLiteral("SuSa");
        m.AnzeigeFeld = QStringLiteral("Bezeichnung");
        m.SchluesselFeld = QStringLiteral("Konten.KontoNr");
        // Fixed at 401 for both lists, so 706 opens the same search list as the account list.
        m.SuchlistenArt = 401;
        m.NummernFeld = QStringLiteral("Konten.KontoNr");
        if (nr == 401) {
            m.HilfeKontext = 360;
            m.CaptionTeil = QStringLiteral("Konten");
        } else {
            m.HilfeKontext = 280;
            m.Art = Gridart::Array;
            m.JahrImTitel = true;
        }
        break;
    case 402:
        m.Titel = QStringLiteral("Vorlagen-Liste");
        m.Tabelle = QStringLiteral("Buchungsvorlagen");
        m.GrundSQL = QStringLiteral("SELECT * FROM Buchungsvorlagen");
        m.SortFeld = QStringLiteral("Nr");
        m.ReportName = QStringLiteral("Vorl");
        m.Symbol = QStringLiteral("ListeVorlagen");
        m.AnzeigeFeld = QStringLiteral("Buchungstext");
        m.SchluesselFeld = QStringLiteral("Nr");
        m.SuchlistenArt = 3;
        m.HilfeKontext = 370;
        m.CaptionTeil = QStringLiteral("Vorlagen");
        m.NummernFeld = QStringLiteral("Nr");
        // Nr is compared as a number, so the quote set by default has to go; with it the range
        // bounds would be written as text.
        m.Anfuehrung.clear();
        m.NummernLabel = QStringLiteral("\\2&Von - Bis VorlagenNr");
        break;
    case 404:
    case 801:
        // Has to come before the assignments below, which complete what the lambda set. The same
        // order holds for every case that calls journal or opListe.
        journal(2);
        m.Titel = nr == 404 ? QStringLiteral("Journal-Liste") : QStringLiteral("Hochzählautomatik");
        m.FestBedingung.clear();
        m.ReportName = QStringLiteral("Jour");
        m.Symbol = nr == 404 ? QStringLiteral("Journal") : QStringLiteral("Hochzählautomatik");
        // 404 is read-only, whereas 801 changes voucher numbers and so takes the program's locking
        // mode.
        m.Satzsperre = nr == 404 ? 4 : sperre;
        m.HilfeKontext = nr == 404 ? 260 : 130;
        // Copies the title, so it must follow the assignment of Titel; otherwise the main window
        // would look for an empty caption part.
        m.CaptionTeil = m.Titel;
        m.NummernFeld = QStringLiteral("Belegnummer");
        m.NummernLabel = QStringLiteral("\\2&Von - Bis BelegNr");
        break;
    // Has neither a base statement nor a report name here: the rows are computed for the array
    // grid. listenReport takes the report name as an argument and treats anything but "BWAP" as
    // the period comparison.
    case 705:
        m.Titel = QStringLiteral("BWA");
        m.Tabelle = QStringLiteral("Konten");
        m.Symbol = QStringLiteral("BWA");
        m.HilfeKontext = 270;
        m.Art = Gridart::Array;
        m.JahrImTitel = true;
        break;
    // Names no table and no statement either, since its rows are computed. The number range still
    // applies, over the numeric Nr, hence the cleared quote.
    case 802:
        m.Titel = QStringLiteral("Dauerbuchungen");
        m.ReportName = QStringLiteral("BuchungsKontrolle");
        m.Symbol = QStringLiteral("Dauerbuchungen");
        m.HilfeKontext = 120;
        m.Art = Gridart::Array;
        m.CaptionTeil = m.Titel;
        m.NummernFeld = QStringLiteral("Nr");
        m.Anfuehrung.clear();
        m.NummernLabel = QStringLiteral("\\2&Von - Bis VorlagenNr");
        break;
    case 1103:
        m.Titel = QStringLiteral("Adressen-Liste");
        m.Tabelle = QStringLiteral("Personenkonten");
        m.GrundSQL = KontenListeSQL(jahr, QString(), true, true);
        m.SortFeld = QStringLiteral("Personenkonten.OPKontoNr");
        m.ReportName = QStringLiteral("OPAdr");
        m.Symbol = QStringLiteral("ListeKonten");
        m.AnzeigeFeld = QStringLiteral("Suchname");
        m.HilfeKontext = 300;
        m.CaptionTeil = QStringLiteral("Adressen");
        m.NummernFeld = QStringLiteral("Personenkonten.OPKontoNr");
        break;
    case 1104:
        m.Titel = QStringLiteral("OP-Saldenliste");
        m.Tabelle = QStringLiteral("Personenkonten");
        m.GrundSQL = QStringLiteral("SELECT * FROM Personenkonten");
        // Limits the balances to owners and tenants. The selection box for 1104 leaves out the
        // other kinds of person to match.
        m.FestBedingung = QStringLiteral("(Eigentümer = TRUE OR Mieter = TRUE)");
        m.SortFeld = QStringLiteral("OPKontoNr");
        m.ReportName = QStringLiteral("OPSaldo");
        m.Symbol = QStringLiteral("ListeKonten");
        m.HilfeKontext = 290;
        m.Art = Gridart::Array;
        m.CaptionTeil = QStringLiteral("OP-Salden");
        m.NummernFeld = QStringLiteral("OPKontoNr");
        break;
    case 1105:
        opListe(QStringLiteral("OPVorgang.VorgangsNr"));
        m.Titel = QStringLiteral("Vorgangs-Liste");
        m.ReportName = QStringLiteral("OPVorg");
        m.Symbol = QStringLiteral("ListeVorgang");
        m.HilfeKontext = 320;
        m.CaptionTeil = m.Titel;
        break;
    case 1106:
        journal(5);
        m.Titel = QStringLiteral("OP-Rechnungsbuch");
        // Keeps only postings that carry a person account. A Null account drops out as well,
        // because comparing Null with '' is not true.
        m.FestBedingung = QStringLiteral("(TRIM(OPKontoNr) <> '')");
        m.ReportName = QStringLiteral("OPRgBuch");
        m.Symbol = QStringLiteral("Journal");
        m.HilfeKontext = 330;
        m.CaptionTeil = m.Titel;
        m.NummernFeld = QStringLiteral("OPKontoNr");
        m.NummernLabel = QStringLiteral("\\2&Von - Bis OPKontoNr");
        break;
    case 1202:
        opListe(QStringLiteral("OPVorgang.Faelligdatum"));
        m.Titel = QStringLiteral("Mahnwesen");
        // An item is dunned only if something is still open, its account kind is 'K' and neither
        // the item nor its person is blocked. An item without a person row falls out too, since
        // NOT of the Null block flag is not true.
        m.FestBedingung = QStringLiteral("(Rest <> 0 AND OPVorgang.OPKontoArt = 'K' AND NOT OPVorgang.Mahnsperre AND NOT "
                                         "Personenkonten.Mahnsperre)");
        m.ReportName = QStringLiteral("OPMahn");
        m.Symbol = QStringLiteral("BriefMahnung");
        // The dunning run can raise levels of the listed items, so this list takes the program's
        // locking mode instead of the read-only default.
        m.Satzsperre = sperre;
        m.HilfeKontext = 310;
        m.CaptionTeil = m.Titel;
        m.DatumsFeld = QStringLiteral("FaelligDatum");
        break;
    case 1203:
        opListe(QStringLiteral("OPVorgang.Faelligdatum"));
        m.Titel = QStringLiteral("Zahlungsverkehr");
        m.FestBedingung = QStringLiteral("(Rest <> 0)");
        m.ReportName = QStringLiteral("OPZa");
        m.Symbol = QStringLiteral("ListeVorgang");
        m.Satzsperre = sperre;
        m.HilfeKontext = 340;
        m.CaptionTeil = m.Titel;
        m.DatumsFeld = QStringLiteral("FaelligDatum");
        break;
    case 1301:
        m.Titel = QStringLiteral("Wohnungs-Liste");
        m.Tabelle = QStringLiteral("Wohnung");
        m.GrundSQL = QStringLiteral("SELECT * FROM Wohnung");
        m.FestBedingung.clear();
        m.SortFeld = QStringLiteral("Wohnung.WohnungNr");
        m.ReportName = QStringLiteral("Wohnung");
        m.Symbol = QStringLiteral("ListeWohnung");
        m.AnzeigeFeld = QStringLiteral("Suchname");
        // The search list keys on Nr, while the number range and the sort use WohnungNr; the two
        // columns are not interchangeable.
        m.SchluesselFeld = QStringLiteral("Nr");
        m.SuchlistenArt = 10;
        m.HilfeKontext = 350;
        m.CaptionTeil = m.Titel;
        m.NummernFeld = QStringLiteral("Wohnung.WohnungNr");
        m.NummernLabel = QStringLiteral("\\2&Von - Bis WohnungNr");
        break;
    default:
        break;
    }
    // Must stay after the switch because it is built from the title: 1103 gives
    // "MenuAdressen-ListeV2.cb2", 1203 "MenuZahlungsverkehr.cb2". Rewording a title therefore also
    // changes which menu file is named. An unknown number has no title and yields "Menu.cb2".
    m.MenuDatei = QStringLiteral("Menu") + m.Titel + (nr == 1103 ? QStringLiteral("V2") : QString()) + QStringLiteral(".cb2");
    return m;
}

// Appends the entries in button order, so the order of the ifs is the order on the toolbar. Each
// entry ends with a bar, and a second bar adds an empty entry between groups. For 801 the result
// is Hochzählen, Markieren ein, Markieren aus, an empty entry, Suchen, an empty entry and
// Schließen.
QString symbolleistenText(int nr)
{
    QString t;
    auto bei = [nr](std::initializer_list<int> listen) { return std::find(listen.begin(), listen.end(), nr) != listen.end(); };
    if (nr == 801) t += QStringLiteral("Hochzählen;&Hochzählen;Hochzählautomatik;Für die markierten Daten die Belegnummer hochzählen;Alt+H|");
    if (nr == 802) t += QStringLiteral("Buchen;&Buchen;BuchenMaske;Für die markierten Daten die Buchungen durchführen;Alt+B|");
    if (bei({801, 802}))
        t += QStringLiteral("Markieren ein;Markieren ein;MarkierenEin;Alle angezeigten Buchungen zur Bearbeitung markieren;|"
                            "Markieren aus;Markieren aus;MarkierenAus;Für alle markierten Buchungen die Markierung aufheben;||");
    if (nr != 801)
        t += QStringLiteral("Drucken;&Drucken;;Daten mit Reportdatei ausdrucken;Alt+D|"
                            "DruckenTabelle;Drucken&Tab;Drucken;Daten per Tabellendruck ausdrucken;Alt+T||");
    // These names are compared literally in bleibtFreigegeben; a changed spelling here must be
    // changed there too.
    if (bei({705, 706}))
        t += QStringLiteral("Jahr - 1;Jahr - 1;Pfeillinks;Das Auswertungsjahr um 1 Jahr reduzieren;|"
                            "Jahr + 1;Jahr + 1;Pfeilrechts;Das Auswertungsjahr um 1 Jahr erhöhen;||");
    if (nr != 802) t += QStringLiteral("Suchen;Suche<F3>;;Datensuche aufrufen;F3|");
    if (nr == 705) t += QStringLiteral("Grafik;&Grafik;Grafik;Die Auswertungsdaten als Geschäftsgrafik anzeigen;ALT+G|");
    if (!bei({801, 802})) t += QStringLiteral("Export;&Export;Export;Allgemeinen Datenexport durchführen;Alt+E|");
    if (bei({404, 1106}))
        t += QStringLiteral("|Belegdruck;&Belegdruck;Drucken;Den aktuellen Beleg als Einzel-Belegdruck ausgeben;Alt+B|");
    if (bei({401, 705, 706, 1104}))
        t += QStringLiteral("|Kontoblatt;&Kontoblatt;;Kontoblatt für das aktuelle Konto anzeigen;Alt+K|");
    if (nr == 1103)
        t += QStringLiteral("OPBrief;Serien&brief;Brief;Serienbrief für die angezeigten Personenkonten ausgeben;Alt+B|"
                            "EMail;E-M&ail;Email;Eine E-Mail erstellen und versenden;Alt+A|");
    if (nr == 1105)
        t += QStringLiteral("OPAufteilung;&Buchungen;OPAufteilung;Alle Buchungen für den aktuellen OP-Vorgang anzeigen;Alt+B|");
    if (nr == 1202)
        t += QStringLiteral("OPMahnabgleich;Mahnabgleich;Mahnabgleich;Mahnstufenabgleich zwischen OP-Vorgängen und Personenkonten;|"
                            "OPBrief;Mahn&brief;Brief;Mahnbrieftexte bearbeiten;Alt+B|");
    // The leading bar sets the close button apart from whatever came before; being last, it needs
    // no closing bar.
    t += QStringLiteral("|Schließen;;;Arbeitsfenster schließen");
    return t;
}

// Takes the first part of a toolbar entry, not its caption. The year buttons belong here because a
// year without rows could otherwise not be left again.
bool bleibtFreigegeben(const QString& tool)
{
    return tool == u"Suchen" || tool == u"Schließen" || tool == u"Jahr + 1" || tool == u"Jahr - 1";
}

bool werkzeugFreigegeben(const QString& tool, bool hatZeilen, bool alle)
{
    return alle || hatZeilen || bleibtFreigegeben(tool);
}

} // namespace listen
