#include "platform/instanz/einzelinstanz.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace instanz {

EinzelInstanz::EinzelInstanz(const QString& programmOrdner)
{
    const QString ordner = QFileInfo(programmOrdner).absoluteFilePath();
    const QByteArray kennung = QCryptographicHash::hash(ordner.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    m_datei = QDir::temp().filePath(QStringLiteral("torvala-") + QString::fromLatin1(kennung) + QStringLiteral(".lock"));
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
