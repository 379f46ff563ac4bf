#include "platform/com/label3d.h"

#include <QLabel>

#include "platform/com/objektlader.h"

namespace com {

namespace {

// Stands in for the 3D label: shows the caption as plain text.
class ErsatzLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ text WRITE setText)
public:
    using QLabel::QLabel;
    Q_INVOKABLE void Refresh() { repaint(); }
};

} // namespace

QWidget* labelErzeugen(QWidget* parent, const QVariantMap& eigenschaften, QString* fehler)
{
    const Erzeugt e = erzeugeObjekt(QString::fromLatin1(Vx3dLabelKlasse), parent);
    if (!e.objekt) {
        if (fehler)
            *fehler = e.fehler;
        auto* ersatz = new ErsatzLabel(parent);
        ersatz->setText(eigenschaften.value(QStringLiteral("Caption")).toString());
        return ersatz;
    }
    for (auto it = eigenschaften.cbegin(); it != eigenschaften.cend(); ++it)
        e.objekt->setProperty(it.key().toLatin1().constData(), it.value());
    return e.objekt;
}

} // namespace com

#include "label3d.moc"
