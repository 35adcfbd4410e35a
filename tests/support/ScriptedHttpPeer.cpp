#include "support/ScriptedHttpPeer.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

ScriptedHttpPeer::Reply ScriptedHttpPeer::Reply::xml(const QByteArray &document)
{
    return raw(200, "text/xml; charset=utf-8", document);
}

ScriptedHttpPeer::Reply ScriptedHttpPeer::Reply::text(const QString &text, int status)
{
    return raw(status, "text/plain; charset=utf-8", text.toUtf8());
}

ScriptedHttpPeer::Reply ScriptedHttpPeer::Reply::raw(
    int status, const QByteArray &contentType, const QByteArray &body)
{
    Reply r;
    r.status = status;
    r.contentType = contentType;
    r.body = body;
    return r;
}

ScriptedHttpPeer::Reply ScriptedHttpPeer::Reply::hold()
{
    // Only the mode counts here; the reply that is finally sent is the one given to answerHeld.
    Reply r;
    r.mode = Mode::Hold;
    return r;
}

ScriptedHttpPeer::Reply ScriptedHttpPeer::Reply::drop()
{
    Reply r;
    r.mode = Mode::Drop;
    return r;
}

ScriptedHttpPeer::Reply &ScriptedHttpPeer::Reply::cutAfter(qsizetype bytes)
{
    cutAt = bytes;
    return *this;
}

ScriptedHttpPeer::Reply &ScriptedHttpPeer::Reply::trickled(qsizetype bytes, int everyMs)
{
    trickleBytes = bytes;
    trickleEveryMs = everyMs;
    return *this;
}

ScriptedHttpPeer::Reply &ScriptedHttpPeer::Reply::withHeader(const QByteArray &name, const QByteArray &value)
{
    headers.append({name, value});
    return *this;
}

bool ScriptedHttpPeer::Request::has(const QString &key) const
{
    for (const auto &f : form) {
        if (f.first == key)
            return true;
    }
    return false;
}

QString ScriptedHttpPeer::Request::value(const QString &key) const
{
    // When a field is repeated the first one wins; keys() still lists each occurrence.
    for (const auto &f : form) {
        if (f.first == key)
            return f.second;
    }
    return {};
}

QStringList ScriptedHttpPeer::Request::keys() const
{
    QStringList k;
    for (const auto &f : form)
        k << f.first;
    return k;
}

ScriptedHttpPeer::ScriptedHttpPeer(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    m_fallback = Reply::text(QStringLiteral("unknown service"), 404);
    connect(m_server, &QTcpServer::newConnection, this, &ScriptedHttpPeer::onConnection);
}

ScriptedHttpPeer::~ScriptedHttpPeer() = default;

bool ScriptedHttpPeer::listen()
{
    return m_server->listen(QHostAddress::LocalHost, 0);
}

void ScriptedHttpPeer::close()
{
    m_server->close();
}

quint16 ScriptedHttpPeer::port() const
{
    // QTcpServer reports 0 while it is not listening, so baseUrl() is of use only after listen()
    // succeeded.
    return m_server->serverPort();
}

QString ScriptedHttpPeer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void ScriptedHttpPeer::enqueue(const QString &service, const Reply &reply)
{
    m_script[service].append(reply);
}

void ScriptedHttpPeer::setFallback(const Reply &reply)
{
    m_fallback = reply;
}

void ScriptedHttpPeer::clearScript()
{
    m_script.clear();
}

void ScriptedHttpPeer::dropHeld()
{
    // Loops over a copy, because answerHeld takes each id out of m_heldOrder.
    const QList<int> held = m_heldOrder;
    for (int id : held)
        answerHeld(id, Reply::drop());
}

QList<ScriptedHttpPeer::Request> ScriptedHttpPeer::requestsFor(const QString &service) const
{
    QList<Request> out;
    for (const Request &r : m_requests) {
        if (r.service == service)
            out << r;
    }
    return out;
}

QStringList ScriptedHttpPeer::services() const
{
    QStringList out;
    for (const Request &r : m_requests)
        out << r.service;
    return out;
}

QList<QPair<QString, QString>> ScriptedHttpPeer::decodeForm(const QByteArray &body)
{
    QList<QPair<QString, QString>> out;
    if (body.isEmpty())
        return out;
    // Split before percent-decoding, so an encoded "&" or "=" stays inside its field, and "+" is
    // replaced first so that "a+b%2Bc" gives "a b+c". A piece without "=" becomes a key with an
    // empty value.
    for (QByteArray pair : body.split('&')) {
        pair.replace('+', ' ');
        const qsizetype eq = pair.indexOf('=');
        const QByteArray key = eq < 0 ? pair : pair.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        out.append({QString::fromUtf8(QByteArray::fromPercentEncoding(key)),
            QString::fromUtf8(QByteArray::fromPercentEncoding(value))});
    }
    return out;
}

void ScriptedHttpPeer::onConnection()
{
    // One newConnection signal may stand for several waiting connections, hence the loop.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        m_buffers.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            // A client that gives up on a held request must leave no entry behind, or answerHeld
            // would later use a deleted socket.
            for (auto it = m_held.begin(); it != m_held.end();) {
                if (it.value() == socket) {
                    m_heldOrder.removeAll(it.key());
                    it = m_held.erase(it);
                } else {
                    ++it;
                }
            }
            socket->deleteLater();
        });
    }
}

void ScriptedHttpPeer::onReadable(QTcpSocket *socket)
{
    // The buffer is gone once the request was taken, so later bytes on the same connection are
    // ignored.
    if (!m_buffers.contains(socket))
        return;
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    // A request may come in several pieces; until the blank line is there, the bytes stay in the
    // buffer for the next readyRead.
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;

    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    Request request;
    request.method = requestLine.value(0);
    request.path = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(
                lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // Without a Content-Length the body counts as empty. With headerEnd at 100 and a length of 5,
    // the request is complete at 109 bytes: 100, the 4 of the blank line, and the body.
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    if (buffer.size() < headerEnd + 4 + length)
        return;
    request.body = buffer.mid(headerEnd + 4, length);
    // This ends the life of `buffer`, a reference into the hash, so the body is copied out before
    // it.
    m_buffers.remove(socket); // one request per connection

    const QUrl url(QString::fromUtf8(request.path));
    // "/api/login?x=1" gives "login"; a path ending in "/" gives an empty name.
    request.service = url.path().section(u'/', -1);
    // The query is kept encoded because decodeForm does the decoding itself.
    request.form
        = decodeForm(request.method == "GET" ? url.query(QUrl::FullyEncoded).toUtf8() : request.body);
    request.id = m_nextId++;
    m_requests.append(request);

    QList<Reply> &queue = m_script[request.service];
    // Each queued reply serves one request; the fallback is not used up.
    const Reply reply = queue.isEmpty() ? m_fallback : queue.takeFirst();
    switch (reply.mode) {
    case Reply::Mode::Hold:
        m_held.insert(request.id, socket);
        m_heldOrder.append(request.id);
        break;
    case Reply::Mode::Drop:
        socket->abort();
        break;
    case Reply::Mode::Answer:
        write(socket, reply);
        break;
    }
    // Emitted last, so that a slot already finds the request recorded and, if held, can answer it
    // at once.
    Q_EMIT requestReceived(request.id);
}

void ScriptedHttpPeer::answerHeld(int requestId, const Reply &reply)
{
    // An id that is unknown or was answered before yields null, and the call does nothing.
    QTcpSocket *socket = m_held.take(requestId);
    m_heldOrder.removeAll(requestId);
    if (!socket)
        return;
    if (reply.mode == Reply::Mode::Drop)
        socket->abort();
    else
        write(socket, reply);
}

void ScriptedHttpPeer::write(QTcpSocket *socket, const Reply &reply)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Scripted\r\n";
    head += "Content-Type: " + reply.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    head += "Connection: close\r\n";
    for (const auto &[name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    head += "\r\n";
    const QByteArray body = reply.cutAt >= 0 ? reply.body.left(reply.cutAt) : reply.body;
    if (reply.trickleBytes > 0) {
        socket->write(head);
        trickle(socket, body, reply);
        return;
    }
    socket->write(head + body);
    socket->disconnectFromHost();
}

void ScriptedHttpPeer::trickle(QTcpSocket *socket, const QByteArray &rest, const Reply &reply)
{
    if (rest.isEmpty()) {
        socket->disconnectFromHost();
        return;
    }
    // Ends with the connection: a client that gave up stops the trickle.
    QTimer::singleShot(
        reply.trickleEveryMs, socket, [this, socket = QPointer<QTcpSocket>(socket), rest, reply] {
            if (!socket || socket->state() != QAbstractSocket::ConnectedState)
                return;
            socket->write(rest.left(reply.trickleBytes));
            trickle(socket, rest.mid(reply.trickleBytes), reply);
        });
}
