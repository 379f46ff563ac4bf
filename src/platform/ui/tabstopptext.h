#pragma once
// Text whose columns are set apart by tabs, drawn as a table. Summaries put one tab after a
// heading and two after a short number to reach the heading's column with the old message box's
// fixed tab stops; with another font those stops no longer meet, so a run of tabs is read as one
// step to the next column, and each column is as wide as its widest entry.
#include <QStringList>
#include <QWidget>

class QMessageBox;

namespace ui {

class Tabstopptext : public QWidget {
public:
    explicit Tabstopptext(const QString& text, QWidget* eltern = nullptr);

    // Where column `spalte` of line `zeile` begins, in pixels; -1 when the line has no such column.
    int spaltenAnfang(int zeile, int spalte) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void vermessen();

    QList<QStringList> m_zeilen;   // the cells of each line; a line without a tab has one
    QList<int> m_spalten;          // where each column begins
    int m_breite = 0;
};

// Puts a Tabstopptext in place of a message box's own text when that text holds tabs.
void tabstoppsEinrichten(QMessageBox& box, const QString& text);

} // namespace ui
