#include "platform/print/window/maler.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace druck {

namespace {

QHash<int, QImage>& bilder()
{
    static QHash<int, QImage> b;
    return b;
}

QFont schriftart(const Schrift& s, double punkteProMm)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    // Points to device pixels: 1 pt = 0.3528 mm.
    f.setPixelSize(qMax(1, int(s.groesse * 0.3528 * punkteProMm)));
    f.setBold(s.fett);
    f.setItalic(s.kursiv);
    return f;
}

QRectF skaliert(const QRectF& r, double k)
{
    return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k);
}

}  // namespace

int bildRegistrieren(const QImage& bild)
{
    static QMutex schutz;
    QMutexLocker l(&schutz);
    const int handle = bilder().size() + 1;
    bilder().insert(handle, bild);
    return handle;
}

QImage bild(int handle)
{
    return bilder().value(handle);
}

void seiteMalen(QPainter& p, const Seite& seite, double k)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const Element& e : seite.elemente) {
        switch (e.art) {
        case Element::Text: {
            p.setFont(schriftart(e.schrift, k));
            p.setPen(Qt::black);
            int flags = Qt::AlignTop | Qt::TextSingleLine;
            flags |= e.ausrichtung == Ausrichtung::Rechts ? Qt::AlignRight : e.ausrichtung == Ausrichtung::Mitte ? Qt::AlignHCenter : Qt::AlignLeft;
            const QRectF r = skaliert(e.rechteck.adjusted(0.5, 0, -0.5, 0), k);
            p.drawText(r, flags, p.fontMetrics().elidedText(e.text, Qt::ElideRight, int(r.width()) + 1));
            break;
        }
        case Element::Linie:
            p.setPen(QPen(Qt::black, qMax(1.0, e.staerke * k)));
            p.drawLine(QLineF(e.linie.p1() * k, e.linie.p2() * k));
            break;
        case Element::Rahmen:
            p.setPen(QPen(Qt::black, qMax(1.0, e.staerke * k)));
            p.setBrush(Qt::NoBrush);
            p.drawRect(skaliert(e.rechteck, k));
            break;
        case Element::Bild: {
            const QImage b = e.bild ? bild(e.bild) : QImage(e.text);
            if (!b.isNull()) {
                const QRectF r = skaliert(e.rechteck, k);
                const QSizeF passend = QSizeF(b.size()).scaled(r.size(), Qt::KeepAspectRatio);
                p.drawImage(QRectF(r.topLeft(), passend), b);
            }
            break;
        }
        }
    }
    p.restore();
}

bool pdfSchreiben(const Dokument& dok, const QString& datei)
{
    QFile::remove(datei);
    QPdfWriter w(datei);
    w.setTitle(dok.titel);
    w.setCreator(QStringLiteral("Torvala"));
    w.setResolution(300);
    w.setPageSize(QPageSize(dok.format, QPageSize::Millimeter));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p;
    if (!p.begin(&w)) return false;
    const double k = 300 / 25.4;
    for (int i = 0; i < dok.seiten.size(); ++i) {
        if (i > 0) w.newPage();
        seiteMalen(p, dok.seiten[i], k);
    }
    return p.end();
}

QImage seitenBild(const Dokument& dok, int seite, double k)
{
    QImage b(QSize(int(dok.format.width() * k), int(dok.format.height() * k)), QImage::Format_RGB32);
    b.fill(Qt::white);
    if (seite < 0 || seite >= dok.seiten.size()) return b;
    QPainter p(&b);
    seiteMalen(p, dok.seiten[seite], k);
    return b;
}

}  // namespace druck
