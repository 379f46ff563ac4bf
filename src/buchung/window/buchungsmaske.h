#pragma once
// The booking window: the journal of the period above, the entry of one booking below, the
// balances of both accounts beside it. One command handler runs every tool, whoever asks.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "buchung/betraege.h"
#include "buchung/salden.h"
#include "buchung/schreiben.h"
#include "gridkit/suchsatz.h"
#include "platform/db/recordset.h"
#include "platform/vb/currency.h"
#include "posting/buchungssatz.h"

class QBoxLayout;
class QGridLayout;
class QHBoxLayout;
class QGroupBox;
class QLabel;
class QMainWindow;
class QPushButton;
class QScrollArea;
class QTableWidget;
class clsGrid;
class clsTDBCombo;

namespace hauptfenster {
class clsMenuBar;
}
namespace toolbar {
class ActiveBar;
class Band;
class Tool;
}
namespace ui {
class Data;
class SSDBData;
class SSDBOptSet;
class TDBCombo;
class TDBDate;
class TDBGrid;
class TDBNumber;
class Vx3dCheck;
class XArrayDB;
}

namespace buchung {

class Saldentabelle;

class Buchungsmaske : public QWidget {
    Q_OBJECT
public:
    explicit Buchungsmaske(QWidget* parent = nullptr);
    ~Buchungsmaske() override;

    // The booking to show when the window is first activated: the period becomes the whole
    // fiscal year. Below 1: none. Set before the window is shown.
    void Daten(qint32 suchLfdNr);

    // Runs a tool by name; a missing, hidden or disabled tool does nothing.
    void befehl(const QString& tool);
    bool eingabemodus() const { return m_eingabemodus; }
    bool neueingabe() const { return m_neueingabe; }
    // The tool of that name in band "mitb"; nullptr when the layout has none.
    toolbar::Tool* tool(const QString& name) const;
    toolbar::ActiveBar* symbolleiste() const { return m_leiste; }
    // The band's layout file in the program folder.
    QString menudatei() const { return m_menudatei; }
    ui::TDBGrid* journal() const { return m_grid; }
    // The LfdNr of the journal row the grid stands on; 0 without one.
    qint32 aktuelleLfdNr() const;
    // Reads the journal of the window's period again and stands on the row with that LfdNr (the
    // row that was current when 0), else on the row sonst; when neither is there, a negative
    // positionieren stands on the last row.
    void buchungenLaden(qint32 positionieren = 0, qint32 sonst = 0);
    // The LfdNr of the row after the current one, else of the one before; -1 without one.
    qint32 nachbarLfdNr() const;
    const gridkit::SuchSatz& suche() const { return m_suche; }
    // The condition of the journal query after WHERE: period, search, filter.
    QString journalBedingung() const;
    // The journal query last run.
    QString journalSQL() const { return m_journalSQL; }
    // The balances of the Ausgangskonto (0), the Gegenkonto (1) or both (-1).
    void kontensaldenAnzeigen(int seite = -1);
    // The captions of the side options by "EAFormat" and "EASeitentausch"; with `mitAuswahl` the
    // option storing the current row's side is chosen again.
    void eaBeschriftungSetzen(bool mitAuswahl);
    // The window's context menu (right mouse button on its panels).
    void kontextmenueZeigen();

    // The automatic open-item postings (parent, font, building; -1 none), set by src/app.
    // Unset, the tool "OP" stays off.
    using OPAutomatikAufruf = std::function<void(QWidget* eltern, const QFont& schrift, qint32 gebaeude)>;
    static void setOPAutomatik(OPAutomatikAufruf f);
    static bool opAutomatikVerbunden();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    void aufbauen();
    void felderAufbauen(QWidget* panel);
    // The input columns of the fields at least as wide as a date and a reversal's amount need.
    void eingabespaltenBemessen();
    // The least and largest amounts of the journal, for the room of the amount inputs.
    void journalBetraegeLesen();
    void symbolleisteEinrichten();
    void ersteAktivierung();
    void spaeteraktivierung();
    // The account lists read again, the entry keeping what it shows.
    void kontenlistenNeuLesen();
    void aktuelleZeileZeigen();
    toolbar::Band* band() const;
    // The visible tool whose keys the key stroke is; empty for none.
    QString werkzeugZurTaste(const QKeyEvent* k) const;
    bool funktionstaste(QKeyEvent* e);
    // Notes a key going down with the Shift, Ctrl and Alt held then.
    void tasteGedrueckt(const QKeyEvent* e);
    bool imFilter() const;
    void feldHilfe(QWidget* w, const QString& text = QString());
    void hervorheben(QWidget* w, bool an);

    // Tools and navigation bar after the rows changed; `alle` makes every tool usable (closing).
    void maskenzustandAktualisieren(bool alle);
    void eingabemodusSetzen(bool anzeige, bool neu);
    // The row the data control stands on is shown in the fields.
    void zeileAnzeigen();
    void neueBuchung();
    void speichern();
    void aendern();
    void korrektur();
    void schliessen();
    void suchen();
    void belegdruck();
    void optionen();
    void opAngaben();
    void opAutomatik();
    void felderAusZeile(const db::Recordset& rs);
    void felderLeeren();
    BuchungsSatz satzAusFeldern() const;
    void betraegeAnzeigen(const Betraege& b);
    Betraege betraegeAusFeldern() const;
    void betragGeaendert(int feld);
    void betragsfelderFreigeben();
    void kontoGewechselt(int seite);
    void ustKontoGewechselt();
    void kontenblattAnzeigen();
    void saldenLeeren(bool mitBuchung);
    void seitenTaste(int taste);
    void datumGewechselt();
    // The templates: inserting the one of VorlageNr, the choice of a booking text, opening
    // the account fields again.
    void vorlageEinsetzen();
    void vorlageTextGewaehlt();
    void vorlagentextZeigen(int nr, const QString& text);
    void kontenfelderFreigeben();
    void vorlageSpeichern();
    void belegkreisGewechselt();
    void beleghochListeFuellen();
    void beleghochAuffrischen();
    void belegnummernFuellen();
    void zeitraumGewechselt();
    int rechenart() const;
    bool ausgabe() const;
    // The account number of a combo (its bound value), empty when none.
    QString kontoNr(int i) const;
    // Shows an account in a combo: bound to the number, "KontoNr Bezeichnung" as text.
    void kontoSetzen(int i, const QString& nr);
    void suchlistenInitialisieren();
    void suchlistenbreitenSetzen();
    void listenbreiteSetzen(ui::TDBCombo* c);
    // How the lower half is arranged for its room: the fields beside the choosers above the
    // balances; the choosers in a row above the fields beside the balances; the fields beside the
    // choosers one above the other, the balances in a row below.
    enum class Anordnung { Breit, Oben, Schmal };
    // The balance grids get the room their figures need beyond six digits from what the entry
    // fields have beyond their minimum, in a window `breite` pixels wide.
    void saldenraumGeben(int breite);
    // The widest arrangement of the lower half its room holds.
    void unterteilAnordnen(int breite);
    // Three whole rows of the journal in view: measured once the window has laid itself out.
    void dreiZeilenHalten();
    void dreiZeilenMessen();
    int unterteilbreite() const;
    void anordnen(Anordnung a);
    // The least width of the lower half: that of its narrowest arrangement.
    int schmalsteUnterteilbreite() const;
    struct Teilbreiten;
    Teilbreiten teilbreiten() const;
    void freieBuchungUmschalten();
    // "Ändern" and "Korrektur" as the current row allows: a correction booking (the corrected one
    // and its reversal) is not changed and, with "Belegorientiert", not reversed again.
    void korrektursperreSetzen();
    void vorlagenSuchlisteZeigen();
    void journalSuchliste();
    // The journal rows of the window's query as a recordset (for search, lists and print).
    db::Recordset journalRecordset(qint32 lfdNr = 0) const;
    void zeileSuchen(qint32 lfdNr);
    void gebaeudeListeLaden();
    // The building and flat lists read again, each combo keeping what it shows and binds.
    void ortslistenNeuLesen();
    QVariant gebaeudeWert() const;
    QVariant wohnungWert() const;
    // The input with the focus takes what was typed; false when it refuses it.
    bool eingabeUebernehmen();

    // Controls, by the names the system gives them.
    QMainWindow* m_rahmen = nullptr;
    toolbar::ActiveBar* m_leiste = nullptr;
    hauptfenster::clsMenuBar* m_menuleiste = nullptr;
    QString m_menudatei;
    QWidget* m_elastic = nullptr;
    QGroupBox* m_panel[4] = {};
    ui::Data* m_data = nullptr;
    ui::TDBGrid* m_grid = nullptr;
    clsGrid* m_gridHuelle = nullptr;
    ui::SSDBData* m_navigation = nullptr;
    ui::TDBCombo* m_zeitraum = nullptr;
    ui::TDBCombo* m_beleghoch = nullptr;
    std::unique_ptr<ui::XArrayDB> m_beleghochListe;
    ui::TDBCombo* m_gebaeude = nullptr;
    ui::TDBCombo* m_wohnung = nullptr;
    ui::Data* m_gebaeudeListe = nullptr;
    ui::Data* m_wohnungListe = nullptr;
    ui::TDBDate* m_datum = nullptr;
    QGridLayout* m_felderRaster = nullptr;
    ui::TDBCombo* m_belegNummer = nullptr;
    std::unique_ptr<ui::XArrayDB> m_belegNummerListe;
    ui::TDBCombo* m_vorlage[2] = {};
    ui::Data* m_vorlageListe[2] = {};
    clsTDBCombo* m_vorlageCombos[2] = {};
    ui::SSDBOptSet* m_ea = nullptr;
    ui::SSDBOptSet* m_rechenart = nullptr;
    ui::TDBCombo* m_konto[3] = {};
    ui::Data* m_kontoListe[3] = {};
    clsTDBCombo* m_kontoCombos[2] = {};
    QLabel* m_ustProzent = nullptr;
    ui::TDBNumber* m_betrag[3] = {};
    ui::Vx3dCheck* m_freieBuchung = nullptr;
    ui::Vx3dCheck* m_ruecklage = nullptr;
    QPushButton* m_opKnopf = nullptr;
    QGroupBox* m_kontoRahmen[2] = {};
    Saldentabelle* m_saldo[2] = {};
    QWidget* m_felder = nullptr;      // the entry fields left of the choosers and balances
    QWidget* m_unterhalb = nullptr;   // below the record bar: choosers, fields and balances
    QScrollArea* m_unterFlaeche = nullptr;  // that part, scrolling up and down where it is short of height
    bool m_dreiZeilenAusstehend = false;
    QHBoxLayout* m_unten = nullptr;   // the fields beside the choosers (and the balances, where they fit)
    QLayout* m_rechts = nullptr;      // right of the fields: the choosers, and the balances where they fit
    QBoxLayout* m_auswahl = nullptr;  // period and number circle, side by side or one above the other
    QHBoxLayout* m_saldenReihe = nullptr;  // the two balance grids
    Anordnung m_anordnung = Anordnung::Breit;   // the lower half's arrangement

    // Window state.
    bool m_bereit = false;           // the first activation has begun
    bool m_zurueckOhneTaste = false; // back from another window, no key pressed here since
    // The last key that went down here, not counting Shift, Ctrl and Alt themselves, with the
    // modifiers held as it did, until it is let go: a function key acts when it is let go, and by
    // then Ctrl may be up.
    int m_gedrueckteTaste = 0;
    Qt::KeyboardModifiers m_gedrueckteMod;
    bool m_eingabemodus = false;
    bool m_neueingabe = false;
    bool m_rechnet = false;
    bool m_laedt = false;
    bool m_saldenAnzeigen = false;
    bool m_suchlistenEingerichtet = false;
    int m_freieBuchungStatus = 0;
    bool m_druckNachSpeichern = false;
    bool m_vorlageEinsetzen = false;
    bool m_wohnungWechsel = false;
    bool m_schliesst = false;
    bool m_zeileZeigenAusstehend = false;
    int m_fensterZeitraum = 0;
    qint32 m_positionLfdNr = 0;
    QVariant m_vorlageNrAlt;
    QString m_speicherfeld = QStringLiteral("Brutto");
    QString m_sortFeld = QStringLiteral("LfdNr");
    QString m_sortRichtung = QStringLiteral("ASC");
    QString m_filterText;
    QString m_journalSQL;
    bool m_ersteAbfrage = true;
    gridkit::SuchSatz m_suche;
    std::optional<OffeneBuchung> m_offen;
    // The open-item part of the row being entered, as the row holds it.
    QVariantMap m_opFelder;
    // The current row is a correction booking (corrected, or the reversal).
    bool m_korrekturbuchung = false;
    // What the entry shows of the current row, as read: "Korrektur" acts on that booking only.
    Feldwerte m_gezeigt;
    // The row's booking kind; only a click on "Freie Buchung" changes it.
    QVariant m_buchungsart;
    // Visibility of the tools before an entry hid them, by tool name.
    QHash<QString, bool> m_toolSichtbar;
    // The inputs in their tab order; an option group's buttons count as one stop.
    QList<QWidget*> m_tabFolge;
    Saldenspeicher m_salden;
    std::vector<vb::Currency> m_journalBetraege;
};

} // namespace buchung
