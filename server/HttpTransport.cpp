#include "HttpTransport.h"

#include "FormDecoder.h"
#include "VelquorService.h"

#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QTcpServer>

namespace {

QByteArray header(const QHttpServerRequest &request, const QByteArray &name)
{
    for (const auto &[key, value] : request.headers()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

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

} // namespace

HttpTransport::HttpTransport(VelquorService &service, QObject *parent) : QObject(parent), m_service(service)
{ }

HttpTransport::~HttpTransport()
{
    close();
}

quint16 HttpTransport::listen(const QHostAddress &address, quint16 port)
{
    close();
    auto *tcp = new QTcpServer(this);
    if (!tcp->listen(address, port)) {
        delete tcp;
        return 0;
    }
    m_server = new QHttpServer(this);
    m_server->setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        const OperationReply result = reply(request);
        QHttpServerResponse response(
            result.contentType, result.body, QHttpServerResponse::StatusCode(result.status));
        for (const QByteArray &cookie : result.cookies)
            response.addHeader("Set-Cookie", cookie);
        if (result.status == 405)
            response.addHeader("Allow", request.url().path() == QLatin1String("/help") ? "GET" : "POST");
        response.addHeader("Cache-Control", "no-store");
        response.addHeader("X-Content-Type-Options", "nosniff");
        response.write(std::move(responder));
    });
    m_server->bind(tcp);
    return tcp->serverPort();
}

void HttpTransport::close()
{
    delete m_server;
    m_server = nullptr;
    for (QTcpServer *tcp : findChildren<QTcpServer *>()) {
        tcp->close();
        delete tcp;
    }
}

OperationReply HttpTransport::reply(const QHttpServerRequest &request)
{
    const QString path = request.url().path();
    const auto method = request.method();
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
        return OperationReply::text(QStringLiteral("The request body is larger than 1 MiB."), 413);
    // A page in a browser cannot add this header to a cross-site form post.
    if (header(request, "X-Velquor-Client").trimmed().isEmpty())
        return OperationReply::text(QStringLiteral("Requests must carry the X-Velquor-Client header."), 403);
    const QByteArray type = header(request, "Content-Type").split(';').first().trimmed().toLower();
    // A body without a type is refused too: only the client's own form posts are read.
    if (!request.body().isEmpty() && type != "application/x-www-form-urlencoded")
        return OperationReply::text(
            QStringLiteral("The request body must be application/x-www-form-urlencoded."), 400);

    QString error;
    const auto fields = FormDecoder::decode(request.body(), &error);
    if (!fields)
        return OperationReply::text(error, 400);
    return m_service.handle(operation, *fields, sessionCookie(request));
}
