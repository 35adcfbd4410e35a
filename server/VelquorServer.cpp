#include "VelquorServer.h"

#include "Crypto.h"
#include "Database.h"
#include "HttpTransport.h"
#include "MailDelivery.h"
#include "OutboxMailer.h"
#include "SmtpMailer.h"
#include "VelquorService.h"

#include <QDir>
#include <QTemporaryFile>

namespace {

bool outboxWritable(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-check-XXXXXX")));
    return probe.open();
}

} // namespace

VelquorServer::VelquorServer(ServerConfig config, QObject *parent)
    : QObject(parent), m_config(std::move(config))
{ }

VelquorServer::~VelquorServer()
{
    stop();
}

quint16 VelquorServer::start(QString *error)
{
    stop();
    QString reason;
    auto database = std::make_unique<Database>();
    if (!database->open(m_config.databaseUrl, &reason)) {
        if (error)
            *error = reason;
        return 0;
    }
    if (!m_config.smtpUrl.isEmpty()) {
        // Anything else would be handed to the transfer library as it stands, which guesses a
        // protocol for it: "mail.example.com" would send each message, passwords and all, as an
        // HTTP upload.
        if (!SmtpMailer::isRelayUrl(m_config.smtpUrl)) {
            if (error)
                *error = QStringLiteral("The smtp setting wants smtp://host:port or "
                                        "smtps://user:password@host:port, not %1.")
                             .arg(SmtpMailer::withoutCredentials(m_config.smtpUrl));
            return 0;
        }
        m_mailer = std::make_unique<SmtpMailer>(m_config.smtpUrl, m_config.mailFrom);
    } else {
        // Found now rather than at the first mail, which would be a sign-up answered with 500.
        if (!outboxWritable(m_config.outboxDir)) {
            if (error)
                *error = QStringLiteral("The outbox folder %1 cannot be written.")
                             .arg(QDir(m_config.outboxDir).absolutePath());
            return 0;
        }
        m_mailer = std::make_unique<OutboxMailer>(m_config.outboxDir, m_config.mailFrom);
    }
    m_database = std::move(database);
    if (m_config.mailKey.isEmpty())
        m_config.mailKey = Crypto::newSealKey();
    // Mail goes from a thread of its own, which also sends what a stop left in the outbox.
    m_mail = std::make_unique<MailDelivery>(m_config.databaseUrl, *m_mailer, m_config.mailKey);
    if (!m_mail->start(&reason)) {
        if (error)
            *error = reason;
        stop();
        return 0;
    }
    m_service = std::make_unique<VelquorService>(
        *m_database, m_config.limits, m_config.mailKey, [mail = m_mail.get()] { mail->wake(); });
    m_transport = new HttpTransport(*m_service, m_config.transport, this);
    m_port = m_transport->listen(m_config.address, m_config.port, &reason);
    if (m_port == 0) {
        if (error)
            *error = listenFailure(m_config, reason);
        stop();
    }
    return m_port;
}

void VelquorServer::stop()
{
    delete m_transport;
    m_transport = nullptr;
    m_service.reset();
    stopMailDelivery();
    m_mailer.reset();
    m_database.reset();
    m_port = 0;
}

void VelquorServer::stopMailDelivery()
{
    m_mail.reset();
}

void VelquorServer::refuseConnections()
{
    if (m_transport)
        m_transport->refuseConnections();
}

void VelquorServer::drain(std::function<void()> drained)
{
    if (!m_transport) {
        drained();
        return;
    }
    m_transport->drain(std::move(drained));
}

QUrl VelquorServer::baseUrl() const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(m_config.address.toString());
    url.setPort(m_port);
    return url;
}

QString VelquorServer::listenFailure(const ServerConfig &config, const QString &reason)
{
    return QStringLiteral("Cannot listen on %1:%2: %3.")
        .arg(config.address.toString())
        .arg(config.port)
        .arg(reason.isEmpty() ? QStringLiteral("unknown reason") : reason);
}

QString VelquorServer::mailDescription() const
{
    return m_mailer ? m_mailer->description() : QString();
}

QString VelquorServer::databaseDescription() const
{
    return m_database ? m_database->description() : QString();
}
