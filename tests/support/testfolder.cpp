/*
 * Resolves names inside one temporary directory; failing to create it or to open a file for
 * writing throws.
 */
#include "testfolder.h"

#include <QFile>
#include <stdexcept>

TestFolder::TestFolder()
{
    if (!m_dir.isValid()) throw std::runtime_error("no temporary folder");
}

QString TestFolder::file(const QString& name) const { return m_dir.filePath(name); }

QString TestFolder::write(const QString& name, const QByteArray& content) const
{
    QFile f(file(name));
    if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write test file");
    f.write(content);
    return f.fileName();
}

QByteArray TestFolder::read(const QString& name) const
{
    QFile f(file(name));
    // A missing file gives the same empty result as an empty one, without throwing as write does.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}
