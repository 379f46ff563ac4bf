#pragma once
// The engine's dialogs as windows: status box with cancel, "Ausgabeeinstellungen", file choice,
// designer, preview and the printer.

#include <QDialog>
#include <QPointer>

#include "platform/print/oberflaeche.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace druck {

class Statusbox : public QDialog {
    Q_OBJECT
public:
    Statusbox(const QString& titel, QWidget* eltern);
    void setText(const QString& text, int prozent);
    bool abgebrochen() const { return m_abgebrochen; }

    QLabel* Text = nullptr;
    QProgressBar* Fortschritt = nullptr;
    QPushButton* Abbrechen = nullptr;

protected:
    void reject() override;

private:
    bool m_abgebrochen = false;
};

// "Ausgabeeinstellungen": destination, copies and export format.
class Ausgabedialog : public QDialog {
    Q_OBJECT
public:
    Ausgabedialog(const QString& titel, const QString& text, const Ausgabeeinstellungen& e, QWidget* eltern);
    Ausgabeeinstellungen einstellungen() const;

    QButtonGroup* Ziel = nullptr;     // ids 2 preview, 1 printer, 8 export
    QSpinBox* Kopien = nullptr;
    QCheckBox* DruckerKopien = nullptr;
    QComboBox* Format = nullptr;
};

// Painting without dialogs: PDF files and the printer. Tests that need real output use it.
class Druckflaeche : public Oberflaeche {
public:
    int drucken(const Dokument& dok, int kopien, QObject* eltern) override;
    bool pdfSchreiben(const Dokument& dok, const QString& datei) override;
    // The export file goes out through the mail module.
    bool mailSenden(const Mail& mail, QObject* eltern) override;
};

class Fensteroberflaeche : public Druckflaeche {
public:
    bool dateiWaehlen(QObject* eltern, const QString& titel, int projektart, bool neuErlaubt, QString& datei) override;
    int designer(QObject* eltern, const QString& titel, int projektart, const QString& datei,
                 const Definitionen& definitionen) override;
    bool optionen(QObject* eltern, const QString& titel, const QString& text, Ausgabeeinstellungen& e) override;
    void boxOeffnen(QObject* eltern, const QString& titel) override;
    bool boxText(const QString& text, int prozent) override;
    void boxSchliessen() override;
    bool exportdateiWaehlen(QObject* eltern, const QString& format, QString& datei) override;
    int vorschauZeigen(const QString& datei, QObject* eltern) override;

private:
    QPointer<Statusbox> m_box;
};

// Installs the window surface for the program.
void fensteroberflaecheInstallieren();

}  // namespace druck
