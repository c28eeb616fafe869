#pragma once
// A small HTTP server on 127.0.0.1 for the update check's tests. It answers each request
// with the response set beforehand, or holds the request until the test releases it.

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

class ManifestServer final : public QObject
{
public:
    ManifestServer()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, &ManifestServer::accept);
    }

    quint16 port() const { return server_.serverPort(); }

    // The answer to the next requests: a status line with a body of Content-Length bytes.
    void Respond(int status, const QByteArray &body)
    {
        response_ = QByteArray("HTTP/1.1 ") + QByteArray::number(status) + " Reply\r\n" +
                    "Content-Type: text/xml\r\nContent-Length: " + QByteArray::number(body.size()) +
                    "\r\nConnection: close\r\n\r\n" + body;
    }
    // Any bytes at all, sent as they are before the connection closes.
    void RespondRaw(const QByteArray &bytes) { response_ = bytes; }
    // Requests are read but not answered until Release.
    void Hold(bool hold) { hold_ = hold; }
    // Sends the response on every held connection that is still open.
    void Release()
    {
        for (const auto &socket : held_) {
            if (socket && socket->state() == QAbstractSocket::ConnectedState)
                answer(socket);
        }
        held_.clear();
    }

    // The request lines received ("GET /path HTTP/1.1").
    QList<QByteArray> requests;
    // Held connections that the client closed.
    int droppedWhileHeld = 0;

private:
    void accept()
    {
        while (QTcpSocket *socket = server_.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        }
    }

    void read(QTcpSocket *socket)
    {
        QByteArray &buffer = buffers_[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n") || socket->property("seen").toBool())
            return;
        socket->setProperty("seen", true);
        requests << buffer.left(buffer.indexOf("\r\n"));
        if (hold_) {
            held_ << socket;
            connect(socket, &QTcpSocket::disconnected, this, [this] { ++droppedWhileHeld; });
            return;
        }
        answer(socket);
    }

    void answer(QTcpSocket *socket)
    {
        disconnect(socket, &QTcpSocket::disconnected, this, nullptr);
        socket->write(response_);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QByteArray response_;
    bool hold_ = false;
    QList<QPointer<QTcpSocket>> held_;
    QHash<QTcpSocket *, QByteArray> buffers_;
};
