#pragma once
// The window of the automatic open-item postings ("Automatische OP-Buchungen"): posting kind,
// building, flat, period and kind of item chosen above, the default values of the bookings in
// the frame, the proposals in the grid, "Buchen" posts them. In settlement mode (after
// AbrgDaten) kind, period, building and flat are fixed and the window closes after posting.
#include <QDialog>
#include <QFont>
#include <vector>

#include "platform/ui/feldverlassen.h"
#include "openitems/opautomatik.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QGroupBox;
class QLabel;

namespace openitems {

class OPAutomatikFenster : public QDialog {
    Q_OBJECT
public:
    explicit OPAutomatikFenster(QWidget* eltern = nullptr);
    ~OPAutomatikFenster() override;

    void Daten(const QFont& Ft, qint32 AktGebaeude);
    void AbrgDaten(const std::vector<AbrgZeile>& pAbrg, qint32 pAktWohnung, const QDate& pBuchungstag, int ArtderAbrechnung);

    const OPAutomatik& logik() const { return m_a; }

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;

private:
    void Form_Load();
    void Form_Activate();
    void eingabenLesen();
    void eingabenZeigen();
    void BuchungenErmitteln(bool SpeichernVorher);
    void gridFuellen();
    void spaltenbreitenSetzen();
    int spaltenBreite() const;   // the room of the columns, a scroll bar's kept free
    // The window above the main window's status band, where the reason for a grey "Buchen" stands.
    void ueberDemStatusband();
    void spaltenEinpassen();
    void BuchenFreigeben();
    void Command1_Click(int Index);
    void zelleGeaendert(int zeile, int spalte);
    void zeilenLoeschen(const QList<int>& zeilen);
    void still(QComboBox* c, int zeile);
    // The account search list for field i (0 to 2) or, with zeile >= 0, the grid cell of column 3 + i.
    void kontoSuchliste(int i, int zeile = -1);
    bool nimmtFokus(int spalte) const;      // a grid column the cursor may stand in
    bool hatKontoKnopf(int spalte) const;   // an account column whose button opens the search list

    OPAutomatik m_a;
    QFont m_ft;
    bool m_geladen = false;
    bool m_aktiviert = false;
    bool m_fuellen = false;
    bool m_spaltenGesetzt = false;
    bool m_spaltenSetzend = false;
    bool m_spaltenVomBenutzer = false;
    bool m_platziert = false;   // placed again once framed
    // The press on "Buchen" left a changed default value and brought new proposals: its click
    // shows them and posts nothing.
    bool m_buchenAussetzen = false;
    ui::Altwerte m_alterText;   // each input's text when it got the focus

    QRadioButton* Option1[2]{};
    QComboBox* TDBCombo1[3]{};
    QButtonGroup* SSDBOptSet1 = nullptr;
    QRadioButton* m_arten[7]{};
    QGroupBox* C1Elastic2 = nullptr;
    QLineEdit* TDBNumber1 = nullptr;
    QLineEdit* TDBText1[4]{};
    QLabel* m_vorgabeTitel[4]{};
    QTableWidget* TDBGrid1 = nullptr;
    QPushButton* Command1[2]{};
    std::vector<qint32> m_gebaeudeNr, m_wohnungNr, m_wohnungObjekt;
};

// Opens the window modally for a building (-1: none preselected), as the booking window's
// tool "OP" and the building window do.
void OPAutomatikZeigen(QWidget* eltern, const QFont& schrift, qint32 gebaeude);
// Opens it for the results of a settlement statement (ArtderAbrechnung 0 owners, 1 tenants).
void OPAutomatikAbrechnungZeigen(QWidget* eltern, const QFont& schrift, qint32 gebaeude, const std::vector<AbrgZeile>& zeilen,
                                 qint32 wohnung, const QDate& buchungstag, int ArtderAbrechnung);

}  // namespace openitems
