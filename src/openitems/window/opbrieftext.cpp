#include "openitems/window/opbrieftext.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QSplitter>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/mandant.h"
#include "core/programm.h"
#include "gridkit/formhilfen.h"
#include "mainwindow/clsmenubar.h"
#include "mainwindow/umgebung.h"
#include "openitems/brieftexte.h"
#include "platform/db/dao.h"
#include "platform/db/database.h"
#include "platform/db/fehler.h"
#include "platform/meldung/meldung.h"
#include "platform/richtext/window/editor.h"
#include "platform/richtext/window/textdokument.h"
#include "platform/toolbar/activebar.h"
#include "platform/toolbar/werkzeugtaste.h"
#include "platform/vb/konvertierung.h"
#include "platform/vb/fehler.h"

namespace openitems {

namespace {

enum Spalte { SpalteSuchname = 0, SpalteKategorie = 1, SpalteVerfasser = 2 };
const QString kMenuDatei = QStringLiteral("MenuOPBrieftext.cb2");
const QStringList kFelder{QStringLiteral("Suchname"), QStringLiteral("Kategorie"), QStringLiteral("Verfasser")};

std::function<int(const QString&, const QStringList&)>& popupAntwort()
{
    static std::function<int(const QString&, const QStringList&)> f;
    return f;
}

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

void OPBrieftext::setPopupAntwort(std::function<int(const QString&, const QStringList&)> f)
{
    popupAntwort() = std::move(f);
}

void OPBrieftext::setEditor(std::function<std::optional<QString>(const QString&)> f)
{
    editorErsatz() = std::move(f);
}

OPBrieftext::OPBrieftext(QWidget* eltern)
    : QDialog(eltern)
{
    setObjectName(QStringLiteral("OPBrieftext"));
    setWindowTitle(QStringLiteral("Brieftexte bearbeiten"));
    setModal(true);
    // 90 per cent of the main window, centred over it, unless the stored place is wanted.
    DialogPlatzieren(this, false, 90);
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

    m_grid = new QTableWidget(0, 3, this);
    m_grid->setObjectName(QStringLiteral("TDBGrid1"));
    m_grid->setAccessibleName(QStringLiteral("Briefvorlagen"));
    m_grid->setHorizontalHeaderLabels(kFelder);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setAlternatingRowColors(!programm().ProgrammOptionen.TabellenOhneZebramuster);
    m_grid->verticalHeader()->hide();
    m_grid->installEventFilter(this);
    m_vorschau = new QTextEdit(this);
    m_vorschau->setObjectName(QStringLiteral("RichTextBox1"));
    m_vorschau->setReadOnly(true);
    m_vorschau->setFocusPolicy(Qt::NoFocus);
    m_vorschau->setToolTip(QStringLiteral("Aktueller Text als Vorschau (Ändern per Doppelklick)"));
    m_vorschau->viewport()->installEventFilter(this);
    m_vorschau->setContextMenuPolicy(Qt::NoContextMenu);
    auto* panel = new QSplitter(Qt::Vertical, this);
    panel->setObjectName(QStringLiteral("C1Elastic1"));
    panel->addWidget(m_grid);
    panel->addWidget(m_vorschau);
    panel->setStretchFactor(0, 1);
    panel->setStretchFactor(1, 2);
    m_rahmen->setCentralWidget(panel);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_rahmen, 1);
    m_leiste->RecalcLayout();

    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int zeile, int, int vorher, int) {
        if (zeile != vorher && m_grid->editTriggers() != QAbstractItemView::NoEditTriggers) {
            m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
            m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        }
        zeileGewaehlt();
    });
    connect(m_grid, &QTableWidget::cellChanged, this, &OPBrieftext::zeileSchreiben);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { werkzeug(QStringLiteral("Ändern")); });
    // Enter in a column before the last goes on to the next; in the last it ends the row's editing.
    connect(m_grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
        if (hint == QAbstractItemDelegate::RevertModelCache) {
            // Esc in the cell: the typing is dropped and the row is browsed again.
            m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
            m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
            return;
        }
        const int spalte = m_grid->currentColumn();
        if (spalte < SpalteVerfasser) {
            m_grid->setCurrentCell(m_grid->currentRow(), spalte + 1);
            m_grid->editItem(m_grid->currentItem());
        } else {
            m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
            m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
            m_grid->setCurrentCell(m_grid->currentRow(), SpalteSuchname);
            m_grid->setFocus();
        }
    });
}

OPBrieftext::~OPBrieftext() = default;

void OPBrieftext::Daten(const QFont& Ft, int Art)
{
    m_schrift = Ft;
    m_art = Art;
    m_schluessel = brieftexte::einstellungsschluessel(Art);
    m_nr = EinstellungLesen(m_schluessel, QStringLiteral("0")).toInt();
    listeLesen();
    if (m_art == 1) {
        try {
            if (brieftexte::mahntexteVervollstaendigen(mandant().Hauptdatenbank) > 0) listeLesen();
        } catch (const vb::NummerFehler&) {
            // Rows that could not be added come again at the next opening.
        }
    }
    m_grid->setFont(m_schrift);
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
    m_lesen = true;
    m_grid->setRowCount(0);
    QString sql = brieftexte::listenSQL(m_art, QString(), QStringLiteral("Nr"), QStringLiteral("ASC"));
    db::Recordset rs;
    try {
        rs = mandant().Hauptdatenbank.OpenRecordset(sql, db::dbOpenDynaset);
    } catch (const db::Fehler& f) {
        ui::MsgBox(QStringLiteral("Fehler bei der Datenermittlung!\r\rFehler: %1\rBeschreibung: %2").arg(f.nummer).arg(f.beschreibung));
        try {
            rs = mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT * FROM Briefvorlagen ORDER BY Nr ASC"), db::dbOpenDynaset);
        } catch (const vb::NummerFehler&) {
            // The list stays empty.
        }
    }
    if (rs) {
        for (; !rs.Eof(); rs.MoveNext()) {
            const int z = m_grid->rowCount();
            m_grid->insertRow(z);
            for (int s = 0; s < kFelder.size(); ++s) {
                auto* item = new QTableWidgetItem(text(rs.Fields(kFelder[s]).Value()));
                if (s == 0) item->setData(Qt::UserRole, rs.Fields(QStringLiteral("Nr")).Value().toInt());
                m_grid->setItem(z, s, item);
            }
        }
        rs.Close();
    }
    spaltenbreiten();
    m_lesen = false;
}

void OPBrieftext::spaltenbreiten()
{
    const int breite = m_grid->viewport()->width();
    m_grid->setColumnWidth(SpalteSuchname, breite / 2);
    m_grid->setColumnWidth(SpalteKategorie, breite / 5);
    m_grid->setColumnWidth(SpalteVerfasser, breite / 10);
}

void OPBrieftext::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    spaltenbreiten();
}

void OPBrieftext::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    spaltenbreiten();
    if (m_aktiviert) return;
    m_aktiviert = true;
    if (m_grid->rowCount() > 0) {
        int zeile = -1;
        for (int z = 0; z < m_grid->rowCount() && m_nr > 0 && zeile < 0; ++z)
            if (m_grid->item(z, 0)->data(Qt::UserRole).toInt() == m_nr) zeile = z;
        const bool vergessen = m_nr > 0 && zeile < 0;
        m_grid->setCurrentCell(qMax(zeile, 0), SpalteSuchname);
        zeileGewaehlt();
        // A stored template that no longer exists: the first row is shown, the number is forgotten.
        if (vergessen) m_nr = 0;
    }
    m_grid->setFocus();
}

void OPBrieftext::zeileGewaehlt()
{
    if (!m_aktiviert || m_lesen) return;
    const int z = m_grid->currentRow();
    if (z < 0 || z >= m_grid->rowCount()) return;
    m_nr = m_grid->item(z, 0)->data(Qt::UserRole).toInt();
    m_vorschauRtf.clear();
    try {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT [Text] FROM Briefvorlagen WHERE Nr = %1").arg(m_nr),
                                                                  db::dbOpenSnapshot);
        if (!rs.Eof()) m_vorschauRtf = text(rs.Fields(0).Value());
        rs.Close();
    } catch (const vb::NummerFehler&) {
        // A row that cannot be read shows an empty preview.
    }
    rtf::inDokument(m_vorschauRtf, *m_vorschau->document());
}

void OPBrieftext::zeileSchreiben(int zeile, int spalte)
{
    if (m_lesen || zeile < 0) return;
    const int nr = m_grid->item(zeile, 0) ? m_grid->item(zeile, 0)->data(Qt::UserRole).toInt() : 0;
    if (nr <= 0 || !m_grid->item(zeile, spalte)) return;
    try {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT * FROM Briefvorlagen WHERE Nr = %1").arg(nr),
                                                                  db::dbOpenDynaset);
        if (!rs.Eof()) {
            rs.Edit();
            const QString t = m_grid->item(zeile, spalte)->text();
            rs.Fields(kFelder[spalte]).setValue(t.isEmpty() ? QVariant() : QVariant(t));
            rs.Update();
        }
        rs.Close();
    } catch (const vb::NummerFehler&) {
        // The row stays as the database left it.
    }
}

int OPBrieftext::neueZeile(const QString& suchname, const QString& rtfText, const QString& kategorie, const QString& verfasser)
{
    int nr = 0;
    try {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT * FROM Briefvorlagen"), db::dbOpenDynaset);
        rs.AddNew();
        rs.Fields(QStringLiteral("Suchname")).setValue(suchname);
        if (!rtfText.isEmpty()) rs.Fields(QStringLiteral("Text")).setValue(rtfText);
        if (!kategorie.isEmpty()) rs.Fields(QStringLiteral("Kategorie")).setValue(kategorie);
        if (!verfasser.isEmpty()) rs.Fields(QStringLiteral("Verfasser")).setValue(verfasser);
        rs.Update();
        rs.setBookmark(rs.LastModified());
        nr = rs.Fields(QStringLiteral("Nr")).Value().toInt();
        rs.Close();
    } catch (const vb::NummerFehler&) {
        return 0;
    }
    listeLesen();
    for (int z = 0; z < m_grid->rowCount(); ++z)
        if (m_grid->item(z, 0)->data(Qt::UserRole).toInt() == nr) m_grid->setCurrentCell(z, SpalteSuchname);
    zeileGewaehlt();
    return nr;
}

void OPBrieftext::bearbeitenBeginnen()
{
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_grid->setCurrentCell(m_grid->currentRow(), SpalteSuchname);
    m_grid->setFocus();
    m_grid->editItem(m_grid->currentItem());
}

void OPBrieftext::werkzeug(const QString& name)
{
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
        if (neueZeile(QStringLiteral("Neue Vorlage"), QString(), QString(), QString()) > 0) bearbeitenBeginnen();
    } else if (name == u"Kopieren") {
        if (m_nr < 1) return;
        const int z = m_grid->currentRow();
        const QString kategorie = z >= 0 ? m_grid->item(z, SpalteKategorie)->text() : QString();
        const QString verfasser = z >= 0 ? m_grid->item(z, SpalteVerfasser)->text() : QString();
        if (neueZeile(QStringLiteral("Kopierte Vorlage"), m_vorschauRtf, kategorie, verfasser) > 0) bearbeitenBeginnen();
    } else if (name == u"Ändern") {
        if (m_nr > 0) vorlagentextBearbeiten();
    } else if (name == u"Löschen") {
        if (m_nr <= 0) return;
        try {
            mandant().Hauptdatenbank.Execute(QStringLiteral("DELETE FROM Briefvorlagen WHERE Nr = %1").arg(m_nr), db::dbFailOnError);
        } catch (const vb::NummerFehler&) {
            return;
        }
        const int z = m_grid->currentRow();
        listeLesen();
        if (m_grid->rowCount() == 0) {
            m_nr = 0;
            m_vorschauRtf.clear();
            m_vorschau->clear();
        } else {
            m_grid->setCurrentCell(qMin(z, m_grid->rowCount() - 1), SpalteSuchname);
            zeileGewaehlt();
        }
    }
}

void OPBrieftext::vorlagentextBearbeiten()
{
    std::optional<QString> neu;
    if (editorErsatz()) {
        neu = editorErsatz()(m_vorschauRtf);
    } else {
        QString t = m_vorschauRtf;
        if (rtf::bearbeiten(this, windowTitle(), t)) neu = t;
    }
    if (!neu || m_nr <= 0) return;
    try {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(QStringLiteral("SELECT * FROM Briefvorlagen WHERE Nr = %1").arg(m_nr),
                                                                  db::dbOpenDynaset);
        if (!rs.Eof()) {
            rs.Edit();
            rs.Fields(QStringLiteral("Text")).setValue(*neu);
            rs.Update();
        }
        rs.Close();
    } catch (const vb::NummerFehler&) {
        return;
    }
    m_vorschauRtf = *neu;
    rtf::inDokument(m_vorschauRtf, *m_vorschau->document());
}

QStringList OPBrieftext::kontextmenueEintraege() const
{
    QStringList e{QStringLiteral("Vorlage ändern"), QStringLiteral("Vorlage kopieren")};
    if (m_gebaeude) e << QStringLiteral("Gebäude-Variablen");
    if (m_wohnung) e << QStringLiteral("Wohnungs-Variablen");
    e << QString() << QStringLiteral("Zurück");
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
    if (popupAntwort()) return popupAntwort()(titel, eintraege);
    QMenu m(this);
    if (!titel.isEmpty()) m.addSection(titel);
    QList<QAction*> aktionen;
    for (const QString& e : eintraege) aktionen << (e.isEmpty() ? m.addSeparator() : m.addAction(e));
    QAction* a = m.exec(QCursor::pos());
    return a ? int(aktionen.indexOf(a)) + 1 : 0;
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
    if (e->key() == Qt::Key_Escape && focusWidget() != m_grid) {
        werkzeug(QStringLiteral("Schließen"));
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
    if (o == m_vorschau->viewport() && e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        kontextmenueWahl(popup(QString(), kontextmenueEintraege()));
        return true;
    }
    if (o == m_grid && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool bearbeiten = m_grid->editTriggers() != QAbstractItemView::NoEditTriggers;
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !bearbeiten && m_grid->currentRow() >= 0) {
            bearbeitenBeginnen();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            werkzeug(QStringLiteral("Schließen"));
            return true;
        }
        if (k->key() == Qt::Key_F6) {
            const int z = m_grid->currentRow();
            if (bearbeiten && z > 0) m_grid->item(z, m_grid->currentColumn())->setText(m_grid->item(z - 1, m_grid->currentColumn())->text());
            return true;
        }
        if (k->key() == Qt::Key_Delete && (k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            // The key deletes as the grid does, also in the dunning mode: the text comes back empty.
            werkzeug(QStringLiteral("Löschen"));
            return true;
        }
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
    EinstellungSchreiben(m_schluessel, QString::number(m_nr));
    EinstellungSchreiben(m_schluessel, m_vorschauRtf, true);
    if (const QString ordner = hauptfenster::umgebung().programmVerzeichnis;
        !ordner.isEmpty() && !hauptfenster::wahr(QStringLiteral("IconFensterFixierenAktuell")))
        m_leiste->Save(ordner + kMenuDatei);
}

}  // namespace openitems
