/*
 * Turns a parameter set into one HTTP request and hands the reply to a new PendingCall. send()
 * merges the fixed and the given parameters, adds a submission key if the service sends once,
 * encodes the result, and puts it in the query or the body by method. For a POST sent once,
 * BodyReadOnce keeps the network layer from repeating it. The last unanswered submission is the
 * state that links calls: submissionKey() sets or reuses it, and SubmissionAnswered clears it on a
 * result.
 */
#include "services/HTTPService.h"

#include "services/PendingCall.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRandomGenerator>

#include <cstring>
#include <functional>

namespace {
// A request body that can be read once only: the network layer, unable to rewind it, cannot
// resend the request on its own.
class BodyReadOnce : public QIODevice
{
public:
    BodyReadOnce(QByteArray body, QObject *parent) : QIODevice(parent), m_body(std::move(body))
    {
        // The device must be open before it is handed to post(), which reads from it.
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    // The base class may have read ahead into its own buffer; those bytes are past m_read but not
    // yet delivered, so its count is added.
    qint64 bytesAvailable() const override { return m_body.size() - m_read + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Clamped to what is left: with 10 bytes, 8 of them read, a request for 4 copies 2 and the
        // next one returns 0.
        const qint64 n = qMin(maxSize, m_body.size() - m_read);
        std::memcpy(data, m_body.constData() + m_read, size_t(n));
        m_read += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_body;
    qint64 m_read = 0;
};
// Forgets an add's key once the server answered it: from then on the same content is a new
// submission (the user meant another record).
class SubmissionAnswered : public Responder
{
public:
    SubmissionAnswered(std::function<void()> answered) : m_answered(std::move(answered)) { }
    void result(const ServiceReply &) override { m_answered(); }
    void fault(const ServiceFault &) override { }

private:
    std::function<void()> m_answered;
};
} // namespace

HTTPService::HTTPService(const QString &name, QNetworkAccessManager *manager, QObject *parent)
    : QObject(parent), m_name(name), m_manager(manager)
{ }

void HTTPService::setMethod(const QByteArray &method)
{
    // Whatever is not "GET" becomes "POST", so send() can compare with the exact text "GET".
    m_method = method.trimmed().toUpper() == "GET" ? QByteArray("GET") : QByteArray("POST");
}

void HTTPService::addParameter(QUrlQuery &parameters, const QString &key, const QString &value)
{
    // "50%41" is stored as "50%2541" and comes back from a fully decoded read as "50%41", not as
    // "50A".
    const auto escaped = [](QString text) { return text.replace(u'%', QStringLiteral("%25")); };
    parameters.addQueryItem(escaped(key), value.isNull() ? QString() : escaped(value));
}

QByteArray HTTPService::formEncode(const QUrlQuery &parameters)
{
    QByteArray out;
    // Decoding first undoes the escapes of addParameter(), so nothing is escaped twice. A value
    // "a+b c" leaves as "a%2Bb%20c".
    for (const auto &[key, value] : parameters.queryItems(QUrl::FullyDecoded)) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(key);
        out += '=';
        out += QUrl::toPercentEncoding(value);
    }
    return out;
}

QString HTTPService::submissionKey(const QUrlQuery &all, const QStringList &moments)
{
    // Works on a copy: the moments are left out of the comparison but still sent.
    QUrlQuery content = all;
    for (const QString &moment : moments)
        content.removeAllQueryItems(moment);
    QByteArray form = formEncode(content);
    // Same content as the unanswered submission keeps its key. One submission is remembered, so
    // sending other content in between gives the first a new key.
    if (!m_unanswered || m_unanswered->content != form) {
        quint32 bits[4];
        QRandomGenerator::system()->fillRange(bits);
        // Four 32-bit numbers are 16 bytes, hence 32 hexadecimal digits.
        const QByteArray raw(reinterpret_cast<const char *>(bits), sizeof bits);
        m_unanswered = Submission{std::move(form), QString::fromLatin1(raw.toHex())};
    }
    return m_unanswered->key;
}

PendingCall *HTTPService::send(const QUrlQuery &parameters, const QStringList &moments)
{
    QUrlQuery all = m_fixed;
    // Values are read decoded because addParameter() expects plain text and escapes it again.
    for (const auto &[key, value] : parameters.queryItems(QUrl::FullyDecoded))
        addParameter(all, key, value);
    QString submission;
    if (m_sendsOnce) {
        // The key is made before it joins the parameters: were it part of the compared content, no
        // second try would ever match.
        submission = submissionKey(all, moments);
        addParameter(all, QLatin1String(submissionKeyName), submission);
    }
    const QByteArray body = formEncode(all);

    // A copy, so the parameters of one GET do not pile up in m_endpoint. An endpoint ending in
    // "?a=1" with the parameter b=2 asks for "?a=1&b=2".
    QUrl url = m_endpoint;
    // After the endpoint's own query, if its address has one.
    if (m_method == "GET" && !body.isEmpty())
        url.setQuery(url.hasQuery() ? url.query(QUrl::FullyEncoded) + u'&' + QString::fromLatin1(body)
                                    : QString::fromLatin1(body),
            QUrl::StrictMode);

    QNetworkRequest request(url);
    request.setRawHeader(clientHeaderName, clientHeaderValue);
    if (url.scheme() == u"https")
        request.setSslConfiguration(sslConfiguration());
    request.setTransferTimeout(m_timeoutMs);
    // A redirect is thus left to PendingCall, which reports it as a fault with its status and
    // target.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    QNetworkReply *reply = nullptr;
    if (m_method == "GET") {
        reply = m_manager->get(request);
    } else {
        request.setHeader(
            QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded; charset=utf-8");
        if (m_sendsOnce) {
            // A sequential device cannot tell its full size, so the length must be given when the
            // body is not buffered.
            request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
            // Not copied into a buffer of the network layer's own, which it could rewind.
            request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
            auto *once = new BodyReadOnce(body, nullptr);
            reply = m_manager->post(request, once);
            // The reply exists only after post(), so the body gets its owner here. It must outlive
            // the upload, and is deleted with the reply, which PendingCall releases.
            once->setParent(reply);
        } else {
            reply = m_manager->post(request, body);
        }
    }
    auto *call = new PendingCall(reply, m_format, m_limits, m_timeoutMs, this);
    if (!submission.isEmpty()) {
        // First of the responders: a command's reading may already send the next add.
        call->addResponder(
            std::make_shared<SubmissionAnswered>([self = QPointer<HTTPService>(this), submission] {
                // The key is compared because a later send may have replaced the submission; a
                // late answer to the older one must not forget the newer key. A fault does not
                // come here, so a retry finds its key.
                if (self && self->m_unanswered && self->m_unanswered->key == submission)
                    self->m_unanswered.reset();
            }));
    }
    return call;
}
