#pragma once
// "Planzahlen bearbeiten": the budget figures of the revenue and expense accounts for one building
// (or all together) beside the plan and actual values of earlier years. Every accepted cell is
// written at once; the caller reads the figures again from the database afterwards.
#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace ui {
class FesteSpalten;
class TDBNumber;
}

namespace kontoblatt {

struct PlanGebaeude {
    QString Name;   // shown
    qint32 Nr = 0;  // Objekt.Nr
};

class Planzahlen : public QDialog {
    Q_OBJECT
public:
    explicit Planzahlen(QWidget* parent = nullptr);
    ~Planzahlen() override;

    // The font of the caller, the building to edit (-1 all buildings together), the caller's
    // buildings (the dialog offers them and "Alle Gebäude") and the newest year shown.
    void setDaten(const QFont& Ft, qint32 AktGebaeude, const QList<PlanGebaeude>& Gebaeude, int AktJahr);

    qint32 gebaeude() const { return mGebaeude; }

    QTableWidget* TDBGrid1 = nullptr;
    QComboBox* TDBCombo1 = nullptr;
    ui::TDBNumber* TDBNumber1 = nullptr;
    // The captions of the two parts of the grid: the accounts and the years.
    QLabel* SplitTitel[2] = {};
    QPushButton* Drucken = nullptr;
    QPushButton* Schliessen = nullptr;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // `jahre` < 0: the comparison years the input names.
    void PlanzahlenLaden(int jahre = -1);
    // Coming back to the dialog: what another workstation stored meanwhile is shown.
    void wiederaktiviert();
    int vergleichsjahre() const;
    void titelAnpassen();
    void spaltenbreiten();
    void zelleGeaendert(QTableWidgetItem* zelle);

    qint32 mGebaeude = -1;
    int mJahr = 0;
    QList<PlanGebaeude> mGebaeudeListe;
    bool mAktiviert = false;
    bool mLaedt = false;
    bool mFuellt = false;   // the grid is being filled (a box raised meanwhile brings the dialog back)
    // What took the activation since the dialog last had it: nothing of this program, only
    // message boxes (raised over this dialog: its own), or another window.
    enum class Zwischendurch { nichts, nurMeldungen, anderes };
    Zwischendurch mZwischendurch = Zwischendurch::nichts;
    int mGeladeneJahre = -1;
    int mBreite = 0;   // the grid width the columns were shared out for
    ui::FesteSpalten* mFest = nullptr;
};

} // namespace kontoblatt

namespace kontoblatt {
// The whole call as the settlement window makes it: create, set the data, show modally, release.
void PlanzahlenBearbeiten(QWidget* eltern, const QFont& Ft, qint32 AktGebaeude, const QList<PlanGebaeude>& Gebaeude, int AktJahr);
} // namespace kontoblatt
