#pragma once
// The data grid: a table view over a recordset or an array object, with the columns, styles,
// filter bar, footers, tips, layouts and events that the list windows and wrappers use.
// Rows are read from the source only as they are shown.

#include "platform/ui/layouts.h"
#include "platform/ui/spalten.h"
#include "platform/ui/zeilenquelle.h"

#include <QSet>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>
#include <memory>
#include <vector>

class QLineEdit;
class QLabel;
class QHeaderView;

namespace ui {

class TDBGrid;
class GridModell;
class GridAnsicht;
class FilterKopf;
class FussLeiste;
class PrintInfo;
class Data;

class Column {
public:
    QString DataField() const { return m_dataField; }
    void setDataField(const QString& f);
    QString Caption() const { return m_caption; }
    void setCaption(const QString& c);
    bool Visible() const { return m_visible; }
    void setVisible(bool v);
    double Width() const;              // twips
    void setWidth(double twips);
    // Whether the column has a width someone gave it (the window, a stored layout, the user's
    // drag), not only the one it was made with.
    bool breiteVorgegeben() const { return m_breiteVorgegeben; }
    int Order() const;                 // display position from 0
    void setOrder(int position);
    int ColIndex() const { return m_index; }

    QString NumberFormat;
    int Alignment = 3;                 // 0 left, 1 right, 2 centre, 3 general (numbers right)
    int HeadAlignment = 3;
    bool Locked = false;
    int DataWidth = 0;                 // the longest input in characters, 0 no limit
    QString DefaultValue;
    QString HeadingStyle = QStringLiteral("Heading");
    // 1: adjacent equal cells of the column are shown as one. It may be set at any time, also once
    // the rows are bound (a list sets its columns after its query): the rows shown follow at once.
    class Verbund {
    public:
        Verbund(const Verbund&) = delete;
        Verbund& operator=(const Verbund&) = delete;
        operator int() const { return m_wert; }
        Verbund& operator=(int wert);
    private:
        friend class Column;
        explicit Verbund(Column* c) : m_spalte(c) {}
        Column* m_spalte;
        int m_wert = 0;
    };
    Verbund Merge{this};
    bool AllowFocus = true;
    bool AllowSizing = true;
    bool HeaderClickSort = true;       // the header-click switch of a column
    QColor BackColor, ForeColor, HeadBackColor, HeadForeColor;
    QColor FooterBackColor;            // this column's footer only, over the grid's FooterStyle
    ui::ValueItems ValueItems;
    ui::Style Style;                   // the column's own cell style (font, alignment, ellipsis)
    QString Tag;

    QString FooterText() const { return m_footer; }
    void setFooterText(const QString& t);
    QString FilterText() const { return m_filter; }
    void setFilterText(const QString& t);

    // Cell of the current row, and of the row with a bookmark.
    QVariant Value() const;
    QString Text() const;
    QVariant CellValue(const QVariant& bookmark) const;
    QString CellText(const QVariant& bookmark) const;
    // Cells whose shown text matches `regex` take the style's colours.
    void AddRegexCellStyle(int bedingung, const ui::Style& style, const QString& regex);
    void ClearRegexCellStyles() { m_regeln.clear(); }

    // The shown text of a value (value items, number format).
    QString anzeigeText(const QVariant& wert) const;

private:
    void verbundGeaendert();
    friend class TDBGrid;
    friend class GridModell;
    friend class FilterKopf;
    friend class Columns;
class GridAnsicht;
class FilterKopf;
class FussLeiste;
    TDBGrid* m_grid = nullptr;
    int m_index = 0;
    int m_feld = -1;                   // field of the source, -1 none
    QString m_dataField, m_caption, m_footer, m_filter;
    bool m_visible = true;
    double m_breiteTwips = 1440;
    bool m_breiteVorgegeben = false;
    std::vector<CellStyleRegel> m_regeln;
};

class Columns {
public:
    explicit Columns(TDBGrid* g) : m_g(g) {}
    int Count() const;
    Column& operator[](int i) const { return Item(i); }
    Column& Item(int i) const;         // outside: vb::Laufzeitfehler 9
    Column* Item(const QString& dataFieldOderCaption) const;
    Column& Add(int position);
    void Remove(int position);
private:
    TDBGrid* m_g;
};

class SelBookmarks {
public:
    explicit SelBookmarks(TDBGrid* g) : m_g(g) {}
    int Count() const;
    QVariant Item(int i) const;
    void Add(const QVariant& bookmark);
    // The shown rows von..bis (from 0) at once, in list order.
    void AddRows(int von, int bis);
    void Remove(int i);
    void Clear();
private:
    TDBGrid* m_g;
};

// Where a point of the grid lies.
enum GridBereich : int { dbgNichtImGrid = 0, dbgTitel = 1, dbgZeilenwahl = 4, dbgSpaltenkopf = 6,
                         dbgSpaltenfuss = 7, dbgFilterzeile = 8, dbgDaten = 9, dbgEcke = 10 };

class TDBGrid : public QWidget, public Layoutfaehig {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget* parent = nullptr);
    ~TDBGrid() override;

    virtual QString TypeName() const { return QStringLiteral("TDBGrid"); }

    // Binding. A recordset comes through its data control or a row source; an array directly.
    void setDatenquelle(std::shared_ptr<Zeilenquelle> quelle);
    std::shared_ptr<Zeilenquelle> datenquelle() const { return m_quelle; }
    void setArray(XArrayDB* array);
    XArrayDB* Array() const { return m_array; }
    // Bound to a data control: shows its recordset, follows its moves and moves it.
    void setDataSource(Data* data);
    Data* DataSource() const { return m_data; }
    // The next binding keeps the present columns instead of making one per field.
    void HoldFields() { m_holdFields = true; }
    // Re-reads the source; columns held by HoldFields stay.
    void ReBind();
    void Refresh();
    // Reads the current row again from its source, as its record is read when a window shows it.
    void RefetchRow();
    // Removes every column (a layout that is not there).
    void ClearFields();

    ui::Columns Columns() { return ui::Columns(this); }
    ui::Styles& Styles() { return m_styles; }
    ui::SelBookmarks SelBookmarks() { return ui::SelBookmarks(this); }

    // Current row and column.
    QVariant Bookmark() const;
    void setBookmark(const QVariant& bm);
    int Row() const;                   // within the visible rows, from 0; -1 none
    void setRow(int row);
    int Col() const;
    void setCol(int col);
    QVariant FirstRow() const;
    int VisibleRows() const;
    int LeftCol() const;
    void setLeftCol(int col);
    qint64 ApproxCount() const;
    QVariant RowBookmark(int row) const;   // bookmark of a visible row
    void Scroll(int spalten, int zeilen);
    void MoveFirst();
    void MoveLast();

    // Hit test at a position in pixels of the grid.
    int PointAt(int x, int y) const;
    int RowContaining(int y) const;    // visible row, -1 none
    int ColContaining(int x) const;    // column, -1 none

    // Settings of the grid as a whole.
    QString Caption() const { return m_caption; }
    void setCaption(const QString& c);
    int HeadLines() const { return m_headLines; }
    void setHeadLines(int n);
    bool FilterBar() const { return m_filterBar; }
    void setFilterBar(bool an);
    bool FilterActive() const;
    // Into the filter cell of the current column (true) or back to the rows (false).
    void setFilterActive(bool an);
    // The filter cell or the current cell is being edited. Set: opens the current cell's editor
    // (true) or closes it, keeping what was typed (false).
    bool EditActive() const;
    void setEditActive(bool an);
    // The caret in the filter cell or cell editor that is open.
    int SelStart() const;
    void setSelStart(int position);
    // The open cell editor holds typing not yet written; drop it.
    bool ZelleGeaendert() const;
    void ZelleVerwerfen();
    // Writes what the open cell editor holds.
    void Update();
    bool ColumnFooters() const { return m_footers; }
    void setColumnFooters(bool an);
    bool RecordSelectors() const;
    void setRecordSelectors(bool an);
    bool SpringMode = false;
    // The columns were just made as shares of `breite` pixels: with SpringMode they follow the
    // grid from there, also when it gets its first real size only when shown.
    void breitenGemessenBei(int breite) { m_federBasis = breite; }
    // The widths were stored for a grid `breite` pixels wide: scaled to the grid's width once, now
    // when it is shown, else when it is.
    void breitenSkalierenAb(int breite);
    // Fits the shown columns to their headings, cells and footers (`grenze` pixels at most each, a
    // long name more where room is left), as far as the room of the rows goes: a column wider than
    // it needs gives the rest to those that are cut. The cells of every row read count, not only
    // those shown. Done when the grid is shown, and again as its width changes until the user sizes
    // a column.
    void nachInhaltEinpassen(int grenze);
    // The columns' present widths are the list's own, shares of a grid `basis` pixels wide (0: as
    // wide as now): the list keeps these shares of its width. A figure (amount, date, number) whose
    // share cannot show it whole gets what it needs, from the room the others leave or do not
    // need, else from the names; a cut name gets only room the others do not need. Done as
    // nachInhaltEinpassen.
    void anteileEinpassen(int grenze, int basis = 0);
    // A column the window adds beside the list's own, by its field (empty: none): it takes only the
    // room they leave (what their shares leave, or a stored layout), at least what it needs, and
    // none of theirs; where they leave less it is not shown, the column itself stays.
    void setRestSpalte(const QString& feld);
    bool ExtendRightColumn() const;
    void setExtendRightColumn(bool an);
    bool AlternatingRowStyle() const { return m_zebra; }
    void setAlternatingRowStyle(bool an);
    int MarqueeStyle() const { return m_marquee; }
    void setMarqueeStyle(int m);
    bool AllowUpdate() const { return m_allowUpdate; }
    void setAllowUpdate(bool an);
    int MultiSelect() const { return m_multi; }
    void setMultiSelect(int m);
    int CellTips = 0;                  // 0 none
    bool FetchRowStyle = false;
    int ExposeCellMode = 0;
    bool EmptyRows = true;
    // The user may size the rows by their row selectors.
    bool AllowRowSizing() const;
    void setAllowRowSizing(bool an);
    bool DesignMode = false;
    QColor BackColor, ForeColor;
    RowStyle HighlightRowStyle{QColor(0, 0, 128), QColor(Qt::white)};
    RowStyle EvenRowStyle{QColor(255, 255, 255), QColor()};
    RowStyle OddRowStyle{QColor(232, 240, 255), QColor()};
    RowStyle FilterBarStyle{QColor(255, 255, 225), QColor()};
    RowStyle FooterStyle{QColor(240, 240, 240), QColor()};
    QColor SelectedBackColor, SelectedForeColor;
    double Width() const;              // twips
    void setWidth(double twips);

    // Named layouts.
    QString LayoutFileName() const override { return m_layoutDatei; }
    void setLayoutFileName(const QString& f) { m_layoutDatei = f; }
    QString LayoutName() const override { return m_layoutName; }
    void setLayoutName(const QString& n) { m_layoutName = n; }
    ui::Layouts Layouts() { return ui::Layouts(this); }
    // Loads the layout named LayoutName; false when the file has none of that name.
    bool LoadLayout();
    QJsonObject layoutSchreiben() const override;
    void layoutLesen(const QJsonObject& layout) override;

    // Deferred message: PostEvent(n) after the present event.
    void PostMsg(int n);

    ui::PrintInfo& PrintInfo();

    // Helpers for the model and the views.
    Column* spalte(int i) const { return i >= 0 && i < int(m_spalten.size()) ? m_spalten[size_t(i)].get() : nullptr; }
    int spaltenAnzahl() const { return int(m_spalten.size()); }
    GridModell* modell() const { return m_modell; }
    qint64 zeileVonBookmark(const QVariant& bm) const;
    QLineEdit* filterFeld(int spalte) const;
    void spaltenGeaendert();
    QTableView* ansicht() const;
    QHeaderView* kopf() const;
    // What a column's heading needs to show whole, with the room of a sort mark beside it.
    int kopfBreite(int spalte, bool mitMarke) const;
    // What the cells of a column need to show whole: those of the rows shown, and for a column of
    // figures those of every row read.
    int zellenBreite(int spalte);
    // What a column's footer needs to show whole.
    int fussBreite(int spalte) const;

signals:
    void HeadClick(int ColIndex);
    void FilterChange();
    void RowColChange(const QVariant& LastRow, int LastCol);
    void SelChange();
    // Also for the keys of an open cell editor; KeyCode set to 0 consumes the key.
    void KeyDown(int& KeyCode, int Shift);
    // A cell was written to the source.
    void AfterUpdate();
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int Shift);
    void MouseUp(int Button, int Shift, float X, float Y);
    void DblClick();
    void ColMove(int Position, int& Cancel);
    void ColResize(int ColIndex, int& Cancel);
    void RowResize(int& Cancel);
    void PostEvent(int MsgId);
    void GotFocus();
    void FetchCellTips(int ColIndex, int RowIndex, QString& CellTip);
    void FetchScrollTips(int ColIndex, int ScrollBar, QString& ScrollTip);
    void FetchRowStyleEvent(const QVariant& Bookmark, ui::RowStyle& RowStyle);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    // Focus entering a filter cell.
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // A column of amounts, dates or numbers: they show whole before a name where room is short.
    bool zahlenSpalte(int spalte) const;
    bool markenSpalte(int spalte) const;
    friend class Column;
    friend class ui::Columns;
    friend class ui::SelBookmarks;
    void spaltenAusQuelle();
    void feldIndizesSetzen();
    void filterFelderAnlegen();
    void federn(int alteBreite);
    void einpassen();
    // The window's own column shown with what it needs where `raum` holds it beside the others.
    void restSpalteAnordnen();
    void restSpalteZeigen(bool zeigen, int bedarf);
    int restSpalteIndex() const;
    QString m_restFeld;
    // Fits again in the next turn of the loop, once however often asked.
    void einpassenNachholen();
    // Per column, what the cells of every row read need (0 where none are measured), and whether it
    // holds figures; measured once for the rows as they are bound, not again as the view reads on.
    struct Spaltenbedarf {
        int breite = 0;
        bool zahlen = false;
        bool marke = false;            // figures all: cut, a cell shows the cut mark, not a part
        bool gemessen = false;         // else the view measures the rows it shows (check boxes)
    };
    // What a column's cells need, as measured or as the view finds in the rows it shows.
    int zellenBedarf(int spalte);
    const std::vector<Spaltenbedarf>& zeilenBedarf();
    void gespeicherteBreitenFolgen();
    int rechteSpalte() const;
    int ersteSpalte() const;
    void aktuelleSpalteZeigen();
    void markierungAnzeigen();
    void zellenVerbinden(int ab = 0);   // from row `ab` on: the rows read on since
    void sortAnzeigeSetzen();
    friend class GridAnsicht;
    friend class GridModell;
    friend class FilterKopf;
    friend class FussLeiste;

    std::vector<std::unique_ptr<Column>> m_spalten;
    std::shared_ptr<Zeilenquelle> m_quelle;
    XArrayDB* m_array = nullptr;
    Data* m_data = nullptr;
    GridModell* m_modell = nullptr;
    ui::Styles m_styles;
    GridAnsicht* m_ansicht = nullptr;
    FilterKopf* m_kopf = nullptr;
    FussLeiste* m_fuss = nullptr;
    QLabel* m_titel = nullptr;
    std::unique_ptr<ui::PrintInfo> m_print;
    // SelBookmarks: the marked rows in the order the user marked them, kept with the selection.
    std::vector<int> m_markReihe;
    QSet<int> m_markGesetzt;
    void markenAbgleichen(const QItemSelection& neu, const QItemSelection& weg);
    void markenNeu();
    QString m_caption, m_layoutDatei, m_layoutName;
    int m_headLines = 1;
    bool m_filterBar = false, m_footers = false, m_zebra = false, m_allowUpdate = true;
    bool m_holdFields = false, m_extendRight = false, m_programmSetztFilter = false, m_rowSizing = false;
    int m_federBasis = -1;
    int m_folgeBasis = 0;              // the width stored widths were last laid out for
    bool m_einmalSkalieren = false;
    // Fitting: until the user sizes a column the columns are fitted again as the grid's width changes.
    struct Einpassung {
        int grenze = 0;                // 0: not fitted
        bool anteile = false;          // the list's own widths kept as shares
        std::vector<double> anteil;    // per column, of the grid's width
        std::vector<double> eigen;     // otherwise per column its own width (twips) every fitting starts from
    };
    Einpassung m_einpassung;
    bool m_einpassenAusstehend = false;   // until the grid is shown
    bool m_einpassenNachgeholt = false;
    std::vector<Spaltenbedarf> m_bedarf;
    bool m_bedarfGemessen = false;
    QFont m_bedarfSchrift;             // the rows' font when they were measured
    bool m_benutzerZieht = false;     // the user drags or fits a column in the heading
    int m_marquee = 3, m_multi = 0;
    int m_letzteBreite = 0;
    bool m_markierungSync = false;
    bool m_verbunden = false;          // some cells are shown merged
    qint64 m_letzteZeile = -1;
    int m_letzteSpalte = -1;
    int m_spalteOhneZeile = -1;        // the current column, also while there is no row
};

// The grid's rule for a text wider than its cell, for the views beside it too (panels, the rows a
// window draws itself): a figure is drawn as the cut mark "#####", never as its first or last
// digits; any other text in a cell of one line is cut at the cell's edge, not at its last blank
// that fits. Either shows whole as the cell's tip.
class ZahlZelle : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override;
    bool helpEvent(QHelpEvent* e, QAbstractItemView* v, const QStyleOptionViewItem& o, const QModelIndex& i) override;
    // Whether the cell `i` drawn in `o` shows its text in part or as the cut mark.
    bool schneidet(const QStyleOptionViewItem& o, const QModelIndex& i) const;
};

} // namespace ui
