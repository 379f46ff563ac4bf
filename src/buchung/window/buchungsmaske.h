#pragma once
// The booking window: the journal of the period above, the entry of one booking below, the
// balances of both accounts beside it. One command handler runs every tool, whoever asks.
#include <QWidget>
#include <functional>
#include <optional>

#include "buchung/betraege.h"
#include "buchung/salden.h"
#include "buchung/schreiben.h"
#include "gridkit/suchsatz.h"
#include "posting/buchungssatz.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolBar;
class clsTDBCombo;

namespace ui {
class Data;
class TDBCombo;
}

namespace buchung {

class Buchungsmaske : public QWidget {
    Q_OBJECT
public:
    explicit Buchungsmaske(QWidget* parent = nullptr);
    ~Buchungsmaske() override;

    // Runs a tool by name; a hidden or disabled tool does nothing.
    void befehl(const QString& tool);
    bool eingabemodus() const { return m_eingabemodus; }
    QAction* tool(const QString& name) const;
    // The LfdNr of the journal row the grid stands on; 0 without one.
    qint32 aktuelleLfdNr() const;
    void buchungenLaden(qint32 positionieren = 0);
    const gridkit::SuchSatz& suche() const { return m_suche; }
    // The WHERE condition of the journal query: period, then search (without WHERE).
    QString journalBedingung() const;
    void kontensaldenAnzeigen();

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
    bool funktionstaste(QKeyEvent* e);
    void eingabemodusSetzen(bool ein, bool neu);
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
    void vorlageGewechselt();
    void vorlageSpeichern();
    void belegkreisGewechselt(int zeile);
    void zeitraumGewechselt(int code);
    int rechenart() const;
    // The account number of a combo (its bound value), empty when none.
    QString kontoNr(int i) const;
    // Shows an account in a combo: bound to the number, "KontoNr Bezeichnung" as text.
    void kontoSetzen(int i, const QString& nr);
    void suchlistenInitialisieren();
    void freieBuchungUmschalten();
    // "Ändern" and "Korrektur" as the current row allows: a correction booking (the corrected one
    // and its reversal) is not changed and, with "Belegorientiert", not reversed again.
    void korrektursperreSetzen();
    // The visible tool whose keys the key stroke is; empty for none.
    QString werkzeugZurTaste(const QKeyEvent* k) const;
    void vorlagenSuchlisteZeigen();
    void journalSuchliste();
    // The journal rows of the window's query as a recordset (for search, lists and print).
    db::Recordset journalRecordset(qint32 lfdNr = 0) const;
    void gebaeudeListeLaden();
    void wohnungListeLaden();
    QVariant gebaeudeWert() const;
    QVariant wohnungWert() const;

    QToolBar* m_band = nullptr;
    QTableWidget* m_grid = nullptr;
    QComboBox* m_zeitraum = nullptr;
    QComboBox* m_gebaeude = nullptr;
    QComboBox* m_wohnung = nullptr;
    QLineEdit* m_datum = nullptr;
    QLineEdit* m_belegNummer = nullptr;
    QComboBox* m_beleghoch = nullptr;
    QLineEdit* m_vorlageNr = nullptr;
    QLineEdit* m_vorlageText = nullptr;
    QButtonGroup* m_ea = nullptr;
    QButtonGroup* m_rechenart = nullptr;
    ui::TDBCombo* m_konto[3] = {};
    ui::Data* m_kontoListe[3] = {};
    clsTDBCombo* m_kontoCombos[2] = {};
    QLabel* m_ustProzent = nullptr;
    QLineEdit* m_betrag[3] = {};
    QCheckBox* m_freieBuchung = nullptr;
    QCheckBox* m_ruecklage = nullptr;
    QPushButton* m_opKnopf = nullptr;
    QTableWidget* m_saldo[2] = {};

    bool m_eingabemodus = false;
    bool m_neueingabe = false;
    bool m_rechnet = false;
    bool m_laedt = false;
    bool m_suchlistenEingerichtet = false;
    int m_freieBuchungStatus = 0;
    bool m_druckNachSpeichern = false;
    // The current row is a correction booking (corrected, or the reversal).
    bool m_korrekturbuchung = false;
    // The row's booking kind; only a click on "Freie Buchung" changes it.
    QVariant m_buchungsart;
    int m_fensterZeitraum = 0;
    QString m_vorlageNrAlt;
    QString m_speicherfeld = QStringLiteral("Brutto");
    gridkit::SuchSatz m_suche;
    std::optional<OffeneBuchung> m_offen;
    BuchungsPaar m_buchung;
    // The open-item part of the row being entered, as the row holds it.
    QVariantMap m_opFelder;
    Saldenspeicher m_salden;
};

} // namespace buchung
