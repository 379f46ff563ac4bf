// Column layouts by list number, value lists of coded columns.
#include "fixture.h"
#include "gridkit/gridspalten.h"
#include "gridkit/wertelisten.h"
#include "platform/ui/tdbcombo.h"
#include "platform/ui/twips.h"

#include <cmath>

namespace {

// Runs GridSpaltenEinrichten on grids and combos for a range of list numbers and compares what it
// leaves on the columns with tables of expected values. The large table uses unbound columns and
// an empty recordset, so its layouts follow from the list number and the column names; two further
// tests bind a real table, so that the field types take part. Number formats and booking type
// lists sit in shared program state, which a test has to fill before it calls the column pass. The
// last test leaves the grids aside and checks the code-to-word lists behind coded columns
// directly.
const char* const kEinAus = "\\E\\i\\n\\n\\a\\h\\m\\e;\\A\\u\\s\\g\\a\\b\\e";
// Grid width in twips. The width shares in the table are fractions of the control: 0.3 stands for
// about 3000 of 10000. The check multiplies by the combo's real width instead of W, because whole
// pixels rarely give exactly this value.
constexpr double W = 10000;

// Expectation for one column after the pass. A member left at its default is skipped, so a row
// names just what matters for its list. The tables fill the members by position, so a new member
// belongs at the end, or else the later values of existing rows shift into the wrong place.
struct Spalte {
    // Must be spelled as in Liste::felder. The column is looked up by this name after the pass,
    // even when its caption has become a different text by then.
    const char* feld;
    // 1 expects a shown column and 0 a hidden one.
    int sichtbar = -1;              // -1 not checked
    const char* caption = nullptr;
    // Compared with a tolerance of 20 twips, because column widths get rounded.
    double breite = -1;             // factor of W
    const char* format = nullptr;   // "Z0".."Z2" stand for the display formats
    const char* ausdruck = nullptr; // start of the DefaultValue
    // Place of the column after the pass, counted from 0. It may differ from the place in
    // Liste::felder: in list 1103 Bemerkung comes first in the text, yet Personenkonten.OPKontoNr
    // is expected at 0.
    int order = -1;
    int werte = -1;                 // number of value items
};

// One call of the column pass with its expected result. The same list number may come back with
// another unterart and then expects a different layout, as 2 and 901 do.
struct Liste {
    int art;
    int unterart;
    // Field names split at the commas without trimming, so a blank after a comma would become part
    // of the name.
    const char* felder;
    // Columns left out here are created but not checked.
    std::vector<Spalte> spalten;
    int fuesse = -1;                // ColumnFooters afterwards
    int feder = -1;                 // SpringMode afterwards
    // nullptr skips the check, while an empty text demands an empty caption. The grid starts with
    // the caption "alt", so an expected "" proves that the pass cleared it.
    const char* titel = nullptr;    // grid caption afterwards
    // Handed to the pass unchanged, right after the sort direction.
    bool alle = false;
};

// Builds unbound columns, so a layout can be tested without a table. It also serves a combo, whose
// inner list is a grid too.
void gridMit(ui::TDBGrid& g, const QString& felder)
{
    // Old columns go first; otherwise the new ones would be added among them and the expected
    // positions would not hold.
    g.ClearFields();
    const QStringList namen = felder.split(QLatin1Char(','));
    for (int i = 0; i < namen.size(); ++i) {
        ui::Column& c = g.Columns().Add(i);
        c.setDataField(namen[i]);
        // The caption starts as the field name, so a caption the pass leaves alone can be
        // recognised. Unterart 1 of list 2 expects just that for OPHausVorgang.
        c.setCaption(namen[i]);
    }
}

// Counts how often a widget was hidden.
struct Sichtwechsel : QObject {
    // The filter must not outlive its usefulness to the widget: it is declared after the grid and
    // so destroyed before it, and Qt drops a destroyed filter by itself.
    explicit Sichtwechsel(QWidget& w) { w.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Qt sends Hide when a visible widget is hidden; a second hide() on a hidden one adds
        // nothing to the count.
        if (e->type() == QEvent::Hide) ++versteckt;
        // False lets the event go on to the widget, so watching does not change its behaviour.
        return false;
    }
    int versteckt = 0;
};

// Resolves the short form of the tables when the check runs, not when the table is built. "Z1" has
// two characters and starts with Z, so it becomes Zahlenformate(1); "##0.00##" is returned as it
// stands.
QString format(const char* f)
{
    const QString s = QString::fromUtf8(f);
    if (s.size() == 2 && s[0] == u'Z') return Zahlenformate(s[1].digitValue());
    return s;
}

} // namespace

class SpaltenTest : public GridkitTest {};

// Lays out a grid and then a combo for each row of the table. The grid answers for visibility,
// captions, formats, order and grid settings, the combo for the widths. A missing column ends the
// whole test, so later lists go unchecked until that is put right.
TEST_F(SpaltenTest, EveryListNumberGetsItsColumns)
{
    // The first three formats differ from each other, so a column that gets the wrong one is
    // noticed. They must be in place before the pass, and format() reads them again for the
    // comparison.
    zahlenformatstand().Zahlenformate = {"#,##0.00", "#,##0.00 S;#,##0.00 H", "#,##0.00;-#,##0.00;\"\"", "", "", ""};
    // List 1107 copies this text into its debit expression. The row there expects IN ('KRN',
    // 'LRZ'), so the quotes and the comma belong to the value.
    programm().OPSollArtenSQL = QStringLiteral("'KRN', 'LRZ'");
    // Counterpart for the credit column of list 1107. It holds other codes than the debit text, so
    // mixing up the two would show.
    programm().OPHabenArtenSQL = QStringLiteral("'KRZ', 'LRN'");
    // Values after the column list are fuesse, feder, titel and alle, in that order. The row for
    // list 6 ends in -1, 1: footers are not checked, spring mode must be on. Inside it,
    // {"OPKontoNr", 1, "Nr", 0.3} expects a shown column with the caption Nr and three tenths of
    // the width.
    const std::vector<Liste> listen = {
        {1, 0, "KontoNr,Bezeichnung,Kontoart,UStProzent,AutomatikUSt,QXVerbindung",
         {{"KontoNr", 1}, {"UStProzent", 0, "USt%", -1, "##0.00##"}, {"AutomatikUSt", 0, "Auto-USt"},
          {"QXVerbindung", 0, "Externes Konto"}, {"Kontoart", 1, nullptr, -1, nullptr, nullptr, -1, 6}}},
        {3, 0, "Nr,Buchungstext,Ausgangskonto,Gegenkonto,UStKonto,EA,UStProzent",
         {{"EA", 0, nullptr, -1, kEinAus}, {"Ausgangskonto", 1, "AusgKto"}, {"Gegenkonto", 1, "GegKto"},
          {"UStKonto", 1, "UStKto"}, {"UStProzent", 0, "USt%", -1, "##0.00##"}}},
        {402, 0, "Nr,Buchungstext,UStProzent,Brutto,Dauerbuchung,EA",
         {{"UStProzent", 1, "USt%"}, {"Dauerbuchung", 1}, {"EA", 0, nullptr, -1, kEinAus}}},
        {6, 0, "OPKontoNr,Suchname,OPKontoArt",
         {{"OPKontoNr", 1, "Nr", 0.3}, {"OPKontoArt", 0, "Art", -1, nullptr, nullptr, -1, 4}}, -1, 1},
        {1103, 0, "Bemerkung,Personenkonten.OPKontoNr,OPKontoArt,Adresse1,Adresse2,Adresse3,Adresse4,Adresse5,Telefon1,Telefax,Email",
         {{"Personenkonten.OPKontoNr", 1, "KontoNr", -1, nullptr, nullptr, 0}, {"OPKontoArt", 0, "Art", -1, nullptr, nullptr, 1, 4},
          {"Adresse5", 1, nullptr, -1, nullptr, nullptr, 6}, {"Email", 1, nullptr, -1, nullptr, nullptr, 9}, {"Bemerkung", 0}}},
        {8, 0, "Nr,GebäudeNr,Suchname", {{"Nr", 0}, {"GebäudeNr", 1}, {"Suchname", 1, nullptr, 1.0}}},
        {10, 0, "Nr,WohnungNr,Suchname,Wohnfläche", {{"Nr", 0}, {"Suchname", 1, nullptr, 1.0}, {"Wohnfläche", 0}}},
        {13, 0, "Suchname,Kategorie,Verfasser,Brieftext", {{"Kategorie", 1}, {"Brieftext", 0}}},
        {20, 0, "BLZ,Bank,Ort", {{"Bank", 1}, {"Ort", 0}}},
        {401, 0, "Konten.KontoNr,Bezeichnung,Kontoart,KontoartText,QXVerbindung,AutomatikUSt,UStProzent",
         {{"Konten.KontoNr", 0, "KontoNr", -1, nullptr, nullptr, 0}, {"Kontoart", 0},
          {"KontoartText", 1, "Kontoart", -1, nullptr, "IIF(ISNULL(Kontoart) OR TRIM(Kontoart) = '', 'Sonstiges'", 2},
          {"AutomatikUSt", 1, "Auto USt-Konto", -1, nullptr, nullptr, 4}, {"UStProzent", 1, "USt %", -1, nullptr, nullptr, 5}}},
        {705, 0, "Gruppe,Betrag", {{"Gruppe", 1}, {"Betrag", 1}}, -1, -1, nullptr, true},
        {706, 0, "Konten.KontoNr,Bezeichnung,Vorsaldo,Soll,Haben,Endsaldo,AutomatikUSt",
         {{"Konten.KontoNr", 1, "KontoNr", 0.1}, {"Vorsaldo", 1, nullptr, 0.13, "Z1", nullptr, 2},
          {"Soll", 1, nullptr, 0.13, "Z0", nullptr, 3}, {"Endsaldo", 1, nullptr, 0.1, "Z1", nullptr, 5}, {"AutomatikUSt", 0}},
         1, 1},
        {2, 0, "Belegdatum,Belegnummer,OPKontoNr,OPHausVorgang,Buchungstext,Netto,UStKonto,Rechenart",
         {{"Belegdatum", 1, "Datum", 0.11, nullptr, nullptr, 0}, {"OPHausVorgang", 1, "OP", 0.11, nullptr, nullptr, 3, 7},
          {"Netto", 1, nullptr, 0.04}, {"UStKonto", 0, "UStKto"}, {"Rechenart", 0, nullptr, -1, nullptr, nullptr, -1, 4}},
         -1, 1},
        {2, 1, "Belegdatum,OPHausVorgang,BuchungText,Soll,Identnummer",
         {{"OPHausVorgang", 1, "OPHausVorgang", -1, nullptr, nullptr, -1, 0},
          {"BuchungText", 0, "Text", -1, nullptr, "IIF(NOT Splittbuchung, Journal.Buchungstext"}, {"Soll", 0},
          {"Identnummer", 0, "IdentNr"}}},
        {404, 0, "Belegdatum,Belegnummer,OPHausVorgang,Buchungstext,SollKto,Sollbetrag,HabenKto,Habenbetrag,EA",
         {{"Belegnummer", 1, "Beleg\r\nNr", 0.06}, {"SollKto", 1, "Soll\r\nKto", 0.06, nullptr, "IIF(EA, Gegenkonto, Ausgangskonto)", 4},
          {"Sollbetrag", 1, "Soll", 0.12, "Z2", "IIF(EA, Netto, Brutto)", 5},
          {"Habenbetrag", 1, "Haben", 0.12, "Z2", "IIF(EA, Brutto, Netto)", 7}, {"EA", 0, nullptr, -1, kEinAus}},
         1, 1},
        {801, 0, "Belegdatum,HabenKto", {{"HabenKto", 1, "Haben\r\nKto", 0.06, nullptr, "IIF(NOT EA, Gegenkonto, Ausgangskonto)"}}, 1},
        {802, 0, "Belegdatum,Betrag", {{"Belegdatum", 0}, {"Betrag", 0}}},
        {901, 0, "Belegdatum,Gegenkonten,Buchungstext,Belegnummer,Sollbetrag,Habenbetrag,OPVorgNr",
         {{"Gegenkonten", 1, nullptr, 0.12, nullptr, nullptr, 1}, {"Sollbetrag", 1, "Soll", 0.13, "Z2"},
          {"Habenbetrag", 1, "Haben", 0.01, "Z2"}, {"OPVorgNr", 0}, {"Buchungstext", 1, "Text", 0.35}},
         1, 1},
        {901, 1, "Belegdatum,BuchungText,Soll,Haben", {{"BuchungText", 1, "Text", 0.35}, {"Soll", 0}, {"Haben", 0}}},
        {901, 3, "Belegdatum,Belegnummer", {{"Belegdatum", 0, "Datum", 0.12}, {"Belegnummer", 0, nullptr, 0.1}}},
        {1101, 0, "Belegdatum,Gegenkonten,Sachkonten,Belegnummer,OPVorgNr",
         {{"Gegenkonten", 1, nullptr, -1, nullptr, nullptr, -1}, {"Sachkonten", 1, nullptr, 0.12, nullptr, nullptr, 1},
          {"OPVorgNr", 1, nullptr, 0.11, nullptr, "IIF(NOT ISNULL(OPKontoNr) AND TRIM(OPKontoNr) <> '', OPVorgangsNr,'')"},
          {"Belegdatum", 1, nullptr, 0.11}}},
        {1106, 0, "Belegdatum,Sachkonten,Belegnummer,OPKontoNr,OPArt,OPHausVorgang",
         {{"Belegnummer", 0}, {"OPKontoNr", 1, nullptr, 0.09, nullptr, nullptr, 3},
          {"OPArt", 0, nullptr, 0.07, nullptr, " ('' + OPKontoArt + OPVorgangsArt + OPZahlungsart)"},
          {"OPHausVorgang", 1, "OP", 0.07}}},
        {902, 0, "Monat,Jahr,Sollbetrag,Habenbetrag",
         {{"Monat", 1, nullptr, 0.25}, {"Sollbetrag", 1, "Soll", 0.25, "Z2"}, {"Habenbetrag", 1, "Haben", 0.15}}, 1, 1},
        {1102, 0, "Monat,Jahr", {{"Jahr", 1, nullptr, 0.25}}, 1, 1},
        {1107, 0, "Monat,Jahr,Sollbetrag,Habenbetrag",
         {{"Monat", 1, nullptr, 0.15, nullptr, "Month(Belegdatum)", 0}, {"Jahr", 1, nullptr, 0.4, nullptr, "Year(Belegdatum)", 1},
          {"Sollbetrag", 1, "Soll", 0.2, "Z2", "SUM(IIF(NOT ISNULL(OPKontoNr) AND TRIM(OPKontoNr) <> '', IIF(OPKontoArt + "
                                               "OPVorgangsArt + OPZahlungsArt IN ('KRN', 'LRZ'), Brutto, 0)))", 2},
          {"Habenbetrag", 1, "Haben", 0.1, "Z2", "SUM(IIF(NOT ISNULL(OPKontoNr) AND TRIM(OPKontoNr) <> '', IIF(OPKontoArt + "
                                                 "OPVorgangsArt + OPZahlungsArt IN ('KRZ', 'LRN'), Brutto, 0)))", 3}},
         1, 1},
        {1108, 0, "OPArt,Sollbetrag,Habenbetrag", {{"OPArt", 1, nullptr, 0.55, nullptr, " (OPHausvorgang + OPZahlungsArt)", 0, 14}}, 1},
        {1109, 0, "OPKonto,Suchname,Sollbetrag,Habenbetrag", {{"OPKonto", 1, nullptr, 0.15}, {"Suchname", 1, nullptr, 0.4, nullptr, nullptr, 1}}, 1},
        {7, 0, "VorgangsNr,OPKontoNr,OPHausVorgang,VorgangsDatum,Rest,Vorgangsart,OPKontoArt",
         {{"VorgangsNr", 1, nullptr, -1, nullptr, nullptr, 0}, {"OPHausVorgang", 1, "Art", -1, nullptr, nullptr, 2, 7},
          {"VorgangsDatum", 1, "Vom", -1, nullptr, nullptr, 3}, {"Rest", 1, "Offen", -1, nullptr, nullptr, 4},
          {"Vorgangsart", 0, "Art", -1, nullptr, nullptr, -1, 3}, {"OPKontoArt", 0, nullptr, -1, nullptr, nullptr, -1, 4}}},
        {1104, 0, "OPKontoNr,Saldo", {{"OPKontoNr", 0}}},
        {1105, 0, "VorgangsNr,OPVorgang.OPKontoNr,Suchname,Art,Betrag,Rest,OPVorgang.Mahnstufe",
         {{"OPVorgang.OPKontoNr", 1, "KontoNr", 0.09, nullptr, nullptr, 0}, {"Suchname", 1, nullptr, 0.18, nullptr, nullptr, 1},
          {"Art", 0, nullptr, -1, nullptr, "OPVorgang.OPKontoArt + OPVorgang.Vorgangsart"}, {"Betrag", 1, nullptr, 0.11},
          {"OPVorgang.Mahnstufe", 0}, {"Rest", 1, "Offen", 0.04}},
         1, 1},
        {1202, 0, "VorgangsNr,Betrag,OPVorgang.Mahnstufe",
         {{"Betrag", 0}, {"OPVorgang.Mahnstufe", 1, "Mahnstufe", 0.1}}, 1},
        {1203, 0, "VorgangsNr,Betrag,OPVorgang.Mahnstufe", {{"Betrag", 1}, {"OPVorgang.Mahnstufe", 0}}, 1},
        {1301, 0, "Nr,WohnungNr,Suchname,Wohnfläche", {{"Nr", 0}, {"Wohnfläche", 1}}, -1, -1, ""},
        {1302, 0, "Wohnung.WohnungNr,Wohnung.Suchname,Von,Personenkonten.Suchname,HausgeldSeit,WertHausgeld,Wert",
         {{"Wohnung.WohnungNr", 1, "WohnungNr", 0.12}, {"Personenkonten.Suchname", 1, "Eigentümer", 0.25},
          {"HausgeldSeit", 1, "Wert seit", 0.12, nullptr,
           "(SELECT TOP 1 Von FROM Belegung WHERE Belegung.WohnungNr = Wohnung.Nr AND Belegung.Art = 'A' ORDER BY Von DESC)"},
          {"WertHausgeld", 1, "Hausgeld", 0.1, nullptr, "(SELECT TOP 1 Wert FROM Belegung WHERE"}, {"Wert", 0}},
         1, 1, ""},
        {1303, 0, "Personenkonten.Suchname,MieteSeit,WertMiete",
         {{"Personenkonten.Suchname", 1, "Mieter"}, {"WertMiete", 1, "Miete", -1, nullptr,
                                                    "(SELECT TOP 1 Wert FROM Belegung WHERE Belegung.WohnungNr = Wohnung.Nr AND Belegung.Art = 'I'"}}},
        {1304, 0, "GebäudeNr,Objekt.Suchname,Wohnung.Suchname", {{"Objekt.Suchname", 0, "Gebäude"}, {"Wohnung.Suchname", 0, "Suchname"}}, 1, -1, ""},
        {1305, 0, "GebäudeNr,Objekt.Suchname", {{"Objekt.Suchname", 0, "Gebäude"}}, 1, -1, "Frei definierte Umlageschlüssel"},
        {1306, 0, "GebäudeNr,Objekt.Suchname,WohnungNr,Wohnung.Suchname,Belegung,Von,Bis",
         {{"Objekt.Suchname", 0, "Gebäude"}, {"Wohnung.Suchname", 1, "Suchname", 0.2},
          {"Belegung", 1, nullptr, 0.25, nullptr, "(SELECT Suchname FROM Personenkonten WHERE Personenkonten.AdressNr = Belegung.AdressNr)"},
          {"Bis", 1, nullptr, 0.12}},
         0, 1, "", true},
        {1310, 0, "GebäudeNr,WohnungNr,Wohnung.Suchname,Von,Bis,Betrag",
         {{"Wohnung.Suchname", 1, "Suchname", 0.35}, {"Betrag", 1, "Miete", -1, nullptr, "Belegung.Wert"}}, 0, 1, "", true},
    };

    for (const Liste& l : listen) {
        SCOPED_TRACE(testing::Message() << "Liste " << l.art << " Unterart " << l.unterart);
        // A new grid per row keeps the settings of one list from hiding what the next one fails to
        // set.
        ui::TDBGrid g;
        g.resize(200, 100);
        g.setWidth(W);
        gridMit(g, QString::fromUtf8(l.felder));
        g.setCaption(QStringLiteral("alt"));
        // The grid has to be visible before the pass: an unshown widget gets no Hide event, and
        // the count below would stay 0.
        g.show();
        Sichtwechsel wechsel(g);
        // An empty sort field marks no column. The texts are made anew for each run and handed
        // over as variables, so nothing carries over to the next.
        QString sf, sr = QStringLiteral("ASC");
        // The recordset is empty, so no field types are available. The flag before the unterart is
        // true in the calls of this file that check hiding and showing, and false elsewhere.
        GridSpaltenEinrichten(l.art, db::Recordset(), &g, sf, sr, l.alle, true, l.unterart);
        // Hidden during the pass, then shown again.
        EXPECT_EQ(wechsel.versteckt, 1);
        EXPECT_TRUE(g.isVisible());
        // Widths are read on a combo: the grid's spring mode and its widened last column change
        // them once the finish has run.
        ui::TDBCombo combo;
        // The combo takes whole pixels, so W has to be converted and loses its fraction here.
        combo.resize(ui::twipsZuPixelX(W), 20);
        // Converted back to get the width the combo really has. With 15 twips to a pixel, 10000
        // twips are 666.67 pixels; a combo of 667 pixels is then 10005 twips wide, and a share of
        // 0.3 means 3001.5 instead of 3000.
        const double wc = ui::pixelZuTwipsX(combo.width());
        gridMit(*combo.liste(), QString::fromUtf8(l.felder));
        QString sfc, src = QStringLiteral("ASC");
        // Same list, alle and unterart as for the grid, with its own sort texts, so the two
        // results belong to the same row.
        GridSpaltenEinrichten(l.art, db::Recordset(), &combo, sfc, src, l.alle, false, l.unterart);
        for (const Spalte& s : l.spalten) {
            SCOPED_TRACE(s.feld);
            ui::Column* c = g.Columns().Item(QString::fromUtf8(s.feld));
            // The pointer is used in the checks below, so the test has to stop here if the column
            // is missing.
            ASSERT_NE(c, nullptr);
            if (s.breite >= 0) { EXPECT_NEAR(combo.Columns().Item(QString::fromUtf8(s.feld))->Width(), s.breite * wc, 20.0); }
            // Any value from 0 up is compared; 1 asks for visible, 0 for hidden.
            if (s.sichtbar >= 0) { EXPECT_EQ(c->Visible(), s.sichtbar == 1); }
            if (s.caption) { EXPECT_EQ(c->Caption(), QString::fromUtf8(s.caption)); }
            if (s.format) { EXPECT_EQ(c->NumberFormat, format(s.format)); }
            // The table holds just the start of long expressions, so a changed tail is not noticed
            // here. On failure the full text is printed.
            if (s.ausdruck) { EXPECT_TRUE(c->DefaultValue.startsWith(QString::fromUtf8(s.ausdruck))) << c->DefaultValue.toStdString(); }
            if (s.order >= 0) { EXPECT_EQ(c->Order(), s.order); }
            // 0 is a real expectation, not a skipped one: under unterart 1 of list 2 OPHausVorgang
            // must have no value list, while unterart 0 gives it seven entries.
            if (s.werte >= 0) { EXPECT_EQ(c->ValueItems.Count(), s.werte); }
        }
        if (l.fuesse >= 0) { EXPECT_EQ(g.ColumnFooters(), l.fuesse == 1); }
        // Footers that are switched on must also be yellow; without footers the colour does not
        // matter.
        if (l.fuesse == 1) { EXPECT_EQ(g.FooterStyle.BackColor, QColor(255, 255, 0)); }
        if (l.feder >= 0) { EXPECT_EQ(g.SpringMode, l.feder == 1); }
        if (l.titel) { EXPECT_EQ(g.Caption(), QString::fromUtf8(l.titel)); }
    }
    // A control that was not shown (a closed drop-down) does not pop up.
    ui::TDBGrid zu;
    gridMit(zu, QStringLiteral("Nr,Suchname"));
    QString sf, sr;
    // Runs with the same flag as the visible grids above, yet the hide-and-show step must leave an
    // unshown control alone. A pass that ended in a plain show() would open it.
    GridSpaltenEinrichten(8, db::Recordset(), &zu, sf, sr, true, true, 0);
    EXPECT_TRUE(zu.isHidden());
}

// Checks one setting per row, addressed by its name as text. Rows expecting 0 stand beside rows
// expecting 1, so a pass that locked or merged everything would fail as well: in list 706 Vorsaldo
// is locked, Bezeichnung is not.
TEST_F(SpaltenTest, LocksFocusMergesAndAlignmentsByList)
{
    // feld empty: a setting of the grid as a whole.
    struct Fall { int art; const char* felder; const char* feld; const char* was; int soll; };
    // soll is a number for switches and counts alike: 0 and 1 for off and on, 2 for a heading of
    // two lines, and the plain value for Alignment.
    const Fall faelle[] = {
        {706, "Konten.KontoNr,Bezeichnung,Vorsaldo,Soll,Haben,Endsaldo", "Vorsaldo", "Locked", 1},
        {706, "Konten.KontoNr,Bezeichnung,Vorsaldo,Soll,Haben,Endsaldo", "Haben", "Locked", 1},
        {706, "Konten.KontoNr,Bezeichnung,Vorsaldo,Soll,Haben,Endsaldo", "Endsaldo", "Locked", 1},
        {706, "Konten.KontoNr,Bezeichnung,Vorsaldo,Soll,Haben,Endsaldo", "Bezeichnung", "Locked", 0},
        {1302, "Wohnung.WohnungNr,HausgeldSeit,WertHausgeld", "HausgeldSeit", "Locked", 1},
        {1303, "Wohnung.WohnungNr,MieteSeit,WertMiete", "WertMiete", "Locked", 1},
        {1307, "GebäudeNr,Belegung,Von", "Belegung", "Locked", 1},
        {1108, "OPArt,Sollbetrag,Habenbetrag", "Sollbetrag", "AllowFocus", 0},
        {1109, "OPKonto,Sollbetrag,Habenbetrag", "Habenbetrag", "AllowFocus", 0},
        {1109, "OPKonto,Sollbetrag,Habenbetrag", "OPKonto", "AllowFocus", 1},
        {1203, "VorgangsNr,OPVorgang.OPKontoNr,Suchname", "OPVorgang.OPKontoNr", "Merge", 1},
        {1203, "VorgangsNr,OPVorgang.OPKontoNr,Suchname", "Suchname", "Merge", 1},
        {1203, "VorgangsNr,OPVorgang.OPKontoNr,Suchname", "VorgangsNr", "Merge", 0},
        {1304, "GebäudeNr,Objekt.Suchname,Wohnung.Suchname", "GebäudeNr", "Merge", 1},
        {1305, "GebäudeNr,Objekt.Suchname,Wohnung.Suchname", "Objekt.Suchname", "Merge", 1},
        {1305, "GebäudeNr,Objekt.Suchname,Wohnung.Suchname", "Wohnung.Suchname", "Merge", 0},
        {1311, "GebäudeNr,WohnungNr,Wohnung.Suchname,Wert", "WohnungNr", "Merge", 1},
        {1311, "GebäudeNr,WohnungNr,Wohnung.Suchname,Wert", "Wohnung.Suchname", "Merge", 1},
        {902, "Monat,Jahr,Sollbetrag", "Monat", "Alignment", 0},
        {1102, "Monat,Jahr,Sollbetrag", "Jahr", "Alignment", 0},
        {1107, "Monat,Jahr,Sollbetrag", "Jahr", "Alignment", 0},
        {2, "Belegdatum,Buchungstext", "Buchungstext", "EllipsisText", 1},
        {404, "Belegdatum,Buchungstext", "", "HeadLines", 2},
        {801, "Belegdatum,Buchungstext", "", "HeadLines", 2},
        {2, "Belegdatum,Buchungstext", "", "ExtendRightColumn", 1},
        {6, "OPKontoNr,Suchname", "", "ExtendRightColumn", 1},
        {1306, "GebäudeNr,Von", "", "ExtendRightColumn", 1},
        {1304, "GebäudeNr,Objekt.Suchname", "", "ExtendRightColumn", 0},
        {1, "KontoNr,Bezeichnung", "", "ExtendRightColumn", 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << "Liste " << f.art << " " << f.feld << " " << f.was);
        // Never shown and laid out with the flag off, because visibility plays no part in these
        // settings.
        ui::TDBGrid g;
        g.setWidth(W);
        gridMit(g, QString::fromUtf8(f.felder));
        QString sf, sr;
        GridSpaltenEinrichten(f.art, db::Recordset(), &g, sf, sr, true, false, 0);
        const QString was = QString::fromUtf8(f.was);
        // No row expects -99. A setting name that matches none of the branches below therefore
        // fails instead of passing unnoticed.
        int ist = -99;
        // An empty C string starts with its terminator, so this picks the rows about the grid as a
        // whole.
        if (*f.feld == 0) {
            if (was == u"HeadLines") ist = g.HeadLines();
            if (was == u"ExtendRightColumn") ist = g.ExtendRightColumn();
        } else {
            const ui::Column* c = g.Columns().Item(QString::fromUtf8(f.feld));
            ASSERT_NE(c, nullptr);
            if (was == u"Locked") ist = c->Locked;
            if (was == u"AllowFocus") ist = c->AllowFocus;
            if (was == u"Merge") ist = c->Merge;
            if (was == u"Alignment") ist = c->Alignment;
            if (was == u"EllipsisText") ist = c->Style.EllipsisText;
        }
        EXPECT_EQ(ist, f.soll);
    }
}

// Two steps write to the same column: the field type makes a BIT field a centred check box, then
// the list turns it into words. The checks fail if the second step leaves out any of presentation,
// alignment or format.
TEST_F(SpaltenTest, IncomeOrExpenseShowsAsWordsOverTheCheckBoxOfTheColumnPass)
{
    // EA has to be a real BIT field; with an unbound column there would be no check box to
    // replace.
    sql("CREATE TABLE Buchungsvorlagen (Nr LONG, Buchungstext TEXT(40), EA BIT, UStProzent DOUBLE)");
    sql("INSERT INTO Buchungsvorlagen VALUES (1, 'Miete', True, 19)");
    db::Recordset rs = oeffnen(QStringLiteral("SELECT * FROM Buchungsvorlagen"));
    ui::Data data;
    data.setRecordset(rs);
    for (int art : {3, 402}) {
        SCOPED_TRACE(art);
        ui::TDBGrid g;
        g.setDataSource(&data);
        QString sf, sr;
        // The open recordset goes along this time, so formats by field type are set before those
        // of the list.
        GridSpaltenEinrichten(art, rs, &g, sf, sr, false, false, 0);
        const ui::Column* ea = g.Columns().Item("EA");
        EXPECT_EQ(ea->ValueItems.Presentation, ui::dbgNormal);
        // The check box step leaves alignment 2, as the next test shows for Aktiv, so 0 proves
        // that it was set back.
        EXPECT_EQ(ea->Alignment, 0);
        // The words are spelled with a backslash before each letter so that the format shows them
        // literally; the semicolon parts its two sections.
        EXPECT_EQ(ea->NumberFormat, QString::fromUtf8(kEinAus));
        // The list's own format replaces the one the field type gave.
        EXPECT_EQ(g.Columns().Item("UStProzent")->NumberFormat, QStringLiteral("##0.00##"));
        // Nr has no format in these two lists and keeps the one of its numeric type.
        EXPECT_EQ(g.Columns().Item("Nr")->NumberFormat, QStringLiteral("General Number"));
    }
}

// The table stays empty, so formats and alignments can only come from the field types, not from
// values. The same grid is laid out twice with different sort directions, which also shows that an
// earlier heading mark is replaced.
TEST_F(SpaltenTest, ColumnPassSetsFormatsByFieldTypeAndMarksTheSortColumn)
{
    // Currency columns take the format at index 0, so it has to be set before the pass; the check
    // on Betrag expects this very text.
    zahlenformatstand().Zahlenformate[0] = QStringLiteral("#,##0.00");
    sql("CREATE TABLE Objekt (Nr LONG, Anteil DOUBLE, Betrag CURRENCY, Datum DATETIME, Aktiv BIT, Suchname TEXT(20))");
    db::Recordset rs = oeffnen(QStringLiteral("SELECT * FROM Objekt"));
    ui::Data data;
    data.setRecordset(rs);
    ui::TDBGrid g;
    g.setDataSource(&data);
    // The direction is matched with its case: "ASC" marks the column as ascending, the lower-case
    // form ends up as descending.
    struct { const char* sortRichtung; const char* stil; } faelle[] = {{"ASC", "Aufsteigend"}, {"asc", "Absteigend"}};
    for (const auto& f : faelle) {
        QString sf = QStringLiteral("Suchname"), sr = QString::fromUtf8(f.sortRichtung);
        GridSpaltenEinrichten(705, rs, &g, sf, sr, true, false, 0);
        EXPECT_EQ(g.Columns().Item("Suchname")->HeadingStyle, QString::fromUtf8(f.stil));
        // Columns other than the sort column carry the plain heading style.
        EXPECT_EQ(g.Columns().Item("Nr")->HeadingStyle, QStringLiteral("Heading"));
    }
    EXPECT_EQ(g.Columns().Item("Nr")->NumberFormat, QStringLiteral("General Number"));
    EXPECT_EQ(g.Columns().Item("Anteil")->NumberFormat, QStringLiteral("Standard"));
    // DOUBLE gets the named format Standard, CURRENCY the text from the program state, although
    // both hold amounts.
    EXPECT_EQ(g.Columns().Item("Betrag")->NumberFormat, QStringLiteral("#,##0.00"));
    EXPECT_EQ(g.Columns().Item("Datum")->NumberFormat, QStringLiteral("Short Date"));
    EXPECT_EQ(g.Columns().Item("Datum")->Alignment, 0);
    const ui::Column* aktiv = g.Columns().Item("Aktiv");
    EXPECT_EQ(aktiv->ValueItems.Presentation, ui::dbgCheckBox);
    EXPECT_EQ(aktiv->Alignment, 2);
    // A check box needs no number format, so the text stays empty here, as it does for the text
    // field below.
    EXPECT_EQ(aktiv->NumberFormat, QString());
    EXPECT_EQ(g.Columns().Item("Suchname")->NumberFormat, QString());
}

// List 1105 turns on footers and spring mode in a grid; on a combo the same list may change just
// columns. The second pass runs on the same combo, so it must also undo what the first one made
// visible.
TEST_F(SpaltenTest, ComboGetsCaptionsWidthsAndValueListsButNoGridSettings)
{
    sql("CREATE TABLE OPVorgang (VorgangsNr TEXT(20), OPKontoNr TEXT(10), Suchname TEXT(20), OPHausVorgang TEXT(2), "
        "Vorgangsart TEXT(1), Betrag CURRENCY)");
    db::Recordset rs = oeffnen(QStringLiteral("SELECT * FROM OPVorgang"));
    ui::Data data;
    data.setRecordset(rs);
    ui::TDBCombo combo;
    combo.resize(400, 20);
    // A combo takes its rows and columns through the row source, where a grid uses the data
    // source.
    combo.setRowSource(&data);
    QString sf, sr;
    GridSpaltenEinrichten(1105, rs, &combo, sf, sr, true, false, 0);
    const ui::Column* such = combo.Columns().Item("Suchname");
    EXPECT_TRUE(such->Visible());
    EXPECT_EQ(such->Merge, 0);
    // The share refers to the combo's own width: at 15 twips to a pixel, 400 pixels are 6000 twips
    // and 0.18 of them 1080.
    EXPECT_NEAR(such->Width(), 0.18 * ui::pixelZuTwipsX(400), 20.0);
    EXPECT_EQ(combo.Columns().Item("Vorgangsart")->Caption(), QStringLiteral("Art"));
    EXPECT_EQ(combo.Columns().Item("Vorgangsart")->ValueItems.Count(), 3);
    // The house transaction gets its value list only in grids.
    EXPECT_EQ(combo.Columns().Item("OPHausVorgang")->ValueItems.Count(), 0);
    // Read from the grid inside the combo, since that is where such settings would end up.
    EXPECT_FALSE(combo.liste()->SpringMode);
    EXPECT_FALSE(combo.liste()->ColumnFooters());

    // An empty field list shows no bound column in a combo.
    GridSpaltenEinrichten(1104, rs, &combo, sf, sr, true, false, 0);
    // Goes by index to reach every column, including those no list names.
    for (int i = 0; i < combo.Columns().Count(); ++i) EXPECT_FALSE(combo.Columns().Item(i).Visible());
}

// Needs no database, because the lists are fixed by their number. The later part checks which of
// the two targets is filled and that a repeated call does not double the entries.
TEST(WerteListen, CodesShowTheirWords)
{
    struct Fall { int art; const char* wert; const char* text; };
    // An unknown code shows itself, as {1, "X", "X"} expects, except in list 2, where it becomes
    // Sonstige. {9, "MI", "MI"} makes sure that the start of the longer code MIZ does not count as
    // a match.
    const Fall faelle[] = {
        {1, "E", "Erlös"}, {1, "", ""}, {1, "X", "X"}, {2, "B", "Beides"}, {2, "", "Sonstige"}, {2, "X", "Sonstige"},
        {3, "A", "ANZ"}, {4, "RL", "Rücklage"}, {5, "W", "Warmwasser"}, {6, "F", "Festwert"}, {7, "U", "Br + USt"},
        {7, "S", "Ne + USt"}, {8, "Z", "Zahlung"}, {9, "MIZ", "Miete Zahlung"}, {9, "MI", "MI"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.art << " " << f.wert);
        ui::ValueItems liste;
        WerteListenEinrichten(&liste, nullptr, true, f.art);
        EXPECT_TRUE(liste.Translate);
        // No translation comes back as an empty optional; the code itself then stands in, as a
        // cell would show it.
        EXPECT_EQ(liste.uebersetzen(QString::fromUtf8(f.wert)).value_or(QString::fromUtf8(f.wert)), QString::fromUtf8(f.text));
    }
    ui::ValueItems grid, combo;
    // 0 and 10 lie just outside the list numbers 1 to 9 of the table and must fill neither target.
    for (int art : {0, 10}) WerteListenEinrichten(&grid, &combo, true, art);
    WerteListenEinrichten(nullptr, &combo, true, 1);   // grid family, but no grid list: nothing
    EXPECT_EQ(grid.Count() + combo.Count(), 0);
    // With the flag false the combo is the target and the grid list stays empty. The call is made
    // twice: eight entries afterwards, not sixteen, show that the list is built anew.
    WerteListenEinrichten(&grid, &combo, false, 2);
    WerteListenEinrichten(&grid, &combo, false, 2);
    EXPECT_EQ(grid.Count(), 0);
    EXPECT_EQ(combo.Count(), 8);
    EXPECT_EQ(combo.DefaultItem, 7);
}
