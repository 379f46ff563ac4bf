#pragma once
// Text whose columns are aligned by tabs, drawn with the tab stops of the old message box: one
// every eight average character widths of the font. Summaries that put one tab after a heading
// and two after a short number rely on exactly these stops.
#include <QStringList>
#include <QWidget>

class QMessageBox;

namespace ui {

class Tabstopptext : public QWidget {
public:
    explicit Tabstopptext(const QString& text, QWidget* eltern = nullptr);

    // Where the part `teil` (counted from 0 between tabs) of line `zeile` begins, in pixels.
    qreal teilAnfang(int zeile, int teil) const;
    qreal tabstopp() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QStringList m_zeilen;
};

// Puts a Tabstopptext in place of a message box's own text when that text holds tabs.
void tabstoppsEinrichten(QMessageBox& box, const QString& text);

} // namespace ui
