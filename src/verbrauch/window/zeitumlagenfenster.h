#pragma once
#include <optional>
#include <utility>
// The values of the time-dependent allocation keys per tenant occupancy: pick an occupancy and a
// key, see its values newest first, add a value from a date (which closes the one before),
// correct or delete values in the list.
#include "verbrauch/verbrauchsstellen.h"
#include "verbrauch/verbrauchswerte.h"
#include "verbrauch/window/belegungsdialog.h"
#include "verbrauch/zeitumlagen.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace ui {
class TDBDate;
class TDBNumber;
}

namespace verbrauch {

class ZeitUmlagen : public BelegungsDialog {
    Q_OBJECT
public:
    explicit ZeitUmlagen(QWidget* parent = nullptr);

    QTableWidget* schluessel() const { return TDBGrid3; }
    QTableWidget* werte() const { return TDBGrid2; }
    bool eingabeModus() const { return m_eingabe; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    bool gleicheZusammenfassen() const override { return true; }
    void keyPressEvent(QKeyEvent* e) override;
    void vorDenBelegungen() override { SchluesselLaden(); }
    void belegungGewechselt() override { UmlagewerteLaden(); }

private:
    void aufbauen();
    // The key list from its first row, or from the key `behalten` while it is listed.
    void SchluesselLaden(int behalten = 0);
    void UmlagewerteLaden();
    void neuerWert();
    void EingabeUmschalten(bool Eingabe);
    void speichern();
    void schluesselBearbeiten();
    void zelleGeaendert(QTableWidgetItem* item);
    void werteNachDemEditor();
    void wertLoeschen();
    void abbrechenOderSchliessen();
    int schluesselNr() const;

    bool m_eingabe = false;
    // A new value was refused: the occupancy and key lists are read again when the input is given up.
    bool m_listenLesen = false;
    // The values' list is to be read again (the cell to show: column, value's number) once no cell
    // editor is open.
    std::optional<std::pair<int, long>> m_werteLesen;
    QList<Stelle> m_schluessel;
    QList<Umlagewert> m_werte;
    QTableWidget* TDBGrid3 = nullptr;   // keys
    QTableWidget* TDBGrid2 = nullptr;   // values
    QLabel* m_werteTitel = nullptr;
    ui::TDBDate* TDBDate1 = nullptr;
    ui::TDBNumber* TDBNumber1 = nullptr;
    QPushButton* Command1[4] = {};
};

} // namespace verbrauch
