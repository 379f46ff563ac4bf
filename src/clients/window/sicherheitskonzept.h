#pragma once
// "Erweitertes Sicherheitskonzept": the settings of the daily backup copy and the restore of the
// client database from one of its copies.
#include <QDialog>
#include <array>
#include <vector>

#include "clients/sicherung.h"

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

class Sicherheitskonzept : public QDialog {
    Q_OBJECT
public:
    explicit Sicherheitskonzept(QWidget* parent = nullptr);

    std::array<QRadioButton*, 2> Option1{};
    QSpinBox* Tage = nullptr;
    QListWidget* List1 = nullptr;
    std::array<QPushButton*, 2> commask{};
    QLabel* Label1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void schliessen();
    void zuruecksetzen();

    std::vector<Sicherheitskopie> m_kopien;
};
