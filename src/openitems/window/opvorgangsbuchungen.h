#pragma once
// "Buchungsaufteilung": the bookings of one open item, read-only, in the order of entry, with
// the sums of the amount columns in the footers. Esc closes, F2 opens the calculator, a right
// click offers the print of the list.
#include <QDialog>
#include <QFont>

#include "openitems/opvorgangsbuchungen.h"

class QLabel;

namespace ui {
class Data;
class TDBGrid;
}

namespace openitems {

class OPVorgangsBuchungen : public QDialog {
    Q_OBJECT
public:
    explicit OPVorgangsBuchungen(QWidget* eltern = nullptr);
    ~OPVorgangsBuchungen() override;

    void Daten(const QString& OPSuchNr, const QString& OPSuchKonto, const QString& OPSuchKtoVorgArt, const QFont& Ft);
    const OPVorgangsAbfrage& abfrage() const { return m_abfrage; }

    ui::Data* Data1 = nullptr;
    ui::TDBGrid* TDBGrid1 = nullptr;
    QLabel* Statusband = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void laden();
    bool taste(int taste);

    OPVorgangsAbfrage m_abfrage;
    QFont m_ft;
    bool m_gesichert = false;
};

// Opens the window modally for one item, as the list window's tool "OPAufteilung" does.
void OPVorgangsBuchungenZeigen(QWidget* eltern, const QString& OPSuchNr, const QString& OPSuchKonto, const QString& OPSuchKtoVorgArt,
                               const QFont& schrift);

}  // namespace openitems
