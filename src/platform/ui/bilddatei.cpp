/*
 * Decodes pictures from bytes already in memory; a failed read gives a null result before any
 * decoding starts.
 */
#include "platform/ui/bilddatei.h"

#include "platform/datei/arbeitsordner.h"

#include <QBuffer>
#include <QImageReader>
#include <QPixmap>

namespace ui {

QImage bildLaden(const QString& datei)
{
    const std::optional<QByteArray> inhalt = datei::ohneWartenLesen(datei);
    return inhalt ? QImage::fromData(*inhalt) : QImage();
}

QIcon symbolLaden(const QString& datei)
{
    const std::optional<QByteArray> inhalt = datei::ohneWartenLesen(datei);
    if (!inhalt) return QIcon();
    QBuffer puffer;
    puffer.setData(*inhalt);
    if (!puffer.open(QIODevice::ReadOnly)) return QIcon();
    QImageReader leser(&puffer);
    QIcon symbol;
    // The reader starts on the first image, so it is read before the first jump; one that does not
    // decode is left out.
    do {
        const QImage bild = leser.read();
        if (!bild.isNull()) symbol.addPixmap(QPixmap::fromImage(bild));
    } while (leser.jumpToNextImage());
    return symbol;
}

} // namespace ui
