#pragma once
// A control bound by its DataField to a column of the data control's current row.

#include <QString>
#include <QVariant>

namespace ui {

class Gebunden;

// What a control is bound to (the data control).
class Bindungsquelle {
public:
    virtual ~Bindungsquelle() = default;
    virtual void binden(Gebunden* g) = 0;
    virtual void loesen(Gebunden* g) = 0;
};

class Gebunden {
public:
    virtual ~Gebunden();
    QString DataField() const { return m_dataField; }
    void setDataField(const QString& f) { m_dataField = f; }
    // True once the user changed the value since it was last set from the row.
    bool DataChanged() const { return m_dataChanged; }
    void setDataChanged(bool an) { m_dataChanged = an; }
    // The bound value: Null is an invalid QVariant.
    virtual QVariant gebundenerWert() const = 0;
    // Sets the value from the row; does not count as a change by the user.
    virtual void gebundenenWertSetzen(const QVariant& wert) = 0;
    void setDataSource(Bindungsquelle* data);
    Bindungsquelle* DataSource() const { return m_data; }
    // Size of the bound text field, set by the data control when it binds (0 unknown).
    virtual void feldGroesseSetzen(int groesse) { Q_UNUSED(groesse); }
private:
    friend class Data;
    QString m_dataField;
    bool m_dataChanged = false;
    Bindungsquelle* m_data = nullptr;
};

} // namespace ui
