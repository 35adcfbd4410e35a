// Callers who mean harm or do not care: a flood of wrong sign-ins must not hold up the others.
#include "ServerFixture.h"

#include "AccountOperations.h"
#include "Database.h"
#include "SignInThrottle.h"
#include "VelquorServer.h"
#include "VelquorService.h"

#include "toolkit/core/Clock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QUrlQuery>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

// Clients on a thread of their own, each sending a wrong sign-in for a made-up name as soon
// as its last one was answered.
class SignInFlood : public QThread
{
public:
    SignInFlood(QUrl base, int clients) : m_base(std::move(base)), m_clients(clients) { }
    ~SignInFlood() override
    {
        quit();
        wait();
    }
    int answered() const { return m_answered.load(); }

protected:
    void run() override
    {
        QNetworkAccessManager network;
        int serial = 0;
        std::function<void()> send = [&] {
            QUrl url = m_base;
            url.setPath(QStringLiteral("/velquor/loginService"));
            QNetworkRequest request(url);
            request.setRawHeader("X-Velquor-Client", "flood");
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
            QNetworkReply *reply
                = network.post(request, "userID=nobody" + QByteArray::number(++serial) + "&password=guess");
            QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, &send] {
                reply->deleteLater();
                ++m_answered;
                send();
            });
        };
        for (int i = 0; i < m_clients; ++i)
            send();
        exec();
    }

private:
    QUrl m_base;
    int m_clients;
    std::atomic<int> m_answered{0};
};

// Opens connections while the server's thread is busy elsewhere: only the system's queue of
// connections waiting to be accepted lets them in.
class ConnectionBurst : public QThread
{
public:
    ConnectionBurst(quint16 port, int count) : m_port(port), m_count(count) { }
    int connected() const { return m_connected; }

protected:
    void run() override
    {
        QList<QTcpSocket *> sockets;
        for (int i = 0; i < m_count; ++i) {
            auto *socket = new QTcpSocket;
            socket->connectToHost(QHostAddress::LocalHost, m_port);
            sockets.append(socket);
        }
        const QDeadlineTimer deadline(3000);
        for (QTcpSocket *socket : sockets)
            m_connected
                += socket->waitForConnected(int(std::max<qint64>(deadline.remainingTime(), 1))) ? 1 : 0;
        qDeleteAll(sockets);
    }

private:
    quint16 m_port;
    int m_count;
    int m_connected = 0;
};

// One connection driven by hand: what the server answered, and whether it closed it.
struct Conversation
{
    QTcpSocket socket;
    QByteArray received;

    bool open(quint16 port)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        QSignalSpy connected(&socket, &QTcpSocket::connected);
        return socket.state() == QAbstractSocket::ConnectedState || connected.wait(5000);
    }
    // Waits until the server closes the connection (true) or `ms` pass (false).
    bool closedWithin(int ms)
    {
        QSignalSpy closed(&socket, &QTcpSocket::disconnected);
        const bool gone = socket.state() == QAbstractSocket::UnconnectedState || closed.wait(ms);
        received += socket.readAll();
        return gone;
    }
    // Waits for a whole answer with a body of `text`.
    bool answered(const QByteArray &text)
    {
        QSignalSpy readable(&socket, &QTcpSocket::readyRead);
        while (!received.contains(text)) {
            if (socket.bytesAvailable() == 0 && !readable.wait(5000))
                return false;
            received += socket.readAll();
        }
        return true;
    }
};

} // namespace

class ServerHostile : public QObject
{
    Q_OBJECT

    ServerFixture f;
    ServerFixture::Seed s;

    // The middle time of reads, in milliseconds: at least `count`, and on until `until` holds.
    // A second instance on the same database whose connection limits are a second each.
    std::unique_ptr<VelquorServer> impatientServer()
    {
        ServerConfig config;
        config.databaseUrl = f.databaseUrl();
        config.outboxDir = f.outbox();
        config.transport.connections.idleSeconds = 1;
        config.transport.connections.requestSeconds = 1;
        auto server = std::make_unique<VelquorServer>(config);
        return server->start() ? std::move(server) : nullptr;
    }

private Q_SLOTS:
    void init()
    {
        VELQUOR_START(f);
        s = f.seed();
    }
    void cleanup() { f.stop(); }

    void wrongSignInsDoNotHoldUpOtherRequests()
    {
        const QByteArray session = f.sessionFor(s.adminA);
        constexpr int underWay = 16;
        SignInFlood flood(f.server().baseUrl(), underWay);
        flood.start();
        QTRY_VERIFY_WITH_TIMEOUT(flood.answered() >= underWay, 30000);
        // Reads all the while the next 48 sign-ins are answered, counting the sign-ins answered
        // during each read. A read held up by the password checks would be answered after the
        // sign-ins under way when it was sent, every one of them.
        const int from = flood.answered();
        QList<int> answeredDuringRead;
        while (answeredDuringRead.size() < 31 || flood.answered() < from + 48) {
            const int before = flood.answered();
            const auto reply
                = f.post("loadAllGroupCompaniesService", {{"GROUP_ID", QString::number(s.groupA)}}, session);
            QCOMPARE(reply.status, 200);
            answeredDuringRead.append(flood.answered() - before);
        }
        std::sort(answeredDuringRead.begin(), answeredDuringRead.end());
        const int median = answeredDuringRead.at(answeredDuringRead.size() / 2);
        qInfo("%lld reads; sign-ins answered during a read: median %d, at most %d, of %d under way",
            qlonglong(answeredDuringRead.size()), median, answeredDuringRead.last(), underWay);
        QVERIFY2(median < underWay, qPrintable(QStringLiteral("median %1").arg(median)));
    }

    // A new user, a registration and a recovery each hash a password (some 100 ms): the server
    // answers other requests meanwhile, and the write's own answer comes once the hash is made.
    void passwordHashesDoNotHoldUpOtherRequests()
    {
        const QByteArray admin = f.sessionFor(s.adminA);
        QStringList finished;
        const auto send = [&](const QString &service, const ServerFixture::Fields &fields,
                              const QString &label) {
            QNetworkReply *reply = f.postLater({service, fields, admin});
            QObject::connect(reply, &QNetworkReply::finished, reply, [&finished, reply, label] {
                finished.append(label + QLatin1Char(' ') + QString::fromUtf8(reply->readAll()).left(40));
            });
            return reply;
        };
        QNetworkReply *save = send("UserSaveService",
            {{"GROUP_ID", QString::number(s.groupA)}, {"NAME", "Nora"}, {"USER_NAME", "nora"},
                {"ROLE", "TEAM MEMBER"}, {"PASSWORD", "a password of hers"}},
            QStringLiteral("save"));
        // The save is read (and its hashing begun) before the reads are sent.
        QSignalSpy uploaded(save, &QNetworkReply::uploadProgress);
        QDeadlineTimer limit(20000);
        while (
            !(!uploaded.isEmpty() && uploaded.last().at(0) == uploaded.last().at(1)) && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QVERIFY(finished.isEmpty());
        for (int i = 0; i < 3; ++i)
            send("loadAllGroupProductsService", {{"GROUP_ID", QString::number(s.groupA)}},
                QStringLiteral("read"));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 4, 20000);
        QVERIFY2(finished.last().startsWith(QLatin1String("save Saved sucessfully")),
            qPrintable(finished.join(" | ")));
        QVERIFY(f.signIn("nora", "a password of hers").size() > 0);
    }

    // A client may send several requests before reading any answer: the answers come back in
    // the order of the requests, though a sign-in is answered only once its password was checked
    // elsewhere and the health checks sent after it are answered at once.
    void pipelinedRequestsAreAnsweredInOrder()
    {
        const QByteArray form = "userID=adminA&password=not+the+password";
        const QByteArray signIn = "POST /velquor/loginService HTTP/1.1\r\nHost: x\r\nX-Velquor-Client: t\r\n"
                                  "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
            + QByteArray::number(form.size()) + "\r\n\r\n" + form;
        const QByteArray health = "GET /health HTTP/1.1\r\nHost: x\r\n\r\n";
        const QByteArray last = "GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
        const QByteArray got = f.raw(signIn + health + last, 5000);
        QList<qsizetype> starts;
        for (qsizetype at = got.indexOf("HTTP/1.1 "); at >= 0; at = got.indexOf("HTTP/1.1 ", at + 1))
            starts.append(at);
        QCOMPARE(starts.size(), 3);
        QVERIFY2(got.mid(starts[0], starts[1] - starts[0]).contains("Invalid User ID and Password !"),
            got.constData());
        QVERIFY(got.mid(starts[1], starts[2] - starts[1]).endsWith("\r\n\r\nok"));
        QVERIFY(got.mid(starts[2]).endsWith("\r\n\r\nok"));
    }

    void failedSignInsKeepOneRowPerName()
    {
        Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(8, 0)));
        auto rows = [&] {
            QSqlQuery q
                = f.database().run("SELECT COUNT(*), COALESCE(SUM(failures), 0) FROM sign_in_failures");
            q.next();
            return std::pair<qint64, qint64>(q.value(0).toLongLong(), q.value(1).toLongLong());
        };
        for (int i = 0; i < 4; ++i)
            QVERIFY(f.signIn("nobody", "guess").isEmpty());
        QVERIFY(f.signIn("someone else", "guess").isEmpty());
        QCOMPARE(rows(), (std::pair<qint64, qint64>(2, 5)));
        // An hour after its last failure a name is forgotten, by the next failure of any name.
        Clock::advance(3601 * 1000);
        QVERIFY(f.signIn("a third", "guess").isEmpty());
        QCOMPARE(rows(), (std::pair<qint64, qint64>(1, 1)));

        // However many names fail within the hour, only the most recent ones are kept.
        const qint64 now = Clock::now().toSecsSinceEpoch();
        f.database().run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                         "INSERT INTO sign_in_failures (account_key, window_start, failures, last_failed_at) "
                         "SELECT 'name' || i, ?, 1, ? FROM n",
            {SignInThrottle::maxAccounts + 100, now - 1000, now - 1000});
        SignInThrottle throttle(f.database());
        for (int i = 0; i < 64; ++i)
            throttle.recordFailure(QStringLiteral("late%1").arg(i));
        QCOMPARE(rows().first, qint64(SignInThrottle::maxAccounts));
        QSqlQuery latest = f.database().run("SELECT COUNT(*) FROM sign_in_failures WHERE account_key LIKE "
                                            "'late%' OR account_key LIKE 'a third%'");
        QVERIFY(latest.next());
        QCOMPARE(latest.value(0).toInt(), 65);
    }

    void idleAndSlowConnectionsAreLetGo_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("nothing sent") << QByteArray();
        QTest::newRow("half a request") << QByteArray("POST /velquor/countryList HTTP/1.1\r\nHost: x\r\n");
        QTest::newRow("answered, then nothing")
            << QByteArray("POST /velquor/countryList HTTP/1.1\r\nHost: x\r\nX-Velquor-Client: t\r\n\r\n");
    }
    void idleAndSlowConnectionsAreLetGo()
    {
        QFETCH(QByteArray, sent);
        const auto server = impatientServer();
        QVERIFY(server);
        Conversation c;
        QVERIFY(c.open(server->port()));
        c.socket.write(sent);
        QVERIFY(c.closedWithin(10000));
    }

    void aRequestSentAByteAtATimeIsCutShort()
    {
        const auto server = impatientServer();
        QVERIFY(server);
        Conversation c;
        QVERIFY(c.open(server->port()));
        const QByteArray request
            = "POST /velquor/countryList HTTP/1.1\r\nHost: x\r\nX-Velquor-Client: slow\r\n\r\n";
        // Each byte comes well within the idle limit; the request as a whole never does.
        qsizetype sent = 0;
        bool closed = false;
        while (!closed && sent < request.size()) {
            c.socket.write(request.mid(sent++, 1));
            closed = c.closedWithin(300);
        }
        QVERIFY2(closed, "the whole request went through");
        QVERIFY(!c.received.startsWith("HTTP/1.1 200"));
    }

    void connectionCloseIsHonoured_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("closes");
        QTest::newRow("HTTP/1.1") << QByteArray("HTTP/1.1\r\nHost: x") << false;
        QTest::newRow("HTTP/1.1, Connection: close")
            << QByteArray("HTTP/1.1\r\nHost: x\r\nConnection: close") << true;
        QTest::newRow("HTTP/1.1, Connection: Close")
            << QByteArray("HTTP/1.1\r\nHost: x\r\nConnection: Close") << true;
        QTest::newRow("HTTP/1.0") << QByteArray("HTTP/1.0") << true;
        QTest::newRow("HTTP/1.0, keep-alive") << QByteArray("HTTP/1.0\r\nConnection: keep-alive") << false;
    }
    void connectionCloseIsHonoured()
    {
        QFETCH(QByteArray, head);
        QFETCH(bool, closes);
        Conversation c;
        QVERIFY(c.open(f.server().port()));
        c.socket.write("POST /velquor/countryList " + head + "\r\nX-Velquor-Client: t\r\n\r\n");
        QVERIFY2(c.answered("</countries>"), c.received.right(200).constData());
        QVERIFY(c.received.startsWith("HTTP/1.1 200"));
        // The default limits keep an idle connection for half a minute: a close now is the request's.
        QCOMPARE(c.closedWithin(closes ? 10000 : 1500), closes);
        if (!closes) {
            // And the connection still serves the next request.
            c.received.clear();
            c.socket.write("POST /velquor/countryList " + head + "\r\nX-Velquor-Client: t\r\n\r\n");
            QVERIFY(c.answered("</countries>"));
        }
    }

    // The HTTP server keeps a request whole in memory before anyone looks at it: a body or a head
    // without end would fill the memory of the whole server. Past its limit the request is
    // refused and the connection closed, without its end being waited for.
    void aRequestPastTheSizeLimitIsRefusedUnread_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("piece");
        const QByteArray start = "POST /velquor/countryList HTTP/1.1\r\nHost: x\r\nX-Velquor-Client: t\r\n"
                                 "Content-Type: application/x-www-form-urlencoded\r\n";
        const QByteArray kib(1024, 'a');
        QTest::newRow("declared length") << start + "Content-Length: 400000000\r\n\r\n" << kib;
        QTest::newRow("chunked, without end") << start + "Transfer-Encoding: chunked\r\n\r\n"
                                              << "400\r\n" + kib + "\r\n";
        QTest::newRow("a header without end") << start + "X-Padding: " << kib;
    }
    void aRequestPastTheSizeLimitIsRefusedUnread()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, piece);
        Conversation c;
        QVERIFY(c.open(f.server().port()));
        QByteArray answer;
        connect(&c.socket, &QTcpSocket::readyRead, this, [&] { answer += c.socket.readAll(); });
        // Eight times the limit, sent as fast as the server reads.
        c.socket.write(head + piece.repeated(8 * 1024));
        QTRY_VERIFY_WITH_TIMEOUT(answer.endsWith("The request body is larger than 1 MiB."), 10000);
        QVERIFY2(answer.startsWith("HTTP/1.1 413"), answer.left(200).constData());
        QVERIFY2(c.closedWithin(10000), "the server is still reading");
        QCOMPARE(f.post("countryList").status, 200);
    }

    // Qt stops accepting for good once accepting fails for want of file descriptors: the
    // server then refused everyone long after the crowd that caused it had gone.
    void acceptingGoesOnAfterTheDescriptorsRanOut()
    {
        rlimit usual{};
        QVERIFY(::getrlimit(RLIMIT_NOFILE, &usual) == 0);
        const auto inUse
            = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        rlimit scarce = usual;
        scarce.rlim_cur = rlim_t(inUse.size() + 8);
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &scarce) == 0);
        {
            // Each connection takes two descriptors here, the client's and the server's.
            std::vector<std::unique_ptr<QTcpSocket>> crowd;
            for (int i = 0; i < 12; ++i) {
                crowd.push_back(std::make_unique<QTcpSocket>());
                crowd.back()->connectToHost(QHostAddress::LocalHost, f.server().port());
            }
            QTest::qWait(500);
        }
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &usual) == 0);
        Conversation c;
        QVERIFY(c.open(f.server().port()));
        c.socket.write("POST /velquor/countryList HTTP/1.1\r\nHost: x\r\nX-Velquor-Client: t\r\n\r\n");
        QVERIFY2(c.answered("</countries>"), "the server accepts no more connections");
    }

    void aBurstOfConnectionsWaitsToBeAccepted()
    {
        // While the server's thread is busy, 300 connections arrive at once; every one of them
        // must be let in by the system's queue (50, the usual default, would refuse the rest).
        ConnectionBurst burst(f.server().port(), 300);
        burst.start();
        burst.wait();
        QCOMPARE(burst.connected(), 300);
        QCOMPARE(f.post("countryList").status, 200);
    }

    void registrationsAreLimitedPerClient()
    {
        Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(8, 0)));
        auto registerGroup = [&](int n) {
            return f.post("CreateCompanyGroup",
                {{"GROUP_NAME", QStringLiteral("G%1").arg(n)}, {"COMPANY", "C"}, {"GROUP_OWNER", "O"},
                    {"PRIMARY_EMAIL", QStringLiteral("owner%1@example.com").arg(n)}});
        };
        for (int n = 0; n < AccountOperations::registrationsPerClient; ++n)
            QCOMPARE(registerGroup(n).text(), QString("Saved sucessfully"));
        const qsizetype mails = f.mails().size();
        const auto refused = registerGroup(99);
        QCOMPARE(refused.status, 200);
        QCOMPARE(
            refused.text(), QString("Too many requests from your address. Please try again in an hour."));
        QCOMPARE(f.mails().size(), mails);
        QSqlQuery q
            = f.database().run("SELECT COUNT(*) FROM users WHERE user_name_key = 'owner99@example.com'");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        q.finish();
        Clock::advance(3600 * 1000);
        QCOMPARE(registerGroup(99).text(), QString("Saved sucessfully"));
    }

    // One IPv6 client holds a whole /64 and may take a fresh address for every request: the
    // limit counts the network, not each address.
    void registrationsAreLimitedPerIpv6Network()
    {
        Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(8, 0)));
        VelquorService &service = *f.server().service();
        const auto registerFrom = [&](int n, const QString &client) {
            return QString::fromUtf8(
                service
                    .handle("CreateCompanyGroup",
                        {{"GROUP_NAME", QStringLiteral("G%1").arg(n)}, {"COMPANY", "C"}, {"GROUP_OWNER", "O"},
                            {"PRIMARY_EMAIL", QStringLiteral("owner%1@example.com").arg(n)}},
                        {}, client)
                    .body);
        };
        for (int n = 0; n < AccountOperations::registrationsPerClient; ++n)
            QCOMPARE(
                registerFrom(n, QStringLiteral("2001:db8:0:7::%1").arg(n + 1)), QString("Saved sucessfully"));
        QCOMPARE(registerFrom(98, "2001:db8:0:7:ffff::1"),
            QString("Too many requests from your address. Please try again in an hour."));
        QCOMPARE(registerFrom(99, "2001:db8:0:8::1"), QString("Saved sucessfully"));
    }

    void accountRecoveryIsLimitedPerAddressAndClient()
    {
        Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(8, 0)));
        const ServerFixture::Fields member{{"EMAIL", "memberA@example.com"}};
        const QString sent = QStringLiteral("Account information sent sucessfully !");
        for (int i = 0; i < AccountOperations::recoveriesPerAddress; ++i) {
            QCOMPARE(f.post("AccountInfoService", member).text(), sent);
            // Past the minute between two mails to one account.
            Clock::advance(61 * 1000);
        }
        const qsizetype mails = f.mails().size();
        QCOMPARE(mails, qsizetype(AccountOperations::recoveriesPerAddress));
        QCOMPARE(f.post("AccountInfoService", member).text(),
            QString(
                "Too many mails have gone to memberA@example.com in the last hour. Please try again later."));
        QCOMPARE(f.mails().size(), mails);
        // Another address still gets its mail, until the caller has asked too often.
        QCOMPARE(f.post("AccountInfoService", {{"EMAIL", "managerA@example.com"}}).text(), sent);
        for (int i = AccountOperations::recoveriesPerAddress + 2; i < AccountOperations::recoveriesPerClient;
             ++i)
            QCOMPARE(f.post("AccountInfoService", {{"EMAIL", QStringLiteral("nobody%1@example.com").arg(i)}})
                         .text(),
                QString("Account information could not be found for the given email ID."));
        QCOMPARE(f.post("AccountInfoService", {{"EMAIL", "adminA@example.com"}}).text(),
            QString("Too many requests from your address. Please try again in an hour."));
        QCOMPARE(f.mails().size(), mails + 1);
    }
};

QTEST_GUILESS_MAIN(ServerHostile)
#include "tst_server_hostile.moc"
