#pragma once
// Meter readings per tenant occupancy and reading period: the occupancies of all buildings at
// the top, the periods of the chosen one at the right, and the entry of one period: old and new
// reading and factor of every meter of the flat.
#include <QDialog>
#include <QFont>

#include "verbrauch/verbrauchswerte.h"

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace verbrauch {

class Verbrauchswerte : public QDialog {
    Q_OBJECT
public:
    explicit Verbrauchswerte(QWidget* parent = nullptr);
    ~Verbrauchswerte() override;
    // The caller's font, the tenant occupancy to start on and its flat.
    void Daten(const QFont& Ft, int mBelegungNr, int mWohnungNr);

    QTableWidget* belegungen() const { return TDBGrid1; }
    QTableWidget* eingabe() const { return TDBGrid2; }
    QTableWidget* zeitraeume() const { return TDBGrid3; }
    bool aendernModus() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void aufbauen();
    void MieterBelegungenLaden(int belegungNr);
    void belegungGewechselt();
    void EingabetabelleAufbauen(bool ZeitraeumeNeuLaden);
    void ZeitraeumeLaden();
    void ZeitraumAnzeigen();
    void SpeichernFreigeben();
    void SpeichernNachfragen();
    void zelleGeaendert(QTableWidgetItem* item);
    void speichern();
    void zeitraumLoeschen();
    void modusSetzen(bool aendern);
    const MieterBelegung* belegung() const;
    const Zeitraum* zeitraum() const;

    int m_startBelegung = 0, m_startWohnung = 0;
    int m_wohnungNr = 0, m_belegungNr = 0;
    bool m_geaendert = false;
    bool m_programm = false;
    bool m_positioniert = false;
    QList<MieterBelegung> m_belegungen;
    QList<Zeitraum> m_zeitraeume;
    QList<Ablesung> m_eingabe;
    QTableWidget* TDBGrid1 = nullptr;   // occupancies
    QTableWidget* TDBGrid2 = nullptr;   // entry
    QTableWidget* TDBGrid3 = nullptr;   // periods
    QCheckBox* BelegungenAusblenden = nullptr;
    QCheckBox* ZaehlerAlt = nullptr;
    QDateEdit* TDBDate1[2] = {};
    QPushButton* EingabeModus[2] = {};
    QButtonGroup* m_modus = nullptr;
    QPushButton* Command1[2] = {};
};

} // namespace verbrauch
