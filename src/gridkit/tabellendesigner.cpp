/*
 * Lets the user edit the look and the column order of a grid, a drop-down or a combo's list.
 * setDaten picks the target and copies its settings into the controls, the colour array and one
 * row per column; it has to run before the dialog has anything to edit. Column edits go straight
 * into those rows, while the settings for the whole grid wait in their controls and in the colour
 * array. Only saving writes to the target and stores the layout, so a cancelled dialog leaves the
 * target as it was. The controls are addressed by fixed index numbers throughout.
 */
#include "gridkit/tabellendesigner.h"

#include <tuple>
#include "core/window/grafik.h"

#include "core/programm.h"
#include "gridkit/formhilfen.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/feldtext.h"
#include "platform/ui/hilfetaste.h"
#include "platform/ui/tdbcombo.h"
#include "platform/ui/tdbgrid.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace gridkit {

namespace {

// The static inside the function is created on first use and shared by all designer dialogs. While
// it is empty, Farbe_Click falls back to the standard colour dialog.
TabellenDesigner::FarbAuswahl& farbAuswahl()
{
    static TabellenDesigner::FarbAuswahl f;
    return f;
}

// An invalid start colour opens the dialog on white. A cancel gives nullopt, which the caller can
// tell apart from a chosen colour.
std::optional<QColor> standardFarbAuswahl(QWidget* owner, const QColor& start)
{
    QColorDialog d(start.isValid() ? start : QColor(Qt::white), owner);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return d.selectedColor();
}

// Stands for a line break in the single-line title field: a caption of Soll and Haben on two lines
// is shown as Soll<CR>Haben.
const QString kCR = QStringLiteral("<CR>");

QString zeilenAlsMarke(QString t)
{
    return t.replace(QStringLiteral("\r\n"), kCR);
}

QString markeAlsZeilen(QString t)
{
    // Typed markers count in either case, so <cr> also becomes a line break.
    return t.replace(kCR, QStringLiteral("\r\n"), Qt::CaseInsensitive);
}

} // namespace

// Applies to every designer from now on, including one already open, since the chooser is looked
// up at each click. Passing an empty one brings the standard dialog back.
void TabellenDesigner::setFarbAuswahl(FarbAuswahl f)
{
    farbAuswahl() = std::move(f);
}

// Creates all controls first and then sorts them into the two pages, where the layouts give them
// their final parents. The signals are connected last. No target is known yet, so the column list
// stays empty until setDaten.
TabellenDesigner::TabellenDesigner(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TabellenDesigner"));
    ui::hilfeKontext(this, 907);
    setWindowTitle(QStringLiteral("Tabellen-Designer"));
    // The user leaves through the three buttons only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    const QFont schrift(QStringLiteral("Tahoma"), 10);

    TabOne1 = new QTabWidget(this);
    TabOne1->setObjectName(QStringLiteral("TabOne1"));
    for (int i = 0; i < 3; ++i) {
        TDBText1[i] = new QLineEdit(this);
        TDBText1[i]->setObjectName(QStringLiteral("TDBText1_%1").arg(i));
        ui::anfangZeigen(TDBText1[i]);
    }
    TDBNumber1 = new QSpinBox(this);
    TDBNumber1->setObjectName(QStringLiteral("TDBNumber1_0"));
    // A spin box clamps what it is given: a target with more than 20 heading lines shows 20, and
    // saving then writes 20.
    TDBNumber1->setRange(0, 20);
    // An even index is a background and the next odd one its text colour: 0 general, 2 highlighted
    // row, 4 even rows, 6 odd rows, 8 filter bar, 10 column data, 12 column heading, 14 footer.
    // m_farben uses the same numbers.
    for (int i = 0; i < 16; ++i) {
        Farbe[i] = new QToolButton(this);
        Farbe[i]->setObjectName(QStringLiteral("Farbe_%1").arg(i));
        Farbe[i]->setAutoRaise(false);
        Farbe[i]->setFixedSize(40, 20);
        connect(Farbe[i], &QToolButton::clicked, this, [this, i] { Farbe_Click(i); });
    }
    // The position of a text is the index by which loading, saving and the page layouts address
    // the box, so a new entry belongs at the end. Boxes 2 to 6 describe a single column, the
    // others the whole grid.
    const char* boxen[] = {"Zeilenhöhe änderbar", "Auswahlspalte anzeigen", "Spaltenbreite änderbar", "Fett", "Kursiv",
                           "Spalte sichtbar", "Spalteninhalt zusammenfassen mit Folgezeilen", "Proportionale Spaltenbreiten",
                           "Rechte Spalte verbreitern", "Fusszeile anzeigen"};
    for (int i = 0; i < 10; ++i) {
        Vx3dCheck1[i] = new QCheckBox(QString::fromUtf8(boxen[i]), this);
        Vx3dCheck1[i]->setObjectName(QStringLiteral("Vx3dCheck1_%1").arg(i));
    }
    for (int i = 0; i < 4; ++i) {
        Combo1[i] = new QComboBox(this);
        Combo1[i]->setObjectName(QStringLiteral("Combo1_%1").arg(i));
        Combo1[i]->setFont(schrift);
        // The position in the list is the stored value, as loading and saving pass currentIndex
        // straight through: Oben is 0, Unten 1 and Zentriert 2. Reordering the entries would
        // change what existing settings mean. Only the horizontal lists have a fourth choice, with
        // the value 3.
        if (i < 2) Combo1[i]->addItems({QStringLiteral("Oben"), QStringLiteral("Unten"), QStringLiteral("Zentriert")});
        else Combo1[i]->addItems({QStringLiteral("Links"), QStringLiteral("Rechts"), QStringLiteral("Zentriert"), QStringLiteral("Nach Datentyp")});
    }
    TDBList1 = new QListWidget(this);
    TDBList1->setObjectName(QStringLiteral("TDBList1"));
    TDBList1->setFont(schrift);
    const char* knoepfe[] = {"Abbruch", "Speichern", "Grundwerte einstellen", "", ""};
    for (int i = 0; i < 5; ++i) {
        Command1[i] = new QPushButton(QString::fromUtf8(knoepfe[i]), this);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[i]->setFont(schrift);
        // Otherwise Enter on a focused button would press it before keyPressEvent could move the
        // focus on.
        Command1[i]->setAutoDefault(false);
    }
    Command1[3]->setToolTip(QStringLiteral("Eingabefeld nach oben verschieben"));
    Command1[4]->setToolTip(QStringLiteral("Eingabefeld nach unten verschieben"));
    for (const auto& [knopf, bild, zeichen] : {std::tuple{Command1[3], "Pfeiloben32.ico", "▲"}, std::tuple{Command1[4], "Pfeilunten32.ico", "▼"}}) {
        const QIcon icon = GrafikSymbol(QString::fromUtf8(bild));
        // If the icon cannot be loaded, the arrow character keeps the button recognisable.
        if (!icon.isNull()) knopf->setIcon(icon);
        else knopf->setText(QString::fromUtf8(zeichen));
    }

    // Page "Allgemeines".
    auto* allgemein = new QWidget;
    auto* fa = new QFormLayout;
    fa->addRow(QStringLiteral("Titelzeile"), TDBText1[0]);
    fa->addRow(QStringLiteral("Anzahl Spaltentitelzeilen"), TDBNumber1);
    fa->addRow(QStringLiteral("Vertikale Ausrichtung Daten"), Combo1[0]);
    fa->addRow(QStringLiteral("Vertikale Ausrichtung Spaltentitel"), Combo1[1]);
    auto* farben = new QGridLayout;
    auto* hg = new QGroupBox(QStringLiteral("Farben Hintergrund"));
    auto* tx = new QGroupBox(QStringLiteral("Farben Text"));
    auto* hgl = new QFormLayout(hg);
    auto* txl = new QFormLayout(tx);
    // Only the background index is listed and the text colour follows at i + 1, so Fusszeile uses
    // 14 and 15. Indexes 10 to 13 are absent because they belong to the column page.
    const std::pair<const char*, int> zeilen[] = {{"Allgemein", 0}, {"Auswahlzeile", 2}, {"Zebramuster", 4},
                                                  {"Normale Zeilen", 6}, {"Suchzeile", 8}, {"Fusszeile", 14}};
    for (const auto& [text, i] : zeilen) {
        hgl->addRow(QString::fromUtf8(text), Farbe[i]);
        txl->addRow(QString::fromUtf8(text), Farbe[i + 1]);
    }
    farben->addWidget(hg, 0, 0);
    farben->addWidget(tx, 0, 1);
    auto* va = new QVBoxLayout(allgemein);
    va->addLayout(fa);
    va->addLayout(farben);
    for (int i : {0, 1, 7, 8, 9}) va->addWidget(Vx3dCheck1[i]);
    va->addStretch();
    TabOne1->addTab(allgemein, QStringLiteral("Allgemeines"));

    // Page "Spalten".
    auto* spalten = new QWidget;
    auto* links = new QVBoxLayout;
    links->addWidget(new QLabel(QStringLiteral("SpaltenName")));
    links->addWidget(TDBList1);
    auto* pfeile = new QHBoxLayout;
    pfeile->addWidget(Command1[3]);
    pfeile->addWidget(Command1[4]);
    links->addLayout(pfeile);
    auto* fs = new QFormLayout;
    fs->addRow(QStringLiteral("Spaltentitel"), TDBText1[1]);
    fs->addRow(QStringLiteral("Formatierung"), TDBText1[2]);
    fs->addRow(QStringLiteral("Ausrichtung Daten"), Combo1[2]);
    fs->addRow(QStringLiteral("Ausrichtung Spaltentitel"), Combo1[3]);
    auto* shg = new QGroupBox(QStringLiteral("Farben Hintergrund"));
    auto* stx = new QGroupBox(QStringLiteral("Farben Text"));
    auto* shgl = new QFormLayout(shg);
    auto* stxl = new QFormLayout(stx);
    shgl->addRow(QStringLiteral("Datenzeile"), Farbe[10]);
    stxl->addRow(QStringLiteral("Datenzeile"), Farbe[11]);
    shgl->addRow(QStringLiteral("Spaltentitel"), Farbe[12]);
    stxl->addRow(QStringLiteral("Spaltentitel"), Farbe[13]);
    auto* rechts = new QVBoxLayout;
    rechts->addLayout(fs);
    auto* sf = new QHBoxLayout;
    sf->addWidget(shg);
    sf->addWidget(stx);
    rechts->addLayout(sf);
    for (int i : {2, 3, 4, 5, 6}) rechts->addWidget(Vx3dCheck1[i]);
    rechts->addStretch();
    auto* hs = new QHBoxLayout(spalten);
    hs->addLayout(links);
    hs->addLayout(rechts, 1);
    TabOne1->addTab(spalten, QStringLiteral("Spalten"));

    auto* unten = new QHBoxLayout;
    unten->addWidget(Command1[2]);
    unten->addStretch();
    unten->addWidget(Command1[1]);
    unten->addWidget(Command1[0]);
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(TabOne1);
    haupt->addLayout(unten);

    // Column edits go at once into the current row of the column table.
    connect(TDBList1, &QListWidget::currentRowChanged, this, [this] { TDBList1_RowColChange(); });
    // textEdited fires for typing but not for setText. With textChanged, loading a row into the
    // controls would write back into the row table. The activated and clicked signals below are
    // chosen by the same rule.
    connect(TDBText1[1], &QLineEdit::textEdited, this, [this](const QString& t) {
        if (zeile() >= 0) m_spalten[size_t(zeile())].caption = markeAlsZeilen(t);
    });
    connect(TDBText1[2], &QLineEdit::textEdited, this, [this](const QString& t) {
        if (zeile() >= 0) m_spalten[size_t(zeile())].numberFormat = t;
    });
    connect(Combo1[2], &QComboBox::activated, this, [this](int i) { if (zeile() >= 0) m_spalten[size_t(zeile())].alignment = i; });
    connect(Combo1[3], &QComboBox::activated, this, [this](int i) { if (zeile() >= 0) m_spalten[size_t(zeile())].headAlignment = i; });
    // Pairs each column check box with the member it edits, so one handler serves all five. The
    // numbers must agree with those in TDBList1_RowColChange.
    const std::pair<int, bool Spaltenzeile::*> haken[] = {{2, &Spaltenzeile::allowSizing}, {3, &Spaltenzeile::bold},
                                                          {4, &Spaltenzeile::italic}, {5, &Spaltenzeile::visible},
                                                          {6, &Spaltenzeile::merge}};
    for (const auto& [i, feld] : haken)
        connect(Vx3dCheck1[i], &QCheckBox::clicked, this, [this, feld](bool an) {
            if (zeile() >= 0) m_spalten[size_t(zeile())].*feld = an;
        });
    connect(Command1[3], &QPushButton::clicked, this, [this] { Verschieben(true); });
    connect(Command1[4], &QPushButton::clicked, this, [this] { Verschieben(false); });
    connect(Command1[1], &QPushButton::clicked, this, &TabellenDesigner::Speichern_Click);
    connect(Command1[2], &QPushButton::clicked, this, &TabellenDesigner::Grundwerte_Click);
    // Cancelling needs no undo, because the edits so far exist only in the dialog's own copies.
    connect(Command1[0], &QPushButton::clicked, this, &QDialog::reject);
}

TabellenDesigner::~TabellenDesigner() = default;

// Meant for one target. If several are passed, the drop-down wins over the grid and the grid over
// the combo, which is edited through its list. With none, m_grid stays null and there is nothing
// to read or save. Reading has to come before filling the list, since the list is built from the
// rows just read.
void TabellenDesigner::setDaten(ui::TDBGrid* TGrid, ui::TDBCombo* TCombo, ui::TDBDropDown* TDrop, const QString& FensterTitel)
{
    m_combo = TCombo;
    m_dropdown = TDrop != nullptr;
    m_gridartig = TGrid || TDrop;
    m_grid = TDrop ? TDrop : TGrid ? TGrid : TCombo ? TCombo->liste() : nullptr;
    m_titel = FensterTitel;
    setWindowTitle(QStringLiteral("Tabellen-Designer: ") + FensterTitel);
    ZielLesen();
    ListeFuellen(QString());
    FensterPosition(this, false, false, 70);
}

// The array holds the value that is saved and the style sheet merely shows it. An invalid colour
// is kept as invalid and appears as a button with a border but no fill.
void TabellenDesigner::farbeSetzen(int i, const QColor& c)
{
    m_farben[size_t(i)] = c;
    Farbe[i]->setStyleSheet(c.isValid() ? QStringLiteral("background-color: %1; border: 1px solid gray;").arg(c.name())
                                        : QStringLiteral("border: 1px solid gray;"));
}

// Reads the target without changing it. The dialog's previous column rows are discarded, so
// calling it again drops unsaved column edits.
void TabellenDesigner::ZielLesen()
{
    if (!m_grid) return;
    ui::TDBGrid* g = m_grid;
    TDBText1[0]->setText(g->Caption());
    TDBNumber1->setValue(g->HeadLines());
    // Points at the target's own style objects, so the loop below can read each background and
    // text pair by its index.
    const std::pair<int, ui::RowStyle*> stile[] = {{2, &g->HighlightRowStyle}, {4, &g->EvenRowStyle}, {6, &g->OddRowStyle},
                                                   {8, &g->FilterBarStyle}, {14, &g->FooterStyle}};
    farbeSetzen(0, g->BackColor);
    farbeSetzen(1, g->ForeColor);
    for (const auto& [i, s] : stile) {
        farbeSetzen(i, s->BackColor);
        farbeSetzen(i + 1, s->ForeColor);
    }
    Vx3dCheck1[0]->setChecked(g->AllowRowSizing());
    Vx3dCheck1[1]->setChecked(g->RecordSelectors());
    Vx3dCheck1[7]->setChecked(g->SpringMode);
    Vx3dCheck1[8]->setChecked(g->ExtendRightColumn());
    Vx3dCheck1[9]->setChecked(g->ColumnFooters());
    // A target without this style leaves the list on its present entry, and saving skips the
    // missing style in the same way.
    if (const ui::Style* s = g->Styles().Item(QStringLiteral("Normal"))) Combo1[0]->setCurrentIndex(s->VerticalAlignment);
    if (const ui::Style* s = g->Styles().Item(QStringLiteral("Heading"))) Combo1[1]->setCurrentIndex(s->VerticalAlignment);
    // A drop-down has no proportional widths; a combo no record selectors, filter bar or data colours.
    Vx3dCheck1[7]->setVisible(m_gridartig && !m_dropdown);
    // Hidden controls still hold their values; Speichern_Click leaves them out for a combo by
    // testing m_gridartig again.
    for (QWidget* w : {static_cast<QWidget*>(Vx3dCheck1[1]), static_cast<QWidget*>(Farbe[8]), static_cast<QWidget*>(Farbe[9]),
                       static_cast<QWidget*>(Farbe[10]), static_cast<QWidget*>(Farbe[11])})
        w->setVisible(m_gridartig);

    m_spalten.clear();
    const ui::Columns spalten = g->Columns();
    for (int i = 0; i < spalten.Count(); ++i) {
        const ui::Column& c = spalten[i];
        Spaltenzeile z;
        // The key finds the column again on saving. A column without a data field goes by the
        // caption it had on reading, and the key keeps that text even when the user edits the
        // title.
        z.schluessel = c.DataField().isEmpty() ? c.Caption() : c.DataField();
        z.order = c.Order();
        z.caption = c.Caption();
        z.numberFormat = c.NumberFormat;
        z.allowSizing = c.AllowSizing;
        z.alignment = c.Alignment;
        z.headAlignment = c.HeadAlignment;
        if (m_gridartig) {
            z.backColor = c.BackColor;
            z.foreColor = c.ForeColor;
        }
        z.headBackColor = c.HeadBackColor;
        z.headForeColor = c.HeadForeColor;
        z.bold = c.Style.Font.Bold;
        z.italic = c.Style.Font.Italic;
        z.visible = c.Visible();
        // The check box knows only on and off. For a grid just the value 1 counts as on, for a
        // combo anything but 0; a combo column with 2 is therefore ticked and saved as 1.
        z.merge = m_gridartig ? c.Merge == 1 : c.Merge != 0;
        m_spalten.push_back(z);
    }
}

// Shows the rows in column order and selects the one with the given key, or the first if none has
// it. The stable sort keeps rows with equal order numbers in their previous sequence. Afterwards
// the index in m_spalten equals the position in the list, which zeile() and Verschieben depend on.
void TabellenDesigner::ListeFuellen(QString aktuell)
{
    std::stable_sort(m_spalten.begin(), m_spalten.end(), [](const Spaltenzeile& a, const Spaltenzeile& b) { return a.order < b.order; });
    // Clearing and filling can change the current row several times; the flag stops the handler
    // from loading controls from a half-built list.
    m_laden = true;
    TDBList1->clear();
    int neu = 0;
    for (size_t i = 0; i < m_spalten.size(); ++i) {
        TDBList1->addItem(m_spalten[i].schluessel);
        if (m_spalten[i].schluessel == aktuell) neu = int(i);
    }
    m_laden = false;
    if (!m_spalten.empty()) TDBList1->setCurrentRow(neu);
    // Called directly because setCurrentRow sends no signal when the row number stays the same. If
    // the signal did come, the same values are merely loaded twice.
    TDBList1_RowColChange();
}

// Gives -1 only when there are no columns at all, so callers test for a negative result before
// they index.
int TabellenDesigner::zeile() const
{
    if (m_spalten.empty()) return -1;
    // A list without a current row works on its first row.
    const int r = TDBList1->currentRow();
    return r >= 0 && r < int(m_spalten.size()) ? r : 0;
}

// Copies the current row into the column controls. It relies on the setters not triggering the
// signals that stand for user input, otherwise each load would come back as an edit.
void TabellenDesigner::TDBList1_RowColChange()
{
    if (m_laden || zeile() < 0) return;
    const Spaltenzeile& z = m_spalten[size_t(zeile())];
    TDBText1[1]->setText(zeilenAlsMarke(z.caption));
    TDBText1[2]->setText(z.numberFormat);
    Vx3dCheck1[2]->setChecked(z.allowSizing);
    Combo1[2]->setCurrentIndex(z.alignment);
    Combo1[3]->setCurrentIndex(z.headAlignment);
    farbeSetzen(10, z.backColor);
    farbeSetzen(11, z.foreColor);
    farbeSetzen(12, z.headBackColor);
    farbeSetzen(13, z.headForeColor);
    Vx3dCheck1[3]->setChecked(z.bold);
    Vx3dCheck1[4]->setChecked(z.italic);
    Vx3dCheck1[5]->setChecked(z.visible);
    Vx3dCheck1[6]->setChecked(z.merge);
}

// Swaps the order numbers of two neighbours and lets ListeFuellen sort again. With orders 0, 1, 2
// and the last row moved up, the numbers become 0, 2, 1 and the row lands at position 1. The
// selection follows it by key, so repeated clicks carry it further. At either end nothing happens.
void TabellenDesigner::Verschieben(bool nachOben)
{
    const int r = zeile();
    if (r < 0) return;
    const int n = nachOben ? r - 1 : r + 1;
    if (n < 0 || n >= int(m_spalten.size())) return;
    std::swap(m_spalten[size_t(r)].order, m_spalten[size_t(n)].order);
    // By value: sorting moves the rows under a reference.
    ListeFuellen(m_spalten[size_t(r)].schluessel);
}

void TabellenDesigner::Farbe_Click(int i)
{
    // Taken as a copy, because farbeSetzen overwrites the array element while the old value may
    // still be needed.
    const QColor start = m_farben[size_t(i)];
    auto& wahl = farbAuswahl();
    const std::optional<QColor> neu = wahl ? wahl(this, start) : standardFarbAuswahl(this, start);
    if (neu) farbeSetzen(i, *neu);
    // The column row takes what the chooser holds: after a cancel, the colour it started with.
    const QColor wert = neu ? *neu : start;
    // Only 10 to 13 belong to a column, and i - 10 picks the member: 12 gives index 2, the heading
    // background. The other colours wait in m_farben until saving.
    if (i >= 10 && i <= 13 && zeile() >= 0) {
        Spaltenzeile& z = m_spalten[size_t(zeile())];
        QColor* felder[] = {&z.backColor, &z.foreColor, &z.headBackColor, &z.headForeColor};
        *felder[i - 10] = wert;
    }
    // The colour dialog took the focus; this puts it back on the button that opened it.
    Farbe[i]->setFocus();
}

// Writes everything to the target in one go and then stores the layout under the combo's or the
// grid's name. The layout comes after all the writes, so that it is added with the new settings in
// place. Without a target the dialog just closes.
void TabellenDesigner::Speichern_Click()
{
    if (m_grid) {
        ui::TDBGrid* g = m_grid;
        g->setCaption(TDBText1[0]->text());
        g->setHeadLines(TDBNumber1->value());
        g->BackColor = m_farben[0];
        g->ForeColor = m_farben[1];
        // The braces take the background first and the text colour second, matching the even and
        // odd indexes.
        g->HighlightRowStyle = {m_farben[2], m_farben[3]};
        g->EvenRowStyle = {m_farben[4], m_farben[5]};
        g->OddRowStyle = {m_farben[6], m_farben[7]};
        g->FooterStyle = {m_farben[14], m_farben[15]};
        g->setAllowRowSizing(Vx3dCheck1[0]->isChecked());
        g->setExtendRightColumn(Vx3dCheck1[8]->isChecked());
        g->setColumnFooters(Vx3dCheck1[9]->isChecked());
        // A combo does not offer these settings, so they are left as they are on its list. For the
        // others, the colours of a selection follow those of the highlighted row.
        if (m_gridartig) {
            g->SelectedBackColor = g->HighlightRowStyle.BackColor;
            g->SelectedForeColor = g->HighlightRowStyle.ForeColor;
            g->FilterBarStyle = {m_farben[8], m_farben[9]};
            g->setRecordSelectors(Vx3dCheck1[1]->isChecked());
            if (!m_dropdown) g->SpringMode = Vx3dCheck1[7]->isChecked();
        }
        if (ui::Style* s = g->Styles().Item(QStringLiteral("Normal"))) s->VerticalAlignment = Combo1[0]->currentIndex();
        if (ui::Style* s = g->Styles().Item(QStringLiteral("Heading"))) s->VerticalAlignment = Combo1[1]->currentIndex();
        for (const Spaltenzeile& z : m_spalten) {
            // Looked up by key instead of by index, since the rows are sorted by their edited
            // order and need not match the sequence of the target's columns.
            ui::Column* c = g->Columns().Item(z.schluessel);
            if (!c) continue;   // a column that is gone keeps nothing of the edits
            c->setOrder(z.order);
            c->setCaption(z.caption);
            c->NumberFormat = z.numberFormat;
            c->AllowSizing = z.allowSizing;
            c->Alignment = z.alignment;
            c->HeadAlignment = z.headAlignment;
            // For a combo these two colours were not read from the column, so writing them would
            // replace its real ones.
            if (m_gridartig) {
                c->BackColor = z.backColor;
                c->ForeColor = z.foreColor;
            }
            c->HeadBackColor = z.headBackColor;
            c->HeadForeColor = z.headForeColor;
            c->Style.Font.Bold = z.bold;
            c->Style.Font.Italic = z.italic;
            c->setVisible(z.visible);
            c->Merge = z.merge ? 1 : 0;
        }
        g->Refresh();
        if (m_combo) m_combo->Layouts().Add(m_combo->LayoutName());
        else g->Layouts().Add(g->LayoutName());
    }
    accept();
}

// Removes only the stored layout. The open target keeps its present look, which is why the message
// speaks of reopening the window, and unsaved edits in the dialog are dropped. No is the
// preselected answer.
void TabellenDesigner::Grundwerte_Click()
{
    const int antwort = ui::MsgBox(QStringLiteral("Die Grundeinstellung wird erst dann wirksam,\r"
                                                  "wenn das jeweilige Formular/Fenster geschlossen und\r"
                                                  "dann erneut geöffnet wird!\r\rGrundeinstellung jetzt durchführen?"),
                                   ui::vbQuestion + ui::vbYesNo + ui::vbDefaultButton2);
    if (antwort != ui::vbYes) return;
    if (m_combo) m_combo->Layouts().Remove(m_combo->LayoutName());
    else if (m_grid) m_grid->Layouts().Remove(m_grid->LayoutName());
    // Closes with the same result code as saving, so a caller cannot tell the two apart by it.
    accept();
}

void TabellenDesigner::keyPressEvent(QKeyEvent* e)
{
    // Enter moves on like Tab.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Returning without the base class keeps QDialog from pressing a default button on Enter.
        // Other keys go on to QDialog, which treats Escape as a cancel.
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

// accept and reject both end here, so the window position is handled on every way out through
// them. That happens while the dialog is still open and is the counterpart to the call in
// setDaten; the base class then closes it.
void TabellenDesigner::done(int r)
{
    FensterPosition(this, true, false, 0);
    QDialog::done(r);
}

} // namespace gridkit
