#pragma once

#include <QTcpServer>

class QTcpSocket;

// The listening socket of the HTTP transport, keeping watch over each connection it hands
// out: a connection that sends no request for `idleSeconds`, or takes longer than
// `requestSeconds` from the first byte of a request to its answer (a request sent half, or a
// byte at a time), is closed, and so is one whose request grows past `requestBytes` (the HTTP
// server would otherwise keep every byte of it in memory, twice). It also notes which
// requests want the connection closed after their answer (HTTP/1.0 without keep-alive, or
// "Connection: close").
class GuardedTcpServer : public QTcpServer
{
    Q_OBJECT

public:
    // The largest request body the transport reads.
    static constexpr qsizetype maxBodyBytes = 1024 * 1024;
    static inline const QString tooLarge = QStringLiteral("The request body is larger than 1 MiB.");

    struct Limits
    {
        int idleSeconds = 30;
        int requestSeconds = 30;
        // Connections that may wait to be accepted (the system may allow fewer).
        int backlog = 1024;
        // A request's head and body together; past it the request is refused unread.
        qint64 requestBytes = maxBodyBytes + 64 * 1024;
    };

    explicit GuardedTcpServer(Limits limits, QObject *parent = nullptr);

    QTcpSocket *nextPendingConnection() override;

    // Called once the answer to the connection's current request is written, with the request's
    // Connection header: closes the connection when the request asked for that (or, HTTP/1.0,
    // did not ask to keep it), else starts waiting for the next request.
    static void answered(QTcpSocket *socket, const QByteArray &connectionHeader);
    // Whether part of a request has come on the connection and its answer is not written yet.
    static bool readingRequest(QTcpSocket *socket);

    // How long accepting rests after the system refused a connection for want of resources
    // (every file descriptor in use).
    static constexpr int acceptRetryMs = 200;

private:
    Limits m_limits;
};
