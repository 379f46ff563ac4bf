/*
 * Offers the values a field's column already holds and puts the chosen one into the input.
 * FeldwerteKopieren finds table and column, opens a read-only recordset on them and runs the modal
 * window; waehlen() stores the current row's value in m_wert and closes, and after exec() the
 * value is read back and handed to wertSchreiben, which picks the setter by the control's class.
 * The window's place is restored in the constructor and saved once, on closing or at the latest on
 * destruction.
 */
#include "gridkit/f6kopie.h"
#include "core/window/grafik.h"

#include "core/mandant.h"
#include "core/programm.h"
#include "gridkit/dienste.h"
#include "gridkit/formhilfen.h"
#include "gridkit/sortierfelder.h"
#include "platform/db/dao.h"
#include "platform/db/fehler.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/eingaben.h"
#include "platform/ui/tasten.h"
#include "platform/ui/tdbcombo.h"
#include "platform/ui/tdbgrid.h"
#include "platform/ui/textsenden.h"
#include "platform/vb/konvertierung.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace gridkit {

F6Kopie::F6Kopie(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // Must be set before FensterPosition runs below: the object name is the INI section the place
    // is stored under.
    setObjectName(QStringLiteral("F6Kopie"));
    setWindowTitle(QStringLiteral("Feldinhalt kopieren"));
    setModal(true);
    if (const QIcon icon = GrafikSymbol(QStringLiteral("Suchen32.ico")); !icon.isNull()) setWindowIcon(icon);
    Data1 = new ui::Data(this);
    Data1->hide();
    TDBGrid1 = new ui::TDBGrid(this);
    TDBGrid1->setDataSource(Data1);
    TDBGrid1->setAllowUpdate(false);
    TDBGrid1->setMarqueeStyle(3);
    TDBGrid1->setAlternatingRowStyle(!programm().ProgrammOptionen.TabellenOhneZebramuster);
    // Its one column is the list.
    TDBGrid1->setExtendRightColumn(true);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(TDBGrid1);
    // The size used when no place is stored; FensterPosition then only centres the window, since
    // Prozent is 0.
    resize(300, 260);
    FensterPosition(this, false, false, 0);

    connect(TDBGrid1, &ui::TDBGrid::DblClick, this, &F6Kopie::waehlen);
    connect(TDBGrid1, &ui::TDBGrid::KeyDown, this, [](int& KeyCode, int) {
        // acted on at the key's release
        if (KeyCode == ui::vbKeyReturn || KeyCode == ui::vbKeyEscape) KeyCode = 0;
    });
    connect(TDBGrid1, &ui::TDBGrid::KeyUp, this, [this](int& KeyCode, int) {
        if (KeyCode == ui::vbKeyReturn) {
            KeyCode = 0;
            waehlen();
        } else if (KeyCode == ui::vbKeyEscape) {
            KeyCode = 0;
            close();
        }
    });
}

F6Kopie::~F6Kopie()
{
    // Covers a window that goes without a closeEvent; m_gesichert keeps the place from being
    // written twice.
    if (!m_gesichert) FensterPosition(this, true, false, 0);
}

void F6Kopie::closeEvent(QCloseEvent* e)
{
    QCoreApplication::processEvents();
    if (!m_gesichert) FensterPosition(this, true, false, 0);
    m_gesichert = true;
    QDialog::closeEvent(e);
}

void F6Kopie::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Once laid out the list's room is known.
    QTimer::singleShot(0, this, [this] { breiteNachWerten(); });
}

void F6Kopie::breiteNachWerten()
{
    QTableView* v = TDBGrid1->ansicht();
    const QAbstractItemModel* m = v->model();
    // The call comes from a timer, so the window may already be closed again.
    if (!m || !isVisible()) return;
    const QFontMetrics masse(v->font());
    int text = 0;
    // Only the first 1000 rows are measured, which bounds the time on long lists; a wider value
    // further down does not widen the window.
    for (int z = 0; z < std::min(m->rowCount(), 1000); ++z)
        text = std::max(text, masse.horizontalAdvance(m->index(z, 0).data(Qt::DisplayRole).toString().trimmed()));
    // The cell's margins beside its text, and a little air.
    const int noetig = text + 2 * v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 2 + 6;
    const QWidget* haupt = parentWidget() ? parentWidget()->window() : nullptr;
    // The window grows by what the column lacks: 300 wide with a column of 280 and a need of 400
    // gives 420. The limit is half the main window, or 640 without one, but never less than the
    // present width.
    const int breite = std::min(width() + noetig - v->columnWidth(0), std::max(width(), haupt ? haupt->width() / 2 : 640));
    if (breite <= width()) return;
    // Taken before resize(), after which width() is already the new one.
    const int zuwachs = breite - width();
    resize(breite, height());
    // Widened about its middle, inside the main window.
    int x = this->x() - zuwachs / 2;
    // The upper bound is raised to at least the left edge, because std::clamp needs low <= high
    // and a window wider than the main one would break that.
    if (haupt) x = std::clamp(x, haupt->geometry().left(), std::max(haupt->geometry().left(), haupt->geometry().right() - frameGeometry().width()));
    move(x, this->y());
}

void F6Kopie::waehlen()
{
    try {
        db::Recordset rs = Data1->Recordset();
        // With an empty list or no current row m_wert stays invalid, which the caller takes as
        // nothing chosen.
        if (!rs.isNothing() && !rs.Bof() && !rs.Eof()) m_wert = rs.Fields(0).Value();
    } catch (const db::Fehler&) {
        m_wert = QVariant();
    }
    // Copied before close(), whose closeEvent runs pending events.
    const QVariant wert = m_wert;
    close();
    if (!m_zurueck && wert.isValid()) ui::TextSenden(vb::CStr(wert));
}

namespace {

void wertSchreiben(QWidget* s, const QVariant& wert)
{
    const QString text = vb::CStr(wert);
    // Chosen by the user as if typed, already while the input tells its change.
    auto* gebunden = dynamic_cast<ui::Gebunden*>(s);
    if (gebunden && !qobject_cast<ui::TDBCombo*>(s)) gebunden->setDataChanged(true);
    if (auto* n = qobject_cast<ui::TDBNumber*>(s)) {
        n->setValue(wert);
    } else if (auto* d = qobject_cast<ui::TDBDate*>(s)) {
        d->setValue(wert);
    } else if (auto* c = qobject_cast<ui::TDBCombo*>(s)) {
        // By its value, never by a text another row may show too; a value the list lacks shows
        // as itself.
        c->setBoundText(wert);
    } else if (auto* t = qobject_cast<ui::TDBText*>(s)) {
        t->setText(text);
    } else if (auto* e = qobject_cast<QLineEdit*>(s)) {
        e->setText(text);
    } else {
        return;
    }
    // The data control writes it with the row.
    if (gebunden) gebunden->setDataChanged(true);
}

} // namespace

// Silent at each obstacle: without a control, a recordset, a source table or a data field it
// returns before any window is built.
void FeldwerteKopieren(QWidget* Steuerelement, const db::Recordset& rs, const db::Database& datenbank)
{
    if (!Steuerelement || rs.isNothing()) return;
    QString sql;
    try {
        const QString tabelle = rs.Fields(0).SourceTable();
        const QString feld = datenfeldVon(Steuerelement);
        if (tabelle.isEmpty() || feld.isEmpty()) return;
        sql = feldwerteSQL(tabelle, feld, rs.Fields(feld).Type());
    } catch (const db::Fehler&) {
        return;
    }
    if (sql.isEmpty()) return;
    // Without the hook the active window becomes the parent, which also sets the limit and bounds
    // for the later widening.
    QWidget* eltern = dienste().hauptfenster ? dienste().hauptfenster() : QApplication::activeWindow();
    F6Kopie fenster(eltern);
    fenster.setSucheperClipboard(true);
    try {
        // A caller that passes no database gets the main database of the current client.
        db::Database d = datenbank.isNothing() ? mandant().Hauptdatenbank : datenbank;
        fenster.Data1->setRecordset(d.OpenRecordset(sql, db::dbOpenDynaset, db::dbReadOnly));
        fenster.TDBGrid1->ReBind();
    } catch (const db::Fehler&) {
        return;   // nothing shown, the field unchanged
    }
    // Set before exec(), because the column's need is measured with the view's font once the
    // window is shown.
    fenster.TDBGrid1->setFont(Steuerelement->font());
    fenster.exec();
    const QVariant wert = fenster.Wert();
    // A Null or empty value never overwrites what the field holds.
    if (wert.isValid() && !vb::CStr(wert).isEmpty()) wertSchreiben(Steuerelement, wert);
}

} // namespace gridkit
