#include "platform/com/label3d.h"

#include <QApplication>
#include <QLabel>

#include "platform/com/objektlader.h"
#include "platform/vb/fehler.h"
#include "platform/vb/format.h"

namespace com {

namespace {

// Stands in for the 3D label: shows the caption as plain text, as the 3D label shows it ("&&" as
// one "&", a single "&" as the mark of an access key it has not).
class ErsatzLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
public:
    using QLabel::QLabel;
    QString caption() const { return m_caption; }
    void setCaption(const QString& c)
    {
        m_caption = c;
        QString gezeigt;
        for (qsizetype i = 0; i < c.size(); ++i) {
            if (c[i] == u'&' && i + 1 < c.size()) ++i;
            gezeigt += c[i];
        }
        setText(gezeigt);
    }
    Q_INVOKABLE void Refresh() { repaint(); }

private:
    QString m_caption;
};

// The program's format service for the labels' FormatString: the runtime's Format.
class Formatdienst : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE QString formatieren(const QString& text, const QString& format) const
    {
        try {
            return vb::Format(text, format);
        } catch (const vb::NummerFehler&) {
            return QString(); // the caption stays as it was
        }
    }
};

void formatdienstEinrichten()
{
    if (!qApp || qApp->property(FormatdienstName).value<QObject*>())
        return;
    qApp->setProperty(FormatdienstName, QVariant::fromValue<QObject*>(new Formatdienst(qApp)));
}

} // namespace

QWidget* labelErzeugen(QWidget* parent, const QVariantMap& eigenschaften, QString* fehler)
{
    formatdienstEinrichten();
    const Erzeugt e = erzeugeObjekt(QString::fromLatin1(Vx3dLabelKlasse), parent);
    if (!e.objekt) {
        if (fehler)
            *fehler = e.fehler;
        auto* ersatz = new ErsatzLabel(parent);
        ersatz->setCaption(eigenschaften.value(QStringLiteral("Caption")).toString());
        return ersatz;
    }
    for (auto it = eigenschaften.cbegin(); it != eigenschaften.cend(); ++it)
        e.objekt->setProperty(it.key().toLatin1().constData(), it.value());
    return e.objekt;
}

} // namespace com

#include "label3d.moc"
