#include "SmtpMailer.h"

#include "toolkit/core/Clock.h"

#include <QUrl>

#include <curl/curl.h>
#include <sodium.h>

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
    return "<" + bare.trimmed().toUtf8() + ">";
}

} // namespace

SmtpMailer::SmtpMailer(QString url, QString from) : m_url(std::move(url)), m_from(std::move(from)) { }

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
    const QByteArray to = "<" + message.to.toUtf8() + ">";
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
    // STARTTLS when the relay offers it; smtps:// URLs are TLS from the start.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));

    const CURLcode result = curl_easy_perform(curl);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    if (result == CURLE_OK)
        return Outcome::Sent;
    *error = QString::fromUtf8(curl_easy_strerror(result));
    // No relay to talk to, or one that does not answer in time: every message would wait as
    // long for the same, holding up the requests behind it.
    switch (result) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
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
