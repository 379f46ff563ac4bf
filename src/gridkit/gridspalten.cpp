#include "gridkit/gridspalten.h"

#include "core/programm.h"
#include "core/zahlenformate.h"
#include "gridkit/wertelisten.h"
#include "platform/db/recordset.h"
#include "platform/ui/tdbcombo.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/twips.h"

namespace {

const QColor kHellgelb(255, 255, 0);
const QString kEinAus = QStringLiteral("\\E\\i\\n\\n\\a\\h\\m\\e;\\A\\u\\s\\g\\a\\b\\e");

QString journalFelder901(int unterart)
{
    if (unterart == 0 || unterart == 2)
        return QStringLiteral("Belegdatum,Gegenkonten,Buchungstext,Belegnummer,Sollbetrag,Habenbetrag");
    if (unterart == 1) return QStringLiteral("Belegdatum,Gegenkonten,Buchungtext,Belegnummer,Sollbetrag,Habenbetrag");
    return QString();
}

QString belegungsArtWort(int art) { return art == 1302 ? QStringLiteral("Hausgeld") : QStringLiteral("Miete"); }

// The control being set up: its columns live in `spalten` (a combo's list for the list family).
class Einrichtung {
public:
    Einrichtung(ui::TDBGrid* spalten, ui::TDBGrid* grid, QWidget* control, bool gridFamilie)
        : m_spalten(spalten), m_grid(grid), m_control(control), m_gridFamilie(gridFamilie) {}

    bool gridFamilie() const { return m_gridFamilie; }
    ui::TDBGrid* spaltenTraeger() const { return m_spalten; }

    // A column by its data field: the exact name first, else the first that differs in case only.
    ui::Column* s(const QString& name) const
    {
        const int n = m_spalten->spaltenAnzahl();
        for (int i = 0; i < n; ++i)
            if (m_spalten->spalte(i)->DataField() == name) return m_spalten->spalte(i);
        for (int i = 0; i < n; ++i)
            if (m_spalten->spalte(i)->DataField().compare(name, Qt::CaseInsensitive) == 0) return m_spalten->spalte(i);
        return nullptr;
    }
    void caption(const QString& n, const QString& t) const { if (auto* c = s(n)) c->setCaption(t); }
    void order(const QString& n, int o) const { if (auto* c = s(n)) c->setOrder(o); }
    void breite(const QString& n, double faktor) const { if (auto* c = s(n)) c->setWidth(double(W) * faktor); }
    void breiteW(const QString& n) const { if (auto* c = s(n)) c->setWidth(double(W)); }
    void format(const QString& n, const QString& f) const { if (auto* c = s(n)) c->NumberFormat = f; }
    void ausdruck(const QString& n, const QString& a) const { if (auto* c = s(n)) c->DefaultValue = a; }
    void sichtbar(const QString& n, bool v) const { if (auto* c = s(n)) c->setVisible(v); }
    void gesperrt(const QString& n) const { if (auto* c = s(n)) c->Locked = true; }
    void links(const QString& n) const { if (auto* c = s(n)) c->Alignment = 0; }
    void keinFokus(const QString& n) const { if (auto* c = s(n)) c->AllowFocus = false; }
    void merge(const QString& n) const
    {
        if (!m_gridFamilie) return;
        if (auto* c = s(n)) c->Merge = 1;
    }
    // A value list for the column; `nurGrid`: a combo gets none.
    void werte(const QString& n, int werteart, bool nurGrid = false) const
    {
        ui::Column* c = s(n);
        if (!c || (nurGrid && !m_gridFamilie)) return;
        WerteListenEinrichten(m_gridFamilie ? &c->ValueItems : nullptr, m_gridFamilie ? nullptr : &c->ValueItems,
                              m_gridFamilie, werteart);
    }
    void einAus(const QString& n) const
    {
        if (auto* c = s(n)) {
            c->NumberFormat = kEinAus;
            c->Alignment = 0;
            c->ValueItems.Presentation = ui::dbgNormal;
        }
    }

    // Settings of the grid as a whole; the list family has none of them.
    void springMode(bool an) const { if (m_grid) m_grid->SpringMode = an; }
    void gridCaption(const QString& t) const { if (m_grid) m_grid->setCaption(t); }
    void fuesse(bool an) const { if (m_grid) m_grid->setColumnFooters(an); }
    void fussFarbe() const { if (m_grid) m_grid->FooterStyle.BackColor = kHellgelb; }
    void kopfzeilen(int n) const { if (m_grid) m_grid->setHeadLines(n); }
    void federAbschluss() const
    {
        if (!m_grid) return;
        m_grid->SpringMode = true;
        m_grid->setExtendRightColumn(true);
    }
    void fussAbschluss() const
    {
        if (!m_grid) return;
        federAbschluss();
        fuesse(true);
        fussFarbe();
    }

    float W = 0;   // the control's width in twips, read once after the column pass
    ui::TDBGrid* m_spalten;
    ui::TDBGrid* m_grid;
    QWidget* m_control;
    bool m_gridFamilie;
};

void journalSatz(const Einrichtung& e, int unterart)
{
    e.caption("Belegdatum", "Datum");
    e.order("Belegdatum", 0);
    e.caption("Belegnummer", "BelegNr");
    e.order("Belegnummer", 1);
    e.caption("Buchungstext", "Text");
    e.order("Buchungstext", 2);
    if (auto* c = e.s("Buchungstext")) c->Style.EllipsisText = true;
    e.caption("Ausgangskonto", "AusgKto");
    e.order("Ausgangskonto", 3);
    e.order("Brutto", 4);
    e.caption("Gegenkonto", "GegKto");
    e.order("Gegenkonto", 5);
    e.order("Netto", 6);
    e.caption("UStKonto", "UStKto");
    e.order("UStKonto", 7);
    e.einAus("EA");
    e.format("UStProzent", "##0.00##");
    e.format("Vorlagennummer", "#####");
    e.werte("Rechenart", 7, true);
    if (unterart == 0) {
        e.werte("OPHausVorgang", 4, true);
        e.caption("OPHausVorgang", "OP");
        e.werte("OPKontoArt", 2, true);
        e.werte("OPVorgangsArt", 3, true);
        e.werte("OPZahlungsArt", 8, true);
    }
    if (unterart != 1) return;
    e.caption("BuchungText", "Text");
    e.order("BuchungText", 2);
    e.ausdruck("BuchungText", "IIF(NOT Splittbuchung, Journal.Buchungstext, Splittbuchungen.Buchungstext)");
    e.caption("Identnummer", "IdentNr");
    e.format("UStKuerzel", "#####");
    e.format("Journal.Kostenstelle", "General Number");
    e.format("Splittbuchungen.Kostenstelle", "General Number");
    e.format("Währungseinheit", "Standard");
    e.format("Währungsstellen", "##");
    e.format("Währungkurs", "Standard");
    e.sichtbar("Soll", false);
    e.sichtbar("Haben", false);
}

void kontenSatz(const Einrichtung& e)
{
    e.caption("Konten.KontoNr", "KontoNr");
    e.order("Konten.KontoNr", 0);
    e.order("Bezeichnung", 1);
    e.sichtbar("Kontoart", false);
    e.caption("KontoartText", "Kontoart");
    e.order("KontoartText", 2);
    e.ausdruck("KontoartText",
               QStringLiteral("IIF(ISNULL(Kontoart) OR TRIM(Kontoart) = '', 'Sonstiges', IIF(Kontoart = 'B', 'Bestand', "
                              "IIF(Kontoart = 'A', 'Aufwand', IIF(Kontoart = 'E', 'Erlös', IIF(Kontoart = 'V', "
                              "'Vorsteuer', IIF(Kontoart = 'M', 'Mehrwertsteuer', 'Sonstiges'))))))"));
    e.caption("QXVerbindung", "Externes Konto");
    e.order("QXVerbindung", 3);
    e.caption("AutomatikUSt", "Auto USt-Konto");
    e.order("AutomatikUSt", 4);
    e.caption("UStProzent", "USt %");
    e.order("UStProzent", 5);
}

void opSatz(const Einrichtung& e)
{
    e.order("VorgangsNr", 0);
    e.order("OPKontoNr", 1);
    e.werte("VorgangsArt", 3);
    e.caption("VorgangsArt", "Art");
    e.caption("VorgangsDatum", "Vom");
    e.order("VorgangsDatum", 3);
    e.caption("FaelligDatum", "Fällig");
    e.caption("Rest", "Offen");
    e.order("Rest", 4);
    e.werte("OPKontoArt", 2);
    e.caption("OPHausVorgang", "Art");
    e.order("OPHausVorgang", 2);
    e.werte("OPHausVorgang", 4, true);
}

QString opSummenAusdruck(const QString& arten)
{
    return QStringLiteral("SUM(IIF(NOT ISNULL(OPKontoNr) AND TRIM(OPKontoNr) <> '',") +
           QStringLiteral(" IIF(OPKontoArt + OPVorgangsArt + OPZahlungsArt IN (") + arten + QStringLiteral("), Brutto, 0)))");
}

void opSummenPaar(const Einrichtung& e)
{
    e.order("Sollbetrag", 2);
    e.caption("Sollbetrag", "Soll");
    e.breite("Sollbetrag", 0.2);
    e.ausdruck("Sollbetrag", opSummenAusdruck(programm().OPSollArtenSQL));
    e.format("Sollbetrag", Zahlenformate(2));
    e.keinFokus("Sollbetrag");
    e.order("Habenbetrag", 3);
    e.caption("Habenbetrag", "Haben");
    e.breite("Habenbetrag", 0.1);
    e.ausdruck("Habenbetrag", opSummenAusdruck(programm().OPHabenArtenSQL));
    e.format("Habenbetrag", Zahlenformate(2));
    e.keinFokus("Habenbetrag");
}

void listenEinstellungen(int art, const Einrichtung& e, int unterart)
{
    switch (art) {
    case 1:
        e.format("UStProzent", "##0.00##");
        e.caption("UStProzent", "USt%");
        e.caption("AutomatikUSt", "Auto-USt");
        e.caption("QXVerbindung", "Externes Konto");
        e.werte("Kontoart", 1);
        return;
    case 3:
    case 402:
        e.einAus("EA");
        e.caption("Ausgangskonto", "AusgKto");
        e.caption("Gegenkonto", "GegKto");
        e.caption("UStKonto", "UStKto");
        e.format("UStProzent", "##0.00##");
        e.caption("UStProzent", "USt%");
        return;
    case 6:
        e.caption("OPKontoNr", "Nr");
        e.caption("OPKontoArt", "Art");
        e.werte("OPKontoArt", 2);
        e.breite("OPKontoNr", 0.3);
        e.federAbschluss();
        return;
    case 1103:
        e.caption("OPKontoNr", "Nr");
        e.caption("OPKontoArt", "Art");
        e.werte("OPKontoArt", 2);
        e.caption("Personenkonten.OPKontoNr", "KontoNr");
        e.order("Personenkonten.OPKontoNr", 0);
        e.order("OPKontoArt", 1);
        for (int i = 1; i <= 5; ++i) e.order(QStringLiteral("Adresse%1").arg(i), i + 1);
        e.order("Telefon1", 7);
        e.order("Telefax", 8);
        e.order("Email", 9);
        return;
    case 8:
    case 10:
        e.breiteW("Suchname");
        e.sichtbar("Nr", false);
        return;
    case 401:
        kontenSatz(e);
        return;
    case 706:
        kontenSatz(e);
        e.springMode(false);
        e.sichtbar("AutomatikUSt", false);
        e.sichtbar("UStProzent", false);
        e.breite("Konten.KontoNr", 0.1);
        e.breite("Bezeichnung", 0.31);
        e.order("Vorsaldo", 2);
        e.format("Vorsaldo", Zahlenformate(1));
        e.breite("Vorsaldo", 0.13);
        e.gesperrt("Vorsaldo");
        e.order("Soll", 3);
        e.format("Soll", Zahlenformate(0));
        e.breite("Soll", 0.13);
        e.gesperrt("Soll");
        e.order("Haben", 4);
        e.format("Haben", Zahlenformate(0));
        e.breite("Haben", 0.13);
        e.gesperrt("Haben");
        e.order("Endsaldo", 5);
        e.format("Endsaldo", Zahlenformate(1));
        e.breite("Endsaldo", 0.1);
        e.gesperrt("Endsaldo");
        e.fussAbschluss();
        return;
    case 2:
        journalSatz(e, unterart);
        e.breite("Belegdatum", 0.11);
        e.breite("Belegnummer", 0.07);
        e.order("OPKontoNr", 2);
        e.breite("OPKontoNr", 0.1);
        e.order("OPHausVorgang", 3);
        e.breite("OPHausVorgang", 0.11);
        e.order("Buchungstext", 4);
        e.breite("Buchungstext", 0.24);
        e.order("Ausgangskonto", 5);
        e.breite("Ausgangskonto", 0.07);
        e.order("Brutto", 6);
        e.breite("Brutto", 0.1);
        e.order("Gegenkonto", 7);
        e.breite("Gegenkonto", 0.07);
        e.order("Netto", 8);
        e.breite("Netto", 0.04);
        e.federAbschluss();
        return;
    case 404:
    case 801:
        journalSatz(e, unterart);
        e.kopfzeilen(2);
        e.breite("Belegdatum", 0.1);
        e.caption("Belegnummer", "Beleg\r\nNr");
        e.breite("Belegnummer", 0.06);
        e.order("OPHausVorgang", 2);
        e.breite("OPHausVorgang", 0.08);
        e.breite("Buchungstext", 0.3);
        e.order("SollKto", 4);
        e.caption("SollKto", "Soll\r\nKto");
        e.breite("SollKto", 0.06);
        e.ausdruck("SollKto", "IIF(EA, Gegenkonto, Ausgangskonto)");
        e.order("Sollbetrag", 5);
        e.caption("Sollbetrag", "Soll");
        e.breite("Sollbetrag", 0.12);
        e.ausdruck("Sollbetrag", "IIF(EA, Netto, Brutto)");
        e.format("Sollbetrag", Zahlenformate(2));
        e.order("HabenKto", 6);
        e.caption("HabenKto", "Haben\r\nKto");
        e.breite("HabenKto", 0.06);
        e.ausdruck("HabenKto", "IIF(NOT EA, Gegenkonto, Ausgangskonto)");
        e.order("Habenbetrag", 7);
        e.caption("Habenbetrag", "Haben");
        e.breite("Habenbetrag", 0.12);
        e.ausdruck("Habenbetrag", "IIF(EA, Brutto, Netto)");
        e.format("Habenbetrag", Zahlenformate(2));
        e.fussAbschluss();
        return;
    case 901:
    case 1101:
    case 1106: {
        journalSatz(e, unterart);
        const bool op = art != 901;
        e.breite("Belegdatum", 0.12);
        const QString gegen = art == 901 ? QStringLiteral("Gegenkonten") : QStringLiteral("Sachkonten");
        e.order(gegen, 1);
        e.breite(gegen, 0.12);
        e.breite("Buchungstext", 0.35);
        e.breite("BuchungText", 0.35);
        e.order("Belegnummer", 3);
        e.breite("Belegnummer", 0.1);
        e.order("Sollbetrag", 4);
        e.caption("Sollbetrag", "Soll");
        e.breite("Sollbetrag", 0.13);
        e.format("Sollbetrag", Zahlenformate(2));
        e.order("Habenbetrag", 5);
        e.caption("Habenbetrag", "Haben");
        e.breite("Habenbetrag", 0.01);
        e.format("Habenbetrag", Zahlenformate(2));
        if (op) {
            e.order("OPVorgNr", 4);
            e.breite("OPVorgNr", 0.11);
            e.ausdruck("OPVorgNr", "IIF(NOT ISNULL(OPKontoNr) AND TRIM(OPKontoNr) <> '', OPVorgangsNr,'')");
            e.breite("Buchungstext", 0.3);
            e.breite("BuchungText", 0.26);
            e.breite("Belegdatum", 0.11);
        }
        if (art == 1106) {
            e.sichtbar("Belegnummer", false);
            e.order("OPKontoNr", 3);
            e.breite("OPKontoNr", 0.09);
            e.order("OPArt", 5);
            e.breite("OPArt", 0.07);
            e.ausdruck("OPArt", " ('' + OPKontoArt + OPVorgangsArt + OPZahlungsart)");
            e.breite("Buchungstext", 0.21);
            e.breite("BuchungText", 0.21);
            e.order("OPHausVorgang", 5);
            e.breite("OPHausVorgang", 0.07);
        }
        e.fussAbschluss();
        return;
    }
    case 902:
    case 1102:
        e.springMode(false);
        e.links("Monat");
        e.breite("Monat", 0.25);
        e.links("Jahr");
        e.breite("Jahr", 0.25);
        e.caption("Sollbetrag", "Soll");
        e.format("Sollbetrag", Zahlenformate(2));
        e.breite("Sollbetrag", 0.25);
        e.caption("Habenbetrag", "Haben");
        e.format("Habenbetrag", Zahlenformate(2));
        e.breite("Habenbetrag", 0.15);
        e.fussAbschluss();
        return;
    case 1107:
    case 1108:
    case 1109:
        e.springMode(false);
        if (art == 1107) {
            e.order("Monat", 0);
            e.breite("Monat", 0.15);
            e.ausdruck("Monat", "Month(Belegdatum)");
            e.links("Monat");
            e.order("Jahr", 1);
            e.breite("Jahr", 0.4);
            e.ausdruck("Jahr", "Year(Belegdatum)");
            e.links("Jahr");
        } else if (art == 1108) {
            e.order("OPArt", 0);
            e.breite("OPArt", 0.55);
            e.werte("OPArt", 9);
            e.ausdruck("OPArt", " (OPHausvorgang + OPZahlungsArt)");
        } else {
            e.order("OPKonto", 0);
            e.breite("OPKonto", 0.15);
            e.order("Suchname", 1);
            e.breite("Suchname", 0.4);
        }
        opSummenPaar(e);
        e.fussAbschluss();
        return;
    case 7:
        opSatz(e);
        return;
    case 1105:
    case 1202:
    case 1203:
        opSatz(e);
        e.springMode(false);
        e.caption("Personenkonten.OPKontoNr", "KontoNr");
        e.order("OPVorgang.OPKontoNr", 0);
        e.caption("OPVorgang.OPKontoNr", "KontoNr");
        e.merge("OPVorgang.OPKontoNr");
        e.breite("OPVorgang.OPKontoNr", 0.09);
        e.order("Suchname", 1);
        e.merge("Suchname");
        e.breite("Suchname", 0.18);
        e.order("VorgangsNr", 2);
        e.breite("VorgangsNr", 0.13);
        e.caption("OPHausVorgang", "Art");
        e.order("OPHausVorgang", 3);
        e.breite("OPHausVorgang", 0.11);
        e.ausdruck("Art", "OPVorgang.OPKontoArt + OPVorgang.Vorgangsart");
        e.order("VorgangsDatum", 4);
        e.breite("VorgangsDatum", 0.1);
        e.order("FaelligDatum", 5);
        e.breite("FaelligDatum", 0.1);
        e.order("Betrag", 6);
        e.breite("Betrag", 0.11);
        if (art == 1202) {
            e.sichtbar("Betrag", false);
            e.caption("OPVorgang.Mahnstufe", "Mahnstufe");
            e.order("OPVorgang.Mahnstufe", 7);
            e.breite("OPVorgang.Mahnstufe", 0.1);
        } else {
            e.sichtbar("OPVorgang.Mahnstufe", false);
        }
        e.order("Rest", 8);
        e.breite("Rest", 0.04);
        e.fussAbschluss();
        return;
    case 1301:
        e.sichtbar("Nr", false);
        e.gridCaption(QString());
        return;
    case 1302:
    case 1303: {
        const QString k = belegungsArtWort(art);
        const QString bedingung = QStringLiteral("Belegung.WohnungNr = Wohnung.Nr AND Belegung.Art = '") +
                                  (art == 1302 ? QStringLiteral("A") : QStringLiteral("I")) +
                                  QStringLiteral("' ORDER BY Von DESC");
        e.gridCaption(QString());
        e.caption("Wohnung.WohnungNr", "WohnungNr");
        e.breite("Wohnung.WohnungNr", 0.12);
        e.caption("Wohnung.Suchname", "Suchname");
        e.breite("Wohnung.Suchname", 0.2);
        e.caption("Von", "Seit");
        e.breite("Von", 0.12);
        e.caption("Personenkonten.Suchname", art == 1302 ? QStringLiteral("Eigentümer") : QStringLiteral("Mieter"));
        e.breite("Personenkonten.Suchname", 0.25);
        const QString seit = k + QStringLiteral("Seit");
        e.caption(seit, "Wert seit");
        e.breite(seit, 0.12);
        e.ausdruck(seit, QStringLiteral("(SELECT TOP 1 Von FROM Belegung WHERE ") + bedingung + QLatin1Char(')'));
        e.gesperrt(seit);
        const QString wert = QStringLiteral("Wert") + k;
        e.caption(wert, k);
        e.breite(wert, 0.1);
        e.ausdruck(wert, QStringLiteral("(SELECT TOP 1 Wert FROM Belegung WHERE ") + bedingung + QLatin1Char(')'));
        e.gesperrt(wert);
        e.sichtbar("Wert", false);
        e.fussAbschluss();
        return;
    }
    case 1304:
    case 1305:
        e.fuesse(true);
        e.fussFarbe();
        e.merge("GebäudeNr");
        e.caption("Objekt.Suchname", "Gebäude");
        e.merge("Objekt.Suchname");
        e.caption("Wohnung.Suchname", "Suchname");
        e.gridCaption(QString());
        if (art == 1305) e.gridCaption(QStringLiteral("Frei definierte Umlageschlüssel"));
        return;
    default:
        break;
    }
    if (art >= 1306 && art <= 1313) {
        e.gridCaption(QString());
        e.fuesse(false);
        e.breite("GebäudeNr", 0.1);
        e.merge("GebäudeNr");
        e.caption("Objekt.Suchname", "Gebäude");
        e.breite("Objekt.Suchname", 0.15);
        e.merge("Objekt.Suchname");
        e.sichtbar("Objekt.Suchname", false);
        e.breite("WohnungNr", 0.1);
        e.merge("WohnungNr");
        e.caption("Wohnung.Suchname", "Suchname");
        e.breite("Wohnung.Suchname", art >= 1308 ? 0.35 : 0.2);
        e.merge("Wohnung.Suchname");
        if (art >= 1308) {
            static const char* const titel[] = {"Hausgeld", "Rücklage", "Miete", "Garagenmiete", "Nebenkosten",
                                                "Heizkosten"};
            const int n = e.spaltenTraeger()->spaltenAnzahl();
            if (n > 0) {
                ui::Column* c = e.spaltenTraeger()->spalte(n - 1);
                c->DefaultValue = QStringLiteral("Belegung.Wert");
                c->setCaption(QString::fromUtf8(titel[art - 1308]));
            }
        } else {
            e.breite("Belegung", 0.25);
            e.ausdruck("Belegung",
                       "(SELECT Suchname FROM Personenkonten WHERE Personenkonten.AdressNr = Belegung.AdressNr)");
            e.gesperrt("Belegung");
        }
        e.breite("Von", 0.12);
        e.breite("Bis", 0.12);
        e.federAbschluss();
    }
}

int feldTyp(const db::Recordset& rs, const QString& name)
{
    if (rs.isNothing() || name.isEmpty()) return -1;
    try {
        const auto felder = rs.Fields();
        if (!felder.contains(name)) return -1;
        return felder.Item(name).Type();
    } catch (...) {
        return -1;
    }
}

void einrichten(int Art, const db::Recordset& Rs, Einrichtung& e, QWidget* control, QString& SortFeld,
                QString& SortRichtung, bool AlleSpalten, bool Ausblenden, int Unterart)
{
    const QString felder = GridFeldliste(Art, Unterart);
    const bool ausblenden = Ausblenden && e.gridFamilie();
    // Hidden during the pass; afterwards as it was (a closed drop-down must not pop up).
    const bool warSichtbar = !control->isHidden();
    if (ausblenden) control->setVisible(false);
    ui::TDBGrid* t = e.spaltenTraeger();
    for (int i = 0; i < t->spaltenAnzahl(); ++i) {
        ui::Column* c = t->spalte(i);
        const QString feld = c->DataField();
        bool sichtbar;
        if (!felder.isEmpty()) sichtbar = felder.contains(feld, Qt::CaseInsensitive);
        else sichtbar = e.gridFamilie() ? AlleSpalten : false;
        c->setVisible(sichtbar);
        c->HeadingStyle = QStringLiteral("Heading");
        switch (feldTyp(Rs, feld)) {
        case db::dbInteger:
        case db::dbLong: c->NumberFormat = QStringLiteral("General Number"); break;
        case db::dbCurrency: c->NumberFormat = Zahlenformate(0); break;
        case db::dbSingle:
        case db::dbDouble: c->NumberFormat = QStringLiteral("Standard"); break;
        case db::dbDate:
            c->Alignment = 0;
            c->NumberFormat = QStringLiteral("Short Date");
            break;
        case db::dbBoolean:
            c->ValueItems.Presentation = ui::dbgCheckBox;
            c->Alignment = 2;
            c->Style.VerticalAlignment = 2;
            break;
        default: break;
        }
    }
    if (ausblenden) control->setVisible(warSichtbar);
    if (!SortFeld.isEmpty())
        if (ui::Column* c = e.s(SortFeld))
            c->HeadingStyle = SortRichtung == u"ASC" ? QStringLiteral("Aufsteigend") : QStringLiteral("Absteigend");
    e.W = e.m_grid ? float(e.m_grid->Width()) : float(ui::pixelZuTwipsX(control->width()));
    listenEinstellungen(Art, e, Unterart);
}

} // namespace

QString GridFeldliste(int Art, int Unterart)
{
    switch (Art) {
    case 1: return QStringLiteral("KontoNr,Bezeichnung,Kontoart");
    case 3: return QStringLiteral("Nr,Buchungstext,Ausgangskonto,Gegenkonto,UStKonto");
    case 402: return QStringLiteral("Nr,Buchungstext,Ausgangskonto,Gegenkonto,UStKonto,UStProzent,Brutto,Dauerbuchung");
    case 6: return QStringLiteral("OPKontoNr,Suchname");
    case 1103:
        return QStringLiteral("Personenkonten.OPKontoNr,Kontoart,Adresse1,Adresse2,Adresse3,Adresse4,Adresse5,Telefon1,"
                              "Telefax,Email");
    case 8: return QStringLiteral("GebäudeNr,Suchname");
    case 10: return QStringLiteral("WohnungNr,Suchname");
    case 13: return QStringLiteral("Suchname,Kategorie,Verfasser");
    case 20: return QStringLiteral("BLZ,Bank");
    case 401: return QStringLiteral("KontoNr,Bezeichnung,KontoartText,QXVerbindung,AutomatikUST,USTProzent");
    case 706: return QStringLiteral("Konten.KontoNr,Bezeichnung,Vorsaldo,Soll,Haben,Endsaldo");
    case 2:
        return QStringLiteral("Belegdatum,Belegnummer,OPKontoNr,OPHausVorgang,Buchungstext,Ausgangskonto,Brutto,"
                              "Gegenkonto,Netto");
    case 404:
    case 801: return QStringLiteral("Belegdatum,Belegnummer,OPHausVorgang,Buchungstext,SollKto,Sollbetrag,HabenKto,Habenbetrag");
    case 901: return journalFelder901(Unterart);
    case 1101: return journalFelder901(Unterart) + QStringLiteral(",OPVorgNr,Sachkonten");
    case 1106:
        return QStringLiteral("Belegdatum,Sachkonten,Buchungstext,Belegnummer,Sollbetrag,Habenbetrag,OPVorgNr,OPKontoNr,"
                              "OPHausVorgang");
    case 902:
    case 1102:
    case 1107: return QStringLiteral("Monat,Jahr,Sollbetrag,Habenbetrag");
    case 1108: return QStringLiteral("OPArt,Sollbetrag,Habenbetrag");
    case 1109: return QStringLiteral("OPKonto,Suchname,Sollbetrag,Habenbetrag");
    case 7: return QStringLiteral("VorgangsNr,OPKontoNr,OPHausvorgang,Vorgangsdatum,Rest");
    case 1105:
    case 1202:
    case 1203:
        return QStringLiteral("VorgangsNr,OPVorgang.OPKontoNr,Suchname,OPHausVorgang,Vorgangsdatum,FaelligDatum,Betrag,Rest,"
                              "OPVorgang.Mahnstufe");
    case 1301: return QStringLiteral("WohnungNr,Suchname,Miteigentumsanteile,Wohnfläche,Heizfläche,Garagen,Stellplätze");
    case 1302:
    case 1303: {
        const QString k = belegungsArtWort(Art);
        return QStringLiteral("Wohnung.WohnungNr,Wohnung.Suchname,Von,Personenkonten.Suchname,") + k +
               QStringLiteral("Seit,") + QStringLiteral("Wert") + k;
    }
    default: return QString();
    }
}

void GridSpaltenEinrichten(int Art, const db::Recordset& Rs, ui::TDBGrid* Grid, QString& SortFeld,
                           QString& SortRichtung, bool AlleSpalten, bool Ausblenden, int Unterart)
{
    if (!Grid) return;
    const QString typ = Grid->TypeName();
    const bool gridFamilie = typ == u"TDBGrid" || typ == u"TDBDropDown";
    Einrichtung e(Grid, gridFamilie ? Grid : nullptr, Grid, gridFamilie);
    einrichten(Art, Rs, e, Grid, SortFeld, SortRichtung, AlleSpalten, Ausblenden, Unterart);
}

void GridSpaltenEinrichten(int Art, const db::Recordset& Rs, ui::TDBCombo* Combo, QString& SortFeld,
                           QString& SortRichtung, bool AlleSpalten, bool Ausblenden, int Unterart)
{
    if (!Combo) return;
    Einrichtung e(Combo->liste(), nullptr, Combo, false);
    einrichten(Art, Rs, e, Combo, SortFeld, SortRichtung, AlleSpalten, Ausblenden, Unterart);
}
