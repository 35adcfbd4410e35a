#include "GuardedTcpServer.h"

#include <QTcpSocket>
#include <QTimer>

namespace {

// Per connection: its watch timer and what the request being read asked for.
class Watch : public QTimer
{
public:
    Watch(QTcpSocket *socket, GuardedTcpServer::Limits limits) : QTimer(socket), m_limits(limits)
    {
        setSingleShot(true);
        connect(this, &QTimer::timeout, socket, [socket] { socket->abort(); });
        // Connected before the HTTP server's own reader, so the request line is seen first.
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { requestBytes(socket); });
        waitForRequest();
    }

    void waitForRequest()
    {
        m_inRequest = false;
        m_http10 = false;
        start(m_limits.idleSeconds * 1000);
    }

    bool http10() const { return m_http10; }
    bool inRequest() const { return m_inRequest; }

private:
    void requestBytes(QTcpSocket *socket)
    {
        if (m_inRequest)
            return;
        const QByteArray head = socket->peek(2048);
        const qsizetype end = head.indexOf('\n');
        if (end < 0 && head.size() < 2048)
            return;
        // The whole request, not each of its bytes, has to arrive within the limit.
        m_inRequest = true;
        m_http10 = head.left(end).trimmed().endsWith("HTTP/1.0");
        start(m_limits.requestSeconds * 1000);
    }

    GuardedTcpServer::Limits m_limits;
    bool m_inRequest = false;
    bool m_http10 = false;
};

Watch *watchOf(QTcpSocket *socket)
{
    for (QObject *child : socket->children()) {
        if (auto *found = dynamic_cast<Watch *>(child))
            return found;
    }
    return nullptr;
}

} // namespace

GuardedTcpServer::GuardedTcpServer(Limits limits, QObject *parent) : QTcpServer(parent), m_limits(limits)
{
    setListenBacklogSize(m_limits.backlog);
}

QTcpSocket *GuardedTcpServer::nextPendingConnection()
{
    QTcpSocket *socket = QTcpServer::nextPendingConnection();
    if (socket)
        new Watch(socket, m_limits);
    return socket;
}

void GuardedTcpServer::answered(QTcpSocket *socket, const QByteArray &connectionHeader)
{
    Watch *watch = watchOf(socket);
    const QByteArray connection = connectionHeader.toLower();
    const bool keepAlive
        = watch && watch->http10() ? connection.contains("keep-alive") : !connection.contains("close");
    if (!keepAlive) {
        // Sends what is still buffered first, then closes.
        socket->disconnectFromHost();
        return;
    }
    if (watch)
        watch->waitForRequest();
}

bool GuardedTcpServer::readingRequest(QTcpSocket *socket)
{
    const Watch *watch = watchOf(socket);
    return watch && watch->inRequest();
}
