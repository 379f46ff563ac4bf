#pragma once
// The data control: holds a recordset, binds controls by DataField to its current row, writes
// their changes back when the row is left (after its Validate event) and tells of every move.

#include "platform/db/recordset.h"
#include "platform/ui/gebunden.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace ui {

class RecordsetQuelle;
class Zeilenquelle;

// Actions of the Validate event.
enum DataAction : int {
    vbDataActionCancel = 0, vbDataActionMoveFirst = 1, vbDataActionMovePrevious = 2, vbDataActionMoveNext = 3,
    vbDataActionMoveLast = 4, vbDataActionAddNew = 5, vbDataActionUpdate = 6, vbDataActionDelete = 7,
    vbDataActionFind = 8, vbDataActionBookmark = 9, vbDataActionClose = 10, vbDataActionUnload = 11,
};

class Data : public QWidget, public Bindungsquelle {
    Q_OBJECT
public:
    explicit Data(QWidget* parent = nullptr);
    ~Data() override;

    db::Recordset Recordset() const { return m_rs; }
    // Takes a recordset (Set Data1.Recordset = rs): bound controls and grids show its first row.
    void setRecordset(db::Recordset rs);
    QString Caption;

    // Re-reads the recordset (Requery) and shows its first row.
    void Refresh();
    // Writes the changed bound controls into the current row without the Validate event.
    void UpdateRecord();
    // Shows the current row again in every bound control; pending changes are dropped.
    void UpdateControls();

    // Moves as the navigation buttons do: Validate first (its Action set to 0 cancels the move;
    // with Save still true the changed controls are written), then Reposition.
    bool MoveFirst();
    bool MoveLast();
    bool MoveNext();
    bool MovePrevious();
    bool setBookmark(const QByteArray& bm);
    // Before a window closes: Validate with vbDataActionUnload. False when cancelled.
    bool Schliessen();

    void binden(Gebunden* g) override;
    void loesen(Gebunden* g) override;
    // The rows for a grid bound to this control; the grid's current row moves the recordset.
    std::shared_ptr<Zeilenquelle> zeilenquelle();

signals:
    // The recordset was read again (Refresh): bound grids take its rows afresh.
    void zeilenNeu();
    void Validate(int& Action, int& Save);
    void Reposition();
    // An engine error while writing: DataErr its number; Response 0 keeps it quiet.
    void Error(int DataErr, int& Response);

private:
    bool bewegen(int action, const std::function<void()>& schritt);
    bool speichern();
    std::vector<Gebunden*> m_gebunden;
    db::Recordset m_rs;
    std::shared_ptr<RecordsetQuelle> m_quelle;
    bool m_imWechsel = false;
    std::function<void(qint64, const QByteArray&)> m_zeileGewaehlt;
};

} // namespace ui
