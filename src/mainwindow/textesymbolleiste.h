#pragma once
// Captions and tool tips of one band's tools, changed while the user types.
#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace toolbar { class Band; }

namespace hauptfenster {

class TexteSymbolleiste : public QDialog {
    Q_OBJECT
public:
    explicit TexteSymbolleiste(QWidget* parent = nullptr);
    // Unloading keeps the window's place for the next time.
    ~TexteSymbolleiste() override;
    // The band to edit; set before the dialog is shown.
    void setDatenband(toolbar::Band* tBand);

    QListWidget* List1 = nullptr;
    QLineEdit* MskInp[2] = {nullptr, nullptr};
    QPushButton* Command1 = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void List1_Click();
    void MskInp_Change(int index);
    void positionLaden();
    void positionSpeichern();
    toolbar::Band* m_band = nullptr;
    bool m_bereit = false;
};

} // namespace hauptfenster
