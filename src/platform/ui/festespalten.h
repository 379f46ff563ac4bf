#pragma once
// The first columns of a table stay in place while the others scroll sideways (the left split of
// the old grids): a second view over the same model and selection lies on the table's left part
// and shows only those columns; rows, widths and the vertical scrolling follow the table.

#include <QObject>
#include <QPointer>

class QTableView;

namespace ui {

class FesteSpalten : public QObject {
    Q_OBJECT
public:
    // Keeps the first `anzahl` columns of `tabelle` in place; 0 takes the fixed part away.
    FesteSpalten(QTableView* tabelle, int anzahl);
    ~FesteSpalten() override;
    void setAnzahl(int anzahl);
    int anzahl() const { return m_anzahl; }
    // The view of the fixed part (null while there is none).
    QTableView* ansicht() const { return m_anzahl > 0 ? m_fest.data() : nullptr; }
    // Lays the fixed part out again (after the table's columns were rebuilt).
    void anpassen();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void spaltenAbgleichen();
    void sichtbarMachen(int spalte);
    QPointer<QTableView> m_tabelle;
    QPointer<QTableView> m_fest;
    int m_anzahl = 0;
    bool m_abgleich = false;
};

} // namespace ui
