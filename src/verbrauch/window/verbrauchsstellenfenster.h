#pragma once
// The consumption points of all flats (or, in key mode, the time-dependent allocation keys):
// add, rename, classify, delete and reorder; every change is written at once.
#include <QDialog>
#include <QFont>

#include "verbrauch/verbrauchsstellen.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace verbrauch {

class Verbrauchsstellen : public QDialog {
    Q_OBJECT
public:
    explicit Verbrauchsstellen(QWidget* parent = nullptr);
    ~Verbrauchsstellen() override;
    // The caller's font, key mode (ZeitFlag) and the caller's flat.
    void Daten(const QFont& Ft, bool ZeitFlag, int mWohnungNr);

    QTableWidget* liste() const { return TDBGrid1; }
    QTableWidget* wohnungen() const { return TDBGrid2; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void aufbauen();
    void laden(int nr);
    void stelleGewechselt();
    void wohnungAnzeigen(int wohnungNr);
    // The flat list on the flat the current point has as read (unmarked for all flats).
    void wohnungMarkieren();
    void FelderFreigeben();
    // Writes what the user changed of the current point; false when a change was not written.
    bool speichern();
    void neu();
    void loeschen();
    void verschieben(bool hoch);
    void alleWohnungenGeklickt();
    void wohnungGeklickt();
    // The flat list as stored.
    void wohnungenLaden();
    int aktuelleWohnung() const;
    bool wohnungDa(int wohnungNr) const;
    const Stelle* aktuelle() const;

    bool m_zeit = false;
    int m_startWohnung = 0;
    bool m_programm = false;   // rows set by the program write nothing
    int m_zeileVorKlick = -1;  // the flat list's row when the mouse went down
    bool m_laden = false;      // the list read again makes its row current
    bool m_positioniert = false;
    bool m_kategorieGeklickt = false;   // the user chose a kind for the current point
    QList<Stelle> m_stellen;
    QTableWidget* TDBGrid1 = nullptr;
    QTableWidget* TDBGrid2 = nullptr;
    QLabel* m_wohnungTitel = nullptr;
    QLabel* m_kategorieTitel = nullptr;
    QLineEdit* TDBText1 = nullptr;
    QButtonGroup* SSDBOptSet1 = nullptr;
    QList<QWidget*> m_optionen;
    QCheckBox* Vx3dCheck1 = nullptr;
    QPushButton* Command1[5] = {};
};

} // namespace verbrauch
