#include "platform/db/dateirechte.h"

#include "platform/datei/arbeitsordner.h"
#include "platform/datei/gehalten.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace detail {

void gemeinsamMachen(int fd, const QString& ordner)
{
    struct stat o {}, f {};
    if (::stat(QFile::encodeName(ordner).constData(), &o) != 0 || ::fstat(fd, &f) != 0) return;
    if (f.st_gid != o.st_gid && ::fchown(fd, uid_t(-1), o.st_gid) != 0) {
        // Not a member of the folder's group: the file keeps the user's own group.
    }
    const mode_t modus = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | (o.st_mode & S_IROTH);
    if ((f.st_mode & 07777) != modus) (void)::fchmod(fd, modus);
}

int eigeneDateiOeffnen(const QString& pfad)
{
    // Never waiting on a pipe laid under the name since the file was made, whose writer may never
    // come; what is opened is looked at on its descriptor.
    return ::datei::ohneWartenOeffnen(pfad, true);
}

void rechteUebernehmen(const QString& von, const QString& auf)
{
    struct stat alt {};
    if (::stat(QFile::encodeName(von).constData(), &alt) != 0) return;
    const int fd = eigeneDateiOeffnen(auf);
    if (fd < 0) return;
    struct stat neu {};
    if (::fstat(fd, &neu) == 0) {
        if (neu.st_gid != alt.st_gid && ::fchown(fd, uid_t(-1), alt.st_gid) != 0) {
            // As above: the group stays the user's own.
        }
        if ((neu.st_mode & 07777) != (alt.st_mode & 07777)) (void)::fchmod(fd, alt.st_mode & 07777);
    }
    ::datei::schliessen(fd);
}

} // namespace detail

void gemeinsamMachen(const QString& datei)
{
    gemeinsamMachen(datei, QFileInfo(datei).absolutePath());
}

void gemeinsamMachen(const QString& datei, const QString& ordner)
{
    // The program never makes a link: one under the new file's name was laid there by someone
    // else since, and the file it points at is nobody's to give to the office.
    const int fd = detail::eigeneDateiOeffnen(datei);
    if (fd < 0) return;
    detail::gemeinsamMachen(fd, ordner);
    ::datei::schliessen(fd);
}

} // namespace db
