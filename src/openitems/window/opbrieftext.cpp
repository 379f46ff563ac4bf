#include "openitems/window/opbrieftext.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QSplitter>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/mandant.h"
#include "core/programm.h"
#include "core/satzschreiben.h"
#include "core/window/grafik.h"
#include "gridkit/clsgrid.h"
#include "gridkit/dienste.h"
#include "gridkit/formhilfen.h"
#include "gridkit/gridprozeduren.h"
#include "gridkit/gridspalten.h"
#include "gridkit/nachschlagen.h"
#include "mainwindow/clsmenubar.h"
#include "mainwindow/umgebung.h"
#include "openitems/brieftexte.h"
#include "platform/db/dao.h"
#include "platform/db/database.h"
#include "platform/db/fehler.h"
#include "platform/db/workspace.h"
#include "platform/meldung/meldung.h"
#include "platform/richtext/window/editor.h"
#include "platform/richtext/window/textdokument.h"
#include "platform/toolbar/activebar.h"
#include "platform/toolbar/werkzeugtaste.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/gridtasten.h"
#include "platform/ui/hilfetaste.h"
#include "platform/ui/tasten.h"
#include "platform/ui/tastensenden.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/zeilenentwurf.h"
#include "platform/vb/konvertierung.h"
#include "platform/vb/fehler.h"

namespace openitems {

namespace {

const QString kMenuDatei = QStringLiteral("MenuOPBrieftext.cb2");

std::function<std::optional<QString>(const QString&)>& editorErsatz()
{
    static std::function<std::optional<QString>(const QString&)> f;
    return f;
}

QString text(const QVariant& w)
{
    return vb::IsNull(w) ? QString() : vb::CStr(w);
}

}  // namespace

void OPBrieftext::setEditor(std::function<std::optional<QString>(const QString&)> f)
{
    editorErsatz() = std::move(f);
}

OPBrieftext::OPBrieftext(QWidget* eltern)
    : QDialog(eltern)
{
    setObjectName(QStringLiteral("OPBrieftext"));
    ui::hilfeKontext(this, 912);
    setWindowTitle(QStringLiteral("Brieftexte bearbeiten"));
    setModal(true);
    // 90 per cent of the main window, centred over it, unless the stored place is wanted.
    DialogPlatzieren(this, false, 90);
    if (const QIcon icon = GrafikSymbol(QStringLiteral("Brieftext32.ico")); !icon.isNull()) setWindowIcon(icon);
    // The tool band lives in a frame of its own, as the toolbar control fills a main window.
    m_rahmen = new QMainWindow(this);
    m_rahmen->setWindowFlags(Qt::Widget);
    m_rahmen->setObjectName(QStringLiteral("ActiveBar21"));
    m_leiste = hauptfenster::clsMenuBar::fensterLeisteAnlegen(this, m_rahmen, [this](const QString& name) { werkzeug(name); });
    m_menuleiste = new hauptfenster::clsMenuBar(this);
    m_menuleiste->theBar(kMenuDatei,
                         QStringLiteral("Drucken;&Drucken;;Daten mit Reportdatei ausdrucken;Alt+D||"
                                        "Neu;Neu<F9>;;Neuen Vorlagentext erstellen;F9|"
                                        "Kopieren;&Kopieren;Neu;Aktuellen Vorlagentext in eine neue Vorlage kopieren;Alt+K|"
                                        "Ändern;Änd&ern;;Aktuellen Vorlagentext ändern;Alt+E|"
                                        "Löschen;&Löschen;;Aktuellen Vorlagentext löschen;Alt+L||"
                                        "Schließen;;;Arbeitsfenster schließen"),
                         m_leiste);

    Data1 = new ui::Data(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    TDBGrid1 = new ui::TDBGrid(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setCaption(QStringLiteral("Briefvorlagen"));
    TDBGrid1->setAccessibleName(QStringLiteral("Briefvorlagen"));
    TDBGrid1->setDataSource(Data1);
    // The cells typed into are held until the row is written as a whole.
    m_entwurf = std::make_shared<ui::Zeilenentwurf>(Data1->zeilenquelle());
    TDBGrid1->setDatenquelle(m_entwurf);
    TDBGrid1->setAllowUpdate(false);
    TDBGrid1->setMarqueeStyle(3);
    m_vorschau = new QTextEdit(this);
    m_vorschau->setObjectName(QStringLiteral("RichTextBox1"));
    m_vorschau->setReadOnly(true);
    m_vorschau->setFocusPolicy(Qt::NoFocus);
    m_vorschau->setToolTip(QStringLiteral("Aktueller Text als Vorschau (Ändern per Doppelklick)"));
    m_vorschau->viewport()->installEventFilter(this);
    m_vorschau->setContextMenuPolicy(Qt::NoContextMenu);
    auto* panel = new QSplitter(Qt::Vertical, this);
    panel->setObjectName(QStringLiteral("C1Elastic1"));
    panel->addWidget(TDBGrid1);
    panel->addWidget(m_vorschau);
    panel->setStretchFactor(0, 1);
    panel->setStretchFactor(1, 2);
    panel->installEventFilter(this);
    m_rahmen->setCentralWidget(panel);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_rahmen, 1);
    m_leiste->RecalcLayout();

    // Before the grid wrapper's own handling of the keys.
    connect(TDBGrid1, &ui::TDBGrid::KeyDown, this, &OPBrieftext::gridTaste);
    connect(TDBGrid1, &ui::TDBGrid::RowColChange, this, [this](const QVariant& alteZeile, int) {
        if (m_lesen || alteZeile == TDBGrid1->Bookmark()) return;
        if (bearbeitet()) bearbeitenBeenden();
        zeileGewaehlt();
    });
    connect(TDBGrid1, &ui::TDBGrid::DblClick, this, [this] { werkzeug(QStringLiteral("Ändern")); });
}

OPBrieftext::~OPBrieftext() = default;

void OPBrieftext::Daten(const QFont& Ft, int Art)
{
    m_schrift = Ft;
    m_art = Art;
    m_schluessel = brieftexte::einstellungsschluessel(Art);
    m_nr = EinstellungLesen(m_schluessel, QStringLiteral("0")).toInt();
    m_sortFeld = QStringLiteral("Nr");
    m_sortRichtung = QStringLiteral("ASC");
    listeLesen();
    if (m_art == 1) {
        try {
            if (brieftexte::mahntexteVervollstaendigen(mandant().Hauptdatenbank) > 0) listeLesen();
        } catch (const vb::NummerFehler&) {
            // Rows that could not be added come again at the next opening.
        }
    }
    TDBGrid1->setFont(m_schrift);
    if (toolbar::Band* mitb = m_leiste->Bands(QStringLiteral("mitb"))) {
        for (const char* name : {"Neu", "Kopieren", "Löschen"})
            if (toolbar::Tool* t = mitb->Tools(QString::fromUtf8(name))) t->Enabled = m_art == 0;
        if (programm().ProgrammOptionen.LoeschsperreStammdaten)
            if (toolbar::Tool* t = mitb->Tools(QStringLiteral("Löschen"))) t->Enabled = false;
    }
    m_leiste->RecalcLayout();
}

void OPBrieftext::VariablenErlaubt(bool GebaeudeFlag, bool WohnungFlag)
{
    m_gebaeude = GebaeudeFlag;
    m_wohnung = WohnungFlag;
}

bool OPBrieftext::DruckenFlag()
{
    entladen();
    return m_drucken;
}

void OPBrieftext::listeLesen()
{
    // The rows read afresh are others: what was typed into one is written first.
    zeileSchreiben();
    m_lesen = true;
    const bool erstesMal = !m_gelesen;
    int links = -1;
    bool nichtGeladen = false;
    if (m_aktiviert) links = TDBGrid1->LeftCol();
    // The sort stored with the layout is the one the rows are read in.
    if (erstesMal) LayoutLaden(TDBGrid1, QStringLiteral("Briefvorlagenliste"), m_sortFeld, m_sortRichtung, nichtGeladen);
    db::Recordset rs;
    try {
        rs = mandant().Hauptdatenbank.OpenRecordset(brieftexte::listenSQL(m_art, m_filter, m_sortFeld, m_sortRichtung), db::dbOpenDynaset,
                                                    db::dbSeeChanges, programm().SatzsperreModus);
    } catch (const vb::NummerFehler& f) {
        ui::MsgBox(QStringLiteral("Fehler bei der Datenermittlung!\r\rFehler: %1\rBeschreibung: %2").arg(f.nummer).arg(f.beschreibung));
        m_sortFeld = QStringLiteral("Nr");
        m_sortRichtung = QStringLiteral("ASC");
        vb::weiterBeiFehler([&] {
            rs = mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT * FROM Briefvorlagen ORDER BY Nr ASC"), db::dbOpenDynaset,
                                                        db::dbSeeChanges, programm().SatzsperreModus);
        });
    }
    if (!erstesMal || !nichtGeladen) TDBGrid1->HoldFields();
    Data1->setRecordset(rs);
    TDBGrid1->ReBind();
    if (!erstesMal) {
        if (links >= 0) TDBGrid1->setLeftCol(links);
        if (m_grid) m_grid->theGridRs(rs, QStringLiteral("Briefvorlagen-Liste"));
    } else {
        if (nichtGeladen) {
            GridSpaltenEinrichten(13, rs, TDBGrid1, m_sortFeld, m_sortRichtung, true, false, 0);
            TDBGrid1->setFilterBar(true);
        }
        TDBGrid1->setAlternatingRowStyle(!programm().ProgrammOptionen.TabellenOhneZebramuster);
        TDBGrid1->setMarqueeStyle(3);
        TDBGrid1->ExposeCellMode = 2;
        TDBGrid1->EmptyRows = false;
        // The shares hold over a stored layout too, and follow the grid when the window is sized.
        const double breite = TDBGrid1->Width();
        const std::pair<const char*, double> anteile[] = {{"Suchname", 0.5}, {"Kategorie", 0.2}, {"Verfasser", 0.1}};
        for (const auto& [feld, anteil] : anteile)
            if (ui::Column* c = TDBGrid1->Columns().Item(QString::fromLatin1(feld))) c->setWidth(breite * anteil);
        TDBGrid1->SpringMode = true;
        TDBGrid1->breitenGemessenBei(TDBGrid1->width());
        listenFuellen();
        NegativRotSetzen(TDBGrid1, rs);
        m_grid = new clsGrid(this);
        m_grid->theGrid(TDBGrid1, rs, m_sortFeld, m_sortRichtung, QStringLiteral("Briefvorlagen-Liste"), QStringLiteral("Vorhandene Vorlagen"),
                        false);
        connect(m_grid, &clsGrid::GridNeuSortieren, this, [this] {
            m_filter = m_grid->FilterSuchText();
            m_sortFeld = m_grid->GridSortFeld();
            m_sortRichtung = m_grid->GridSortRichtung();
            listeLesen();
            if (m_aktiviert) zeileGewaehlt();
        });
    }
    // Text columns take no more than their field holds: a longer input could not be written.
    m_hoechsteSpalte = -1;
    for (int i = 0; i < TDBGrid1->spaltenAnzahl(); ++i) {
        ui::Column* c = TDBGrid1->spalte(i);
        if (c->Visible()) m_hoechsteSpalte = i;
        if (rs.isNothing() || c->DataField().isEmpty()) continue;
        vb::weiterBeiFehler([&] {
            const db::Field f = rs.Fields(c->DataField());
            if (f.Type() == db::dbText) c->DataWidth = f.Size();
        });
    }
    db::Idle(db::dbFreeLocks);
    m_gelesen = true;
    m_lesen = false;
}

// The drop-down lists offer what the templates already hold.
void OPBrieftext::listenFuellen()
{
    for (const QString& feld : {QStringLiteral("Kategorie"), QStringLiteral("Verfasser")})
        BriefvorlagenListeFuellen(TDBGrid1->Columns().Item(feld), feld);
}

void OPBrieftext::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_aktiviert) return;
    m_aktiviert = true;
    const db::Recordset rs = Data1->Recordset();
    if (!rs.isNothing() && !(rs.Bof() && rs.Eof())) {
        // A stored template that no longer exists: the first row is shown, the number is forgotten.
        const bool vergessen = m_nr > 0 && !aufNr(m_nr);
        if (m_nr <= 0 || vergessen) TDBGrid1->MoveFirst();
        // The cursor stands in a column shown, not in the hidden number.
        TDBGrid1->setCol(linkeSpalte());
        zeileGewaehlt();
        if (vergessen) m_nr = 0;
    }
    TDBGrid1->setFocus();
}

bool OPBrieftext::aufNr(int nr)
{
    db::Recordset rs = Data1->Recordset();
    if (rs.isNothing() || nr <= 0) return false;
    bool gefunden = false;
    vb::weiterBeiFehler([&] {
        rs.FindFirst(QStringLiteral("Nr = ") + QString::number(nr));
        gefunden = !rs.NoMatch();
        if (gefunden) TDBGrid1->setBookmark(rs.Bookmark());
    });
    return gefunden;
}

void OPBrieftext::zeileGewaehlt()
{
    if (!m_aktiviert || m_lesen) return;
    db::Recordset rs = Data1->Recordset();
    const QVariant bm = TDBGrid1->Bookmark();
    if (rs.isNothing() || !bm.isValid()) return;
    vb::weiterBeiFehler([&] {
        if (rs.Eof() || rs.Bof() || rs.Bookmark() != bm.toByteArray()) rs.setBookmark(bm.toByteArray());
        m_nr = rs.Fields(QStringLiteral("Nr")).Value().toInt();
        m_vorschauRtf = text(rs.Fields(QStringLiteral("Text")).Value());
    });
    rtf::inDokument(m_vorschauRtf, *m_vorschau->document());
}

int OPBrieftext::neueZeile(const QString& suchname, const QString& rtfText, const QString& kategorie, const QString& verfasser)
{
    int nr = 0;
    QByteArray neu;
    try {
        db::Recordset rs = Data1->Recordset();
        rs.AddNew();
        rs.Fields(QStringLiteral("Suchname")).setValue(suchname);
        if (!rtfText.isEmpty()) rs.Fields(QStringLiteral("Text")).setValue(rtfText);
        if (!kategorie.isEmpty()) rs.Fields(QStringLiteral("Kategorie")).setValue(kategorie);
        if (!verfasser.isEmpty()) rs.Fields(QStringLiteral("Verfasser")).setValue(verfasser);
        nr = rs.Fields(QStringLiteral("Nr")).Value().toInt();
        rs.Update();
        // The dynaset keeps the row it added at its end, also where the filter does not take it.
        vb::weiterBeiFehler([&] {
            neu = rs.LastModified();
            rs.setBookmark(neu);
            nr = rs.Fields(QStringLiteral("Nr")).Value().toInt();
        });
    } catch (const vb::NummerFehler&) {
        vb::weiterBeiFehler([&] { Data1->Recordset().CancelUpdate(); });
        return 0;
    }
    TDBGrid1->Refresh();
    if (TDBGrid1->zeileVonBookmark(neu) >= 0) {
        TDBGrid1->setBookmark(neu);
    } else {
        listeLesen();
        aufNr(nr);
    }
    zeileGewaehlt();
    return nr;
}

void OPBrieftext::zeileLoeschen()
{
    const QVariant bm = TDBGrid1->Bookmark();
    if (!bm.isValid()) return;
    const qint64 zeile = TDBGrid1->zeileVonBookmark(bm);
    // The row goes: what was typed into it goes with it.
    TDBGrid1->ZelleVerwerfen();
    m_entwurf->verwerfen();
    TDBGrid1->SelBookmarks().Clear();
    TDBGrid1->SelBookmarks().Add(bm);
    // The template goes only while it is stored as the user sees it: its cells as the list shows
    // them, its name, and the text in the preview. One another workstation changed, filled with
    // another template's contents, holds or deleted meanwhile is left, without a message; the
    // list read again then shows the templates as stored.
    const auto quelle = TDBGrid1->datenquelle();
    qint64 nr = 0;
    Feldwerte gezeigt{qMakePair(QStringLiteral("Text"), QVariant(m_vorschauRtf))};
    if (quelle && zeile >= 0) {
        nr = quelle->wert(zeile, quelle->feldIndex(QStringLiteral("Nr"))).toLongLong();
        QStringList felder{QStringLiteral("Suchname")};
        for (int i = 0; i < TDBGrid1->spaltenAnzahl(); ++i)
            if (const ui::Column* c = TDBGrid1->spalte(i); c->Visible() && !c->DataField().isEmpty() && !felder.contains(c->DataField(), Qt::CaseInsensitive))
                felder << c->DataField();
        for (const QString& feld : felder) {
            // The preview's text is the one the user sees (and the one this user's own edit wrote).
            if (feld.compare(QStringLiteral("Nr"), Qt::CaseInsensitive) == 0 || feld.compare(QStringLiteral("Text"), Qt::CaseInsensitive) == 0)
                continue;
            if (const int i = quelle->feldIndex(feld); i >= 0) gezeigt << qMakePair(feld, quelle->wert(zeile, i));
        }
    }
    Satzschreiben ergebnis = Satzschreiben::gesperrt;
    if (nr > 0)
        vb::weiterBeiFehler([&] {
            ergebnis = SatzLoeschen(mandant().Hauptdatenbank, QStringLiteral("Briefvorlagen"), QStringLiteral("Nr"), nr, gezeigt);
        });
    TDBGrid1->SelBookmarks().Clear();
    nachLoeschen(int(zeile));
    // A template left stays the current one, wherever the list as read again puts it.
    if (ergebnis != Satzschreiben::geschrieben && ergebnis != Satzschreiben::fehlt && aufNr(int(nr))) zeileGewaehlt();
}

void OPBrieftext::nachLoeschen(int zeile)
{
    if (bearbeitet()) bearbeitenBeenden();
    listeLesen();
    listenFuellen();
    const db::Recordset rs = Data1->Recordset();
    if (rs.isNothing() || (rs.Bof() && rs.Eof())) {
        m_nr = 0;
        m_vorschauRtf.clear();
        m_vorschau->clear();
        return;
    }
    const auto quelle = TDBGrid1->datenquelle();
    const qint64 anzahl = quelle ? quelle->mehrLaden(-1) : 0;
    if (anzahl > 0) TDBGrid1->setBookmark(quelle->bookmark(std::clamp<qint64>(zeile, 0, anzahl - 1)));
    zeileGewaehlt();
}

bool OPBrieftext::bearbeitet() const { return TDBGrid1->AllowUpdate(); }

int OPBrieftext::linkeSpalte() const { return TDBGrid1->LeftCol(); }

// The grid normally only browses; editing lets the cells be typed into. What is typed is held
// until the row is written (Enter in the last column, another row, closing) or dropped (Esc).
void OPBrieftext::bearbeitenBeginnen(bool fokus)
{
    if (TDBGrid1->FilterActive()) TDBGrid1->setFilterActive(false);
    TDBGrid1->setAllowUpdate(true);
    TDBGrid1->setMarqueeStyle(6);
    TDBGrid1->setCol(linkeSpalte());
    if (fokus) TDBGrid1->setFocus();
}

void OPBrieftext::bearbeitenBeenden()
{
    TDBGrid1->Update();
    zeileSchreiben();
    TDBGrid1->setAllowUpdate(false);
    TDBGrid1->setMarqueeStyle(3);
    TDBGrid1->setCol(linkeSpalte());
}

void OPBrieftext::zeileSchreiben()
{
    if (!m_entwurf || !m_entwurf->offen()) return;
    // Only the fields the user changed are written, and only while the template still holds what
    // the grid showed in them and in its name: another user's author, stored meanwhile in a field
    // this user left alone, stays. A template changed there in these fields, held or deleted is
    // not written, without a message; the grid then shows it as stored.
    const qint64 zeile = TDBGrid1->zeileVonBookmark(m_entwurf->entwurfsBookmark());
    const qint64 nr = m_entwurf->gezeigt(QStringLiteral("Nr")).toLongLong();
    Feldwerte gezeigt{qMakePair(QStringLiteral("Suchname"), m_entwurf->gezeigt(QStringLiteral("Suchname")))}, werte;
    for (const ui::Zeilenentwurf::Feld& f : m_entwurf->felder()) {
        werte << qMakePair(f.name, f.neu);
        if (f.name.compare(QStringLiteral("Suchname"), Qt::CaseInsensitive) != 0) gezeigt << qMakePair(f.name, f.gezeigt);
    }
    m_entwurf->verwerfen();
    Satzschreiben ergebnis = Satzschreiben::gesperrt;
    vb::weiterBeiFehler([&] {
        ergebnis = FelderSchreiben(mandant().Hauptdatenbank, QStringLiteral("Briefvorlagen"), QStringLiteral("Nr"), nr, gezeigt, werte);
    });
    if (ergebnis == Satzschreiben::fehlt) {
        // The template is gone: the list is read again once the grid has finished its step.
        QTimer::singleShot(0, this, [this, zeile] { nachLoeschen(int(zeile)); });
        return;
    }
    TDBGrid1->Refresh();
    if (ergebnis == Satzschreiben::geschrieben) listenFuellen();
}

void OPBrieftext::gridTaste(int& KeyCode, int Shift)
{
    const bool bearbeiten = bearbeitet();
    ui::Column* spalte = TDBGrid1->spalte(TDBGrid1->Col());
    switch (KeyCode) {
    case ui::vbKeyReturn: {
        if (TDBGrid1->FilterActive()) return;
        if (!bearbeiten) {
            if (TDBGrid1->Bookmark().isValid()) bearbeitenBeginnen(false);
            KeyCode = 0;
        } else if (TDBGrid1->Col() == m_hoechsteSpalte) {
            bearbeitenBeenden();
            KeyCode = 0;
        } else {
            // On to the next column shown, as the grid does after Enter; the row is written later.
            TDBGrid1->Update();
            const QHeaderView* kopf = TDBGrid1->kopf();
            for (int v = kopf->visualIndex(TDBGrid1->Col()) + 1; v < kopf->count(); ++v)
                if (!kopf->isSectionHidden(kopf->logicalIndex(v))) {
                    TDBGrid1->setCol(kopf->logicalIndex(v));
                    break;
                }
            KeyCode = 0;
        }
        break;
    }
    case ui::vbKeyEscape:
        KeyCode = 0;
        if (bearbeiten && (TDBGrid1->ZelleGeaendert() || m_entwurf->offen())) {
            // The row's unsaved changes are dropped; nothing is written, and the row shows what is
            // stored (also what another user stored meanwhile).
            TDBGrid1->ZelleVerwerfen();
            m_entwurf->verwerfen();
            TDBGrid1->Refresh();
            zeileGewaehlt();
        } else {
            werkzeug(QStringLiteral("Schließen"));
        }
        break;
    case ui::vbKeyRight:
    case ui::vbKeyLeft:
        if (bearbeiten && !TDBGrid1->EditActive() && spalte && !spalte->Text().isEmpty()) {
            const int ende = int(spalte->Text().size());
            TDBGrid1->setEditActive(true);
            TDBGrid1->setSelStart(KeyCode == ui::vbKeyRight ? ende : 0);
            KeyCode = 0;
        }
        break;
    case ui::vbKeyF4:
        if (bearbeiten) {
            if (spalte && (spalte->ValueItems.Presentation == ui::dbgComboBox || spalte->ValueItems.Presentation == ui::dbgSortedComboBox))
                ui::TastenSenden(QStringLiteral("%{Down}"));
            KeyCode = 0;
        }
        break;
    case ui::vbKeyF6:
        if (bearbeiten && spalte) {
            // The cell takes the value of the row above, to be written with the row.
            const auto quelle = TDBGrid1->datenquelle();
            const qint64 zeile = TDBGrid1->zeileVonBookmark(TDBGrid1->Bookmark());
            if (quelle && zeile > 0) {
                const QString oben = text(spalte->CellValue(quelle->bookmark(zeile - 1)));
                TDBGrid1->setEditActive(true);
                QWidget* editor = TDBGrid1->ansicht()->indexWidget(TDBGrid1->ansicht()->currentIndex());
                if (auto* combo = qobject_cast<QComboBox*>(editor)) combo->setEditText(oben);
                else if (auto* le = qobject_cast<QLineEdit*>(editor)) le->setText(oben);
                update();
            }
        }
        KeyCode = 0;
        break;
    case ui::vbKeyDelete:
        if (ui::entfMitUmschalt(KeyCode, Shift)) {
            // The lock on deleting master data holds for the grid's key as for the tool.
            if (!programm().ProgrammOptionen.LoeschsperreStammdaten) zeileLoeschen();
            KeyCode = 0;
        }
        break;
    default: break;
    }
}

void OPBrieftext::werkzeug(const QString& name)
{
    // What was typed into a row is written before the window closes or goes on to another row.
    if (bearbeitet() && (name == u"Drucken" || name == u"Schließen" || name == u"Neu" || name == u"Kopieren")) bearbeitenBeenden();
    if (name == u"Drucken") {
        m_drucken = true;
        hide();
        done(QDialog::Accepted);
    } else if (name == u"Schließen") {
        m_drucken = false;
        hide();
        done(QDialog::Rejected);
    } else if (name == u"Neu") {
        if (m_art != 0) return;
        if (neueZeile(QStringLiteral("Neue Vorlage"), QString(), QString(), QString()) > 0) {
            update();
            bearbeitenBeginnen(true);
        }
    } else if (name == u"Kopieren") {
        if (m_nr < 1) return;
        QString kategorie, verfasser;
        vb::weiterBeiFehler([&] {
            db::Recordset rs = Data1->Recordset();
            // Placed anew, the row is read as stored: the row written just before is in it.
            if (const QVariant bm = TDBGrid1->Bookmark(); bm.isValid()) rs.setBookmark(bm.toByteArray());
            kategorie = text(rs.Fields(QStringLiteral("Kategorie")).Value());
            verfasser = text(rs.Fields(QStringLiteral("Verfasser")).Value());
        });
        if (neueZeile(QStringLiteral("Kopierte Vorlage"), m_vorschauRtf, kategorie, verfasser) > 0) {
            update();
            bearbeitenBeginnen(true);
        }
    } else if (name == u"Ändern") {
        if (m_nr > 0) vorlagentextBearbeiten();
    } else if (name == u"Löschen") {
        if (m_nr > 0) zeileLoeschen();
    }
}

void OPBrieftext::vorlagentextBearbeiten()
{
    // The editor starts from the text as stored now: another user may have changed it since the
    // row was shown.
    std::optional<brieftexte::Vorlagentext> vorher;
    if (m_nr > 0) vb::weiterBeiFehler([&] { vorher = brieftexte::vorlagentextLesen(mandant().Hauptdatenbank, m_nr); });
    if (vorher) {
        m_vorschauRtf = text(vorher->Text);
        rtf::inDokument(m_vorschauRtf, *m_vorschau->document());
    }
    std::optional<QString> neu;
    if (editorErsatz()) {
        neu = editorErsatz()(m_vorschauRtf);
    } else {
        QString t = m_vorschauRtf;
        if (rtf::bearbeiten(this, windowTitle(), t)) neu = t;
    }
    if (!neu || !vorher) return;
    // Written only over the text the editor started from; a text stored there meanwhile stays,
    // and the preview shows it.
    Satzschreiben ergebnis = Satzschreiben::gesperrt;
    vb::weiterBeiFehler([&] { ergebnis = brieftexte::vorlagentextSchreiben(mandant().Hauptdatenbank, m_nr, *vorher, *neu); });
    if (ergebnis == Satzschreiben::geschrieben) {
        m_vorschauRtf = *neu;
    } else {
        std::optional<brieftexte::Vorlagentext> jetzt;
        vb::weiterBeiFehler([&] { jetzt = brieftexte::vorlagentextLesen(mandant().Hauptdatenbank, m_nr); });
        if (!jetzt) return;
        m_vorschauRtf = text(jetzt->Text);
    }
    rtf::inDokument(m_vorschauRtf, *m_vorschau->document());
}

QStringList OPBrieftext::kontextmenueEintraege() const
{
    QStringList e{QStringLiteral("Vorlage ändern;Ändern"), QStringLiteral("Vorlage kopieren;Neu")};
    if (m_gebaeude) e << QStringLiteral("Gebäude-Variablen");
    if (m_wohnung) e << QStringLiteral("Wohnungs-Variablen");
    e << QString() << QStringLiteral("Zurück;Ende");
    return e;
}

void OPBrieftext::kontextmenueWahl(int wahl)
{
    if (wahl == 1) werkzeug(QStringLiteral("Ändern"));
    else if (wahl == 2) {
        // Also in the dunning mode, where the tool itself is off.
        const int art = m_art;
        m_art = 0;
        werkzeug(QStringLiteral("Kopieren"));
        m_art = art;
    } else if (wahl == 3 && (m_gebaeude || m_wohnung)) variableWaehlen(m_gebaeude);
    else if (wahl == 4 && m_gebaeude && m_wohnung) variableWaehlen(false);
}

int OPBrieftext::popup(const QString& titel, const QStringList& eintraege)
{
    // The main window's pop-up, with its pictures, as every window's. No window is given the
    // focus after it: the grid keeps it, as Qt hands it back when the menu closes.
    const auto& auswahl = gridkit::dienste().popupAuswahl;
    return auswahl ? auswahl(eintraege, true, nullptr, titel, 0, 0, -1) : 0;
}

void OPBrieftext::variableWaehlen(bool gebaeude)
{
    const QString tabelle = gebaeude ? QStringLiteral("Objekt") : QStringLiteral("Wohnung");
    QStringList felder;
    try {
        felder = brieftexte::feldnamen(mandant().Hauptdatenbank, tabelle);
    } catch (const vb::NummerFehler&) {
        return;
    }
    const int wahl = popup(tabelle + QStringLiteral("-Felder"), felder);
    if (wahl < 1 || wahl > felder.size()) return;
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(brieftexte::platzhalter(tabelle, felder[wahl - 1]));
}

// The band's tool of that key, when it is there, shown and enabled; empty otherwise.
QString OPBrieftext::werkzeugZurTaste(const QKeyEvent* k) const
{
    const toolbar::Band* mitb = m_leiste->Bands(QStringLiteral("mitb"));
    const QString name = toolbar::werkzeugZurTaste(mitb, k, true);
    const toolbar::Tool* t = name.isEmpty() ? nullptr : mitb->Tools(name);
    return t && t->Enabled ? name : QString();
}

bool OPBrieftext::event(QEvent* e)
{
    // The tools' keys go to the window before an input of the grid takes them.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (!werkzeugZurTaste(k).isEmpty()) {
            k->accept();
            return true;
        }
    }
    return QDialog::event(e);
}

void OPBrieftext::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // The grid's own keys decide there (its filter bar included).
        QWidget* fokus = focusWidget();
        if (!fokus || !TDBGrid1->isAncestorOf(fokus)) werkzeug(QStringLiteral("Schließen"));
        e->accept();
        return;
    }
    if (const QString name = werkzeugZurTaste(e); !name.isEmpty()) {
        werkzeug(name);
        return;
    }
    QDialog::keyPressEvent(e);
}

bool OPBrieftext::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_vorschau->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        QWidget* vorher = focusWidget();
        vorlagentextBearbeiten();
        if (vorher) vorher->setFocus();
        return true;
    }
    const bool panel = o == m_vorschau->viewport() || o == m_rahmen->centralWidget();
    if (panel && e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        kontextmenueWahl(popup(QString(), kontextmenueEintraege()));
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void OPBrieftext::closeEvent(QCloseEvent* e)
{
    entladen();
    QDialog::closeEvent(e);
}

void OPBrieftext::entladen()
{
    if (m_entladen) return;
    m_entladen = true;
    TDBGrid1->Update();
    zeileSchreiben();
    EinstellungSchreiben(m_schluessel, QString::number(m_nr));
    EinstellungSchreiben(m_schluessel, m_vorschauRtf, true);
    if (const QString ordner = hauptfenster::umgebung().programmVerzeichnis;
        !ordner.isEmpty() && !hauptfenster::wahr(QStringLiteral("IconFensterFixierenAktuell")))
        m_leiste->Save(ordner + kMenuDatei);
    ui::StatusText(QString());
}

}  // namespace openitems
