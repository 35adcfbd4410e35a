#pragma once

#include "services/ReplyDecoder.h"

#include <QByteArray>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include <optional>

class PendingCall;
class QNetworkAccessManager;

// One named server operation: its endpoint, method, reply format and limits. One object
// serves every request to its name; each send is a call of its own.
class HTTPService : public QObject
{
    Q_OBJECT

public:
    // The header the server requires on every request (it refuses requests without it, so a
    // web page cannot post on a user's behalf).
    static constexpr const char *clientHeaderName = "X-Velquor-Client";
    static constexpr const char *clientHeaderValue = "Velquor/0.1";

    HTTPService(const QString &name, QNetworkAccessManager *manager, QObject *parent = nullptr);

    QString name() const { return m_name; }
    QUrl endpoint() const { return m_endpoint; }
    void setEndpoint(const QUrl &url) { m_endpoint = url; }
    // "POST" (the default: form-encoded body) or "GET" (parameters in the query string).
    QByteArray method() const { return m_method; }
    void setMethod(const QByteArray &method);
    ReplyDecoder::Format resultFormat() const { return m_format; }
    void setResultFormat(ReplyDecoder::Format format) { m_format = format; }
    // How long a call may make no progress, and the unit of its deadline (PendingCall).
    int timeoutMs() const { return m_timeoutMs; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    ReplyDecoder::Limits limits() const { return m_limits; }
    void setLimits(const ReplyDecoder::Limits &limits) { m_limits = limits; }
    // Whether a request is sent at most once. The network layer resends a request, unasked,
    // when its connection closes before any answer; the server may have stored it all the same,
    // so an operation that adds a record would add it twice. Such a request fails instead, and
    // the user, told so, decides whether to save again.
    //
    // Such a request also carries a submission key, so that the user's own second try stores
    // nothing twice: the server answers a repeated key with the first request's outcome. The
    // key is kept while the same content is sent again after a failure, and made anew once a
    // request was answered or the content differs.
    bool sendsOnce() const { return m_sendsOnce; }
    void setSendsOnce(bool once) { m_sendsOnce = once; }
    // The form field of the key: 32 hexadecimal digits, 128 random bits.
    static constexpr const char *submissionKeyName = "SUBMISSION_KEY";
    // Parameters this service sends with every request, ahead of the operation's own.
    QUrlQuery fixedParameters() const { return m_fixed; }
    void setFixedParameters(const QUrlQuery &parameters) { m_fixed = parameters; }
    // TLS for https endpoints: the system's authorities plus any the settings name. Until
    // one is set, the system's default, made when first asked for: making it loads the TLS
    // library, which a start-up against an http server never needs.
    QSslConfiguration sslConfiguration() const
    {
        return m_ssl ? *m_ssl : QSslConfiguration::defaultConfiguration();
    }
    void setSslConfiguration(const QSslConfiguration &configuration) { m_ssl = configuration; }

    // Sends one parameter set; returns at once with the call under way. `moments`: the keys
    // that say when the form was sent rather than what it holds; a second try differs in them
    // alone and is still the same submission.
    PendingCall *send(const QUrlQuery &parameters = {}, const QStringList &moments = {});

    // Adds one field to a parameter set with its text kept exactly: QUrlQuery would read a
    // "%41" in the text as an escape, so "%" goes in escaped.
    static void addParameter(QUrlQuery &parameters, const QString &key, const QString &value);

    // application/x-www-form-urlencoded, UTF-8; every reserved character escaped ("+" too,
    // which a form decoder would read as a blank).
    static QByteArray formEncode(const QUrlQuery &parameters);

private:
    QString m_name;
    QNetworkAccessManager *m_manager;
    QUrl m_endpoint;
    QByteArray m_method = "POST";
    ReplyDecoder::Format m_format = ReplyDecoder::Format::Auto;
    int m_timeoutMs = 30000;
    ReplyDecoder::Limits m_limits;
    QUrlQuery m_fixed;
    std::optional<QSslConfiguration> m_ssl;
    bool m_sendsOnce = false;
    // The add sent last and not answered yet: its content without the moments, and its key.
    struct Submission
    {
        QByteArray content;
        QString key;
    };
    std::optional<Submission> m_unanswered;
    QString submissionKey(const QUrlQuery &all, const QStringList &moments);
};
