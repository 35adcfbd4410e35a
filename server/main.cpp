#include "DemoSeed.h"
#include "EventLoopChoice.h"
#include "MailKeyFile.h"
#include "ServerWorkers.h"
#include "SettingsFile.h"
#include "SharedPort.h"
#include "StopSignals.h"
#include "VelquorServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <sys/resource.h>

namespace {

void print(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

int fail(const QString &message)
{
    // One line, for journald and whoever reads it: a driver's reason may span several.
    std::fputs(
        qPrintable(QStringLiteral("velquor-server: ") + message.simplified() + QLatin1Char('\n')), stderr);
    return 1;
}

// Every key the settings file may hold. Anything else is a typing error that would otherwise
// leave its setting at the default unseen: "databse=" starting the server on a fresh SQLite file.
const QStringList settingKeys{QStringLiteral("listen"), QStringLiteral("database"), QStringLiteral("outbox"),
    QStringLiteral("smtp"), QStringLiteral("mail_from"), QStringLiteral("mail_key_file"),
    QStringLiteral("session_idle_minutes"), QStringLiteral("session_absolute_hours"),
    QStringLiteral("secure_cookie"), QStringLiteral("trusted_proxy"), QStringLiteral("request_log"),
    QStringLiteral("demo"), QStringLiteral("workers")};

// A switch read from the settings file. Only the usual spellings count, and any other text is
// refused rather than guessed: taken for true, "demo=off" seeded the demo group and its
// published passwords.
std::optional<bool> switchValue(const QString &text)
{
    const QString value = text.trimmed().toLower();
    for (const char *yes : {"true", "on", "yes", "1"})
        if (value == QLatin1String(yes))
            return true;
    for (const char *no : {"false", "off", "no", "0", ""})
        if (value == QLatin1String(no))
            return false;
    return std::nullopt;
}

// How long a stop waits for the requests in progress: past the storage's own waits (SQLite's
// busy timeout is 5 s), well inside the stop timeout of the systemd unit.
constexpr int stopGraceSeconds = 10;

// Each connection takes a file descriptor, and the usual soft limit (1024) is soon reached by a
// crowd of clients; the hard limit is the system's real bound.
void raiseDescriptorLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    EventLoopChoice::preferQtOwn();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velquor-server"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1"));

    const QString dataDir
        = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/velquor");

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The Velquor group server."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption config(QStringLiteral("config"),
        QStringLiteral("INI file with the settings below (keys: %1).")
            .arg(settingKeys.join(QStringLiteral(", "))),
        QStringLiteral("FILE"));
    const QCommandLineOption listen(QStringLiteral("listen"),
        QStringLiteral("Address and port to listen on (default 127.0.0.1:8080; "
                       "port 0 picks a free one)."),
        QStringLiteral("ADDRESS:PORT"));
    const QCommandLineOption database(QStringLiteral("database"),
        QStringLiteral(
            "sqlite:PATH or postgresql://user@host:port/database (default sqlite:%1/velquor.sqlite).")
            .arg(dataDir),
        QStringLiteral("URL"));
    const QCommandLineOption outbox(QStringLiteral("outbox"),
        QStringLiteral("Folder for outgoing mail as .eml files (default %1/outbox).").arg(dataDir),
        QStringLiteral("DIR"));
    const QCommandLineOption smtp(QStringLiteral("smtp"),
        QStringLiteral("Send mail through this SMTP relay instead of the outbox "
                       "(smtp://host:port or smtps://user:password@host:port)."),
        QStringLiteral("URL"));
    const QCommandLineOption mailKeyFile(QStringLiteral("mail-key-file"),
        QStringLiteral("File with the key that mail waiting to be sent is sealed under in the "
                       "database; made at the first start when missing. Instances sharing a "
                       "database share it (default %1/mail.key).")
            .arg(dataDir),
        QStringLiteral("FILE"));
    const QCommandLineOption mailFrom(
        QStringLiteral("mail-from"), QStringLiteral("Sender of outgoing mail."), QStringLiteral("ADDRESS"));
    const QCommandLineOption idle(QStringLiteral("session-idle-minutes"),
        QStringLiteral("Minutes of inactivity that end a session (default 30)."), QStringLiteral("N"));
    const QCommandLineOption absolute(QStringLiteral("session-absolute-hours"),
        QStringLiteral("Hours after sign-in that end a session (default 12)."), QStringLiteral("N"));
    const QCommandLineOption secureCookie(QStringLiteral("secure-cookie"),
        QStringLiteral("Mark the session cookie Secure; turn on whenever a TLS front serves the clients."));
    const QCommandLineOption trustedProxy(QStringLiteral("trusted-proxy"),
        QStringLiteral("Comma-separated addresses of the front whose X-Real-IP header names the "
                       "client, for the request log (default none: the peer is the client)."),
        QStringLiteral("ADDRESSES"));
    const QCommandLineOption requestLog(QStringLiteral("request-log"),
        QStringLiteral("One line per request on standard output: on or off (default on)."),
        QStringLiteral("on|off"));
    const QCommandLineOption demo(QStringLiteral("demo"),
        QStringLiteral("Seed a demo group into an empty database and print its "
                       "sign-in names and passwords."));
    const QCommandLineOption workers(QStringLiteral("workers"),
        QStringLiteral("Requests are served by this many threads, each with its own database "
                       "connection, on one port (default 1; the number of cores uses them all)."),
        QStringLiteral("N"));
    parser.addOptions({config, listen, database, outbox, smtp, mailFrom, mailKeyFile, idle, absolute,
        secureCookie, trustedProxy, requestLog, demo, workers});
    parser.process(app);

    // The command line wins over the INI file, which wins over the defaults.
    std::optional<SettingsFile> ini;
    if (parser.isSet(config)) {
        const QString path = parser.value(config);
        if (!QFile::exists(path))
            return fail(QStringLiteral("no such config file: %1").arg(path));
        QString why;
        ini = SettingsFile::read(path, &why);
        if (!ini)
            return fail(why);
        for (const QString &key : ini->keys()) {
            if (!settingKeys.contains(key))
                return fail(QStringLiteral("unknown setting %1 in the config file %2 (known: %3)")
                                .arg(key, path, settingKeys.join(QStringLiteral(", "))));
        }
    }
    auto setting = [&](const QCommandLineOption &option, const QString &key, const QString &fallback) {
        if (parser.isSet(option))
            return parser.value(option);
        return ini && ini->contains(key) ? ini->value(key) : fallback;
    };

    ServerConfig settings;
    const QString listenText = setting(listen, QStringLiteral("listen"), QStringLiteral("127.0.0.1:8080"));
    const qsizetype colon = listenText.lastIndexOf(QLatin1Char(':'));
    bool portOk = false;
    const uint port = colon > 0 ? listenText.mid(colon + 1).toUInt(&portOk) : 0;
    QString host = colon > 0 ? listenText.left(colon) : QString();
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    if (!portOk || port > 65535 || !settings.address.setAddress(host))
        return fail(QStringLiteral("--listen wants ADDRESS:PORT, for example 127.0.0.1:8080"));
    settings.port = quint16(port);
    settings.databaseUrl = setting(database, QStringLiteral("database"),
        QStringLiteral("sqlite:") + dataDir + QStringLiteral("/velquor.sqlite"));
    settings.outboxDir = setting(outbox, QStringLiteral("outbox"), dataDir + QStringLiteral("/outbox"));
    settings.smtpUrl = setting(smtp, QStringLiteral("smtp"), QString());
    settings.mailFrom = setting(mailFrom, QStringLiteral("mail_from"), settings.mailFrom);
    {
        QString why;
        const QString keyPath
            = setting(mailKeyFile, QStringLiteral("mail_key_file"), dataDir + QStringLiteral("/mail.key"));
        if (!MailKeyFile::read(keyPath, &settings.mailKey, &why))
            return fail(why);
    }
    bool ok = true;
    settings.limits.sessionIdleSeconds
        = setting(idle, QStringLiteral("session_idle_minutes"), QStringLiteral("30")).toLongLong(&ok) * 60;
    if (!ok || settings.limits.sessionIdleSeconds <= 0)
        return fail(QStringLiteral("--session-idle-minutes wants a positive whole number"));
    settings.limits.sessionAbsoluteSeconds
        = setting(absolute, QStringLiteral("session_absolute_hours"), QStringLiteral("12")).toLongLong(&ok)
        * 3600;
    if (!ok || settings.limits.sessionAbsoluteSeconds <= 0)
        return fail(QStringLiteral("--session-absolute-hours wants a positive whole number"));
    // A switch given on the command line is on; in the file it says which.
    auto switchSetting = [&](const QCommandLineOption &option, const QString &key, bool *on) {
        *on = parser.isSet(option);
        if (*on || !ini || !ini->contains(key))
            return true;
        const std::optional<bool> value = switchValue(ini->value(key));
        *on = value.value_or(false);
        return value.has_value();
    };
    bool seedDemo = false;
    if (!switchSetting(demo, QStringLiteral("demo"), &seedDemo))
        return fail(QStringLiteral("demo wants true or false (on or off)"));
    if (!switchSetting(secureCookie, QStringLiteral("secure_cookie"), &settings.transport.secureCookie))
        return fail(QStringLiteral("secure_cookie wants true or false (on or off)"));
    for (const QString &text : setting(trustedProxy, QStringLiteral("trusted_proxy"), QString())
                                   .split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QHostAddress proxy(text.trimmed());
        if (proxy.isNull())
            return fail(
                QStringLiteral("--trusted-proxy wants addresses such as 127.0.0.1, not %1").arg(text));
        settings.transport.trustedProxies.append(proxy);
    }
    const QString logText
        = setting(requestLog, QStringLiteral("request_log"), QStringLiteral("on")).toLower();
    if (logText != QLatin1String("on") && logText != QLatin1String("off"))
        return fail(QStringLiteral("--request-log wants on or off"));
    settings.transport.logRequests = logText == QLatin1String("on");

    const int workerCount = setting(workers, QStringLiteral("workers"), QStringLiteral("1")).toInt(&ok);
    if (!ok || workerCount < 1 || workerCount > 256)
        return fail(QStringLiteral("--workers wants a whole number from 1 to 256"));
    settings.transport.sharePort = workerCount > 1;

    raiseDescriptorLimit();
    QString error;
    // Workers share their port with whoever else binds it so: only a free one is theirs.
    if (settings.transport.sharePort && settings.port != 0
        && !SharedPort::isFree(settings.address, settings.port, &error))
        return fail(VelquorServer::listenFailure(settings, error));
    VelquorServer server(settings);
    if (server.start(&error) == 0)
        return fail(error);
    // The first worker made the schema; the others find it ready.
    ServerWorkers moreWorkers;
    if (!moreWorkers.start(settings, server.port(), workerCount - 1, &error))
        return fail(error);

    // A stop signal lets every request already received be answered first: cut off, a save that
    // had committed would look failed to its user, who would then save it a second time.
    // The servers still draining, counted down on their own threads.
    auto draining = std::make_shared<std::atomic<int>>(workerCount);
    StopSignals stopSignals(
        stopGraceSeconds,
        [&] {
            server.refuseConnections();
            moreWorkers.refuseConnections();
            QMetaObject::invokeMethod(&app, [&app, &server, &moreWorkers, &stopSignals, draining] {
                const auto drained = [&app, &stopSignals, draining] {
                    if (--*draining > 0)
                        return;
                    stopSignals.finished();
                    QMetaObject::invokeMethod(&app, [&app] {
                        print(QStringLiteral("stopped: every request received was answered"));
                        app.exit(0);
                    });
                };
                server.drain(drained);
                moreWorkers.drain(drained);
            });
        },
        [] {
            print(QStringLiteral("stopped with requests still unanswered after %1 s").arg(stopGraceSeconds));
        });
    if (!stopSignals.install(&error))
        return fail(error);

    // The base URL brackets an IPv6 address, so the line can be pasted as the client's address.
    print(QStringLiteral("listening on %1").arg(server.baseUrl().toString()));
    print(QStringLiteral("database: %1").arg(server.databaseDescription()));
    if (workerCount > 1)
        print(QStringLiteral("workers: %1").arg(workerCount));
    print(QStringLiteral("mail: %1").arg(server.mailDescription()));
    if (settings.smtpUrl.isEmpty())
        print(QStringLiteral("outbox: %1").arg(QDir(settings.outboxDir).absolutePath()));
    if (seedDemo) {
        bool seeded = false;
        if (!DemoSeed::seedIfEmpty(*server.database(), &seeded, &error))
            return fail(QStringLiteral("demo seed failed: %1").arg(error));
        print(seeded ? QStringLiteral("demo group seeded; sign in as:")
                     : QStringLiteral("the database already holds data, nothing seeded; demo sign-ins:"));
        for (const DemoSeed::SignIn &signIn : DemoSeed::signIns())
            print(QStringLiteral("  %1 / %2 (%3)").arg(signIn.userName, signIn.password, signIn.role));
    }
    return app.exec();
}
