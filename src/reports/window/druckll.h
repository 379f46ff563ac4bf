#pragma once
// The print dialog "Druckausgabe": report file of a base name, destination, copies, export and
// e-mail settings, report date, account range of account sheets and the letter history.

#include <QDialog>
#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class TDBDate;
class TDBNumber;
}

namespace berichte {

class DruckLL : public QDialog {
    Q_OBJECT
public:
    explicit DruckLL(QWidget* eltern = nullptr);

    void setAnzeigeFont(const QFont& f);
    bool Druckabbruch() const { return m_abbruch; }
    int AusgabeZielRpt() const { return m_ziel; }
    QString gewaehlteZeile() const { return m_zeile; }
    int knopf() const { return m_knopf; }

    std::array<QRadioButton*, 5> Art{};
    ui::TDBNumber* Kopien = nullptr;
    QGroupBox* VideoSoftElastic2 = nullptr;
    QListWidget* List1 = nullptr;
    std::array<QPushButton*, 7> commask{};
    std::array<QRadioButton*, 4> DateiArt{};
    QLineEdit* Exportdatei = nullptr;
    QCheckBox* EmailAusgabe = nullptr;
    QLineEdit* EMailAdresse = nullptr;
    QLineEdit* EMailBetreff = nullptr;
    QPlainTextEdit* EMailText = nullptr;
    QGroupBox* C1Elastic2 = nullptr;
    ui::TDBDate* Reportdatum = nullptr;
    QGroupBox* C1Elastic3 = nullptr;
    std::array<QRadioButton*, 3> Option1{};
    QLineEdit* Kontenbereich = nullptr;
    QCheckBox* NurbebuchteKonten = nullptr;
    QGroupBox* C1Elastic4 = nullptr;
    QCheckBox* HistorieSpeichern = nullptr;
    QLineEdit* HistorieBemerkung = nullptr;
    QComboBox* HistorieKategorie = nullptr;
    QComboBox* HistorieVerfasser = nullptr;

    // The load steps, after the caller set the record and the base name's settings are known.
    void laden(const QString& praefix);
    // The activation rules: empty list, write-protected reports, the output option's controls.
    void aktivieren();
    int formatIndex() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    void artGeklickt(int i);
    void formatGeklickt(int i);
    void knopfGeklickt(int i);
    void zeileLoeschen();
    void exportdateiWaehlen();
    void adresseWaehlen();
    void mailTextZeigen(bool an);
    void mailRegel();

    bool m_abbruch = false;
    int m_ziel = 0;
    QString m_zeile;
    int m_knopf = 0;
    QString m_praefix;
    QString m_datumGemeldet;   // the report date text the dialog has refused with its message
    QString m_kopienGemeldet;  // the same for the copies
};

// Installs the dialog as the print dialog of every caller.
void druckdialogInstallieren();

}  // namespace berichte
