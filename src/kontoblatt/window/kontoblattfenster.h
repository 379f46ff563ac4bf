#pragma once
// The account sheet: accounts to choose from at the top left, the period and switches beside
// them, the bookings of the chosen account below and its four balances at the bottom. One command
// handler runs every tool, whoever asks (toolbar, key, double click, context menu).
#include <QAbstractTableModel>
#include <QWidget>
#include <functional>

#include "gridkit/suchsatz.h"
#include "kontoblatt/kontoblatt.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;
class QTableWidget;
class QToolBar;

namespace kontoblatt {

// Rows of texts and values for a read-only table view.
class ZeilenModell : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setze(const QStringList& kopf, const QList<QVariantList>& zeilen, const QList<int>& rechts = {});
    int rowCount(const QModelIndex& = {}) const override { return int(m_zeilen.size()); }
    int columnCount(const QModelIndex& = {}) const override { return int(m_kopf.size()); }
    QVariant data(const QModelIndex& i, int rolle) const override;
    QVariant headerData(int s, Qt::Orientation o, int rolle) const override;
    const QVariantList& zeile(int r) const { return m_zeilen[r]; }
private:
    QStringList m_kopf;
    QList<QVariantList> m_zeilen;
    QList<int> m_rechts;
};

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
    QAction* tool(const QString& name) const;

    const QString& kontoNr() const { return mKontoNr; }
    const Salden& salden() const { return mSalden; }
    const QList<Zeile>& zeilen() const { return mZeilen; }
    const Abfrage& abfrage() const { return mAbfrage; }
    int zeitraumCode() const { return mZeitraum; }

    // How windows this one opens are shown (the main window's child windows); without it, on their own.
    static void setFensterZeigen(std::function<void(QWidget*, const QString&)> f);

    QToolBar* mBand = nullptr;
    QTableView* TDBGrid1 = nullptr;
    QTableView* TDBGrid2 = nullptr;
    QTableWidget* TDBGrid3 = nullptr;
    QComboBox* Zeitraum = nullptr;
    QLineEdit* VonBisDatum[2] = {};
    QCheckBox* Monatsgruppierung = nullptr;
    QCheckBox* AktiveKonten = nullptr;
    QRadioButton* SSDBOptSet1[2] = {};
    QLabel* SortErweiterung = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void aufbauen();
    void Form_Load();
    void neuAufbau();
    void KontenlisteErmitteln();
    void KontoBuchungenErmitteln();
    void SymbolleisteFreigeben(bool Alle);
    void ZeitraumDatenSetzen(int code);
    void Zeitraum_ItemChange(int index);
    void VonBisDatum_LostFocus(int index);
    void Data1_Reposition();
    void KontoblattKontextmenue();
    void SortErweiterung_MouseUp(Qt::MouseButton knopf);
    void summenZeigen();
    void drucken();
    void buchungOeffnen();
    void suchen();
    void exportieren();
    void belegdruck();
    int quelle() const;
    bool externeKonten() const;
    QDate datum(int index) const;
    db::Recordset buchungenRecordset() const;

    ZeilenModell* m_konten = nullptr;
    ZeilenModell* m_buchungen = nullptr;
    bool m_geladen = false;

    bool mAktiviert = false;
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
    QString mAlterWert;
    gridkit::SuchSatz mSuche;
    Abfrage mAbfrage;
    Salden mSalden;
    QList<Zeile> mZeilen;
    QStringList mKontoNummern;
};

} // namespace kontoblatt
