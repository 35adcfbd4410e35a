// The client on the networks users are really on: a hotel's or a company's captive portal, a
// front that answers with its own pages, a proxy set by the environment, a link that cuts a
// reply short, an IPv6 address, and the ways a connection fails before the server is reached.

#include "CallProbe.h"
#include "client/commands/CommandBench.h"
#include "events/VelquorEvent.h"
#include "services/ClientSettings.h"
#include "services/ClientSettingsCheck.h"
#include "services/HTTPService.h"
#include "services/PendingCall.h"
#include "services/VelquorServiceLocator.h"
#include "support/ScriptedHttpPeer.h"
#include "support/TlsHttpPeer.h"
#include "vo/ProductVo.h"

#include <QPointer>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {
// Says exactly the bytes it is given, for what the scripted peer cannot: a chunked body, a
// proxy's answer, an IPv6 address. Reads each request whole (head and announced body), notes
// its head, answers and closes.
class RawPeer : public QObject
{
public:
    QByteArray answer = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n\r\nok";
    // Answers the first bytes that come, as a plain http server does a TLS greeting it cannot read.
    bool answersAtOnce = false;
    QList<QByteArray> heads;

    bool listen(const QHostAddress &address = QHostAddress::LocalHost)
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        return m_server.listen(address, 0);
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    void read(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (answersAtOnce) {
            socket->write(answer);
            socket->disconnectFromHost();
            return;
        }
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buffer.left(end);
        qsizetype length = 0;
        for (const QByteArray &line : head.split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        if (buffer.size() < end + 4 + length)
            return;
        m_buffers.remove(socket);
        heads << head;
        socket->write(answer);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

// CRC-32 as gzip's trailer carries it.
quint32 crc32Of(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray littleEndian(quint32 v)
{
    QByteArray out;
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xFF);
    return out;
}

// The zlib stream of `data` ("deflate" on the wire): qCompress without its length prefix.
QByteArray zlibOf(const QByteArray &data)
{
    return qCompress(data).mid(4);
}

QByteArray gzipOf(const QByteArray &data)
{
    const QByteArray zlib = zlibOf(data);
    // The raw deflate data between zlib's two-byte head and four-byte checksum.
    return QByteArray("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03", 10) + zlib.mid(2, zlib.size() - 6)
        + littleEndian(crc32Of(data)) + littleEndian(quint32(data.size()));
}

// A page as a captive portal or a misconfigured front serves it: well-formed, so it would
// read as a document, and without a doctype, which is refused on its own.
const QByteArray portalPage = "<html><head><title>Sign in to the guest network</title></head>"
                              "<body><form action=\"/portal\"><input name=\"room\"/></form></body></html>";
// nginx's own error page, as it stands.
QByteArray nginxPage(int status, const char *reason)
{
    return "<html>\r\n<head><title>" + QByteArray::number(status) + ' ' + reason
        + "</title></head>\r\n<body>\r\n<center><h1>" + QByteArray::number(status) + ' ' + reason
        + "</h1></center>\r\n<hr><center>nginx</center>\r\n</body>\r\n</html>\r\n";
}

// Sets an environment variable for one test's length.
struct EnvironmentVariable
{
    EnvironmentVariable(const char *name, const QByteArray &value)
        : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~EnvironmentVariable()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    const char *m_name;
    QByteArray m_old;
    bool m_had;
};
} // namespace

class TestNetwork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { bench.setUp(); }
    void init();
    void cleanup() { bench.tearDown(); }

    void aPageThatIsNoReplyIsAFault_data();
    void aPageThatIsNoReplyIsAFault();
    void aPortalPageNeitherSavesNorEmptiesNorSignsIn_data();
    void aPortalPageNeitherSavesNorEmptiesNorSignsIn();
    void aRedirectIsNotFollowed_data();
    void aRedirectIsNotFollowed();
    void aReplyCutShortIsRefused_data();
    void aReplyCutShortIsRefused();
    void compressedRepliesAreRead_data();
    void compressedRepliesAreRead();
    void theEnvironmentsProxyIsUsed_data();
    void theEnvironmentsProxyIsUsed();
    void anIpv6Address();
    void eachFailureToReachTheServerSaysWhy_data();
    void eachFailureToReachTheServerSaysWhy();

private:
    void setBaseUrl(const QString &url, int timeoutMs = 2000);
    CommandBench bench;
};

void TestNetwork::init()
{
    bench.reset();
}

void TestNetwork::setBaseUrl(const QString &url, int timeoutMs)
{
    QSettings settings(ClientSettings::path(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("server/baseUrl"), url);
    settings.setValue(QStringLiteral("server/timeoutMs"), timeoutMs);
    settings.sync();
    VelquorServiceLocator::getInstance()->reload();
}

void TestNetwork::aPageThatIsNoReplyIsAFault_data()
{
    QTest::addColumn<ScriptedHttpPeer::Reply>("reply");
    QTest::addColumn<int>("kind");
    using Reply = ScriptedHttpPeer::Reply;
    const int unreadable = int(ServiceFault::Kind::Unreadable);
    const int status = int(ServiceFault::Kind::HttpStatus);

    QTest::newRow("portal, 200 with a page that has a doctype")
        << Reply::raw(200, "text/html", "<!DOCTYPE html>\n" + portalPage) << unreadable;
    QTest::newRow("portal, 200 with a well-formed page")
        << Reply::raw(200, "text/html", portalPage) << unreadable;
    QTest::newRow("portal, upper-case page")
        << Reply::raw(200, "text/html", portalPage.toUpper()) << unreadable;
    QTest::newRow("front's maintenance page said to be XML")
        << Reply::raw(200, "application/xhtml+xml", "<?xml version=\"1.0\"?>" + portalPage) << unreadable;
    QTest::newRow("front's error page rewritten to 200")
        << Reply::raw(200, "text/html", nginxPage(502, "Bad Gateway")) << unreadable;
    QTest::newRow("nginx 502") << Reply::raw(502, "text/html", nginxPage(502, "Bad Gateway")) << status;
    QTest::newRow("nginx 503") << Reply::raw(
        503, "text/html", nginxPage(503, "Service Temporarily Unavailable"))
                               << status;
    QTest::newRow("nginx 504") << Reply::raw(504, "text/html", nginxPage(504, "Gateway Time-out")) << status;
    QTest::newRow("portal, 302 to its page") << Reply::raw(302, "text/html", nginxPage(302, "Found"))
                                                    .withHeader("Location", "http://portal.invalid/")
                                             << status;
}

// Whatever the page, the call fails: no command reads a page as its reply.
void TestNetwork::aPageThatIsNoReplyIsAFault()
{
    QFETCH(ScriptedHttpPeer::Reply, reply);
    QFETCH(int, kind);
    for (const QString &service : {QStringLiteral("loginService"),
             QStringLiteral("loadAllGroupCompaniesService"), QStringLiteral("productSaveService")}) {
        bench.peer->enqueue(service, reply);
        auto probe = call(service);
        QTRY_VERIFY(probe->done());
        QCOMPARE(probe->outcome(), kind);
    }
}

void TestNetwork::aPortalPageNeitherSavesNorEmptiesNorSignsIn_data()
{
    QTest::addColumn<QString>("event");
    QTest::newRow("sign-in") << VelquorEvent::LOGIN_EVENT;
    QTest::newRow("load of the companies") << VelquorEvent::LOAD_GROUP_COMPNIES_DATA_EVENT;
    QTest::newRow("save of a product") << VelquorEvent::ADD_PRODUCT_EVENT;
}

// The user is told the server could not be reached; the list on screen stays as it was, a form
// stays open with its entries, and nobody is signed in.
void TestNetwork::aPortalPageNeitherSavesNorEmptiesNorSignsIn()
{
    QFETCH(QString, event);
    VelquorModel *model = VelquorModel::getInstance();
    if (event != VelquorEvent::LOGIN_EVENT)
        CommandBench::signedIn(8, 2);
    auto kept = std::make_shared<CompanyVo>();
    kept->setCompanyID(99);
    model->allGroupCompnies()->append(kept);
    bench.navigator->pushView<Login>(); // stands in for the form
    bench.peer->setFallback(ScriptedHttpPeer::Reply::raw(200, "text/html", portalPage));

    VelquorEvent e(event);
    e.groupID = 2;
    e.userId = QStringLiteral("ada");
    e.password = QStringLiteral("secret");
    e.newProductVo = std::make_shared<ProductVo>();
    e.dispatch();
    SETTLE();

    QCOMPARE(bench.peer->requests().size(), 1);
    QVERIFY2(CommandBench::alertText().startsWith(QStringLiteral("Unable to connect to the server! ")),
        qPrintable(CommandBench::alertText()));
    QCOMPARE(model->allGroupCompnies()->size(), 1);
    QCOMPARE(bench.navigator->length(), 2);
    if (event == VelquorEvent::LOGIN_EVENT)
        QVERIFY(!model->logedInUserInfo());
}

void TestNetwork::aRedirectIsNotFollowed_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("method");
    QTest::newRow("301, a post") << 301 << QByteArray("POST");
    QTest::newRow("302, a post") << 302 << QByteArray("POST");
    QTest::newRow("303, a post") << 303 << QByteArray("POST");
    // These two would resend the form, body and all.
    QTest::newRow("307, a post") << 307 << QByteArray("POST");
    QTest::newRow("308, a post") << 308 << QByteArray("POST");
    QTest::newRow("302, a get") << 302 << QByteArray("GET");
}

// A redirect to another host must not take the form (a password, a record) nor the session's
// cookie there; nor is it resent to the first.
void TestNetwork::aRedirectIsNotFollowed()
{
    QFETCH(int, status);
    QFETCH(QByteArray, method);
    ScriptedHttpPeer elsewhere;
    QVERIFY(elsewhere.listen());
    elsewhere.setFallback(ScriptedHttpPeer::Reply::text(QStringLiteral("Saved sucessfully")));
    {
        QSettings settings(ClientSettings::path(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("services/UserSaveService/method"), QString::fromLatin1(method));
        settings.sync();
        VelquorServiceLocator::getInstance()->reload();
    }
    bench.peer->enqueue(QStringLiteral("loginService"),
        ScriptedHttpPeer::Reply::xml("<login><ID>1</ID></login>")
            .withHeader("Set-Cookie", "velquor_session=abc123; HttpOnly; Path=/"));
    auto login = call(QStringLiteral("loginService"));
    QTRY_VERIFY(login->done());
    const QByteArray target = (elsewhere.baseUrl() + QStringLiteral("/velquor/UserSaveService")).toLatin1();
    bench.peer->enqueue(QStringLiteral("UserSaveService"),
        ScriptedHttpPeer::Reply::text(QStringLiteral("Moved"), status).withHeader("Location", target));

    QUrlQuery form;
    HTTPService::addParameter(form, QStringLiteral("PASSWORD"), QStringLiteral("secret"));
    auto probe = call(QStringLiteral("UserSaveService"), form);
    QTRY_VERIFY(probe->done());
    QCOMPARE(probe->outcome(), int(ServiceFault::Kind::HttpStatus));
    QCOMPARE(probe->faults[0].httpStatus, status);
    QVERIFY(probe->faults[0].message.contains(QString::fromLatin1(target)));
    QTest::qWait(100); // a redirect followed would be under way by now
    QCOMPARE(elsewhere.requests().size(), 0);
    QCOMPARE(bench.peer->requestsFor(QStringLiteral("UserSaveService")).size(), 1);
}

void TestNetwork::aReplyCutShortIsRefused_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("whole");
    const QByteArray chunkedHead
        = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nTransfer-Encoding: chunked\r\n\r\n";
    const QByteArray list = "<group_data><COMPANY><COMPANY_ID>1</COMPANY_ID></COMPANY>";
    const QByteArray rest = "<COMPANY><COMPANY_ID>2</COMPANY_ID></COMPANY></group_data>";
    const auto chunk
        = [](const QByteArray &data) { return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n"; };
    QTest::newRow("chunked, whole") << chunkedHead + chunk(list) + chunk(rest) + "0\r\n\r\n" << true;
    // Each half is a document prefix that reads as a shorter list if taken for the whole.
    QTest::newRow("chunked, without the last chunk") << chunkedHead + chunk(list) + chunk(rest) << false;
    QTest::newRow("chunked, cut inside a chunk") << chunkedHead + chunk(list) + chunk(rest).left(20) << false;
    QTest::newRow("a length larger than was sent")
        << "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: "
            + QByteArray::number(list.size() + rest.size()) + "\r\n\r\n" + list
        << false;
}

void TestNetwork::aReplyCutShortIsRefused()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, whole);
    RawPeer server;
    server.answer = answer;
    QVERIFY(server.listen());
    setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
    auto probe = call(QStringLiteral("loadAllGroupCompaniesService"));
    QTRY_VERIFY(probe->done());
    QCOMPARE(probe->outcome(), whole ? -1 : int(ServiceFault::Kind::Transport));
    if (whole)
        QCOMPARE(probe->results[0].result[u"group_data"][u"COMPANY"].items().size(), 2);
}

void TestNetwork::compressedRepliesAreRead_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("kind"); // below 0: read
    const QByteArray document = "<countries><country>Åland</country><country>Chile</country></countries>";
    QTest::newRow("gzip") << QByteArray("gzip") << gzipOf(document) << -1;
    QTest::newRow("deflate") << QByteArray("deflate") << zlibOf(document) << -1;
    QTest::newRow("gzip, damaged") << QByteArray("gzip") << gzipOf(document).left(20) + QByteArray(20, 'x')
                                   << int(ServiceFault::Kind::Transport);
    // Small on the wire, over the limit once unpacked.
    QTest::newRow("gzip, over the size limit once unpacked")
        << QByteArray("gzip") << gzipOf("<countries>" + QByteArray(200000, ' ') + "</countries>")
        << int(ServiceFault::Kind::TooLarge);
}

void TestNetwork::compressedRepliesAreRead()
{
    QFETCH(QByteArray, encoding);
    QFETCH(QByteArray, body);
    QFETCH(int, kind);
    {
        QSettings settings(ClientSettings::path(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("server/maxReplyBytes"), 100000);
        settings.sync();
        VelquorServiceLocator::getInstance()->reload();
    }
    bench.peer->enqueue(QStringLiteral("countryList"),
        ScriptedHttpPeer::Reply::raw(200, "text/xml; charset=utf-8", body)
            .withHeader("Content-Encoding", encoding));
    auto probe = call(QStringLiteral("countryList"));
    QTRY_VERIFY(probe->done());
    QVERIFY(bench.peer->requests()[0].header("accept-encoding").contains(encoding));
    QCOMPARE(probe->outcome(), kind);
    if (kind < 0) {
        const QList<ReplyValue> countries = probe->results[0].result[u"countries"][u"country"].items();
        QCOMPARE(countries.size(), 2);
        QCOMPARE(countries[0].text(), QStringLiteral("Åland"));
    }
}

void TestNetwork::theEnvironmentsProxyIsUsed_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("noProxy");
    QTest::addColumn<QString>("baseUrl");
    QTest::addColumn<QByteArray>("proxyAnswer");
    QTest::addColumn<QByteArray>("requestLine"); // empty: the proxy is passed by
    QTest::addColumn<int>("kind"); // below 0: the proxy's answer arrives
    const QByteArray answers
        = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 14\r\n\r\nvia the proxy!";
    const QByteArray post = "POST http://velquor.invalid:8080/velquor/loginService ";
    QTest::newRow("http_proxy, an http server")
        << QByteArray("http_proxy") << QByteArray() << QStringLiteral("http://velquor.invalid:8080")
        << answers << post << -1;
    // The tunnel only: what goes through it is encrypted end to end (the stand-in proxy speaks
    // no TLS, so the call then fails).
    QTest::newRow("https_proxy, an https server")
        << QByteArray("https_proxy") << QByteArray() << QStringLiteral("https://velquor.invalid") << answers
        << QByteArray("CONNECT velquor.invalid:443 ") << int(ServiceFault::Kind::Transport);
    // The client has no credentials to give.
    QTest::newRow("a proxy that asks for credentials")
        << QByteArray("http_proxy") << QByteArray() << QStringLiteral("http://velquor.invalid:8080")
        << QByteArray("HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic "
                      "realm=\"office\"\r\nContent-Length: 0\r\n\r\n")
        << post << int(ServiceFault::Kind::HttpStatus);
    QTest::newRow("no_proxy names the server") << QByteArray("http_proxy") << QByteArray("velquor.invalid")
                                               << QStringLiteral("http://velquor.invalid:8080") << answers
                                               << QByteArray() << int(ServiceFault::Kind::Transport);
}

// A company network reaches the outside through its proxy; the system's settings (on Linux, the
// environment) say which, as they do for every other program.
void TestNetwork::theEnvironmentsProxyIsUsed()
{
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, noProxy);
    QFETCH(QString, baseUrl);
    QFETCH(QByteArray, proxyAnswer);
    QFETCH(QByteArray, requestLine);
    QFETCH(int, kind);
    RawPeer proxy;
    proxy.answer = proxyAnswer;
    QVERIFY(proxy.listen());
    EnvironmentVariable set(variable.constData(), "http://127.0.0.1:" + QByteArray::number(proxy.port()));
    EnvironmentVariable except("no_proxy", noProxy);
    // Passed by, the name is looked up here; a resolver that cannot be reached takes its own
    // time to say so, and that is still no timeout of the call.
    setBaseUrl(baseUrl, 30000);
    auto probe = call(QStringLiteral("loginService"));
    QTRY_VERIFY_WITH_TIMEOUT(probe->done(), 40000);
    if (requestLine.isEmpty()) {
        QCOMPARE(proxy.heads.size(), 0);
    } else {
        QCOMPARE(proxy.heads.size(), 1);
        QVERIFY2(proxy.heads[0].startsWith(requestLine), proxy.heads[0].constData());
    }
    QCOMPARE(probe->outcome(), kind);
    if (kind < 0)
        QCOMPARE(probe->results[0].result.text(), QStringLiteral("via the proxy!"));
}

void TestNetwork::anIpv6Address()
{
    RawPeer server;
    server.answer
        = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 17\r\n\r\nSaved sucessfully";
    if (!server.listen(QHostAddress::LocalHostIPv6))
        QSKIP("no IPv6 loopback here");
    const QString base = QStringLiteral("http://[::1]:%1").arg(server.port());
    setBaseUrl(base);
    // Accepted at start, as the client reads the file.
    QCOMPARE(ClientSettingsCheck::problem(ClientSettings::path(), true), QString());
    QCOMPARE(VelquorServiceLocator::getInstance()
                 ->getHTTPService(QStringLiteral("CallBackSaveService"))
                 ->endpoint(),
        QUrl(base + QStringLiteral("/velquor/CallBackSaveService")));
    auto probe = call(QStringLiteral("CallBackSaveService"));
    QTRY_VERIFY(probe->done());
    QCOMPARE(probe->outcome(), -1);
    QCOMPARE(probe->results[0].result.text(), QStringLiteral("Saved sucessfully"));
    QVERIFY(server.heads[0].startsWith("POST /velquor/CallBackSaveService HTTP/1.1"));
    QVERIFY(server.heads[0].contains("\r\nHost: [::1]:" + QByteArray::number(server.port())));
}

void TestNetwork::eachFailureToReachTheServerSaysWhy_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("alert");
    const QString unreachable
        = QStringLiteral("Unable to connect to the server! Please check your internet connection");
    QTest::newRow("unknown host") << QStringLiteral("dns") << unreachable;
    QTest::newRow("connection refused") << QStringLiteral("refused") << unreachable;
    QTest::newRow("https to a server that speaks plain http") << QStringLiteral("plain") << unreachable;
    QTest::newRow("a certificate nobody vouches for")
        << QStringLiteral("untrusted")
        << QStringLiteral("The server's certificate is not trusted, so nothing was sent. Please contact your "
                          "administrator.");
}

// Signing in is where a wrong address or a network that blocks the server shows first.
void TestNetwork::eachFailureToReachTheServerSaysWhy()
{
    QFETCH(QString, how);
    QFETCH(QString, alert);
    TlsHttpPeer tls;
    QVERIFY(tls.listen());
    RawPeer plain;
    plain.answersAtOnce = true;
    plain.answer = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    QVERIFY(plain.listen());
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 closedPort = closed.serverPort();
    closed.close();
    if (how == u"dns")
        setBaseUrl(QStringLiteral("http://velquor.invalid"));
    else if (how == u"refused")
        setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort));
    else if (how == u"plain")
        setBaseUrl(QStringLiteral("https://127.0.0.1:%1").arg(plain.port()));
    else
        setBaseUrl(tls.baseUrl());

    VelquorEvent e(VelquorEvent::LOGIN_EVENT);
    e.userId = QStringLiteral("ada");
    e.password = QStringLiteral("secret");
    e.dispatch();
    SETTLE();
    QCOMPARE(CommandBench::alertText(), alert);
    QVERIFY(!VelquorModel::getInstance()->logedInUserInfo());
}

QTEST_MAIN(TestNetwork)
#include "tst_network.moc"
