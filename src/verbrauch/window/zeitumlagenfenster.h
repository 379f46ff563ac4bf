#pragma once
// The values of the time-dependent allocation keys per tenant occupancy: pick an occupancy and a
// key, see its values newest first, add a value from a date (which closes the one before),
// correct or delete values in the list.
#include <QDialog>
#include <QFont>
#include <functional>

#include "verbrauch/verbrauchsstellen.h"
#include "verbrauch/verbrauchswerte.h"
#include "verbrauch/zeitumlagen.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace verbrauch {

class ZeitUmlagen : public QDialog {
    Q_OBJECT
public:
    explicit ZeitUmlagen(QWidget* parent = nullptr);
    ~ZeitUmlagen() override;
    // The caller's font, the tenant occupancy to start on and its flat.
    void Daten(const QFont& Ft, int mBelegungNr, int mWohnungNr);

    QTableWidget* belegungen() const { return TDBGrid1; }
    QTableWidget* schluessel() const { return TDBGrid3; }
    QTableWidget* werte() const { return TDBGrid2; }
    bool eingabeModus() const { return m_eingabe; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void aufbauen();
    void BelegungenLaden(int belegungNr);
    void SchluesselLaden();
    void UmlagewerteLaden();
    void neuerWert();
    void EingabeUmschalten(bool Eingabe);
    void speichern();
    void schluesselBearbeiten();
    void zelleGeaendert(QTableWidgetItem* item);
    void wertLoeschen();
    void abbrechenOderSchliessen();
    const MieterBelegung* belegung() const;
    int schluesselNr() const;

    int m_startBelegung = 0, m_startWohnung = 0;
    bool m_eingabe = false;
    bool m_programm = false;
    bool m_positioniert = false;
    QList<MieterBelegung> m_belegungen;
    QList<Stelle> m_schluessel;
    QList<Umlagewert> m_werte;
    QTableWidget* TDBGrid1 = nullptr;   // occupancies
    QTableWidget* TDBGrid3 = nullptr;   // keys
    QTableWidget* TDBGrid2 = nullptr;   // values
    QLabel* m_werteTitel = nullptr;
    QCheckBox* BelegungenAusblenden = nullptr;
    QDateEdit* TDBDate1 = nullptr;
    QLineEdit* TDBNumber1 = nullptr;
    QPushButton* Command1[4] = {};
};

} // namespace verbrauch
