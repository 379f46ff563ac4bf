#pragma once
// The password entry: up to five characters, ended by Enter or by the fifth character.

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
