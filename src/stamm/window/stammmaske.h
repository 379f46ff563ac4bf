#pragma once
// The master data window: one class for accounts, booking templates, person accounts, open
// items and the client record, one kind per window. The list of the kind's rows on the left,
// the fields of the current row on tab pages to the right, one command handler for every tool,
// key and menu entry.
#include <QList>
#include <QVariant>
#include <QWidget>
#include <functional>

#include "gridkit/suchsatz.h"
#include "platform/db/recordset.h"
#include "stamm/jahreswerte.h"
#include "stamm/modus.h"
#include "stamm/satz.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPushButton;
class QTabWidget;
class QTableWidget;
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
class Flusslayout;
class Data;
class TDBDate;
class TDBGrid;
class TDBNumber;
}

namespace stamm {

// The file chooser of the bank-code list: title, filter, start folder; the chosen path or "".
using DateiAuswahl = std::function<QString(QWidget* owner, const QString& titel, const QString& filter, const QString& ordner)>;
void setDateiAuswahl(DateiAuswahl auswahl);

// What the window opens of other subsystems' windows; src/app sets them. Unset, its tool is off.
struct Stammanbindung {
    // A new chart window for the table (Werte[i][0] labels series i, Werte[0][j] category j), the
    // key its view is stored under, whether a series choice is offered and its entries, the title;
    // shown without waiting.
    std::function<void(const QList<QList<QVariant>>& werte, const QString& speicherTitel, bool mitWertAuswahl,
                       const QString& auswahlTexte, const QString& titel)>
        grafik;
    // A new list window of list `nr` (1105 open items, 1202 dunning) for one person account,
    // shown with the focus.
    std::function<void(int nr, const QString& opKontoNr, const QString& info)> personenliste;
};

class StammMaske : public QWidget {
    Q_OBJECT
public:
    // art: 1 accounts, 3 templates, 6 person accounts, 7 open items, 107 the client record.
    explicit StammMaske(int art, QWidget* parent = nullptr);
    ~StammMaske() override;

    static void setAnbindung(Stammanbindung a);
    static const Stammanbindung& anbindung();

    int maskenArt() const { return m_modus.MaskenArt; }
    // Runs a tool by name; a missing, hidden or disabled tool does nothing.
    void befehl(const QString& tool);
    // The tool of that name in the band "mitb", nullptr when the layout has none.
    toolbar::Tool* tool(const QString& name) const;
    toolbar::ActiveBar* symbolleiste() const { return m_leiste; }
    // The band's layout file in the program folder.
    QString menudatei() const { return m_menudatei; }
    bool eingabemodus() const { return m_eingabemodus; }
    bool neueingabe() const { return m_neueingabe; }
    int wertejahr() const { return m_wertejahr; }
    // The input bound to a data field (for the focus and for tests).
    QWidget* feld(const QString& datenfeld) const;
    ui::TDBGrid* liste() const { return m_liste; }
    // The list's rows in its order: how many, the current one (-1 none), moving there, and a
    // row's key as the list shows it.
    int zeilenAnzahl() const { return int(m_lesezeichen.size()); }
    int aktuelleZeile() const;
    void zeileSetzen(int zeile);
    QString zeilenSchluessel(int zeile) const;
    // Queries the list again and stands on the row with that key (the first row without one).
    void listeErmitteln(const QVariant& schluessel = QVariant());

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    enum class Art { Text, Ganzzahl, Betrag, Prozent, Datum, Haken, Option, Auswahl };
    struct Feld {
        QString name;
        Art art;
        QWidget* w = nullptr;
        QButtonGroup* gruppe = nullptr;
        QStringList codes;
    };

    // The window's key map; true when the key was taken.
    bool taste(QKeyEvent* k);
    // The tool whose keys the key stroke is; empty for none.
    QString werkzeugZurTaste(const QKeyEvent* k) const;
    bool fensterTaste(const QKeyEvent* k) const;
    toolbar::Band* band() const;
    void symbolleisteEinrichten();
    // The status band names the input that got the focus.
    void feldHilfe(QWidget* w);
    // The focus stands in a cell of the list's filter bar.
    bool imFilter() const;
    void hervorheben(QWidget* w, bool an);
    void aufbauen();
    void seitenAufbauen();
    void reiterTippSetzen();
    QWidget* seite(const QString& titel);
    Feld& feldAnlegen(QWidget* seite, const QString& name, Art art, const QString& label, const QString& tipp,
                      const QStringList& optionen = {});
    void zahlfeldEinrichten(ui::TDBNumber* n, const QString& name, Art art);
    bool eingabeUebernehmen();
    QComboBox* kontenAuswahl(QWidget* seite, const QString& name, const QString& label, const QString& tipp);
    void kontenListeFuellen(QComboBox* combo, const QString& bedingung);
    // The buildings an account's reserve may belong to, keeping the one shown.
    void gebaeudeListeFuellen(QComboBox* combo);
    static QString automatikUStFilter();
    // The lists of the rows an account names read again after a refused save; true when the
    // choice shown names a row that is gone.
    bool bezugslistenNeuLesen();
    // A save was refused for an account or building deleted meanwhile: the list is read again
    // when the change is given up.
    bool m_listeNeuLesen = false;
    void jahresSeite(QWidget* seite, bool personen);
    void dauerSeite(QWidget* seite);
    void blzKnopf(QLineEdit* blz);

    QVariant wertLesen(const Feld& f) const;
    void wertSetzen(const Feld& f, const QVariant& v);
    const Feld* feldInfo(const QString& name) const;
    QString text(const QString& name) const;

    // Shows the current row; false when there is none or it cannot be read (gone meanwhile).
    bool anzeigen();
    void eingabeModusSetzen(bool gesperrt, bool neu);
    // The open entry holds something to save: an input differs from what it showed when the
    // change began, a schedule row was added, changed or removed, or the record is new.
    bool eingabeGeaendert() const;
    void symbolleisteAktualisieren();
    bool zeileWaehlen();
    QVariantMap aktuelleWerte() const;

    void neu();
    Ergebnis speichern(bool schliessen = false);
    // Checks and writes the open record; unless written, the edit stays open.
    Ergebnis zeileSchreiben(bool schliessen, Speicherauftrag& a);
    void aendern();
    void loeschen();
    void suchen();
    void nummerTauschen(bool nachOben);
    void abbrechen();
    void kontoblatt();
    void maskenPopup();
    void suchlisteF5();
    void drucken(bool liste);
    void grafik();
    void personenliste(int nr);
    void brief();
    void email();

    void jahreswerteAnzeigen(bool ohneNeuladen);
    void jahrWechseln(int schritt);
    void jahreswerteErzeugen();
    void dauerAnzeigen();
    void dauerZelleGeaendert(int zeile, int spalte);
    bool dauerTaste(QKeyEvent* k);
    void gridHilfeSetzen(QTableWidget* grid);
    void schriftGewechselt();
    void listenbreiteSichern();
    void optionsreihenAnpassen();
    void betraegeBerechnen(int geaendert);
    void rechenartSetzen();
    void gegenkontoGewechselt();
    void ustKontoGewechselt();
    void kontenfilterSetzen();
    void vorlagenkontenLesen(bool mitUSt);
    void spaeteraktivierung();
    void bankleitzahlWaehlen(QLineEdit* blz);

    Modus m_modus;
    QMainWindow* m_rahmen = nullptr;
    toolbar::ActiveBar* m_leiste = nullptr;
    hauptfenster::clsMenuBar* m_menuleiste = nullptr;
    QString m_menudatei;
    ui::TDBGrid* m_liste = nullptr;
    ui::Data* m_daten = nullptr;
    clsGrid* m_gridHuelle = nullptr;
    QString m_filter, m_sortFeld, m_sortRichtung;
    bool m_ersteAbfrage = true;
    bool m_listeFuellt = false;
    QTabWidget* m_tabs = nullptr;
    QLabel* m_navigation = nullptr;
    QList<Feld> m_felder;
    QList<QByteArray> m_lesezeichen;
    db::Recordset m_rs;
    bool m_textfelderBegrenzt = false;
    // What the inputs showed when the record was last shown: a save writes only what differs.
    QVariantMap m_gezeigt;
    // The record's fields as read when it was shown, to know it by when its contents move.
    QVariantMap m_gelesen;
    gridkit::SuchSatz m_suche;
    QString m_bedingung;

    // Year values (accounts, person accounts).
    QLabel* m_anzeigejahr = nullptr;
    ui::TDBNumber* m_abWert[2] = {};
    QCheckBox* m_abManuell = nullptr;
    QTableWidget* m_jahresGrid = nullptr;
    QPushButton* m_knopf[6] = {};
    QLabel* m_endsaldo = nullptr;
    Jahreswerte m_jahreswerte;
    bool m_abGeaendert = false;

    // Templates.
    QTableWidget* m_dauerGrid = nullptr;
    QList<Dauerzeile> m_dauer;
    QList<Dauerzeile> m_dauerGelesen;   // as stored when the template was shown
    bool m_dauerGeaendert = false;
    bool m_dauerFuellt = false;
    bool m_rechnet = false;
    bool m_kontenFilterLaeuft = false;

    // Open items.
    QLabel* m_opInfo[3] = {};
    bool m_opAendernErlaubt = false;

    bool m_eingabemodus = false;
    bool m_neueingabe = false;
    bool m_neuAlsKopie = false;
    bool m_schliesst = false;
    QString m_schluesselAlt;
    int m_alteVorlagenNr = 0;
    QByteArray m_gridLesezeichen;
    int m_wertejahr = 0;
    QString m_speicherfeld;
    int m_suchlisteStatus = 0;
    double m_suchlisteBreite = 30;
    // The option groups of the record pages: one row each while the window has room for that.
    QList<ui::Flusslayout*> m_optionsreihen;
    bool m_eineReihe = true;
    int m_eineReiheBreite = -1;   // the pages' least width with one row each (-1: to be read)
    QMap<QString, bool> m_toolSichtbar;
};

} // namespace stamm
