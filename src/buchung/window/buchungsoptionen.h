#pragma once
// "Optionen Buchungsmaske": how the booking window works (copy fields, side captions, checks,
// save field, template saving), the ten number circles of the booking year and the size of
// search lists. "OK" writes the options to memory and the settings file, the circles to the
// client; "Abbruch" writes nothing.
#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace ui {
class TDBNumber;
}

namespace buchung {

class BuchungsOptionen : public QDialog {
    Q_OBJECT
public:
    explicit BuchungsOptionen(QWidget* parent = nullptr);

    QListWidget* Kopierfelder = nullptr;
    QComboBox* Combo2 = nullptr;
    QListWidget* SonstigeOptionen = nullptr;
    QComboBox* Combo3 = nullptr;
    QCheckBox* WeitereOptionen[9] = {};   // 1, 2 and 8 exist
    QRadioButton* Vorlage[3] = {};
    QCheckBox* Vorlageausgkto = nullptr;
    QLineEdit* bKreis[10] = {};
    ui::TDBNumber* TDBNumber1[2] = {};   // whole numbers 2 to 99 and 20 to 100; empty keeps the option
    QPushButton* Command1[2] = {};   // 0 "Abbruch", 1 "OK"

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void laden();
    void ok();
    // The circles as shown: OK stores only those the user changed.
    std::array<QString, 10> m_kreiseGezeigt;
};

} // namespace buchung
