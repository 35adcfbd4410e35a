#pragma once

#include "ServerConfig.h"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <utility>

class Database;
class QNetworkReply;
class VelquorServer;

// A server on loopback port 0 with a fresh database per test case (a temporary SQLite file,
// or a schema of its own on PostgreSQL when VELQUOR_TEST_BACKEND=postgres), and a small HTTP
// client for it.
class ServerFixture
{
public:
    enum class Outcome { Started, Skipped, Failed };

    struct Reply
    {
        int status = 0;
        QByteArray body;
        QByteArray contentType;
        QList<QByteArray> cookies;
        QString text() const { return QString::fromUtf8(body); }
    };

    // Two groups: A with an admin, a manager, a team member who reports to the manager and a
    // second team member who reports to nobody; B with only an admin. Each group has a company,
    // a contact, a product and one open callback assigned to its first team member (B: admin).
    struct Seed
    {
        qint64 groupA = 0, adminA = 0, managerA = 0, memberA = 0, loneMemberA = 0;
        qint64 companyA = 0, employeeA = 0, productA = 0, callbackA = 0;
        qint64 groupB = 0, adminB = 0, companyB = 0, employeeB = 0, productB = 0, callbackB = 0;
    };

    using Fields = QList<std::pair<QString, QString>>;

    ServerFixture();
    ~ServerFixture();

    Outcome start(QString *why, const QString &smtpUrl = {});
    // Starts on a database of the caller's, which stop() leaves in place.
    Outcome startOn(const QString &databaseUrl, QString *why);
    // Whether the chosen backend can run at all (PostgreSQL needs its URL), before start().
    static Outcome backend(QString *why);
    void stop();
    // Stops and starts again on the same database, as a restart of the process would
    // (with another mail relay when one is given).
    Outcome restart(QString *why, std::optional<QString> smtpUrl = std::nullopt);

    Reply post(const QString &service, const Fields &fields = {}, const QByteArray &session = {});
    struct Call
    {
        QString service;
        Fields fields;
        QByteArray session;
    };
    // The calls sent all at once over several connections, their replies in the same order.
    QList<Reply> postAll(const QList<Call> &calls);
    // One call sent, its reply still to come (deleted with the fixture's network manager).
    QNetworkReply *postLater(const Call &call);
    // Any request: method, path, body and headers of the caller's choosing.
    Reply request(const QByteArray &method, const QString &path, const QByteArray &body,
        const QList<std::pair<QByteArray, QByteArray>> &headers);

    // Bytes written as they are to a new connection; what came back once the server closed it or
    // `quietMs` passed without anything more arriving.
    QByteArray raw(const QByteArray &bytes, int quietMs = 2000);

    // Signs in over HTTP (one Argon2id verification); returns the cookie's token or empty.
    QByteArray signIn(const QString &userName, const QString &password);
    // A session straight in storage, for tests that need many roles without many sign-ins.
    QByteArray sessionFor(qint64 userId);

    Seed seed();
    // The one password of every seeded user.
    static QString password() { return QStringLiteral("correct horse 42"); }

    Database &database();
    // The first column of the first row of a query without values, such as a COUNT(*).
    qint64 count(const QString &sql);
    const QString &databaseUrl() const { return m_databaseUrl; }
    VelquorServer &server() { return *m_server; }
    QString outbox() const { return m_dir.path() + QStringLiteral("/outbox"); }
    // The .eml files in the outbox, oldest first, once the server's mail thread has sent what
    // the requests so far queued (a bounded wait).
    QStringList mails() const;
    // The value of a "Key: value" line of a mail body.
    static QString mailLine(const QString &mail, const QString &key);

private:
    QNetworkReply *send(const QByteArray &method, const QString &path, const QByteArray &body,
        const QList<std::pair<QByteArray, QByteArray>> &headers);
    qint64 scalar(const QString &sql, const QVariantList &values);

    ServerConfig config(const QString &smtpUrl);
    Outcome started();

    QTemporaryDir m_dir;
    std::unique_ptr<VelquorServer> m_server;
    QNetworkAccessManager m_network;
    QString m_schema;
    QString m_databaseUrl;
    QString m_smtpUrl;
};

// Starts the fixture's server (with the SMTP relay URL, when one is given) or skips the test.
#define VELQUOR_START(fixture, ...)                                                                          \
    do {                                                                                                     \
        QString why_;                                                                                        \
        const auto outcome_ = (fixture).start(&why_ __VA_OPT__(, ) __VA_ARGS__);                             \
        if (outcome_ == ServerFixture::Outcome::Skipped)                                                     \
            QSKIP(qPrintable(why_));                                                                         \
        QVERIFY2(outcome_ == ServerFixture::Outcome::Started, qPrintable(why_));                             \
    } while (false)
