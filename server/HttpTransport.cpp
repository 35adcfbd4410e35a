#include "HttpTransport.h"

#include "FormDecoder.h"
#include "SharedPort.h"
#include "VelquorService.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <memory>

#include <cstdio>
#include <sys/socket.h>

namespace {

// The first header of that name wins. A missing header and one with an empty value both come back
// empty, so callers cannot tell them apart.
QByteArray header(const QHttpServerRequest &request, const QByteArray &name)
{
    for (const auto &[key, value] : request.headers()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// Looks through every Cookie header, not just the first. "a=1; velquor_session=abc" splits into
// two parts, and cutting the 16 characters of "velquor_session=" from the trimmed second one
// leaves "abc".
QByteArray sessionCookie(const QHttpServerRequest &request)
{
    for (const auto &[key, value] : request.headers()) {
        if (key.compare("Cookie", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray &part : value.split(';')) {
            const QByteArray cookie = part.trimmed();
            if (cookie.startsWith("velquor_session="))
                return cookie.mid(16);
        }
    }
    return {};
}

OperationReply helpPage()
{
    QFile file(QStringLiteral(":/velquor/help.html"));
    file.open(QIODevice::ReadOnly);
    OperationReply reply;
    reply.body = file.readAll();
    reply.contentType = "text/html; charset=utf-8";
    return reply;
}

// Whether every reader of the request finds its end where this server does. A front that
// reads the other of two lengths, or a length where this server reads chunks, would take the
// rest of the body for a request of its own, or the next caller's request (cookie and all)
// for the end of this one's body; the HTTP server takes the first length and goes on.
bool framingIsClear(const QHttpServerRequest &request)
{
    int framings = 0;
    for (const auto &[key, value] : request.headers()) {
        if (key.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            const QByteArray length = value.trimmed();
            // Digits only ("5, 5", "-1" and "+5" are read differently), and few enough to fit.
            if (length.isEmpty() || length.size() > 18
                || !std::all_of(length.cbegin(), length.cend(), [](char c) { return c >= '0' && c <= '9'; }))
                return false;
            ++framings;
        } else if (key.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
            // The only coding the client sends, and the only one read here.
            if (value.trimmed().compare("chunked", Qt::CaseInsensitive) != 0)
                return false;
            ++framings;
        }
    }
    return framings <= 1;
}

// The name the log gives a request: a known operation or page, never the caller's own text.
QString operationName(const QString &path)
{
    if (path == QLatin1String("/help") || path == QLatin1String("/help/"))
        return QStringLiteral("help");
    if (path == QLatin1String("/health"))
        return QStringLiteral("health");
    // The prefix "/velquor/" is 9 characters long, so mid(9) is the bare operation name.
    if (path.startsWith(QLatin1String("/velquor/")) && VelquorService::isOperation(path.mid(9)))
        return path.mid(9);
    return QStringLiteral("unknown");
}

} // namespace

HttpTransport::HttpTransport(VelquorService &service, QObject *parent)
    : HttpTransport(service, Options(), parent)
{ }

HttpTransport::HttpTransport(VelquorService &service, Options options, QObject *parent)
    : QObject(parent), m_service(service), m_options(std::move(options))
{ }

HttpTransport::~HttpTransport()
{
    // Done here rather than left to QObject, which deletes children only after m_turns and the
    // other members their handlers use are gone.
    close();
}

quint16 HttpTransport::listen(const QHostAddress &address, quint16 port, QString *error)
{
    close();
    auto *tcp = new GuardedTcpServer(m_options.connections, this);
    QString why;
    const bool listening = m_options.sharePort
        ? tcp->setSocketDescriptor(SharedPort::open(address, port, tcp->listenBacklogSize(), &why))
        : tcp->listen(address, port);
    if (!listening) {
        if (error)
            *error = m_options.sharePort ? why : tcp->errorString();
        delete tcp;
        return 0;
    }
    m_tcp = tcp;
    {
        const std::lock_guard lock(m_listeningMutex);
        m_listening = tcp->socketDescriptor();
    }
    m_server = new QHttpServer(this);
    m_server->setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        QElapsedTimer timer;
        timer.start();
        // A sign-in answers later, once its password was checked off this thread: the responder
        // is kept until then, and dropped if the connection has gone meanwhile.
        const QPointer<QTcpSocket> socket = responder.socket();
        auto kept = std::make_shared<QHttpServerResponder>(std::move(responder));
        const QString path = request.url().path();
        const QHostAddress client
            = clientAddress(request.remoteAddress(), header(request, "X-Real-IP"), m_options.trustedProxies);
        const QByteArray connection = header(request, "Connection");
        const bool headOnly = request.method() == QHttpServerRequest::Method::Head;
        QString operation;
        QHash<QString, QString> fields;
        // After a request whose end was unclear, what follows on the connection may be the rest
        // of its body: it is neither run nor answered, and the connection ends.
        if (const auto turns = m_turns.constFind(socket); turns != m_turns.constEnd() && turns->ended)
            return;
        // Answers leave in the order their requests came, whenever each is ready (HTTP/1.1 asks
        // that of a connection that sends several requests before reading the answers).
        const quint64 turn = takeTurn(socket);
        auto send = [this, socket, kept, timer, path, client, connection, headOnly, turn](
                        const OperationReply &result) {
            if (!socket)
                return;
            inTurn(socket, turn, [this, socket, kept, timer, path, client, connection, headOnly, result] {
                write(socket, *kept, timer, path, client, connection, headOnly, result);
            });
        };
        if (!framingIsClear(request)) {
            m_turns[socket].ended = true;
            send(OperationReply::text(
                QStringLiteral("The request's length is unclear: it must be given once, by "
                               "Content-Length or Transfer-Encoding: chunked."),
                400));
        } else if (auto refused = check(request, &operation, &fields)) {
            send(*refused);
        } else {
            m_service.handleLater(operation, fields, sessionCookie(request), client.toString(), send);
        }
    });
    m_server->bind(tcp);
    return tcp->serverPort();
}

// To be called once per request, in order of arrival. Each turn taken must be answered while the
// connection lasts, or all later answers on it stay queued.
quint64 HttpTransport::takeTurn(QTcpSocket *socket)
{
    auto found = m_turns.find(socket);
    if (found == m_turns.end()) {
        found = m_turns.insert(socket, Turns());
        // Connected once, when the entry is made. Without it a new socket at the same memory
        // address would inherit the old counters, and its answers would never match them.
        connect(socket, &QObject::destroyed, this, [this, socket] { m_turns.remove(socket); });
    }
    // The first request gets turn 0, the value `written` starts from.
    return found->taken++;
}

// With turns 0, 1 and 2 taken, an answer for 2 is only stored; one for 0 goes out and the loop
// stops at the missing 1; once 1 arrives, both 1 and 2 are written.
void HttpTransport::inTurn(QTcpSocket *socket, quint64 turn, std::function<void()> answer)
{
    auto found = m_turns.find(socket);
    if (found == m_turns.end())
        return;
    found->ready.emplace(turn, std::move(answer));
    // Each answer written may end the connection; its turns are looked up again every time.
    for (found = m_turns.find(socket); found != m_turns.end(); found = m_turns.find(socket)) {
        const auto next = found->ready.find(found->written);
        if (next == found->ready.end())
            break;
        // Taken out, erased and counted before it runs: write() may lead to the entry's removal,
        // after which neither iterator could be used.
        const std::function<void()> write = std::move(next->second);
        found->ready.erase(next);
        ++found->written;
        write();
    }
}

void HttpTransport::write(QTcpSocket *socket, QHttpServerResponder &responder, const QElapsedTimer &timer,
    const QString &path, const QHostAddress &client, const QByteArray &connection, bool headOnly,
    const OperationReply &result)
{
    // A caller that sends request after request and never reads the answers would have them
    // pile up here without end, gigabytes a minute from one connection: past a bound of answers
    // not taken yet, the connection is let go, and nothing more of what it sent is run.
    if (socket->bytesToWrite() > maxUnreadAnswerBytes) {
        if (const auto turns = m_turns.find(socket); turns != m_turns.end())
            turns->ended = true;
        // Not here: the HTTP server may still be reading the socket's requests.
        QMetaObject::invokeMethod(socket, &QAbstractSocket::abort, Qt::QueuedConnection);
        return;
    }
    // While stopping, and after a request whose end was unclear, the connection closes after
    // its last answer, and says so.
    const auto turns = m_turns.constFind(socket);
    const bool ended = turns != m_turns.constEnd() && turns->ended;
    const bool closing
        = (m_draining || ended) && (turns == m_turns.constEnd() || turns->taken == turns->written);
    QList<std::pair<QByteArray, QByteArray>> headers;
    if (closing)
        headers.emplaceBack("Connection", "close");
    for (const QByteArray &cookie : result.cookies)
        headers.emplaceBack("Set-Cookie", m_options.secureCookie ? cookie + "; Secure" : cookie);
    if (result.status == 405)
        headers.emplaceBack("Allow", path.startsWith(QLatin1String("/velquor/")) ? "POST" : "GET");
    headers.emplaceBack("Cache-Control", "no-store");
    headers.emplaceBack("X-Content-Type-Options", "nosniff");
    const auto status = QHttpServerResponse::StatusCode(result.status);
    if (headOnly) {
        // What GET would answer, without the body: a client or front reads none after the head
        // of an answer to HEAD, and would take the body for the start of the next answer.
        responder.writeStatusLine(status);
        for (const auto &[name, value] : headers)
            responder.writeHeader(name, value);
        responder.writeHeader("Content-Type", result.contentType);
        responder.writeHeader("Content-Length", QByteArray::number(result.body.size()));
        responder.writeBody(QByteArray());
    } else {
        QHttpServerResponse response(result.contentType, result.body, status);
        for (const auto &[name, value] : headers)
            response.addHeader(name, value);
        response.write(std::move(responder));
    }
    // Out now, in as few writes as the socket takes, rather than a piece per turn of the loop.
    socket->flush();
    GuardedTcpServer::answered(socket, connection);
    if (closing)
        socket->disconnectFromHost();
    if (m_options.logRequests) {
        const QByteArray line = logLine(QDateTime::currentDateTimeUtc(), client, operationName(path),
            result.status, double(timer.nsecsElapsed()) / 1e6, result.userId);
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        std::fflush(stdout);
    }
}

void HttpTransport::refuseConnections()
{
    const std::lock_guard lock(m_listeningMutex);
    // Not closed: the descriptor stays this transport's, so its number cannot pass to another
    // socket while the transport's thread still watches it. Linux lets a listening socket be
    // shut: it takes no more connections, and those not yet accepted are reset.
    if (m_listening >= 0)
        ::shutdown(int(m_listening), SHUT_RD);
}

void HttpTransport::drain(std::function<void()> drained)
{
    m_drained = std::move(drained);
    m_draining = true;
    if (m_tcp) {
        {
            const std::lock_guard lock(m_listeningMutex);
            m_listening = -1;
        }
        m_tcp->close();
        // Accepted connections are the listening server's children, and stay when it closes.
        for (QTcpSocket *socket : m_tcp->findChildren<QTcpSocket *>(Qt::FindDirectChildrenOnly)) {
            connect(socket, &QAbstractSocket::disconnected, this, &HttpTransport::drainedWhenIdle,
                Qt::QueuedConnection);
            connect(socket, &QObject::destroyed, this, &HttpTransport::drainedWhenIdle, Qt::QueuedConnection);
            if (!busy(socket))
                socket->disconnectFromHost();
        }
    }
    drainedWhenIdle();
}

bool HttpTransport::busy(QTcpSocket *socket) const
{
    const auto turns = m_turns.constFind(socket);
    return GuardedTcpServer::readingRequest(socket)
        || (turns != m_turns.constEnd() && turns->taken > turns->written);
}

void HttpTransport::drainedWhenIdle()
{
    if (!m_drained)
        return;
    if (m_tcp) {
        for (const QTcpSocket *socket : m_tcp->findChildren<QTcpSocket *>(Qt::FindDirectChildrenOnly)) {
            if (socket->state() != QAbstractSocket::UnconnectedState)
                return;
        }
    }
    const auto drained = std::move(m_drained);
    m_drained = nullptr;
    drained();
}

void HttpTransport::close()
{
    {
        const std::lock_guard lock(m_listeningMutex);
        m_listening = -1;
    }
    m_tcp = nullptr;
    m_drained = nullptr;
    delete m_server;
    m_server = nullptr;
    for (QTcpServer *tcp : findChildren<QTcpServer *>()) {
        tcp->close();
        delete tcp;
    }
}

QHostAddress HttpTransport::clientAddress(
    const QHostAddress &peer, const QByteArray &realIp, const QList<QHostAddress> &trustedProxies)
{
    if (!trustedProxies.contains(peer))
        return peer;
    // A missing header, or a list of several addresses, does not parse and gives a null address,
    // so the peer stands.
    const QHostAddress forwarded(QString::fromLatin1(realIp.trimmed()));
    return forwarded.isNull() ? peer : forwarded;
}

// A null client and a user id of 0 or less are written as "-", so every line keeps the same six
// keys.
QByteArray HttpTransport::logLine(const QDateTime &time, const QHostAddress &client, const QString &operation,
    int status, double milliseconds, qint64 userId)
{
    // logfmt: key=value pairs, one request per line; every value is free of blanks and quotes.
    return QStringLiteral("time=%1 client=%2 operation=%3 status=%4 duration_ms=%5 user=%6\n")
        .arg(time.toUTC().toString(Qt::ISODateWithMs),
            client.isNull() ? QStringLiteral("-") : client.toString(), operation)
        .arg(status)
        .arg(milliseconds, 0, 'f', 3)
        .arg(userId > 0 ? QString::number(userId) : QStringLiteral("-"))
        .toUtf8();
}

OperationReply HttpTransport::reply(const QHttpServerRequest &request)
{
    QString operation;
    QHash<QString, QString> fields;
    if (auto refused = check(request, &operation, &fields))
        return *refused;
    return m_service.handle(operation, fields, sessionCookie(request),
        clientAddress(request.remoteAddress(), header(request, "X-Real-IP"), m_options.trustedProxies)
            .toString());
}

std::optional<OperationReply> HttpTransport::check(
    const QHttpServerRequest &request, QString *operationOut, QHash<QString, QString> *fieldsOut)
{
    const QString path = request.url().path();
    const auto method = request.method();
    if (path == QLatin1String("/health")) {
        if (method != QHttpServerRequest::Method::Get && method != QHttpServerRequest::Method::Head)
            return OperationReply::text(QStringLiteral("The health check is read with GET."), 405);
        // For the front's checks: no session, no data, only whether the database answers.
        return m_service.databaseAnswers()
            ? OperationReply::text(QStringLiteral("ok"))
            : OperationReply::text(QStringLiteral("The database does not answer."), 503);
    }
    if (path == QLatin1String("/help") || path == QLatin1String("/help/")) {
        if (method != QHttpServerRequest::Method::Get && method != QHttpServerRequest::Method::Head)
            return OperationReply::text(QStringLiteral("The help page is read with GET."), 405);
        return helpPage();
    }
    if (!path.startsWith(QLatin1String("/velquor/")))
        return OperationReply::text(QStringLiteral("Not found."), 404);
    const QString operation = path.mid(9);
    if (!VelquorService::isOperation(operation))
        return OperationReply::text(QStringLiteral("Unknown service %1.").arg(operation), 404);
    if (method != QHttpServerRequest::Method::Post)
        return OperationReply::text(QStringLiteral("Services are called with POST."), 405);
    if (request.body().size() > maxBodyBytes)
        return OperationReply::text(GuardedTcpServer::tooLarge, 413);
    // A page in a browser cannot add this header to a cross-site form post.
    if (header(request, "X-Velquor-Client").trimmed().isEmpty())
        return OperationReply::text(QStringLiteral("Requests must carry the X-Velquor-Client header."), 403);
    const QList<QByteArray> typeParts = header(request, "Content-Type").split(';');
    const QByteArray type = typeParts.first().trimmed().toLower();
    // A body without a type is refused too: only the client's own form posts are read.
    if (!request.body().isEmpty() && type != "application/x-www-form-urlencoded")
        return OperationReply::text(
            QStringLiteral("The request body must be application/x-www-form-urlencoded."), 400);
    // The form is read as UTF-8, which a text in another character set may well pass as: its
    // letters would be stored as other letters.
    for (qsizetype i = 1; i < typeParts.size(); ++i) {
        const QByteArray part = typeParts.at(i).trimmed().toLower();
        if (!part.startsWith("charset="))
            continue;
        const QByteArray charset = part.mid(8).replace('"', "");
        if (charset != "utf-8" && charset != "utf8")
            return OperationReply::text(
                QStringLiteral("The request body must be application/x-www-form-urlencoded in UTF-8."), 400);
    }

    QString error;
    auto fields = FormDecoder::decode(request.body(), &error);
    if (!fields)
        return OperationReply::text(error, 400);
    *operationOut = operation;
    *fieldsOut = std::move(*fields);
    return std::nullopt;
}
