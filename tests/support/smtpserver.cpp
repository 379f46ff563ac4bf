/*
 * Runs a Python script as a child process that shares a folder with the test: the script's first
 * output line gives the port, and messages are picked up as .eml files by polling that folder.
 */
#include "support/smtpserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include "support/golden.h"
#include "support/pfade.h"

SmtpServer::SmtpServer()
{
    m_prozess.start(QStringLiteral("/usr/bin/python3"),
                    {testpfade::quelle(u"/tests/support/smtp_server.py"), m_ordner.path()});
    // On either timeout m_port stays 0, so laeuft() is false; a first line that is no number has
    // the same effect.
    if (!m_prozess.waitForStarted(5000) || !m_prozess.waitForReadyRead(10000)) return;
    m_port = m_prozess.readLine().trimmed().toInt();
}

SmtpServer::~SmtpServer()
{
    m_prozess.kill();
    m_prozess.waitForFinished(5000);
}

QStringList SmtpServer::nachrichten(int anzahl, int wartezeitMs) const
{
    QElapsedTimer uhr;
    uhr.start();
    QStringList dateien;
    for (;;) {
        dateien.clear();
        for (const QString& d : QDir(m_ordner.path()).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name))
            dateien << m_ordner.file(d);
        // After the time limit this returns fewer files than asked for, perhaps none, so callers
        // must check the count.
        if (dateien.size() >= anzahl || uhr.elapsed() > wartezeitMs) return dateien;
        QThread::msleep(20);
    }
}

QString SmtpServer::lesen(const QString& eml)
{
    return programmAusgabe(QStringLiteral("/usr/bin/python3"), {testpfade::quelle(u"/tests/support/mail_lesen.py"), eml});
}

QString SmtpServer::umschlag(const QString& eml)
{
    QFile f(QString(eml).replace(QStringLiteral(".eml"), QStringLiteral(".txt")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
