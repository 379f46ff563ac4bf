/*
 * Sets up the columns of a grid, drop-down or combo for a list number: which are visible, their
 * captions, order, widths, formats and computed SQL expressions. The public functions wrap the
 * control in an Einrichtung, and einrichten() first runs a general pass that takes visibility from
 * the field list and formats from the recordset's field types. It then marks the sorted heading,
 * reads the control's width and applies the list's own steps from the catalogue. Steps run in
 * table order and a later one overwrites an earlier one, so general column sets stand before
 * special ones and the finish stands last. The catalogue is built at its first use and then shared
 * by all controls; the functions at the end fit the widths afterwards.
 */
#include "gridkit/gridspalten.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QStyle>
#include <QTableView>

#include "core/programm.h"
#include "core/zahlenformate.h"
#include "gridkit/wertelisten.h"
#include "platform/db/recordset.h"
#include "platform/ui/tdbcombo.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/twips.h"
#include "platform/vb/fehler.h"

#include <algorithm>
#include <vector>

namespace {

const QColor kHellgelb(255, 255, 0);
// Two format sections parted by ";". Each letter is escaped with a backslash, since letters such
// as n, m, h and s would otherwise be read as date or number symbols instead of text.
const QString kEinAus = QStringLiteral("\\E\\i\\n\\n\\a\\h\\m\\e;\\A\\u\\s\\g\\a\\b\\e");

// The control being set up: its columns live in `m_spalten` (a combo's list for the list family).
class Einrichtung {
public:
    // Both callers pass a null grid exactly when gridFamilie is false, so the two tests, grid()
    // and gridFamilie(), agree.
    Einrichtung(ui::TDBGrid* spalten, ui::TDBGrid* grid, bool gridFamilie)
        : m_spalten(spalten), m_grid(grid), m_gridFamilie(gridFamilie) {}

    bool gridFamilie() const { return m_gridFamilie; }
    ui::TDBGrid* spaltenTraeger() const { return m_spalten; }
    // The grid family's settings of the grid as a whole; null for a combo.
    ui::TDBGrid* grid() const { return m_grid; }

    // A column by its data field: the exact name first, else the first that differs in case only.
    ui::Column* s(const QString& name) const
    {
        const int n = m_spalten->spaltenAnzahl();
        for (int i = 0; i < n; ++i)
            if (m_spalten->spalte(i)->DataField() == name) return m_spalten->spalte(i);
        // A second full pass, so that an exact match far to the right still beats a column further
        // left that differs in case.
        for (int i = 0; i < n; ++i)
            if (m_spalten->spalte(i)->DataField().compare(name, Qt::CaseInsensitive) == 0) return m_spalten->spalte(i);
        // Null is an ordinary result: the column sets are shared by lists that have only some of
        // these columns, and the callers then skip the setting.
        return nullptr;
    }
    // A value list for the column; `nurGrid`: a combo gets none.
    void werte(ui::Column& c, int werteart, bool nurGrid) const
    {
        // Grid cells and combo columns take their value lists through different parameters of
        // WerteListenEinrichten; exactly one of the two pointers is non-null, matching the family
        // flag.
        if (nurGrid && !m_gridFamilie) return;
        WerteListenEinrichten(m_gridFamilie ? &c.ValueItems : nullptr, m_gridFamilie ? nullptr : &c.ValueItems,
                              m_gridFamilie, werteart);
    }

    // Stays 0 until einrichten() fills it. A step with a width share that ran earlier would
    // compute a width of 0.
    float W = 0;   // the control's width in twips, read once after the column pass

private:
    ui::TDBGrid* m_spalten;
    ui::TDBGrid* m_grid;
    bool m_gridFamilie;
};

// ---------------------------------------------------------------- the catalogue

// Settings of the grid as a whole; the list family has none of them.
enum class Gitter {
    keine,
    federAus,          // SpringMode off
    titel,             // grid caption := the step's caption (may be empty)
    zweiKopfzeilen,    // headings on two lines
    fuesse,            // column footers, light yellow
    ohneFuesse,
    federAbschluss,    // SpringMode, then ExtendRightColumn
    fussAbschluss,     // the spring finish, then the light yellow footers
};

using Sonderfall = void (*)(const Einrichtung& e, int art);

// One step of a list layout: the settings of one column (or of the grid, or a special case), in
// the order the fields are declared. A setting left at its default is not touched.
struct Schritt {
    QString feld{};             // the column by its data field
    // A string made from "" is empty but not null, so it does set an empty caption; leaving the
    // setting out keeps the old one.
    QString caption{};          // null: unchanged
    // 0 is a real position, so "not set" has to be -1; the same goes for zahlenformat, where 0 is
    // a valid index.
    int order = -1;             // position from 0
    // With W at 9600 twips a share of 0.25 gives 2400. The shares of a list need not add up to 1:
    // the finish step lets the right column take up the rest.
    double breite = 0;          // share of the grid width W
    // A VB format string, for instance "##0.00##", which shows at least two and at most four
    // decimals: 19 with two, 5.125 with three.
    QString format{};           // NumberFormat
    int zahlenformat = -1;      // NumberFormat := Zahlenformate(n)
    QString ausdruck{};         // DefaultValue: the SQL expression of a computed column
    // The flags from here on work one way: false means untouched, so a later step cannot unlock or
    // show again what an earlier one locked or hid.
    bool gesperrt = false;      // Locked
    bool verborgen = false;     // Visible False
    bool links = false;         // Alignment 0
    bool verbunden = false;     // Merge 1 (grid family only)
    bool ohneFokus = false;     // AllowFocus False
    bool alsWort = false;       // a Yes/No column shown as "Einnahme"/"Ausgabe" instead of a check box
    bool auslassung = false;    // EllipsisText
    int werte = 0;              // value list of a coded column, 0 none
    bool werteNurGrid = false;  // the value list for grids only
    // -1 applies to any source. With 0 or 1 the step is skipped unless the caller passes that same
    // number, so source 2 gets just the unconditional steps.
    int unterart = -1;          // only for this source of journal rows
    Gitter gitter = Gitter::keine;
    Sonderfall sonder = nullptr;
};
using Schritte = std::vector<Schritt>;

// The caption is used by `titel` alone; the other settings ignore it.
void gitterSetzen(ui::TDBGrid& g, Gitter was, const QString& caption)
{
    switch (was) {
    case Gitter::keine: break;
    case Gitter::federAus: g.SpringMode = false; break;
    case Gitter::titel: g.setCaption(caption); break;
    case Gitter::zweiKopfzeilen: g.setHeadLines(2); break;
    case Gitter::fuesse:
        g.setColumnFooters(true);
        g.FooterStyle.BackColor = kHellgelb;
        break;
    case Gitter::ohneFuesse: g.setColumnFooters(false); break;
    case Gitter::federAbschluss:
    // Lists that start with federAus end here, so their width shares are set while SpringMode is
    // off and it is switched on last.
    case Gitter::fussAbschluss:
        g.SpringMode = true;
        g.setExtendRightColumn(true);
        if (was == Gitter::fussAbschluss) {
            g.setColumnFooters(true);
            g.FooterStyle.BackColor = kHellgelb;
        }
        break;
    }
}

// Carries out one step. The settings are applied in a fixed order, and a setting at its default
// leaves the column as the general pass or an earlier step made it.
void anwenden(const Schritt& s, const Einrichtung& e, int art, int unterart)
{
    if (s.unterart >= 0 && s.unterart != unterart) return;
    if (s.sonder) s.sonder(e, art);
    // A step for the whole grid ends here and never reaches a column, so `caption` means the
    // grid's title in it. For a combo the step has no effect.
    if (s.gitter != Gitter::keine) {
        if (e.grid()) gitterSetzen(*e.grid(), s.gitter, s.caption);
        return;
    }
    // A step without a field, such as one with just a special case, and a field the control lacks
    // both stop here without an error.
    ui::Column* c = s.feld.isEmpty() ? nullptr : e.s(s.feld);
    if (!c) return;
    if (!s.caption.isNull()) c->setCaption(s.caption);
    if (s.order >= 0) c->setOrder(s.order);
    if (s.breite > 0) c->setWidth(double(e.W) * s.breite);
    if (s.zahlenformat >= 0) c->NumberFormat = Zahlenformate(s.zahlenformat);
    // Applied after the numbered format, so an explicit format string wins if a step gives both.
    if (!s.format.isNull()) c->NumberFormat = s.format;
    if (!s.ausdruck.isNull()) c->DefaultValue = s.ausdruck;
    if (s.gesperrt) c->Locked = true;
    if (s.verborgen) c->setVisible(false);
    if (s.links) c->Alignment = 0;
    if (s.verbunden && e.gridFamilie()) c->Merge = 1;
    if (s.ohneFokus) c->AllowFocus = false;
    // Takes back what the general pass did for a Yes/No field: the check box gives way to text and
    // the centring to left alignment. The format alone would not show, as the check box
    // presentation would remain.
    if (s.alsWort) {
        c->NumberFormat = kEinAus;
        c->Alignment = 0;
        c->ValueItems.Presentation = ui::dbgNormal;
    }
    if (s.auslassung) c->Style.EllipsisText = true;
    if (s.werte) e.werte(*c, s.werte, s.werteNurGrid);
}

// The open-item sums: their expression names the client's open-item codes, known only at run time.
QString opSummenAusdruck(const QString& arten)
{
    // Adds up Brutto over the rows that have a person account and whose three joined codes appear
    // in `arten`; a row with another code counts 0. `arten` goes between the brackets as it
    // stands, so it must already be a finished SQL list.
    return QStringLiteral("SUM(IIF(NOT ISNULL(OPKontoNr) AND TRIM(OPKontoNr) <> '',") +
           QStringLiteral(" IIF(OPKontoArt + OPVorgangsArt + OPZahlungsArt IN (") + arten + QStringLiteral("), Brutto, 0)))");
}
// Runs anew at each setup and so uses the current values of programm(), whereas the step tables
// keep the strings of their first use. A missing column is skipped.
void opSummenAusdruecke(const Einrichtung& e, int)
{
    if (ui::Column* c = e.s(QStringLiteral("Sollbetrag"))) c->DefaultValue = opSummenAusdruck(programm().OPSollArtenSQL);
    if (ui::Column* c = e.s(QStringLiteral("Habenbetrag"))) c->DefaultValue = opSummenAusdruck(programm().OPHabenArtenSQL);
}

// The occupancy values by kind: the last column, whatever its name, carries the value.
void belegungsWertSpalte(const Einrichtung& e, int art)
{
    static const char* const titel[] = {"Hausgeld", "Rücklage", "Miete", "Garagenmiete", "Nebenkosten", "Heizkosten"};
    const int n = e.spaltenTraeger()->spaltenAnzahl();
    // The range check also guards the array access below: 1308 to 1313 map to the indexes 0 to 5,
    // so 1310 gives index 2, "Miete". A new kind needs both the bound and the array extended.
    if (n == 0 || art < 1308 || art > 1313) return;
    ui::Column* c = e.spaltenTraeger()->spalte(n - 1);
    c->DefaultValue = QStringLiteral("Belegung.Wert");
    // The titles are plain char strings with umlauts, hence the explicit UTF-8 conversion.
    c->setCaption(QString::fromUtf8(titel[art - 1308]));
}

// Column sets that several lists share, and the lists' own steps. A finish (spring or footer)
// closes most lists.
const Schritte& federAbschluss()
{
    // A function-local static is built at the first call and lives until the program ends, so
    // listen() can store its address. The sets below follow the same pattern and must not return a
    // temporary.
    static const Schritte s = {{.gitter = Gitter::federAbschluss}};
    return s;
}
const Schritte& fussAbschluss()
{
    static const Schritte s = {{.gitter = Gitter::fussAbschluss}};
    return s;
}

// Journal column set; the open-item value lists for the client's own journal, the linked-journal
// set for the linked bookkeeping (Unterart 1).
const Schritte& journal()
{
    // The base of the journal-like lists. Its positions are provisional, since the sets that
    // follow overwrite them: Buchungstext stands at 2 here and moves to 4 in list 2 through
    // journalliste(). For source 1 the text comes from the computed column BuchungText, which
    // takes the split's own text for a split booking and the journal's text otherwise. A source
    // other than 0 and 1 gets neither conditional group.
    static const Schritte s = {
        {.feld = "Belegdatum", .caption = "Datum", .order = 0},
        {.feld = "Belegnummer", .caption = "BelegNr", .order = 1},
        {.feld = "Buchungstext", .caption = "Text", .order = 2, .auslassung = true},
        {.feld = "Ausgangskonto", .caption = "AusgKto", .order = 3},
        {.feld = "Brutto", .order = 4},
        {.feld = "Gegenkonto", .caption = "GegKto", .order = 5},
        {.feld = "Netto", .order = 6},
        {.feld = "UStKonto", .caption = "UStKto", .order = 7},
        {.feld = "EA", .alsWort = true},
        {.feld = "UStProzent", .format = "##0.00##"},
        {.feld = "Vorlagennummer", .format = "#####"},
        {.feld = "Rechenart", .werte = 7, .werteNurGrid = true},
        {.feld = "OPHausVorgang", .caption = "OP", .werte = 4, .werteNurGrid = true, .unterart = 0},
        {.feld = "OPKontoArt", .werte = 2, .werteNurGrid = true, .unterart = 0},
        {.feld = "OPVorgangsArt", .werte = 3, .werteNurGrid = true, .unterart = 0},
        {.feld = "OPZahlungsArt", .werte = 8, .werteNurGrid = true, .unterart = 0},
        {.feld = "BuchungText", .caption = "Text", .order = 2,
         .ausdruck = "IIF(NOT Splittbuchung, Journal.Buchungstext, Splittbuchungen.Buchungstext)", .unterart = 1},
        {.feld = "Identnummer", .caption = "IdentNr", .unterart = 1},
        {.feld = "UStKuerzel", .format = "#####", .unterart = 1},
        {.feld = "Journal.Kostenstelle", .format = "General Number", .unterart = 1},
        {.feld = "Splittbuchungen.Kostenstelle", .format = "General Number", .unterart = 1},
        {.feld = "Währungseinheit", .format = "Standard", .unterart = 1},
        {.feld = "Währungsstellen", .format = "##", .unterart = 1},
        {.feld = "Währungkurs", .format = "Standard", .unterart = 1},
        {.feld = "Soll", .verborgen = true, .unterart = 1},
        {.feld = "Haben", .verborgen = true, .unterart = 1},
    };
    return s;
}

// Used by list 1 alone. The account code stays in the data; value list 1 supplies what is shown
// for it, in grids and combos alike.
const Schritte& konten()
{
    static const Schritte s = {
        {.feld = "UStProzent", .caption = "USt%", .format = "##0.00##"},
        {.feld = "AutomatikUSt", .caption = "Auto-USt"},
        {.feld = "QXVerbindung", .caption = "Externes Konto"},
        {.feld = "Kontoart", .werte = 1},
    };
    return s;
}

// Serves lists 3 and 402. It sets no widths, so GridEigeneBreiten() answers false for both.
const Schritte& vorlagen()
{
    static const Schritte s = {
        {.feld = "EA", .alsWort = true},
        {.feld = "Ausgangskonto", .caption = "AusgKto"},
        {.feld = "Gegenkonto", .caption = "GegKto"},
        {.feld = "UStKonto", .caption = "UStKto"},
        {.feld = "UStProzent", .caption = "USt%", .format = "##0.00##"},
    };
    return s;
}

// Shared by lists 6 and 1103. In the address list the number column is called
// "Personenkonten.OPKontoNr", which the name "OPKontoNr" does not match, so adressen() captions it
// separately; the caption and value list of OPKontoArt hold there too.
const Schritte& personen()
{
    static const Schritte s = {
        {.feld = "OPKontoNr", .caption = "Nr"},
        {.feld = "OPKontoArt", .caption = "Art", .werte = 2},
    };
    return s;
}

// One share is enough: the finish that follows in list 6 lets the right column, the name, fill the
// remaining 70 percent.
const Schritte& personenliste()
{
    static const Schritte s = {{.feld = "OPKontoNr", .breite = 0.3}};
    return s;
}

// Fixes just the order. The list has no finish step either, so SpringMode and the right column
// stay as they were.
const Schritte& adressen()
{
    static const Schritte s = {
        {.feld = "Personenkonten.OPKontoNr", .caption = "KontoNr", .order = 0},
        {.feld = "OPKontoArt", .order = 1},
        {.feld = "Adresse1", .order = 2},
        {.feld = "Adresse2", .order = 3},
        {.feld = "Adresse3", .order = 4},
        {.feld = "Adresse4", .order = 5},
        {.feld = "Adresse5", .order = 6},
        {.feld = "Telefon1", .order = 7},
        {.feld = "Telefax", .order = 8},
        {.feld = "Email", .order = 9},
    };
    return s;
}

// Buildings and flats: "Nr" occurs in "GebäudeNr" and "WohnungNr", so the column pass showed it.
const Schritte& suchname()
{
    static const Schritte s = {
        {.feld = "Suchname", .breite = 1.0},
        {.feld = "Nr", .verborgen = true},
    };
    return s;
}

// Account column set.
const Schritte& kontenplan()
{
    // Kontoart has to be hidden explicitly: the field list of 401 names "KontoartText", which
    // contains "Kontoart", so the general pass showed the raw code as well. The computed column
    // takes its caption and translates the code, 'B' becoming 'Bestand'; a null, blank or unknown
    // code becomes 'Sonstiges'.
    static const Schritte s = {
        {.feld = "Konten.KontoNr", .caption = "KontoNr", .order = 0},
        {.feld = "Bezeichnung", .order = 1},
        {.feld = "Kontoart", .verborgen = true},
        {.feld = "KontoartText", .caption = "Kontoart", .order = 2,
         .ausdruck = "IIF(ISNULL(Kontoart) OR TRIM(Kontoart) = '', 'Sonstiges', IIF(Kontoart = 'B', 'Bestand', "
                     "IIF(Kontoart = 'A', 'Aufwand', IIF(Kontoart = 'E', 'Erlös', IIF(Kontoart = 'V', "
                     "'Vorsteuer', IIF(Kontoart = 'M', 'Mehrwertsteuer', 'Sonstiges'))))))"},
        {.feld = "QXVerbindung", .caption = "Externes Konto", .order = 3},
        {.feld = "AutomatikUSt", .caption = "Auto USt-Konto", .order = 4},
        {.feld = "UStProzent", .caption = "USt %", .order = 5},
    };
    return s;
}

const Schritte& summenSalden()
{
    // Follows kontenplan() and puts the four amounts at positions 2 to 5, behind number and name.
    // The shares add up to 0.1 + 0.31 + 3 × 0.13 + 0.1 = 0.9; the last column, Endsaldo, is
    // stretched over the remaining tenth.
    static const Schritte s = {
        {.gitter = Gitter::federAus},
        {.feld = "AutomatikUSt", .verborgen = true},
        {.feld = "UStProzent", .verborgen = true},
        {.feld = "Konten.KontoNr", .breite = 0.1},
        {.feld = "Bezeichnung", .breite = 0.31},
        {.feld = "Vorsaldo", .order = 2, .breite = 0.13, .zahlenformat = 1, .gesperrt = true},
        {.feld = "Soll", .order = 3, .breite = 0.13, .zahlenformat = 0, .gesperrt = true},
        {.feld = "Haben", .order = 4, .breite = 0.13, .zahlenformat = 0, .gesperrt = true},
        {.feld = "Endsaldo", .order = 5, .breite = 0.1, .zahlenformat = 1, .gesperrt = true},
    };
    return s;
}

const Schritte& journalliste()
{
    // Moves the journal columns two places to the right from Buchungstext on, to make room for
    // person account and kind at 2 and 3. Netto needs no more than 0.04, because it is the last
    // column and the finish extends it.
    static const Schritte s = {
        {.feld = "Belegdatum", .breite = 0.11},
        {.feld = "Belegnummer", .breite = 0.07},
        {.feld = "OPKontoNr", .order = 2, .breite = 0.1},
        {.feld = "OPHausVorgang", .order = 3, .breite = 0.11},
        {.feld = "Buchungstext", .order = 4, .breite = 0.24},
        {.feld = "Ausgangskonto", .order = 5, .breite = 0.07},
        {.feld = "Brutto", .order = 6, .breite = 0.1},
        {.feld = "Gegenkonto", .order = 7, .breite = 0.07},
        {.feld = "Netto", .order = 8, .breite = 0.04},
    };
    return s;
}

// Journal list and document renumbering: debit and credit side by side.
const Schritte& sollHaben()
{
    // EA decides the sides. With EA true, Brutto 119 and Netto 100, the debit is Gegenkonto with
    // 100 and the credit Ausgangskonto with 119; with EA false the debit is Ausgangskonto with 119
    // and the credit Gegenkonto with 100. Account and amount expressions must be changed together
    // or they no longer belong to the same side. The captions with a line break need the two
    // heading lines set by the first step.
    static const Schritte s = {
        {.gitter = Gitter::zweiKopfzeilen},
        {.feld = "Belegdatum", .breite = 0.1},
        {.feld = "Belegnummer", .caption = "Beleg\r\nNr", .breite = 0.06},
        {.feld = "OPHausVorgang", .order = 2, .breite = 0.08},
        {.feld = "Buchungstext", .breite = 0.3},
        {.feld = "SollKto", .caption = "Soll\r\nKto", .order = 4, .breite = 0.06,
         .ausdruck = "IIF(EA, Gegenkonto, Ausgangskonto)"},
        {.feld = "Sollbetrag", .caption = "Soll", .order = 5, .breite = 0.12, .zahlenformat = 2,
         .ausdruck = "IIF(EA, Netto, Brutto)"},
        {.feld = "HabenKto", .caption = "Haben\r\nKto", .order = 6, .breite = 0.06,
         .ausdruck = "IIF(NOT EA, Gegenkonto, Ausgangskonto)"},
        {.feld = "Habenbetrag", .caption = "Haben", .order = 7, .breite = 0.12, .zahlenformat = 2,
         .ausdruck = "IIF(EA, Brutto, Netto)"},
    };
    return s;
}

// Account sheets and invoice book: the ledger sheet names the contra accounts "Gegenkonten",
// the person-account sheet and the invoice book "Sachkonten".
const Schritte& kontoblattGegenkonten()
{
    // Differs from kontoblattSachkonten() in the field name alone; both put the contra accounts at
    // position 1, ahead of the text.
    static const Schritte s = {
        {.feld = "Belegdatum", .breite = 0.12},
        {.feld = "Gegenkonten", .order = 1, .breite = 0.12},
    };
    return s;
}
const Schritte& kontoblattSachkonten()
{
    static const Schritte s = {
        {.feld = "Belegdatum", .breite = 0.12},
        {.feld = "Sachkonten", .order = 1, .breite = 0.12},
    };
    return s;
}
const Schritte& kontoblatt()
{
    // Both text fields are listed because the column's name depends on the source of the journal
    // rows; they differ by an "s", so neither step finds the other's column, and the absent one is
    // skipped. Habenbetrag can be as narrow as 0.01, since the finish stretches it.
    static const Schritte s = {
        {.feld = "Buchungstext", .breite = 0.35},
        {.feld = "BuchungText", .breite = 0.35},
        {.feld = "Belegnummer", .order = 3, .breite = 0.1},
        {.feld = "Sollbetrag", .caption = "Soll", .order = 4, .breite = 0.13, .zahlenformat = 2},
        {.feld = "Habenbetrag", .caption = "Haben", .order = 5, .breite = 0.01, .zahlenformat = 2},
    };
    return s;
}
const Schritte& kontoblattOP()
{
    // Must follow kontoblatt(), whose text width it cuts from 0.35 to 0.3 or 0.26 to make room for
    // the item number. Rows without a person account show an empty text in that column.
    static const Schritte s = {
        {.feld = "OPVorgNr", .order = 4, .breite = 0.11,
         .ausdruck = "IIF(NOT ISNULL(OPKontoNr) AND TRIM(OPKontoNr) <> '', OPVorgangsNr,'')"},
        {.feld = "Buchungstext", .breite = 0.3},
        {.feld = "BuchungText", .breite = 0.26},
        {.feld = "Belegdatum", .breite = 0.11},
    };
    return s;
}
const Schritte& rechnungsbuch()
{
    // The third layer for list 1106: the text shrinks once more, to 0.21, and person account and
    // kind come in. Belegnummer is in the field list, so the general pass shows it and this step
    // hides it again.
    static const Schritte s = {
        {.feld = "Belegnummer", .verborgen = true},
        {.feld = "OPKontoNr", .order = 3, .breite = 0.09},
        {.feld = "OPArt", .order = 5, .breite = 0.07, .ausdruck = " ('' + OPKontoArt + OPVorgangsArt + OPZahlungsart)"},
        {.feld = "Buchungstext", .breite = 0.21},
        {.feld = "BuchungText", .breite = 0.21},
        {.feld = "OPHausVorgang", .order = 5, .breite = 0.07},
    };
    return s;
}

const Schritte& monate()
{
    // Monat and Jahr are numbers but read better as labels, hence the left alignment. The shares
    // come to 0.9, with the rest going to Habenbetrag.
    static const Schritte s = {
        {.gitter = Gitter::federAus},
        {.feld = "Monat", .breite = 0.25, .links = true},
        {.feld = "Jahr", .breite = 0.25, .links = true},
        {.feld = "Sollbetrag", .caption = "Soll", .breite = 0.25, .zahlenformat = 2},
        {.feld = "Habenbetrag", .caption = "Haben", .breite = 0.15, .zahlenformat = 2},
    };
    return s;
}

// Invoice book summed: by month, by kind, by person account; then the open-item sums pair.
const Schritte& rechnungsbuchMonate()
{
    // The leading columns of the three invoice book sums each take 0.55 of the width together,
    // here 0.15 + 0.4, and fill the positions before 2, so opSummen() can follow any of them
    // unchanged.
    static const Schritte s = {
        {.gitter = Gitter::federAus},
        {.feld = "Monat", .order = 0, .breite = 0.15, .ausdruck = "Month(Belegdatum)", .links = true},
        {.feld = "Jahr", .order = 1, .breite = 0.4, .ausdruck = "Year(Belegdatum)", .links = true},
    };
    return s;
}
// A single leading column takes the whole 0.55. Its value list 9 applies to combos as well.
const Schritte& rechnungsbuchArten()
{
    static const Schritte s = {
        {.gitter = Gitter::federAus},
        {.feld = "OPArt", .order = 0, .breite = 0.55, .ausdruck = " (OPHausvorgang + OPZahlungsArt)", .werte = 9},
    };
    return s;
}
const Schritte& rechnungsbuchKonten()
{
    static const Schritte s = {
        {.gitter = Gitter::federAus},
        {.feld = "OPKonto", .order = 0, .breite = 0.15},
        {.feld = "Suchname", .order = 1, .breite = 0.4},
    };
    return s;
}
const Schritte& opSummen()
{
    // The amounts stand at positions 2 and 3 and refuse the focus. The special step adds their
    // expressions, as those depend on the client.
    static const Schritte s = {
        {.feld = "Sollbetrag", .caption = "Soll", .order = 2, .breite = 0.2, .zahlenformat = 2, .ohneFokus = true},
        {.feld = "Habenbetrag", .caption = "Haben", .order = 3, .breite = 0.1, .zahlenformat = 2, .ohneFokus = true},
        {.sonder = opSummenAusdruecke},
    };
    return s;
}

// Open-item column set.
const Schritte& offenePosten()
{
    // Two columns bear the caption "Art"; the field list of list 7 names just OPHausVorgang, so
    // one of them shows. Its value list is for grids only, unlike the one of VorgangsArt.
    static const Schritte s = {
        {.feld = "VorgangsNr", .order = 0},
        {.feld = "OPKontoNr", .order = 1},
        {.feld = "VorgangsArt", .caption = "Art", .werte = 3},
        {.feld = "VorgangsDatum", .caption = "Vom", .order = 3},
        {.feld = "FaelligDatum", .caption = "Fällig"},
        {.feld = "Rest", .caption = "Offen", .order = 4},
        {.feld = "OPKontoArt", .werte = 2},
        {.feld = "OPHausVorgang", .caption = "Art", .order = 2, .werte = 4, .werteNurGrid = true},
    };
    return s;
}
const Schritte& opListe()
{
    // Account and name are merged, so neighbouring rows of the same person show them once; this
    // helps only if the rows come sorted by person. Positions 7 and 8 are left to the sets that
    // follow.
    static const Schritte s = {
        {.gitter = Gitter::federAus},
        {.feld = "Personenkonten.OPKontoNr", .caption = "KontoNr"},
        {.feld = "OPVorgang.OPKontoNr", .caption = "KontoNr", .order = 0, .breite = 0.09, .verbunden = true},
        {.feld = "Suchname", .order = 1, .breite = 0.18, .verbunden = true},
        {.feld = "VorgangsNr", .order = 2, .breite = 0.13},
        {.feld = "OPHausVorgang", .caption = "Art", .order = 3, .breite = 0.11},
        {.feld = "Art", .ausdruck = "OPVorgang.OPKontoArt + OPVorgang.Vorgangsart"},
        {.feld = "VorgangsDatum", .order = 4, .breite = 0.1},
        {.feld = "FaelligDatum", .order = 5, .breite = 0.1},
        {.feld = "Betrag", .order = 6, .breite = 0.11},
    };
    return s;
}
const Schritte& mahnliste()
{
    // The reminder list shows the level where the amount would be. Betrag is in its field list and
    // must be hidden explicitly.
    static const Schritte s = {
        {.feld = "Betrag", .verborgen = true},
        {.feld = "OPVorgang.Mahnstufe", .caption = "Mahnstufe", .order = 7, .breite = 0.1},
    };
    return s;
}
const Schritte& ohneMahnstufe()
{
    // The field lists of 1105 and 1203 name this column too, so the general pass makes it visible
    // and it has to be hidden again here.
    static const Schritte s = {{.feld = "OPVorgang.Mahnstufe", .verborgen = true}};
    return s;
}
const Schritte& opRest()
{
    // Stands last before the finish and at the highest position, so the open amount is the column
    // that gets stretched; hence the small share.
    static const Schritte s = {{.feld = "Rest", .order = 8, .breite = 0.04}};
    return s;
}

const Schritte& wohnungsliste()
{
    // "Nr" is part of "WohnungNr" in the field list, so the general pass showed this column.
    static const Schritte s = {
        {.feld = "Nr", .verborgen = true},
        {.caption = "", .gitter = Gitter::titel},
    };
    return s;
}

// Owners with their house money (1302) and tenants with their rent (1303): the columns of the
// current amount are named after the kind word, their sub-selects pick the occupancy kind.
Schritte belegungsbetraege(const QString& k, const QString& belegungsArt, const QString& person)
{
    // Both sub-selects use this same condition, so date and amount come from the same row, the
    // newest by Von: with 400 from 2020 and 450 from 2022 the row shows 2022 and 450. The kind
    // code is put between quotes as it stands.
    const QString bedingung = QStringLiteral("Belegung.WohnungNr = Wohnung.Nr AND Belegung.Art = '") + belegungsArt +
                              QStringLiteral("' ORDER BY Von DESC");
    // The field names are put together from the kind word and must equal those in the field list:
    // "Hausgeld" gives "HausgeldSeit" and "WertHausgeld". The plain "Wert" is hidden at the end
    // because it is contained in "WertHausgeld" and the general pass therefore showed it. The two
    // computed columns are locked, as a sub-select has no cell to write back to.
    return {
        {.caption = "", .gitter = Gitter::titel},
        {.feld = "Wohnung.WohnungNr", .caption = "WohnungNr", .breite = 0.12},
        {.feld = "Wohnung.Suchname", .caption = "Suchname", .breite = 0.2},
        {.feld = "Von", .caption = "Seit", .breite = 0.12},
        {.feld = "Personenkonten.Suchname", .caption = person, .breite = 0.25},
        {.feld = k + QStringLiteral("Seit"), .caption = "Wert seit", .breite = 0.12,
         .ausdruck = QStringLiteral("(SELECT TOP 1 Von FROM Belegung WHERE ") + bedingung + QLatin1Char(')'),
         .gesperrt = true},
        {.feld = QStringLiteral("Wert") + k, .caption = k, .breite = 0.1,
         .ausdruck = QStringLiteral("(SELECT TOP 1 Wert FROM Belegung WHERE ") + bedingung + QLatin1Char(')'),
         .gesperrt = true},
        {.feld = "Wert", .verborgen = true},
    };
}
const Schritte& hausgeld()
{
    // The static keeps the returned table, so the strings are joined once and the reference stays
    // valid; miete() does the same.
    static const Schritte s = belegungsbetraege(QStringLiteral("Hausgeld"), QStringLiteral("A"), QStringLiteral("Eigentümer"));
    return s;
}
const Schritte& miete()
{
    static const Schritte s = belegungsbetraege(QStringLiteral("Miete"), QStringLiteral("I"), QStringLiteral("Mieter"));
    return s;
}

// Flats under their buildings, the building cells merged.
const Schritte& gebaeudeWohnungen()
{
    // Its lists, 1304 and 1305, have no field list, so which columns show depends on the caller's
    // AlleSpalten. The title is emptied last, and a set placed after this one can give a new one.
    static const Schritte s = {
        {.gitter = Gitter::fuesse},
        {.feld = "GebäudeNr", .verbunden = true},
        {.feld = "Objekt.Suchname", .caption = "Gebäude", .verbunden = true},
        {.feld = "Wohnung.Suchname", .caption = "Suchname"},
        {.caption = "", .gitter = Gitter::titel},
    };
    return s;
}
const Schritte& umlageschluessel()
{
    // Has to follow gebaeudeWohnungen(), whose last step would otherwise clear this title.
    static const Schritte s = {{.caption = "Frei definierte Umlageschlüssel", .gitter = Gitter::titel}};
    return s;
}

// Occupancy (1306, 1307) and occupancy values by kind (1308 to 1313).
const Schritte& belegungKopf()
{
    // Footers are switched off explicitly, since the spring finish of these lists does not touch
    // them. The building name is prepared with caption, width and merging but stays hidden.
    static const Schritte s = {
        {.caption = "", .gitter = Gitter::titel},
        {.gitter = Gitter::ohneFuesse},
        {.feld = "GebäudeNr", .breite = 0.1, .verbunden = true},
        {.feld = "Objekt.Suchname", .caption = "Gebäude", .breite = 0.15, .verborgen = true, .verbunden = true},
        {.feld = "WohnungNr", .breite = 0.1, .verbunden = true},
    };
    return s;
}
const Schritte& belegung()
{
    // The occupant's name is looked up through the address number, so the column is computed and
    // locked.
    static const Schritte s = {
        {.feld = "Wohnung.Suchname", .caption = "Suchname", .breite = 0.2, .verbunden = true},
        {.feld = "Belegung", .breite = 0.25,
         .ausdruck = "(SELECT Suchname FROM Personenkonten WHERE Personenkonten.AdressNr = Belegung.AdressNr)",
         .gesperrt = true},
    };
    return s;
}
const Schritte& belegungswerte()
{
    // Without an occupant column the flat's name gets 0.35 instead of 0.2. The value column is set
    // by position in the special step, as its name is not fixed.
    static const Schritte s = {
        {.feld = "Wohnung.Suchname", .caption = "Suchname", .breite = 0.35, .verbunden = true},
        {.sonder = belegungsWertSpalte},
    };
    return s;
}
const Schritte& vonBis()
{
    static const Schritte s = {
        {.feld = "Von", .breite = 0.12},
        {.feld = "Bis", .breite = 0.12},
    };
    return s;
}

// Every list number with the column sets and steps it takes, in order. A list not named here
// gets no settings of its own.
struct Liste {
    std::vector<int> arten;
    // Pointers to the function-local statics above; the sets are neither copied nor owned here.
    std::vector<const Schritte*> schritte;
};

// The order within an entry is part of the result. In list 1106 Buchungstext gets 0.35 from
// kontoblatt(), then 0.3 from kontoblattOP(), and ends at 0.21 from rechnungsbuch(). Each number
// appears in one entry; a second entry would never be reached, because the lookups stop at the
// first.
const std::vector<Liste>& listen()
{
    static const std::vector<Liste> l = {
        {{1}, {&konten()}},
        {{3, 402}, {&vorlagen()}},
        {{6}, {&personen(), &personenliste(), &federAbschluss()}},
        {{1103}, {&personen(), &adressen()}},
        {{8, 10}, {&suchname()}},
        {{401}, {&kontenplan()}},
        {{706}, {&kontenplan(), &summenSalden(), &fussAbschluss()}},
        {{2}, {&journal(), &journalliste(), &federAbschluss()}},
        {{404, 801}, {&journal(), &sollHaben(), &fussAbschluss()}},
        {{901}, {&journal(), &kontoblattGegenkonten(), &kontoblatt(), &fussAbschluss()}},
        {{1101}, {&journal(), &kontoblattSachkonten(), &kontoblatt(), &kontoblattOP(), &fussAbschluss()}},
        {{1106},
         {&journal(), &kontoblattSachkonten(), &kontoblatt(), &kontoblattOP(), &rechnungsbuch(), &fussAbschluss()}},
        {{902, 1102}, {&monate(), &fussAbschluss()}},
        {{1107}, {&rechnungsbuchMonate(), &opSummen(), &fussAbschluss()}},
        {{1108}, {&rechnungsbuchArten(), &opSummen(), &fussAbschluss()}},
        {{1109}, {&rechnungsbuchKonten(), &opSummen(), &fussAbschluss()}},
        {{7}, {&offenePosten()}},
        {{1105, 1203}, {&offenePosten(), &opListe(), &ohneMahnstufe(), &opRest(), &fussAbschluss()}},
        {{1202}, {&offenePosten(), &opListe(), &mahnliste(), &opRest(), &fussAbschluss()}},
        {{1301}, {&wohnungsliste()}},
        {{1302}, {&hausgeld(), &fussAbschluss()}},
        {{1303}, {&miete(), &fussAbschluss()}},
        {{1304}, {&gebaeudeWohnungen()}},
        {{1305}, {&gebaeudeWohnungen(), &umlageschluessel()}},
        {{1306, 1307}, {&belegungKopf(), &belegung(), &vonBis(), &federAbschluss()}},
        {{1308, 1309, 1310, 1311, 1312, 1313}, {&belegungKopf(), &belegungswerte(), &vonBis(), &federAbschluss()}},
    };
    return l;
}

// Field lists by list number (and source of journal rows, -1 any); the first match holds.
struct Feldliste {
    int art;
    int unterart;
    // Searched as one string and never split at the commas, so a column also counts as listed when
    // its name is merely part of a longer one, as "Nr" is of "WohnungNr". Steps with `verborgen`
    // correct such cases.
    const char* felder;
};
// Rows for one source must stand before the -1 row of the same list, as 1101 shows; a -1 row
// placed first would hide them. The rows for source 1 name the computed text column BuchungText,
// which the search finds regardless of case.
const Feldliste kFeldlisten[] = {
    {1, -1, "KontoNr,Bezeichnung,Kontoart"},
    {3, -1, "Nr,Buchungstext,Ausgangskonto,Gegenkonto,UStKonto"},
    {402, -1, "Nr,Buchungstext,Ausgangskonto,Gegenkonto,UStKonto,UStProzent,Brutto,Dauerbuchung"},
    {6, -1, "OPKontoNr,Suchname"},
    {1103, -1, "Personenkonten.OPKontoNr,Kontoart,Adresse1,Adresse2,Adresse3,Adresse4,Adresse5,Telefon1,Telefax,Email"},
    {8, -1, "GebäudeNr,Suchname"},
    {10, -1, "WohnungNr,Suchname"},
    {13, -1, "Suchname,Kategorie,Verfasser"},
    {20, -1, "BLZ,Bank"},
    {401, -1, "KontoNr,Bezeichnung,KontoartText,QXVerbindung,AutomatikUST,USTProzent"},
    {706, -1, "Konten.KontoNr,Bezeichnung,Vorsaldo,Soll,Haben,Endsaldo"},
    {2, -1, "Belegdatum,Belegnummer,OPKontoNr,OPHausVorgang,Buchungstext,Ausgangskonto,Brutto,Gegenkonto,Netto"},
    {404, -1, "Belegdatum,Belegnummer,OPHausVorgang,Buchungstext,SollKto,Sollbetrag,HabenKto,Habenbetrag"},
    {801, -1, "Belegdatum,Belegnummer,OPHausVorgang,Buchungstext,SollKto,Sollbetrag,HabenKto,Habenbetrag"},
    {901, 0, "Belegdatum,Gegenkonten,Buchungstext,Belegnummer,Sollbetrag,Habenbetrag"},
    {901, 1, "Belegdatum,Gegenkonten,Buchungtext,Belegnummer,Sollbetrag,Habenbetrag"},
    {901, 2, "Belegdatum,Gegenkonten,Buchungstext,Belegnummer,Sollbetrag,Habenbetrag"},
    {1101, 0, "Belegdatum,Gegenkonten,Buchungstext,Belegnummer,Sollbetrag,Habenbetrag,OPVorgNr,Sachkonten"},
    {1101, 1, "Belegdatum,Gegenkonten,Buchungtext,Belegnummer,Sollbetrag,Habenbetrag,OPVorgNr,Sachkonten"},
    {1101, 2, "Belegdatum,Gegenkonten,Buchungstext,Belegnummer,Sollbetrag,Habenbetrag,OPVorgNr,Sachkonten"},
    {1101, -1, ",OPVorgNr,Sachkonten"},
    {1106, -1, "Belegdatum,Sachkonten,Buchungstext,Belegnummer,Sollbetrag,Habenbetrag,OPVorgNr,OPKontoNr,OPHausVorgang"},
    {902, -1, "Monat,Jahr,Sollbetrag,Habenbetrag"},
    {1102, -1, "Monat,Jahr,Sollbetrag,Habenbetrag"},
    {1107, -1, "Monat,Jahr,Sollbetrag,Habenbetrag"},
    {1108, -1, "OPArt,Sollbetrag,Habenbetrag"},
    {1109, -1, "OPKonto,Suchname,Sollbetrag,Habenbetrag"},
    {7, -1, "VorgangsNr,OPKontoNr,OPHausvorgang,Vorgangsdatum,Rest"},
    {1105, -1, "VorgangsNr,OPVorgang.OPKontoNr,Suchname,OPHausVorgang,Vorgangsdatum,FaelligDatum,Betrag,Rest,OPVorgang.Mahnstufe"},
    {1202, -1, "VorgangsNr,OPVorgang.OPKontoNr,Suchname,OPHausVorgang,Vorgangsdatum,FaelligDatum,Betrag,Rest,OPVorgang.Mahnstufe"},
    {1203, -1, "VorgangsNr,OPVorgang.OPKontoNr,Suchname,OPHausVorgang,Vorgangsdatum,FaelligDatum,Betrag,Rest,OPVorgang.Mahnstufe"},
    {1301, -1, "WohnungNr,Suchname,Miteigentumsanteile,Wohnfläche,Heizfläche,Garagen,Stellplätze"},
    {1302, -1, "Wohnung.WohnungNr,Wohnung.Suchname,Von,Personenkonten.Suchname,HausgeldSeit,WertHausgeld"},
    {1303, -1, "Wohnung.WohnungNr,Wohnung.Suchname,Von,Personenkonten.Suchname,MieteSeit,WertMiete"},
};

// Applies the steps of the one entry that holds this number. Without an entry the control keeps
// what the general pass gave it.
void listenEinstellungen(int art, const Einrichtung& e, int unterart)
{
    for (const Liste& l : listen()) {
        if (std::find(l.arten.begin(), l.arten.end(), art) == l.arten.end()) continue;
        for (const Schritte* teil : l.schritte)
            for (const Schritt& s : *teil) anwenden(s, e, art, unterart);
        return;
    }
}

// ---------------------------------------------------------------- the column pass

int feldTyp(const db::Recordset& rs, const QString& name)
{
    // -1 stands for "type unknown": no recordset, no field name, or a field the recordset lacks.
    // The caller's switch then falls to its default and leaves the column's format alone, so a
    // control can be set up before it has data.
    if (rs.isNothing() || name.isEmpty()) return -1;
    try {
        const auto felder = rs.Fields();
        if (!felder.contains(name)) return -1;
        return felder.Item(name).Type();
    } catch (const vb::NummerFehler&) {
        // An error raised while reading the fields counts as an unknown type too, so one
        // unreadable field does not stop the setup of the other columns.
        return -1;
    }
}

// The order matters: the general pass resets visibility, heading and formats, and the list's steps
// then refine them, so running the steps first would lose their work. SortFeld and SortRichtung
// are only read here.
void einrichten(int Art, const db::Recordset& Rs, Einrichtung& e, QWidget* control, QString& SortFeld,
                QString& SortRichtung, bool AlleSpalten, bool Ausblenden, int Unterart)
{
    const QString felder = GridFeldliste(Art, Unterart);
    // A combo is never hidden, whatever the caller asks.
    const bool ausblenden = Ausblenden && e.gridFamilie();
    // Hidden during the pass; afterwards as it was (a closed drop-down must not pop up).
    const bool warSichtbar = !control->isHidden();
    if (ausblenden) control->setVisible(false);
    ui::TDBGrid* t = e.spaltenTraeger();
    for (int i = 0; i < t->spaltenAnzahl(); ++i) {
        ui::Column* c = t->spalte(i);
        const QString feld = c->DataField();
        bool sichtbar;
        // With a field list AlleSpalten does not matter. Without one a grid follows AlleSpalten,
        // while a combo starts with no visible column.
        if (!felder.isEmpty()) sichtbar = felder.contains(feld, Qt::CaseInsensitive);
        else sichtbar = e.gridFamilie() ? AlleSpalten : false;
        c->setVisible(sichtbar);
        // Clears the sort mark of an earlier setup; the sorted column gets its mark again after
        // the loop.
        c->HeadingStyle = QStringLiteral("Heading");
        // Formats by field type, as a base for the list's steps. Zahlenformate(0) is used for
        // currency alone; single and double get the named format "Standard". Text and unknown
        // types keep what they had.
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
    // A sort field without a matching column leaves all headings unmarked. Any direction other
    // than exactly "ASC", an empty one included, is marked as descending.
    if (!SortFeld.isEmpty())
        if (ui::Column* c = e.s(SortFeld))
            c->HeadingStyle = SortRichtung == u"ASC" ? QStringLiteral("Aufsteigend") : QStringLiteral("Absteigend");
    // The grid's own Width() is taken as it is, while a combo's width comes from the widget in
    // pixels and is converted. It is the combo that is measured, not the list that holds its
    // columns.
    e.W = e.grid() ? float(e.grid()->Width()) : float(ui::pixelZuTwipsX(control->width()));
    listenEinstellungen(Art, e, Unterart);
}

} // namespace

// Returns the first row that fits: list 1101 with source 1 gives the row with "Buchungtext", with
// source 3 the short -1 row. An empty result means the list has no field list, and einrichten()
// then decides by AlleSpalten.
QString GridFeldliste(int Art, int Unterart)
{
    for (const Feldliste& f : kFeldlisten)
        if (f.art == Art && (f.unterart < 0 || f.unterart == Unterart)) return QString::fromUtf8(f.felder);
    return QString();
}

// Tells from the catalogue alone, without a control, whether a list sets width shares for this
// source: true for 6 with its 0.3, false for 401. The source test must stay the same as in
// anwenden(), and a column is not checked for being present.
bool GridEigeneBreiten(int Art, int Unterart)
{
    for (const Liste& l : listen()) {
        if (std::find(l.arten.begin(), l.arten.end(), Art) == l.arten.end()) continue;
        for (const Schritte* teil : l.schritte)
            for (const Schritt& s : *teil)
                if (s.breite > 0 && (s.unterart < 0 || s.unterart == Unterart)) return true;
        return false;
    }
    return false;
}

void GridSpaltenEinrichten(int Art, const db::Recordset& Rs, ui::TDBGrid* Grid, QString& SortFeld,
                           QString& SortRichtung, bool AlleSpalten, bool Ausblenden, int Unterart)
{
    if (!Grid) return;
    const QString typ = Grid->TypeName();
    // The type name decides the family. A control of another type is treated like a combo: no
    // settings of the grid as a whole, no merging and no value lists meant for grids.
    const bool gridFamilie = typ == u"TDBGrid" || typ == u"TDBDropDown";
    Einrichtung e(Grid, gridFamilie ? Grid : nullptr, gridFamilie);
    einrichten(Art, Rs, e, Grid, SortFeld, SortRichtung, AlleSpalten, Ausblenden, Unterart);
    // Made before the window is laid out, the shares are of a grid far narrower than it will be.
    Grid->breitenGemessenBei(Grid->width());
}

void GridSpaltenEinrichten(int Art, const db::Recordset& Rs, ui::TDBCombo* Combo, QString& SortFeld,
                           QString& SortRichtung, bool AlleSpalten, bool Ausblenden, int Unterart)
{
    if (!Combo) return;
    // The columns are those of the combo's list, but the combo itself is passed on as the control
    // to be measured. As it is not of the grid family, AlleSpalten and Ausblenden have no effect.
    Einrichtung e(Combo->liste(), nullptr, false);
    einrichten(Art, Rs, e, Combo, SortFeld, SortRichtung, AlleSpalten, Ausblenden, Unterart);
}

// Widens visible columns to their content and never narrows one. Grenze is in pixels and limits
// the widening alone. At 15 twips per pixel, a column of 1500 twips needing 140 pixels with a
// limit of 120 becomes 1800; one needing 80 pixels stays at 1500.
void SpaltenNachInhaltVerbreitern(ui::TDBGrid* Grid, int Grenze)
{
    if (!Grid) return;
    QTableView* v = Grid->ansicht();
    for (int i = 0; i < Grid->spaltenAnzahl(); ++i) {
        ui::Column* c = Grid->spalte(i);
        if (!c->Visible()) continue;
        // Read before the view resizes the column, since that may already change the width.
        const double vorher = c->Width();
        v->resizeColumnToContents(i);
        // Any heading may get the sort mark by a click.
        const int noetig = std::max(v->columnWidth(i), Grid->kopfBreite(i, true));
        c->setWidth(std::max(vorher, ui::pixelZuTwipsX(std::min(Grenze, noetig))));
    }
}

// Passes the work to the grid, which holds the column widths; a null grid is ignored, as in the
// function below.
void SpaltenImRaumNachInhalt(ui::TDBGrid* Grid, int Grenze)
{
    if (Grid) Grid->nachInhaltEinpassen(Grenze);
}

void SpaltenAnteileImRaum(ui::TDBGrid* Grid, int Grenze, int Basis)
{
    if (Grid) Grid->anteileEinpassen(Grenze, Basis);
}
