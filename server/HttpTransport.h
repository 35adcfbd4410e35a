#pragma once

#include "GuardedTcpServer.h"
#include "OperationReply.h"

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>

#include <functional>
#include <map>
#include <mutex>
#include <optional>

class QHttpServer;
class QDateTime;
class QElapsedTimer;
class QHttpServerRequest;
class QHttpServerResponder;
class QTcpSocket;
class VelquorService;

// Adapts HTTP to the service: POST /velquor/<ServiceName> with a form body, plus GET /help
// and GET /health. Meant for loopback or behind a proxy that terminates TLS and limits slow
// clients.
class HttpTransport : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype maxBodyBytes = GuardedTcpServer::maxBodyBytes;
    // The most answer bytes a connection may leave unread before its next answer: far past
    // what a client that reads its answers ever leaves (a few pipelined answers at most).
    static constexpr qint64 maxUnreadAnswerBytes = 32 * 1024 * 1024;

    struct Options
    {
        // Behind a TLS front the session cookie must never travel over plain HTTP.
        bool secureCookie = false;
        // Only these peers may name the client's address (X-Real-IP); anyone else could forge it.
        QList<QHostAddress> trustedProxies;
        // One line per request on standard output, for journald and log tools.
        bool logRequests = false;
        // Listen on a port other workers of this server listen on too (see SharedPort).
        bool sharePort = false;
        // When idle and slow connections are let go, and how many may wait to be accepted.
        GuardedTcpServer::Limits connections;
    };

    explicit HttpTransport(VelquorService &service, QObject *parent = nullptr);
    HttpTransport(VelquorService &service, Options options, QObject *parent = nullptr);
    ~HttpTransport() override;

    // The bound port, or 0 when the address cannot be bound (and why, in *error).
    quint16 listen(const QHostAddress &address, quint16 port, QString *error = nullptr);
    void close();

    // From any thread: the system refuses new connections from now on, even while this
    // transport's thread is still busy inside a request (it learns of the stop only after).
    void refuseConnections();
    // The first half of a stop, on this transport's thread: no new connection is taken; one
    // with no request in progress is closed now, the others once their last answer is written
    // (saying "Connection: close"). `drained` is called once no connection is left.
    void drain(std::function<void()> drained);

    // The reply to one request, with the transport's own refusals (path, method, header, size).
    OperationReply reply(const QHttpServerRequest &request);

    // The address a request came from: the X-Real-IP value when the peer is a trusted proxy
    // and the value is an address, the peer itself otherwise.
    static QHostAddress clientAddress(
        const QHostAddress &peer, const QByteArray &realIp, const QList<QHostAddress> &trustedProxies);

    // The request's log line: no body, no cookie and no header value but the forwarded address
    // ever goes into it, so no password or session token can reach the log.
    static QByteArray logLine(const QDateTime &time, const QHostAddress &client, const QString &operation,
        int status, double milliseconds, qint64 userId);

private:
    // The transport's own answer to a request (a refusal, the help page, the health check), or
    // nothing, with the operation to call and its fields.
    std::optional<OperationReply> check(
        const QHttpServerRequest &request, QString *operation, QHash<QString, QString> *fields);

    // The answers of one connection, in the order of its requests.
    struct Turns
    {
        quint64 taken = 0; // requests read
        quint64 written = 0; // answers written
        std::map<quint64, std::function<void()>> ready; // answers waiting for an earlier one
        bool ended = false; // a request's end was unclear, or answers went unread: nothing more is read
    };
    quint64 takeTurn(QTcpSocket *socket);
    // Runs `answer` for request `turn` of the connection once every earlier one has been answered.
    void inTurn(QTcpSocket *socket, quint64 turn, std::function<void()> answer);
    void write(QTcpSocket *socket, QHttpServerResponder &responder, const QElapsedTimer &timer,
        const QString &path, const QHostAddress &client, const QByteArray &connection, bool headOnly,
        const OperationReply &result);
    // Whether a request of the connection is read in part, or read and not answered yet.
    bool busy(QTcpSocket *socket) const;
    void drainedWhenIdle();

    VelquorService &m_service;
    Options m_options;
    QHttpServer *m_server = nullptr;
    GuardedTcpServer *m_tcp = nullptr;
    QHash<QTcpSocket *, Turns> m_turns;
    // The listening descriptor for refuseConnections(), which any thread may call: it is
    // forgotten here before the socket is closed, never after.
    std::mutex m_listeningMutex;
    qintptr m_listening = -1;
    bool m_draining = false;
    std::function<void()> m_drained;
};
