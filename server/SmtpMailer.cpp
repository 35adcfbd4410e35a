#include "SmtpMailer.h"

#include "toolkit/core/Clock.h"

#include <QUrl>

#include <curl/curl.h>
#include <sodium.h>

#include <algorithm>
#include <cstring>

namespace {

struct Upload
{
    QByteArray data;
    qsizetype offset = 0;
};

size_t readChunk(char *buffer, size_t size, size_t count, void *userdata)
{
    auto *upload = static_cast<Upload *>(userdata);
    const size_t room = size * count;
    const size_t left = size_t(upload->data.size() - upload->offset);
    const size_t n = left < room ? left : room;
    std::memcpy(buffer, upload->data.constData() + upload->offset, n);
    upload->offset += qsizetype(n);
    return n;
}

// The bare address of a "Name <address>" sender.
QByteArray envelopeAddress(const QString &from)
{
    const qsizetype open = from.indexOf(QLatin1Char('<'));
    const qsizetype close = from.indexOf(QLatin1Char('>'), open);
    const QString bare = open >= 0 && close > open ? from.mid(open + 1, close - open - 1) : from;
    return "<" + MailMessage::envelopeAddress(bare).toUtf8() + ">";
}

// What the relay said, followed as the transfer goes: whether it refused the recipient or the
// message itself for good (a 5xx answer to RCPT TO, or to the message once sent), which no
// later try can change.
struct Conversation
{
    QByteArray command; // the verb of the last command; never more, since AUTH carries the password
    bool messageSent = false; // the relay asked for the message (354): its next answer is about it
    QByteArray failure; // the relay's last answer that refused something
    QByteArray refusal; // ... of the recipient or the message, for good
};

int watch(CURL *, curl_infotype type, char *data, size_t size, void *userdata)
{
    auto *conversation = static_cast<Conversation *>(userdata);
    if (type == CURLINFO_HEADER_OUT) {
        conversation->command = QByteArray(data, qsizetype(std::min<size_t>(size, 4))).toUpper();
        return 0;
    }
    if (type != CURLINFO_HEADER_IN)
        return 0;
    for (const QByteArray &line : QByteArray(data, qsizetype(size)).split('\n')) {
        const QByteArray reply = line.trimmed();
        const int code = reply.left(3).toInt();
        if (code < 200 || code > 599)
            continue;
        if (code == 354)
            conversation->messageSent = true;
        if (code < 400)
            continue;
        conversation->failure = reply.left(300);
        if (code >= 500 && (conversation->command == "RCPT" || conversation->messageSent))
            conversation->refusal = conversation->failure;
    }
    return 0;
}

} // namespace

SmtpMailer::SmtpMailer(QString url, QString from)
    : m_url(std::move(url)), m_from(std::move(from)), m_credentials(!QUrl(m_url).userInfo().isEmpty())
{ }

Mailer::Outcome SmtpMailer::send(const MailMessage &message, QString *error)
{
    CURL *curl = curl_easy_init();
    if (!curl) {
        *error = QStringLiteral("Cannot start the mail transfer.");
        return Outcome::Unreachable;
    }
    QByteArray random(6, Qt::Uninitialized);
    randombytes_buf(random.data(), size_t(random.size()));
    Upload upload{message.toRfc5322(m_from, Clock::now(), random.toHex() + "@velquor"), 0};
    const QByteArray url = m_url.toUtf8();
    const QByteArray from = envelopeAddress(m_from);
    const QByteArray to = envelopeAddress(message.to);
    curl_slist *recipients = curl_slist_append(nullptr, to.constData());

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    // Mail goes by SMTP and nothing else, whatever the URL says, redirects included.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readChunk);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // STARTTLS when the relay offers it; smtps:// URLs are TLS from the start. A user and
    // password go over TLS only: a relay that offers none, or a network that strips the offer,
    // must not be handed them in the clear.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(m_credentials ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    Conversation conversation;
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, watch);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &conversation);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);

    const CURLcode result = curl_easy_perform(curl);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    if (result == CURLE_OK)
        return Outcome::Sent;
    if (!conversation.refusal.isEmpty()) {
        *error = QString::fromUtf8(conversation.refusal);
        return Outcome::Refused;
    }
    *error = QString::fromUtf8(curl_easy_strerror(result));
    if (!conversation.failure.isEmpty())
        *error += QStringLiteral(" (the relay's answer: %1)").arg(QString::fromUtf8(conversation.failure));
    // No relay to talk to, one that does not answer in time, or one that takes no mail from this
    // server as it is set up (credentials, TLS): every message would fail the same, each
    // waiting as long.
    switch (result) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_LOGIN_DENIED:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
        return Outcome::Unreachable;
    default:
        return Outcome::Failed;
    }
}

QString SmtpMailer::description() const
{
    return QStringLiteral("SMTP %1").arg(withoutCredentials(m_url));
}

bool SmtpMailer::isRelayUrl(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    return parsed.isValid() && !parsed.host().isEmpty()
        && (parsed.scheme() == QLatin1String("smtp") || parsed.scheme() == QLatin1String("smtps"));
}

QString SmtpMailer::withoutCredentials(const QString &url)
{
    return QUrl(url).toString(QUrl::RemoveUserInfo);
}
