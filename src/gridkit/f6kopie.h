#pragma once
// The value list of a field (F6): the values its column already holds, one to copy into the
// field. The value goes straight back to the field; the clipboard is left alone.

#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QDialog>
#include <QVariant>

namespace ui {
class Data;
class TDBGrid;
}

namespace gridkit {

class F6Kopie : public QDialog {
    Q_OBJECT
public:
    explicit F6Kopie(QWidget* parent = nullptr);
    ~F6Kopie() override;

    // True: the chosen value is kept for the caller (Wert); false: it is typed into the control
    // that has the focus once the window has closed.
    void setSucheperClipboard(bool an) { m_zurueck = an; }
    // The chosen value; Null when nothing was chosen.
    QVariant Wert() const { return m_wert; }

    ui::TDBGrid* TDBGrid1;
    ui::Data* Data1;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void waehlen();
    // Widens the window to what the listed values need (half the main window at most).
    void breiteNachWerten();
    bool m_zurueck = true;
    bool m_gesichert = false;
    QVariant m_wert;
};

// F6 in a bound input: offers the values of the control's column in the table of the
// recordset's first field and writes the chosen one into the control. Yes/No and OLE fields
// have no list; a failure while preparing shows nothing and changes nothing.
void FeldwerteKopieren(QWidget* Steuerelement, const db::Recordset& rs, const db::Database& datenbank = db::Database());

} // namespace gridkit
