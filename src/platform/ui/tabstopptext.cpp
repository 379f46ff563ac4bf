/*
 * Lays out tab-separated text as an aligned table and can take the place of a message box's label.
 * The constructor splits the text once into lines and cells; measuring then derives the column
 * starts and the total width, which painting, the size hint and the position query read. These
 * numbers hold for one font only, so a font change measures again.
 */
#include "platform/ui/tabstopptext.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QRegularExpression>

namespace ui {

Tabstopptext::Tabstopptext(const QString& text, QWidget* eltern) : QWidget(eltern)
{
    static const QRegularExpression tabs(QStringLiteral("\t+"));
    for (const QString& zeile : text.split(QLatin1Char('\n'))) m_zeilen << zeile.split(tabs);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    vermessen();
}

void Tabstopptext::vermessen()
{
    const QFontMetrics fm(font());
    const int abstand = 2 * fm.horizontalAdvance(QLatin1Char('0'));
    QList<int> breiten;
    m_breite = 0;
    for (const QStringList& zellen : std::as_const(m_zeilen)) {
        // A line without tabs, such as a heading sentence, counts for the total width only;
        // otherwise it would push the second column far to the right.
        if (zellen.size() == 1) {
            m_breite = std::max(m_breite, fm.horizontalAdvance(zellen[0]));
            continue;
        }
        for (int s = 0; s < zellen.size(); ++s) {
            if (s >= breiten.size()) breiten << 0;
            breiten[s] = std::max(breiten[s], fm.horizontalAdvance(zellen[s]));
        }
    }
    m_spalten.clear();
    int x = 0;
    for (int b : std::as_const(breiten)) {
        m_spalten << x;
        x += b + abstand;
    }
    // The last column needs no gap behind it. Widths 30 and 50 with a gap of 16 start at 0 and 46
    // and leave x at 112, so the table is 96 wide. With no tabbed line the difference is negative
    // and the plain lines decide.
    m_breite = std::max(m_breite, x - abstand);
    updateGeometry();
}

int Tabstopptext::spaltenAnfang(int zeile, int spalte) const
{
    if (zeile < 0 || zeile >= m_zeilen.size() || spalte < 0 || spalte >= m_zeilen[zeile].size()) return -1;
    // A single cell starts at 0 without a look into m_spalten, which is empty when no line has a
    // tab.
    return m_zeilen[zeile].size() == 1 ? 0 : m_spalten[spalte];
}

QSize Tabstopptext::sizeHint() const
{
    const QFontMetrics fm(font());
    return QSize(m_breite + 2, fm.lineSpacing() * int(m_zeilen.size()));
}

void Tabstopptext::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics fm(font());
    for (int z = 0; z < m_zeilen.size(); ++z) {
        const int y = z * fm.lineSpacing() + fm.ascent();
        for (int s = 0; s < m_zeilen[z].size(); ++s) p.drawText(spaltenAnfang(z, s), y, m_zeilen[z][s]);
    }
}

void Tabstopptext::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange) vermessen();
    QWidget::changeEvent(e);
}

void tabstoppsEinrichten(QMessageBox& box, const QString& text)
{
    if (!text.contains(QLatin1Char('\t'))) return;
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* raster = qobject_cast<QGridLayout*>(box.layout());
    if (!label || !raster) return;
    auto* neu = new Tabstopptext(text, &box);
    neu->setObjectName(QStringLiteral("Tabstopptext"));
    // The label's font may differ from the one measured in the constructor; the change event then
    // measures again.
    neu->setFont(label->font());
    // A null result means the grid does not hold the label; the box then keeps its own text.
    if (raster->replaceWidget(label, neu)) label->hide();
    else delete neu;
}

} // namespace ui
