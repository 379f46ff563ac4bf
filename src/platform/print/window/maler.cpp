#include "platform/print/window/maler.h"

#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

#include "platform/print/schriftmass.h"
#include "platform/ui/bilddatei.h"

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
    f.setUnderline(s.unterstrichen);
    // Unhinted, so the advances are those the layout measured with.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QRectF skaliert(const QRectF& r, double k)
{
    return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k);
}

// Draws one line of text at x, never cut: the layout has made it fit; should the machine's font
// still be a little wider, the line is narrowed to its place.
void zeileMalen(QPainter& p, const QRectF& r, const QString& text, int flags)
{
    const double breite = p.fontMetrics().horizontalAdvance(text);
    if (breite <= r.width() + 0.5) {
        p.drawText(r, flags, text);
        return;
    }
    const double faktor = r.width() / breite;
    p.save();
    p.translate(r.left(), r.top());
    p.scale(faktor, 1);
    p.drawText(QRectF(0, 0, breite, r.height()), (flags & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft, text);
    p.restore();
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
            p.setPen(Qt::black);
            const QRectF r = skaliert(e.rechteck.adjusted(0.5, e.absenkung, -0.5, e.absenkung), k);
            if (!e.abschnitte.isEmpty()) {
                // Rich text: each stretch in its own font where the layout placed it. A stretch that
                // follows the one before directly starts where that one ended as painted: the
                // machine's font is a little narrower than the layout's measure at small sizes, and
                // the difference would stand between them like a blank.
                double layoutEnde = -1, gemaltEnde = 0;
                for (const Abschnitt& a : e.abschnitte) {
                    p.setFont(schriftart(a.schrift, k));
                    const double links = std::abs(a.x - layoutEnde) < 0.05 ? gemaltEnde : r.left() + a.x * k;
                    const QRectF ar(links, r.top(), qMax(0.0, r.right() - links), r.height());
                    zeileMalen(p, ar, a.text, Qt::AlignTop | Qt::AlignLeft | Qt::TextSingleLine);
                    layoutEnde = a.x + textBreite(a.text, a.schrift);
                    gemaltEnde = links + qMin(ar.width(), QFontMetricsF(p.font(), p.device()).horizontalAdvance(a.text));
                }
                break;
            }
            p.setFont(schriftart(e.schrift, k));
            int flags = Qt::AlignTop | Qt::TextSingleLine;
            flags |= e.ausrichtung == Ausrichtung::Rechts ? Qt::AlignRight : e.ausrichtung == Ausrichtung::Mitte ? Qt::AlignHCenter : Qt::AlignLeft;
            zeileMalen(p, r, e.text, flags);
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
            const QImage b = e.bild ? bild(e.bild) : ui::bildLaden(e.text);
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
