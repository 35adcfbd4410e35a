/*
 * Reads the client's settings from an INI file. Each read opens its own QSettings on the current
 * path, so setPath affects only the calls that follow it and belongs before the first read.
 * Missing entries give built-in values, and the numeric limits also fall back when the entry is
 * not a positive number.
 */
#include "services/ClientSettings.h"

#include <QDebug>
#include <QDir>
#include <QSettings>
#include <QSslCertificate>
#include <QStandardPaths>

namespace {
QString &configuredPath()
{
    static QString p;
    return p;
}
} // namespace

void ClientSettings::setPath(const QString &iniPath)
{
    // An empty path brings the default file back into use.
    configuredPath() = iniPath;
}

QString ClientSettings::path()
{
    return configuredPath().isEmpty() ? defaultPath() : configuredPath();
}

QString ClientSettings::defaultPath()
{
    // Qt derives this folder from the organisation and application names, so they must be set on
    // the application before the first read.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("velquor.ini"));
}

QVariant ClientSettings::value(const QString &key, const QVariant &fallback)
{
    QSettings settings(path(), QSettings::IniFormat);
    return settings.value(key, fallback);
}

QHash<QString, ClientSettings::ServiceOverride> ClientSettings::serviceOverrides(const QStringList &names)
{
    QSettings settings(path(), QSettings::IniFormat);
    QHash<QString, ServiceOverride> overrides;
    for (const QString &name : names) {
        // A name "users" reads the keys under services/users/. Without the matching endGroup the
        // next name would be looked up inside this group.
        settings.beginGroup(QStringLiteral("services/") + name);
        // operator[] creates the entry, so the result has one for each name asked for, even when
        // the file says nothing about it; its method is then POST and its texts are empty.
        ServiceOverride &o = overrides[name];
        o.endpoint = settings.value(QStringLiteral("endpoint")).toString().trimmed();
        o.method = settings.value(QStringLiteral("method"), QStringLiteral("POST")).toString();
        o.resultFormat = settings.value(QStringLiteral("resultFormat")).toString();
        // Stored unconverted, so an absent entry remains an invalid QVariant and differs from a
        // written 0.
        o.timeoutMs = settings.value(QStringLiteral("timeoutMs"));
        o.parameters = settings.value(QStringLiteral("parameters")).toString();
        settings.endGroup();
    }
    return overrides;
}

QString ClientSettings::baseUrl()
{
    QString url = value(QStringLiteral("server/baseUrl"), QStringLiteral("http://127.0.0.1:8080")).toString();
    // Trailing slashes go, however many there are, so a path such as "/help" can be appended
    // without doubling the slash.
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

int ClientSettings::timeoutMs()
{
    bool ok = false;
    const int ms = value(QStringLiteral("server/timeoutMs"), 30000).toInt(&ok);
    // "abc" fails the conversion and "-5" fails the range test; both give 30000, as an absent
    // entry does.
    return ok && ms > 0 ? ms : 30000;
}

qint64 ClientSettings::maxReplyBytes()
{
    bool ok = false;
    const qint64 bytes
        = value(QStringLiteral("server/maxReplyBytes"), Q_INT64_C(64) * 1024 * 1024).toLongLong(&ok);
    // The 64-bit first factor keeps the product in qint64: 64 * 1024 * 1024 is 67108864 bytes.
    return ok && bytes > 0 ? bytes : Q_INT64_C(64) * 1024 * 1024;
}

int ClientSettings::maxReplyDepth()
{
    bool ok = false;
    const int depth = value(QStringLiteral("server/maxReplyDepth"), 64).toInt(&ok);
    return ok && depth > 0 ? depth : 64;
}

qint64 ClientSettings::maxReplyElements()
{
    bool ok = false;
    // Unset, the byte limit alone bounds a reply, so a large list is not refused for its
    // element count.
    const qint64 count = value(QStringLiteral("server/maxReplyElements"), 0).toLongLong(&ok);
    // Unreadable and negative entries also end as 0, the value for no element limit.
    return ok && count > 0 ? count : 0;
}

QString ClientSettings::documentationUrl()
{
    const QString url = value(QStringLiteral("documentation/url")).toString();
    return url.isEmpty() ? baseUrl() + QStringLiteral("/help") : url;
}

QSslConfiguration ClientSettings::sslConfiguration()
{
    // This is a copy, so the additions below leave Qt's default configuration unchanged.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    const QString file = value(QStringLiteral("server/caCertificates")).toString().trimmed();
    if (file.isEmpty())
        return configuration;
    const QList<QSslCertificate> authorities = QSslCertificate::fromPath(file, QSsl::Pem);
    // A file without certificates only causes a warning; the empty list then adds nothing and the
    // default authorities remain.
    if (authorities.isEmpty())
        qWarning().noquote() << "velquor: server/caCertificates" << file << "holds no PEM certificate";
    // Adds to the default authorities rather than replacing them, so servers they already vouch
    // for are still accepted.
    configuration.addCaCertificates(authorities);
    return configuration;
}
