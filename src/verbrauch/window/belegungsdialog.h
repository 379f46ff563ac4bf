#pragma once
// What the consumption windows per tenant occupancy share: the occupancies of all buildings at
// the top (vacancies in red) with the switch that hides past ones, the start on the caller's
// occupancy, and the window's place and switch kept in the settings file.
#include <QDialog>
#include <QFont>
#include <QList>

#include "verbrauch/verbrauchswerte.h"

class QCheckBox;
class QGridLayout;
class QTableWidget;

namespace verbrauch {

class BelegungsDialog : public QDialog {
    Q_OBJECT
public:
    ~BelegungsDialog() override;
    // The caller's font, the tenant occupancy to start on and its flat.
    void Daten(const QFont& Ft, int mBelegungNr, int mWohnungNr);

    QTableWidget* belegungen() const { return TDBGrid1; }

protected:
    // abschnitt: the window's section of the settings file.
    BelegungsDialog(QWidget* parent, const QString& name, const QString& titel, const QString& symbol, const QString& abschnitt);

    // The heading and the list over the layout's first two rows; the switch is made here and
    // placed by the window.
    void belegungslisteAnlegen(QGridLayout* haupt);
    // Fills the list, makes belegungNr current (the start occupancy only in the caller's flat)
    // and then calls belegungGewechselt().
    void BelegungenLaden(int belegungNr);
    const MieterBelegung* belegung() const;

    // What the window loads before the occupancies when it is given its data.
    virtual void vorDenBelegungen() {}
    // Another occupancy is current, chosen by the user or after loading.
    virtual void belegungGewechselt() = 0;
    // Whether equal flats and buildings of neighbouring rows show as one cell.
    virtual bool gleicheZusammenfassen() const { return false; }

    void showEvent(QShowEvent* e) override;
    void done(int r) override;

    const QString m_abschnitt;
    bool m_programm = false;   // rows moved by the program call for no reaction
    QList<MieterBelegung> m_belegungen;
    QTableWidget* TDBGrid1 = nullptr;   // occupancies
    QCheckBox* BelegungenAusblenden = nullptr;

private:
    int m_startBelegung = 0, m_startWohnung = 0;
    bool m_positioniert = false;
};

} // namespace verbrauch
