/*
 * Keeps a bound combo's drop-down list filled from a read-only query on the main database.
 * theCombo must come first: it connects the events, sets up the columns and stores query,
 * condition and sort, from which ListenSQL and oeffnen build the list again later. theComboResize
 * follows, as it supplies the maximum width that listenbreiteSetzen needs. Reopening the list can
 * lose the chosen row, so m_gebunden carries the bound value across a new sort, while a new
 * condition or a refresh saves and restores value and text itself.
 */
#include "gridkit/clstdbcombo.h"

#include "core/fensterhilfen.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "gridkit/dienste.h"
#include "gridkit/formhilfen.h"
#include "gridkit/gridprozeduren.h"
#include "gridkit/gridspalten.h"
#include "gridkit/inhaltsbreite.h"
#include "gridkit/tabellendruck.h"
#include "platform/ui/datacontrol.h"
#include "platform/ui/tasten.h"
#include "platform/ui/tdbcombo.h"
#include "platform/ui/twips.h"
#include "platform/vb/fehler.h"

#include <QCoreApplication>
#include <algorithm>

namespace {
const QString kNichtVorhanden = QStringLiteral("<nicht vorhanden>");

// With an option value of 20, 7 rows give a list of 7 lines and 300 rows one of 20.
int listenZeilen(int zeilen) { return std::min(programm().ProgrammOptionen.MaximalZeilenSuchlisten, zeilen); }
} // namespace

// Ends before ORDER BY, which the callers append. The condition comes in as a WHERE clause, so
// m_sql must not bring one of its own; the brackets hold an OR together, as in WHERE (A = 1 OR B =
// 2).
QString clsTDBCombo::ListenSQL() const
{
    return m_bedingung.isEmpty() ? m_sql : m_sql + QStringLiteral(" WHERE (") + m_bedingung + QLatin1Char(')');
}

void clsTDBCombo::oeffnen(const QString& sql)
{
    if (!m_data || !m_combo) return;
    vb::weiterBeiFehler([&] {
        db::Recordset rs = mandant().Hauptdatenbank.OpenRecordset(sql, db::dbOpenDynaset, db::dbReadOnly);
        m_data->setRecordset(rs);
        m_combo->setRowSource(m_data);
    });
}

// Counts on a clone, so the list's own recordset keeps its position. Bof and Eof together mean an
// empty recordset, where MoveLast would fail. Without a recordset m_zeilen keeps its last value.
void clsTDBCombo::zeilenSetzen()
{
    vb::weiterBeiFehler([&] {
        const db::Recordset rs = m_data ? m_data->Recordset() : db::Recordset();
        if (!rs.isNothing()) {
            // The list size needs the exact count: read to the end once.
            db::Recordset kopie = rs.Clone();
            if (!(kopie.Bof() && kopie.Eof())) kopie.MoveLast();
            m_zeilen = kopie.RecordCount();
            kopie.Close();
        }
    });
    if (m_combo) m_combo->MaxDropDownItems = listenZeilen(m_zeilen);
}

// May be called again for another combo; with a null combo the event handlers do nothing. The
// layout is loaded before the query, because the sort variables handed to it go into ORDER BY. The
// columns are built after the query, because they need its recordset.
void clsTDBCombo::theCombo(ui::Data* mRS, const QString& mSQL, QString mSortFeld, QString mSortRichtung,
                           const QString& mLayout, int mStammTabelle, const QString& mBoundColumn,
                           const QString& mListColumn, const QString& mHilfsText, ui::TDBCombo* mCombo,
                           const QString& mUnsichtbarColumn, const QString& AufrufSuchVorgabe, bool EingabeHervorheben,
                           bool NichtVorhFlag, const QColor& NormalFarbe, const QColor& EingabeFarbe,
                           const QString& Speicherfeld)
{
    // Without this, setting up the same combo again would run each handler twice per event.
    if (m_combo) disconnect(m_combo, nullptr, this, nullptr);
    m_combo = mCombo;
    m_data = mRS;
    if (!mCombo) return;
    connect(mCombo, &ui::TDBCombo::GotFocus, this, &clsTDBCombo::Combo_GotFocus);
    connect(mCombo, &ui::TDBCombo::LostFocus, this, &clsTDBCombo::Combo_LostFocus);
    connect(mCombo, &ui::TDBCombo::ItemChange, this, [this] {
        if (m_combo) m_gebunden = m_combo->BoundText().toString();
    });
    connect(mCombo, &ui::TDBCombo::Close, this, [this] { if (m_combo) m_combo->Refresh(); });
    connect(mCombo, &ui::TDBCombo::KeyDown, this, &clsTDBCombo::Combo_KeyDown);
    connect(mCombo, &ui::TDBCombo::KeyUp, this, &clsTDBCombo::Combo_KeyUp);
    connect(mCombo, &ui::TDBCombo::NotInList, this, [this](const QString&, int&) { Combo_NotInList(); });
    connect(mCombo, &ui::TDBCombo::HeadClick, this, &clsTDBCombo::Combo_HeadClick);
    // The move does not save by itself: message 2 comes back through PostEvent, where
    // Combo_PostEvent stores the layout.
    connect(mCombo, &ui::TDBCombo::ColMove, this, [this](int, int&) { if (m_combo) m_combo->PostMsg(2); });
    connect(mCombo, &ui::TDBCombo::ColResize, this, [this](int, int&) { Combo_ColResize(); });
    connect(mCombo, &ui::TDBCombo::PostEvent, this, &clsTDBCombo::Combo_PostEvent);
    connect(mCombo, &ui::TDBCombo::MouseUp, this, [this](int b, int, float, float) { Combo_MouseUp(b); });

    m_editHoehe = mCombo->height();
    bool nichtGeladen = true;
    // nichtGeladen stays true when there is no stored layout. The columns are then built from the
    // recordset, and theComboResize fits them to their content.
    LayoutLaden(mCombo, mLayout, mSortFeld, mSortRichtung, nichtGeladen);
    m_sql = mSQL;
    m_bedingung = AufrufSuchVorgabe;
    m_markieren = NichtVorhFlag;
    m_speicherfeld = Speicherfeld;
    // Has to come before the query is bound, otherwise the new row source would replace the loaded
    // columns.
    if (!nichtGeladen) mCombo->HoldFields();
    oeffnen(ListenSQL() + QStringLiteral(" ORDER BY ") + mSortFeld + QLatin1Char(' ') + mSortRichtung);
    const db::Recordset rs = mRS ? mRS->Recordset() : db::Recordset();
    if (nichtGeladen) GridSpaltenEinrichten(mStammTabelle, rs, mCombo, mSortFeld, mSortRichtung, false, false, 0);
    m_spaltenNachInhalt = nichtGeladen;
    NegativRotSetzenCombo(mCombo, rs);
    vb::weiterBeiFehler([&] {
        db::Recordset alle = rs;
        if (!alle.isNothing()) {
            RecordsetVollstaendigLaden(alle);
            m_zeilen = alle.RecordCount();
        }
    });
    mCombo->MaxDropDownItems = listenZeilen(m_zeilen);
    if (!mBoundColumn.isEmpty()) mCombo->BoundColumn = mBoundColumn;
    if (!mListColumn.isEmpty()) mCombo->ListField = mListColumn;
    if (!mUnsichtbarColumn.isEmpty())
        if (ui::Column* c = mCombo->Columns().Item(mUnsichtbarColumn)) c->setVisible(false);
    mCombo->liste()->DesignMode = false;
    mCombo->liste()->setAlternatingRowStyle(!programm().ProgrammOptionen.TabellenOhneZebramuster);
    mCombo->liste()->setExtendRightColumn(false);
    mCombo->EnterAlsTab = false;
    mCombo->resize(mCombo->width(), m_editHoehe);
    mCombo->setEditBackColor(NormalFarbe);
    m_sortFeld = mSortFeld;
    m_sortRichtung = mSortRichtung;
    m_hilfe = mHilfsText;
    m_layout = mLayout;
    m_liste = mStammTabelle;
    m_hervorheben = EingabeHervorheben;
    m_eingabe = EingabeFarbe;
    m_normal = NormalFarbe;
}

// Works in twips. Visible columns of 1200 and 1800 make 3000, plus 350 gives 3350; a maximum of
// 9000 leaves that alone, one of 3200 cuts it to 3200. theComboResize must have run before,
// because m_maxBreite starts at 0 and would cut the width to 0.
void clsTDBCombo::listenbreiteSetzen()
{
    if (!m_combo) return;
    double summe = 0;
    auto spalten = m_combo->Columns();
    for (int i = 0; i < spalten.Count(); ++i) {
        const ui::Column& c = spalten.Item(i);
        if (!c.Visible()) continue;
        summe += c.Width();
        if (summe > m_maxBreite) break;
    }
    summe += 350;
    m_combo->DropdownWidth = std::min(summe, m_maxBreite);
}

// From a given width of 10000 twips the list may take 9000. Columns are fitted to their content
// first, since listenbreiteSetzen adds up the widths it finds.
void clsTDBCombo::theComboResize(const QFont& Ft, float mMaxControlBreite)
{
    if (!m_combo) return;
    m_maxBreite = 0.9 * double(mMaxControlBreite);
    m_editHoehe = m_combo->height();
    m_combo->setFont(Ft);
    // Columns the user never laid out show their entries whole, as far as the list may reach.
    if (m_spaltenNachInhalt) gridkit::SpaltenAufInhalt(m_combo->liste(), ui::twipsZuPixelX(m_maxBreite));
    listenbreiteSetzen();
}

void clsTDBCombo::theComboNeuSelektion(const QString& NeueSuchVorgabe)
{
    if (!m_combo) return;
    m_bedingung = NeueSuchVorgabe;
    m_combo->HoldFields();
    m_gebunden = m_combo->BoundText().toString();
    m_text = m_combo->Text();
    // Copied to locals because reopening can raise ItemChange, whose handler overwrites
    // m_gebunden.
    const QString gebunden = m_gebunden, text = m_text;
    oeffnen(ListenSQL() + QStringLiteral(" ORDER BY ") + m_sortFeld + QLatin1Char(' ') + m_sortRichtung);
    zeilenSetzen();
    if (!text.isEmpty() || !gebunden.isEmpty()) {
        // Value first, text second: the old text stays visible even if the new selection lacks the
        // value.
        m_combo->setBoundText(gebunden);
        m_combo->setText(text);
    }
    m_combo->setEditBackColor(m_normal);
}

void clsTDBCombo::theComboDataRefresh(bool ActionFlag)
{
    Q_UNUSED(ActionFlag);
    if (!m_combo || !m_data) return;
    const QVariant gebunden = m_combo->BoundText();
    const QString text = m_combo->Text();
    m_combo->HoldFields();
    const bool geaendert = m_combo->DataChanged();
    vb::weiterBeiFehler([&] {
        m_data->Refresh();
        m_combo->setRowSource(m_data);
    });
    zeilenSetzen();
    m_combo->setBoundText(gebunden);
    // Has to be read between the two setters: a valid bookmark here means the old value still has
    // its row, while setText may already move off it.
    const bool daNoch = m_combo->Bookmark().isValid();
    m_combo->setText(text);
    // A row renamed meanwhile: its old text names no row any more. The value stays, shown as its
    // row reads now.
    if (daNoch && gebunden.isValid() && !m_combo->BoundText().isValid()) m_combo->setBoundText(gebunden);
    m_combo->setDataChanged(geaendert);
}

// The save field is taken over even when empty, which turns off the save signal on Enter. Black
// counts as not given. The edit field is not recoloured here, so new colours wait for a change of
// focus.
void clsTDBCombo::theComboNeuesSpeicherfeld(const QString& Speicherfeld, const QColor& NeueFarbeNormal,
                                            const QColor& NeueFarbeEingabe, const QString& mHilfsText)
{
    m_speicherfeld = Speicherfeld;
    if (NeueFarbeNormal.isValid() && NeueFarbeNormal.rgb() != QColor(0, 0, 0).rgb()) m_normal = NeueFarbeNormal;
    if (NeueFarbeEingabe.isValid() && NeueFarbeEingabe.rgb() != QColor(0, 0, 0).rgb()) m_eingabe = NeueFarbeEingabe;
    if (!mHilfsText.trimmed().isEmpty()) m_hilfe = mHilfsText;
}

void clsTDBCombo::Combo_GotFocus()
{
    if (!m_combo) return;
    if (!m_hilfe.isEmpty()) FeldHilfeAnzeigen(m_combo, m_hilfe);
    m_gebunden = m_combo->BoundText().toString();
    if (m_hervorheben) m_combo->setEditBackColor(m_eingabe);
}

void clsTDBCombo::Combo_LostFocus()
{
    if (m_combo) m_combo->setEditBackColor(m_normal);
}

// Enter is handled only while the list is closed. Down opens the list only while no value is
// bound; otherwise the combo gets the key.
void clsTDBCombo::Combo_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (!m_combo) return;
    if (KeyCode == ui::vbKeyReturn && !m_combo->IsOpen()) {
        // The test for empty is needed because a combo without a DataField would otherwise match
        // an empty save field and send the signal.
        if (!m_speicherfeld.isEmpty() && m_speicherfeld.compare(m_combo->DataField(), Qt::CaseInsensitive) == 0) {
            KeyCode = 0;
            emit ComboSpeicherfeld();
        } else {
            KeyCode = TabulatorSenden();
        }
    } else if (KeyCode == ui::vbKeyDown && !m_combo->IsOpen() && m_combo->BoundText().toString().isEmpty()) {
        m_combo->OpenCombo();
        KeyCode = 0;
    }
}

void clsTDBCombo::Combo_KeyUp(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (!m_combo) return;
    if (m_combo->Text().trimmed().isEmpty()) m_combo->setBoundText(QString());
    if (KeyCode == ui::vbKeyF3 || KeyCode == ui::vbKeyF5) {
        suchliste(KeyCode);
        KeyCode = 0;
        return;
    }
    const bool zeichen = (KeyCode >= 65 && KeyCode <= 90) || (KeyCode >= 48 && KeyCode <= 57) || (KeyCode >= 96 && KeyCode <= 105);
    if (!zeichen || !m_markieren) return;
    const QString text = m_combo->Text();
    const int start = m_combo->SelStart();
    if (text.isEmpty() || start < 1 || !m_combo->LimitToList) return;
    // The input up to the cursor is compared with the start of the bound value: Mei with the
    // cursor at 3 fits Meier and stays unmarked, while Mex gets the mark appended.
    if (text.left(start) == m_combo->BoundText().toString().left(start)) return;
    if (text.contains(kNichtVorhanden)) return;
    const QString neu = text + QLatin1Char(' ') + kNichtVorhanden;
    m_combo->setText(neu);
    m_combo->setSelLength(neu.size());
    m_combo->setSelStart(start);
}

// F3 searches for the text left of the cursor: Meier with the cursor at 3 passes Mei. F5, or F3
// with the cursor at the start, passes the bound value as preset instead. m_text is filled for F3
// alone, to put the text back if no row is chosen.
void clsTDBCombo::suchliste(int taste)
{
    m_text.clear();
    QString suchtext;
    const QString text = m_combo->Text();
    if (taste == ui::vbKeyF3 && !text.isEmpty()) {
        if (m_combo->SelStart() > 0) suchtext = text.left(m_combo->SelStart());
        m_text = text;
    }
    if (m_combo->IsOpen()) m_combo->CloseCombo();
    const auto& f = gridkit::dienste().suchliste;
    if (!f) return;
    db::Recordset rs = m_data ? m_data->Recordset() : db::Recordset();
    gridkit::SuchlisteAufruf a;
    // The call gets addresses of locals, here and for the font, so they are valid only while it
    // runs.
    a.RecSet = &rs;
    a.SuchFeld = m_combo->BoundColumn;
    a.SQLText = m_sql;
    const QFont schrift = m_combo->parentWidget() ? m_combo->parentWidget()->font() : m_combo->font();
    a.Ft = &schrift;
    a.VorgabeSuchRec = suchtext.isEmpty() ? m_combo->BoundText().toString() : QString();
    a.AufrufSuchVorgabe = m_bedingung;
    a.F3SuchText = suchtext;
    a.StammArt = m_liste;
    const QVariant bm = f(a);
    // The combo may be destroyed while the search list is open; the QPointer is then null.
    if (!m_combo) return;
    if (bm.isValid()) m_combo->setBookmark(bm);
    else if (!m_text.isEmpty()) m_combo->setText(m_text);
    m_combo->setFocus();
}

// Forgets the value too, so a later header click does not bring the old entry back.
void clsTDBCombo::Combo_NotInList()
{
    m_gebunden.clear();
    if (m_combo && m_combo->LimitToList) m_combo->setBoundText(QString());
}

void clsTDBCombo::layoutSpeichern()
{
    if (m_combo && !m_combo->LayoutName().isEmpty()) m_combo->Layouts().Add(m_combo->LayoutName());
}

// A click on the sorted column reverses the direction, another column keeps it: from Name DESC, a
// click on Ort gives Ort DESC and a second one Ort ASC. Memo columns and columns without a field
// leave the sort alone.
void clsTDBCombo::Combo_HeadClick(int ColIndex)
{
    if (!m_combo || m_combo->liste()->DesignMode) return;
    ui::Column* c = m_combo->liste()->spalte(ColIndex);
    if (!c || c->DataField().isEmpty()) return;
    bool memo = false;
    vb::weiterBeiFehler([&] {
        const db::Recordset rs = m_data ? m_data->Recordset() : db::Recordset();
        memo = !rs.isNothing() && rs.Fields().contains(c->DataField()) && rs.Fields(c->DataField()).Type() == db::dbMemo;
    });
    if (memo) return;
    if (c->DataField() == m_sortFeld) m_sortRichtung = m_sortRichtung == u"ASC" ? QStringLiteral("DESC") : QStringLiteral("ASC");
    auto spalten = m_combo->Columns();
    for (int i = 0; i < spalten.Count(); ++i) spalten.Item(i).HeadingStyle = QStringLiteral("Heading");
    m_sortFeld = c->DataField();
    c->HeadingStyle = m_sortRichtung == u"ASC" ? QStringLiteral("Aufsteigend") : QStringLiteral("Absteigend");
    layoutSpeichern();
    m_combo->HoldFields();
    oeffnen(ListenSQL() + QStringLiteral(" ORDER BY ") + m_sortFeld + QLatin1Char(' ') + m_sortRichtung);
    if (!m_gebunden.isEmpty()) {
        m_combo->setBoundText(m_gebunden);
        QCoreApplication::processEvents();
        m_combo->OpenCombo();
    }
}

void clsTDBCombo::Combo_PostEvent(int MsgId)
{
    if (MsgId == 2) layoutSpeichern();
}

// Widths set by hand must survive the next theComboResize, so fitting to the content is switched
// off.
void clsTDBCombo::Combo_ColResize()
{
    if (!m_combo) return;
    m_spaltenNachInhalt = false;
    listenbreiteSetzen();
    layoutSpeichern();
    // The open list takes its new width; a closed one (columns laid out by the program) stays closed.
    if (!m_combo->IsOpen()) return;
    m_combo->CloseCombo();
    m_combo->OpenCombo();
}

// m_popupOffen holds off a second right click while the menu or the designer is open. In design
// mode, switched by choice 2, header clicks do not sort.
void clsTDBCombo::Combo_MouseUp(int Button)
{
    if (!m_combo || Button != ui::vbRightButton || m_popupOffen) return;
    m_popupOffen = true;
    QWidget* fenster = gridkit::dienste().aktivesFenster ? gridkit::dienste().aktivesFenster() : nullptr;
    const int wahl = TabellenPopup(fenster, false, true, m_combo->liste()->DesignMode ? 1 : 0, false);
    if (wahl == 1) {
        if (const auto& d = gridkit::dienste().tabellenDesigner) d(nullptr, m_combo, nullptr, m_layout);
        if (m_combo) {
            m_combo->CloseCombo();
            m_combo->OpenCombo();
        }
    } else if (wahl == 2) {
        m_combo->liste()->DesignMode = !m_combo->liste()->DesignMode;
        m_combo->CloseCombo();
        m_combo->OpenCombo();
    }
    m_popupOffen = false;
}
