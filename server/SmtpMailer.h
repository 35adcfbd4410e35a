#pragma once

#include "Mailer.h"

// Sends each message to an SMTP relay through libcurl ("smtp://host:port" or "smtps://...",
// with user and password in the URL when the relay asks for them; those go over TLS only).
class SmtpMailer : public Mailer
{
public:
    SmtpMailer(QString url, QString from);

    Outcome send(const MailMessage &message, QString *error) override;
    QString description() const override;

    // Whether the URL names an SMTP relay: smtp:// or smtps:// with a host.
    static bool isRelayUrl(const QString &url);
    // The URL without its user and password, for the log.
    static QString withoutCredentials(const QString &url);

private:
    QString m_url;
    QString m_from;
    bool m_credentials; // the URL carries a user (and password)
};
