#pragma once
// What the fuzz targets share: a folder of this process for the files a target writes, and a
// check that stops the run where a property of the code under test does not hold.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline const QString& ordner()
{
    static QTemporaryDir dir;
    static const QString pfad = dir.path();
    return pfad;
}

inline QString datei(const QString& name, const QByteArray& inhalt)
{
    const QString pfad = ordner() + QLatin1Char('/') + name;
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    f.write(inhalt);
    return pfad;
}

[[noreturn]] inline void verletzt(const char* was, const QString& einzelheiten = QString())
{
    std::fprintf(stderr, "property violated: %s\n%s\n", was, einzelheiten.toUtf8().constData());
    std::abort();
}

} // namespace fuzz
