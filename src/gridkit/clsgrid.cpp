/*
 * Connects a TDBGrid's events to sorting, filtering, layout storage, type-ahead, tips and row
 * marking over a bound record set. theGrid has to bind the grid first; a header click or a filter
 * text then updates m_sortFeld, m_sortRichtung or m_filter and emits a signal, upon which the
 * owner can read the new state and hand over fresh rows through theGridRs. Filter and layout
 * events take a detour: they post a number to the grid, and Grid_PostEvent does the work. m_grid
 * is a guarded pointer and is tested again after filter signals and pop-up actions, since the
 * window may be gone by then.
 */
#include "gridkit/clsgrid.h"

#include "core/programm.h"
#include "core/zahlenformate.h"
#include "gridkit/dienste.h"
#include "gridkit/gridprozeduren.h"
#include "gridkit/nachschlagen.h"
#include "gridkit/tabellendruck.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/fokusband.h"
#include "platform/ui/steuerelemente.h"
#include "platform/ui/tasten.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/twips.h"
#include "platform/vb/datum.h"
#include "platform/vb/fehler.h"
#include "platform/vb/konvertierung.h"

#include <QApplication>
#include <QHeaderView>
#include <QRegularExpression>
#include <QStyle>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>

namespace {
const QString kRuhetext = QStringLiteral("Blättern in den Daten, Ändern per<ENTER>/Doppelklick");
const QString kCrLf = QStringLiteral("\r\n");
}

QString filterZahl(const QString& text)
{
    // The engine writes a number as text with a decimal point and no grouping; the user types
    // the German way ("1.350,25").
    const Zahlenformatstand& f = zahlenformatstand();
    const QChar dezimal = f.Dezimaltrenner.isEmpty() ? QLatin1Char(',') : f.Dezimaltrenner.at(0);
    const QChar tausender = f.Tausendertrenner.isEmpty() ? QLatin1Char('.') : f.Tausendertrenner.at(0);
    QString t = text;
    // With a decimal point already in use the text goes back untouched, group marks included.
    if (dezimal == QLatin1Char('.')) return t;
    // The group marks have to go first: "1.350,25" becomes "1350,25" and then "1350.25". In the
    // other order the new decimal point would be removed along with them.
    t.remove(tausender);
    t.replace(dezimal, QLatin1Char('.'));
    return t;
}

void clsGrid::theGrid(ui::TDBGrid* grid, const db::Recordset& mRS, const QString& mSortFeld,
                      const QString& mSortRichtung, const QString& DruckTitel, const QString& HilfsText,
                      bool ErweiterteSortierung)
{
    // Binding again drops the old connections, otherwise the same grid would answer each event
    // twice.
    if (m_grid) disconnect(m_grid, nullptr, this, nullptr);
    m_grid = grid;
    m_rs = mRS;
    m_sortFeld = mSortFeld;
    m_sortRichtung = mSortRichtung;
    m_druckTitel = DruckTitel;
    m_hilfe = HilfsText.isEmpty() ? kRuhetext : HilfsText;
    m_erweiterteSortierung = ErweiterteSortierung;
    // The letters typed so far belong to the rows of the former record set.
    m_puffer.clear();
    if (!grid) return;
    connect(grid, &ui::TDBGrid::HeadClick, this, &clsGrid::Grid_HeadClick);
    // These events only post a number, and Grid_PostEvent acts on it: 1 rebuilds the filter, 2
    // stores the layout.
    connect(grid, &ui::TDBGrid::FilterChange, this, [this] { if (m_grid) m_grid->PostMsg(1); });
    connect(grid, &ui::TDBGrid::ColMove, this, [this](int, int&) { if (m_grid) m_grid->PostMsg(2); });
    connect(grid, &ui::TDBGrid::ColResize, this, [this](int, int&) { if (m_grid) m_grid->PostMsg(2); });
    connect(grid, &ui::TDBGrid::RowResize, this, [this](int&) { if (m_grid) m_grid->PostMsg(2); });
    connect(grid, &ui::TDBGrid::PostEvent, this, &clsGrid::Grid_PostEvent);
    connect(grid, &ui::TDBGrid::KeyDown, this, &clsGrid::Grid_KeyDown);
    connect(grid, &ui::TDBGrid::KeyPress, this, &clsGrid::Grid_KeyPress);
    connect(grid, &ui::TDBGrid::RowColChange, this, [this](const QVariant&, int) { Grid_RowColChange(); });
    connect(grid, &ui::TDBGrid::SelChange, this, &clsGrid::Grid_SelChange);
    connect(grid, &ui::TDBGrid::FetchCellTips, this, &clsGrid::Grid_FetchCellTips);
    connect(grid, &ui::TDBGrid::FetchScrollTips, this, &clsGrid::Grid_FetchScrollTips);
    connect(grid, &ui::TDBGrid::MouseUp, this, &clsGrid::Grid_MouseUp);
    // Focused by Tab or again after a dialog, the grid says in the band what its cursor would say.
    ui::FokusRuhetextAnmelden(grid, [ich = QPointer<clsGrid>(this)]() -> QString {
        // The text is asked for long after this call, so the wrapper is held by a QPointer and may
        // be gone. With a panel set or the grid disabled the answer is empty.
        if (!ich || !ich->m_grid || ich->m_panel || !ich->m_grid->isEnabled()) return QString();
        return ich->m_grid->FilterActive() || ich->m_grid->AllowUpdate() ? ich->feldText() : ich->m_hilfe;
    });
}

// Swaps the rows under the existing connections; sort, filter and help text stay. The print title
// is replaced too, by an empty one when the caller gives none.
void clsGrid::theGridRs(const db::Recordset& rs, const QString& DruckTitel)
{
    m_rs = rs;
    m_puffer.clear();
    m_druckTitel = DruckTitel;
}

// Once a panel is set, hilfeSchreiben writes to it instead of the status line, and mHilfsText
// takes the place of the resting text given to theGrid.
void clsGrid::theGridHilfeC1Elastic(ui::C1Elastic* panel, const QString& mHilfsText)
{
    m_panel = panel;
    m_ersatzHilfe = mHilfsText;
}

// Returns the engine's type number of a field, or -1 when there is no record set, no such field,
// or the record set cannot be read. Callers compare the result with the db constants, so -1 simply
// matches none.
int clsGrid::feldTyp(const QString& feld) const
{
    if (m_rs.isNothing() || feld.isEmpty()) return -1;
    try {
        const auto felder = m_rs.Fields();
        return felder.contains(feld) ? felder.Item(feld).Type() : -1;
    } catch (const vb::NummerFehler&) {
        return -1;
    }
}

// The table qualifier of a column travels with a stored layout only; our columns carry none.
QString clsGrid::sortAusdruck(const ui::Column& c) const
{
    const QString ausdruck = spaltenAusdruck(c);
    if (!ausdruck.isEmpty()) return ausdruck;
    return c.DataField();
}

// Sorts by the clicked column. Only a second click on the same column turns the direction round;
// another column takes over the present one. From Name ASC, a click on Name gives DESC, and a
// click on Ort then gives Ort DESC.
void clsGrid::Grid_HeadClick(int ColIndex)
{
    if (!m_grid || m_grid->DesignMode) return;
    ui::Column* c = m_grid->spalte(ColIndex);
    if (!c || !c->HeaderClickSort || c->DataField().isEmpty()) return;
    // A memo column ends the click here, before direction, marks or layout have changed.
    if (feldTyp(c->DataField()) == db::dbMemo) return;
    const QString ausdruck = spaltenAusdruck(*c);
    // The stored sort field may be the plain field name, the name with a leading point, or the
    // column's full expression, depending on whether it came from the owner or from an earlier
    // click. All three count as the same column.
    if (m_sortFeld == c->DataField() || m_sortFeld == QLatin1Char('.') + c->DataField() || m_sortFeld == ausdruck)
        m_sortRichtung = m_sortRichtung == u"ASC" ? QStringLiteral("DESC") : QStringLiteral("ASC");
    for (int i = 0; i < m_grid->spaltenAnzahl(); ++i) m_grid->spalte(i)->HeadingStyle = QStringLiteral("Heading");
    m_sortFeld = sortAusdruck(*c);
    c->HeadingStyle = m_sortRichtung == u"ASC" ? QStringLiteral("Aufsteigend") : QStringLiteral("Absteigend");
    markenRaumGeben(ColIndex);
    // Mark, direction and layout are settled before the signal, because the owner's answer may
    // read the sort state and refill the grid at once.
    LayoutSpeichern();
    emit GridNeuSortieren();
}

// The sorted column's heading shows whole beside its mark.
void clsGrid::markenRaumGeben(int spalte)
{
    ui::Column* c = m_grid->spalte(spalte);
    const QHeaderView* kopf = m_grid->kopf();
    if (!c || !kopf) return;
    // The needed width includes the sort mark. A column is only widened, never narrowed, and the
    // pixels of the header are converted to twips for setWidth.
    const int noetig = m_grid->kopfBreite(spalte, true);
    if (kopf->sectionSize(spalte) < noetig) c->setWidth(ui::pixelZuTwipsX(noetig));
}

void clsGrid::LayoutSpeichern()
{
    // A grid not shown has no width of its own to measure its columns by.
    if (!m_grid || !m_grid->isVisible() || m_grid->width() <= 0) return;
    if (ui::Column* erste = m_grid->spalte(0)) {
        // The first column's DefaultValue carries its expression and the grid's width in one
        // string, parted by "; ", for example "Name; 8520". The width is written before
        // Layouts().Add so that the stored layout contains it.
        const QString breite = QLatin1Char(' ') + QString::number(qRound64(m_grid->Width()));
        erste->DefaultValue = spaltenAusdruck(*erste) + QLatin1Char(';') + breite;
    }
    if (!m_grid->LayoutName().isEmpty() && !m_grid->LayoutFileName().isEmpty())
        m_grid->Layouts().Add(m_grid->LayoutName());
}

// Joins one condition per visible column with a filter text by AND. Text and numbers are compared
// by their beginning, truth values and dates by equality. An empty result means no filter, and the
// outer brackets let the owner combine it with further conditions.
QString clsGrid::filterBedingung() const
{
    if (!m_grid) return QString();
    QStringList teile;
    for (int i = 0; i < m_grid->spaltenAnzahl(); ++i) {
        const ui::Column* c = m_grid->spalte(i);
        const QString text = c->FilterText();
        if (!c->Visible() || text.trimmed().isEmpty()) continue;
        QString quelle;
        int typ = -1;
        // A failing field lookup does not stop the filter: the type then stays -1, and the switch
        // below adds no condition for that column.
        vb::weiterBeiFehler([&] {
            if (!m_rs.isNothing() && !c->DataField().isEmpty() && m_rs.Fields().contains(c->DataField())) {
                const db::Field f = m_rs.Fields(c->DataField());
                typ = f.Type();
                // Table and stored field are named, not the column of the result, because an alias
                // from the SELECT list cannot be used in the WHERE of the same query.
                if (!f.SourceField().isEmpty())
                    quelle = f.SourceTable() + QStringLiteral(".[") + f.SourceField() + QLatin1Char(']');
            }
        });
        if (quelle.isEmpty()) quelle = spaltenAusdruck(*c);
        if (quelle.isEmpty()) continue;
        switch (typ) {
        case db::dbText:
        case db::dbMemo:
            teile << quelle + QStringLiteral(" LIKE '") + gridkit::likeText(text) + QStringLiteral("*'");
            break;
        case db::dbCurrency:
        case db::dbInteger:
        case db::dbLong:
        case db::dbSingle:
        case db::dbDouble:
            // The typed number is brought into the engine's text form first: "1.350" is searched
            // as 1350 and so also finds 1350.25 and 13507.
            teile << quelle + QStringLiteral(" LIKE '") + gridkit::likeText(filterZahl(text)) + QStringLiteral("*'");
            break;
        case db::dbBoolean:
            // The engine's own form of a truth value, whatever the desktop's language.
            vb::weiterBeiFehler([&] {
                // A text that CBool refuses raises an error before anything is appended, so the
                // column then does not filter.
                teile << quelle + QStringLiteral(" = ") + (vb::CBool(QVariant(text)) ? QStringLiteral("-1") : QStringLiteral("0"));
            });
            break;
        case db::dbDate:
            // Date literals between # signs are read month first: 24.12.2023 becomes #12-24-2023#.
            // A text that is no date, such as one half typed, adds no condition.
            if (const auto d = vb::datumAusText(text.trimmed()))
                teile << quelle + QStringLiteral(" = #") + d->date().toString(QStringLiteral("MM-dd-yyyy")) + QLatin1Char('#');
            break;
        default: break;
        }
    }
    return teile.isEmpty() ? QString() : QLatin1Char('(') + teile.join(QStringLiteral(" AND ")) + QLatin1Char(')');
}

void clsGrid::Grid_PostEvent(int MsgId)
{
    if (!m_grid) return;
    if (MsgId == 1) {
        // Column, place and text are noted before the signal, since the owner's answer may rebuild
        // the columns and lose the typed text.
        const int spalte = m_grid->Col();
        ui::Column* c = m_grid->spalte(spalte);
        const QString text = c ? c->FilterText() : QString();
        m_suchFeld = c ? c->DataField() : QString();
        m_filter = filterBedingung();
        // Only an owner that asked for the extended sorting gets a signal of its own for the
        // filter; others receive the sort signal and read the filter from FilterSuchText.
        if (m_erweiterteSortierung) emit GridNeuSelektieren();
        else emit GridNeuSortieren();
        if (!m_grid) return;
        // The owner may have bound new columns: the noted one is found again by its place.
        if (ui::Column* n = c ? m_grid->spalte(spalte) : nullptr) {
            m_grid->setCol(spalte);
            n->setFilterText(text);
            if (QPointer<QLineEdit> e = m_grid->filterFeld(spalte)) {
                e->setCursorPosition(text.size() + 100);
                // The window may be closed meanwhile, and its filter cell with it.
                QCoreApplication::processEvents();
                if (e) e->setCursorPosition(text.size() + 100);
            }
        }
    } else if (MsgId == 2) {
        // While CellTips is 0, moved or resized columns are not stored.
        if (m_grid->CellTips == 0) return;
        LayoutSpeichern();
    } else if (MsgId == 20) {
        alleMarkieren();
    }
}

// Works as a switch: if any row is marked, the marks are cleared and nothing else happens;
// otherwise the rows of the record set are marked.
void clsGrid::alleMarkieren()
{
    ui::Sanduhr sanduhr;
    auto marken = m_grid->SelBookmarks();
    if (marken.Count() > 0) {
        marken.Clear();
    } else if (!m_rs.isNothing()) {
        marken.Clear();
        vb::weiterBeiFehler([&] {
            // The grid reads its rows as they are shown; a row is marked only once the grid knows it.
            if (QAbstractItemModel* m = m_grid->ansicht()->model())
                while (m->canFetchMore(QModelIndex())) m->fetchMore(QModelIndex());
            // The clone has a cursor of its own, so the walk through the rows does not move the
            // current row of the grid.
            db::Recordset kopie = m_rs.Clone();
            if (!(kopie.Bof() && kopie.Eof())) kopie.MoveFirst();
            // Rows are gathered into ranges and marked at once; one selection per row would take
            // minutes on a long list.
            QItemSelection auswahl;
            QAbstractItemModel* modell = m_grid->ansicht()->model();
            // This pair means that no range is open: bis + 1 is -1, which no valid row equals, so
            // the next row starts a new range. Rows 4, 5, 6 and 9 give the ranges 4 to 6 and 9 to
            // 9.
            int von = -1, bis = -2;
            auto bereichAbschliessen = [&] {
                if (von >= 0) auswahl.select(modell->index(von, 0), modell->index(bis, 0));
                von = -1;
                bis = -2;
            };
            int anzahl = 0;
            while (!kopie.Eof()) {
                ++anzahl;
                // Lets the window react at rows 1, 501, 1001 and so on.
                if (anzahl % 500 == 1) QCoreApplication::processEvents();
                // The question comes at row 10001, which is not marked yet, hence the 10000 in the
                // text. After a No the loop ends, but the ranges gathered up to there are still
                // marked.
                if (anzahl > 1 && anzahl % 10000 == 1) {
                    const int antwort = ui::MsgBox(QStringLiteral("Es sind bereits ") + QString::number(anzahl - 1) +
                                                       QStringLiteral(" Datensätze markiert. Soll weiter markiert werden?"),
                                                   ui::vbYesNo + ui::vbQuestion);
                    if (antwort == ui::vbNo) break;
                }
                const qint64 zeile = m_grid->zeileVonBookmark(kopie.Bookmark());
                if (zeile >= 0) {
                    if (zeile == bis + 1) {
                        bis = int(zeile);
                    } else {
                        bereichAbschliessen();
                        von = bis = int(zeile);
                    }
                }
                kopie.MoveNext();
            }
            bereichAbschliessen();
            // The ranges name column 0 only; the Rows flag extends them to whole rows.
            m_grid->ansicht()->selectionModel()->select(auswahl, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            kopie.Close();
        });
    }
    m_grid->ansicht()->viewport()->update();
}

// The resting text depends on the target: m_ersatzHilfe for the panel, m_hilfe for the status
// line. In the resting state the text passed in is ignored.
void clsGrid::hilfeSchreiben(const QString& text, bool ruhe)
{
    if (m_panel) m_panel->setCaption(ruhe ? m_ersatzHilfe : text);
    else ui::StatusText(ruhe ? m_hilfe : text);
}

QString clsGrid::spaltenHilfe(const ui::Column* c, bool filter)
{
    QString caption = c ? c->Caption() : QString();
    caption.remove(kCrLf);
    return (filter ? QStringLiteral("Sucheingabe für: ") : QStringLiteral("Dateneingabe: ")) + caption;
}

QString clsGrid::feldText() const { return spaltenHilfe(m_grid->spalte(m_grid->Col()), m_grid->FilterActive()); }

void clsGrid::Grid_RowColChange()
{
    if (!m_grid || !m_grid->isEnabled()) return;
    const bool filter = m_grid->FilterActive();
    const QString feld = feldText();
    hilfeSchreiben(feld, !(filter || m_grid->AllowUpdate()));
    // An editable grid keeps its marquee style and marks; only the help line follows the cursor
    // there.
    if (m_grid->AllowUpdate()) return;
    if (filter) {
        if (m_grid->MarqueeStyle() != 6) m_grid->setMarqueeStyle(6);
        // In the filter bar the current row becomes the only mark.
        auto marken = m_grid->SelBookmarks();
        if (marken.Count() > 0) marken.Clear();
        marken.Add(m_grid->Bookmark());
    } else if (m_grid->MarqueeStyle() != 3) {
        m_grid->setMarqueeStyle(3);
    }
}

void clsGrid::Grid_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (m_grid) FilterleisteTasten(*m_grid, KeyCode, [this] { Grid_RowColChange(); });
}

void clsGrid::Grid_KeyPress(int& KeyAscii)
{
    // Only printable characters of the Latin-1 range start a search; Enter (13) or Escape (27)
    // pass by.
    if (!m_grid || KeyAscii < 32 || KeyAscii > 255) return;
    // In the filter bar or an editable grid the key is input for the cell, not a search.
    if (m_grid->FilterActive() || m_grid->AllowUpdate()) return;
    m_grid->SelBookmarks().Clear();
    const ui::Column* c = m_grid->spalte(m_grid->Col());
    if (!c || m_rs.isNothing()) return;
    // The search runs on a copy from the grid's current row; the grid's move then moves the
    // recordset, and its data control tells the window as after any other move.
    db::Recordset suche;
    vb::weiterBeiFehler([&] {
        suche = m_rs.Clone();
        const QVariant bm = m_grid->Bookmark();
        if (bm.isValid()) suche.setBookmark(bm.toByteArray());
    });
    // Without a clone there is nothing to search in. A failure after cloning, while setting the
    // bookmark, leaves the clone usable and the search goes on.
    if (suche.isNothing()) return;
    // m_puffer is passed along so that the letters of earlier keys can take part in this search.
    Buchstabensuche(KeyAscii, m_puffer, suche, c->DataField());
    vb::weiterBeiFehler([&] {
        // A search that ran off either end leaves the current row where it is.
        if (!suche.Eof() && !suche.Bof()) m_grid->setBookmark(suche.Bookmark());
    });
}

void clsGrid::Grid_SelChange()
{
    if (!m_grid) return;
    auto marken = m_grid->SelBookmarks();
    // With multiple selection off, a mark is taken as the wish to go to that row.
    if (m_grid->MultiSelect() == 0 && marken.Count() > 0) m_grid->setBookmark(marken.Item(0));
    // The filter bar is part of the grid: focus already inside stays where it is.
    QWidget* fokus = QApplication::focusWidget();
    if (fokus != m_grid && !m_grid->isAncestorOf(fokus)) m_grid->setFocus();
}

void clsGrid::Grid_FetchCellTips(int ColIndex, int RowIndex, QString& CellTip)
{
    if (!m_grid || RandTipp(m_grid, ColIndex, RowIndex, CellTip)) return;
    const ui::Column* c = m_grid->spalte(ColIndex);
    if (!c) return;
    // Row -1 is the heading and -6 the footer. The heading gets the sort tip under nearly the same
    // conditions under which Grid_HeadClick sorts.
    if (RowIndex == -1) {
        if (!m_grid->DesignMode && c->HeaderClickSort && !c->DataField().isEmpty()) CellTip = SortierTipp(c->DataField(), m_sortFeld);
    } else if (RowIndex == -6) {
        if (!c->DataField().isEmpty() && !c->FooterText().isEmpty()) CellTip = SummenTipp(c->DataField(), c->FooterText());
    }
}

void clsGrid::Grid_FetchScrollTips(int ColIndex, int ScrollBar, QString& ScrollTip)
{
    if (m_grid) RollTipp(*m_grid, ColIndex, ScrollBar, ScrollTip);
}

void clsGrid::Grid_MouseUp(int Button, int Shift, float X, float Y)
{
    Q_UNUSED(Shift);
    if (!m_grid) return;
    if (Button == ui::vbRightButton) {
        QWidget* fenster = gridkit::dienste().aktivesFenster ? gridkit::dienste().aktivesFenster() : nullptr;
        const int wahl = TabellenPopup(fenster, true, true, m_grid->DesignMode ? 1 : 0, m_grid->CellTips == 0);
        switch (wahl) {
        case 1:
            // The designer gets the grid with the current reference width in the first column, in
            // the form LayoutSpeichern writes.
            if (ui::Column* erste = m_grid->spalte(0))
                erste->DefaultValue = spaltenAusdruck(*erste) + QStringLiteral("; ") + QString::number(qRound64(m_grid->Width()));
            // The designer is an optional service; without one the choice has no further effect.
            if (const auto& d = gridkit::dienste().tabellenDesigner) d(m_grid, nullptr, nullptr, m_grid->LayoutName());
            break;
        // In design mode Grid_HeadClick does not sort.
        case 2: m_grid->DesignMode = !m_grid->DesignMode; break;
        case 3: TabelleDrucken(m_grid, m_druckTitel); break;
        case 4:
            // This option belongs to the program, so the change reaches the other grids as well.
            // The buffer is emptied because its letters were gathered under the former way of
            // searching.
            programm().ProgrammOptionen.ErweiterteBuchstabensuche = !programm().ProgrammOptionen.ErweiterteBuchstabensuche;
            m_puffer.clear();
            break;
        default: break;
        }
        if (m_grid) m_grid->setFocus();
    } else if (Button == ui::vbLeftButton && m_grid->MultiSelect() != 0) {
        // The mouse position comes in twips and is tested in pixels. A click on the corner posts
        // 20, which leads to alleMarkieren.
        if (m_grid->PointAt(ui::twipsZuPixelX(X), ui::twipsZuPixelY(Y)) == ui::dbgEcke) m_grid->PostMsg(20);
    }
}
