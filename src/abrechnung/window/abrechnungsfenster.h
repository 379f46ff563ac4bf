#pragma once
// The settlement window: the annual settlement (mode 0), the budget plan (1) or the reserve
// overview (2) of one year, a tab per result with its selection and switches, printed, exported
// and posted from here. The window owns the calculation object and only shows what it computes.
#include <QColor>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "abrechnung/abrechnung.h"
#include "abrechnung/ausgabe.h"

class QAction;
class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;
class QToolBar;

namespace ui {
class FesteSpalten;
class TDBCombo;
class TDBDate;
class TDBGrid;
class TDBNumber;
class XArrayDB;
}

namespace abrechnung {

// How a result line is drawn: headings ("K…") blue italic, sums ("F…") blue and results ("T…")
// red between two lines of their colour; on the building total a row marked "G" in column 2 is
// blue whatever its line code says.
struct Zeilenstil {
    bool kursiv = false;
    QColor text;
    QColor rand;   // top and bottom lines; invalid for none
};
Zeilenstil zeilenstil(int tab, const QString& zeilenart, const QVariant& spalte2);

class Abrechnungsfenster : public QWidget {
    Q_OBJECT
public:
    explicit Abrechnungsfenster(int modus, QWidget* parent = nullptr);
    ~Abrechnungsfenster() override;

    // What other subsystems open from here; a tool without its service stays disabled.
    using OPAutomatikAufruf = std::function<void(const Buchungsauftrag& auftrag, QWidget* eltern)>;
    using PlanzahlenAufruf = std::function<void(qint32 objektNr, const ui::XArrayDB& gebaeude, int jahr, QWidget* eltern)>;
    using PositionenAufruf = std::function<void(int abrechnungsart, QWidget* eltern)>;
    static void setOPAutomatik(OPAutomatikAufruf f);
    static void setPlanzahlen(PlanzahlenAufruf f);
    static void setPositionen(PositionenAufruf f);
    struct Anbindung {
        bool opAutomatik = false, planzahlen = false, positionen = false;
    };
    static Anbindung anbindung();

    // Runs a tool by name; a hidden or disabled tool does nothing.
    void ActiveBar21_ToolClick(const QString& tool);
    QAction* tool(const QString& name) const;
    int aktuellerTab() const;
    bool karteiSymboleGross() const { return m_symboleGross; }
    Abrechnung& rechnung() { return m_a; }
    const Abrechnungsstand& stand(int tab) const { return m_stand[std::size_t(tab)]; }
    ui::TDBGrid* grid(int tab) const { return m_grid[std::size_t(tab)]; }

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The tool of the band that the key runs, when it may run now.
    QAction* werkzeugZurTaste(const QKeyEvent* k) const;
    void aufbauen();
    QWidget* seiteAufbauen(int tab);
    void laden();
    void einstellungenSpeichern();
    void spaltenSetzen(int tab, const std::vector<Spaltendef>& spalten);
    void ErgebnisLayoutSetzen(int tab);
    void breitenAnwenden(int tab);
    void gruppeEinblenden(int tab, int spalte);
    void auswahlZeigen(int tab);
    void auswahlBreiten(int tab);
    bool belegungsliste(int tab) const { return tab == 0 || (tab == 1 && m_modus != 2); }
    void AbrechnungAktualisieren(int tab);
    void alleVeraltet();
    void DruckenExportFreigeben(int tab);
    void jahrWechseln(int schritt);
    void datumVerlassen(int feld);
    void gesamtverbrauchVerlassen();
    // The date or total consumption that has the focus is taken over as leaving it does; false
    // when the total is refused (its message is on its way).
    bool eingabeUebernehmen();
    void auswahlGewechselt(int tab, int zeile);
    // What the selection of a tab has chosen, by its key (the occupancy, or the building): the
    // statement the tab shows. Invalid while nothing is chosen.
    QVariant gewaehlt(int tab) const;
    // A tool's command; `gesehen` is what the selection had chosen when the user gave it.
    void werkzeugAusfuehren(const QString& name, const QVariant& gesehen);
    void drucken();
    void exportieren();
    void Command1_Click(int i);
    void fokusZurueck();
    void KarteiSymboleSetzen();
    void AbrechnungKontextmenue();
    void tabellenMenue(int tab);
    void hilfeZeigen(QObject* o);
    Zeilenstil stilDerZeile(int tab, int zeile) const;
    QString gridTitel(int tab) const;

    int m_modus = 0;
    Abrechnung m_a;
    bool m_aktiviert = false;           // FensterAktiviert
    bool m_symboleGross = true;
    bool m_laedt = true;
    bool m_gespeichert = false;
    bool m_schliesst = false;   // closing: what was typed and not left is dropped, not taken over
    bool m_nurAmRahmen = false;   // the focused input's focus went to the frame for a click and comes back
    QToolBar* m_band = nullptr;
    QWidget* m_zeitraumRahmen = nullptr;   // C1Elastic2
    QTabWidget* m_tabs = nullptr;
    std::array<ui::TDBDate*, 2> m_datum{};
    std::array<QDate, 2> m_zeitraumAlt;   // ZeitraumAlt: each date input's value when it got the focus
    std::array<ui::TDBGrid*, 7> m_grid{};
    std::array<ui::FesteSpalten*, 7> m_fest{};   // the fixed left part of the side-by-side statements, and sideways by whole columns
    std::array<ui::XArrayDB*, 7> m_array{};
    std::array<ui::TDBCombo*, 7> m_auswahl{};
    std::array<ui::XArrayDB*, 7> m_auswahlZeilen{};   // what each selection lists
    std::array<QCheckBox*, 2> m_leerzeilen{};
    std::array<QCheckBox*, 2> m_alle{};
    std::array<QCheckBox*, 5> m_mehrhaus{};
    QCheckBox* m_belegungAus = nullptr;
    std::array<QPushButton*, 2> m_buchen{};
    std::array<bool, 2> m_auswahlNeu{};       // a period just taken over put another statement on tab 0 or 1
    std::array<bool, 2> m_buchenAussetzen{};  // the press on "Buchen" was for the statement shown before
    std::array<QComboBox*, 7> m_liste{};   // rounding (tabs 0, 1 of the plan) or sort order (tabs 5, 6)
    ui::TDBNumber* m_gesamtverbrauch = nullptr;
    double m_gesamtverbrauchAlt = 0;   // GesamtverbrauchAlt
    std::array<std::vector<Spaltendef>, 7> m_spalten;
    std::array<Abrechnungsstand, 2> m_stand;
};

} // namespace abrechnung
