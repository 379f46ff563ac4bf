#pragma once
// The building window: the buildings and their flats at the left; at the right the overview of
// the current building, its records and letters, and the flat with its time lines and letters.
#include <QWidget>
#include <functional>

#include "gebaeude/uebersicht.h"
#include "gridkit/suchsatz.h"

class QDialog;

class QAction;
class QButtonGroup;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QSplitter;
class QTableView;
class QTableWidget;
class QMainWindow;
class QToolBar;

class clsGrid;

namespace ui {
class Data;
class TDBGrid;
class TDBNumber;
}

namespace toolbar {
class ActiveBar;
class Tool;
} // namespace toolbar
namespace hauptfenster {
class clsMenuBar;
} // namespace hauptfenster

namespace gebaeude {

class Gebaeude : public QWidget {
    Q_OBJECT
public:
    // An input of the building or flat record (the tables of inputs are the window's own).
    struct Feld;

    explicit Gebaeude(QWidget* parent = nullptr);
    ~Gebaeude() override;

    // Runs a tool of the band by name; a disabled or hidden tool does nothing.
    void befehl(const QString& tool);
    // The band's tool, and the button of it the band shows (none for a hidden tool).
    toolbar::Tool* werkzeug(const QString& name) const;
    QAction* tool(const QString& name) const;
    toolbar::ActiveBar* symbolleiste() const { return m_leiste; }
    int aktuelleObjektNr() const { return m_objektNr; }
    int aktuelleWohnungNr() const { return m_wohnungNr; }

    // The time-line grid of kind 2 to 9 and its change button.
    QTableWidget* zeitlinienGrid(int datenart) const { return m_linie[datenart]; }
    QPushButton* wechselKnopf(int datenart) const { return m_wechsel[datenart]; }

    // Opens the change of occupancy (tests replace the modal show).
    static void setDialogAusfuehren(std::function<int(QDialog*)> f);
    // The chart window of the account sheet shows the amounts of the flats (table, the caption
    // under which it keeps its look, the chart title). Without it the tool "Grafik" stays off.
    static std::function<void(const Grafiktabelle&, const QString&, const QString&)>& grafikAnzeigen();
    // The automatic open-item postings for a building (parent, font, Objekt.Nr). Without it the
    // tool "OPBuchen" stays off.
    static std::function<void(QWidget*, const QFont&, qint32)>& opAutomatik();
    // The windows of the consumption values, each shown modally: the consumption points (parent,
    // font, key mode, flat), the meter readings and the time-dependent values (parent, font,
    // tenant occupancy, flat). Without one its button and tool stay off.
    struct Verbrauchsfenster {
        std::function<void(QWidget*, const QFont&, bool, int)> verbrauchsstellen;
        std::function<void(QWidget*, const QFont&, int, int)> verbrauchswerte;
        std::function<void(QWidget*, const QFont&, int, int)> zeitUmlagen;
    };
    static Verbrauchsfenster& verbrauchsfenster();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    bool event(QEvent* e) override;

private:
    void aufbauen();
    void symbolleisteEinrichten();
    // The tool whose key this is, or an empty name.
    QString werkzeugZurTaste(const QKeyEvent* k) const;
    QWidget* zeitlinienSeite(std::initializer_list<int> arten);
    void listeLaden(int liste, int positionieren);
    int aktuelleNr(int liste) const;
    QString listenFeld(int liste, const QString& feld) const;
    int zeilen(int liste) const;
    void zeileZeigen(int liste);
    void behalten(int liste, int nr);
    void namensbreiteSetzen(int liste);
    bool eingabeAbgelehnt() const;
    void GebaeudelisteLaden(int positionieren = 0);
    void WohnungslisteLaden(int positionieren = 0);
    void gebaeudeGewechselt();
    void wohnungGewechselt();
    void UebersichtLaden();
    void ZeitlinienLaden();
    void historieLaden();
    void felderLaden();
    void eingabeAnlegen(QWidget* seite, QFormLayout* form, const Feld& f, const QString& tabelle, QList<QWidget*>& liste);
    void optionenAnlegen(QWidget* seite, QFormLayout* form, const QString& name, const QString& titel, const QString& tipp,
                         const QList<std::pair<QString, QString>>& optionen);
    QVariant feldWert(QWidget* w) const;
    void feldSpeichern(QWidget* feld);
    void prozentPartner(ui::TDBNumber* n);
    bool eingabeUebernehmen();
    void offenePostenBearbeiten();
    void neu();
    void loeschen();
    void wechsel(int datenart);
    void erhoehen();
    void gebaeudeBrief();
    void historieLoeschen(QTableWidget* grid);
    void briefZeigen(QTableWidget* grid);
    void adressenLaden();
    void wohnungsBrief();
    void Kontextmenue();
    void KarteiSymboleSetzen();
    void tabellenMenue(QTableWidget* grid);
    void buchstabensuche(QTableWidget* grid, QChar zeichen);
    void ZusatzwerteLaden();
    void definitionGeaendert(int grid, int zeile);
    void wertGeaendert(int grid, int zeile);
    // The definitions of the rows, each after its question.
    void definitionenLoeschen(int grid, const QList<int>& zeilen);
    void EingabefelderFreigeben();
    void VerbrauchsstellenLaden();
    void VerbrauchswerteLaden();
    void ZeitschluesselLaden();
    void mieterVerbrauchLaden();
    void verbrauchsfensterOeffnen(int index);
    void suchen();
    void sucheAus();
    void suchlisteF5();
    int gewaehlteMieterBelegung() const;
    bool wohnungsSeite() const;
    void drucken(bool einzeln);

    int m_objektNr = 0;
    int m_wohnungNr = 0;
    bool m_laden = false;
    bool m_aktiviert = false;            // shown once: splitter moves are kept from then on
    bool m_zellLaengen = false;          // the extra values' text cells know their fields' sizes
    QSplitter* m_teiler[2] = {};   // list column | pages, and buildings over flats
    bool m_karteiSymboleGross = true;   // settings key "KarteiSymboleGroß"
    QMainWindow* m_rahmen = nullptr;            // hosts the tool band
    toolbar::ActiveBar* m_leiste = nullptr;
    hauptfenster::clsMenuBar* m_menuleiste = nullptr;
    // The building list (0, TDBGrid1 over Data1) and the flat list (1, TDBGrid2 over Data2).
    ui::Data* m_daten[2] = {};
    ui::TDBGrid* m_liste[2] = {};
    ui::TDBGrid* TDBGrid1 = nullptr;
    ui::TDBGrid* TDBGrid2 = nullptr;
    struct ListenZustand {
        QString sortFeld, sortRichtung = QStringLiteral("ASC"), filter;
        clsGrid* huelle = nullptr;
        QList<QByteArray> lesezeichen;   // the rows in the list's order
        QList<int> nummern;              // their Nr
        QList<int> bleiben;              // rows made or renamed under the filter, kept in the list
        int nameFolgt = 0;               // the name's width follows the list: 1 not yet set, else the width set
    };
    ListenZustand m_zustand[2] = {{QStringLiteral("GebäudeNr")}, {QStringLiteral("WohnungNr")}};
    QTabWidget* C1Tab1 = nullptr;
    QTabWidget* C1Tab2[3] = {};
    QTableWidget* m_uebersicht[2] = {};   // grids 0 and 1
    QTableWidget* m_offenePosten = nullptr;   // grid 20
    QTableWidget* m_schluessel = nullptr;     // grid 21
    QTableView* m_schluesselNamen = nullptr;  // its fixed first column
    QTableWidget* m_linie[10] = {};           // grids 2 to 9
    QPushButton* m_wechsel[10] = {};
    QTableWidget* m_historieGebaeude = nullptr;   // grid 19
    QTableWidget* m_historieWohnung = nullptr;    // grid 18
    QTableWidget* m_zusatz[4] = {};               // grids 12 to 15
    QTableWidget* m_adressen = nullptr;           // grid 22
    QPushButton* m_adressBrief = nullptr;         // under grid 22
    QPushButton* m_zeigen[2] = {};                // under grids 18 and 19
    QButtonGroup* m_briefAn = nullptr;
    QPushButton* m_briefKnopf = nullptr;
    QList<QWidget*> m_gebaeudeFelder;
    bool m_partner = false;
    QList<QWidget*> m_wohnungsFelder;
    ui::TDBNumber* m_mieteProQm = nullptr;       // "Miete / m²", shown only
    QPushButton* m_erhoehenKnopf = nullptr;      // Command1(1)
    QPushButton* m_opKnopf = nullptr;            // Command1(20)
    QTableWidget* m_zeitwerte = nullptr;          // grid 10
    QTableWidget* m_verbrauchsstellen = nullptr;  // grid 16
    QTableWidget* m_verbrauchswerte = nullptr;    // grid 17
    QTableWidget* m_mieterVerbrauch = nullptr;    // grid 23
    QLabel* m_verbrauchswerteTitel = nullptr;
    QPushButton* m_verbrauchKnopf[3] = {};        // buttons 10, 16, 17
    gridkit::SuchSatz m_wohnungSuche;             // the search over the flat list
    QString m_wohnungBedingung;                   // the flat list's whole condition
    QString m_suchpuffer;                         // type-ahead of the letter lists, shared by them
};

} // namespace gebaeude
