#pragma once
// The dialog "Erweiterte Sortierung": a sort over several fields of a recordset, given back as
// an ORDER BY text ("Konten.[KontoNr] ASC, Konten.[Bezeichnung] DESC").

#include "platform/db/recordset.h"

#include <QDialog>
#include <QFont>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace gridkit {

class Sortierung : public QDialog {
    Q_OBJECT
public:
    explicit Sortierung(QWidget* parent = nullptr);
    ~Sortierung() override;

    void Einstellung(const db::Recordset& RecSet, const QFont& AktFnt, const QString& AktSortierung);
    bool SortAbbruch() const { return m_abbruch; }
    QString ErweiterteSortierung() const;

    QListWidget* List1_0;    // the fields not yet in the sort
    QPushButton* Command1_3; // "&Hinzufügen"
    QRadioButton* Option1_0; // "Aufsteigend"
    QRadioButton* Option1_1; // "Absteigend"
    QListWidget* List1_1;    // the sort
    QPushButton* Command1_2; // "&Löschen"
    QPushButton* Command1_1; // "&OK"
    QPushButton* Command1_0; // "Abbruch"
    QLabel* Hilfstext;       // the status band

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void SortfeldHinzufuegen();
    void zeileEntfernen();
    void OK_Click();
    QString m_alt, m_neu;
    bool m_abbruch = true;
    bool m_gesichert = false;
};

// Einstellung, shown modally; the new sort text, or nullopt when cancelled.
std::optional<QString> SortierungWaehlen(const db::Recordset& rs, const QFont& schrift, const QString& aktuell);

} // namespace gridkit
