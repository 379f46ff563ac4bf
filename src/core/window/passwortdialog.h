#pragma once
// The password entry: up to five characters, ended by Enter or by the fifth character (only
// keys that type a character, Enter and Backspace count).

#include <QDialog>

class QLabel;
class QLineEdit;

class passwort : public QDialog {
    Q_OBJECT
public:
    explicit passwort(QWidget* parent = nullptr);
    QString eingabe() const;

    QLabel* Label1;
    QLineEdit* Text1;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
};

// Makes this dialog the password entry of FunktionPasswortPruefen.
void PasswortDialogVerwenden();
