/*
 * Compares text with a stored file and reports the outcome as a gtest AssertionResult, and runs
 * programs to capture their standard output as raw bytes or as decoded text.
 */
#include "golden.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

::testing::AssertionResult gleichGoldenerDatei(const QString& text, const QString& datei)
{
    if (qEnvironmentVariable("TORVALA_GOLDEN_SCHREIBEN") == u"1") {
        // QFile::open creates no directories, so a golden file in a new folder needs this first.
        QDir().mkpath(QFileInfo(datei).absolutePath());
        QFile f(datei);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return ::testing::AssertionFailure() << "cannot write " << datei.toStdString();
        f.write(text.toUtf8());
        return ::testing::AssertionSuccess();
    }
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly)) return ::testing::AssertionFailure() << "no golden file " << datei.toStdString();
    // Read without QIODevice::Text, so CRLF against LF counts as a difference.
    const QString erwartet = QString::fromUtf8(f.readAll());
    if (erwartet == text) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "differs from " << datei.toStdString() << "\n--- expected\n"
                                         << erwartet.toStdString() << "\n--- actual\n" << text.toStdString();
}

QByteArray programmAusgabeRoh(const QString& programm, const QStringList& argumente)
{
    QProcess p;
    p.start(programm, argumente);
    // The wait, at most 60000 ms, also fails if the program never started; a successful run that
    // prints nothing gives the same empty result.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QByteArray();
    return p.readAllStandardOutput();
}

QString programmAusgabe(const QString& programm, const QStringList& argumente)
{
    return QString::fromUtf8(programmAusgabeRoh(programm, argumente));
}
