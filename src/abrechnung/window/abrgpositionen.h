#pragma once
// "Abrechnungspositionen bearbeiten": the positions, reserve rows and text rows of one settlement
// kind. A row's fields and keys are written together when the row is left, and a row that fails
// its checks is not left; new, delete, move, account moves and text rows are written at once.
#include <QDialog>
#include <QStringList>
#include <QVariant>
#include <array>
#include <vector>

#include "abrechnung/positionen.h"

class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabBar;
class QTableWidget;

namespace db {
class Database;
}
namespace ui {
class TDBCombo;
class TDBNumber;
class TDBText;
class XArrayDB;
}

namespace abrechnung {

class AbrgPositionen : public QDialog {
    Q_OBJECT
public:
    AbrgPositionen(db::Database& datenbank, int abrechnungsart, QWidget* eltern = nullptr);
    ~AbrgPositionen() override;

    int aktuellerTab() const { return m_tab; }
    // The row being edited; -1 when the tab has none.
    int aktuelleZeile() const { return m_zeile; }
    const std::vector<Positionssatz>& zeilen() const { return m_zeilen; }

    // Controls by their names in the window (TDBText1_0, TDBNumber1_1, TDBCombo1_2 ...).
    QTabBar* C1Tab1 = nullptr;
    QTableWidget* TDBGrid1 = nullptr;            // position list
    QTableWidget* Texte = nullptr;               // the texts grid of tab 4
    std::array<ui::TDBText*, 5> TDBText1{};
    std::array<ui::TDBNumber*, 6> TDBNumber1{};
    std::array<ui::TDBCombo*, 4> TDBCombo1{};
    std::array<QCheckBox*, 3> Vx3dCheck1{};
    std::array<QListWidget*, 2> KontenListen{};  // assigned, unassigned
    std::array<QPushButton*, 7> Command1{};

protected:
    void reject() override;
    void done(int r) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QHBoxLayout* m_mitte = nullptr;
    void aufbauen();
    void PositionenLaden(int tab);
    // The key lists of the current tab as stored now (the user-defined and time-dependent keys
    // among them).
    void schluesselLaden();
    void PositionsfelderFreigeben();
    // Makes the row current, shown as stored (a row gone meanwhile leaves the list first).
    void zeileZeigen(int zeile);
    // The list's row as m_zeilen holds it: "Zeile" (or the reserve row's description) and text.
    void listenzeile(int zeile);
    // The list as stored now, after a write, delete, move or account move that was refused:
    // every row as it stands, a row deleted meanwhile gone, one added meanwhile at the end; the
    // current row stays the one of its number (-1 when that is gone). The inputs are left to the
    // caller, which makes a row current next. False, and nothing changed, when the file cannot
    // be read.
    bool listeAuffrischen();
    // The row of number nr in the list, or the one at `sonst` (the last when past the end).
    int zeileVon(qint32 nr, int sonst) const;
    // Checks and writes the row being edited; false when it may not be left. `abgelehnt` tells
    // that the write was refused over another workstation's and the list shows what is stored.
    bool zeileVerlassen(bool* abgelehnt = nullptr);
    void zeileWiederMarkieren();
    void feldGeaendert(const QString& feld, const QVariant& wert);
    void prozentGeaendert(int i);
    void schluesselGewaehlt(int i, int eintrag);
    void schluesselTaste(int i, int& taste, int shift);
    void schluesselBreiten(int i);
    void kontenZeigen();
    void kontenLaden();
    void neu();
    void loeschen();
    void verschieben(bool hoch);
    void kontoBewegen(bool dazu);
    void textGeaendert(int zeile);
    void meldenFehler(const std::exception& e);
    void kontoSuchen(QListWidget* liste, const QString& zeichen);
    void spaltenbreiten();

    Positionsablage m_ablage;
    int m_tab = 0;
    int m_zeile = -1;
    bool m_fuellt = false;
    QStringList m_geaendert;   // the fields typed or chosen since the row became current
    bool m_platziert = false;
    QString m_suchtext;
    std::vector<Positionssatz> m_zeilen;
    Positionssatz m_satz;
    std::vector<Schluesseleintrag> m_schluessel;
    ui::XArrayDB* m_schluesselListe = nullptr;
    std::array<QVariant, 2> m_prozentVorher;     // a percentage and its partner as the input was entered   // the keys of the four key lists: key, note
    std::vector<Kontoeintrag> m_zugeordnet, m_frei;
    std::vector<Positionssatz> m_texte;
};

// The whole call as the settlement window makes it: the kind, the caller's font, shown modally.
void AbrgPositionenZeigen(int abrechnungsart, QWidget* eltern);

} // namespace abrechnung
