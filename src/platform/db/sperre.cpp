#include "platform/db/sperre.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db::detail {

QString Sperrdatei::pfadFuer(const QString& datenbankPfad)
{
    // "TORV001.MDB" gets "TORV001.LDB": the program finds the lock file by swapping the
    // extension, and on a case-sensitive file system only the same case finds it.
    const QFileInfo fi(datenbankPfad);
    const QString endung = fi.suffix();
    const bool gross = !endung.isEmpty() && endung == endung.toUpper() && endung != endung.toLower();
    return fi.absolutePath() + QLatin1Char('/') + fi.completeBaseName() + (gross ? QStringLiteral(".LDB") : QStringLiteral(".ldb"));
}

Sperrdatei::Sperrdatei(const QString& datenbankPfad) : m_pfad(pfadFuer(datenbankPfad))
{
    const QByteArray p = QFile::encodeName(m_pfad);
    m_fd = ::open(p.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
}

Sperrdatei::~Sperrdatei()
{
    if (m_fd < 0) return;
    // The last user removes the companion file, as the old engine did; holding the whole file
    // locked meanwhile keeps anyone who opened it in between from trusting it (see below).
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    if (::fcntl(m_fd, F_OFD_SETLK, &fl) == 0) ::unlink(QFile::encodeName(m_pfad).constData());
    ::close(m_fd);
}

// The file may have been removed by its last user between our open and our lock: then our lock
// sits on a file nobody else will see, and we start again with the file under that name.
bool Sperrdatei::nochDieDatei() const
{
    struct stat offen {}, benannt {};
    if (::fstat(m_fd, &offen) != 0) return false;
    if (::stat(QFile::encodeName(m_pfad).constData(), &benannt) != 0) return false;
    return offen.st_dev == benannt.st_dev && offen.st_ino == benannt.st_ino;
}

// Open-file-description locks: they conflict between two opens in one process as well, and
// are dropped when the descriptor closes or the process ends.
bool Sperrdatei::sperren(qint64 offset, bool exklusiv)
{
    if (m_fd < 0) return true;
    struct flock fl {};
    fl.l_type = exklusiv ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = 1;
    return ::fcntl(m_fd, F_OFD_SETLK, &fl) == 0;
}

void Sperrdatei::freigeben(qint64 offset)
{
    if (m_fd < 0) return;
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = 1;
    ::fcntl(m_fd, F_OFD_SETLK, &fl);
}

bool Sperrdatei::oeffnungSperren(bool exklusiv)
{
    for (int versuch = 0; versuch < 20; ++versuch) {
        const bool gesperrt = sperren(0, exklusiv);
        if (m_fd < 0) return true;
        if (nochDieDatei()) return gesperrt;
        // The last user was removing the file just now: start again with the new one.
        ::close(m_fd);
        m_fd = ::open(QFile::encodeName(m_pfad).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    }
    return false;
}

qint64 Sperrdatei::satzOffset(const QString& tabelle, qint64 rowid)
{
    const QByteArray h = QCryptographicHash::hash(tabelle.toLower().toUtf8(), QCryptographicHash::Md5);
    quint64 t = 0;
    for (int i = 0; i < 8; ++i) t = (t << 8) | quint8(h[i]);
    // 2^20 slots per table, rows spread inside; far above the open marker at byte 0.
    const quint64 slot = (t % (quint64(1) << 20)) << 32;
    return qint64((quint64(1) << 16) + slot + (quint64(rowid) & 0xFFFFFFFFu));
}

bool Sperrdatei::satzSperren(const QString& tabelle, qint64 rowid) { return sperren(satzOffset(tabelle, rowid), true); }
void Sperrdatei::satzFreigeben(const QString& tabelle, qint64 rowid) { freigeben(satzOffset(tabelle, rowid)); }

bool Sperrdatei::satzFrei(const QString& tabelle, qint64 rowid)
{
    if (m_fd < 0) return true;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = satzOffset(tabelle, rowid);
    fl.l_len = 1;
    if (::fcntl(m_fd, F_OFD_GETLK, &fl) != 0) return true;
    return fl.l_type == F_UNLCK;
}

bool Sperrdatei::fremdeSatzsperren()
{
    if (m_fd < 0) return false;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = qint64(1) << 16;
    fl.l_len = 0;   // to the end of every possible offset
    if (::fcntl(m_fd, F_OFD_GETLK, &fl) != 0) return false;
    return fl.l_type != F_UNLCK;
}

} // namespace db::detail
