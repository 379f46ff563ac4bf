#pragma once
// The account sheet: accounts to choose from at the top left, the period and switches beside
// them, the bookings of the chosen account below and its four balances at the bottom. One command
// handler runs every tool, whoever asks (toolbar, key, double click, context menu).
#include <QWidget>
#include <functional>
#include <memory>

#include "gridkit/suchsatz.h"
#include "kontoblatt/kontoblatt.h"
#include "platform/db/recordset.h"
#include "platform/ui/feldverlassen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QMainWindow;
class clsGrid;
namespace hauptfenster {
class clsMenuBar;
}
namespace toolbar {
class ActiveBar;
class Band;
class Tool;
}
namespace ui {
class TDBDate;
class Data;
class TDBGrid;
class XArrayDB;
}

namespace kontoblatt {

class Kontoblatt : public QWidget {
    Q_OBJECT
public:
    explicit Kontoblatt(QWidget* parent = nullptr);
    ~Kontoblatt() override;

    // Set before the window is shown: one account of the ledger (or of the link database).
    void SuchAngaben(const QString& SuchenKonto, bool SuchQXVerbindung, int SuchenJahr);
    // Person-account mode, with or without an account.
    void OPSuchAngaben(const QString& SuchenKonto, int SuchenJahr);

    // Runs a tool of the band by name; a disabled or hidden tool does nothing.
    void befehl(const QString& tool);
    toolbar::Tool* tool(const QString& name) const;
    toolbar::Band* band() const;

    const QString& kontoNr() const { return mKontoNr; }
    const Salden& salden() const { return mSalden; }
    const QList<Zeile>& zeilen() const { return mZeilen; }
    const Abfrage& abfrage() const { return mAbfrage; }
    int zeitraumCode() const { return mZeitraum; }
    // The booking row the bookings grid stands on (index into zeilen()), -1 none.
    int aktuelleBuchung() const;
    // The shown text of one of the four balances ("AB Saldo", "Vorsaldo", "Umsatz", "Neusaldo").
    QString summenText(int spalte) const;

    // How windows this one opens are shown (the main window's child windows); without it, on their own.
    static void setFensterZeigen(std::function<void(QWidget*, const QString&)> f);

    toolbar::ActiveBar* ActiveBar21 = nullptr;   // the band "mitb" on the program's toolbar control
    ui::Data* Data1 = nullptr;
    ui::TDBGrid* TDBGrid1 = nullptr;
    ui::TDBGrid* TDBGrid2 = nullptr;
    ui::TDBGrid* TDBGrid3 = nullptr;
    ui::XArrayDB* mSummenArray = nullptr;
    QComboBox* Zeitraum = nullptr;
    ui::TDBDate* VonBisDatum[2] = {};
    QCheckBox* Monatsgruppierung = nullptr;
    QCheckBox* AktiveKonten = nullptr;
    QRadioButton* SSDBOptSet1[2] = {};
    QLabel* SortErweiterung = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void symbolleisteEinrichten();
    QMainWindow* mRahmen = nullptr;
    QWidget* C1Elastic1 = nullptr;   // the sizing panel that holds the controls
    hauptfenster::clsMenuBar* mMenuleiste = nullptr;
    void aufbauen();
    void Form_Load();
    void neuAufbau();
    void KontenlisteErmitteln();
    void KontoBuchungenErmitteln();
    void SymbolleisteFreigeben(bool Alle);
    void ZeitraumDatenSetzen(int code);
    void Zeitraum_ItemChange(int index);
    void VonBisDatum_LostFocus(int index);
    // A date typed and not left is taken over as leaving it does; false when it is refused.
    bool eingabeUebernehmen();
    void Data1_Reposition();
    void KontoblattKontextmenue();
    void SortErweiterung_MouseUp(Qt::MouseButton knopf);
    void summenZeigen();
    void buchungsgridEinrichten(const Abfrage& abfrage);
    void sortMarkeSetzen();
    void ausdrueckeSetzen(bool monatssummen, int quelle);
    void fussSummenSetzen();
    // Type-ahead in the bookings grid's current column.
    void tippsuche(int KeyAscii);
    void suchlisteF5();
    void gridSchalterSpeichern();
    bool kontenVorhanden() const;
    void summenBreitenSetzen();
    void drucken();
    void buchungOeffnen();
    void suchen();
    void exportieren();
    void belegdruck();
    int quelle() const;
    bool externeKonten() const;
    QDate datum(int index) const;
    db::Recordset buchungenRecordset() const;

    class BuchungsQuelle;
    std::shared_ptr<BuchungsQuelle> m_buchungen;
    clsGrid* Grid1NeuSortSelekt = nullptr;
    clsGrid* Grid2NeuSortSelekt = nullptr;
    // The bookings query without rows: field types for the filter bar, formats and red negatives.
    db::Recordset m_strukturRs;
    bool m_geladen = false;
    bool m_kontenLaden = false;
    bool m_layoutGeladen = false;
    bool mNeuAufbau = true;
    bool mSortGeaendert = false;
    bool mMonatsansicht = false;
    QString mLayoutName;
    QString mTipppuffer;   // the letters the type-ahead matched so far
    QString mKontenSQL, mKontenAbfrage, mKontenFilter, mBuchungenFilter;

    bool mAktiviert = false;
    bool mSchliesst = false;   // closing: a date typed and not left is dropped, not taken over
    bool mNurAmRahmen = false;   // the date's focus went to the frame for a click and comes back
    bool mOPModus = false;
    bool mQXVerbindung = false;
    bool mKontenBereichKlein = false;
    bool mErwSortierungAn = false;
    QString mKontoNr;
    QString mErwSortierung;
    QString mBuchungenSortFeld, mBuchungenSortRichtung = QStringLiteral("ASC");
    QString mKontenSortFeld, mKontenSortRichtung = QStringLiteral("ASC");
    QString mKontenBedingung;
    int mJahr = 0;
    int mZeitraum = 0;
    int mZeitraumMerken = -1;
    ui::Altwerte mAlterWert;   // each date input's text when it got the focus
    gridkit::SuchSatz mSuche;
    Abfrage mAbfrage;
    Salden mSalden;
    QList<Zeile> mZeilen;
};

} // namespace kontoblatt
