#pragma once
// The client chooser: switches to another client (mode 0), creates a client (1) or deletes one
// (2). Shown modally; its effects are the current client, the client list and the client files.
#include <QDialog>
#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class MandantWechselForm : public QDialog {
    Q_OBJECT
public:
    explicit MandantWechselForm(QWidget* parent = nullptr);

    // Set before the window is shown.
    void setActArt(int art);
    // After a client was created and opened: the import window and the master data of the client.
    void setNachNeuanlage(std::function<void()> f) { m_nachNeuanlage = std::move(f); }

    QTableWidget* TDBGrid1 = nullptr;
    QLineEdit* MandantNr = nullptr;
    QLineEdit* Suchname = nullptr;
    std::array<QPushButton*, 3> Command1{};
    QLabel* DefektMdb = nullptr;
    QLabel* Statusbar = nullptr;

    int sortFeld() const { return m_sortFeld; }
    QString sortRichtung() const { return m_sortRichtung; }

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void sortieren();
    void tabelleFuellen();
    void namenRaumGeben();
    void nummerSuchen();
    void aktionFreigeben();
    void zeileWaehlen(int listenZeile);
    int gewaehlteZeile() const;   // index into the client list, -1 none
    QString zeilenDatei(int zeile) const;
    int eingabeNr() const;
    void wechseln();
    void anlegen();
    void loeschen();
    void aktion();
    void kopfGeklickt(int spalte);
    void suchnameErgaenzen(const QString& vorher);
    void drucken();

    int m_art = 0;
    int m_sortFeld = 0;
    QString m_sortRichtung = QStringLiteral("ASC");
    bool m_eingabeFokus = true;
    bool m_aktiviert = false;
    bool m_intern = false;
    std::function<void()> m_nachNeuanlage;
};
