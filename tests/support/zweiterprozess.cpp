/*
 * Runs this executable again as a child restricted to one gtest test, with the task in an
 * environment variable. The two sides talk over pipes: the child prints "bereit", and the parent
 * then sends it lines.
 */
#include "support/zweiterprozess.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <iostream>
#include <string>

namespace {
const char* const kVariable = "TORVALA_ZWEITER_PROZESS";
}

ZweiterProzess::ZweiterProzess(const QString& test, const QString& auftrag)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kVariable), auftrag);
    m_p.setProcessEnvironment(env);
    m_p.setProgram(QCoreApplication::applicationFilePath());
    m_p.setArguments({QStringLiteral("--gtest_filter=") + test});
    m_p.setProcessChannelMode(QProcess::MergedChannels);
    m_p.start();
    while (!m_ausgabe.contains("bereit") && m_p.waitForReadyRead(60000)) m_ausgabe += m_p.readAll();
    m_bereit = m_ausgabe.contains("bereit");
}

ZweiterProzess::~ZweiterProzess() { toeten(); }

void ZweiterProzess::senden(const QByteArray& zeile)
{
    m_p.write(zeile + '\n');
    m_p.waitForBytesWritten(10000);
}

QByteArray ZweiterProzess::abwarten(int ms)
{
    // Closing the input first ends a helper that still waits in getline; otherwise both sides
    // would wait until ms runs out.
    m_p.closeWriteChannel();
    m_p.waitForFinished(ms);
    m_ausgabe += m_p.readAll();
    return m_ausgabe;
}

void ZweiterProzess::toeten()
{
    if (m_p.state() == QProcess::NotRunning) return;
    m_p.kill();
    m_p.waitForFinished(10000);
}

QString ZweiterProzess::auftrag()
{
    return qEnvironmentVariable(kVariable);
}

QString ZweiterProzess::bereitMeldenUndWarten()
{
    // The newline keeps the word off a gtest line already begun, and endl flushes it into the pipe
    // the constructor is reading.
    std::cout << "\nbereit" << std::endl;
    std::string zeile;
    std::getline(std::cin, zeile);
    return QString::fromStdString(zeile);
}
