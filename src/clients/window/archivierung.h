#pragma once
// "Archivierung / Betriebsprüfung": the year archive and the tax-audit database of a fiscal year.
#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

class Archivierung : public QDialog {
    Q_OBJECT
public:
    explicit Archivierung(QWidget* parent = nullptr);

    QLineEdit* Geschaeftsjahr = nullptr;
    std::array<QPushButton*, 2> Command1{};
    QLabel* C1Elastic2 = nullptr;

private:
    void erstellen();
};
