#pragma once

#include <QHash>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QVariant>

// The client's configuration: one INI file (given with --config, otherwise velquor.ini in
// the user's config folder). It holds the server's base address, the request timeout, the
// optional per-service overrides and the documentation page's address; nothing else of
// the client is configurable. The file is checked once at start (ClientSettingsCheck); the
// fallbacks below only guard a file changed while the program runs.
//
// Keys:
//   server/baseUrl          http://127.0.0.1:8080
//   server/timeoutMs        30000
//   server/maxReplyBytes    67108864 (64 MiB; larger replies are refused)
//   server/maxReplyDepth    64 (deeper XML nesting is refused)
//   server/maxReplyElements 0 (a reply with more XML elements is refused; 0: no count of its own)
//   server/caCertificates   PEM file of authorities trusted for https, besides the system's
//   services/<Name>/endpoint, services/<Name>/method, services/<Name>/resultFormat,
//   services/<Name>/timeoutMs, services/<Name>/parameters
//   documentation/url       <server/baseUrl>/help
class ClientSettings
{
public:
    // The file read from now on; an empty path means the default location.
    static void setPath(const QString &iniPath);
    static QString path();
    // velquor.ini in the user's config folder, read when no other file is set.
    static QString defaultPath();

    static QVariant value(const QString &key, const QVariant &fallback = {});

    // What the file says under one service's name (services/<Name>/...); a key that is not
    // set is empty (the method: POST).
    struct ServiceOverride
    {
        QString endpoint;
        QString method;
        QString resultFormat;
        QVariant timeoutMs;
        QString parameters;
    };
    // Those of all the services named, from one reading of the file.
    static QHash<QString, ServiceOverride> serviceOverrides(const QStringList &names);

    static QString baseUrl();
    static int timeoutMs();
    static qint64 maxReplyBytes();
    static int maxReplyDepth();
    static qint64 maxReplyElements();
    // The TLS settings for https: the system's authorities plus those of server/caCertificates.
    // A file that is named but holds no certificate is reported and adds nothing, so the
    // server's certificate then fails verification rather than being accepted unchecked.
    static QSslConfiguration sslConfiguration();
    static QString documentationUrl();

    ClientSettings() = delete;
};
