#include "GuardedTcpServer.h"

#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

namespace {

// Per connection: its watch timer and what the request being read asked for.
class Watch : public QTimer
{
public:
    Watch(QTcpSocket *socket, GuardedTcpServer::Limits limits) : QTimer(socket), m_limits(limits)
    {
        setSingleShot(true);
        connect(this, &QTimer::timeout, socket, [socket] { socket->abort(); });
        // Connected before the HTTP server's own reader, so the request line is seen first, and
        // each read's bytes before the HTTP server takes them.
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { requestBytes(socket); });
        waitForRequest();
    }

    void waitForRequest()
    {
        m_inRequest = false;
        m_http10 = false;
        m_received = 0;
        start(m_limits.idleSeconds * 1000);
    }

    bool http10() const { return m_http10; }
    bool inRequest() const { return m_inRequest; }

private:
    void requestBytes(QTcpSocket *socket)
    {
        m_received += socket->bytesAvailable();
        if (m_received > m_limits.requestBytes) {
            refuseTooLarge(socket);
            return;
        }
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

    // Answered here, without the HTTP server, which is kept from reading any more of it: a
    // body streamed without end would otherwise fill the memory of the whole server. What the
    // client still sends is read and dropped until it closes (or the request limit runs out):
    // closed with bytes unread, the connection would be reset, often before the client had
    // read the answer.
    void refuseTooLarge(QTcpSocket *socket)
    {
        disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
        if (socket->isTransactionStarted())
            socket->commitTransaction();
        const auto drop = [socket] { socket->skip(socket->bytesAvailable()); };
        connect(socket, &QTcpSocket::readyRead, this, drop);
        drop();
        // The answer ends with the connection's sending half, so the client reads it whole.
        const auto endSending = [socket] {
            if (socket->bytesToWrite() == 0)
                ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
        };
        connect(socket, &QTcpSocket::bytesWritten, this, endSending);
        const QByteArray text = GuardedTcpServer::tooLarge.toUtf8();
        socket->write("HTTP/1.1 413 Payload Too Large\r\nContent-Type: text/plain; charset=utf-8\r\n"
                      "Cache-Control: no-store\r\nConnection: close\r\nContent-Length: "
            + QByteArray::number(text.size()) + "\r\n\r\n" + text);
        socket->flush();
        endSending();
        start(m_limits.requestSeconds * 1000);
    }

    GuardedTcpServer::Limits m_limits;
    bool m_inRequest = false;
    bool m_http10 = false;
    qint64 m_received = 0;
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
    // Qt stops accepting for good after an error other than a passing one, and running out of
    // file descriptors (many connections at once) is such an error: the server would then refuse
    // every connection until restarted, long after the crowd had gone. Accepting rests a moment
    // and goes on instead. A listening socket shut for a stop gives another error, and stays so.
    connect(this, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError error) {
        if (error != QAbstractSocket::SocketResourceError && error != QAbstractSocket::NetworkError)
            return;
        QTimer::singleShot(acceptRetryMs, this, [this] {
            if (isListening())
                resumeAccepting();
        });
    });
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
