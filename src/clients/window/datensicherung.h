#pragma once
// "Datensicherung" and "Datenrücksicherung": the backup of all clients and program files into a
// dated archive of a folder the user chooses, and the restore from such an archive.
#include <QDialog>
#include <QFont>
#include <QRect>
#include <functional>
#include <optional>

#include "clients/datensicherung.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

struct DatensicherungAngaben {
    QString datenVerzeichnis, programmVerzeichnis;   // with trailing separator
    bool sichern = true;
    QString titel;
    QString dateisatz;
    QFont schrift;
    QString symbol;
    QString satzName;                  // archives are "<satzName>_yyyymmdd.ZIP"
    QString iniDatei, iniAbschnitt;    // where the chosen folder is kept
    bool variableFontGroesse = false;
    std::function<void()> hilfe;       // F1
};

class Datensicherung : public QDialog {
    Q_OBJECT
public:
    Datensicherung(QWidget* parent, const DatensicherungAngaben& angaben);

    QLineEdit* Ordner = nullptr;
    QPushButton* Auswaehlen = nullptr;
    QListWidget* Sicherungen = nullptr;   // restore only
    QTreeWidget* Dateien = nullptr;
    QLabel* Hinweis = nullptr;
    QPushButton* Ausfuehren = nullptr;
    QPushButton* Abbruch = nullptr;

    // The files a restore put in place.
    QStringList ersetzt() const { return m_ersetzt; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString ordner() const;
    void ordnerWaehlen();
    void auffrischen();
    void vorschau();
    void sichern();
    void zuruecksichern();

    DatensicherungAngaben m_a;
    QList<SicherungsDatei> m_dateien;
    QList<Sicherungsarchiv> m_archive;
    QStringList m_ersetzt;
};
