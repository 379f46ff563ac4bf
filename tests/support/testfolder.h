#pragma once
// A temporary folder owned by one test; removed with it.
#include <QString>
#include <QTemporaryDir>

class TestFolder {
public:
    TestFolder();
    QString path() const { return m_dir.path(); }
    // path + "/" + name
    QString file(const QString& name) const;
    // Writes text (UTF-8) into a file of the folder and returns its path.
    QString write(const QString& name, const QByteArray& content) const;
    QByteArray read(const QString& name) const;
private:
    QTemporaryDir m_dir;
};
