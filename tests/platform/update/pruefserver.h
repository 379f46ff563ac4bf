/*
 * Buffers each socket's bytes until the header's blank line arrives, answers once from the path
 * map and closes the connection. It works through signals, so the owning thread must process
 * events, and the map must be filled before the client asks.
 */
#pragma once
// A small HTTP server on loopback for the update tests: answers GET of the paths it was given
// and notes every path asked for.
#include <QHostAddress>
#include <QMap>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

class Pruefserver : public QTcpServer {
public:
    QMap<QString, QByteArray> inhalte;   // path → body
    QStringList anfragen;

    Pruefserver()
    {
        // No port is given, so the system picks a free one, which adresse() reads back.
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] { lesen(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString adresse(const QString& pfad) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(pfad);
    }

private:
    void lesen(QTcpSocket* s)
    {
        QByteArray& puffer = m_puffer[s];
        puffer += s->readAll();
        if (!puffer.contains("\r\n\r\n")) return;
        // The second word of "GET /x HTTP/1.1" is the path. It is copied out before remove() ends
        // the buffer that puffer refers to.
        const QString pfad = QString::fromLatin1(puffer.split(' ').value(1));
        m_puffer.remove(s);
        anfragen << pfad;
        const bool da = inhalte.contains(pfad);
        const QByteArray body = da ? inhalte.value(pfad) : QByteArray("nicht da");
        s->write((da ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") + QByteArray("Content-Length: ")
                 + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        s->disconnectFromHost();
    }
    QMap<QTcpSocket*, QByteArray> m_puffer;
};
