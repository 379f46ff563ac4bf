/*
 * Gives a grid whose rows lie in an XArrayDB the same handling that clsGrid gives a bound one:
 * header sort, filter bar, type-ahead, tips and marking. Sorting happens here, directly in the
 * array, and the chosen column and direction are kept in the settings file, from where theGrid
 * restores them. Filtering is left to the owner: Grid_PostEvent builds the condition into m_filter
 * and emits GridNeuSelektieren. Columns are recognised by their captions, so m_sortCaption has to
 * match a heading exactly, line breaks included.
 */
#include "gridkit/clsgridarray.h"

#include "core/einstellungsdatei.h"
#include "core/programm.h"
#include "gridkit/clsgrid.h"
#include "gridkit/dienste.h"
#include "gridkit/gridprozeduren.h"
#include "gridkit/nachschlagen.h"
#include "gridkit/tabellendruck.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/tasten.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/twips.h"
#include "platform/ui/xarraydb.h"
#include "platform/vb/fehler.h"
#include "platform/vb/konvertierung.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>

namespace {
const QString kRuhetext = QStringLiteral("Blättern in den Daten, Ändern per<ENTER>/Doppelklick");
const QString kCrLf = QStringLiteral("\r\n");
const QString kCrLfText = QStringLiteral("<crlf>");

// Adds the two heading styles that carry the sort marks. A style already present is left alone, so
// binding the same grid repeatedly does no harm.
void sortStile(ui::Styles& stile)
{
    const struct { const char* name; const char* bild; } arten[] = {{"Aufsteigend", "SortAufsteigend"},
                                                                   {"Absteigend", "SortAbsteigend"}};
    for (const auto& a : arten) {
        const QString name = QString::fromLatin1(a.name);
        if (stile.contains(name)) continue;
        ui::Style* s = stile.Add(name, QStringLiteral("Heading"));
        s->ForegroundPicture = programm().GrafikVerzeichnis + QString::fromLatin1(a.bild) + QStringLiteral(".bmp");
        s->ForegroundPicturePosition = 3;
        s->TransparentForegroundPicture = true;
    }
}
} // namespace

// The array is asked from the grid at each use and not kept, so a newly assigned one is picked up
// at once. Null without a grid.
ui::XArrayDB* clsGridArray::array() const { return m_grid ? m_grid->Array() : nullptr; }

void clsGridArray::theGrid(ui::TDBGrid* grid, const QString& INISuchspalteSektion, const QString& INISuchspalteWert,
                           const QString& DruckTitel, const QString& HilfsText, bool SortVorgabe, bool SortSperre)
{
    if (m_grid) disconnect(m_grid, nullptr, this, nullptr);
    m_grid = grid;
    m_druckTitel = DruckTitel;
    m_hilfe = HilfsText.isEmpty() ? kRuhetext : HilfsText;
    m_puffer.clear();
    m_abschnitt = INISuchspalteSektion;
    // The sort column has a key of its own for each INISuchspalteWert, while the direction is
    // stored once per section.
    m_sortSchluessel = QStringLiteral("Sortfeld") + INISuchspalteWert;
    m_sortSperre = SortSperre;
    if (!grid) return;
    connect(grid, &ui::TDBGrid::HeadClick, this, &clsGridArray::Grid_HeadClick);
    connect(grid, &ui::TDBGrid::FilterChange, this, [this] { if (m_grid) m_grid->PostMsg(1); });
    connect(grid, &ui::TDBGrid::PostEvent, this, &clsGridArray::Grid_PostEvent);
    connect(grid, &ui::TDBGrid::KeyDown, this, &clsGridArray::Grid_KeyDown);
    connect(grid, &ui::TDBGrid::KeyPress, this, &clsGridArray::Grid_KeyPress);
    connect(grid, &ui::TDBGrid::RowColChange, this, [this](const QVariant&, int) { Grid_RowColChange(); });
    connect(grid, &ui::TDBGrid::FetchCellTips, this, &clsGridArray::Grid_FetchCellTips);
    connect(grid, &ui::TDBGrid::FetchScrollTips, this, &clsGridArray::Grid_FetchScrollTips);
    connect(grid, &ui::TDBGrid::MouseUp, this, &clsGridArray::Grid_MouseUp);

    // With SortVorgabe the owner's order stands: no setting is read, no row is moved and the
    // heading marks stay untouched.
    if (!SortVorgabe) {
        const QString erste = grid->spalte(0) ? grid->spalte(0)->Caption() : QString();
        // Without a stored setting the first column is taken, ascending.
        m_sortCaption = INILesen(QString(), m_abschnitt, m_sortSchluessel, erste);
        // A caption may run over several lines, but a setting is one line; Grid_HeadClick writes
        // the break as <crlf>, and here it is turned back before captions are compared.
        m_sortCaption.replace(kCrLfText, kCrLf);
        m_sortRichtung = INILesen(QString(), m_abschnitt, QStringLiteral("SortRichtung"), QStringLiteral("ASC"));
    }
    sortStile(grid->Styles());
    if (!SortVorgabe) {
        // The grid keeps its columns between refills: a mark left from an earlier sort would
        // show another order than the array's. A stored caption that names no column leaves the
        // rows in the owner's order; a heading that does not sort shows no mark.
        for (int i = 0; i < grid->spaltenAnzahl(); ++i) grid->spalte(i)->HeadingStyle = QStringLiteral("Heading");
        for (int i = 0; i < grid->spaltenAnzahl(); ++i) {
            ui::Column* c = grid->spalte(i);
            if (c->Caption() != m_sortCaption) continue;
            if (c->HeaderClickSort && !m_sortSperre)
                c->HeadingStyle = m_sortRichtung == u"ASC" ? QStringLiteral("Aufsteigend") : QStringLiteral("Absteigend");
            // The rows are sorted even if the heading takes no clicks or sorting is locked; only
            // the mark is left out then. With equal captions the first column wins.
            sortieren(i);
            break;
        }
        grid->Refresh();
    }
}

// Sorts the array's rows in place by one column. Dimension 1 counts the rows, and an array without
// any is skipped. The grid does not show the new order until the caller refreshes it.
void clsGridArray::sortieren(int spalte)
{
    ui::XArrayDB* a = array();
    if (!a || a->Count(1) < 1) return;
    a->QuickSort(a->LowerBound(1), a->UpperBound(1), spalte, m_sortRichtung == u"ASC" ? 0 : 1, 0);
}

void clsGridArray::Grid_HeadClick(int ColIndex)
{
    if (!m_grid) return;
    ui::Column* c = m_grid->spalte(ColIndex);
    if (!c || !c->HeaderClickSort || m_sortSperre) return;
    // Only a repeated click on the sorted column reverses the order; a different column keeps the
    // direction in use.
    if (c->Caption() == m_sortCaption)
        m_sortRichtung = m_sortRichtung == u"ASC" ? QStringLiteral("DESC") : QStringLiteral("ASC");
    for (int i = 0; i < m_grid->spaltenAnzahl(); ++i) m_grid->spalte(i)->HeadingStyle = QStringLiteral("Heading");
    c->HeadingStyle = m_sortRichtung == u"ASC" ? QStringLiteral("Aufsteigend") : QStringLiteral("Absteigend");
    m_sortCaption = c->Caption();
    sortieren(ColIndex);
    m_grid->Refresh();
    // Only the copy for the settings file gets the <crlf> form; m_sortCaption keeps the real line
    // breaks for the next comparison.
    QString schluesselWert = m_sortCaption;
    schluesselWert.replace(kCrLf, kCrLfText);
    INISchreiben(QString(), m_abschnitt, m_sortSchluessel, schluesselWert);
    INISchreiben(QString(), m_abschnitt, QStringLiteral("SortRichtung"), m_sortRichtung);
}

// Builds the AND condition over the visible columns with a filter text. Unlike in clsGrid, every
// column is compared by its beginning with LIKE, whatever its type; the type only decides how the
// typed text is prepared.
QString clsGridArray::filterBedingung() const
{
    if (!m_grid) return QString();
    QStringList teile;
    for (int i = 0; i < m_grid->spaltenAnzahl(); ++i) {
        const ui::Column* c = m_grid->spalte(i);
        if (!c->Visible() || c->FilterText().trimmed().isEmpty()) continue;
        const QString quelle = spaltenAusdruck(*c);
        if (quelle.isEmpty()) continue;
        // A column the owner declared as a number is typed the German way, too.
        ui::XArrayDB* a = array();
        // Dimension 2 counts the columns. A grid column outside the array's bounds gets type 0 and
        // its text is used as typed, whereas in a number column "1.350,25" becomes 1350.25.
        const int typ = a && i >= a->LowerBound(2) && i <= a->UpperBound(2) ? a->DefaultColumnType(i) : 0;
        const bool zahl = typ == ui::xtypBetrag || typ == ui::xtypGanzzahl || typ == ui::xtypZahl;
        const QString text = zahl ? filterZahl(c->FilterText()) : c->FilterText();
        teile << quelle + QStringLiteral(" LIKE '") + gridkit::likeText(text) + QStringLiteral("*'");
    }
    return teile.isEmpty() ? QString() : QLatin1Char('(') + teile.join(QStringLiteral(" AND ")) + QLatin1Char(')');
}

void clsGridArray::Grid_PostEvent(int MsgId)
{
    if (!m_grid) return;
    if (MsgId == 1) {
        const int spalte = m_grid->Col();
        ui::Column* c = m_grid->spalte(spalte);
        // The typed text is saved because the owner refills the grid during the signal. Afterwards
        // the column is fetched again by its position, as the old pointer may no longer be valid.
        const QString text = c ? c->FilterText() : QString();
        m_filter = filterBedingung();
        emit GridNeuSelektieren();
        if (!m_grid) return;
        if (ui::Column* n = m_grid->spalte(spalte)) {
            m_grid->setCol(spalte);
            n->setFilterText(text);
            // The cursor goes behind the last character, so that typing can continue.
            if (QLineEdit* e = m_grid->filterFeld(spalte)) e->setCursorPosition(text.size());
        }
    } else if (MsgId == 20) {
        auto marken = m_grid->SelBookmarks();
        // Existing marks are only cleared; a second click on the corner then marks the rows.
        if (marken.Count() > 0) {
            marken.Clear();
        } else if (ui::XArrayDB* a = array()) {
            marken.Clear();
            // Every row at once: the rows of the array are the grid's rows in order.
            QAbstractItemModel* m = m_grid->ansicht()->model();
            if (a->Count(1) > 0 && m && m->rowCount() > 0)
                m_grid->ansicht()->selectionModel()->select(
                    QItemSelection(m->index(0, 0), m->index(m->rowCount() - 1, 0)),
                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        m_grid->ansicht()->viewport()->update();
    }
}

void clsGridArray::Grid_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (m_grid) FilterleisteTasten(*m_grid, KeyCode, [this] { Grid_RowColChange(); });
}

// Looks for the next row whose text in the current column begins with the typed letters, ignoring
// case, and goes round from the end to the start. With the extended search the letters add up to a
// longer beginning; otherwise each key counts alone.
void clsGridArray::Grid_KeyPress(int& KeyAscii)
{
    ui::XArrayDB* a = array();
    if (!m_grid || !a || KeyAscii < 32 || KeyAscii > 255) return;
    const int spalte = m_grid->Col();
    if (spalte < 0 || a->UpperBound(1) <= 1 || m_grid->FilterActive() || m_grid->AllowUpdate()) return;
    const bool erweitert = programm().ProgrammOptionen.ErweiterteBuchstabensuche;
    const QString zeichen = QString(QChar(char16_t(KeyAscii))).toUpper();
    const QString suche = erweitert && !m_puffer.isEmpty() ? m_puffer + zeichen : zeichen;
    // The bookmark is the row number in the array. Without one, the place before the first row is
    // taken, so the search starts at the top.
    const int aktuell = m_grid->Bookmark().isValid() ? m_grid->Bookmark().toInt() : a->LowerBound(1) - 1;
    // A single letter starts behind the current row and steps on: with Maier, Meyer, Müller in
    // rows 1 to 3 and row 1 current, M goes to 2, then 3, then back to 1. The extended search
    // starts on the current row, because a longer beginning may still fit it: after M, an E gives
    // ME and finds row 2.
    const int start = erweitert ? aktuell : aktuell + 1;
    auto passt = [&](int z) {
        if (z < a->LowerBound(1) || z > a->UpperBound(1)) return false;
        return Suchtext(a->Value(z, spalte)).toUpper().left(suche.size()) == suche;
    };
    // 0 stands for no hit and ends neither loop, so the array's rows have to be numbered from 1
    // upwards.
    int gefunden = 0;
    // The start may lie before the first row and is raised to the lower bound.
    for (int z = std::max(start, a->LowerBound(1)); z <= a->UpperBound(1) && !gefunden; ++z)
        if (passt(z)) gefunden = z;
    // The second pass covers the rows before the start and does nothing once a hit is there.
    for (int z = a->LowerBound(1); z < start && !gefunden; ++z)
        if (passt(z)) gefunden = z;
    if (gefunden > 0) {
        m_grid->setBookmark(gefunden);
        m_puffer = suche;
    } else {
        // After a miss the next key begins a new word instead of extending one that fits no row.
        m_puffer.clear();
    }
}

void clsGridArray::Grid_RowColChange()
{
    if (!m_grid || !m_grid->isEnabled()) return;
    const bool filter = m_grid->FilterActive();
    const ui::Column* c = m_grid->spalte(m_grid->Col());
    QString caption = c ? c->Caption() : QString();
    caption.remove(kCrLf);
    const QString feld = (filter ? QStringLiteral("Sucheingabe für: ") : QStringLiteral("Dateneingabe: ")) + caption;
    ui::StatusText(filter || m_grid->AllowUpdate() ? feld : m_hilfe);
    const int soll = filter ? 6 : 3;
    // The style is set only when it changes between filter bar and rows.
    if (m_grid->MarqueeStyle() != soll) m_grid->setMarqueeStyle(soll);
}

void clsGridArray::Grid_FetchCellTips(int ColIndex, int RowIndex, QString& CellTip)
{
    if (!m_grid || RandTipp(m_grid, ColIndex, RowIndex, CellTip)) return;
    const ui::Column* c = m_grid->spalte(ColIndex);
    if (!c) return;
    // Row -1 is the heading and -6 the footer. The sort tip compares captions, as the sort itself
    // does, and is left out while sorting is locked.
    if (RowIndex == -1) {
        if (!m_sortSperre && c->HeaderClickSort) CellTip = SortierTipp(c->Caption(), m_sortCaption);
    } else if (RowIndex == -6 && !c->FooterText().isEmpty()) {
        CellTip = SummenTipp(c->Caption(), c->FooterText());
    }
}

void clsGridArray::Grid_FetchScrollTips(int ColIndex, int ScrollBar, QString& ScrollTip)
{
    if (m_grid) RollTipp(*m_grid, ColIndex, ScrollBar, ScrollTip);
}

void clsGridArray::Grid_MouseUp(int Button, int Shift, float X, float Y)
{
    Q_UNUSED(Shift);
    if (!m_grid) return;
    if (Button == ui::vbRightButton) {
        QWidget* fenster = gridkit::dienste().aktivesFenster ? gridkit::dienste().aktivesFenster() : nullptr;
        // Only the choices 3 (print) and 4 (way of searching) are handled for an array grid.
        const int wahl = TabellenPopup(fenster, true, true, 0, true);
        if (wahl == 3) {
            TabelleDrucken(m_grid, m_druckTitel);
        } else if (wahl == 4) {
            programm().ProgrammOptionen.ErweiterteBuchstabensuche = !programm().ProgrammOptionen.ErweiterteBuchstabensuche;
            // Single-letter search leaves its last letter in the buffer; kept across the switch,
            // it would be put in front of the next key.
            m_puffer.clear();
        }
        // The grid may have gone while the pop-up or the printing was open.
        if (m_grid) m_grid->setFocus();
    } else if (Button == ui::vbLeftButton && m_grid->MultiSelect() != 0) {
        // A click on the corner posts 20, and Grid_PostEvent then marks the rows or clears the
        // marks.
        if (m_grid->PointAt(ui::twipsZuPixelX(X), ui::twipsZuPixelY(Y)) == ui::dbgEcke) m_grid->PostMsg(20);
    }
}
