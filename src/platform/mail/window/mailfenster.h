#pragma once
// The mail module's windows: the account settings ("Konfigurieren..."), the mail dialog shown
// before a mail goes out, and the password question.

#include <QDialog>

#include "platform/mail/postausgang.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace mail {

class KontoDialog : public QDialog {
    Q_OBJECT
public:
    explicit KontoDialog(QWidget* eltern = nullptr);
    void accept() override;

    QLineEdit* Server = nullptr;
    QSpinBox* Port = nullptr;
    QComboBox* Verschluesselung = nullptr;
    QLineEdit* Benutzer = nullptr;
    QLineEdit* Kennwort = nullptr;
    QCheckBox* KennwortSpeichern = nullptr;
    QLineEdit* Absender = nullptr;
};

// Shows the mail before it goes; the user may change addresses, subject and text.
class SendeDialog : public QDialog {
    Q_OBJECT
public:
    SendeDialog(const Nachricht& n, QWidget* eltern = nullptr);
    Nachricht nachricht() const;

    QLineEdit* An = nullptr;
    QLineEdit* Cc = nullptr;
    QLineEdit* Bcc = nullptr;
    QLineEdit* Betreff = nullptr;
    QPlainTextEdit* Text = nullptr;
    QLabel* Anhang = nullptr;

private:
    Nachricht m_n;
};

// Sends a mail through the module: with its dialog when asked for or when it has no recipient,
// then by SMTP; a failure is shown. false: not sent.
bool senden(Nachricht n, bool mitDialog, QWidget* eltern);

// The account settings dialog.
void konfigurieren(QWidget* eltern);

// Installs the password question as a dialog.
void mailfensterInstallieren();

}  // namespace mail
