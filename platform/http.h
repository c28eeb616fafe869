#pragma once
// Where HTTP requests go. The program asks for the maker's server by name; tests point
// every request at a server of their own on the loopback address.

#include "platform/seam.h"

#include <QUrl>

class HttpTarget
{
public:
    virtual ~HttpTarget() = default;
    // The address a request for url is actually sent to.
    virtual QUrl Resolve(const QUrl &url) const { return url; }
};

// Sends every request to one host and port, keeping the path.
class FixedHttpTarget final : public HttpTarget
{
public:
    FixedHttpTarget(QString host, int port) : host_(std::move(host)), port_(port) {}
    QUrl Resolve(const QUrl &url) const override
    {
        QUrl moved = url;
        moved.setHost(host_);
        moved.setPort(port_);
        return moved;
    }

private:
    QString host_;
    int port_;
};

inline HttpTarget &httpTarget()
{
    return Seam<HttpTarget>::get();
}
