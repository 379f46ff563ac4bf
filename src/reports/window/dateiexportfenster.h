#pragma once
// "Datenexport": the rows another window shows into a file, by the own text writer (page
// "Text") or as the database export of the caller's query (page "Jet-Formate").

#include <QDialog>
#include <array>

#include "platform/db/recordset.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace ui {
class TDBGrid;
}

namespace berichte {

class DateiExport : public QDialog {
    Q_OBJECT
public:
    explicit DateiExport(QWidget* eltern = nullptr);
    ~DateiExport() override;

    // The query, whether it runs on the link database, and the rows for the text writer (the
    // window closes them when it goes).
    void setRsDaten(const QString& RecSource, bool QXVerbindungsFlag, db::Recordset RecSet);
    // An array grid: the text writer takes its rows, and only the page "Text" is offered.
    void setGridDaten(ui::TDBGrid* Grid);

    QLineEdit* Dateiname = nullptr;
    QTabWidget* Seiten = nullptr;
    QCheckBox* Feldnamen = nullptr;
    QCheckBox* Anfuehrung = nullptr;
    QComboBox* Feldtrennzeichen = nullptr;
    std::array<QRadioButton*, 3> Format{};   // Text, Excel, HTML
    QPushButton* OK = nullptr;
    QPushButton* Abbruch = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void okGeklickt();
    void textExportieren(const QString& ziel);
    void datenbankExportieren(const QString& ziel);

    QString m_sql;
    bool m_verbindung = false;
    db::Recordset m_rs;
    ui::TDBGrid* m_grid = nullptr;
};

}  // namespace berichte
