// The server process killed (SIGKILL) while many clients save: every save it acknowledged is
// there after a restart, and the SQLite file is whole.
#include "Database.h"
#include "ServerProgram.h"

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

    ServerProgram m_program;

    bool startServer() { return m_program.start(); }
    void killServer() { m_program.kill(); }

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
        std::function<void(QNetworkAccessManager *)> send = [&](QNetworkAccessManager *network) {
            if (stopping)
                return;
            const QString name = QStringLiteral("round %1 save %2").arg(round).arg(++serial);
            QNetworkReply *reply = m_program.saveCompany(*network, name);
            connect(reply, &QNetworkReply::finished, reply, [&, reply, name, network] {
                reply->deleteLater();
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
        while (acknowledged.size() < acknowledgedPerRound && timer.elapsed() < roundMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        killServer();
        stopping = true;
        // Let the requests that were on the way fail.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return acknowledged;
    }

private Q_SLOTS:
    void initTestCase() { VELQUOR_PREPARE(m_program, QStringLiteral("kill")); }

    void cleanupTestCase()
    {
        m_program.kill();
        m_program.dropStorage();
    }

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
        QVERIFY2(database.open(m_program.url(), &error), qPrintable(error));
        QSet<QString> stored;
        QSqlQuery rows
            = database.run("SELECT company_name FROM companies WHERE group_id = ?", {m_program.group()});
        while (rows.next())
            stored.insert(rows.value(0).toString());
        rows.finish();
        QStringList lost;
        for (const QString &name : acknowledged) {
            if (!stored.contains(name))
                lost.append(name);
        }
        qInfo("%d rounds of kill -9: %lld saves acknowledged, %lld rows stored, %lld acknowledged saves lost",
            rounds, qlonglong(acknowledged.size()), qlonglong(stored.size()), qlonglong(lost.size()));
        QVERIFY2(lost.isEmpty(), qPrintable(lost.mid(0, 5).join(QStringLiteral(", "))));
        if (database.kind() == Database::Kind::Sqlite) {
            QSqlQuery check = database.run(QStringLiteral("PRAGMA integrity_check"));
            QVERIFY(check.next());
            QCOMPARE(check.value(0).toString(), QString("ok"));
        }
    }
};

QTEST_GUILESS_MAIN(ServerDurability)
#include "tst_server_durability.moc"
