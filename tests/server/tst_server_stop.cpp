// The server program stopped (SIGTERM, as systemd stops it) while a save waits inside its
// transaction: the save is answered and stored once, no new connection is taken meanwhile,
// idle connections are closed, and the program ends with status 0; a second signal ends it at
// once.
#include "Database.h"
#include "ServerProgram.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

class ServerStop : public QObject
{
    Q_OBJECT

    ServerProgram m_program;
    // Another connection to the storage, holding the lock a save waits for.
    std::unique_ptr<Database> m_holder;

    bool postgres() const { return m_program.postgres(); }
    QProcess *server() const { return m_program.process(); }

    void signal(int number) { ::kill(pid_t(server()->processId()), number); }

    // Whether a new connection to the server's port is refused.
    bool refused()
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(m_program.base().port()));
        if (!socket.waitForConnected(2000))
            return socket.error() == QAbstractSocket::ConnectionRefusedError;
        // Accepted by the system, perhaps only to be reset once the server looks.
        socket.write("GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        return !socket.waitForReadyRead(2000) && socket.state() == QAbstractSocket::UnconnectedState;
    }

    std::unique_ptr<QTcpSocket> connection()
    {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, quint16(m_program.base().port()));
        return socket->waitForConnected(5000) ? std::move(socket) : nullptr;
    }

    // Writes `bytes` and reads until the health check's answer is whole.
    static bool healthAnswered(QTcpSocket &socket, const QByteArray &bytes, QByteArray *answer = nullptr)
    {
        socket.write(bytes);
        QByteArray got;
        while (!got.endsWith("\r\n\r\nok") && socket.waitForReadyRead(5000))
            got += socket.readAll();
        if (answer)
            *answer = got;
        return got.startsWith("HTTP/1.1 200") && got.endsWith("\r\n\r\nok");
    }

    void holdCompanies()
    {
        m_holder = std::make_unique<Database>();
        QString error;
        QVERIFY2(m_holder->open(m_program.url(), &error), qPrintable(error));
        // SQLite: BEGIN IMMEDIATE takes the one write lock; PostgreSQL: every insert into the
        // table waits for this lock.
        QVERIFY(m_holder->transaction());
        if (postgres())
            m_holder->run(QStringLiteral("LOCK TABLE companies IN SHARE MODE"));
    }

    void release()
    {
        if (!m_holder)
            return;
        m_holder->rollback();
        m_holder.reset();
    }

    // Sends a save and returns once the server waits inside its transaction.
    QNetworkReply *heldSave(QNetworkAccessManager &network, const QString &name)
    {
        QNetworkReply *reply = m_program.saveCompany(network, name);
        QSignalSpy uploaded(reply, &QNetworkReply::uploadProgress);
        const QDeadlineTimer limit(10000);
        while (
            !(!uploaded.isEmpty() && uploaded.last().at(0) == uploaded.last().at(1)) && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (postgres()) {
            // Seen waiting for the lock by the storage itself.
            Database probe;
            QString error;
            if (!probe.open(m_program.url(), &error))
                return reply;
            const QDeadlineTimer waiting(10000);
            while (!waiting.hasExpired()) {
                QSqlQuery q
                    = probe.run(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE "
                                               "wait_event_type = 'Lock' AND query LIKE '%companies%'"));
                if (q.next() && q.value(0).toInt() > 0)
                    break;
                q.finish();
                QTest::qWait(20);
            }
        } else {
            // SQLite shows no waiter: the server is given a moment to read the request and
            // begin its transaction (well within its 5 s busy timeout).
            QTest::qWait(500);
        }
        return reply;
    }

    qint64 stored(const QString &name)
    {
        Database database;
        QString error;
        if (!database.open(m_program.url(), &error))
            return -1;
        QSqlQuery q = database.run(
            QStringLiteral("SELECT COUNT(*) FROM companies WHERE group_id = ? AND company_name = ?"),
            {m_program.group(), name});
        return q.next() ? q.value(0).toLongLong() : -1;
    }

private Q_SLOTS:
    void initTestCase() { VELQUOR_PREPARE(m_program, QStringLiteral("stop")); }

    void cleanup()
    {
        release();
        m_program.kill();
    }

    void cleanupTestCase() { m_program.dropStorage(); }

    void aStopAnswersTheRequestsInProgress_data()
    {
        QTest::addColumn<int>("workers");
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM, one worker") << 1 << SIGTERM;
        QTest::newRow("SIGINT, one worker") << 1 << SIGINT;
        QTest::newRow("SIGTERM, three workers") << 3 << SIGTERM;
    }
    void aStopAnswersTheRequestsInProgress()
    {
        QFETCH(int, workers);
        QFETCH(int, signalNumber);
        QVERIFY2(m_program.start({QStringLiteral("--workers"), QString::number(workers)}),
            "the server did not start");
        // A connection that has been answered and waits, kept alive, for its next request.
        const auto idle = connection();
        QVERIFY(idle);
        QVERIFY(healthAnswered(*idle, "GET /health HTTP/1.1\r\nHost: x\r\n\r\n"));

        const QString name = QStringLiteral("saved while stopping %1").arg(QTest::currentDataTag());
        holdCompanies();
        QNetworkAccessManager network;
        QNetworkReply *save = heldSave(network, name);
        QVERIFY(!save->isFinished());

        signal(signalNumber);
        QTRY_VERIFY_WITH_TIMEOUT(refused(), 10000);
        QCOMPARE(server()->state(), QProcess::Running);
        QVERIFY(!save->isFinished());

        release();
        QTRY_VERIFY_WITH_TIMEOUT(save->isFinished(), 15000);
        QCOMPARE(save->error(), QNetworkReply::NoError);
        QCOMPARE(save->readAll(), QByteArray("Saved sucessfully"));
        QTRY_COMPARE_WITH_TIMEOUT(idle->state(), QAbstractSocket::UnconnectedState, 15000);

        QTRY_COMPARE_WITH_TIMEOUT(server()->state(), QProcess::NotRunning, 15000);
        QCOMPARE(server()->exitStatus(), QProcess::NormalExit);
        QCOMPARE(server()->exitCode(), 0);
        QCOMPARE(m_program.output().count("stopped"), 1);
        QCOMPARE(stored(name), qint64(1));
    }

    // While stopping, a connection that waits for its next request is closed at once, and one
    // whose request is on its way gets its answer, saying the connection closes.
    void idleConnectionsCloseAndARequestOnItsWayIsAnswered()
    {
        QVERIFY2(m_program.start(), "the server did not start");
        const auto idle = connection();
        QVERIFY(idle);
        QVERIFY(healthAnswered(*idle, "GET /health HTTP/1.1\r\nHost: x\r\n\r\n"));
        const auto sending = connection();
        QVERIFY(sending);
        sending->write("GET /health HTTP/1.1\r\nHost: x\r\n");
        QVERIFY(sending->waitForBytesWritten(5000));
        QTest::qWait(200); // the server reads the request line

        signal(SIGTERM);
        QTRY_COMPARE_WITH_TIMEOUT(idle->state(), QAbstractSocket::UnconnectedState, 10000);
        QCOMPARE(server()->state(), QProcess::Running);
        QByteArray answer;
        QVERIFY(healthAnswered(*sending, "\r\n", &answer));
        QVERIFY2(answer.contains("\r\nConnection: close\r\n"), answer.constData());
        QTRY_COMPARE_WITH_TIMEOUT(server()->state(), QProcess::NotRunning, 15000);
        QCOMPARE(server()->exitStatus(), QProcess::NormalExit);
        QCOMPARE(server()->exitCode(), 0);
    }

    // A request that waits on and on does not hold the stop past its bound (10 s): the program
    // says so and ends with status 1, and what the request had not committed is not stored.
    void aStopIsBounded()
    {
        if (!postgres())
            QSKIP("on SQLite the busy timeout (5 s) ends the wait for the lock first");
        QVERIFY2(m_program.start(), "the server did not start");
        holdCompanies();
        QNetworkAccessManager network;
        QNetworkReply *save = heldSave(network, QStringLiteral("never committed"));
        signal(SIGTERM);
        QTRY_COMPARE_WITH_TIMEOUT(server()->state(), QProcess::NotRunning, 30000);
        QCOMPARE(server()->exitStatus(), QProcess::NormalExit);
        QCOMPARE(server()->exitCode(), 1);
        QVERIFY(m_program.output().contains("stopped with requests still unanswered after 10 s"));
        QTRY_VERIFY(save->isFinished());
        QVERIFY(save->error() != QNetworkReply::NoError);
        release();
        QCOMPARE(stored(QStringLiteral("never committed")), qint64(0));
    }

    void aSecondSignalEndsAtOnce()
    {
        QVERIFY2(m_program.start(), "the server did not start");
        holdCompanies();
        QNetworkAccessManager network;
        QNetworkReply *save = heldSave(network, QStringLiteral("cut off"));
        signal(SIGTERM);
        QTRY_VERIFY_WITH_TIMEOUT(refused(), 10000);
        QCOMPARE(server()->state(), QProcess::Running);
        signal(SIGTERM);
        // Ended while the save still waits for the lock.
        QTRY_COMPARE_WITH_TIMEOUT(server()->state(), QProcess::NotRunning, 3000);
        QCOMPARE(server()->exitStatus(), QProcess::CrashExit);
        QTRY_VERIFY(save->isFinished());
        QVERIFY(save->error() != QNetworkReply::NoError);
        release();
        QCOMPARE(stored(QStringLiteral("cut off")), qint64(0));
    }
};

QTEST_GUILESS_MAIN(ServerStop)
#include "tst_server_stop.moc"
