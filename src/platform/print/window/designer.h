#pragma once
// The report designer: the report file as text beside a live preview filled with the sample
// values of the names the caller defined, and the list of those names to insert.

#include <QDialog>

#include "platform/print/oberflaeche.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace druck {

class Designer : public QDialog {
    Q_OBJECT
public:
    Designer(const QString& datei, int projektart, const Definitionen& definitionen, QWidget* eltern = nullptr);

    bool speichern();
    // Lays the text out with the sample values; false and a message when it is no report.
    bool vorschauAktualisieren();

    QPlainTextEdit* Quelltext = nullptr;
    QListWidget* Namen = nullptr;
    QLabel* Vorschau = nullptr;
    QLabel* Meldung = nullptr;
    QPushButton* Speichern = nullptr;
    QPushButton* Schliessen = nullptr;

protected:
    void reject() override;

private:
    QString m_datei;
    Definitionen m_definitionen;
    QTimer* m_verzoegerung = nullptr;
    bool m_geaendert = false;
};

}  // namespace druck
