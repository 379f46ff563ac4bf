#pragma once
// The increase assistant: a new value per flat for one periodic amount, proposed by percentage,
// amount, rent index or co-ownership shares, corrected in the grid, then written into the time
// lines or handed to the increase letter.
#include <QDialog>
#include <QFont>

#include "gebaeude/erhoehung.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ui {
class TDBDate;
class TDBNumber;
}

namespace gebaeude {

class MietAssistent : public QDialog {
    Q_OBJECT
public:
    explicit MietAssistent(QWidget* parent = nullptr);
    void Daten(const QFont& Ft, int objektNr, int wohnungNr, bool aufrufvorgabe);

    const QList<ErhoehungsZeile>& vorschlag() const { return m_zeilen; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void WertuebersichtBerechnen();
    void BetragsfeldBeschriften(bool ohneNeuberechnung);
    void summenSetzen();
    void gridFuellen();
    void zeilenFarben();
    int spaltenBedarf(int spalte) const;
    void spaltenEinpassen();
    void neuWertGeaendert(int zeile, int spalte);
    void LetzteEinstellungLesen();
    void LetzteEinstellungSpeichern();
    bool pruefen();
    void fristAnpassen();
    void zeilenLoeschen(const QList<int>& zeilen);
    void erhoehungVornehmen();
    void erhoehungsschreiben();
    ErhoehungsOptionen optionen() const;
    QDate ab() const;
    QDate frist() const;
    double prozent() const;
    vb::Currency betrag() const;

    int m_objektNr = 0;
    int m_wohnungNr = 0;
    bool m_ereignisse = false;
    bool m_fuellen = false;
    bool m_frist = false;   // re-entry guard of the deadline's adjustment
    bool m_einpassen = false;   // re-entry guard of the columns' fitting
    QList<ErhoehungsZeile> m_zeilen;
    QButtonGroup* SSDBOptSet1[4] = {};
    ui::TDBNumber* TDBNumber1[2] = {};
    ui::TDBDate* TDBDate1[2] = {};
    QPushButton* Command1[4] = {};
    QTableWidget* TDBGrid1 = nullptr;
    QLabel* m_titel = nullptr;
};

} // namespace gebaeude
