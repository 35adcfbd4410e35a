// Callers who mean harm or do not care: a flood of wrong sign-ins must not hold up the others.
#include "ServerFixture.h"

#include "Database.h"
#include "SignInThrottle.h"
#include "VelquorServer.h"

#include "toolkit/core/Clock.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QUrlQuery>

#include <algorithm>
#include <atomic>
#include <functional>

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

} // namespace

class ServerHostile : public QObject
{
    Q_OBJECT

    ServerFixture f;
    ServerFixture::Seed s;

    // The middle time of reads, in milliseconds: at least `count`, and on until `until` holds.
    double medianRead(const QByteArray &session, int count, const std::function<bool()> &until)
    {
        QList<double> times;
        while (times.size() < count || !until()) {
            QElapsedTimer timer;
            timer.start();
            const auto reply
                = f.post("loadAllGroupCompaniesService", {{"GROUP_ID", QString::number(s.groupA)}}, session);
            times.append(double(timer.nsecsElapsed()) / 1e6);
            if (reply.status != 200)
                return -1;
        }
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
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
        const double quiet = medianRead(session, 31, [] { return true; });
        QVERIFY(quiet > 0);

        SignInFlood flood(f.server().baseUrl(), 16);
        flood.start();
        QTRY_VERIFY_WITH_TIMEOUT(flood.answered() >= 16, 30000);
        // Reads all the while the next 48 sign-ins are answered.
        const int from = flood.answered();
        const double busy = medianRead(session, 31, [&] { return flood.answered() >= from + 48; });
        const int answered = flood.answered() - from;
        qInfo("reads: %.2f ms quiet, %.2f ms under a flood of wrong sign-ins (%d answered)", quiet, busy,
            answered);
        QVERIFY(busy > 0);
        // A read waits for what the sign-ins do on the serving thread (a short write each), not for
        // their password checks.
        QVERIFY2(busy < 10 * quiet, qPrintable(QStringLiteral("%1 ms against %2 ms").arg(busy).arg(quiet)));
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
                                            "'late%' OR account_key = 'a third'");
        QVERIFY(latest.next());
        QCOMPARE(latest.value(0).toInt(), 65);
    }
};

QTEST_GUILESS_MAIN(ServerHostile)
#include "tst_server_hostile.moc"
