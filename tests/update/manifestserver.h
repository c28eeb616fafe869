#pragma once
// A small HTTP server on 127.0.0.1 for the update check's tests. It answers each request
// with the response set beforehand, or holds the request until the test releases it.

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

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
        RespondRaw(QByteArray("HTTP/1.1 ") + QByteArray::number(status) + " Reply\r\n" +
                   "Content-Type: text/xml\r\nContent-Length: " + QByteArray::number(body.size()) +
                   "\r\nConnection: close\r\n\r\n" + body);
    }
    // Any bytes at all, sent as they are before the connection closes.
    void RespondRaw(const QByteArray &bytes)
    {
        RespondStream(bytes, QByteArray(), 0, QByteArray());
    }
    // A reply too big to hold: head, then fill count times (without end when count is
    // negative), then tail. It is written only as fast as the client takes it, so the
    // server's own memory stays small.
    void RespondStream(const QByteArray &head, const QByteArray &fill, qint64 count,
                       const QByteArray &tail)
    {
        head_ = head;
        fill_ = fill;
        count_ = count;
        tail_ = tail;
    }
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
    // Streamed replies that the client closed before their end.
    int streamsCutShort = 0;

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
        socket->write(head_);
        const auto left = std::make_shared<qint64>(count_);
        const auto pump = [this, socket, left] {
            // Keep a little queued: the client's reading paces the rest.
            while (*left != 0 && socket->bytesToWrite() < 256 * 1024) {
                socket->write(fill_);
                if (*left > 0)
                    --*left;
            }
            if (*left == 0 && socket->property("tail").isNull()) {
                socket->setProperty("tail", true);
                socket->write(tail_);
                socket->disconnectFromHost();
            }
        };
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            if (socket->property("tail").isNull())
                ++streamsCutShort;
        });
        connect(socket, &QTcpSocket::bytesWritten, this, pump);
        pump();
    }

    QTcpServer server_;
    QByteArray head_;
    QByteArray fill_;
    qint64 count_ = 0;
    QByteArray tail_;
    bool hold_ = false;
    QList<QPointer<QTcpSocket>> held_;
    QHash<QTcpSocket *, QByteArray> buffers_;
};
