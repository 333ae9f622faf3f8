/*
 * Serves canned HTTP replies on the loopback interface. Each accepted socket buffers bytes until a
 * blank line ends the request head; the request is then parsed, recorded and signalled, and the
 * reply stored for its exact path is written. The response table and the request list are shared
 * by all connections. The port is only known after listen, so url gives a usable address only
 * after that.
 */
#include "LocalHttpServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    // A status without an entry here still gets a reason phrase, "Status".
    default: return "Status";
    }
}
}

LocalHttpServer::LocalHttpServer(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &LocalHttpServer::onNewConnection);
}

LocalHttpServer::~LocalHttpServer()
{
    m_server->close();
}

bool LocalHttpServer::listen()
{
    // Port 0 lets the system choose a free port, which url reads back.
    return m_server->listen(QHostAddress::LocalHost, 0);
}

QUrl LocalHttpServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server->serverPort()).arg(path));
}

void LocalHttpServer::setResponse(const QByteArray &path, const Response &response)
{
    m_responses.insert(path, response);
}

void LocalHttpServer::setResponse(const QByteArray &path, int status, const QByteArray &body)
{
    Response response;
    response.status = status;
    response.body = body;
    setResponse(path, response);
}

QList<LocalHttpServer::Request> LocalHttpServer::requestsFor(const QByteArray &path) const
{
    QList<Request> found;
    for (const Request &request : m_requests)
        if (request.path == path)
            found.append(request);
    return found;
}

void LocalHttpServer::onNewConnection()
{
    // Drains every pending connection. Each socket becomes a child of the server object and
    // deletes itself after disconnecting, taking its buffer entry with it.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void LocalHttpServer::onReadyRead(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    // Requests without a body: one request per connection is enough for the clients tested.
    const int end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    // Any bytes after the blank line are dropped along with the head.
    buffer.clear();

    Request request;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    // The target is kept as sent, query included, so a test registers "/a?x=1" under that whole
    // string.
    request.path = first.value(1);
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        // Lines split on '\n' keep their '\r', which trimmed removes; a line with nothing before
        // its colon is skipped.
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    m_requests.append(request);
    emit requestReceived(request.path);

    // An unregistered path gets 404 with the body "not found".
    const Response response = m_responses.value(request.path, Response{404, "not found", {}, -1, -1});
    // A stall announces announcedLength, leaves out Connection: close and never disconnects, so
    // the client keeps waiting for the rest.
    const bool stall = response.announcedLength >= 0;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    if (!response.unannounced)
        head += "Content-Length: " + QByteArray::number(stall ? response.announcedLength : response.body.size()) + "\r\n";
    head += "Content-Type: application/octet-stream\r\n";
    if (!stall)
        head += "Connection: close\r\n";
    for (const auto &header : response.headers)
        head += header.first + ": " + header.second + "\r\n";
    head += "\r\n";
    if (response.secondPartDelayMs < 0) {
        socket->write(head + response.body);
        socket->flush();
        if (!stall)
            socket->disconnectFromHost();
        return;
    }
    // With an odd size the larger part goes second, so 5 bytes go out as 2 and then 3.
    const int half = response.body.size() / 2;
    socket->write(head + response.body.left(half));
    socket->flush();
    // The socket may be deleted after a disconnect before the timer fires; the guard makes the
    // second write do nothing in that case.
    QPointer<QTcpSocket> later(socket);
    QTimer::singleShot(response.secondPartDelayMs, this, [later, rest = response.body.mid(half), stall] {
        if (!later)
            return;
        later->write(rest);
        later->flush();
        if (!stall)
            later->disconnectFromHost();
    });
}
