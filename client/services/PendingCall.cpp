#include "services/PendingCall.h"

#include <QLoggingCategory>
#include <QNetworkReply>
#include <QSslError>
#include <QTimer>

#include <exception>
#include <limits>

Q_LOGGING_CATEGORY(lcCall, "velquor.gateway")

PendingCall::PendingCall(QNetworkReply *reply, ReplyDecoder::Format format,
    const ReplyDecoder::Limits &limits, int timeoutMs, QObject *parent)
    : QObject(parent),
      m_reply(reply),
      m_format(format),
      m_limits(limits),
      m_timeoutMs(qMax(1, timeoutMs)),
      m_deadline(new QTimer(this))
{
    m_sent.start();
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, &PendingCall::onDeadline);
    allowFor(0);
    connect(reply, &QNetworkReply::downloadProgress, this, &PendingCall::onProgress);
    connect(reply, &QNetworkReply::finished, this, &PendingCall::onFinished);
    // Not ignored: the reply then fails, and the call says the certificate is why.
    connect(reply, &QNetworkReply::sslErrors, this, [this](const QList<QSslError> &errors) {
        for (const QSslError &error : errors)
            m_sslErrors << error.errorString();
    });
}

// A call destroyed before it finishes tells its responders nothing. The reply is deleted later
// because one of its own signals may still be on the stack.
PendingCall::~PendingCall()
{
    if (m_reply)
        m_reply->deleteLater();
}

// A null responder, or one that comes after completion, is dropped without being told anything.
void PendingCall::addResponder(std::shared_ptr<Responder> responder)
{
    if (responder && !m_finished)
        m_responders.push_back(std::move(responder));
}

void PendingCall::onProgress(qint64 received, qint64 total)
{
    // Stop reading a body that could never be decoded instead of buffering all of it.
    if (!m_tooLarge && (received > m_limits.maxBytes || total > m_limits.maxBytes)) {
        m_tooLarge = true;
        m_reply->abort();
        return;
    }
    allowFor(qMax(received, total));
}

void PendingCall::allowFor(qint64 bytes)
{
    const qint64 allowed = m_timeoutMs * (1 + qMax<qint64>(0, bytes) / bigReplyStep);
    if (allowed <= m_allowedMs && m_deadline->isActive())
        return;
    m_allowedMs = allowed;
    m_deadline->start(
        int(qBound<qint64>(0, allowed - m_sent.elapsed(), qint64(std::numeric_limits<int>::max()))));
}

void PendingCall::onDeadline()
{
    if (m_finished || !m_reply)
        return;
    m_pastDeadline = true;
    // The reply then finishes as cancelled, which reads as the timeout it is.
    m_reply->abort();
}

void PendingCall::onFinished()
{
    if (m_finished || !m_reply)
        return;
    QNetworkReply *reply = m_reply;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();

    ServiceFault fault;
    fault.httpStatus = status;
    if (m_tooLarge) {
        fault.kind = ServiceFault::Kind::TooLarge;
        fault.message = QStringLiteral("reply over the limit of %1 bytes").arg(m_limits.maxBytes);
        complete(nullptr, &fault);
        return;
    }
    if (m_pastDeadline) {
        fault.kind = ServiceFault::Kind::Timeout;
        fault.message = QStringLiteral("no whole reply within %1 ms").arg(m_allowedMs);
        complete(nullptr, &fault);
        return;
    }
    if (status == 0 && !m_sslErrors.isEmpty()) {
        fault.kind = ServiceFault::Kind::Untrusted;
        fault.message = m_sslErrors.join(QStringLiteral("; "));
        complete(nullptr, &fault);
        return;
    }
    if (status == 0 || reply->error() == QNetworkReply::OperationCanceledError
        || reply->error() == QNetworkReply::TimeoutError) {
        // No status line: the request never got an answer. Qt reports a transfer timeout
        // as a cancelled operation.
        const bool timedOut = reply->error() == QNetworkReply::OperationCanceledError
            || reply->error() == QNetworkReply::TimeoutError;
        fault.kind = timedOut ? ServiceFault::Kind::Timeout : ServiceFault::Kind::Transport;
        fault.message = reply->errorString();
        complete(nullptr, &fault);
        return;
    }

    const QByteArray body = reply->readAll();
    if (status < 200 || status > 299) {
        // 401 is the one answer that means the session is gone (docs/protocol.md): every
        // other status refuses this request only.
        fault.kind = status == 401 ? ServiceFault::Kind::SessionEnded : ServiceFault::Kind::HttpStatus;
        fault.message = QStringLiteral("HTTP status %1").arg(status);
        // Redirects are not followed (a POST would lose its body): the log says where to.
        if (const QUrl to = reply->header(QNetworkRequest::LocationHeader).toUrl(); to.isValid())
            fault.message += QStringLiteral(" to ") + to.toString();
        fault.body = QString::fromUtf8(body.left(512));
        complete(nullptr, &fault);
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        fault.kind = ServiceFault::Kind::Transport;
        fault.message = reply->errorString();
        complete(nullptr, &fault);
        return;
    }

    const QByteArray contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    ReplyDecoder::Result decoded = ReplyDecoder::decode(body, contentType, m_format, m_limits);
    if (!decoded.ok) {
        fault.kind = ServiceFault::Kind::Unreadable;
        fault.message = decoded.error;
        complete(nullptr, &fault);
        return;
    }
    ServiceReply ok;
    ok.result = std::move(decoded.value);
    ok.httpStatus = status;
    ok.contentType = contentType;
    complete(&ok, nullptr);
}

void PendingCall::complete(const ServiceReply *reply, const ServiceFault *fault)
{
    m_finished = true;
    m_deadline->stop();
    if (fault)
        qCInfo(lcCall) << m_reply->url().path() << "failed:" << fault->message;
    // Released before the responders run would be too early: they may still read their
    // own fields. Released right after, so a command lives exactly as long as its call.
    std::vector<std::shared_ptr<Responder>> responders;
    responders.swap(m_responders);
    for (const auto &responder : responders) {
        try {
            responder->complete(reply, fault);
        } catch (const std::exception &e) {
            qCWarning(lcCall) << "responder failed:" << e.what();
        } catch (...) {
            qCWarning(lcCall) << "responder failed";
        }
    }
    responders.clear();
    Q_EMIT completed();
    deleteLater();
}
