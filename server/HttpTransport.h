#pragma once

#include "OperationReply.h"

#include <QHostAddress>
#include <QObject>

class QHttpServer;
class QHttpServerRequest;
class VelquorService;

// Adapts HTTP to the service: POST /velquor/<ServiceName> with a form body, plus GET /help.
// Meant for loopback or behind a proxy that terminates TLS and limits slow clients.
class HttpTransport : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype maxBodyBytes = 1024 * 1024;

    explicit HttpTransport(VelquorService &service, QObject *parent = nullptr);
    ~HttpTransport() override;

    // The bound port, or 0 when the address cannot be bound.
    quint16 listen(const QHostAddress &address, quint16 port);
    void close();

    // The reply to one request, with the transport's own refusals (path, method, header, size).
    OperationReply reply(const QHttpServerRequest &request);

private:
    VelquorService &m_service;
    QHttpServer *m_server = nullptr;
};
