#pragma once
// The list window: one list per window, chosen by its list number. The rows of a bound list come
// from one query that every selection of the lower panel narrows; the toolbar's commands print,
// export, search and open the row's details. One command handler runs every tool, whoever asks.

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "gridkit/suchsatz.h"
#include "listen/abfrage.h"
#include "listen/auswertung.h"
#include "listen/listenmodus.h"
#include "listen/sonderlisten.h"
#include "platform/db/recordset.h"
#include "platform/ui/feldverlassen.h"
#include "reports/druckparameter.h"

class QAction;
class QButtonGroup;
class clsGridArray;
class QCheckBox;
class QFrame;
class QGroupBox;
class QComboBox;
class QFont;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolBar;
class clsGrid;

namespace ui {
class C1Elastic;
class Data;
class SSDBData;
class TDBDate;
class TDBGrid;
class TDBNumber;
class Vx3dCheck;
class XArrayDB;
}

namespace listen {

// What the list window needs of other windows; src/app sets them. Unset: the step does nothing.
struct Listendienste {
    // Opens the booking of a journal row in a new booking window.
    std::function<void(qint32 LfdNr)> buchungOeffnen;
    // The bookings of one open item: item number, person account, account and document kind.
    std::function<void(QWidget* eltern, const QString& nr, const QString& konto, const QString& art, const QFont& schrift)>
        opVorgangsBuchungen;
    // Hands the payment list over to the bank-transfer database.
    std::function<void(QWidget* eltern, const QFont& schrift, const db::Recordset& zahlungen)> dtaExport;
    // Shows a chart window of the value table (row 0 series names, column 0 labels).
    std::function<void(const QList<QList<QVariant>>& werte, const QString& speicherTitel, bool wertauswahl,
                       const QString& wertauswahlTexte, const QString& titel)>
        grafikZeigen;
};
Listendienste& listendienste();

class StammTabellen : public QWidget {
    Q_OBJECT
public:
    explicit StammTabellen(QWidget* parent = nullptr);
    ~StammTabellen() override;

    // Before the window is shown: the list number, and for 1105 the one person account.
    void Daten(int nr);
    void DatenOPAufteilung(const QString& SuchKto, const QString& SuchOPKtoInfo);

    // Runs a tool by name; a hidden or disabled tool does nothing.
    void befehl(const QString& name);
    QAction* tool(const QString& name) const;
    QList<QAction*> tools() const;

    // Reads the list again with the selections as they stand.
    void DatenErmitteln();

    const ListenModus& modus() const { return m_modus; }
    QString statement() const { return m_sql; }
    QString bedingung() const { return m_bedingung; }
    db::Recordset liste() const;
    int zeilenAnzahl() const;
    Sortierzustand sortierung() const { return m_sort; }
    // The control's box is shown (an entry of the lower panel).
    bool gezeigt(const QWidget* steuerelement) const;

    QFrame* C1Elastic1 = nullptr;
    QGroupBox* C1Elastic2 = nullptr;
    QToolBar* ActiveBar21 = nullptr;
    ui::TDBGrid* TDBGrid1 = nullptr;
    ui::TDBGrid* TDBGrid2 = nullptr;
    ui::Data* Data1 = nullptr;
    ui::SSDBData* SSDBData1 = nullptr;
    QLabel* SortErweiterung = nullptr;
    std::array<QComboBox*, 2> Combo1{};
    QComboBox* NrSuchvorlage = nullptr;
    QLineEdit* NrVonBis = nullptr;
    QLineEdit* StartbelegNr = nullptr;
    std::array<ui::TDBDate*, 2> VonBisDatum{};
    std::array<ui::Vx3dCheck*, 2> Vx3dCheck1{};
    QCheckBox* SelektivDruck = nullptr;
    QCheckBox* SerienEmail = nullptr;
    QPushButton* Command1 = nullptr;
    ui::TDBNumber* Zahlungsfrist = nullptr;
    QTableWidget* OPAufteilung = nullptr;
    // 705: kinds of accounts (0) and kind of evaluation (1).
    std::array<QButtonGroup*, 2> SSDBOptSet1{};

    // The computed rows of 705, 706, 802 and 1104 as the array grid shows them.
    const Auswertung& auswertung() const { return m_auswertung; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void aufbauen();
    void laden();
    void auswahlEinrichten();
    void gespeicherteLesen();
    void symbolleisteAufbauen();
    void symbolleisteAktualisieren(bool alle);
    void suchvorlagenLaden();
    void zeigen(QWidget* steuerelement, bool an);
    // The selections in as many of their five columns as the panel's width holds.
    void optionenAnordnen();
    // Enter (and Tab in the computed rows) leaves the rows for the first selection.
    void zurErstenAuswahl(int& KeyCode);
    void labelSetzen(QWidget* steuerelement, const QString& tag);
    void combo1Click(int index);
    void datumVerlassen(int index);
    void nummerVerlassen(QLineEdit* feld);
    // The selection typed and not left is taken over as leaving it does; false when it is refused.
    bool eingabeUebernehmen();
    // The range message of a refused input, while the window is open.
    void bereichsfehler(QWidget* feld);
    void opAufteilungErmitteln();
    void opAufteilungBemessen();
    void opAufteilungRest(int geaendert);
    void sortErweiterungKlick(Qt::MouseButton knopf);
    void grid1Doppelklick();
    void panelKontextmenue();
    void auswahlSpeichern();

    void drucken();
    void suchen();
    void exportieren();
    void kontoblatt();
    void opBrief();
    void email();
    void f5Suche();
    void markieren(bool ein);
    void hochzaehlen();
    void mahnlauf(ReportVariablen& v);
    int zahlungsfristTage() const;
    void auswertungErmitteln();
    bool auswertungsSpaltenEinrichten();   // true when the columns were made anew
    void auswertungsFussSetzen();
    void buchen();
    void arrayDrucken(ReportVariablen& v);

    Selektion selektion() const;
    QColor vbFarbe(qint32 bgr) const;

    ListenModus m_modus;
    Sortierzustand m_sort;
    gridkit::SuchSatz m_suche;
    QString m_filterText;
    QString m_sql;
    QString m_bedingung;
    QString m_suchKto, m_suchOPKtoInfo;
    ui::Altwerte m_alterWert;   // each selection input's text when it got the focus
    bool m_aufteilungBemessen = false;   // the breakdown's columns are being set, not by hand
    std::vector<std::array<QVariant, 3>> m_opAufteilung;
    bool m_geladen = false;
    bool m_aktiviert = false;
    bool m_layoutGeladen = false;
    bool m_gridEreignis = false;
    bool m_ersteAbfrage = true;
    bool m_geschlossen = false;
    bool m_auswertungErmittelt = false;   // the computed list's last run went through
    bool m_fehlerGemeldet = false;
    clsGrid* m_grid = nullptr;
    Auswertung m_auswertung;
    Sonderliste m_sonder;
    bool m_sonderNeu = false;   // a special list was chosen: its own columns and sort
    ui::XArrayDB* m_auswertungArray = nullptr;
    int m_anteilBasis = 0;   // the width in pixels the evaluation's column shares were taken of
    clsGridArray* m_gridArray = nullptr;
    std::array<QWidget*, 2> m_optionen{};
    QHash<const QWidget*, QWidget*> m_kasten;
    // The selections' boxes in their places in five columns, row by row, and the columns they
    // stand in now.
    QList<std::pair<QWidget*, QPoint>> m_plaetze;
    int m_spalten = 5;
    QHash<const QWidget*, QLabel*> m_label;
};

} // namespace listen
