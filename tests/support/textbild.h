#pragma once
// The texts a graphics scene really paints, each with the rectangle it takes and the clip it is
// painted under: painted onto a surface that only takes notes, so that a text cut by its clip or
// by the picture's edge shows as such, whatever item drew it.

#include <QGraphicsScene>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QTextItem>
#include <functional>

namespace textbild {

struct Text {
    QString text;
    QRectF rechteck;   // on the picture
    QRectF schnitt;    // the clip it was painted under; empty without one
    QFont schrift;     // as painted
};

namespace detail {

class Schreiber : public QPaintEngine {
public:
    Schreiber() : QPaintEngine(QPaintEngine::AllFeatures) {}
    QList<Text> texte;
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawTextItem(const QPointF& p, const QTextItem& ti) override
    {
        const QTransform t = painter()->combinedTransform();
        const QRectF r(p.x(), p.y() - ti.ascent(), ti.width(), ti.ascent() + ti.descent());
        texte << Text{ti.text(), t.mapRect(r), painter()->hasClipping() ? t.mapRect(painter()->clipBoundingRect()) : QRectF(), ti.font()};
    }
};

class Leinwand : public QPaintDevice {
public:
    explicit Leinwand(const QSize& groesse) : m_groesse(groesse) {}
    ~Leinwand() override = default;
    QPaintEngine* paintEngine() const override { return &m_schreiber; }
    mutable Schreiber m_schreiber;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        const QScreen* s = QGuiApplication::primaryScreen();
        switch (m) {
        case PdmWidth: return m_groesse.width();
        case PdmHeight: return m_groesse.height();
        case PdmDpiX: case PdmPhysicalDpiX: return s ? qRound(s->logicalDotsPerInchX()) : 96;
        case PdmDpiY: case PdmPhysicalDpiY: return s ? qRound(s->logicalDotsPerInchY()) : 96;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return QPaintDevice::metric(m);
        }
    }

private:
    QSize m_groesse;
};

} // namespace detail

// The texts the scene paints of `quelle`, on a picture of that size (its top left at 0, 0).
inline QList<Text> gezeichnet(QGraphicsScene* szene, const QRectF& quelle)
{
    detail::Leinwand leinwand(quelle.size().toSize());
    {
        QPainter p(&leinwand);
        szene->render(&p, QRectF(QPointF(), quelle.size()), quelle);
    }
    return leinwand.m_schreiber.texte;
}

// The texts `malen` paints on a picture of the given size.
inline QList<Text> gemalt(const QSize& groesse, const std::function<void(QPainter&)>& malen)
{
    detail::Leinwand leinwand(groesse);
    {
        QPainter p(&leinwand);
        malen(p);
    }
    return leinwand.m_schreiber.texte;
}

// The text lies whole within `flaeche` and within its clip.
inline bool ganz(const Text& t, const QRectF& flaeche)
{
    const QRectF r = t.rechteck.adjusted(0.5, 0.5, -0.5, -0.5);
    return flaeche.contains(r) && (t.schnitt.isEmpty() || t.schnitt.contains(r));
}

} // namespace textbild
