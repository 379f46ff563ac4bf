#pragma once
// The test SMTP server (tests/support/smtp_server.py) on a free loopback port, for as long as
// the object lives; received messages are read back with Python's mail parser.
#include <QProcess>
#include <QString>
#include <QStringList>

#include "support/testfolder.h"

class SmtpServer {
public:
    SmtpServer();
    ~SmtpServer();
    bool laeuft() const { return m_port > 0; }
    int port() const { return m_port; }
    // Waits until `anzahl` messages are there; their files, oldest first.
    QStringList nachrichten(int anzahl, int wartezeitMs = 10000) const;
    // What the parser reads in one message (headers, text, attachments), one item a line.
    static QString lesen(const QString& eml);
    // Envelope and login the server saw for a message.
    static QString umschlag(const QString& eml);

private:
    TestFolder m_ordner;
    QProcess m_prozess;
    int m_port = 0;
};
