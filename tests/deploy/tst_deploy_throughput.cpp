/*
 * Measures how many callback lists per second are served by one instance asked directly, by 1, 2
 * and 4 instances behind nginx, and by one instance on SQLite. In each database the user's list is
 * first brought to the same length, so the figures compare equal work. drive() produces the load
 * from several threads, and each measurement follows a short run whose result is dropped. The
 * figures are collected as text and printed together at the end, while a single failed request in
 * a measured run fails the test.
 */
#include "DeployCluster.h"

#include <QAtomicInteger>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// Result of one drive() run. Failed requests are counted apart and do not enter the rate, and a
// run with no time measured gives 0 instead of dividing by zero.
struct Load
{
    int answered = 0;
    int failed = 0;
    double seconds = 0;
    double perSecond() const { return seconds > 0 ? answered / seconds : 0; }
};

// Keeps `inFlight` requests going on each of `threads` connections for `milliseconds`, each
// thread with its own network manager, so the load does not wait on one event loop.
Load drive(const QUrl &url, const QByteArray &session, const QSslConfiguration &ssl, int threads,
    int inFlight, int milliseconds)
{
    // Shared by the workers through references, as is the clock, so the function must not return
    // before each worker has ended.
    QAtomicInteger<int> answered = 0, failed = 0;
    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<QThread>> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back(QThread::create([&] {
            // Created inside the thread, because a network manager and its replies belong to the
            // thread that made them and are served by that thread's event loop.
            QNetworkAccessManager network;
            QEventLoop loop;
            // Touched only by its own thread, so it needs no atomic, unlike the two totals.
            int open = 0;
            // A std::function so that it can call itself: each finished request sends the next
            // one, which keeps the number in flight constant until the time is up.
            std::function<void()> send = [&] {
                QNetworkRequest request(url);
                request.setSslConfiguration(ssl);
                request.setRawHeader("X-Velquor-Client", "Velquor/0.1");
                request.setRawHeader("Cookie", "velquor_session=" + session);
                request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
                QNetworkReply *reply = network.post(request, QByteArray());
                ++open;
                QObject::connect(reply, &QNetworkReply::finished, &loop, [&, reply] {
                    --open;
                    // An error-free reply is not enough; the closing tag has to be there, so a
                    // cut-off list or some other page counts as failed.
                    const bool ok = reply->error() == QNetworkReply::NoError
                        && reply->readAll().contains("</CallBacks>");
                    (ok ? answered : failed).fetchAndAddRelaxed(1);
                    reply->deleteLater();
                    // After the time is up nothing new is sent. With four in flight the count then
                    // falls 3, 2, 1, 0, and the last reply ends the loop. `inFlight` must be at
                    // least 1, or no reply would ever end it.
                    if (clock.elapsed() < milliseconds)
                        send();
                    else if (open == 0)
                        loop.quit();
                });
            };
            for (int i = 0; i < inFlight; ++i)
                send();
            loop.exec();
        }));
        workers.back()->start();
    }
    for (auto &worker : workers)
        worker->wait();
    Load load;
    // Read after the last worker has ended, so the time includes the requests still open at the
    // deadline, just as their answers are counted.
    load.seconds = double(clock.nsecsElapsed()) / 1e9;
    load.answered = answered.loadRelaxed();
    load.failed = failed.loadRelaxed();
    return load;
}

// The SQLite statements further down write this number out as 200, so both places have to change
// together.
constexpr int listSize = 200;

} // namespace

// Requests per second of one user's callback list (200 callbacks) through nginx with TLS, with
// 1, 2 and 4 server instances on one PostgreSQL, side by side in one run. The figures are
// printed, never asserted: they depend on the machine and what else runs on it.
class DeployThroughputTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void myCallbacksThroughTheFront();
};

void DeployThroughputTest::myCallbacksThroughTheFront()
{
    QStandardPaths::setTestModeEnabled(true);
    const QString missing = DeployCluster::missingTools();
    if (!missing.isEmpty()) {
        if (qEnvironmentVariableIntValue("VELQUOR_REQUIRE_POSTGRES"))
            QFAIL(qPrintable(missing));
        QSKIP(qPrintable(QStringLiteral("throughput run skipped, ") + missing));
    }
    DeployCluster cluster;
    QString error;
    QVERIFY2(cluster.startPostgres(&error), qPrintable(error));
    QVERIFY2(cluster.makeCertificates(&error), qPrintable(error));
    for (int i = 0; i < 4; ++i)
        QVERIFY2(cluster.startInstance(&error), qPrintable(error));

    // Pedro's open callbacks topped up to the list size.
    const auto who = cluster.query(QStringLiteral(
        "SELECT u.id, u.group_id, e.id FROM users u JOIN employees e ON e.group_id = u.group_id "
        "WHERE u.user_name_key = 'pedro' LIMIT 1"));
    QCOMPARE(who.size(), 1);
    const QVariant user = who[0][0], group = who[0][1], employee = who[0][2];
    // Counts the callbacks that are active and have no action yet, so that only the difference is
    // inserted.
    const auto open = cluster.query(
        QStringLiteral("SELECT COUNT(*) FROM callbacks WHERE assigned_to = ? AND is_active = 1 AND "
                       "(action IS NULL OR action = '')"),
        {user});
    // With 3 open callbacks this inserts 197. With 200 or more the series is empty and nothing is
    // added; the check that follows then fails if there were too many.
    cluster.query(
        QStringLiteral("INSERT INTO callbacks (group_id, employee_id, callback_date, assigned_to, details, "
                       "created_on, modified_on) SELECT ?, ?, '2027-01-05 10:00:00', ?, "
                       "'Ask about the yearly seats, call ' || g, '2026-12-01 09:00:00', "
                       "'2026-12-01 09:00:00' FROM generate_series(1, ?) g"),
        {group, employee, user, listSize - open[0][0].toInt()});
    QCOMPARE(
        cluster
            .query(QStringLiteral("SELECT COUNT(*) FROM callbacks WHERE assigned_to = ? AND is_active = 1 "
                                  "AND (action IS NULL OR action = '')"),
                {user})[0][0]
            .toInt(),
        listSize);

    // Needed here for the sign-in; nginx is started again with a chosen pool for each measurement
    // behind it. The session stays valid throughout because the four instances share one database.
    QVERIFY2(cluster.startNginx(&error), qPrintable(error));
    const QByteArray session = cluster.signIn(QStringLiteral("pedro"), QStringLiteral("demo-member-6615"));
    QVERIFY(!session.isEmpty());

    // 8 threads with 4 requests each keep 32 requests in flight.
    constexpr int threads = 8, inFlight = 4, milliseconds = 3000;
    QStringList figures;
    const QUrl direct(
        QStringLiteral("http://127.0.0.1:%1/velquor/myCallBacksService").arg(cluster.instancePort(0)));
    // Checks once, before any timing, that a reply really holds 200 entries; drive() itself looks
    // only for the closing tag.
    QCOMPARE(cluster.post(QStringLiteral("myCallBacksService"), {}, session, 0).body.count("<CALLBACK>"),
        listSize);
    // Warm-up with its result dropped. Each drive() run makes its own network managers, so this
    // readies the server side and not the connections of the measured run.
    drive(direct, session, {}, threads, inFlight, 300);
    const Load alone = drive(direct, session, {}, threads, inFlight, milliseconds);
    QCOMPARE(alone.failed, 0);
    figures << QStringLiteral("1 instance on PostgreSQL, straight over HTTP: %1 req/s")
                   .arg(alone.perSecond(), 0, 'f', 0);
    for (int count : {1, 2, 4}) {
        // The pool lists instance indexes: {0}, then {0, 1}, then {0, 1, 2, 3}. The four instances
        // keep running throughout; only nginx's choice among them changes.
        QList<int> pool;
        for (int i = 0; i < count; ++i)
            pool << i;
        QVERIFY2(cluster.startNginx(&error, pool), qPrintable(error));
        const QUrl url = cluster.baseUrl().resolved(QUrl(QStringLiteral("/velquor/myCallBacksService")));
        drive(url, session, cluster.sslConfiguration(), threads, inFlight, 300);
        const Load load = drive(url, session, cluster.sslConfiguration(), threads, inFlight, milliseconds);
        QCOMPARE(load.failed, 0);
        QVERIFY(load.answered > 0);
        figures << QStringLiteral("%1 instance%2 behind nginx (TLS): %3 req/s")
                       .arg(count)
                       .arg(count == 1 ? QString() : QStringLiteral("s"))
                       .arg(load.perSecond(), 0, 'f', 0);
    }

    // The first step of a deployment, for comparison: one instance on a SQLite file of its own.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("velquor.sqlite"));
    // Started before the rows are added, because the file is new and the statements below need the
    // tables and Pedro to be there. It becomes the fifth instance, index 4, and is in none of the
    // nginx pools.
    QVERIFY2(cluster.startInstance(&error, QStringLiteral("sqlite:") + file), qPrintable(error));
    const int single = cluster.instanceCount() - 1;
    {
        // The inner block makes the connection and query objects go away before removeDatabase()
        // is called, which Qt requires of a connection that is to be removed.
        QSqlDatabase db
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("throughput-sqlite"));
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery query(db);
        // The other way round from PostgreSQL: 200 callbacks are added whatever Pedro already has,
        // and the surplus is deleted afterwards.
        QVERIFY(query.exec(QStringLiteral(
            "WITH RECURSIVE n(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM n WHERE g < 200) "
            "INSERT INTO callbacks (group_id, employee_id, callback_date, assigned_to, details, created_on, "
            "modified_on) "
            "SELECT u.group_id, (SELECT MIN(id) FROM employees), '2027-01-05 10:00:00', u.id, "
            "'Ask about the yearly seats, call ' || n.g, '2026-12-01 09:00:00', '2026-12-01 09:00:00' "
            "FROM users u, n WHERE u.user_name_key = 'pedro'")));
        // Skips the 200 newest open callbacks and deletes the rest: of 203 rows, the three with
        // the lowest IDs go. SQLite accepts OFFSET only after a LIMIT, and -1 means no limit.
        QVERIFY(query.exec(
            QStringLiteral("DELETE FROM callbacks WHERE id IN (SELECT id FROM callbacks c WHERE "
                           "c.assigned_to = (SELECT id FROM users WHERE user_name_key = 'pedro') AND "
                           "c.is_active = 1 AND (c.action IS NULL OR c.action = '') ORDER BY id DESC "
                           "LIMIT -1 OFFSET 200)")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("throughput-sqlite"));
    // A new sign-in is needed because this instance has its own database and does not know the
    // session used above.
    const QByteArray own
        = cluster.signIn(QStringLiteral("pedro"), QStringLiteral("demo-member-6615"), single);
    QVERIFY(!own.isEmpty());
    const QUrl sqliteUrl(
        QStringLiteral("http://127.0.0.1:%1/velquor/myCallBacksService").arg(cluster.instancePort(single)));
    QCOMPARE(cluster.post(QStringLiteral("myCallBacksService"), {}, own, single).body.count("<CALLBACK>"),
        listSize);
    drive(sqliteUrl, own, {}, threads, inFlight, 300);
    const Load onSqlite = drive(sqliteUrl, own, {}, threads, inFlight, milliseconds);
    QCOMPARE(onSqlite.failed, 0);
    // Measured last but put first, so the printout runs from the smallest setup to the largest.
    figures.prepend(QStringLiteral("1 instance on SQLite, straight over HTTP: %1 req/s")
                        .arg(onSqlite.perSecond(), 0, 'f', 0));

    // Without noquote() the text would be printed in quotes with its line breaks escaped.
    qInfo().noquote() << QStringLiteral(
                             "myCallBacksService, %1 callbacks, %2 connections x %3 in flight:\n  ")
                             .arg(listSize)
                             .arg(threads)
                             .arg(inFlight)
            + figures.join(QStringLiteral("\n  "));
}

QTEST_GUILESS_MAIN(DeployThroughputTest)
#include "tst_deploy_throughput.moc"
