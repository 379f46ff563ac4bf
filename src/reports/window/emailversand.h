#pragma once
// "EMail": a mail to the address of one record, or a serial mail to the addresses of a set of
// rows; templates, the last mail, variables filled from the record; handed over as a "mailto:"
// address to the desktop's mail program or sent by the mail module (SMTP).

#include <QDialog>
#include <array>
#include <functional>

#include "platform/db/recordset.h"
#include "reports/email.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace berichte {

class EmailVersand : public QDialog {
    Q_OBJECT
public:
    explicit EmailVersand(QWidget* eltern = nullptr);
    ~EmailVersand() override;

    void EmailAufruf(const QFont& Ft, const db::Recordset& mRS, const QString& myEmail, int myArt);
    // Bookmarks from element 1 on (element 0 is not used).
    void EmailSerienAufruf(const QList<QByteArray>& myBookmarks, bool mySelektivFlag, bool mySerienEmail);

    // Opens a "mailto:" address; the desktop's by default. Tests record instead.
    static void setMailtoOeffner(std::function<bool(const QString&)> oeffner);

    QLabel* AdressLabel = nullptr;
    QLineEdit* MskText0 = nullptr;       // address(es)
    QToolButton* AdressSuche = nullptr;  // the address field's drop-down button
    QLineEdit* MskText1 = nullptr;       // subject
    QPlainTextEdit* MskText2 = nullptr;  // text
    std::array<QGroupBox*, 3> C1Elastic2{};
    std::array<QComboBox*, 2> Combo1{};   // 0 address separator, 1 templates
    std::array<QPushButton*, 5> Command1{};   // Schließen, Mail senden, Speichern..., Löschen, Konfigurieren...
    std::array<QRadioButton*, 2> Option1{};   // mit Windows-Funktionen, mit Report-Funktionen (LL)
    QCheckBox* SonderzeichenUmwandeln = nullptr;
    QCheckBox* MitEmailDialog = nullptr;
    std::array<QRadioButton*, 3> SerienMail{};
    QCheckBox* LetzteEMailSpeichern = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void laden();
    void entladen();
    void VorlagenLaden();
    void vorlageGewaehlt(int index);
    void vorlageSpeichern();
    void vorlageLoeschen();
    void SerienAdressenFuellen();
    void optionGeklickt(int i);
    void senden();
    bool MailSenden(bool mitDatensatz);
    void adresseSuchen();
    void variableEinfuegen(QWidget* feld);
    Serienart serienart() const;

    QFont m_schrift;
    QString m_einzelAdresse;
    Vorlagenfamilie m_familie = vorlagenfamilie(-1);
    QList<Vorlage> m_vorlagen;
    db::Recordset m_rs;
    QList<QByteArray> m_lesezeichen;
    bool m_selektiv = false;
    bool m_serie = false;
    bool m_geladen = false;
    bool m_entladen = false;
};

}  // namespace berichte
