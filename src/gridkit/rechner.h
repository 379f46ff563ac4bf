#pragma once
// The pocket calculator (F2 in the work windows): a tape whose whole text is evaluated after
// every key, the result in the client's amount format, and "Übernehmen", which types the result
// into the control that had the focus in the calling window.
#include <QDialog>

#include "platform/vb/currency.h"

#include <optional>

class QPlainTextEdit;
class QPushButton;

namespace gridkit {

class Rechner : public QDialog {
    Q_OBJECT
public:
    explicit Rechner(QWidget* parent = nullptr);
    ~Rechner() override;

    // Rechner.Übernahme: enables "Übernehmen".
    void setUebernahme(bool cFlag);

    QPlainTextEdit* Text1 = nullptr;
    QWidget* Vx3dLabel1 = nullptr;   // the 3D label; its text is the property "Caption"
    QPushButton* CommandUebernehmen = nullptr;
    QPushButton* CommandNeu = nullptr;
    QPushButton* CommandAbbruch = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int r) override;

private:
    bool Text1_KeyPress(QKeyEvent* k);   // true: the key is discarded
    void Text1_Change();
    void Neu_Click();
    void Uebernehmen_Click();
};

// F2 of a work window: the calculator opens modally (Übernahme as given), is unloaded when
// closed, the focus goes back to the control that had it, and pending events run, so that a
// taken-over result arrives in that control.
void RechnerAufrufen(QWidget* fenster, bool Uebernahme);

} // namespace gridkit
