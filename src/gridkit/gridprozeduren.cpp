/*
 * Sets up and serves the framework's data grids and combo lists. LayoutLaden loads a stored layout
 * by name, fits a grid's widths to its present size and then reads the sorting back from the
 * heading styles, which serve as the store of sort column and direction. Others colour negative
 * numbers, add up columns into the footers, supply tips and move the focus between filter bar and
 * rows. Combos share the grid code through their inner list. Work that touches records or single
 * values mostly runs under vb::weiterBeiFehler, so a failure there costs a display detail and not
 * the window.
 */
#include "gridkit/gridprozeduren.h"
#include <QColor>
#include <QTableView>
#include <QLineEdit>
#include "platform/ui/tasten.h"

#include "core/mandant.h"
#include "core/programm.h"
#include "platform/db/recordset.h"
#include "platform/ui/tdbcombo.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/twips.h"
#include "platform/ui/xarraydb.h"
#include "platform/vb/currency.h"
#include "platform/vb/fehler.h"
#include "platform/vb/format.h"

namespace {

// The base of both sort styles and at the same time the mark of a column that is not sorted.
const QString kHeading = QStringLiteral("Heading");

void sortStileAnlegen(ui::Styles& stile)
{
    const struct { const char* name; const char* bild; } arten[] = {{"Aufsteigend", "SortAufsteigend"},
                                                                   {"Absteigend", "SortAbsteigend"}};
    for (const auto& a : arten) {
        const QString name = QString::fromLatin1(a.name);
        // A style that is already there stays untouched, so repeated calls are harmless.
        if (stile.contains(name)) continue;
        ui::Style* s = stile.Add(name, kHeading);
        s->ForegroundPicture = programm().GrafikVerzeichnis + QString::fromLatin1(a.bild) + QStringLiteral(".bmp");
        s->ForegroundPicturePosition = 3;
        s->TransparentForegroundPicture = true;
    }
}

// The first column carrying a sort heading style; with `nurFeld` its data field is the expression.
void sortZurueckLesen(ui::TDBGrid* t, bool nurFeld, QString& SortFeld, QString& SortRichtung)
{
    // Left to right, ending at the first hit; if no column is sorted, the caller's SortFeld and
    // SortRichtung keep their values.
    for (int i = 0; i < t->spaltenAnzahl(); ++i) {
        const ui::Column* c = t->spalte(i);
        // An unbound column is passed over even when its heading carries a sort style.
        if (c->HeadingStyle == kHeading || c->DataField().isEmpty()) continue;
        QString feld;
        // A default value of Datum;6000 sorts by Datum, while ;6000 leaves the expression empty
        // and the data field steps in.
        if (!nurFeld) feld = spaltenAusdruck(*c).trimmed();
        if (feld.isEmpty()) feld = c->DataField();
        // Any heading style other than Aufsteigend counts as descending.
        const QString richtung = c->HeadingStyle == u"Aufsteigend" ? QStringLiteral("ASC") : QStringLiteral("DESC");
        SortFeld = feld;
        SortRichtung = richtung;
        return;
    }
}

void negativRot(ui::TDBGrid* t, const db::Recordset& rs)
{
    if (rs.isNothing()) return;
    ui::Style rot;
    rot.ForeColor = QColor(255, 0, 0);
    for (int i = 0; i < t->spaltenAnzahl(); ++i) {
        ui::Column* c = t->spalte(i);
        // Trapped for each column, so one that fails does not keep the later ones from getting
        // their style.
        vb::weiterBeiFehler([&] {
            const auto felder = rs.Fields();
            if (c->DataField().isEmpty() || !felder.contains(c->DataField())) return;
            const int typ = felder.Item(c->DataField()).Type();
            // In DAO's type numbering this range also holds Long, Currency and Single; Byte, dates
            // and text lie outside it.
            if (typ >= db::dbInteger && typ <= db::dbDouble) c->AddRegexCellStyle(0, rot, QStringLiteral("-"));
        });
    }
}

// A stored layout's widths are of the grid as wide as it was when saved (the reference width after
// ";" in the first column's expression): they follow the grid's present width.
void gespeicherteBreitenAnpassen(ui::TDBGrid* grid)
{
    const ui::Column* erste = grid->spalte(0);
    if (!erste) return;
    const qsizetype semi = erste->DefaultValue.indexOf(QLatin1Char(';'));
    // A layout without a reference width keeps its widths as loaded.
    if (semi < 0) return;
    bool ok = false;
    const double bezug = erste->DefaultValue.mid(semi + 1).trimmed().toDouble(&ok);
    // The reference is stored in twips: Datum;6000 means the grid was 400 pixels wide at 96 dpi.
    if (ok && bezug > 0) grid->breitenSkalierenAb(ui::twipsZuPixelX(bezug));
}

} // namespace

QString spaltenAusdruck(const ui::Column& c)
{
    // The part before the first semicolon is the expression, the rest the reference width:
    // Datum;6000 gives Datum.
    const int p = c.DefaultValue.indexOf(QLatin1Char(';'));
    return p < 0 ? c.DefaultValue : c.DefaultValue.left(p);
}

// True means the pointer is on the grid's edge and the tip is settled here; false leaves headings,
// cells and footers to the caller.
bool RandTipp(const ui::TDBGrid* Grid, int ColIndex, int RowIndex, QString& CellTip)
{
    const QString crlf = QStringLiteral("\r\n");
    // The corner where row selectors and headings meet. Without multiple selection there is
    // nothing to mark, so the tip stays as passed in, yet the answer is still true.
    if (ColIndex < 0 && RowIndex < 0) {
        if (Grid->MultiSelect() != 0)
            CellTip = QStringLiteral("Klicken Sie hier, um alle Zeilen") + crlf + QStringLiteral("zu markieren bzw. die Markierung aufzuheben");
        return true;
    }
    if (ColIndex == -1) {
        CellTip = QStringLiteral("Klicken Sie hier, um diese Zeile") + crlf + QStringLiteral("zu aktivieren bzw. auszuwählen");
        return true;
    }
    return false;
}

QString SortierTipp(const QString& Spalte, const QString& Sortierung)
{
    return QStringLiteral("Klicken Sie hier, um nach: ") + Spalte + QStringLiteral(" zu sortieren\r\nAktuelle Sortierung: ") + Sortierung;
}

QString SummenTipp(const QString& Spalte, const QString& Wert)
{
    return QStringLiteral("Summe für die Spalte: ") + Spalte + QStringLiteral("\r\nWert: ") + Wert;
}

// One file for all layouts of grids and combos, told apart only by their names.
QString GridLayoutDatei() { return programm().ProgrammVerzeichnis + QStringLiteral("TorvalaTabellenLayout.GRD"); }

void LayoutLaden(ui::TDBGrid* Grid, const QString& LayoutName, QString& SortFeld, QString& SortRichtung,
                 bool& NichtGeladen)
{
    // Set before the null check, so the caller gets a definite answer even without a grid.
    NichtGeladen = true;
    if (!Grid) return;
    Grid->setLayoutFileName(GridLayoutDatei());
    Grid->setLayoutName(LayoutName);
    // File and name must be set by now: both the list of layouts and the loading depend on them.
    if (Grid->Layouts().contains(LayoutName) && Grid->LoadLayout()) NichtGeladen = false;
    // Without a layout the fields are cleared, and NichtGeladen tells the caller that the columns
    // are still to be set up.
    if (NichtGeladen) Grid->ClearFields();
    else gespeicherteBreitenAnpassen(Grid);
    // Last, because the sorting is read from the heading styles the layout has just brought in.
    SortStileSetzen(Grid, SortFeld, SortRichtung);
}

void LayoutLaden(ui::TDBCombo* Combo, const QString& LayoutName, QString& SortFeld, QString& SortRichtung,
                 bool& NichtGeladen)
{
    NichtGeladen = true;
    if (!Combo) return;
    Combo->setLayoutFileName(GridLayoutDatei());
    Combo->setLayoutName(LayoutName);
    if (Combo->Layouts().contains(LayoutName) && Combo->LoadLayout()) NichtGeladen = false;
    if (NichtGeladen) Combo->ClearFields();
    // Unlike a grid, a combo gets no fitting of its widths, and its sorting comes from the data
    // field alone.
    SortStileSetzenCombo(Combo, SortFeld, SortRichtung);
}

void SortStileSetzen(ui::TDBGrid* Grid, QString& SortFeld, QString& SortRichtung)
{
    if (!Grid) return;
    sortStileAnlegen(Grid->Styles());
    sortZurueckLesen(Grid, false, SortFeld, SortRichtung);
}

void SortStileSetzenCombo(ui::TDBCombo* Combo, QString& SortFeld, QString& SortRichtung)
{
    if (!Combo) return;
    sortStileAnlegen(Combo->Styles());
    sortZurueckLesen(Combo->liste(), true, SortFeld, SortRichtung);
}

void NegativRotSetzen(ui::TDBGrid* Grid, const db::Recordset& Rs)
{
    if (Grid) negativRot(Grid, Rs);
}

void NegativRotSetzenCombo(ui::TDBCombo* Combo, const db::Recordset& Rs)
{
    if (Combo) negativRot(Combo->liste(), Rs);
}

void KontoAnzeigen(ui::TDBCombo* Combo)
{
    if (!Combo) return;
    // The bound value goes first; the visible text is tried as an account number only when nothing
    // is bound.
    QString konto = Combo->BoundText().isValid() ? Combo->BoundText().toString() : QString();
    if (konto.isEmpty() && !Combo->Text().isEmpty()) konto = Combo->Text();
    if (konto.isEmpty()) return;
    vb::weiterBeiFehler([&] {
        // This is the client's shared table, not a copy: the call changes its index and current
        // row for other users of it.
        db::Recordset& k = mandant().KontenTabelle;
        if (k.isNothing()) return;
        // Seek works on the current index, so this has to come first.
        k.setIndex(QStringLiteral("PrimaryKey"));
        k.Seek(QStringLiteral("="), konto);
        // An unknown number leaves the combo's text as it was.
        if (k.NoMatch()) return;
        Combo->setText(k.Fields(QStringLiteral("KontoNr")).Value().toString() + QLatin1Char(' ') +
                       k.Fields(QStringLiteral("Bezeichnung")).Value().toString());
        // Number and name are only a display form, so the text set above must not count as an edit
        // to be written.
        Combo->setDataChanged(false);
    });
}

void SpaltenSummenRecordset(const db::Recordset& Rs, ui::TDBGrid* Grid)
{
    if (!Grid || !Grid->ColumnFooters() || Rs.isNothing()) return;
    vb::weiterBeiFehler([&] {
        // Runs through a clone, so the row the grid stands on does not move.
        db::Recordset kopie = Rs.Clone();
        const auto felder = kopie.Fields();
        const int n = felder.Count();
        std::vector<int> typen(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) typen[size_t(i)] = felder.Item(i).Type();
        // Money adds exactly; doubles as doubles.
        std::vector<vb::Currency> geld(static_cast<size_t>(n));
        std::vector<double> zahl(size_t(n), 0.0);
        // MoveFirst fails on an empty recordset; the sums then stay zero and the footers below are
        // emptied.
        if (!(kopie.Bof() && kopie.Eof())) {
            kopie.MoveFirst();
            while (!kopie.Eof()) {
                for (int i = 0; i < n; ++i) {
                    const int t = typen[size_t(i)];
                    if (t != db::dbCurrency && t != db::dbDouble) continue;
                    const QVariant v = kopie.Fields(i).Value();
                    // Null counts as nothing, not as an error.
                    if (!v.isValid()) continue;
                    if (t == db::dbCurrency) {
                        // A money value may arrive as Currency or as a plain number; the latter is
                        // converted first, so the sum itself is kept in Currency.
                        geld[size_t(i)] = geld[size_t(i)] + (v.userType() == qMetaTypeId<vb::Currency>()
                                                                 ? v.value<vb::Currency>()
                                                                 : vb::Currency::fromDouble(v.toDouble()));
                    } else {
                        zahl[size_t(i)] += v.toDouble();
                    }
                }
                kopie.MoveNext();
            }
        }
        for (int i = 0; i < n; ++i) {
            const int t = typen[size_t(i)];
            if (t != db::dbCurrency && t != db::dbSingle && t != db::dbDouble) continue;
            ui::Column* c = Grid->Columns().Item(felder.Item(i).Name());
            // A field need not have a column in the grid.
            if (!c) continue;
            QString text;
            // A sum of zero shows an empty footer: amounts of 12.50 and -12.50 leave no text.
            if (t == db::dbCurrency && geld[size_t(i)] != vb::Currency())
                text = vb::Format(QVariant::fromValue(geld[size_t(i)]), c->NumberFormat);
            else if (t == db::dbDouble && zahl[size_t(i)] != 0.0)
                text = vb::Format(zahl[size_t(i)], c->NumberFormat);
            c->setFooterText(text);
        }
        kopie.Close();
    });
}

void SpaltenSummenArray(ui::XArrayDB* Array, ui::TDBGrid* Grid, bool Hervorheben)
{
    if (!Grid || !Grid->ColumnFooters() || !Array) return;
    // Dimension 2 holds the columns and dimension 1 the rows; the array's column index is used
    // directly as the grid's.
    for (int s = Array->LowerBound(2); s <= Array->UpperBound(2); ++s) {
        ui::Column* c = Grid->spalte(s);
        if (!c) continue;
        // Only amount columns are added up; the others lose any footer text they had.
        if (Array->DefaultColumnType(s) != ui::xtypBetrag) {
            c->setFooterText(QString());
            continue;
        }
        vb::Currency summe;
        for (int z = Array->LowerBound(1); z <= Array->UpperBound(1); ++z) {
            const QVariant v = Array->Value(z, s);
            if (!v.isValid()) continue;
            // Trapped for each value, so one that cannot be converted is left out while the rest
            // still count.
            vb::weiterBeiFehler([&] {
                summe = summe + (v.userType() == qMetaTypeId<vb::Currency>() ? v.value<vb::Currency>()
                                                                            : vb::Currency::fromDouble(v.toDouble()));
            });
        }
        // With Hervorheben a zero sum is shown formatted; without it the footer stays empty.
        if (summe == vb::Currency() && !Hervorheben) c->setFooterText(QString());
        else c->setFooterText(vb::Format(QVariant::fromValue(summe), c->NumberFormat));
    }
    if (Hervorheben)
        if (ui::Column* letzte = Grid->spalte(Array->UpperBound(2))) letzte->FooterBackColor = QColor(0, 255, 0);
}

void FilterleisteTasten(ui::TDBGrid& grid, int& KeyCode, const std::function<void()>& zeileGewechselt)
{
    const bool filter = grid.FilterActive();
    switch (KeyCode) {
    case ui::vbKeyRight:
    case ui::vbKeyLeft:
        // Inside the filter bar the arrows are left to the text cursor.
        if (!filter) grid.Scroll(KeyCode == ui::vbKeyRight ? 1 : -1, 0);
        break;
    case ui::vbKeyDown:
        if (filter) {
            grid.ansicht()->setFocus();
            zeileGewechselt();
            // The key is used up here; otherwise the same stroke could also move the row in the
            // view that now has the focus.
            KeyCode = 0;
        }
        break;
    case ui::vbKeyUp:
        // Up leaves the rows only from the first one, or when the bookmark yields no row; further
        // down it moves the row as usual.
        if (grid.FilterBar() && !filter && grid.zeileVonBookmark(grid.Bookmark()) <= 0) {
            // Without a current column Col() can be negative, so the first filter field is taken.
            if (QLineEdit* e = grid.filterFeld(std::max(0, grid.Col()))) e->setFocus();
            zeileGewechselt();
        }
        break;
    case ui::vbKeyPageDown:
        if (grid.FilterBar() && filter) {
            grid.ansicht()->setFocus();
            zeileGewechselt();
        }
        break;
    case ui::vbKeyEscape:
        if (grid.MarqueeStyle() == 6) grid.setMarqueeStyle(3);
        break;
    default: break;
    }
}

void RollTipp(const ui::TDBGrid& grid, int ColIndex, int ScrollBar, QString& ScrollTip)
{
    if (ScrollBar != 2) return;
    // The tip names the row at the top of the view, for example Name: Meier; an unknown column
    // leaves it unchanged.
    if (const ui::Column* c = grid.spalte(ColIndex))
        ScrollTip = c->Caption() + QStringLiteral(": ") + c->CellText(grid.FirstRow());
}
