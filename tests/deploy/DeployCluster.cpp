/*
 * Runs a whole deployment on one machine for tests, with everything it writes kept under one
 * temporary folder. The calls build on each other: PostgreSQL first, then instances that use its
 * port, then certificates, then nginx, whose configuration lists the ports of the instances
 * started so far and names the certificate files. Requests go through one shared send path, either
 * over HTTPS to nginx or over plain HTTP to one instance, while database checks use a separate SQL
 * connection. Ports stay the same across restarts of PostgreSQL and nginx, so addresses handed out
 * earlier remain valid. Teardown goes the other way, from nginx down to the database.
 */
#include "DeployCluster.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSslCertificate>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>
#include <QUrlQuery>

#include <unistd.h>

namespace {

// The effective user decides whether PostgreSQL's programs go through runuser, whether its folder
// changes owner, and whether nginx gets a user line.
bool isRoot()
{
    return ::geteuid() == 0;
}

QString postgresBin()
{
    // Each subfolder here is named after a major version and has its own bin folder.
    QDir lib(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Compares as numbers, since as text "9" would sort after "16". A name that is no whole
    // number, such as "9.6", converts to 0 and so is tried last.
    std::sort(versions.begin(), versions.end(),
        [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    // Goes from the newest version down and takes the first that has initdb. With 14 and 16
    // present but initdb only in 14, the result is the bin folder of 14.
    for (auto it = versions.crbegin(); it != versions.crend(); ++it) {
        const QString bin = lib.filePath(*it + QStringLiteral("/bin"));
        if (QFile::exists(bin + QStringLiteral("/initdb")))
            return bin;
    }
    return {};
}

QString nginxProgram()
{
    const QString found = QStandardPaths::findExecutable(QStringLiteral("nginx"));
    // The second search covers users whose PATH leaves out /usr/sbin, where distributions commonly
    // put nginx.
    return found.isEmpty()
        ? QStandardPaths::findExecutable(QStringLiteral("nginx"), {QStringLiteral("/usr/sbin")})
        : found;
}

quint16 freePort()
{
    QTcpServer probe;
    // Port 0 lets the system pick an unused port. The probe closes when it goes out of scope,
    // which releases the number for the server that is to listen on it.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Waits for a child process to reach a state; the event loop keeps running meanwhile.
template <typename Condition> bool waitFor(Condition condition, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        // The deadline is looked at only between calls of the condition, so a condition that
        // itself blocks, such as an HTTP request, can make the wait longer than asked.
        if (deadline.hasExpired())
            return false;
        // QProcess state changes and network replies arrive through the event loop; sleeping alone
        // would leave a condition that depends on them unchanged.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}

QString readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty text, so a caller can poll a log before the
    // child has created it.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// QTemporaryDir creates its folder for the owner alone, hence the wider permissions set below. The
// folder goes away with m_dir, after the destructor body has stopped the programs that use it.
DeployCluster::DeployCluster() : m_pgBin(postgresBin())
{
    // PostgreSQL runs as its own user when the test runs as root; it must reach its folder.
    QFile::setPermissions(m_dir.path(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
            | QFile::ReadOther | QFile::ExeOther);
}

DeployCluster::~DeployCluster()
{
    // The order matters: nginx stops before the instances it forwards to, and the instances and
    // the SQL connection end before the database they use.
    stopNginx();
    for (auto &instance : m_instances) {
        if (instance->process->state() != QProcess::NotRunning) {
            // Asks for a normal exit first and kills only after five seconds. The last wait
            // collects the killed process, so it is gone before the folder is removed.
            instance->process->terminate();
            if (!instance->process->waitForFinished(5000))
                instance->process->kill();
            instance->process->waitForFinished(5000);
        }
    }
    if (!m_dbConnection.isEmpty()) {
        // The handle returned here is a temporary that ends with this statement. removeDatabase
        // needs that, because Qt warns when a connection is removed while a handle to it still
        // exists.
        QSqlDatabase::database(m_dbConnection, false).close();
        QSqlDatabase::removeDatabase(m_dbConnection);
    }
    // The port is set only once initdb has succeeded, so a nonzero value means there is a cluster
    // to stop. If it is already down, pg_ctl fails and the result is ignored.
    if (m_pgPort)
        killPostgres();
}

QString DeployCluster::missingTools()
{
    QStringList missing;
    if (nginxProgram().isEmpty())
        missing << QStringLiteral("nginx");
    if (postgresBin().isEmpty())
        missing << QStringLiteral("PostgreSQL server (initdb)");
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        missing << QStringLiteral("openssl");
    // Only root needs runuser; an ordinary user runs PostgreSQL's programs directly.
    if (isRoot() && QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty())
        missing << QStringLiteral("runuser");
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        missing << QStringLiteral("the Qt PostgreSQL driver");
    return missing.isEmpty() ? QString()
                             : QStringLiteral("not installed: ") + missing.join(QStringLiteral(", "));
}

// Runs a program to its end, blocking for up to 60 seconds. Success means it started, exited
// normally and returned 0; otherwise the error gets the program's name and its output. With
// asPostgres, root switches to the postgres user, because initdb and the server refuse to run as
// root.
bool DeployCluster::run(const QString &program, const QStringList &arguments, QString *error, bool asPostgres)
{
    QProcess process;
    // Merging standard error into the output puts the program's own complaint into the error text.
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (asPostgres && isRoot())
        process.start(QStringLiteral("runuser"),
            QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program}
                + arguments);
    else
        process.start(program, arguments);
    // The wait also returns false when the program could not be started, which is why it is tested
    // before the exit status and code.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        *error = QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(process.readAll()));
        return false;
    }
    return true;
}

// Serves both the first start and a restart after killPostgres. Only the first creates the folder,
// the cluster and the port; a restart reuses all three, so postgresUrl still holds for instances
// that are already running.
bool DeployCluster::startPostgres(QString *error)
{
    // The cluster's folder belongs to the user PostgreSQL runs as: data, socket and log.
    const QString home = m_dir.filePath(QStringLiteral("pg"));
    const QString data = home + QStringLiteral("/data");
    if (!QFile::exists(home)) {
        QDir().mkpath(home);
        // Root created the folder, so it is handed to postgres before initdb, which runs as that
        // user and must create the data folder inside it.
        if (isRoot() && !run(QStringLiteral("chown"), {QStringLiteral("postgres:"), home}, error))
            return false;
        if (!run(m_pgBin + QStringLiteral("/initdb"),
                {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("velquor"),
                    QStringLiteral("--auth=trust"), QStringLiteral("-E"), QStringLiteral("UTF8")},
                error, true))
            return false;
        m_pgPort = freePort();
    }
    // fsync off: the test kills processes, never the machine, so the kernel keeps what was written.
    if (!run(m_pgBin + QStringLiteral("/pg_ctl"),
            {QStringLiteral("-D"), data, QStringLiteral("-l"), home + QStringLiteral("/log"),
                QStringLiteral("-w"), QStringLiteral("-o"),
                QStringLiteral("-c listen_addresses=127.0.0.1 -c port=%1 -c unix_socket_directories=%2 "
                               "-c fsync=off -c max_connections=60")
                    .arg(m_pgPort)
                    .arg(home),
                QStringLiteral("start")},
            error, true))
        return false;
    QProcess probe;
    // Asks the server whether the velquor database exists, through the postgres database that
    // initdb always creates. The options -tA strip headers and alignment, so the answer is a bare
    // "1" or nothing.
    probe.start(m_pgBin + QStringLiteral("/psql"),
        {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(m_pgPort),
            QStringLiteral("-U"), QStringLiteral("velquor"), QStringLiteral("-d"), QStringLiteral("postgres"),
            QStringLiteral("-tAc"), QStringLiteral("SELECT 1 FROM pg_database WHERE datname = 'velquor'")});
    probe.waitForFinished(30000);
    // On the first start the answer is empty and createdb runs; on a restart it is "1" and the
    // existing data is left alone.
    if (probe.readAllStandardOutput().trimmed() != "1")
        return run(m_pgBin + QStringLiteral("/createdb"),
            {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                QString::number(m_pgPort), QStringLiteral("-U"), QStringLiteral("velquor"),
                QStringLiteral("velquor")},
            error);
    return true;
}

void DeployCluster::killPostgres()
{
    QString ignored;
    // Immediate mode makes the server processes quit without a checkpoint, so the next start has
    // to recover. The data folder and m_pgPort are kept for that start.
    run(m_pgBin + QStringLiteral("/pg_ctl"),
        {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("pg/data")), QStringLiteral("-m"),
            QStringLiteral("immediate"), QStringLiteral("stop")},
        &ignored, true);
}

QString DeployCluster::postgresUrl() const
{
    return QStringLiteral("postgresql://velquor@127.0.0.1:%1/velquor").arg(m_pgPort);
}

bool DeployCluster::startInstance(QString *error, const QString &ownDatabase)
{
    const QString program
        = qEnvironmentVariable("VELQUOR_BUILD_DIR") + QStringLiteral("/server/velquor-server");
    if (!QFile::exists(program)) {
        *error = QStringLiteral("no server program at %1").arg(program);
        return false;
    }
    auto instance = std::make_unique<Instance>();
    // Numbers start at 1 while indexes start at 0: index 0 writes instance1.log and uses outbox1.
    // A failed start is not added to the list, so the next attempt gets the same number.
    const int number = int(m_instances.size()) + 1;
    instance->log = m_dir.filePath(QStringLiteral("instance%1.log").arg(number));
    instance->process = std::make_unique<QProcess>();
    instance->process->setProcessChannelMode(QProcess::MergedChannels);
    instance->process->setStandardOutputFile(instance->log);
    // Port 0 lets the server choose its own port, which is read back from its log below.
    QStringList arguments{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
        QStringLiteral("--database"), ownDatabase.isEmpty() ? postgresUrl() : ownDatabase,
        QStringLiteral("--outbox"), m_dir.filePath(QStringLiteral("outbox%1").arg(number)),
        QStringLiteral("--trusted-proxy"), QStringLiteral("127.0.0.1"), QStringLiteral("--secure-cookie")};
    // An instance that joins the shared database later must not seed it again. One with its own
    // database always seeds, whatever its place in the list.
    const bool seed = m_instances.empty() || !ownDatabase.isEmpty();
    if (seed)
        arguments << QStringLiteral("--demo");
    instance->process->start(program, arguments);
    static const QRegularExpression listening(QStringLiteral("listening on http://127\\.0\\.0\\.1:(\\d+)"));
    // The seeding instance is ready when it has printed the last demo sign-in.
    const QString ready = seed ? QStringLiteral("  pedro / ") : QString();
    QString text;
    const bool started = waitFor(
        [&] {
            text = readAll(instance->log);
            // A server that has exited will print nothing more, so the wait ends early; the checks
            // below then report it as a failure along with its log.
            if (instance->process->state() == QProcess::NotRunning)
                return true;
            // A seeding instance must both listen and have printed its last sign-in, or a test
            // could try to sign in before that account exists.
            return listening.match(text).hasMatch() && (ready.isEmpty() || text.contains(ready));
        },
        60000);
    const auto match = listening.match(text);
    // On failure the local instance is destroyed on return, and QProcess kills a child that is
    // still running.
    if (!started || !match.hasMatch() || instance->process->state() == QProcess::NotRunning) {
        *error = QStringLiteral("velquor-server did not start: %1").arg(text);
        return false;
    }
    instance->port = quint16(match.captured(1).toUInt());
    m_instances.push_back(std::move(instance));
    return true;
}

// The entry stays in the list, so other indexes do not shift and the log can still be read. It
// also means that startNginx with no selection still lists the dead instance's port.
void DeployCluster::killInstance(int index)
{
    QProcess *process = m_instances.at(index)->process.get();
    process->kill();
    // Waiting updates the process state to NotRunning, so the destructor skips this instance.
    process->waitForFinished(5000);
}

QString DeployCluster::instanceLog(int index) const
{
    return readAll(m_instances.at(index)->log);
}

// Makes a short-lived authority, then a server key with a signing request, then the server
// certificate signed by that authority. Each step reads files from the one before, so the chain
// stops at the first failure. The keys have no passphrase, as nobody is there to type one.
bool DeployCluster::makeCertificates(QString *error)
{
    const QString openssl = QStringLiteral("openssl");
    const QString ec = QStringLiteral("ec");
    const auto path = [this](const char *name) { return m_dir.filePath(QString::fromLatin1(name)); };
    QFile extensions(path("server.ext"));
    if (!extensions.open(QIODevice::WriteOnly))
        return false;
    extensions.write("basicConstraints=CA:FALSE\n"
                     "keyUsage=critical,digitalSignature\n"
                     "extendedKeyUsage=serverAuth\n"
                     "subjectAltName=IP:127.0.0.1,DNS:localhost\n");
    // Closing flushes the text to disk before openssl reads it in the last step.
    extensions.close();
    return run(openssl,
               {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), ec,
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                   QStringLiteral("-nodes"), QStringLiteral("-keyout"), path("ca.key"),
                   QStringLiteral("-out"), path("ca.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=Velquor deployment test authority"),
                   QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                   QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")},
               error)
        && run(openssl,
            {QStringLiteral("req"), QStringLiteral("-newkey"), ec, QStringLiteral("-pkeyopt"),
                QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                QStringLiteral("-keyout"), path("server.key"), QStringLiteral("-out"), path("server.csr"),
                QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")},
            error)
        && run(openssl,
            {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), path("server.csr"),
                QStringLiteral("-CA"), path("ca.pem"), QStringLiteral("-CAkey"), path("ca.key"),
                QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), path("server.pem"),
                QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"), path("server.ext")},
            error);
}

QSslConfiguration DeployCluster::sslConfiguration() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // The test authority is added to the usual ones, so certificate checks stay on and nginx's
    // certificate passes them. This needs makeCertificates to have run first.
    configuration.addCaCertificates(QSslCertificate::fromPath(caFile()));
    return configuration;
}

bool DeployCluster::startNginx(QString *error, const QList<int> &instances)
{
    // Does nothing when nginx is not running. Otherwise the old process has to give up the port
    // and the pid file that the new one will use.
    stopNginx();
    const QString prefix = m_dir.filePath(QStringLiteral("nginx"));
    QDir().mkpath(prefix + QStringLiteral("/velquor"));
    // nginx creates tmp/body and its neighbours itself but not their parent folder.
    QDir().mkpath(prefix + QStringLiteral("/tmp"));
    // The checked-in rules, as an operator installs them.
    const QString source = qEnvironmentVariable("VELQUOR_SOURCE_DIR") + QStringLiteral("/deploy/nginx/");
    for (const char *name : {"velquor-http.conf", "velquor-proxy.conf", "velquor-locations.conf"}) {
        const QString target = prefix + QStringLiteral("/velquor/") + QLatin1String(name);
        // QFile::copy does not overwrite, so the copy left by an earlier start has to go first.
        QFile::remove(target);
        if (!QFile::copy(source + QLatin1String(name), target)) {
            *error = QStringLiteral("cannot copy %1%2").arg(source, QLatin1String(name));
            return false;
        }
    }
    QString upstream;
    // Builds one server line for each chosen index. With ports 41001, 41002 and 41003, the list
    // {0, 2} gives 41001 and 41003. A single failed attempt takes an instance out of the rotation
    // for five seconds.
    for (int i = 0; i < instanceCount(); ++i) {
        if (instances.isEmpty() || instances.contains(i))
            upstream += QStringLiteral("        server 127.0.0.1:%1 max_fails=1 fail_timeout=5s;\n")
                            .arg(instancePort(i));
    }
    // The port is picked once and kept, so baseUrl stays the same when nginx restarts with other
    // instances.
    if (!m_nginxPort)
        m_nginxPort = freePort();
    // The first arg call fills %1 to %3 together, and each later call fills the lowest number
    // left: the port for %4, the folder for %5. A new placeholder must keep to that order.
    // Relative paths in the text resolve against the prefix folder, which also holds nginx.conf.
    const QString config
        = QStringLiteral("%1worker_processes 4;\n"
                         "error_log %2/error.log warn;\n"
                         "pid %2/nginx.pid;\n"
                         "events { worker_connections 1024; }\n"
                         "http {\n"
                         "    access_log off;\n"
                         "    client_body_temp_path tmp/body;\n"
                         "    proxy_temp_path tmp/proxy;\n"
                         "    fastcgi_temp_path tmp/fastcgi;\n"
                         "    uwsgi_temp_path tmp/uwsgi;\n"
                         "    scgi_temp_path tmp/scgi;\n"
                         "    include velquor/velquor-http.conf;\n"
                         "    upstream velquor_instances {\n%3        keepalive 32;\n    }\n"
                         "    server {\n"
                         "        listen 127.0.0.1:%4 ssl http2;\n"
                         // The load runs thousands of requests per connection; past nginx's
                         // default of 1,000 the client's HTTP/2 layer fails queued requests.
                         "        keepalive_requests 1000000;\n"
                         "        ssl_certificate %5/server.pem;\n"
                         "        ssl_certificate_key %5/server.key;\n"
                         "        include velquor/velquor-locations.conf;\n"
                         "    }\n"
                         "}\n")
              .arg(isRoot() ? QStringLiteral("user root root;\n") : QString(), prefix, upstream)
              .arg(m_nginxPort)
              .arg(m_dir.path());
    QFile file(prefix + QStringLiteral("/nginx.conf"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(config.toUtf8());
    file.close();
    // A dry run checks the configuration and the files it names, so a mistake comes back as
    // nginx's own message before anything starts.
    if (!run(nginxProgram(),
            {QStringLiteral("-p"), prefix + QLatin1Char('/'), QStringLiteral("-c"), file.fileName(),
                QStringLiteral("-t"), QStringLiteral("-q")},
            error))
        return false;
    // nginx puts itself in the background, so this command returns while the server goes on
    // running.
    if (!run(nginxProgram(),
            {QStringLiteral("-p"), prefix + QLatin1Char('/'), QStringLiteral("-c"), file.fileName()}, error))
        return false;
    // Set before the health check, so that stopNginx still ends nginx when it starts but does not
    // answer.
    m_nginxRunning = true;
    // The request goes over HTTPS through nginx, so it also exercises the certificates made
    // earlier. Failed attempts give status 0 and are repeated.
    if (!waitFor([this] { return get(QStringLiteral("/health")).status == 200; }, 20000)) {
        *error
            = QStringLiteral("nginx does not answer: %1").arg(readAll(prefix + QStringLiteral("/error.log")));
        return false;
    }
    return true;
}

void DeployCluster::stopNginx()
{
    if (!m_nginxRunning)
        return;
    const QString prefix = m_dir.filePath(QStringLiteral("nginx"));
    const QString pidFile = prefix + QStringLiteral("/nginx.pid");
    QString ignored;
    // The stop command finds the running master through the pid file named in the configuration,
    // and returns without waiting for it to exit.
    run(nginxProgram(),
        {QStringLiteral("-p"), prefix + QLatin1Char('/'), QStringLiteral("-c"),
            prefix + QStringLiteral("/nginx.conf"), QStringLiteral("-s"), QStringLiteral("stop")},
        &ignored);
    // nginx deletes its pid file as it exits, so the file's absence shows that the shutdown has
    // got that far.
    waitFor([&] { return !QFile::exists(pidFile); }, 10000);
    m_nginxRunning = false;
}

QUrl DeployCluster::baseUrl() const
{
    return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(m_nginxPort));
}

DeployCluster::Reply DeployCluster::post(const QString &operation,
    const QList<std::pair<QString, QString>> &fields, const QByteArray &session, int instance)
{
    QUrlQuery query;
    // QUrlQuery expects encoded input and would leave a plus sign as it is, which form decoding
    // reads as a space. Encoding first turns "a+b&c" into "a%2Bb%26c", so it arrives unchanged.
    for (const auto &[key, value] : fields)
        query.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(key)),
            QString::fromLatin1(QUrl::toPercentEncoding(value)));
    // A negative index means nginx; zero and above address that instance directly, without TLS.
    const QUrl base
        = instance < 0 ? baseUrl() : QUrl(QStringLiteral("http://127.0.0.1:%1").arg(instancePort(instance)));
    return send(base.resolved(QUrl(QStringLiteral("/velquor/") + operation)), "POST",
        query.toString(QUrl::FullyEncoded).toUtf8(), session);
}

DeployCluster::Reply DeployCluster::get(const QString &path, int instance)
{
    const QUrl base
        = instance < 0 ? baseUrl() : QUrl(QStringLiteral("http://127.0.0.1:%1").arg(instancePort(instance)));
    return send(base.resolved(QUrl(path)), "GET", {}, {});
}

// Posts the login form and takes the token from the reply's cookies. An empty result covers a
// refused sign-in as well as a request that got no answer.
QByteArray DeployCluster::signIn(const QString &userName, const QString &password, int instance)
{
    const Reply reply = post(QStringLiteral("loginService"),
        {{QStringLiteral("userID"), userName}, {QStringLiteral("password"), password}}, {}, instance);
    for (const QByteArray &cookie : reply.cookies) {
        if (cookie.startsWith("velquor_session="))
            return cookie.mid(16, cookie.indexOf(';') - 16);
    }
    return {};
}

DeployCluster::Reply DeployCluster::send(
    const QUrl &url, const QByteArray &method, const QByteArray &body, const QByteArray &session)
{
    // One manager serves all requests, so connections can be kept open and reused between them.
    if (!m_network)
        m_network = std::make_unique<QNetworkAccessManager>();
    QNetworkAccessManager *network = m_network.get();
    QNetworkRequest request(url);
    request.setSslConfiguration(sslConfiguration());
    // Manual mode keeps Qt's cookie jar out of both directions. The session is exactly what the
    // caller passes, so several users can take turns on the same manager.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setRawHeader("X-Velquor-Client", "Velquor/0.1");
    // A stalled transfer is aborted after 30 seconds, which also emits finished, so the loop below
    // cannot wait forever on a silent server.
    request.setTransferTimeout(30000);
    if (method == "POST")
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    if (!session.isEmpty())
        request.setRawHeader("Cookie", "velquor_session=" + session);
    QNetworkReply *reply = network->sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // If the reply had already finished, its signal would be past and the loop would have nothing
    // to end it.
    if (!reply->isFinished())
        loop.exec();
    Reply result;
    // Without an HTTP response, as when a connection is refused, the attribute is empty and
    // converts to 0.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    for (const auto &[name, value] : reply->rawHeaderPairs()) {
        // Qt joins repeated Set-Cookie headers into one value separated by newlines; splitting
        // gives one entry per cookie.
        if (name.compare("Set-Cookie", Qt::CaseInsensitive) == 0)
            result.cookies += value.split('\n');
    }
    reply->deleteLater();
    return result;
}

QList<QVariantList> DeployCluster::query(const QString &sql, const QVariantList &values)
{
    // The connection is described once under its own name, which leaves Qt's default connection
    // alone. The port is fixed at this point, so PostgreSQL must have been started before.
    if (m_dbConnection.isEmpty()) {
        m_dbConnection = QStringLiteral("deploy-cluster-check");
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_dbConnection);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(m_pgPort);
        db.setUserName(QStringLiteral("velquor"));
        db.setDatabaseName(QStringLiteral("velquor"));
    }
    QSqlDatabase db = QSqlDatabase::database(m_dbConnection, false);
    // After killPostgres the handle can still report itself open. The small query finds out
    // whether the server really answers, and reopening lets checks go on after a restart.
    if (!db.isOpen() || !db.exec(QStringLiteral("SELECT 1")).next()) {
        db.close();
        db.open();
    }
    QSqlQuery query(db);
    query.prepare(sql);
    // Values fill the placeholders by position, so their order must match the statement.
    for (const QVariant &value : values)
        query.addBindValue(value);
    QList<QVariantList> rows;
    // A failed statement is logged and gives an empty list, the same result as a statement that
    // returns no rows.
    if (!query.exec()) {
        qWarning().noquote() << "deploy check query failed:" << query.lastError().text();
        return rows;
    }
    while (query.next()) {
        QVariantList row;
        // A row holds every selected column in order, so "SELECT a, b" gives lists of two values.
        for (int i = 0; i < query.record().count(); ++i)
            row << query.value(i);
        rows << row;
    }
    return rows;
}
