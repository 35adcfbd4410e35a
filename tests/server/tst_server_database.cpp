// The storage as an operator meets it: instances starting together on a new database, a
// database an older server left, and a SQLite file taken away, filled up or made read-only
// under a running server. Whatever happens, a save is acknowledged only once it is stored.
#include "ServerFixture.h"

#include "Database.h"
#include "Schema.h"
#include "VelquorServer.h"

#include <QDir>
#include <QFile>
#include <QNetworkReply>
#include <QPointer>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <cstdio>
#include <functional>
#include <future>
#include <vector>

#include <sys/mount.h>

namespace {

bool onPostgres()
{
    return qEnvironmentVariable("VELQUOR_TEST_BACKEND") == QLatin1String("postgres");
}

// A database nobody has opened yet: a new file, or a new schema on the test's PostgreSQL,
// dropped again with the object.
class FreshDatabase
{
public:
    FreshDatabase()
    {
        static int counter = 0;
        ++counter;
        if (!onPostgres()) {
            m_url = QStringLiteral("sqlite:%1/fresh%2.sqlite").arg(m_dir.path()).arg(counter);
            return;
        }
        const QString base = qEnvironmentVariable("VELQUOR_TEST_POSTGRES_URL");
        if (base.isEmpty())
            return;
        m_schema = QStringLiteral("fresh%1_%2").arg(QCoreApplication::applicationPid()).arg(counter);
        m_url = base + (base.contains(QLatin1Char('?')) ? QStringLiteral("&") : QStringLiteral("?"))
            + QStringLiteral("schema=") + m_schema;
    }
    ~FreshDatabase()
    {
        if (m_schema.isEmpty())
            return;
        Database db;
        QString error;
        if (db.open(qEnvironmentVariable("VELQUOR_TEST_POSTGRES_URL"), &error))
            db.run(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(m_schema));
    }
    const QString &url() const { return m_url; }

private:
    QTemporaryDir m_dir;
    QString m_url;
    QString m_schema;
};

qint64 scalar(Database &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query = db.run(sql, values);
    return query.next() ? query.value(0).toLongLong() : -1;
}

// A small filesystem of its own (tmpfs, so mounting needs the privilege), unmounted with the
// object.
class SmallFilesystem
{
public:
    SmallFilesystem()
    {
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, "size=2m") == 0;
    }
    ~SmallFilesystem()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    bool makeReadOnly()
    {
        return ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                   "size=2m")
            == 0;
    }
    bool makeWritable()
    {
        return ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_REMOUNT, "size=2m")
            == 0;
    }
    // Writes a file until the filesystem has no room left.
    void fill()
    {
        QFile filler(m_dir.path() + QStringLiteral("/filler"));
        filler.open(QIODevice::WriteOnly);
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) { }
    }
    void makeRoom() { QFile::remove(m_dir.path() + QStringLiteral("/filler")); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// A TCP relay between the server and PostgreSQL, on a thread of its own, that can play the
// database going away: cut() drops every connection and refuses new ones until resume().
class DatabaseLink : public QThread
{
public:
    DatabaseLink(QString host, quint16 port) : m_host(std::move(host)), m_port(port)
    {
        std::promise<quint16> listening;
        auto future = listening.get_future();
        m_start = std::move(listening);
        start();
        m_listenPort = future.get();
    }
    ~DatabaseLink() override
    {
        quit();
        wait();
    }
    quint16 port() const { return m_listenPort; }
    void cut()
    {
        onLinkThread([this] { setUp(false); });
    }
    void resume()
    {
        onLinkThread([this] { setUp(true); });
    }

protected:
    void run() override
    {
        QTcpServer server;
        m_context = &server;
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
            while (QTcpSocket *client = server.nextPendingConnection()) {
                if (!m_up) {
                    client->abort();
                    client->deleteLater();
                    continue;
                }
                auto *database = new QTcpSocket(client);
                QObject::connect(client, &QTcpSocket::readyRead, database,
                    [client, database] { database->write(client->readAll()); });
                QObject::connect(database, &QTcpSocket::readyRead, client,
                    [client, database] { client->write(database->readAll()); });
                QObject::connect(database, &QTcpSocket::connected, client,
                    [client, database] { database->write(client->readAll()); });
                QObject::connect(client, &QTcpSocket::disconnected, database, &QTcpSocket::abort);
                QObject::connect(
                    database, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
                database->connectToHost(m_host, m_port);
                m_links.append(client);
            }
        });
        m_start.set_value(server.serverPort());
        exec();
        for (const QPointer<QTcpSocket> &client : std::as_const(m_links))
            delete client.data();
    }

private:
    void setUp(bool up)
    {
        m_up = up;
        if (up)
            return;
        for (const QPointer<QTcpSocket> &client : std::as_const(m_links)) {
            if (client) {
                client->abort();
                client->deleteLater();
            }
        }
        m_links.clear();
    }
    void onLinkThread(const std::function<void()> &work)
    {
        QMetaObject::invokeMethod(m_context, work, Qt::BlockingQueuedConnection);
    }

    QString m_host;
    quint16 m_port;
    quint16 m_listenPort = 0;
    std::promise<quint16> m_start;
    QObject *m_context = nullptr;
    bool m_up = true;
    QList<QPointer<QTcpSocket>> m_links;
};

} // namespace

class ServerDatabase : public QObject
{
    Q_OBJECT

    ServerFixture f;

    enum class Save { Saved, Refused, Other };
    // A company saved by the group's admin: saved, refused with the server's failure answer,
    // or anything else (which no fault may give).
    Save saveCompany(const QByteArray &admin, qint64 group, const QString &name)
    {
        const auto reply = f.post(QStringLiteral("companySaveService"),
            {{"GROUP_ID", QString::number(group)}, {"COMPANY_NAME", name}}, admin);
        if (reply.status == 200 && reply.text() == QLatin1String("Saved sucessfully"))
            return Save::Saved;
        if (reply.status == 500
            && reply.text() == QLatin1String("The server could not complete the request."))
            return Save::Refused;
        return Save::Other;
    }

    QStringList companies()
    {
        QStringList names;
        QSqlQuery query = f.database().run(QStringLiteral("SELECT company_name FROM companies ORDER BY id"));
        while (query.next())
            names << query.value(0).toString();
        return names;
    }

private Q_SLOTS:
    // Every test here opens databases of its own: without the PostgreSQL they name, they skip
    // as the fixture's tests do (or fail where it is required).
    void init()
    {
        QString why;
        const auto backend = ServerFixture::backend(&why);
        if (backend == ServerFixture::Outcome::Skipped)
            QSKIP(qPrintable(why));
        QVERIFY2(backend == ServerFixture::Outcome::Started, qPrintable(why));
    }
    void cleanup() { f.stop(); }

    // Several instances (or one with several workers) started at one moment on a database no
    // server has opened: every one of them starts, on one schema made once.
    void instancesStartingTogetherShareOneSchema()
    {
        for (int round = 0; round < 5; ++round) {
            FreshDatabase fresh;
            std::promise<void> go;
            std::shared_future<void> started = go.get_future().share();
            std::vector<std::future<QString>> opened;
            for (int i = 0; i < 4; ++i) {
                opened.push_back(std::async(std::launch::async, [&, started] {
                    Database db;
                    QString error;
                    started.wait();
                    return db.open(fresh.url(), &error) ? QString() : error;
                }));
            }
            go.set_value();
            for (auto &result : opened) {
                const QString error = result.get();
                QVERIFY2(error.isEmpty(), qPrintable(error));
            }
            Database db;
            QString why;
            QVERIFY2(db.open(fresh.url(), &why), qPrintable(why));
            QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM schema_version")), 1);
            QCOMPARE(Schema::version(db), Schema::currentVersion);
        }
    }

    // A database an older server made and used is brought to the current version at start,
    // its data carried over into what the newer steps added.
    void olderDatabaseIsUpgradedWithItsData_data()
    {
        QTest::addColumn<int>("version");
        for (int version = 1; version < Schema::currentVersion; ++version)
            QTest::addRow("version %d", version) << version;
    }
    void olderDatabaseIsUpgradedWithItsData()
    {
        QFETCH(int, version);
        FreshDatabase fresh;
        QString why;
        qint64 group = 0;
        {
            Database old;
            QVERIFY2(old.open(fresh.url(), &why, version), qPrintable(why));
            QCOMPARE(Schema::version(old), version);
            group = scalar(
                old, QStringLiteral("INSERT INTO company_groups (group_name) VALUES ('Alpha') RETURNING id"));
            const qint64 user = scalar(old,
                QStringLiteral("INSERT INTO users (group_id, name, user_name, user_name_key, password_hash, "
                               "role) VALUES (?, 'Ann', 'ann', 'ann', 'x', 'ADMIN') RETURNING id"),
                {group});
            // Sessions learnt their group at version 3; until then the server stored none.
            old.run(QStringLiteral("INSERT INTO sessions (token_hash, user_id, created_at, last_seen_at) "
                                   "VALUES ('h', ?, 1, 1)"),
                {user});
            old.run(
                QStringLiteral("INSERT INTO companies (group_id, company_name) VALUES (?, 'Acme')"), {group});
        }
        QVERIFY2(f.startOn(fresh.url(), &why) == ServerFixture::Outcome::Started, qPrintable(why));
        QCOMPARE(Schema::version(f.database()), Schema::currentVersion);
        QCOMPARE(f.count("SELECT COUNT(*) FROM schema_version"), 1);
        QCOMPARE(companies(), QStringList{"Acme"});
        if (version < 3)
            QCOMPARE(scalar(f.database(), QStringLiteral("SELECT group_id FROM sessions")), group);
        // The newer server works on it: a save is stored and raises the group's data version.
        const QByteArray admin = f.sessionFor(scalar(f.database(), QStringLiteral("SELECT id FROM users")));
        QCOMPARE(saveCompany(admin, group, QStringLiteral("Bravo")), Save::Saved);
        QCOMPARE(companies(), (QStringList{"Acme", "Bravo"}));
        QVERIFY(scalar(f.database(), QStringLiteral("SELECT version FROM group_versions WHERE group_id = ?"),
                    {group})
            > 0);
        f.stop();
    }

    // PostgreSQL away while the server runs (restarted, or the network to it down): every
    // request meanwhile fails and says so, a write cut off half-way is not applied, and once
    // the database is back the server, its mail thread included, works again without a restart.
    void postgresOutageIsSurvived()
    {
        if (!onPostgres())
            QSKIP("PostgreSQL only: SQLite has no connection to lose");
        FreshDatabase fresh;
        QUrl direct(fresh.url());
        DatabaseLink link(direct.host(), quint16(direct.port(5432)));
        QUrl linked = direct;
        linked.setPort(link.port());
        QString why;
        QVERIFY2(f.startOn(linked.toString(), &why) == ServerFixture::Outcome::Started, qPrintable(why));
        Database observer;
        QVERIFY2(observer.open(fresh.url(), &why), qPrintable(why));
        const auto seed = f.seed();
        const QByteArray admin = f.sessionFor(seed.adminA);
        QCOMPARE(saveCompany(admin, seed.groupA, QStringLiteral("Before")), Save::Saved);
        const auto health = [&] { return f.request("GET", QStringLiteral("/health"), {}, {}).status; };

        link.cut();
        QCOMPARE(saveCompany(admin, seed.groupA, QStringLiteral("During")), Save::Refused);
        QCOMPARE(f.post("loadAllGroupCompaniesService", {{"GROUP_ID", QString::number(seed.groupA)}}, admin)
                     .status,
            500);
        QCOMPARE(health(), 503);

        link.resume();
        QCOMPARE(health(), 200);
        QCOMPARE(saveCompany(admin, seed.groupA, QStringLiteral("After")), Save::Saved);
        // The mail thread's own connection was cut as well: the recovery's mail still leaves.
        QCOMPARE(f.post("AccountInfoService", {{"EMAIL", "memberA@example.com"}}).status, 200);
        QCOMPARE(f.mails().size(), 1);

        // A write cut off while its statement runs: it answers a failure and stores nothing.
        observer.run(QStringLiteral("CREATE FUNCTION slow_insert() RETURNS trigger LANGUAGE plpgsql AS "
                                    "$$ BEGIN PERFORM pg_sleep(2); RETURN NEW; END $$"));
        observer.run(QStringLiteral("CREATE TRIGGER slow BEFORE INSERT ON companies FOR EACH ROW "
                                    "EXECUTE FUNCTION slow_insert()"));
        // The server answers on this thread, held by the statement: the cut comes from another.
        auto cutter = std::async(std::launch::async, [&] {
            Database watcher;
            QString error;
            if (!watcher.open(fresh.url(), &error))
                return false;
            for (int tries = 0; tries < 1000; ++tries) {
                if (scalar(watcher,
                        QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event = 'PgSleep' "
                                       "AND datname = current_database()"))
                    > 0) {
                    link.cut();
                    return true;
                }
                QThread::msleep(10);
            }
            return false;
        });
        QNetworkReply *cutOff = f.postLater({QStringLiteral("companySaveService"),
            {{"GROUP_ID", QString::number(seed.groupA)}, {"COMPANY_NAME", "Cut off"}}, admin});
        if (!cutOff->isFinished())
            QVERIFY(QSignalSpy(cutOff, &QNetworkReply::finished).wait(20000));
        QVERIFY(cutter.get());
        QCOMPARE(cutOff->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 500);
        link.resume();
        observer.run(QStringLiteral("DROP TRIGGER slow ON companies"));

        QSqlQuery stored = observer.run(
            QStringLiteral("SELECT company_name FROM companies WHERE group_id = ? ORDER BY id"),
            {seed.groupA});
        QStringList names;
        while (stored.next())
            names << stored.value(0).toString();
        QCOMPARE(names, (QStringList{"Acme", "Before", "After"}));
        QCOMPARE(saveCompany(admin, seed.groupA, QStringLiteral("Last")), Save::Saved);
        f.stop();
    }

    // The SQLite file taken from under the running server (deleted, or a copy put in its
    // place as a restore done without stopping it would): what the server still had open is
    // a file nobody will read again, so nothing may be saved there as if it were stored.
    void sqliteFileTakenAwayFailsEverySave_data()
    {
        QTest::addColumn<bool>("replaced");
        QTest::newRow("deleted") << false;
        QTest::newRow("replaced by a copy") << true;
    }
    void sqliteFileTakenAwayFailsEverySave()
    {
        QFETCH(bool, replaced);
        if (onPostgres())
            QSKIP("SQLite only: PostgreSQL has no file of the server's");
        VELQUOR_START(f);
        const auto seed = f.seed();
        const QByteArray admin = f.sessionFor(seed.adminA);
        QCOMPARE(saveCompany(admin, seed.groupA, QStringLiteral("Before")), Save::Saved);
        const QString path = f.databaseUrl().mid(7);
        if (replaced) {
            const QString copy = path + QStringLiteral(".copy");
            f.database().run(QStringLiteral("VACUUM INTO '%1'").arg(copy));
            QVERIFY(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()) == 0);
        } else {
            QVERIFY(QFile::remove(path));
        }
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression("was deleted or replaced while the server ran"));
        QCOMPARE(saveCompany(admin, seed.groupA, QStringLiteral("After")), Save::Refused);
        QCOMPARE(f.request("GET", QStringLiteral("/health"), {}, {}).status, 503);

        QString why;
        QCOMPARE(f.restart(&why), ServerFixture::Outcome::Started);
        QVERIFY(!companies().contains(QStringLiteral("After")));
    }

    // The filesystem the SQLite file lives on fills up while the server runs: saves fail and
    // say so, reads go on, and every acknowledged save is there after a restart. Before that,
    // the file or its filesystem is read-only when the server starts (as Linux leaves one with
    // errors): the start is refused with the reason, rather than every save failing later.
    void sqliteFilesystemInTrouble_data()
    {
        QTest::addColumn<QString>("readOnly");
        QTest::newRow("full") << QString();
        QTest::newRow("read-only filesystem") << QStringLiteral("filesystem");
        QTest::newRow("read-only file") << QStringLiteral("file");
    }
    void sqliteFilesystemInTrouble()
    {
        QFETCH(QString, readOnly);
        if (onPostgres())
            QSKIP("SQLite only");
        SmallFilesystem disk;
        if (!disk.mounted())
            QSKIP("mounting a small filesystem needs the privilege to");
        QString why;
        const QString file = disk.path() + QStringLiteral("/velquor.sqlite");
        QVERIFY2(f.startOn(QStringLiteral("sqlite:") + file, &why) == ServerFixture::Outcome::Started,
            qPrintable(why));
        const auto seed = f.seed();
        const QByteArray admin = f.sessionFor(seed.adminA);
        QStringList acknowledged{"Acme", "Bravo Corp"};
        for (const QString &name : {QStringLiteral("One"), QStringLiteral("Two")}) {
            QCOMPARE(saveCompany(admin, seed.groupA, name), Save::Saved);
            acknowledged << name;
        }
        if (!readOnly.isEmpty()) {
            // Linux turns no filesystem read-only while a file on it is open for writing. The
            // file alone is made read-only by mounting it over itself so (its owner's and mode
            // bits would not stop the root user the tests may run as).
            f.stop();
            const QByteArray path = QFile::encodeName(file);
            if (readOnly == QLatin1String("file"))
                QVERIFY(::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) == 0
                    && ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr)
                        == 0);
            else
                QVERIFY(disk.makeReadOnly());
            QCOMPARE(f.restart(&why), ServerFixture::Outcome::Failed);
            QVERIFY2(why.startsWith(QStringLiteral("Cannot")) && why.contains(file), qPrintable(why));
            if (readOnly == QLatin1String("file"))
                QVERIFY(::umount2(path.constData(), 0) == 0);
            else
                QVERIFY(disk.makeWritable());
            QCOMPARE(f.restart(&why), ServerFixture::Outcome::Started);
        }
        disk.fill();
        for (int i = 0; i < 20; ++i) {
            const QString name = QStringLiteral("During %1 ").arg(i) + QString(3000, QLatin1Char('x'));
            const Save outcome = saveCompany(admin, seed.groupA, name);
            QVERIFY(outcome != Save::Other);
            if (outcome == Save::Saved)
                acknowledged << name;
        }
        // Reads go on meanwhile.
        QCOMPARE(f.post("loadAllGroupCompaniesService", {{"GROUP_ID", QString::number(seed.groupA)}}, admin)
                     .status,
            200);
        disk.makeRoom();
        QCOMPARE(f.restart(&why), ServerFixture::Outcome::Started);
        QStringList stored = companies();
        QCOMPARE(stored, acknowledged);
        QSqlQuery check = f.database().run(QStringLiteral("PRAGMA integrity_check"));
        QVERIFY(check.next());
        QCOMPARE(check.value(0).toString(), QStringLiteral("ok"));
        check.finish();
        // And saves work again.
        QCOMPARE(saveCompany(admin, seed.groupA, QStringLiteral("Later")), Save::Saved);
    }
};

QTEST_GUILESS_MAIN(ServerDatabase)
#include "tst_server_database.moc"
