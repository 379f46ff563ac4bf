#pragma once
// A colleague on a shared folder swapping a run's work folder: at one step of the run (the hook of
// platform/datei/arbeitsordner.h) the folder is renamed and a link to an outside folder is laid
// under its name, or a folder of his own holding links to a file outside under the names the run
// writes. The outside folder holds files and a subfolder; compare it before and after.
#include "platform/datei/arbeitsordner.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <QStringList>

#include <unistd.h>

namespace ordnertausch {

// The colleague is another user: what he makes is his. Only a run with the right to give away
// files (root in the test container) can make a folder of another owner.
constexpr uid_t kKollege = 65534;
inline bool fremderBesitzMoeglich()
{
    return ::geteuid() == 0;
}

// Every entry under a folder, links not followed: files with their bytes, folders and links by name.
inline QMap<QString, QByteArray> eintraege(const QString& ordner)
{
    QMap<QString, QByteArray> m;
    QDirIterator it(ordner, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        QFile f(fi.filePath());
        m.insert(fi.filePath(), fi.isSymLink()                   ? "-> " + QFile::encodeName(fi.symLinkTarget())
                                : fi.isDir()                     ? QByteArray("<Ordner>")
                                : f.open(QIODevice::ReadOnly)    ? f.readAll()
                                                                 : QByteArray("<unlesbar>"));
    }
    return m;
}

// What a colleague keeps in the folder the link points at.
inline void draussenFuellen(const QString& ordner)
{
    QDir(ordner).mkpath(QStringLiteral("Belege"));
    for (const auto& [name, inhalt] : {std::pair{"Steuer.txt", "Steuerbescheid"}, std::pair{"Belege/a.jpg", "Beleg"}}) {
        QFile f(ordner + QLatin1Char('/') + QLatin1String(name));
        if (f.open(QIODevice::WriteOnly)) f.write(inhalt);
    }
}

// Swaps the work folder at step `bei` of the run (0: the instant it is made, before the run opens
// it); -1 only counts the steps. With `namen`, the colleague lays a folder of his own in its place,
// holding under each of these names a link to "Steuer.txt" of the outside folder; else a link to
// the outside folder. One at a time; the hook is removed with it.
class Tausch {
public:
    Tausch(int bei, const QString& draussen, const QStringList& namen = {})
    {
        s_bei = bei;
        s_schritt = 0;
        s_draussen = draussen;
        s_namen = namen;
        s_verweis.clear();
        s_versteckt.clear();
        datei::ArbeitsordnerHaken = &haken;
    }
    ~Tausch()
    {
        datei::ArbeitsordnerHaken = nullptr;
        // The colleague's link or folder, and the run's own folder under the name it was given:
        // emptied by the run, else it would not go.
        if (!s_verweis.isEmpty() && !QFileInfo(s_verweis).isSymLink()) QDir(s_verweis).removeRecursively();
        if (!s_verweis.isEmpty()) ::unlink(QFile::encodeName(s_verweis).constData());
        if (!s_versteckt.isEmpty()) ::rmdir(QFile::encodeName(s_versteckt).constData());
    }
    Tausch(const Tausch&) = delete;
    Tausch& operator=(const Tausch&) = delete;

    int schritte() const { return s_schritt; }
    // The work folder's path, now the colleague's; empty when nothing was swapped.
    QString verweis() const { return s_verweis; }
    // Where the run's own folder went.
    QString versteckt() const { return s_versteckt; }

private:
    static void haken(const QString& pfad)
    {
        if (s_schritt++ != s_bei) return;
        s_versteckt = QFileInfo(pfad).absolutePath() + QStringLiteral("/versteckt");
        const QByteArray p = QFile::encodeName(pfad);
        if (::rename(p.constData(), QFile::encodeName(s_versteckt).constData()) != 0) return;
        if (s_namen.isEmpty()) {
            if (::symlink(QFile::encodeName(s_draussen).constData(), p.constData()) == 0) s_verweis = pfad;
            return;
        }
        if (::mkdir(p.constData(), 0700) != 0) return;
        s_verweis = pfad;
        const QByteArray steuer = QFile::encodeName(s_draussen + QStringLiteral("/Steuer.txt"));
        for (const QString& n : std::as_const(s_namen))
            (void)::symlink(steuer.constData(), QFile::encodeName(pfad + QLatin1Char('/') + n).constData());
        (void)::chown(p.constData(), kKollege, kKollege);
    }
    static inline int s_bei = -1;
    static inline int s_schritt = 0;
    static inline QString s_draussen, s_verweis, s_versteckt;
    static inline QStringList s_namen;
};

} // namespace ordnertausch
