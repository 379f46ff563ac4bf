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
    QTableView* ansicht() const { return m_anzahl > 0 ? fest() : nullptr; }
    // Lays the fixed part out again (after the table's columns were rebuilt).
    void anpassen();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void spaltenAbgleichen();
    void sichtbarMachen(int spalte);
    // Held as objects: a table deleting its children is no longer a table, and its model's last
    // signals must not reach it as one.
    QTableView* tabelle() const { return qobject_cast<QTableView*>(m_tabelleObjekt.data()); }
    QTableView* fest() const { return qobject_cast<QTableView*>(m_festObjekt.data()); }
    QPointer<QObject> m_tabelleObjekt;
    QPointer<QObject> m_festObjekt;
    int m_anzahl = 0;
    bool m_abgleich = false;
};

} // namespace ui
