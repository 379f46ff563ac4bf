#include "clients/mandantloeschen.h"

#include "clients/arbeitsplaetze.h"
#include "core/mandant.h"
#include "core/programm.h"
#include "platform/db/sperre.h"
#include "platform/meldung/meldung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder `name` in the open folder `in`, made when it is not there; -1 when it is a link or
// no folder, saying so in `grund`.
int ordnerHalten(int in, const QString& pfad, const QString& name, QString* grund)
{
    const QByteArray n = QFile::encodeName(name);
    if (::mkdirat(in, n.constData(), 0777) != 0 && errno != EEXIST) {
        *grund = qt_error_string(errno);
        return -1;
    }
    const int fd = ::openat(in, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && (errno == ELOOP || errno == ENOTDIR)) {
        struct stat st {};
        *grund = ::fstatat(in, n.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)
                     ? QStringLiteral("Der Ordner %1 ist ein Verweis auf einen anderen Ordner. Es wird nichts durch einen Verweis hindurch "
                                      "abgelegt; bitte ersetzen Sie den Verweis durch einen Ordner.")
                           .arg(QDir::toNativeSeparators(pfad))
                     : QStringLiteral("Unter dem Namen %1 liegt kein Ordner.").arg(QDir::toNativeSeparators(pfad));
    } else if (fd < 0) {
        *grund = qt_error_string(errno);
    }
    return fd;
}

// "Gelöschte Mandanten" in the data folder `daten`, and in it the folder `unterordner`.
int ordnerOhneVerweis(int daten, const QString& geloeschte, const QString& unterordner, QString* grund)
{
    const QString name = QDir(geloeschte).dirName();
    const int oben = ordnerHalten(daten, QDir::cleanPath(geloeschte), name, grund);
    if (oben < 0) return -1;
    const int fd = ordnerHalten(oben, QDir::cleanPath(geloeschte) + QLatin1Char('/') + unterordner, unterordner, grund);
    ::close(oben);
    return fd;
}

} // namespace

QString GeloeschteMandantenOrdner()
{
    return programm().DatenVerzeichnis + QStringLiteral("Gelöschte Mandanten/");
}

bool MandantDateienLoeschen(int nr, const QDateTime& zeitpunkt)
{
    const QString ordner = programm().DatenVerzeichnis;
    const QString datei = MandantDateiname(nr);
    const QString pfad = ordner + datei;
    const QString kopf = QStringLiteral("Fehler beim Löschen des Mandanten!");
    if (!DateiFreiFuer(pfad, kopf, QStringLiteral("gelöscht"))) return false;
    {
        // Held alone while the file goes, so that no workstation opens it in between.
        db::detail::Sperrdatei sperre(QFileInfo(pfad).absoluteFilePath());
        if (!sperre.benutzbar(true)) {
            // Without the lock nobody can tell whether another workstation has it open.
            const db::Fehler f = sperre.fehler();
            ui::MsgBox(kopf + QStringLiteral("\r\rNr: ") + QString::number(f.nummer) + QStringLiteral("\rBeschreibung: ") + f.beschreibung);
            return false;
        }
        if (!sperre.oeffnungSperren(true)) {
            ui::MsgBox(AndererArbeitsplatzText(kopf, pfad, AndereArbeitsplaetze(pfad), QStringLiteral("gelöscht")));
            return false;
        }
        QFile f(pfad);
        if (!f.remove()) {
            ui::MsgBox(kopf + QStringLiteral("\r\rNr: ") + QString::number(int(f.error())) + QStringLiteral("\rBeschreibung: ")
                       + f.errorString());
            return false;
        }
        for (const QString& rest : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
            QFile::remove(pfad + rest);
    }
    const QString stamm = QFileInfo(datei).completeBaseName();
    QFile::remove(ordner + stamm + QStringLiteral(".LDB"));

    const QStringList kopien = QDir(ordner).entryList({stamm + QStringLiteral("_????????.BAK"), stamm + QStringLiteral("_*.SIK")},
                                                      QDir::Files);
    if (kopien.isEmpty()) return true;
    const QString unterordner = stamm + QStringLiteral(" ") + zeitpunkt.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString ziel = GeloeschteMandantenOrdner() + unterordner + QLatin1Char('/');
    // Both folders lie in the data folder, which the office shares: each is made here or found as
    // a folder, never a link, and held while the copies go into it, so that none of them lands
    // where a link laid meanwhile points.
    QString grund;
    const int datenFd = ::open(QFile::encodeName(ordner).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int zielFd = datenFd < 0 ? -1 : ordnerOhneVerweis(datenFd, GeloeschteMandantenOrdner(), unterordner, &grund);
    if (zielFd < 0) {
        if (datenFd >= 0) ::close(datenFd);
        ui::MsgBox(QStringLiteral("Die Sicherheitskopien des Mandanten konnten nicht beiseitegelegt werden:\r\r") + ziel
                   + (grund.isEmpty() ? QString() : QStringLiteral("\r\r") + grund));
        return true;
    }
    QStringList geblieben;
    for (const QString& name : kopien) {
        const QByteArray n = QFile::encodeName(name);
        if (::renameat(datenFd, n.constData(), zielFd, n.constData()) != 0) geblieben << name;
    }
    ::close(zielFd);
    ::close(datenFd);
    if (!geblieben.isEmpty())
        ui::MsgBox(QStringLiteral("Die folgenden Sicherheitskopien des Mandanten konnten nicht nach\r") + ziel
                   + QStringLiteral("\rverschoben werden:\r\r") + geblieben.join(QLatin1Char('\r')));
    return true;
}
