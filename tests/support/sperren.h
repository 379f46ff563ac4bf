#pragma once
// The record locks a process holds on a file, as the kernel lists them in /proc/locks. A process
// never sees its own POSIX locks through fcntl(F_GETLK), so this is how a test asks whether the
// database engine of the test process still holds the locks that tell other workstations it uses
// a client file.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <sys/stat.h>
#include <sys/sysmacros.h>

// How many POSIX record locks (fcntl, as SQLite takes them) process `pid` holds on the file `pfad`.
inline int posixSperren(qint64 pid, const QString& pfad)
{
    struct stat st {};
    if (::stat(QFile::encodeName(pfad).constData(), &st) != 0) return 0;
    // "<major>:<minor>:<inode>", the device numbers as two hexadecimal digits at least.
    const QByteArray kennung = QByteArray::number(major(st.st_dev), 16).rightJustified(2, '0') + ':'
                               + QByteArray::number(minor(st.st_dev), 16).rightJustified(2, '0') + ':'
                               + QByteArray::number(quint64(st.st_ino));
    QFile f(QStringLiteral("/proc/locks"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    int n = 0;
    // "1: POSIX  ADVISORY  READ 4711 08:01:1234 1073741826 1073742335"; a waiting lock's line has
    // "->" in the second place.
    for (const QByteArray& zeile : f.readAll().split('\n')) {
        const QList<QByteArray> t = zeile.simplified().split(' ');
        if (t.size() >= 8 && t[1] == "POSIX" && t[4].toLongLong() == pid && t[5] == kennung) ++n;
    }
    return n;
}
