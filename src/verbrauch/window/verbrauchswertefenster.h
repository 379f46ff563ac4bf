#pragma once
// Meter readings per tenant occupancy and reading period: the occupancies of all buildings at
// the top, the periods of the chosen one at the right, and the entry of one period: old and new
// reading and factor of every meter of the flat.
#include "verbrauch/verbrauchswerte.h"
#include "verbrauch/window/belegungsdialog.h"

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace ui {
class TDBDate;
}

namespace verbrauch {

class Verbrauchswerte : public BelegungsDialog {
    Q_OBJECT
public:
    explicit Verbrauchswerte(QWidget* parent = nullptr);

    QTableWidget* eingabe() const { return TDBGrid2; }
    QTableWidget* zeitraeume() const { return TDBGrid3; }
    bool aendernModus() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    void belegungGewechselt() override;

private:
    void aufbauen();
    void EingabetabelleAufbauen(bool ZeitraeumeNeuLaden);
    void ZeitraeumeLaden();
    void ZeitraumAnzeigen();
    void SpeichernFreigeben();
    void SpeichernNachfragen();
    void eingabeZeilenEntfernen(const QList<int>& zeilen);
    void zelleGeaendert(QTableWidgetItem* item);
    void speichern();
    void zeitraumLoeschen();
    void modusSetzen(bool aendern);
    const Zeitraum* zeitraum() const;
    QDate datum(int i) const;

    int m_wohnungNr = 0, m_belegungNr = 0;   // what the entry was built for
    bool m_geaendert = false;
    bool m_gezeigt = false;
    QList<Zeitraum> m_zeitraeume;
    QList<Ablesung> m_eingabe;
    QList<Periodenzeile> m_gelesen;   // the stored rows the entry was built from
    QTableWidget* TDBGrid2 = nullptr;   // entry
    QTableWidget* TDBGrid3 = nullptr;   // periods
    QCheckBox* ZaehlerAlt = nullptr;
    ui::TDBDate* TDBDate1[2] = {};
    QPushButton* EingabeModus[2] = {};
    QButtonGroup* m_modus = nullptr;
    QPushButton* Command1[2] = {};
};

} // namespace verbrauch
