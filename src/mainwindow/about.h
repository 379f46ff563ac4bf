#pragma once
// The about window: product, release and credits; splash at start and about box from the menu.
#include <QDialog>

class QLabel;
class QPushButton;

namespace hauptfenster {

class about : public QDialog {
    Q_OBJECT
public:
    explicit about(QWidget* parent = nullptr, bool alsSplash = false);
    // The button "Weiter" is hidden in the splash and shown for the about box.
    void setWeiterSichtbar(bool sichtbar);

    // Label1's text for a program version "a.b.c": the design caption plus the revision c.
    static QString beschriftung(const QString& programmVersion);

    QLabel* Picture2 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Command1 = nullptr;
};

} // namespace hauptfenster
