#include "platform/instanz/einzelinstanz.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace instanz {

namespace {

// A folder of this user's own: the runtime folder, which only the user may enter, else the user's
// cache folder. The system's temporary folder belongs to every user of the computer: another one
// could lay a pipe under the lock's name there, on which the start would wait for good, or a link
// to a device it would read without end; and two users' copies would hold each other off.
QString sperrordner()
{
    QString ordner = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (ordner.isEmpty()) {
        ordner = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        QDir().mkpath(ordner);
    }
    return ordner;
}

} // namespace

EinzelInstanz::EinzelInstanz(const QString& programmOrdner)
{
    const QString ordner = QFileInfo(programmOrdner).absoluteFilePath();
    const QByteArray kennung = QCryptographicHash::hash(ordner.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    m_datei = QDir(sperrordner()).filePath(QStringLiteral("torvala-") + QString::fromLatin1(kennung) + QStringLiteral(".lock"));
    m_sperre = std::make_unique<QLockFile>(m_datei);
    m_sperre->setStaleLockTime(0);   // only a dead process's lock counts as stale
}

EinzelInstanz::~EinzelInstanz() = default;

bool EinzelInstanz::sichern()
{
    if (m_sperre->isLocked()) return true;
    return m_sperre->tryLock(0);
}

QString EinzelInstanz::sperrdatei() const
{
    return m_datei;
}

} // namespace instanz
