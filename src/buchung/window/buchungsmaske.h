#pragma once
// The booking window: the journal of the period above, the entry of one booking below, the
// balances of both accounts beside it. One command handler runs every tool, whoever asks.
#include <QWidget>
#include <optional>

#include "buchung/betraege.h"
#include "buchung/salden.h"
#include "buchung/schreiben.h"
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

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void aufbauen();
    void eingabemodusSetzen(bool ein, bool neu);
    void neueBuchung();
    void speichern();
    void aendern();
    void korrektur();
    void schliessen();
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
    void kontoTextZeigen(QLineEdit* feld, QLabel* text);
public:
    void kontensaldenAnzeigen();
private:
    void belegkreisGewechselt(int zeile);
    int rechenart() const;

    QToolBar* m_band = nullptr;
    QTableWidget* m_grid = nullptr;
    QLineEdit* m_datum = nullptr;
    QLineEdit* m_belegNummer = nullptr;
    QComboBox* m_beleghoch = nullptr;
    QLineEdit* m_vorlageNr = nullptr;
    QLineEdit* m_vorlageText = nullptr;
    QButtonGroup* m_ea = nullptr;
    QButtonGroup* m_rechenart = nullptr;
    QLineEdit* m_konto[3] = {};
    QLabel* m_kontoText[3] = {};
    QLabel* m_ustProzent = nullptr;
    QLineEdit* m_betrag[3] = {};
    QCheckBox* m_freieBuchung = nullptr;
    QPushButton* m_opKnopf = nullptr;
    QTableWidget* m_saldo[2] = {};

    bool m_eingabemodus = false;
    bool m_neueingabe = false;
    bool m_rechnet = false;
    QString m_vorlageNrAlt;
    QString m_speicherfeld = QStringLiteral("Brutto");
    std::optional<OffeneBuchung> m_offen;
    BuchungsPaar m_buchung;
    // The open-item part of the row being entered, as the row holds it.
    QVariantMap m_opFelder;
    Saldenspeicher m_salden;
};

} // namespace buchung
