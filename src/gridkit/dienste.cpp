/*
 * Keeps the one shared set of hooks, built on first use, and rewrites typed text so that Jet reads
 * its special characters literally.
 */
#include "gridkit/dienste.h"

namespace gridkit {

Dienste& dienste()
{
    static Dienste d;
    return d;
}

void diensteZuruecksetzen() { dienste() = Dienste{}; }

QString apostropheVerdoppelt(const QString& text)
{
    QString r = text;
    r.replace(QLatin1Char('\''), QStringLiteral("''"));
    return r;
}

QString likeText(const QString& text)
{
    QString r;
    r.reserve(text.size() + 8);
    for (const QChar c : text) {
        // So a*b's becomes a[*]b''s.
        if (c == u'*' || c == u'?' || c == u'#' || c == u'[') r += QLatin1Char('[') + c + QLatin1Char(']');
        else if (c == u'\'') r += QStringLiteral("''");
        else r += c;
    }
    return r;
}

} // namespace gridkit
