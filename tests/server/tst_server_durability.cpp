// The server process killed (SIGKILL) while many clients save: every save it acknowledged is
// there after a restart, and the SQLite file is whole.
#include "Crypto.h"
#include "Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Concurrent writers: each manager keeps up to six requests on the way.
constexpr int managers = 3;
// Three managers times six writers gives 18 requests on the way. QNetworkAccessManager sends at
// most six at once to one host over HTTP/1.1, so more writers per manager would only queue; more
// managers add real concurrency.
constexpr int writersPerManager = 6;
constexpr int rounds = 3;
// A round kills the server once this many saves were acknowledged in it (or after its time).
constexpr int acknowledgedPerRound = 120;
// Reaching the time limit is no failure by itself: a round passes with fewer than 120 saves, as
// long as there is at least one.
constexpr int roundMs = 8000;

} // namespace

class ServerDurability : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Given to the server process and opened directly by the test, so both work on the same data.
    QString m_url;
    // Stays empty on SQLite and when the test is skipped; cleanupTestCase() drops a schema only if
    // it is set.
    QString m_schema;
    QByteArray m_token;
    qint64 m_group = 0;
    std::unique_ptr<QProcess> m_server;
    // Read anew after each start, because listening on port 0 lets the system pick a different
    // port each time.
    QUrl m_base;

    bool postgres() const
    {
        return qEnvironmentVariable("VELQUOR_TEST_BACKEND") == QLatin1String("postgres");
    }

    // Returns true only once the server has printed its address, so requests can follow at once.
    // On false, m_server still holds the process and cleanupTestCase() ends it.
    bool startServer()
    {
        m_server = std::make_unique<QProcess>();
        m_server->setProgram(QStringLiteral(VELQUOR_SERVER_BINARY));
        m_server->setArguments(
            {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--database"), m_url,
                QStringLiteral("--outbox"), m_dir.filePath(QStringLiteral("outbox")),
                QStringLiteral("--request-log"), QStringLiteral("off")});
        // Errors go straight to the test's own stderr, while stdout stays readable for the address
        // below.
        m_server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server->start();
        if (!m_server->waitForStarted(10000))
            return false;
        static const QRegularExpression listening(QStringLiteral("listening on (http://\\S+)"));
        QByteArray out;
        // Output may come in pieces, so it is gathered and searched again as a whole. The ten
        // seconds apply to each wait, not to the whole start.
        while (m_server->waitForReadyRead(10000)) {
            out += m_server->readAllStandardOutput();
            const auto match = listening.match(QString::fromUtf8(out));
            if (match.hasMatch()) {
                m_base = QUrl(match.captured(1));
                return true;
            }
        }
        return false;
    }

    void killServer()
    {
        m_server->kill();
        // Waiting for the end makes sure the old process is gone before another one opens the same
        // database.
        m_server->waitForFinished(10000);
        m_server.reset();
    }

    // Saves companies from many clients at once until the round's share is acknowledged or its
    // time is up, then kills the server with requests still on the way. Returns the names the
    // server acknowledged.
    QStringList saveUntilKilled(int round)
    {
        QStringList acknowledged;
        int serial = 0;
        bool stopping = false;
        std::vector<std::unique_ptr<QNetworkAccessManager>> networks;
        for (int i = 0; i < managers; ++i)
            networks.push_back(std::make_unique<QNetworkAccessManager>());
        // Each finished request posts the next on the same manager, so the load stays constant. It
        // is a std::function so that the handler can call it again by reference.
        std::function<void(QNetworkAccessManager *)> send = [&](QNetworkAccessManager *network) {
            if (stopping)
                return;
            // The serial is shared by all managers and the round is part of the name, so no two
            // saves share one, as in "round 2 save 17".
            const QString name = QStringLiteral("round %1 save %2").arg(round).arg(++serial);
            QUrl url = m_base;
            url.setPath(QStringLiteral("/velquor/companySaveService"));
            QNetworkRequest request(url);
            request.setRawHeader("X-Velquor-Client", "durability");
            request.setRawHeader("Cookie", "velquor_session=" + m_token);
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
            QNetworkReply *reply = network->post(request,
                "GROUP_ID=" + QByteArray::number(m_group) + "&COMPANY_NAME=" + QUrl::toPercentEncoding(name));
            connect(reply, &QNetworkReply::finished, reply, [&, reply, name, network] {
                reply->deleteLater();
                // Only the exact success text counts. A save whose reply was cut off may be stored
                // or not, and the test accepts both.
                if (reply->error() == QNetworkReply::NoError && reply->readAll() == "Saved sucessfully")
                    acknowledged.append(name);
                send(network);
            });
        };
        for (auto &network : networks) {
            for (int i = 0; i < writersPerManager; ++i)
                send(network.get());
        }
        QElapsedTimer timer;
        timer.start();
        // The reply handlers run inside processEvents() on this thread, so the list needs no lock.
        // It may end slightly above 120.
        while (acknowledged.size() < acknowledgedPerRound && timer.elapsed() < roundMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        killServer();
        // Set before events run again, or each failing reply would post a new request to the dead
        // server. A success reply that had already arrived is still counted below.
        stopping = true;
        // Let the requests that were on the way fail.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return acknowledged;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        if (postgres()) {
            const QString url = qEnvironmentVariable("VELQUOR_TEST_POSTGRES_URL");
            if (url.isEmpty()) {
                // Where PostgreSQL is required, a missing URL must fail, since a skip would pass
                // unnoticed.
                if (qEnvironmentVariable("VELQUOR_REQUIRE_POSTGRES") == QLatin1String("1"))
                    QFAIL("VELQUOR_TEST_POSTGRES_URL is not set");
                QSKIP("VELQUOR_TEST_POSTGRES_URL is not set");
            }
            // The process id keeps simultaneous runs on one PostgreSQL database apart: process
            // 4321 uses schema kill4321.
            m_schema = QStringLiteral("kill%1").arg(QCoreApplication::applicationPid());
            m_url = url + (url.contains(QLatin1Char('?')) ? QStringLiteral("&") : QStringLiteral("?"))
                + QStringLiteral("schema=") + m_schema;
        } else {
            m_url = QStringLiteral("sqlite:") + m_dir.filePath(QStringLiteral("durability.sqlite"));
        }
        // One group with one admin and a session, straight in storage.
        Database database;
        QString error;
        QVERIFY2(database.open(m_url, &error), qPrintable(error));
        QSqlQuery group = database.run("INSERT INTO company_groups (group_name, created_on) VALUES "
                                       "('Durable', '2024-03-01 08:00:00') RETURNING id");
        QVERIFY(group.next());
        m_group = group.value(0).toLongLong();
        group.finish();
        // No request signs in by password; the session row stored below is what admits this user.
        QSqlQuery user
            = database.run("INSERT INTO users (group_id, name, user_name, user_name_key, password_hash, "
                           "role) VALUES (?, 'A', 'a', 'a', 'x', 'ADMIN') RETURNING id",
                {m_group});
        QVERIFY(user.next());
        const qint64 admin = user.value(0).toLongLong();
        user.finish();
        m_token = Crypto::newSessionToken();
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        // Storage gets only the token's hash, while the requests send the token itself in their
        // cookie.
        database.run(
            "INSERT INTO sessions (token_hash, user_id, created_at, last_seen_at) VALUES (?, ?, ?, ?)",
            {QString::fromLatin1(Crypto::tokenHash(m_token)), admin, now, now});
    }

    void cleanupTestCase()
    {
        // The server goes first, so that its connections do not hold the schema when it is
        // dropped.
        if (m_server)
            killServer();
        if (!m_schema.isEmpty()) {
            Database database;
            QString error;
            if (database.open(m_url, &error)) {
                database.run(QStringLiteral("SET search_path TO public"));
                database.run(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(m_schema));
            }
        }
    }

    // All rounds share one database, so each start after the first has to recover from the
    // previous kill. Names are checked only at the end, which also catches an early save lost in a
    // later round.
    void everyAcknowledgedSaveSurvivesAKill()
    {
        QStringList acknowledged;
        for (int round = 1; round <= rounds; ++round) {
            QVERIFY2(startServer(), "the server did not start");
            const QStringList saved = saveUntilKilled(round);
            QVERIFY2(!saved.isEmpty(), "nothing was acknowledged before the kill");
            acknowledged += saved;
        }
        QVERIFY2(startServer(), "the server did not start after the last kill");

        Database database;
        QString error;
        QVERIFY2(database.open(m_url, &error), qPrintable(error));
        QSet<QString> stored;
        QSqlQuery rows = database.run("SELECT company_name FROM companies WHERE group_id = ?", {m_group});
        while (rows.next())
            stored.insert(rows.value(0).toString());
        rows.finish();
        QStringList lost;
        // Checked in one direction only: 362 acknowledged and 370 stored is fine, because a kill
        // can fall between commit and reply.
        for (const QString &name : acknowledged) {
            if (!stored.contains(name))
                lost.append(name);
        }
        qInfo("%d rounds of kill -9: %lld saves acknowledged, %lld rows stored, %lld acknowledged saves lost",
            rounds, qlonglong(acknowledged.size()), qlonglong(stored.size()), qlonglong(lost.size()));
        QVERIFY2(lost.isEmpty(), qPrintable(lost.mid(0, 5).join(QStringLiteral(", "))));
        if (database.kind() == Database::Kind::Sqlite) {
            // SQLite answers with a single row "ok" when it finds no damage, and otherwise with
            // rows describing the problems.
            QSqlQuery check = database.run(QStringLiteral("PRAGMA integrity_check"));
            QVERIFY(check.next());
            QCOMPARE(check.value(0).toString(), QString("ok"));
        }
    }
};

QTEST_GUILESS_MAIN(ServerDurability)
#include "tst_server_durability.moc"
