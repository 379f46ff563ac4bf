#include "platform/ui/tabstopptext.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QTextLayout>

namespace ui {

namespace {

// One line laid out with the old tab stops.
struct Zeilenlayout {
    QTextLayout layout;
    QTextLine zeile;
    Zeilenlayout(const QString& text, const QFont& schrift, qreal tabstopp) : layout(text, schrift)
    {
        QTextOption o;
        o.setTabStopDistance(tabstopp);
        o.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(o);
        layout.beginLayout();
        zeile = layout.createLine();
        layout.endLayout();
    }
};

} // namespace

Tabstopptext::Tabstopptext(const QString& text, QWidget* eltern)
    : QWidget(eltern), m_zeilen(text.split(QLatin1Char('\n')))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

qreal Tabstopptext::tabstopp() const { return 8 * QFontMetricsF(font()).averageCharWidth(); }

qreal Tabstopptext::teilAnfang(int zeile, int teil) const
{
    if (zeile < 0 || zeile >= m_zeilen.size()) return -1;
    const QString& text = m_zeilen[zeile];
    int pos = 0;
    for (int t = 0; t < teil; ++t) {
        pos = int(text.indexOf(QLatin1Char('\t'), pos));
        if (pos < 0) return -1;
        ++pos;
    }
    Zeilenlayout l(text, font(), tabstopp());
    return l.zeile.cursorToX(pos);
}

QSize Tabstopptext::sizeHint() const
{
    qreal breite = 0;
    for (const QString& z : m_zeilen) breite = std::max(breite, Zeilenlayout(z, font(), tabstopp()).zeile.naturalTextWidth());
    const QFontMetricsF fm(font());
    return QSize(int(std::ceil(breite)) + 2, int(std::ceil(fm.lineSpacing() * m_zeilen.size())));
}

void Tabstopptext::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const qreal abstand = QFontMetricsF(font()).lineSpacing();
    for (int i = 0; i < m_zeilen.size(); ++i) {
        Zeilenlayout l(m_zeilen[i], font(), tabstopp());
        l.layout.draw(&p, QPointF(0, i * abstand));
    }
}

void tabstoppsEinrichten(QMessageBox& box, const QString& text)
{
    if (!text.contains(QLatin1Char('\t'))) return;
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* raster = qobject_cast<QGridLayout*>(box.layout());
    if (!label || !raster) return;
    auto* neu = new Tabstopptext(text, &box);
    neu->setObjectName(QStringLiteral("Tabstopptext"));
    neu->setFont(label->font());
    if (raster->replaceWidget(label, neu)) label->hide();
    else delete neu;
}

} // namespace ui
