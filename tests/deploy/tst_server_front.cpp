#include "Database.h"
#include "DemoSeed.h"
#include "HttpTransport.h"
#include "MailKeyFile.h"
#include "SettingsFile.h"
#include "SharedPort.h"
#include "VelquorServer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <latch>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace {

struct Exit
{
    int code = -1;
    QString out;
    QString err;
};

Exit runServer(const QStringList &arguments)
{
    QProcess process;
    process.start(
        qEnvironmentVariable("VELQUOR_BUILD_DIR") + QStringLiteral("/server/velquor-server"), arguments);
    Exit exit;
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return exit;
    }
    exit.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    exit.out = QString::fromUtf8(process.readAllStandardOutput());
    exit.err = QString::fromUtf8(process.readAllStandardError());
    return exit;
}

QString writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return path;
}

} // namespace

// What the server shows the front and the operator: the Secure cookie setting, whose forwarded
// address it believes, its log line, its health, its options and its start-up failures.
class ServerFrontTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void cookieIsSecureOnlyWhenSet_data();
    void cookieIsSecureOnlyWhenSet();
    void forwardedAddressIsBelievedOnlyFromTheProxy_data();
    void forwardedAddressIsBelievedOnlyFromTheProxy();
    void logLineIsOneParsableLine();
    void healthNeedsNoSession();
    void aNewDatabaseIsClosedToOtherUsers();
    void instancesStartingTogetherShareOneMailKey();
    void helpListsTheOptions();
    void misconfigurationStopsTheStartWithOneLine_data();
    void misconfigurationStopsTheStartWithOneLine();
    void settingsFileValuesAreTakenAsWritten_data();
    void settingsFileValuesAreTakenAsWritten();
    void switchesInTheConfigFileSayWhich_data();
    void switchesInTheConfigFileSayWhich();

private:
    QTemporaryDir m_dir;
};

void ServerFrontTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void ServerFrontTest::cookieIsSecureOnlyWhenSet_data()
{
    QTest::addColumn<bool>("secure");
    QTest::newRow("loopback demo") << false;
    QTest::newRow("behind TLS") << true;
}

void ServerFrontTest::cookieIsSecureOnlyWhenSet()
{
    QFETCH(bool, secure);
    ServerConfig config;
    config.databaseUrl
        = QStringLiteral("sqlite:") + m_dir.filePath(QStringLiteral("cookie-%1.sqlite").arg(secure));
    config.outboxDir = m_dir.filePath(QStringLiteral("outbox"));
    config.transport.secureCookie = secure;
    VelquorServer server(config);
    QString error;
    QVERIFY2(server.start(&error) != 0, qPrintable(error));
    bool seeded = false;
    QVERIFY(DemoSeed::seedIfEmpty(*server.database(), &seeded, &error));

    QNetworkAccessManager network;
    QNetworkRequest request(server.baseUrl().resolved(QUrl(QStringLiteral("/velquor/loginService"))));
    request.setRawHeader("X-Velquor-Client", "Velquor/0.1");
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    QNetworkReply *reply = network.post(request, "userID=admin&password=demo-admin-7421");
    QTRY_VERIFY(reply->isFinished());
    const QByteArray cookie = reply->rawHeader("Set-Cookie");
    QVERIFY2(cookie.startsWith("velquor_session="), cookie.constData());
    QVERIFY(cookie.contains("; HttpOnly; SameSite=Strict; Path=/velquor"));
    QCOMPARE(cookie.endsWith("; Secure"), secure);
    delete reply;
}

void ServerFrontTest::forwardedAddressIsBelievedOnlyFromTheProxy_data()
{
    QTest::addColumn<QString>("peer");
    QTest::addColumn<QByteArray>("realIp");
    QTest::addColumn<QString>("client");
    // The front in use here is 127.0.0.1 and ::1.
    QTest::newRow("from the proxy") << QStringLiteral("127.0.0.1") << QByteArray("203.0.113.7")
                                    << QStringLiteral("203.0.113.7");
    QTest::newRow("IPv6 from the proxy")
        << QStringLiteral("::1") << QByteArray(" 2001:db8::5 ") << QStringLiteral("2001:db8::5");
    QTest::newRow("proxy without header")
        << QStringLiteral("127.0.0.1") << QByteArray() << QStringLiteral("127.0.0.1");
    QTest::newRow("proxy with garbage")
        << QStringLiteral("127.0.0.1") << QByteArray("1.2.3.4, 5.6.7.8") << QStringLiteral("127.0.0.1");
    QTest::newRow("anyone else is not believed")
        << QStringLiteral("198.51.100.2") << QByteArray("203.0.113.7") << QStringLiteral("198.51.100.2");
}

void ServerFrontTest::forwardedAddressIsBelievedOnlyFromTheProxy()
{
    QFETCH(QString, peer);
    QFETCH(QByteArray, realIp);
    QFETCH(QString, client);
    const QList<QHostAddress> proxies{
        QHostAddress(QStringLiteral("127.0.0.1")), QHostAddress(QStringLiteral("::1"))};
    QCOMPARE(HttpTransport::clientAddress(QHostAddress(peer), realIp, proxies), QHostAddress(client));
    // Without a configured proxy nobody names another address.
    QCOMPARE(HttpTransport::clientAddress(QHostAddress(peer), realIp, {}), QHostAddress(peer));
}

void ServerFrontTest::logLineIsOneParsableLine()
{
    const QDateTime time(QDate(2026, 3, 4), QTime(5, 6, 7, 89), Qt::UTC);
    QCOMPARE(HttpTransport::logLine(time, QHostAddress(QStringLiteral("203.0.113.7")),
                 QStringLiteral("loginService"), 200, 12.3456, 42),
        QByteArray("time=2026-03-04T05:06:07.089Z client=203.0.113.7 operation=loginService status=200 "
                   "duration_ms=12.346 user=42\n"));
    QCOMPARE(HttpTransport::logLine(time, QHostAddress(), QStringLiteral("unknown"), 404, 0.01, 0),
        QByteArray("time=2026-03-04T05:06:07.089Z client=- operation=unknown status=404 duration_ms=0.010 "
                   "user=-\n"));
}

void ServerFrontTest::healthNeedsNoSession()
{
    ServerConfig config;
    config.databaseUrl = QStringLiteral("sqlite:") + m_dir.filePath(QStringLiteral("health.sqlite"));
    config.outboxDir = m_dir.filePath(QStringLiteral("outbox"));
    VelquorServer server(config);
    QString error;
    QVERIFY2(server.start(&error) != 0, qPrintable(error));
    QNetworkAccessManager network;
    const QUrl url = server.baseUrl().resolved(QUrl(QStringLiteral("/health")));
    QNetworkReply *get = network.get(QNetworkRequest(url));
    QTRY_VERIFY(get->isFinished());
    QCOMPARE(get->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QCOMPARE(get->readAll(), QByteArray("ok"));
    QNetworkReply *post = network.post(QNetworkRequest(url), QByteArray());
    QTRY_VERIFY(post->isFinished());
    QCOMPARE(post->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 405);
    QCOMPARE(post->rawHeader("Allow"), QByteArray("GET"));
    delete get;
    delete post;
}

// Run by hand, with the usual umask of 022, the server must not leave the password hashes and
// the groups' contacts readable by every user of the machine.
void ServerFrontTest::aNewDatabaseIsClosedToOtherUsers()
{
    const QString path = m_dir.filePath(QStringLiteral("private/velquor.sqlite"));
    ServerConfig config;
    config.databaseUrl = QStringLiteral("sqlite:") + path;
    config.outboxDir = m_dir.filePath(QStringLiteral("outbox"));
    const mode_t umask = ::umask(022);
    VelquorServer server(config);
    QString error;
    const quint16 port = server.start(&error);
    ::umask(umask);
    QVERIFY2(port != 0, qPrintable(error));
    bool seeded = false;
    QVERIFY(DemoSeed::seedIfEmpty(*server.database(), &seeded, &error));
    for (const QString &file : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")}) {
        const QFileInfo info(file);
        QVERIFY2(info.exists(), qPrintable(file));
        QVERIFY2(
            !(info.permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther)), qPrintable(file));
        QVERIFY(info.permissions() & QFileDevice::WriteOwner);
    }
}

// Several instances on one database, first started together (systemctl enable --now of three
// at once), must end up with the one key that mail waiting in the database is sealed under.
void ServerFrontTest::instancesStartingTogetherShareOneMailKey()
{
    const QString path = m_dir.filePath(QStringLiteral("together/mail.key"));
    constexpr int instances = 8;
    std::latch gate(instances);
    std::vector<QByteArray> keys(instances);
    std::vector<QString> errors(instances);
    std::vector<std::thread> threads;
    for (int i = 0; i < instances; ++i) {
        threads.emplace_back([&, i] {
            gate.arrive_and_wait();
            MailKeyFile::read(path, &keys[size_t(i)], &errors[size_t(i)]);
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    QByteArray stored;
    QString why;
    QVERIFY2(MailKeyFile::read(path, &stored, &why), qPrintable(why));
    for (int i = 0; i < instances; ++i) {
        QVERIFY2(errors[size_t(i)].isEmpty(), qPrintable(errors[size_t(i)]));
        QCOMPARE(keys[size_t(i)], stored);
    }
    QCOMPARE(QDir(m_dir.filePath(QStringLiteral("together"))).entryList(QDir::Files | QDir::Hidden),
        QStringList{QStringLiteral("mail.key")});
}

void ServerFrontTest::helpListsTheOptions()
{
    const Exit help = runServer({QStringLiteral("--help")});
    QCOMPARE(help.code, 0);
    for (const char *option : {"--config", "--listen", "--database", "--outbox", "--smtp", "--mail-from",
             "--mail-key-file", "--session-idle-minutes", "--session-absolute-hours", "--secure-cookie",
             "--trusted-proxy", "--request-log", "--demo", "--version"})
        QVERIFY2(help.out.contains(QLatin1String(option)), option);
}

void ServerFrontTest::misconfigurationStopsTheStartWithOneLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("says");
    const QString outbox = m_dir.filePath(QStringLiteral("outbox"));
    const QString sqlite = QStringLiteral("sqlite:") + m_dir.filePath(QStringLiteral("start.sqlite"));
    QTest::newRow("unreachable database") << QStringList{QStringLiteral("--database"),
        QStringLiteral("postgresql://velquor@127.0.0.1:1/velquor"), QStringLiteral("--outbox"), outbox}
                                          << QStringLiteral("PostgreSQL");
    QTest::newRow("database that never answers") << QStringList{QStringLiteral("--database"),
        QStringLiteral("postgresql://velquor@127.0.0.1:%PORT%/velquor"), QStringLiteral("--outbox"), outbox}
                                                 << QStringLiteral("timeout");
    QTest::newRow("database in a folder that cannot exist") << QStringList{QStringLiteral("--database"),
        QStringLiteral("sqlite:/proc/velquor/velquor.sqlite"), QStringLiteral("--outbox"), outbox}
                                                            << QStringLiteral("velquor.sqlite");
    const QString newer = m_dir.filePath(QStringLiteral("newer.sqlite"));
    {
        Database database;
        QString why;
        QVERIFY2(database.open(QStringLiteral("sqlite:") + newer, &why), qPrintable(why));
        database.run(QStringLiteral("UPDATE schema_version SET version = 99"));
    }
    QTest::newRow("database newer than the server") << QStringList{QStringLiteral("--database"),
        QStringLiteral("sqlite:") + newer, QStringLiteral("--outbox"), outbox}
                                                    << QStringLiteral("newer");
    QTest::newRow("file that is no database") << QStringList{QStringLiteral("--database"),
        QStringLiteral("sqlite:")
            + writeFile(m_dir.filePath(QStringLiteral("notes.sqlite")),
                QByteArray("these are notes, not a database; ").repeated(8)),
        QStringLiteral("--outbox"), outbox} << QStringLiteral("not a database");
    QTest::newRow("unwritable outbox") << QStringList{QStringLiteral("--database"), sqlite,
        QStringLiteral("--outbox"), QStringLiteral("/proc/velquor-outbox")}
                                       << QStringLiteral("outbox");
    QTest::newRow("port in use") << QStringList{QStringLiteral("--database"), sqlite,
        QStringLiteral("--outbox"), outbox, QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%PORT%")}
                                 << QStringLiteral("in use");
    QTest::newRow("shared port in use") << QStringList{QStringLiteral("--database"), sqlite,
        QStringLiteral("--outbox"), outbox, QStringLiteral("--workers"), QStringLiteral("2"),
        QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%SHARED%")}
                                        << QStringLiteral("in use");
    const QString badKey = m_dir.filePath(QStringLiteral("bad-mail.key"));
    QFile keyFile(badKey);
    keyFile.open(QIODevice::WriteOnly);
    keyFile.write("not a key\n");
    keyFile.close();
    QTest::newRow("mail key file without a key") << QStringList{QStringLiteral("--database"), sqlite,
        QStringLiteral("--outbox"), outbox, QStringLiteral("--mail-key-file"), badKey}
                                                 << QStringLiteral("mail key");
    QTest::newRow("smtp without its scheme") << QStringList{QStringLiteral("--database"), sqlite,
        QStringLiteral("--smtp"), QStringLiteral("mail.example.com:25")}
                                             << QStringLiteral("smtp://");
    QTest::newRow("smtp by another protocol") << QStringList{QStringLiteral("--database"), sqlite,
        QStringLiteral("--smtp"), QStringLiteral("http://velquor:s3cret@mail.example.com")}
                                              << QStringLiteral("smtp://");
    QTest::newRow("listen without port")
        << QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1")} << QStringLiteral("--listen");
    QTest::newRow("missing config file")
        << QStringList{QStringLiteral("--config"), QStringLiteral("/nonexistent/velquor.ini")}
        << QStringLiteral("config");
    // A file the server cannot take as it stands would otherwise leave settings at their defaults,
    // a database of the server's own among them.
    QTest::newRow("config file that cannot be read")
        << QStringList{QStringLiteral("--config"), m_dir.path()} << QStringLiteral("config file");
    QTest::newRow("config file that is no INI file") << QStringList{QStringLiteral("--config"),
        writeFile(m_dir.filePath(QStringLiteral("broken.ini")), "[[[\n"), QStringLiteral("--database"),
        sqlite, QStringLiteral("--outbox"), outbox} << QStringLiteral("INI");
    QTest::newRow("misspelt setting") << QStringList{QStringLiteral("--config"),
        writeFile(m_dir.filePath(QStringLiteral("misspelt.ini")),
            "databse=postgresql://velquor@127.0.0.1:5432/velquor\n"),
        QStringLiteral("--outbox"), outbox}
                                      << QStringLiteral("databse");
    QTest::newRow("setting in a section") << QStringList{QStringLiteral("--config"),
        writeFile(m_dir.filePath(QStringLiteral("section.ini")), "[server]\ndatabase=sqlite:/tmp/x.sqlite\n"),
        QStringLiteral("--outbox"), outbox}
                                          << QStringLiteral("server/database");
    QTest::newRow("switch neither on nor off") << QStringList{QStringLiteral("--config"),
        writeFile(m_dir.filePath(QStringLiteral("switch.ini")), "secure_cookie=maybe\n"),
        QStringLiteral("--database"), sqlite, QStringLiteral("--outbox"), outbox}
                                               << QStringLiteral("secure_cookie");
    QTest::newRow("proxy that is no address") << QStringList{QStringLiteral("--trusted-proxy"),
        QStringLiteral("nginx.local")} << QStringLiteral("--trusted-proxy");
    QTest::newRow("request log neither on nor off") << QStringList{QStringLiteral("--request-log"),
        QStringLiteral("yes")} << QStringLiteral("--request-log");
}

void ServerFrontTest::misconfigurationStopsTheStartWithOneLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, says);
    QTcpServer occupied;
    QVERIFY(occupied.listen(QHostAddress::LocalHost, 0));
    arguments.replaceInStrings(QStringLiteral("%PORT%"), QString::number(occupied.serverPort()));
    // A port other workers listen on, the way a running velquor-server --workers N holds it.
    QTcpServer shared;
    QString why;
    QVERIFY2(
        shared.setSocketDescriptor(SharedPort::open(QHostAddress::LocalHost, 0, 8, &why)), qPrintable(why));
    arguments.replaceInStrings(QStringLiteral("%SHARED%"), QString::number(shared.serverPort()));

    const Exit exit = runServer(arguments);
    QVERIFY2(exit.code > 0, qPrintable(exit.out + exit.err));
    QVERIFY(!exit.out.contains(QStringLiteral("listening on")));
    const QStringList lines = exit.err.trimmed().split(QLatin1Char('\n'));
    QVERIFY2(lines.size() == 1, qPrintable(exit.err));
    QVERIFY2(lines.first().startsWith(QStringLiteral("velquor-server: ")), qPrintable(exit.err));
    QVERIFY2(lines.first().contains(says, Qt::CaseInsensitive), qPrintable(exit.err));
    QVERIFY2(!exit.err.contains(QStringLiteral("s3cret")), qPrintable(exit.err));
}

void ServerFrontTest::settingsFileValuesAreTakenAsWritten_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // A generated password may hold any of these.
    QTest::newRow("password with ; \\ and quotes")
        << QByteArray("database=postgresql://velquor:k;7\\q\"x\"#@127.0.0.1:5432/velquor\n")
        << QStringLiteral("database")
        << QStringLiteral("postgresql://velquor:k;7\\q\"x\"#@127.0.0.1:5432/velquor");
    QTest::newRow("path with ;") << QByteArray("database=sqlite:/srv/sales;2026/velquor.sqlite\n")
                                 << QStringLiteral("database")
                                 << QStringLiteral("sqlite:/srv/sales;2026/velquor.sqlite");
    QTest::newRow("list with commas") << QByteArray("trusted_proxy = 127.0.0.1, ::1 \r\n")
                                      << QStringLiteral("trusted_proxy") << QStringLiteral("127.0.0.1, ::1");
    QTest::newRow("after comment lines")
        << QByteArray("; listen=127.0.0.1:1\n# listen=127.0.0.1:2\nlisten=127.0.0.1:3\n")
        << QStringLiteral("listen") << QStringLiteral("127.0.0.1:3");
    QTest::newRow("the last of two") << QByteArray("workers=2\nworkers=4\n") << QStringLiteral("workers")
                                     << QStringLiteral("4");
    QTest::newRow("in a section") << QByteArray("[server]\nlisten=127.0.0.1:3\n")
                                  << QStringLiteral("server/listen") << QStringLiteral("127.0.0.1:3");
}

void ServerFrontTest::settingsFileValuesAreTakenAsWritten()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QString error;
    const std::optional<SettingsFile> file
        = SettingsFile::read(writeFile(m_dir.filePath(QStringLiteral("literal.ini")), text), &error);
    QVERIFY2(file, qPrintable(error));
    QCOMPARE(file->keys(), QStringList{key});
    QCOMPARE(file->value(key), value);
}

void ServerFrontTest::switchesInTheConfigFileSayWhich_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("on");
    QTest::newRow("off") << QByteArray("off") << false;
    QTest::newRow("no") << QByteArray("no") << false;
    QTest::newRow("false") << QByteArray("False") << false;
    QTest::newRow("empty") << QByteArray("") << false;
    QTest::newRow("on") << QByteArray("on") << true;
    QTest::newRow("true") << QByteArray("true") << true;
}

// "demo=off" in the file of a company's server must not seed the demo group, whose passwords
// anyone can read in the guide; and the file's values reach the server as written.
void ServerFrontTest::switchesInTheConfigFileSayWhich()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, on);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    // A ";" in a value is part of it, not the start of a comment.
    const QString database = m_dir.filePath(name + QStringLiteral(";switch.sqlite"));
    const QString ini = writeFile(m_dir.filePath(name + QStringLiteral("-switch.ini")),
        "demo=" + value + "\ndatabase=sqlite:" + database.toUtf8() + "\n");
    QProcess server;
    server.start(qEnvironmentVariable("VELQUOR_BUILD_DIR") + QStringLiteral("/server/velquor-server"),
        {QStringLiteral("--config"), ini, QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
            QStringLiteral("--outbox"), m_dir.filePath(QStringLiteral("outbox"))});
    QVERIFY(server.waitForStarted());
    static const QRegularExpression listening(QStringLiteral("listening on (http://127\\.0\\.0\\.1:\\d+)"));
    QString output;
    QTRY_VERIFY_WITH_TIMEOUT(
        (output += QString::fromUtf8(server.readAllStandardOutput()), listening.match(output).hasMatch()),
        20000);
    // Health is answered once the server serves, after anything it seeds.
    QNetworkAccessManager network;
    QNetworkReply *health
        = network.get(QNetworkRequest(QUrl(listening.match(output).captured(1) + QStringLiteral("/health"))));
    QTRY_VERIFY_WITH_TIMEOUT(health->isFinished(), 20000);
    delete health;
    output += QString::fromUtf8(server.readAllStandardOutput());
    server.terminate();
    QVERIFY(server.waitForFinished(10000));
    QVERIFY2(output.contains(QStringLiteral("demo group seeded")) == on, qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("\ndatabase: sqlite:") + database + QLatin1Char('\n')),
        qPrintable(output));
}

QTEST_GUILESS_MAIN(ServerFrontTest)
#include "tst_server_front.moc"
