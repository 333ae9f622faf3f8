#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

// A tiny HTTP/1.1 server on 127.0.0.1 for tests of network clients: answers GET
// requests from a table of canned responses and records every request it saw.
class LocalHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Response
    {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        // When set, the announced Content-Length is this, the body is sent and the
        // connection is then held open without sending the rest (a stalled download).
        qint64 announcedLength = -1;
        // When set, the body goes out in two parts, the second this many milliseconds
        // after the first (clients report progress at most every so often).
        int secondPartDelayMs = -1;
        // When set, no Content-Length is sent: the body ends when the connection closes.
        bool unannounced = false;
    };

    struct Request
    {
        QByteArray method;
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };

    explicit LocalHttpServer(QObject *parent = nullptr);
    ~LocalHttpServer() override;

    // Listens on a free port of 127.0.0.1.
    bool listen();
    QUrl url(const QString &path) const;

    void setResponse(const QByteArray &path, const Response &response);
    void setResponse(const QByteArray &path, int status, const QByteArray &body);

    QList<Request> requests() const { return m_requests; }
    QList<Request> requestsFor(const QByteArray &path) const;

signals:
    void requestReceived(const QByteArray &path);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);

    QTcpServer *m_server = nullptr;
    QHash<QByteArray, Response> m_responses;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<Request> m_requests;
};
