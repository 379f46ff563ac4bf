#pragma once
// "OP-Angaben": the open-item part of one booking (building, flat, person account, house
// operation, new item or payment, item number and dates). It writes nothing to the client; the
// booking window takes the values back after "OK".
#include <QDate>
#include <QDialog>
#include <QFont>
#include <QVariant>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace ui {
class TDBDate;
}

namespace buchung {

// The nine values handed in and back; Null is an invalid QVariant.
struct OPAngabenWerte {
    QVariant ObjektNr, WohnungNr, OPKontoNr, OPVorgangsNr, OPVorgangsDatum, OPFaelligDatum, OPHausVorgang, OPZahlungsArt,
        OPVorgangsNrIntern;
};

// The house-operation codes in the order of their options; the first four are the tenants'.
extern const char* const kHausVorgaenge[7];

class BuchungOPAngaben : public QDialog {
    Q_OBJECT
public:
    explicit BuchungOPAngaben(QWidget* parent = nullptr);
    ~BuchungOPAngaben() override;

    // neu: a new booking (only items with a rest are offered); bearbeiten: the values may be
    // changed, else they are only shown. `belegdatum` is the default of a new item's date.
    void Daten(const QFont& Ft, const OPAngabenWerte& werte, bool NeuFlag, bool EditFlag, const QDate& belegdatum = QDate());
    // True only after "OK"; then `werte` holds the result.
    bool Rueckwerte(OPAngabenWerte& werte) const;

    QRadioButton* Option1[2] = {};
    QComboBox* TDBCombo1[4] = {};   // building, flat, person account, item number
    ui::TDBDate* TDBDate1[2] = {};  // item date, due date
    QButtonGroup* SSDBOptSet1[2] = {};
    QCheckBox* OPVorBelegung = nullptr;
    QPushButton* Command1[2] = {};  // 0 "Abbruch"/"Schließen", 1 "OK"

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void laden();
    void felderFreigeben();
    void eingabenPruefen();
    void personenkontenLaden();
    void opVorgaengeLaden(bool beimLaden = false);
    void optionGeklickt(int gruppe);
    void mitOhneGeklickt();
    QVariant listenWert(int i) const;
    void listenWertSetzen(int i, const QVariant& wert);
    int hausVorgang() const;
    // The date a date field shows, typed or set; invalid when it holds none.
    QDate datum(int i) const;
    int zahlungsArt() const;

    QFont m_ft;
    OPAngabenWerte m_werte;
    bool m_neu = false;
    bool m_bearbeiten = false;
    bool m_bestaetigt = false;
    bool m_bereit = false;
    bool m_wohnungWechsel = false;
    int m_optionAlt[2] = {0, 0};
    QDate m_belegdatum;
};

} // namespace buchung
