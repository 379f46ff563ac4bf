/*
 * Shows a table in a modal, read-only grid and answers with the caller's bookmark of the row the
 * user picks. SuchArt only stores the call; the first showEvent runs laden before the window
 * appears and aktivieren once it is visible. Each change of sort, filter or saved query ends in
 * SuchdatenErmitteln, which builds one statement from all conditions and binds the new recordset
 * to the grid. Enter, double-click, Esc and closing meet in AuswahlUebernehmen, which looks the
 * row up in the caller's recordset. entladen stores the window position and the search column
 * once.
 */
#include "gridkit/suchlistef5.h"
#include "core/window/grafik.h"

#include "core/einstellungsdatei.h"
#include "core/fensterhilfen.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "core/window/eingabefelder.h"
#include "gridkit/filtervorlagen.h"
#include "gridkit/formhilfen.h"
#include "gridkit/gridprozeduren.h"
#include "gridkit/gridspalten.h"
#include "gridkit/suchlistesql.h"
#include "platform/db/dao.h"
#include "platform/db/fehler.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/hilfetaste.h"
#include "platform/ui/steuerelemente.h"
#include "platform/ui/tasten.h"
#include "platform/ui/tdbcombo.h"
#include "platform/ui/tdbgrid.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace gridkit {

namespace {
const QString kGridHilfe = QStringLiteral("Vorhandene Daten, Auswahl per<Enter>/Doppelklick");
const QString kComboHilfe = QStringLiteral("Auswahl einer gespeicherten Suchanfrage, Löschen(Entf)");
const QString kKeineAnfrage = QStringLiteral("Keine Suchanfrage ausgewählt");

// The colour holds red in its lowest byte and blue in its third: 0xFF8000 gives red 0, green 128,
// blue 255.
QColor vbFarbe(qint32 bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }
} // namespace

// Builds and wires the controls but reads no data, because the table, title and font are known
// only after SuchArt.
SuchlisteF5::SuchlisteF5(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
{
    setObjectName(QStringLiteral("SuchlisteF5"));
    ui::hilfeKontext(this, 905);
    setModal(true);
    Data1 = new ui::Data(this);
    Data1->hide();
    Data2 = new ui::Data(this);
    Data2->hide();
    C1Elastic1 = new ui::C1Elastic(this);
    TDBGrid1 = new ui::TDBGrid(C1Elastic1);
    SSDBData1 = new ui::SSDBData(C1Elastic1);
    TDBCombo1 = new ui::TDBCombo(C1Elastic1);
    Statusbar = new ui::C1Elastic(this);
    auto* innen = new QVBoxLayout(C1Elastic1);
    innen->setContentsMargins(4, 4, 4, 4);
    innen->addWidget(TDBGrid1, 1);
    innen->addWidget(SSDBData1);
    innen->addWidget(TDBCombo1);
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    haupt->setSpacing(0);
    haupt->addWidget(C1Elastic1, 1);
    haupt->addWidget(Statusbar);
    resize(362, 388);

    TDBGrid1->setDataSource(Data1);
    SSDBData1->setDataSource(Data1);
    TDBGrid1->setAllowUpdate(false);
    // Enter is handled by the KeyDown connection below, which moves the focus itself and only
    // while the drop-down is closed.
    TDBCombo1->EnterAlsTab = false;
    // A drop-down list: a saved query is chosen, never typed, so that no text but a stored
    // query's own condition reaches the engine.
    TDBCombo1->LimitToList = true;
    TDBCombo1->editFeld()->setReadOnly(true);

    // KeyCode comes by reference; setting it to 0 marks the key as used before the list closes.
    connect(TDBGrid1, &ui::TDBGrid::KeyDown, this, [this](int& KeyCode, int) {
        if (KeyCode == ui::vbKeyReturn) {
            KeyCode = 0;
            AuswahlUebernehmen(true);
        } else if (KeyCode == ui::vbKeyEscape) {
            KeyCode = 0;
            AuswahlUebernehmen(false);
        }
    });
    connect(TDBGrid1, &ui::TDBGrid::DblClick, this, [this] { AuswahlUebernehmen(true); });
    connect(TDBGrid1, &ui::TDBGrid::GotFocus, this, [this] { Statusbar->setCaption(kGridHilfe); });
    connect(TDBCombo1, &ui::TDBCombo::GotFocus, this, [this] { Statusbar->setCaption(kComboHilfe); });
    connect(TDBCombo1, &ui::TDBCombo::ItemChange, this, [this] {
        // Item changes while the list is still being set up are ignored, since laden runs the
        // first query itself.
        if (!m_aktiviert) return;
        SuchdatenErmitteln();
        Statusbar->setCaption(kComboHilfe);
    });
    // While the drop-down is open, Enter, Esc and Down are left to the combo. Delete drops the
    // chosen query in either state. Down opens the drop-down only when no query is chosen;
    // otherwise the combo gets the key.
    connect(TDBCombo1, &ui::TDBCombo::KeyDown, this, [this](int& KeyCode, int) {
        if (KeyCode == ui::vbKeyReturn && !TDBCombo1->IsOpen()) {
            KeyCode = 0;
            focusNextChild();
        } else if (KeyCode == ui::vbKeyDelete) {
            KeyCode = 0;
            gespeicherteLeeren();
        } else if (KeyCode == ui::vbKeyDown && !TDBCombo1->IsOpen() && TDBCombo1->BoundText().toString().isEmpty()) {
            KeyCode = 0;
            TDBCombo1->OpenCombo();
        } else if (KeyCode == ui::vbKeyEscape && !TDBCombo1->IsOpen()) {
            KeyCode = 0;
            AuswahlUebernehmen(false);
        }
    });
    connect(SSDBData1, &ui::SSDBData::MouseMove, this,
            [this](int, int, float X, float Y) { NavigationsTipSetzen(SSDBData1, X, Y); });
}

SuchlisteF5::~SuchlisteF5() { entladen(); }

// Must come before the dialog is shown, because laden and aktivieren work from the members set
// here. The kind of list gives title, table and key field, and the sort starts on that key,
// ascending. RecSet is kept as a pointer until entladen.
void SuchlisteF5::SuchArt(db::Recordset* RecSet, const QString& SuchFeld, const QString& SQLText, const QFont& Ft,
                          const QVariant& VorgabeSuchRec, const QString& AufrufSuchVorgabe, const QString& F3SuchText,
                          const QString& Videofeld, int StammArt)
{
    m_font = Ft;
    m_art = StammArt;
    m_suchFeld = SuchFeld;
    const SuchlistenArt art = suchlistenArt(StammArt);
    m_titel = art.titel;
    m_tabelle = art.tabelle;
    m_sortFeld = art.schluessel;
    m_sortRichtung = QStringLiteral("ASC");
    m_aufrufer = RecSet;
    m_sql = SQLText;
    m_aufruf = suchlistenAufrufbedingung(AufrufSuchVorgabe, F3SuchText, RecSet);
    const QString vorgabe = VorgabeSuchRec.isValid() ? VorgabeSuchRec.toString() : QString();
    // An empty or invalid default leaves m_vorgabe empty, and aktivieren then looks for no start
    // row.
    if (!vorgabe.isEmpty()) m_vorgabe = vorgabe;
    m_videofeld = Videofeld;
}

// Has to be called after SuchArt, which sets m_titel itself, and before the first show, since
// laden derives the window title and the layout name from it.
void SuchlisteF5::SonderTitel(const QString& titel) { m_titel = titel; }

// Valid only when a row was chosen and also found in the caller's recordset.
QVariant SuchlisteF5::SuchBookmark() const { return m_gewaehlt ? m_bookmark : QVariant(); }

// Joins the caller's SQL and condition, the filter bar, the saved query and the sort into one
// statement and rebinds the grid to its result. m_statement is set before the query runs, so after
// an error it holds the statement that failed.
void SuchlisteF5::SuchdatenErmitteln()
{
    const QVariant gespeichert = TDBCombo1->BoundText();
    try {
        m_statement = suchlistenStatement(m_sql, m_aufruf, m_filter, gespeichert.isValid() ? gespeichert.toString() : QString(),
                                          m_sortFeld, m_sortRichtung);
        int linkeSpalte = 0;
        // The first visible column is remembered before the rebind and set again afterwards, so
        // that a new sort or filter does not lose the horizontal position.
        if (m_aktiviert) linkeSpalte = TDBGrid1->LeftCol();
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(m_statement, db::dbOpenDynaset, db::dbReadOnly);
        // Columns of a stored layout, or of an earlier query, stay.
        if (m_aktiviert || m_layoutGeladen) TDBGrid1->HoldFields();
        Data1->setRecordset(rs);
        TDBGrid1->ReBind();
        RecordsetVollstaendigLaden(rs);
        if (m_aktiviert) {
            TDBGrid1->setLeftCol(linkeSpalte);
            // The sort helper has to be given the new recordset, as it was set up on the previous
            // one. Its search column is what entladen stores later.
            if (GridNeuSort) {
                GridNeuSort->theGridRs(rs, QString());
                m_suchSpalte = GridNeuSort->GridSuchFeld();
            }
        }
    } catch (const db::Fehler& e) {
        // The grid keeps the rows of the last query that ran.
        ui::MsgBox(QStringLiteral("Fehler bei der Datenermittlung!\r\rFehler: ") + QString::number(e.nummer) +
                       QStringLiteral("\rBeschreibung: ") + e.beschreibung,
                   ui::vbOKOnly);
    }
}

// Runs once, before the window is visible. The stored layout comes first, because m_layoutGeladen
// tells SuchdatenErmitteln to hold its columns; the query follows, and only then can missing
// columns be set up from the recordset.
void SuchlisteF5::laden()
{
    if (m_geladen) return;
    m_geladen = true;
    ui::Sanduhr sanduhr;
    if (const QIcon icon = GrafikSymbol(QStringLiteral("Suchen32.ico")); !icon.isNull()) setWindowIcon(icon);
    setWindowTitle(QStringLiteral("Suchliste ") + m_titel);
    setFont(m_font);
    Statusbar->setFont(m_font);
    // Room for one line: a font height of 15 gives int(19.5) + 2 = 21 pixels.
    Statusbar->setFixedHeight(int(QFontMetrics(m_font).height() * 1.3) + 2);

    m_layout = suchlistenLayoutname(m_titel);
    // Starts as true, so the columns count as not stored unless LayoutLaden says otherwise.
    bool nichtGeladen = true;
    LayoutLaden(TDBGrid1, m_layout, m_sortFeld, m_sortRichtung, nichtGeladen);
    m_layoutGeladen = !nichtGeladen;
    SuchdatenErmitteln();
    if (nichtGeladen)
        GridSpaltenEinrichten(m_art, Data1->Recordset(), TDBGrid1, m_sortFeld, m_sortRichtung, false, false, 0);

    TDBGrid1->setFont(m_font);
    TDBGrid1->setAlternatingRowStyle(!programm().ProgrammOptionen.TabellenOhneZebramuster);
    TDBGrid1->setMarqueeStyle(3);
    TDBGrid1->setFilterBar(true);
    TDBGrid1->DesignMode = false;
    TDBGrid1->ExposeCellMode = 2;
    TDBGrid1->EmptyRows = false;
    // Lists without widths of their own (the bank codes) show their names in the room the list has.
    if (nichtGeladen) SpaltenImRaumNachInhalt(TDBGrid1, width());

    // The table's saved queries.
    try {
        db::Recordset vorlagen = mandant().Hauptdatenbank.OpenRecordset(filtervorlagenSQL(m_tabelle), db::dbOpenDynaset, db::dbReadOnly);
        RecordsetVollstaendigLaden(vorlagen);
        // The user sees the name, while the bound value is the query's condition, which
        // SuchdatenErmitteln reads through BoundText.
        TDBCombo1->ListField = QStringLiteral("Suchname");
        TDBCombo1->BoundColumn = QStringLiteral("SQLBefehl");
        Data2->setRecordset(vorlagen);
        TDBCombo1->setRowSource(Data2);
        auto spalten = TDBCombo1->Columns();
        for (const char* verborgen : {"Nummer", "Tabelle"})
            if (ui::Column* c = spalten.Item(QString::fromLatin1(verborgen))) c->setVisible(false);
        const int anzahl = vorlagen.isNothing() ? 0 : vorlagen.RecordCount();
        // The drop-down is no longer than its entries: with a limit of 20 and 3 saved queries it
        // shows 3 lines.
        TDBCombo1->MaxDropDownItems = std::min(programm().ProgrammOptionen.MaximalZeilenSuchlisten, anzahl);
    } catch (const db::Fehler&) {
        // without the table the list offers no saved queries
    }
    TDBCombo1->setFont(m_font);
    TDBCombo1->liste()->setAlternatingRowStyle(!programm().ProgrammOptionen.TabellenOhneZebramuster);
    // Display text only; the query uses the bound value, not this text.
    TDBCombo1->setText(kKeineAnfrage);

    if (!m_videofeld.isEmpty()) {
        SSDBData1->setDataField(m_videofeld);
        SSDBData1->setFont(m_font);
    }
    QPalette p = SSDBData1->palette();
    p.setColor(QPalette::Window, vbFarbe(programm().ProgrammOptionen.VideoleisteFarbeHintergrund));
    p.setColor(QPalette::WindowText, vbFarbe(programm().ProgrammOptionen.VideoleisteFarbeText));
    SSDBData1->setAutoFillBackground(true);
    SSDBData1->setPalette(p);

    // The design width in the caller's font: every text of the status line whole, the help of the
    // rows and of the saved queries and the search entry of each column's filter cell.
    const QFontMetrics fm(Statusbar->font());
    // The window grows to the widest status text but never shrinks for it. A text of 400 pixels
    // and a frame of 1 need 400 + 8 + 2 = 410, more than the design width of 362, so the list
    // becomes 410 wide unless the screen is narrower.
    int status = std::max(fm.horizontalAdvance(kGridHilfe), fm.horizontalAdvance(kComboHilfe));
    for (int i = 0; i < TDBGrid1->spaltenAnzahl(); ++i)
        if (const ui::Column* c = TDBGrid1->spalte(i); c->Visible())
            status = std::max(status, fm.horizontalAdvance(clsGrid::spaltenHilfe(c, true)));
    // (The line draws its text four pixels inside its frame.)
    status += 8 + 2 * Statusbar->frameWidth();
    if (const QScreen* s = screen()) status = std::min(status, s->availableGeometry().width());
    if (status > width()) resize(status, height());
    FensterPosition(this, false, true, 0);
    // Read under the window title, the same key entladen writes to, so each title remembers its
    // own search column.
    m_suchSpalte = INILesen(QString(), windowTitle(), QStringLiteral("SuchlisteSpalte"), QString());
}

// Finishes the set-up that needs a visible window, once per dialog. Pending events run first so
// that the layout has given the grid its real width, which the column widths below are measured
// against.
void SuchlisteF5::aktivieren()
{
    QCoreApplication::processEvents();
    // Shares of a list this small cut every column: without a stored layout the columns take the
    // room their headings and entries need, the numbers and short texts before a long name.
    if (!m_layoutGeladen) SpaltenImRaumNachInhalt(TDBGrid1, TDBGrid1->ansicht()->viewport()->width());
    db::Recordset rs = Data1->Recordset();
    if (!m_vorgabe.trimmed().isEmpty() && !rs.isNothing()) {
        try {
            const db::Field f = rs.Fields(m_suchFeld);
            const QString k = suchlistenKriterium(m_suchFeld, m_vorgabe, f.Type());
            // The criterion depends on the field's type and may come back empty; an empty
            // recordset, at Bof and Eof together, is not searched.
            if (!k.isEmpty() && !(rs.Bof() && rs.Eof())) {
                // The clone is searched so that the grid's own recordset does not move. Its
                // bookmarks are valid in the original too, and without a match the list keeps its
                // position.
                db::Recordset kopie = rs.Clone();
                kopie.FindFirst(k);
                if (!kopie.NoMatch()) {
                    // The grid reads its rows as they are shown: the row must be read before
                    // the grid can stand on it.
                    const QByteArray bm = kopie.Bookmark();
                    QAbstractItemModel* m = TDBGrid1->ansicht()->model();
                    while (TDBGrid1->zeileVonBookmark(bm) < 0 && m->canFetchMore(QModelIndex())) m->fetchMore(QModelIndex());
                    Data1->setBookmark(bm);
                    TDBGrid1->setBookmark(bm);
                }
            }
        } catch (const db::Fehler&) {
            // the list starts on its first row
        }
    }
    NegativRotSetzen(TDBGrid1, rs);
    // The dialog owns the helper as its parent. It is connected only after theGrid, so that
    // setting it up cannot start another query.
    GridNeuSort = new clsGrid(this);
    GridNeuSort->theGrid(TDBGrid1, rs, m_sortFeld, m_sortRichtung, windowTitle(), QString(), false);
    connect(GridNeuSort, &clsGrid::GridNeuSortieren, this, &SuchlisteF5::GridNeuSort_GridNeuSortieren);
    GridNeuSort->theGridHilfeC1Elastic(Statusbar, kGridHilfe);
    TDBGrid1->setFilterActive(true);
    // Whether the filter cell really became active is read back; the marquee here and the focus at
    // the end depend on it.
    TDBGrid1->setMarqueeStyle(TDBGrid1->FilterActive() ? 6 : 3);
    if (!m_suchSpalte.isEmpty()) {
        for (int i = 0; i < TDBGrid1->spaltenAnzahl(); ++i)
            if (TDBGrid1->spalte(i)->DataField().compare(m_suchSpalte, Qt::CaseInsensitive) == 0) {
                // The column used last time is found by field name, ignoring case. Activating the
                // filter again after setCol brings the entry to that column; if the field is gone,
                // the current column stays.
                TDBGrid1->setCol(i);
                if (TDBGrid1->FilterActive()) TDBGrid1->setFilterActive(true);
                break;
            }
    }
    // The current row becomes the only selected one.
    TDBGrid1->SelBookmarks().Clear();
    if (TDBGrid1->Bookmark().isValid()) TDBGrid1->SelBookmarks().Add(TDBGrid1->Bookmark());
    if (!TDBGrid1->FilterActive()) TDBGrid1->setFocus();
    // Set last: up to here the combo's item changes are ignored and SuchdatenErmitteln leaves
    // scroll position and sort helper alone.
    m_aktiviert = true;
}

void SuchlisteF5::showEvent(QShowEvent* e)
{
    laden();
    QDialog::showEvent(e);
    // The filter sits on the application because the line edits of the filter bar belong to the
    // grid and are not created here. hideEvent takes it off again, so it works only while the list
    // is visible.
    qApp->installEventFilter(this);
    if (!m_aktiviert) aktivieren();
}

void SuchlisteF5::hideEvent(QHideEvent* e)
{
    qApp->removeEventFilter(this);
    QDialog::hideEvent(e);
}

// Takes filter, sort field and direction over from the helper before the query, which builds its
// statement from these members.
void SuchlisteF5::GridNeuSort_GridNeuSortieren()
{
    m_filter = GridNeuSort->FilterSuchText();
    m_sortFeld = GridNeuSort->GridSortFeld();
    m_sortRichtung = GridNeuSort->GridSortRichtung();
    SuchdatenErmitteln();
}

// Drops the choice only; the saved query itself stays in its table. The bound value must be
// cleared before SuchdatenErmitteln, or its condition would still apply.
void SuchlisteF5::gespeicherteLeeren()
{
    TDBCombo1->setBoundText(QVariant());
    TDBCombo1->setText(kKeineAnfrage);
    if (TDBCombo1->IsOpen()) TDBCombo1->CloseCombo();
    SuchdatenErmitteln();
    Statusbar->setCaption(kComboHilfe);
}

// The common way out. An earlier choice is cleared first, and a row that suchlistenWahl does not
// find in the caller's recordset ends as Rejected, just like Esc.
void SuchlisteF5::AuswahlUebernehmen(bool gewaehlt)
{
    m_gewaehlt = false;
    m_bookmark = QVariant();
    if (gewaehlt) {
        m_bookmark = suchlistenWahl(Data1->Recordset(), m_aufrufer, m_suchFeld);
        m_gewaehlt = m_bookmark.isValid();
    }
    QCoreApplication::processEvents();
    hide();
    QDialog::done(m_gewaehlt ? QDialog::Accepted : QDialog::Rejected);
}

// Catches Esc outside the grid and the window's close button, which would otherwise bypass the
// clearing of the choice.
void SuchlisteF5::reject() { AuswahlUebernehmen(false); }

bool SuchlisteF5::eventFilter(QObject* o, QEvent* e)
{
    // Every event of the application passes through here, so all but key presses are let through
    // at once.
    if (e->type() != QEvent::KeyPress) return false;
    auto* w = qobject_cast<QLineEdit*>(o);
    // Enter and Esc in a cell of the filter bar act as in the rows.
    if (!w || !TDBGrid1->isAncestorOf(w)) return false;
    const int taste = static_cast<QKeyEvent*>(e)->key();
    if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
        AuswahlUebernehmen(true);
        // Returning true keeps the key from the line edit, which the closing list no longer needs
        // to serve.
        return true;
    }
    if (taste == Qt::Key_Escape) {
        AuswahlUebernehmen(false);
        return true;
    }
    return false;
}

void SuchlisteF5::closeEvent(QCloseEvent* e)
{
    entladen();
    QDialog::closeEvent(e);
}

// Called from closeEvent and again from the destructor; m_entladen lets only the first call
// through. A list that was never shown has no window title to store under, so m_geladen stops it
// as well.
void SuchlisteF5::entladen()
{
    if (m_entladen || !m_geladen) return;
    m_entladen = true;
    m_aufrufer = nullptr;
    FensterPosition(this, true, true, 0);
    INISchreiben(QString(), windowTitle(), QStringLiteral("SuchlisteSpalte"), m_suchSpalte);
}

QVariant SuchlisteZeigen(const SuchlisteAufruf& a)
{
    QWidget* eltern = dienste().hauptfenster ? dienste().hauptfenster() : QApplication::activeWindow();
    SuchlisteF5 liste(eltern);
    // Without a font in the call, the application's font is used.
    liste.SuchArt(a.RecSet, a.SuchFeld, a.SQLText, a.Ft ? *a.Ft : QApplication::font(), a.VorgabeSuchRec,
                  a.AufrufSuchVorgabe, a.F3SuchText, a.Videofeld, a.StammArt);
    liste.exec();
    // The answer is copied before close(), which runs entladen, and before the dialog goes out of
    // scope.
    const QVariant bm = liste.SuchBookmark();
    QCoreApplication::processEvents();
    liste.close();
    return bm;
}

} // namespace gridkit
