/*
 * Keeps one recordset, the controls bound to its fields and the grids sharing its row source on
 * the same row. The navigation calls pass through bewegen: Validate may cancel, speichern writes
 * changed controls, the step runs, then UpdateControls refills the controls and Reposition is
 * emitted. A grid's row choice takes the same path through setBookmark. While a step runs,
 * m_imWechsel turns further moves away.
 */
#include "platform/ui/datacontrol.h"

#include "platform/db/fehler.h"
#include "platform/ui/gebunden.h"
#include "platform/meldung/meldung.h"
#include "platform/ui/recordsetquelle.h"
#include "platform/vb/fehler.h"

#include <algorithm>

namespace ui {

Data::Data(QWidget* parent) : QWidget(parent) { hide(); }

Data::~Data()
{
    // Bound controls can outlive this object, so their pointers back to it are cleared.
    for (Gebunden* g : m_gebunden) g->m_data = nullptr;
}

void Data::binden(Gebunden* g)
{
    // setRecordset calls binden while looping over m_gebunden; adding a control a second time
    // would disturb that loop.
    if (std::find(m_gebunden.begin(), m_gebunden.end(), g) == m_gebunden.end()) m_gebunden.push_back(g);
    g->m_data = this;
    if (!m_rs.isNothing() && !g->DataField().isEmpty()) {
        vb::weiterBeiFehler([&] {
            g->feldGroesseSetzen(m_rs.Fields(g->DataField()).Type() == db::dbText ? m_rs.Fields(g->DataField()).Size() : 0);
        });
    }
    UpdateControls();
}

void Data::loesen(Gebunden* g)
{
    m_gebunden.erase(std::remove(m_gebunden.begin(), m_gebunden.end(), g), m_gebunden.end());
    g->m_data = nullptr;
}

void Data::setRecordset(db::Recordset rs)
{
    m_rs = std::move(rs);
    if (m_quelle) {
        // Grids bound to this control keep their source object; it reads the new recordset.
        *m_quelle = RecordsetQuelle(m_rs);
        // The newly built source lacks the callback, so it is set again before zeilenNeu reaches
        // the grids.
        m_quelle->zeileGewaehlt = m_zeileGewaehlt;
        emit zeilenNeu();
    }
    vb::weiterBeiFehler([&] {
        // Bof and Eof together mean no rows, hence no first row to go to.
        if (!m_rs.isNothing() && !(m_rs.Bof() && m_rs.Eof())) m_rs.MoveFirst();
    });
    for (Gebunden* g : m_gebunden) binden(g);
    UpdateControls();
    emit Reposition();
}

void Data::Refresh()
{
    if (m_rs.isNothing()) return;
    m_rs.Requery();
    if (m_quelle) m_quelle->neuLesen();
    emit zeilenNeu();
    vb::weiterBeiFehler([&] {
        if (!(m_rs.Bof() && m_rs.Eof())) m_rs.MoveFirst();
    });
    UpdateControls();
    emit Reposition();
}

void Data::UpdateControls()
{
    const bool aufZeile = !m_rs.isNothing() && !m_rs.Eof() && !m_rs.Bof();
    for (Gebunden* g : m_gebunden) {
        if (g->DataField().isEmpty()) continue;
        QVariant w;
        if (aufZeile) {
            vb::weiterBeiFehler([&] {
                w = m_rs.Fields(g->DataField()).Value();
            });
        }
        g->gebundenenWertSetzen(w);
        // Cleared after the value is set, so that filling a control does not count as input to be
        // written on the next move.
        g->setDataChanged(false);
    }
}

bool Data::speichern()
{
    std::vector<Gebunden*> geaendert;
    for (Gebunden* g : m_gebunden)
        if (g->DataChanged() && !g->DataField().isEmpty()) geaendert.push_back(g);
    if (geaendert.empty() || m_rs.isNothing()) return true;
    try {
        // An edit or new row already begun is carried on; Edit is called only when none is open.
        if (m_rs.EditMode() == db::dbEditNone) m_rs.Edit();
        for (Gebunden* g : geaendert) m_rs.Fields(g->DataField()).setValue(g->gebundenerWert());
        m_rs.Update();
    } catch (const db::Fehler& f) {
        int antwort = 1;
        emit Error(f.nummer, antwort);
        if (antwort) MsgBox(f.beschreibung, vbExclamation);
        // The controls keep their values and changed flags, so a later move can try the write
        // again.
        vb::weiterBeiFehler([&] { m_rs.CancelUpdate(); });
        return false;
    }
    for (Gebunden* g : geaendert) g->setDataChanged(false);
    if (m_quelle) m_quelle->seitenVerwerfen();
    return true;
}

void Data::UpdateRecord() { speichern(); }

bool Data::bewegen(int action, const std::function<void()>& schritt)
{
    if (m_rs.isNothing() || m_imWechsel) return false;
    int a = action;
    int save = std::any_of(m_gebunden.begin(), m_gebunden.end(), [](Gebunden* g) { return g->DataChanged(); }) ? -1 : 0;
    emit Validate(a, save);
    // Of the action only the cancel value is read back; another number set by a handler does not
    // change the step.
    if (a == vbDataActionCancel) return false;
    if (save && !speichern()) return false;
    m_imWechsel = true;
    vb::weiterBeiFehler([&] {
        schritt();
    });
    m_imWechsel = false;
    UpdateControls();
    emit Reposition();
    return true;
}

bool Data::MoveFirst() { return bewegen(vbDataActionMoveFirst, [this] { m_rs.MoveFirst(); }); }
bool Data::MoveLast() { return bewegen(vbDataActionMoveLast, [this] { m_rs.MoveLast(); }); }
bool Data::MoveNext()
{
    return bewegen(vbDataActionMoveNext, [this] {
        m_rs.MoveNext();
        // With five rows, a step from the fifth reaches Eof and MoveLast returns to the fifth.
        if (m_rs.Eof()) m_rs.MoveLast();
    });
}
bool Data::MovePrevious()
{
    return bewegen(vbDataActionMovePrevious, [this] {
        m_rs.MovePrevious();
        if (m_rs.Bof()) m_rs.MoveFirst();
    });
}
bool Data::setBookmark(const QByteArray& bm)
{
    return bewegen(vbDataActionBookmark, [this, bm] { m_rs.setBookmark(bm); });
}

bool Data::Schliessen()
{
    if (m_rs.isNothing()) return true;
    int a = vbDataActionUnload;
    int save = std::any_of(m_gebunden.begin(), m_gebunden.end(), [](Gebunden* g) { return g->DataChanged(); }) ? -1 : 0;
    emit Validate(a, save);
    if (a == vbDataActionCancel) return false;
    // A failed write gives false too, like a cancel.
    return !save || speichern();
}

std::shared_ptr<Zeilenquelle> Data::zeilenquelle()
{
    if (!m_quelle) {
        m_zeileGewaehlt = [this](qint64, const QByteArray& bm) {
            // Choosing the row the recordset already stands on must not start a move, or Validate
            // and Reposition would be emitted for nothing.
            bool schonDort = false;
            vb::weiterBeiFehler([&] { schonDort = !m_rs.isNothing() && !m_rs.Eof() && !m_rs.Bof() && m_rs.Bookmark() == bm; });
            if (!schonDort) setBookmark(bm);
        };
        m_quelle = std::make_shared<RecordsetQuelle>(m_rs);
        m_quelle->zeileGewaehlt = m_zeileGewaehlt;
    }
    return m_quelle;
}

} // namespace ui
