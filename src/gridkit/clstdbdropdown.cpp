/*
 * Runs a drop-down list that serves the current cell of a grid: rows come from a read-only query,
 * and a value picked by key or search list is written into that cell. theCombo must come first, as
 * it connects the events and stores the parts of the query for a later sort; theComboResize then
 * sets the maximum width for breiteSetzen. m_gemerkt holds the cell text on opening and the list
 * row's value after a move, so DropDown_HeadClick can find the row again under the new order.
 */
#include "gridkit/clstdbdropdown.h"

#include "core/mandant.h"
#include "core/programm.h"
#include "gridkit/dienste.h"
#include "gridkit/gridprozeduren.h"
#include "gridkit/gridspalten.h"
#include "gridkit/tabellendruck.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/tasten.h"
#include "platform/ui/tdbcombo.h"
#include "platform/db/jetsql.h"
#include "platform/vb/datum.h"
#include "platform/vb/fehler.h"
#include "platform/vb/konvertierung.h"
#include "platform/vb/laufzeitfehler.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <algorithm>

QString clsTDBDropDown::ListenSQL() const
{
    return m_bedingung.isEmpty() ? m_sql : m_sql + QStringLiteral(" WHERE (") + m_bedingung + QLatin1Char(')');
}

void clsTDBDropDown::oeffnen(const QString& sql)
{
    if (!m_data || !m_dd) return;
    vb::weiterBeiFehler([&] {
        m_data->setRecordset(mandant().Hauptdatenbank.OpenRecordset(sql, db::dbOpenDynaset, db::dbReadOnly));
        m_dd->setDataSource(m_data);
    });
}

// Counts on a clone, so the list keeps its row. With bisZumEnde the clone first runs to the last
// row, because a dynaset counts just the rows visited so far. Without a recordset the earlier
// count stays.
void clsTDBDropDown::zeilenZaehlen(bool bisZumEnde)
{
    vb::weiterBeiFehler([&] {
        db::Recordset rs = m_data ? m_data->Recordset() : db::Recordset();
        if (rs.isNothing()) return;
        db::Recordset kopie = rs.Clone();
        if (bisZumEnde && !(kopie.Bof() && kopie.Eof())) kopie.MoveLast();
        m_zeilen = kopie.RecordCount();
        kopie.Close();
    });
}

// May be called again for another list; the old connections are cut first, so no handler runs
// twice per event. With a null list the handlers do nothing.
void clsTDBDropDown::theCombo(ui::Data* mRS, const QString& mSQL, QString mSortFeld, QString mSortRichtung,
                              const QString& mLayout, int mStammTabelle, const QString& mListColumn,
                              const QString& AufrufSuchVorgabe, ui::TDBGrid* mGrid, ui::TDBDropDown* mCombo)
{
    if (m_dd) disconnect(m_dd, nullptr, this, nullptr);
    m_dd = mCombo;
    m_data = mRS;
    if (!mCombo) return;
    connect(mCombo, &ui::TDBGrid::HeadClick, this, &clsTDBDropDown::DropDown_HeadClick);
    connect(mCombo, &ui::TDBGrid::KeyDown, this, &clsTDBDropDown::theComboKeyDown);
    connect(mCombo, &ui::TDBGrid::ColMove, this, [this](int, int&) { if (m_dd) m_dd->PostMsg(2); });
    // Only noted here, since one drag may raise this event many times; DropDown_Close adjusts and
    // saves once.
    connect(mCombo, &ui::TDBGrid::ColResize, this, [this](int, int&) { m_spalteGeaendert = true; });
    connect(mCombo, &ui::TDBGrid::RowResize, this, [this](int&) { layoutSpeichern(); });
    connect(mCombo, &ui::TDBGrid::PostEvent, this, [this](int n) { if (n == 2) layoutSpeichern(); });
    connect(mCombo, &ui::TDBGrid::MouseUp, this, [this](int b, int, float, float) { DropDown_MouseUp(b); });
    connect(mCombo, &ui::TDBDropDown::DropDownOpen, this, [this] {
        // Until the user moves through the list, the cell's text is the value to return to. If it
        // is empty, a sort restores nothing.
        m_gemerkt = m_grid && m_grid->spalte(m_grid->Col()) ? m_grid->spalte(m_grid->Col())->Text() : QString();
        m_spalteGeaendert = false;
    });
    connect(mCombo, &ui::TDBDropDown::RowChange, this, [this] { m_gemerkt = listenWert().toString(); });
    connect(mCombo, &ui::TDBDropDown::DropDownClose, this, &clsTDBDropDown::DropDown_Close);

    bool nichtGeladen = true;
    LayoutLaden(mCombo, mLayout, mSortFeld, mSortRichtung, nichtGeladen);
    m_sql = mSQL;
    m_bedingung = AufrufSuchVorgabe;
    if (!nichtGeladen) mCombo->HoldFields();
    oeffnen(ListenSQL() + QStringLiteral(" ORDER BY ") + mSortFeld + QLatin1Char(' ') + mSortRichtung);
    const db::Recordset rs = mRS ? mRS->Recordset() : db::Recordset();
    if (nichtGeladen) GridSpaltenEinrichten(mStammTabelle, rs, static_cast<ui::TDBGrid*>(mCombo), mSortFeld, mSortRichtung, false, false, 0);
    NegativRotSetzen(mCombo, rs);
    zeilenZaehlen(true);
    if (!mListColumn.isEmpty()) mCombo->ListField = mListColumn;
    mCombo->DesignMode = false;
    mCombo->setAlternatingRowStyle(!programm().ProgrammOptionen.TabellenOhneZebramuster);
    mCombo->setExtendRightColumn(false);
    m_sortFeld = mSortFeld;
    m_sortRichtung = mSortRichtung;
    m_layout = mLayout;
    m_liste = mStammTabelle;
    m_grid = mGrid;
}

// kappe limits a single column, m_maxBreite the whole list. With 7600 and 9500, columns of 8000
// and 1500 become 7600 and 1500; their sum of 9100 plus 350 gives 9450.
void clsTDBDropDown::breiteSetzen(double kappe)
{
    if (!m_dd) return;
    double summe = 0;
    for (int i = 0; i < m_dd->spaltenAnzahl(); ++i) {
        ui::Column* c = m_dd->spalte(i);
        if (!c->Visible()) continue;
        if (c->Width() > kappe) c->setWidth(kappe);
        summe += c->Width();
        if (summe > m_maxBreite) break;
    }
    summe += 350;
    m_dd->setWidth(std::min(summe, m_maxBreite));
}

// Takes the rows, up to the program's limit, plus two and a half row heights: 8 rows of 16 pixels
// give 10.5 * 16 = 168. Without a view the row height is taken as 16.
void clsTDBDropDown::hoeheSetzen()
{
    if (!m_dd) return;
    const int zeilen = std::min(programm().ProgrammOptionen.MaximalZeilenSuchlisten, m_zeilen);
    const int zeilenHoehe = m_dd->ansicht() ? m_dd->ansicht()->verticalHeader()->defaultSectionSize() : 16;
    m_dd->resize(m_dd->width(), int((zeilen + 2.5) * zeilenHoehe));
}

// From 10000 the list may take 9500 and a single column 7600. The font goes first because the row
// height may depend on it.
void clsTDBDropDown::theComboResize(const QFont& Ft, float mMaxControlBreite)
{
    if (!m_dd) return;
    m_maxBreite = 0.95 * double(mMaxControlBreite);
    m_dd->setFont(Ft);
    breiteSetzen(0.8 * m_maxBreite);
    hoeheSetzen();
}

void clsTDBDropDown::theComboDataRefresh(bool ActionFlag)
{
    Q_UNUSED(ActionFlag);
    if (!m_dd || !m_data) return;
    m_dd->HoldFields();
    vb::weiterBeiFehler([&] {
        m_data->Refresh();
        m_dd->setDataSource(m_data);
    });
    zeilenZaehlen(true);
    hoeheSetzen();
}

// Invalid if there is no list or no column for ListField; theComboKeyDown takes an invalid value
// as the sign that no row is current yet.
QVariant clsTDBDropDown::listenWert() const
{
    if (!m_dd) return QVariant();
    ui::Column* c = m_dd->Columns().Item(m_dd->ListField);
    return c ? c->Value() : QVariant();
}

// Writes straight into the grid's data source, at the row of its bookmark and the field of its
// current column. A negative row number writes nothing. The refresh makes the grid show a value
// that was changed past it.
void clsTDBDropDown::zelleSetzen(const QVariant& wert)
{
    if (!m_grid) return;
    if (ui::Column* c = m_grid->spalte(m_grid->Col())) {
        if (auto q = m_grid->datenquelle()) {
            const qint64 z = m_grid->zeileVonBookmark(m_grid->Bookmark());
            if (z >= 0) q->setzeWert(z, q->feldIndex(c->DataField()), wert);
        }
        m_grid->Refresh();
    }
}

// Keys dealt with here are set to 0. Down steps in only while the open list has no current value:
// it goes to the first row and puts that row's value into the cell. Otherwise the list gets the
// key.
void clsTDBDropDown::theComboKeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (!m_dd) return;
    if (KeyCode == ui::vbKeyDown) {
        if (!m_dd->IsOpen()) return;
        if (!listenWert().isValid()) {
            if (m_dd->FirstRow().isValid()) m_dd->setBookmark(m_dd->FirstRow());
            zelleSetzen(listenWert());
            KeyCode = 0;
        }
    } else if (KeyCode == ui::vbKeyF4) {
        if (m_dd->IsOpen()) m_dd->Close();
        else if (m_grid) m_dd->Open(m_grid);
        KeyCode = 0;
    } else if (KeyCode == ui::vbKeyF3 || KeyCode == ui::vbKeyF5) {
        if (!m_dd->IsOpen() && m_grid) {
            m_dd->Open(m_grid);
            QCoreApplication::processEvents();
            m_dd->Close();
            QCoreApplication::processEvents();
        }
        QString suchtext;
        const QString zelle = m_grid && m_grid->spalte(m_grid->Col()) ? m_grid->spalte(m_grid->Col())->Text() : QString();
        // F3 searches for the part left of the cursor, so Meier with the cursor at 3 gives Mei.
        // Otherwise the whole cell text goes out as preset. A non-empty zelle also implies that
        // m_grid is set.
        if (KeyCode == ui::vbKeyF3 && !zelle.isEmpty() && m_grid->SelStart() > 0) suchtext = zelle.left(m_grid->SelStart());
        QCoreApplication::processEvents();
        // Cleared only now, because the test for F3 above still needs the code.
        KeyCode = 0;
        const auto& f = gridkit::dienste().suchliste;
        if (f) {
            db::Recordset rs = m_data ? m_data->Recordset() : db::Recordset();
            gridkit::SuchlisteAufruf a;
            a.RecSet = &rs;
            a.SuchFeld = m_dd->ListField;
            a.SQLText = m_sql;
            const QFont schrift = m_dd->font();
            a.Ft = &schrift;
            a.VorgabeSuchRec = suchtext.isEmpty() ? zelle : QString();
            a.AufrufSuchVorgabe = m_bedingung;
            a.F3SuchText = suchtext;
            a.StammArt = m_liste;
            const QVariant bm = f(a);
            if (bm.isValid() && m_dd) {
                // The row must be current before listenWert reads it. Without a choice the cell
                // keeps its value.
                m_dd->setBookmark(bm);
                zelleSetzen(listenWert());
                QCoreApplication::processEvents();
            }
        }
        if (m_grid) m_grid->setFocus();
    }
}

// The flag is cleared last, so a resize raised by breiteSetzen itself does not count as one by the
// user. The cap of 0.9 leaves a widened column more room than the 0.8 in theComboResize.
void clsTDBDropDown::DropDown_Close()
{
    if (m_spalteGeaendert) {
        breiteSetzen(0.9 * m_maxBreite);
        layoutSpeichern();
    }
    m_spalteGeaendert = false;
}

void clsTDBDropDown::layoutSpeichern()
{
    if (m_dd && !m_dd->LayoutName().isEmpty()) m_dd->Layouts().Add(m_dd->LayoutName());
}

// The sorted column reverses its direction, another one takes over the present direction: from Nr
// ASC, a click on Name gives Name ASC and a second one Name DESC.
void clsTDBDropDown::DropDown_HeadClick(int ColIndex)
{
    if (!m_dd || m_dd->DesignMode) return;
    ui::Column* c = m_dd->spalte(ColIndex);
    if (!c || c->DataField().isEmpty()) return;
    db::Recordset rs = m_data ? m_data->Recordset() : db::Recordset();
    bool memo = false;
    vb::weiterBeiFehler([&] {
        memo = !rs.isNothing() && rs.Fields().contains(c->DataField()) && rs.Fields(c->DataField()).Type() == db::dbMemo;
    });
    if (memo) return;
    if (c->DataField() == m_sortFeld) m_sortRichtung = m_sortRichtung == u"ASC" ? QStringLiteral("DESC") : QStringLiteral("ASC");
    for (int i = 0; i < m_dd->spaltenAnzahl(); ++i) m_dd->spalte(i)->HeadingStyle = QStringLiteral("Heading");
    m_sortFeld = c->DataField();
    c->HeadingStyle = m_sortRichtung == u"ASC" ? QStringLiteral("Aufsteigend") : QStringLiteral("Absteigend");
    layoutSpeichern();
    m_dd->HoldFields();
    // the value of before the sort: reopening moves the list, which remembers its new row
    const QString gemerkt = m_gemerkt;
    oeffnen(ListenSQL() + QStringLiteral(" ORDER BY ") + m_sortFeld + QLatin1Char(' ') + m_sortRichtung);
    if (gemerkt.isEmpty() || !m_data) return;
    vb::weiterBeiFehler([&] {
        // Fetched again, because opening puts a new recordset into the data control while rs still
        // refers to the former one.
        rs = m_data->Recordset();
        // The remembered value is typed text: it enters the criterion only as a literal of the
        // list field's type, and text that is no such value finds nothing.
        const QVariant wert = alsFeldwert(gemerkt, rs.Fields(m_dd->ListField).Type());
        if (!wert.isValid()) return;
        rs.FindFirst(feldInKlammern(m_dd->ListField) + QStringLiteral(" = ") + db::sql::literal(wert));
        if (!rs.NoMatch()) m_dd->setBookmark(rs.Bookmark());
    });
}

// Brackets let names with blanks pass in a criterion: Name becomes [Name], Kunden.Name becomes
// Kunden.[Name]. Only the first dot separates, and a name that already holds a bracket stays as it
// is.
QString clsTDBDropDown::feldInKlammern(const QString& feld)
{
    if (feld.contains(QLatin1Char('['))) return feld;
    const int p = int(feld.indexOf(QLatin1Char('.')));
    if (p < 0) return QLatin1Char('[') + feld + QLatin1Char(']');
    return feld.left(p) + QStringLiteral(".[") + feld.mid(p + 1) + QLatin1Char(']');
}

// An invalid result means that the text is no value of this field type, and the caller then skips
// the search. For a Long field the text 12 becomes the number 12, while abc gives an invalid
// value.
QVariant clsTDBDropDown::alsFeldwert(const QString& text, int feldtyp)
{
    try {
        switch (feldtyp) {
        case db::dbText:
        case db::dbMemo:
            return text;
        case db::dbByte:
        case db::dbInteger:
        case db::dbLong:
        case db::dbSingle:
        case db::dbDouble:
            return vb::IsNumeric(text) ? QVariant(vb::CDbl(text)) : QVariant();
        case db::dbCurrency:
            return vb::IsNumeric(text) ? QVariant::fromValue(vb::CCur(text)) : QVariant();
        case db::dbDate:
            if (const auto d = vb::datumAusText(text)) return *d;
            return QVariant();
        case db::dbBoolean:
            // Not tested beforehand; if the conversion throws, the catch below turns that into an
            // invalid value.
            return vb::CBool(text);
        default:
            return QVariant();
        }
    } catch (const vb::Laufzeitfehler&) {
        return QVariant();
    }
}

// m_popupOffen blocks a second right click until the choice is dealt with. Design mode, switched
// by choice 2, keeps header clicks from sorting.
void clsTDBDropDown::DropDown_MouseUp(int Button)
{
    if (!m_dd || Button != ui::vbRightButton || m_popupOffen) return;
    m_popupOffen = true;
    QWidget* fenster = gridkit::dienste().aktivesFenster ? gridkit::dienste().aktivesFenster() : nullptr;
    const int wahl = TabellenPopup(fenster, false, true, m_dd->DesignMode ? 1 : 0, false);
    if (wahl == 1) {
        if (const auto& d = gridkit::dienste().tabellenDesigner) d(nullptr, nullptr, m_dd, m_layout);
    } else if (wahl == 2) {
        m_dd->DesignMode = !m_dd->DesignMode;
    }
    m_popupOffen = false;
}
