#pragma once
// Stored text that looks like markup, and what a test needs to see it shown as text. Read as
// markup, `<img src="…">` makes Qt open the file it names: the folder here holds a pipe "f",
// which would keep the reader waiting for a writer, and a link "z" to /dev/zero, which never ends.
// A watch stands at the pipe's other end: every open of it is counted and let through at once (the
// reader finds it empty), so a fault shows as a count and never as a hang. Name the link only
// after the pipe has shown that nothing opens a picture: read, it fills the memory.
//
// `gemalt` gives the texts a widget paints, so that "<b>FETT</b>" drawn bold shows as "FETT".

#include "textbild.h"

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolTip>
#include <QWidget>
#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace markupfalle {

class Falle {
public:
    Falle()
    {
        m_ok = m_ordner.isValid() && ::mkfifo(pfeife().toLocal8Bit().constData(), 0600) == 0
               && ::symlink("/dev/zero", endlos().toLocal8Bit().constData()) == 0;
        if (!m_ok) return;
        m_wache = std::thread([this, pfad = pfeife().toLocal8Bit()] {
            for (;;) {
                const int fd = ::open(pfad.constData(), O_WRONLY | O_CLOEXEC);
                if (m_ende) {
                    if (fd >= 0) ::close(fd);
                    return;
                }
                if (fd >= 0) {
                    ++m_geoeffnet;
                    ::close(fd);
                }
            }
        });
    }
    ~Falle()
    {
        if (!m_wache.joinable()) return;
        m_ende = true;
        // A reader of its own lets the watch's open through; held until the watch has ended.
        const int fd = ::open(pfeife().toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        m_wache.join();
        if (fd >= 0) ::close(fd);
    }
    Falle(const Falle&) = delete;
    Falle& operator=(const Falle&) = delete;

    bool bereit() const { return m_ok; }
    QString pfeife() const { return m_ordner.filePath(QStringLiteral("f")); }
    QString endlos() const { return m_ordner.filePath(QStringLiteral("z")); }
    // How often something opened the pipe.
    int geoeffnet() const { return m_geoeffnet; }
    // A name as a picture of markup, with text behind it.
    static QString bild(const QString& pfad, const QString& dahinter) { return QStringLiteral("<img src=\"%1\">%2").arg(pfad, dahinter); }

private:
    // Short, so that the text fits a name field of 50 characters.
    QTemporaryDir m_ordner{QStringLiteral("/tmp/mfXXXXXX")};
    bool m_ok = false;
    std::thread m_wache;
    std::atomic<bool> m_ende{false};
    std::atomic<int> m_geoeffnet{0};
};

// The texts `w` and its children paint, each as one run of text.
inline QStringList gemalt(QWidget* w)
{
    QStringList r;
    for (const textbild::Text& t : textbild::gemalt(w->size(), [w](QPainter& p) { w->render(&p); })) r << t.text;
    return r;
}

// Whether `w` paints `text` as its characters; a label that wraps may break it into lines.
inline bool zeigtWoertlich(QWidget* w, const QString& text)
{
    const auto ohneLeerraum = [](QString t) { return t.remove(QRegularExpression(QStringLiteral("\\s"))); };
    return ohneLeerraum(gemalt(w).join(QString())).contains(ohneLeerraum(text));
}

// The label of the tip shown now; none while no tip shows.
inline QLabel* tippLabel()
{
    if (!QToolTip::isVisible()) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<QLabel*>(w); l && l->isVisible() && l->objectName() == QLatin1String("qtooltip_label")) return l;
    return nullptr;
}

} // namespace markupfalle
