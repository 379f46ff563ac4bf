#include "platform/ui/klartext.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTextDocument>

namespace ui {

namespace {

// Qt polishes a label before it measures or paints it (a window shown polishes every widget in it,
// a label asked for its size polishes itself), and the tips' label before it takes its text: the
// format stands before any text is read as markup.
class Klartext : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Polish)
            if (auto* l = qobject_cast<QLabel*>(o); l && l->textFormat() == Qt::AutoText) l->setTextFormat(Qt::PlainText);
        return false;
    }
};

} // namespace

void klartextEinrichten()
{
    static QPointer<Klartext> filter;
    if (filter || !qApp) return;
    filter = new Klartext(qApp);
    qApp->installEventFilter(filter);
}

QString alsText(const QString& text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

QString alsHtml(const QString& text) { return text.toHtmlEscaped(); }

QString ausHtml(const QString& html)
{
    // (Every "&" of the text became "&amp;": an "&lt;" stands for a "<" alone, and "&amp;" goes last.)
    QString t = html;
    t.replace(QLatin1String("&lt;"), QLatin1String("<"));
    t.replace(QLatin1String("&gt;"), QLatin1String(">"));
    t.replace(QLatin1String("&quot;"), QLatin1String("\""));
    t.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return t;
}

QString alsBeschriftung(const QString& text)
{
    QString t = text;
    return t.replace(u'&', QLatin1String("&&"));
}

} // namespace ui
