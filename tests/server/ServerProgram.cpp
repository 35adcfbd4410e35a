/*
 * Makes a database with one group, one admin and a live session, then runs the server binary on it
 * as a child process and sends it HTTP requests. prepare() comes first: it fixes the database URL,
 * the group id and the session token that later calls rely on. start() hands that URL to the
 * program and learns its address from what it prints, which saveCompany() then uses. kill() ends
 * only the process, so a further start() finds the same data.
 */
#include "ServerProgram.h"

#include "Crypto.h"
#include "Database.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSqlQuery>

ServerProgram::~ServerProgram()
{
    // Runs before the members are destroyed, so the program is gone before m_dir removes the
    // folder. A PostgreSQL schema stays until dropStorage() is called.
    kill();
}

bool ServerProgram::postgres() const
{
    return qEnvironmentVariable("VELQUOR_TEST_BACKEND") == QLatin1String("postgres");
}

ServerProgram::Outcome ServerProgram::prepare(const QString &name, QString *why)
{
    if (!m_dir.isValid()) {
        *why = QStringLiteral("no temporary folder");
        return Outcome::Failed;
    }
    if (postgres()) {
        const QString url = qEnvironmentVariable("VELQUOR_TEST_POSTGRES_URL");
        if (url.isEmpty()) {
            *why = QStringLiteral("VELQUOR_TEST_POSTGRES_URL is not set");
            // Where PostgreSQL is required, a missing URL fails the test, so a run cannot pass by
            // skipping.
            return qEnvironmentVariable("VELQUOR_REQUIRE_POSTGRES") == QLatin1String("1") ? Outcome::Failed
                                                                                          : Outcome::Skipped;
        }
        // The process id keeps test runs apart: name "crash" in process 4711 gives schema
        // "crash4711".
        m_schema = name + QString::number(QCoreApplication::applicationPid());
        m_url = url + (url.contains(QLatin1Char('?')) ? QStringLiteral("&") : QStringLiteral("?"))
            + QStringLiteral("schema=") + m_schema;
    } else {
        m_url = QStringLiteral("sqlite:") + m_dir.filePath(name + QStringLiteral(".sqlite"));
    }
    Database database;
    if (!database.open(m_url, why))
        return Outcome::Failed;
    QSqlQuery group = database.run("INSERT INTO company_groups (group_name, created_on) VALUES "
                                   "('Program', '2024-03-01 08:00:00') RETURNING id");
    group.next();
    m_group = group.value(0).toLongLong();
    group.finish();
    QSqlQuery user
        = database.run("INSERT INTO users (group_id, name, user_name, user_name_key, password_hash, "
                       "role) VALUES (?, 'A', 'a', 'a', 'x', 'ADMIN') RETURNING id",
            {m_group});
    user.next();
    const qint64 admin = user.value(0).toLongLong();
    user.finish();
    m_token = Crypto::newSessionToken();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Only the token's hash is stored; the plain token stays in m_token for the Cookie header.
    database.run("INSERT INTO sessions (token_hash, user_id, group_id, created_at, last_seen_at) "
                 "VALUES (?, ?, ?, ?, ?)",
        {QString::fromLatin1(Crypto::tokenHash(m_token)), admin, m_group, now, now});
    return Outcome::Ready;
}

bool ServerProgram::start(const QStringList &arguments)
{
    kill();
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(QStringLiteral(VELQUOR_SERVER_BINARY));
    m_process->setArguments(
        QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--database"),
            m_url, QStringLiteral("--outbox"), m_dir.filePath(QStringLiteral("outbox")),
            QStringLiteral("--mail-key-file"), m_dir.filePath(QStringLiteral("mail.key")),
            QStringLiteral("--request-log"), QStringLiteral("off")}
        + arguments);
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Otherwise an earlier run's listening line would match and give its old port.
    m_output.clear();
    m_process->start();
    if (!m_process->waitForStarted(10000))
        return false;
    static const QRegularExpression listening(QStringLiteral("listening on (http://\\S+)"));
    // Output is gathered across reads because the line may arrive in pieces. The ten seconds apply
    // to each wait, not to the whole start.
    while (m_process->waitForReadyRead(10000)) {
        m_output += m_process->readAllStandardOutput();
        const auto match = listening.match(QString::fromUtf8(m_output));
        if (match.hasMatch()) {
            m_base = QUrl(match.captured(1));
            return true;
        }
    }
    return false;
}

QByteArray ServerProgram::output()
{
    // Output still unread when kill() runs is lost with the process.
    if (m_process)
        m_output += m_process->readAllStandardOutput();
    return m_output;
}

QNetworkReply *ServerProgram::saveCompany(QNetworkAccessManager &network, const QString &name) const
{
    QUrl url = m_base;
    url.setPath(QStringLiteral("/velquor/companySaveService"));
    QNetworkRequest request(url);
    request.setRawHeader("X-Velquor-Client", "program test");
    request.setRawHeader("Cookie", "velquor_session=" + m_token);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    // Encoding keeps a name within its field: "A&B" is sent as "A%26B".
    return network.post(request,
        "GROUP_ID=" + QByteArray::number(m_group) + "&COMPANY_NAME=" + QUrl::toPercentEncoding(name));
}

void ServerProgram::kill()
{
    if (!m_process)
        return;
    m_process->kill();
    // Waiting makes sure the old process has ended before the storage is used again.
    m_process->waitForFinished(10000);
    m_process.reset();
}

void ServerProgram::dropStorage()
{
    dropSchema(m_url, m_schema);
    // Makes a second call do nothing, as on SQLite, where the name is never set.
    m_schema.clear();
}

void ServerProgram::dropSchema(const QString &url, const QString &schema)
{
    if (schema.isEmpty())
        return;
    Database database;
    QString error;
    if (database.open(url, &error)) {
        database.run(QStringLiteral("SET search_path TO public"));
        database.run(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(schema));
    }
}
