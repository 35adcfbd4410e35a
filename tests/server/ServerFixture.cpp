/*
 * Runs a real server inside the test process, on a SQLite file or a Postgres schema named afresh
 * by start(), and lets a test reach it over HTTP, through a raw socket or straight through its
 * database. start() picks the backend from environment variables and remembers the database and
 * mail URLs, which restart() uses to open a new server on the same data. stop() ends the server,
 * drops the schema and clears the outbox. Requests, sign-ins and seeding go through the running
 * server, so a start has to succeed before them.
 */
#include "ServerFixture.h"

#include "Crypto.h"
#include "Database.h"
#include "MailDelivery.h"
#include "VelquorServer.h"

#include <QDir>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>

#include "toolkit/core/Clock.h"

namespace {

// Counted up before each use by both backends, so two starts in one process get different names:
// the first gives case1.sqlite or a schema ending in _1.
int schemaCounter = 0;

QString seededHash()
{
    // Hashed once per run: Argon2id is slow by design.
    static const QString hash = Crypto::hashPassword(ServerFixture::password());
    return hash;
}

} // namespace

ServerFixture::ServerFixture() = default;

// Stopping here means a test that ends early still drops its Postgres schema.
ServerFixture::~ServerFixture()
{
    stop();
}

// Tells whether the chosen backend is configured, without connecting to it; a Postgres that is
// configured but cannot be reached shows up in start(). A missing URL skips the tests, unless
// VELQUOR_REQUIRE_POSTGRES is exactly "1", when it fails them, so a run that must cover Postgres
// cannot pass by skipping.
ServerFixture::Outcome ServerFixture::backend(QString *why)
{
    if (qEnvironmentVariable("VELQUOR_TEST_BACKEND") == QLatin1String("postgres")
        && qEnvironmentVariable("VELQUOR_TEST_POSTGRES_URL").isEmpty()) {
        *why = QStringLiteral("VELQUOR_TEST_POSTGRES_URL is not set");
        return qEnvironmentVariable("VELQUOR_REQUIRE_POSTGRES") == QLatin1String("1") ? Outcome::Failed
                                                                                      : Outcome::Skipped;
    }
    return Outcome::Started;
}

// Fills in all that the fixture's servers share; the database URL is left to start() and
// restart(), which set it before building the server.
ServerConfig ServerFixture::config(const QString &smtpUrl)
{
    ServerConfig config;
    config.outboxDir = outbox();
    config.smtpUrl = smtpUrl;
    // One key for every server of the fixture, as instances sharing a key file have.
    static const QByteArray key = Crypto::newSealKey();
    config.mailKey = key;
    return config;
}

ServerFixture::Outcome ServerFixture::start(QString *why, const QString &smtpUrl)
{
    // Has to come before m_schema is given its new name, because stop() needs the old name to drop
    // the old schema.
    stop();
    // A password hashed inside a transaction holds every other writer for the hash's duration.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("hashed inside a transaction")));
    ServerConfig config = this->config(smtpUrl);
    if (qEnvironmentVariable("VELQUOR_TEST_BACKEND") == QLatin1String("postgres")) {
        const QString url = qEnvironmentVariable("VELQUOR_TEST_POSTGRES_URL");
        const bool required = qEnvironmentVariable("VELQUOR_REQUIRE_POSTGRES") == QLatin1String("1");
        if (url.isEmpty()) {
            *why = QStringLiteral("VELQUOR_TEST_POSTGRES_URL is not set");
            return required ? Outcome::Failed : Outcome::Skipped;
        }
        // The process ID keeps test processes on one Postgres apart. The leading letter makes the
        // name a plain SQL identifier, which cannot begin with a digit: process 4711 gets t4711_1
        // first.
        m_schema = QStringLiteral("t%1_%2").arg(QCoreApplication::applicationPid()).arg(++schemaCounter);
        // The schema travels in the URL's query: a URL ending in /db gains ?schema=t4711_1, one
        // ending in /db?a=1 gains &schema=t4711_1.
        config.databaseUrl = url
            + (url.contains(QLatin1Char('?')) ? QStringLiteral("&") : QStringLiteral("?"))
            + QStringLiteral("schema=") + m_schema;
        // Kept with the schema in it, so restart() comes back to the same tables.
        m_databaseUrl = config.databaseUrl;
        m_smtpUrl = smtpUrl;
        m_server = std::make_unique<VelquorServer>(config);
        // A port of 0 means the server did not start. For Postgres that may only mean there is
        // none to reach, so it skips unless Postgres is required; the SQLite branch below needs
        // nothing from outside and fails outright.
        if (m_server->start(why) == 0) {
            m_server.reset();
            return required ? Outcome::Failed : Outcome::Skipped;
        }
        return started();
    }
    config.databaseUrl
        = QStringLiteral("sqlite:") + m_dir.path() + QStringLiteral("/case%1.sqlite").arg(++schemaCounter);
    m_databaseUrl = config.databaseUrl;
    m_smtpUrl = smtpUrl;
    m_server = std::make_unique<VelquorServer>(config);
    if (m_server->start(why) == 0) {
        m_server.reset();
        return Outcome::Failed;
    }
    return started();
}

// Opens a database the caller names, as it is: no schema is made or named for it. The mail URL is
// cleared so that one from an earlier start() is not carried over.
ServerFixture::Outcome ServerFixture::startOn(const QString &databaseUrl, QString *why)
{
    stop();
    m_databaseUrl = databaseUrl;
    m_smtpUrl.clear();
    return restart(why);
}

// Does not go through stop(), so the schema, the outbox and a fixed clock all outlast the change
// of server. Without smtpUrl the last mail URL stays; an empty string given here replaces it.
ServerFixture::Outcome ServerFixture::restart(QString *why, std::optional<QString> smtpUrl)
{
    if (smtpUrl)
        m_smtpUrl = *smtpUrl;
    ServerConfig config = this->config(m_smtpUrl);
    config.databaseUrl = m_databaseUrl;
    // The new server is built while the old one, if any, still exists; the assignment then
    // destroys the old one, before start() is called on the new.
    m_server = std::make_unique<VelquorServer>(config);
    return m_server->start(why) == 0 ? Outcome::Failed : started();
}

ServerFixture::Outcome ServerFixture::started()
{
    // The round at start-up sends what waited; a test then begins from a settled outbox.
    m_server->mailDelivery()->waitUntilIdle();
    return Outcome::Started;
}

void ServerFixture::stop()
{
    // Done even when no server is running, so a time fixed by one test does not reach the next.
    Clock::reset();
    if (!m_server)
        return;
    // Its thread finishes what it is sending before the schema goes.
    if (m_server->mailDelivery())
        m_server->mailDelivery()->stop();
    // The drop runs over the server's own database connection, so it must come before the server
    // is destroyed. The search path is moved off the schema first. A schema name cannot be a bound
    // value, so it is put into the text.
    if (!m_schema.isEmpty() && m_server->database()) {
        m_server->database()->run(QStringLiteral("SET search_path TO public"));
        m_server->database()->run(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(m_schema));
    }
    m_server.reset();
    m_schema.clear();
    // Otherwise mails() would return this server's mail to the next test.
    QDir(outbox()).removeRecursively();
}

Database &ServerFixture::database()
{
    return *m_server->database();
}

// Reads the first column of the first row; a NULL there counts as 0.
qint64 ServerFixture::count(const QString &sql)
{
    QSqlQuery q = database().run(sql);
    q.next();
    return q.value(0).toLongLong();
}

namespace {

// Keys and values are percent-encoded before QUrlQuery gets them, because it leaves a plus sign as
// it is and a form decoder reads that as a space. The value a&b+c goes out as a%26b%2Bc.
QByteArray formBody(const ServerFixture::Fields &fields)
{
    QUrlQuery query;
    for (const auto &[key, value] : fields)
        query.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(key)),
            QString::fromLatin1(QUrl::toPercentEncoding(value)));
    return query.toString(QUrl::FullyEncoded).toUtf8();
}

// An empty session sends no Cookie header at all, which is a request from someone not signed in.
QList<std::pair<QByteArray, QByteArray>> formHeaders(const QByteArray &session)
{
    QList<std::pair<QByteArray, QByteArray>> headers{
        {"X-Velquor-Client", "Velquor/0.1"}, {"Content-Type", "application/x-www-form-urlencoded"}};
    if (!session.isEmpty())
        headers.append({"Cookie", "velquor_session=" + session});
    return headers;
}

// Turns a reply into plain values and releases it, so the pointer must not be used afterwards. If
// no HTTP answer came, the status attribute is missing and status is 0.
ServerFixture::Reply collect(QNetworkReply *reply)
{
    ServerFixture::Reply result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    result.contentType = reply->rawHeader("Content-Type");
    // Qt joins repeated Set-Cookie headers into one value with line breaks between them; splitting
    // gives one entry per cookie.
    for (const auto &[name, value] : reply->rawHeaderPairs()) {
        if (name.compare("Set-Cookie", Qt::CaseInsensitive) == 0)
            result.cookies.append(value.split('\n'));
    }
    reply->deleteLater();
    return result;
}

} // namespace

ServerFixture::Reply ServerFixture::post(
    const QString &service, const Fields &fields, const QByteArray &session)
{
    return request("POST", QStringLiteral("/velquor/") + service, formBody(fields), formHeaders(session));
}

// Sends every call before waiting for the first answer, so the requests can overlap at the server.
// Replies come back in the order of the calls, whichever finished first.
QList<ServerFixture::Reply> ServerFixture::postAll(const QList<Call> &calls)
{
    QList<QNetworkReply *> sent;
    for (const Call &call : calls)
        sent.append(postLater(call));
    QList<Reply> replies;
    for (QNetworkReply *reply : std::as_const(sent)) {
        // A later reply may finish while an earlier one is awaited. Its signal is then already
        // past, and waiting for it would use up the full 20 seconds, hence the isFinished() check.
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            finished.wait(20000);
        replies.append(collect(reply));
    }
    return replies;
}

// Returns before the answer is in; the caller waits for the reply and releases it.
QNetworkReply *ServerFixture::postLater(const Call &call)
{
    return send(
        "POST", QStringLiteral("/velquor/") + call.service, formBody(call.fields), formHeaders(call.session));
}

QNetworkReply *ServerFixture::send(const QByteArray &method, const QString &path, const QByteArray &body,
    const QList<std::pair<QByteArray, QByteArray>> &headers)
{
    QUrl url = m_server->baseUrl();
    // The path is taken as literal text: a question mark in it is encoded and does not begin a
    // query.
    url.setPath(path);
    QNetworkRequest request(url);
    // Cookies are the caller's business: each test names the session it acts with.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    // Takes any method name, and sends the body whatever the method is.
    return m_network.sendCustomRequest(request, method, body);
}

ServerFixture::Reply ServerFixture::request(const QByteArray &method, const QString &path,
    const QByteArray &body, const QList<std::pair<QByteArray, QByteArray>> &headers)
{
    QNetworkReply *reply = send(method, path, body, headers);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished())
        finished.wait(20000);
    return collect(reply);
}

// Sends the bytes exactly as given, so a test can write requests that QNetworkAccessManager would
// not produce. Reading ends when the server closes the connection or nothing arrives for quietMs,
// which limits each pause and not the whole exchange. An empty result means no connection within 5
// seconds or no answer.
QByteArray ServerFixture::raw(const QByteArray &bytes, int quietMs)
{
    QTcpSocket socket;
    socket.connectToHost(m_server->config().address, m_server->port());
    QSignalSpy connected(&socket, &QTcpSocket::connected);
    // The connection may be up before the spy is listening, so the state is looked at first.
    if (socket.state() != QAbstractSocket::ConnectedState && !connected.wait(5000))
        return {};
    socket.write(bytes);
    QByteArray received;
    QSignalSpy readable(&socket, &QTcpSocket::readyRead);
    QSignalSpy closed(&socket, &QTcpSocket::disconnected);
    while (socket.state() == QAbstractSocket::ConnectedState) {
        if (!readable.wait(quietMs))
            break;
        received += socket.readAll();
    }
    // Picks up what arrived together with the close, after the last read in the loop.
    return received + socket.readAll();
}

// Signs in through the real login service and returns the bare session token, or nothing if the
// reply sets no such cookie.
QByteArray ServerFixture::signIn(const QString &userName, const QString &password)
{
    const Reply reply = post(QStringLiteral("loginService"), {{"userID", userName}, {"password", password}});
    for (const QByteArray &cookie : reply.cookies) {
        if (cookie.startsWith("velquor_session="))
            return cookie.mid(16, cookie.indexOf(';') - 16);
    }
    return {};
}

// Makes a session by writing its row directly, with no password check. The table gets the token's
// hash and the caller the token itself. The group is copied from the user's row, so an unknown
// user ID inserts nothing and the returned token has no session behind it. Times come from Clock,
// so a time fixed by the test applies.
QByteArray ServerFixture::sessionFor(qint64 userId)
{
    const QByteArray token = Crypto::newSessionToken();
    const qint64 now = Clock::now().toSecsSinceEpoch();
    database().run(
        QStringLiteral("INSERT INTO sessions (token_hash, user_id, group_id, created_at, last_seen_at) "
                       "SELECT ?, id, group_id, ?, ? FROM users WHERE id = ?"),
        {QString::fromLatin1(Crypto::tokenHash(token)), now, now, userId});
    return token;
}

// Runs an INSERT and returns the new row's id. RETURNING is added at the end, so the statement
// must have neither its own nor a closing semicolon.
qint64 ServerFixture::scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = database().run(sql + QStringLiteral(" RETURNING id"), values);
    query.next();
    return query.value(0).toLongLong();
}

// Fills two separate groups. Alpha has a chain of admin, manager and member plus a member with no
// manager; Beta has just an admin. Rows go in parent first, since each id returned is used by the
// rows after it.
ServerFixture::Seed ServerFixture::seed()
{
    Seed s;
    // One hash serves all seeded users, so each signs in with ServerFixture::password().
    const QString hash = seededHash();
    auto group = [&](const QString &name) {
        return scalar(
            QStringLiteral("INSERT INTO company_groups (group_name, company, website, primary_email, "
                           "created_on) VALUES (?, ?, ?, ?, '2024-03-01 08:00:00')"),
            {name, name + QStringLiteral(" Ltd"), QStringLiteral("https://example.com"),
                QStringLiteral("owner@example.com")});
    };
    // A manager of 0 is stored as NULL, meaning none. For managerA the name is MANAGERA and the
    // key managera.
    auto user = [&](qint64 groupId, const QString &userName, const QString &role, qint64 manager) {
        return scalar(
            QStringLiteral("INSERT INTO users (group_id, name, user_name, user_name_key, password_hash, "
                           "email, role, reporting_manager_id, created_by, created_on) VALUES "
                           "(?, ?, ?, ?, ?, ?, ?, ?, 0, '2024-03-01 08:00:00')"),
            {groupId, userName.toUpper(), userName, userName.toLower(), hash,
                userName + QStringLiteral("@example.com"), role,
                manager ? QVariant(manager) : Database::nullInteger()});
    };
    auto company = [&](qint64 groupId, const QString &name) {
        return scalar(QStringLiteral("INSERT INTO companies (group_id, company_name, country, category) "
                                     "VALUES (?, ?, 'Norway', 'Export/Import')"),
            {groupId, name});
    };
    auto employee = [&](qint64 groupId, qint64 companyId, const QString &name) {
        return scalar(
            QStringLiteral("INSERT INTO employees (group_id, company_id, name, phone_no, is_dnd_active) "
                           "VALUES (?, ?, ?, '+47 555', 1)"),
            {groupId, companyId, name});
    };
    auto product = [&](qint64 groupId, const QString &name) {
        return scalar(QStringLiteral(
                          "INSERT INTO products (group_id, product_name, price_per_unit) VALUES (?, ?, 0.5)"),
            {groupId, name});
    };
    // The dates are fixed texts, so a test can compare with them on whatever day it runs.
    auto callback = [&](qint64 groupId, qint64 employeeId, qint64 productId, qint64 assignee) {
        return scalar(
            QStringLiteral("INSERT INTO callbacks (group_id, employee_id, product_id, callback_date, "
                           "details, assigned_to, created_on) VALUES (?, ?, ?, '2024-03-05 09:07:03', "
                           "'first call', ?, '2024-03-01 08:00:00')"),
            {groupId, employeeId, productId, assignee});
    };
    s.groupA = group(QStringLiteral("Alpha"));
    s.adminA = user(s.groupA, QStringLiteral("adminA"), QStringLiteral("ADMIN"), 0);
    s.managerA = user(s.groupA, QStringLiteral("managerA"), QStringLiteral("MANAGER"), s.adminA);
    s.memberA = user(s.groupA, QStringLiteral("memberA"), QStringLiteral("TEAM MEMBER"), s.managerA);
    s.loneMemberA = user(s.groupA, QStringLiteral("loneA"), QStringLiteral("TEAM MEMBER"), 0);
    s.companyA = company(s.groupA, QStringLiteral("Acme"));
    s.employeeA = employee(s.groupA, s.companyA, QStringLiteral("Ann Contact"));
    s.productA = product(s.groupA, QStringLiteral("Widget"));
    s.callbackA = callback(s.groupA, s.employeeA, s.productA, s.memberA);
    s.groupB = group(QStringLiteral("Beta"));
    s.adminB = user(s.groupB, QStringLiteral("adminB"), QStringLiteral("ADMIN"), 0);
    s.companyB = company(s.groupB, QStringLiteral("Bravo Corp"));
    s.employeeB = employee(s.groupB, s.companyB, QStringLiteral("Bob Contact"));
    s.productB = product(s.groupB, QStringLiteral("Gadget"));
    s.callbackB = callback(s.groupB, s.employeeB, s.productB, s.adminB);
    return s;
}

// Returns the outbox in order of file name. If the mail thread does not settle, it warns and
// returns what is there so far.
QStringList ServerFixture::mails() const
{
    // Mail leaves from the server's delivery thread once the request that queued it is answered.
    if (m_server && m_server->mailDelivery() && !m_server->mailDelivery()->waitUntilIdle())
        qWarning("the mail thread is still busy");
    QStringList result;
    QDir dir(outbox());
    for (const QString &name : dir.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::ReadOnly);
        result.append(QString::fromUtf8(file.readAll()));
    }
    return result;
}

QString ServerFixture::mailLine(const QString &mail, const QString &key)
{
    for (const QString &line : mail.split(QStringLiteral("\r\n"))) {
        if (line.startsWith(key + QStringLiteral(": ")))
            return line.mid(key.size() + 2);
    }
    return {};
}
