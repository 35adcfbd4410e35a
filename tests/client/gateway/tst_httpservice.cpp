/*
 * Drives the HTTP client services against peers on the local host and checks what goes out on the
 * wire and what comes back as a result or a fault. Before each test function or data row, a fresh
 * scripted peer starts, its address goes into an ini file, and the shared service locator reloads
 * from that file. A test then queues replies by service name, makes a call, waits in the event
 * loop until its probe is done, and compares the probe's results and faults with the requests the
 * peer recorded. Replies must be queued before the call that needs them, and settings must be
 * written before the services that use them are looked up.
 */
#include "CallProbe.h"
#include "VelquorUtility.h"
#include "services/ClientSettings.h"
#include "services/HTTPService.h"
#include "services/PendingCall.h"
#include "services/VelquorServiceLocator.h"
#include "support/ScriptedHttpPeer.h"
#include "support/TlsHttpPeer.h"

#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

// Qt Test runs each private slot as a test, except for the reserved names initTestCase, init and
// cleanup. A slot ending in _data fills the table for the slot of the same name without that
// ending, which then runs once per row, with init and cleanup around each row.
class TestHttpService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void everyServiceHasItsEndpoint();
    void overridesFromSettings();
    void requestIsFormEncodedPost();
    void decodedReplyReachesResult();
    void replyFormatFromSettings_data();
    void replyFormatFromSettings();
    void faults_data();
    void faults();
    void serverDown();
    void httpsTrustsTheAuthoritiesItIsGiven_data();
    void httpsTrustsTheAuthoritiesItIsGiven();
    void aServerThatAcceptsAndNeverReadsTimesOut();
    void aReplyArrivesWithinItsDeadline_data();
    void aReplyArrivesWithinItsDeadline();
    void aRequestThatAddsARecordIsSentOnce_data();
    void aRequestThatAddsARecordIsSentOnce();
    void anAddSentAgainKeepsItsKeyUntilAnswered_data();
    void anAddSentAgainKeepsItsKeyUntilAnswered();
    void pendingCallsCompleteToTheirOwnResponders();
    void sessionCookieIsKeptUntilSignOut();
    void replyLimitsComeFromTheSettings_data();
    void replyLimitsComeFromTheSettings();
    void aReportMayBeLargerThanAList_data();
    void aReportMayBeLargerThanAList();

private:
    // Declared outside the slots section, so that Qt Test doesn't run it as a test.
    void writeSettings(const QMap<QString, QVariant> &values);

    // Holds the ini file and the certificate file. It lives as long as the test object and removes
    // its directory when destroyed, so nothing is left on the machine.
    QTemporaryDir m_dir;
    // Set between init and cleanup only. writeSettings dereferences it, so settings can't be
    // written outside that span.
    ScriptedHttpPeer *m_peer = nullptr;
};

void TestHttpService::initTestCase()
{
    // Moves the QStandardPaths locations to test directories, so that the run doesn't touch the
    // user's own files.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // Must come before the first init, because writeSettings opens whatever path is set here.
    ClientSettings::setPath(m_dir.filePath(QStringLiteral("velquor.ini")));
}

// Replaces the whole configuration rather than adding to it: the file is cleared first, so a test
// that calls this twice keeps nothing from its first set of values. The values are written after
// the peer's address, so a test can pass its own server/baseUrl and point the client at another
// server.
void TestHttpService::writeSettings(const QMap<QString, QVariant> &values)
{
    QSettings s(ClientSettings::path(), QSettings::IniFormat);
    s.clear();
    s.setValue(QStringLiteral("server/baseUrl"), m_peer->baseUrl());
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        s.setValue(it.key(), it.value());
    // The values must be in the file before the reload, because QSettings otherwise writes them at
    // a time of its own choosing.
    s.sync();
    VelquorServiceLocator::getInstance()->reload();
}

// The peer has to be listening before writeSettings runs, since its base URL goes into the file.
void TestHttpService::init()
{
    m_peer = new ScriptedHttpPeer(this);
    QVERIFY(m_peer->listen());
    writeSettings({});
    // The locator is one instance for the whole process, so a session cookie from an earlier test
    // would otherwise go out with this test's requests.
    VelquorServiceLocator::getInstance()->clearSession();
}

// Runs after a failed test too. Deleting the peer here, and not leaving it to its parent, drops
// its unused replies and recorded requests, so that requests()[0] is the first request of the
// current test.
void TestHttpService::cleanup()
{
    delete m_peer;
    m_peer = nullptr;
}

void TestHttpService::everyServiceHasItsEndpoint()
{
    const QStringList names = VelquorServiceLocator::serviceNames();
    // Counted as a set, so a name listed twice counts once. Adding or removing a service means
    // changing this number.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 25);
    for (const QString &name : names) {
        HTTPService *service = VelquorServiceLocator::getInstance()->getHTTPService(name);
        QVERIFY2(service, qPrintable(name));
        QCOMPARE(service->name(), name);
        QCOMPARE(service->endpoint().toString(), m_peer->baseUrl() + QStringLiteral("/velquor/") + name);
        QCOMPARE(service->method(), QByteArray("POST"));
        // No timeout is in the settings at this point, so this is the built-in default.
        QCOMPARE(service->timeoutMs(), 30000);
    }
    // Names are case-sensitive: this one differs from loginService only in its capital letter, and
    // the lookup must give null rather than a near match.
    QVERIFY(!VelquorServiceLocator::getInstance()->getHTTPService(QStringLiteral("loginservice")));
}

void TestHttpService::overridesFromSettings()
{
    // The values cover both levels. loginService has no timeout of its own and takes the server's
    // 1234, while countryList's own 99 wins over it. A relative endpoint is placed under the
    // server's /velquor/ path, an absolute one is used whole, and a method in lower case comes out
    // as GET.
    writeSettings({{QStringLiteral("server/timeoutMs"), 1234},
        {QStringLiteral("services/loginService/endpoint"), QStringLiteral("signin")},
        {QStringLiteral("services/countryList/endpoint"), QStringLiteral("http://example.invalid/c")},
        {QStringLiteral("services/countryList/method"), QStringLiteral("get")},
        {QStringLiteral("services/countryList/timeoutMs"), 99},
        {QStringLiteral("services/countryList/parameters"), QStringLiteral("lang=en")}});
    auto *locator = VelquorServiceLocator::getInstance();
    QCOMPARE(locator->getHTTPService(QStringLiteral("loginService"))->endpoint().toString(),
        m_peer->baseUrl() + QStringLiteral("/velquor/signin"));
    QCOMPARE(locator->getHTTPService(QStringLiteral("loginService"))->timeoutMs(), 1234);
    HTTPService *countries = locator->getHTTPService(QStringLiteral("countryList"));
    QCOMPARE(countries->endpoint().toString(), QStringLiteral("http://example.invalid/c"));
    QCOMPARE(countries->method(), QByteArray("GET"));
    QCOMPARE(countries->timeoutMs(), 99);

    // A GET service sends its fixed parameters in the query string.
    writeSettings({{QStringLiteral("services/countryList/method"), QStringLiteral("GET")},
        {QStringLiteral("services/countryList/parameters"), QStringLiteral("lang=en")}});
    m_peer->enqueue(QStringLiteral("countryList"), ScriptedHttpPeer::Reply::xml("<countries/>"));
    auto probe = call(QStringLiteral("countryList"));
    QTRY_VERIFY(probe->done());
    QCOMPARE(m_peer->requests().size(), 1);
    QCOMPARE(m_peer->requests()[0].method, QByteArray("GET"));
    QCOMPARE(m_peer->requests()[0].value(QStringLiteral("lang")), QStringLiteral("en"));

    // An endpoint's own query stays in front of them.
    writeSettings({{QStringLiteral("services/countryList/method"), QStringLiteral("GET")},
        {QStringLiteral("services/countryList/endpoint"), QStringLiteral("countryList?region=eu")},
        {QStringLiteral("services/countryList/parameters"), QStringLiteral("lang=en")}});
    m_peer->enqueue(QStringLiteral("countryList"), ScriptedHttpPeer::Reply::xml("<countries/>"));
    probe = call(QStringLiteral("countryList"));
    QTRY_VERIFY(probe->done());
    QCOMPARE(m_peer->requests().size(), 2);
    // The order of the keys is part of the check: region comes from the endpoint and lang from the
    // fixed parameters.
    QCOMPARE(m_peer->requests()[1].keys(), (QStringList{QStringLiteral("region"), QStringLiteral("lang")}));
    QCOMPARE(m_peer->requests()[1].value(QStringLiteral("region")), QStringLiteral("eu"));
}

void TestHttpService::requestIsFormEncodedPost()
{
    m_peer->enqueue(QStringLiteral("loginService"), ScriptedHttpPeer::Reply::text(QStringLiteral("ok")));
    QUrlQuery params;
    // Each part breaks a different encoding mistake: a bare plus would be read as a space, a bare
    // ampersand or equals sign would split the field, %41 would turn into A if its percent sign
    // weren't escaped, and the accented letter needs more than ASCII. The spaces at both ends must
    // survive as well.
    const QString tricky = QStringLiteral(" a+b & c=d %41 \u00e9 ");
    HTTPService::addParameter(params, QStringLiteral("userID"), tricky);
    HTTPService::addParameter(params, QStringLiteral("password"), QStringLiteral(""));
    // Names need the same escaping as values, so this one carries the separators and a percent
    // sign itself.
    HTTPService::addParameter(params, QStringLiteral("K&=%y"), QStringLiteral("1"));
    auto probe = call(QStringLiteral("loginService"), params);
    QTRY_VERIFY(probe->done());

    QCOMPARE(m_peer->requests().size(), 1);
    const ScriptedHttpPeer::Request &r = m_peer->requests()[0];
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.path, QByteArray("/velquor/loginService"));
    QVERIFY(r.header("content-type").startsWith("application/x-www-form-urlencoded"));
    QCOMPARE(r.header("x-velquor-client"), QByteArray("Velquor/0.1"));
    // An empty value must still be sent as a field, and the order of adding must be kept. This
    // list is what shows that password was present, because a null QString compares equal to an
    // empty one in the value check below.
    QCOMPARE(r.keys(),
        QStringList({QStringLiteral("userID"), QStringLiteral("password"), QStringLiteral("K&=%y")}));
    QCOMPARE(r.value(QStringLiteral("userID")), tricky);
    QCOMPARE(r.value(QStringLiteral("password")), QStringLiteral(""));
}

void TestHttpService::decodedReplyReachesResult()
{
    // Both replies are queued under one service name and are taken in order: the first call gets
    // the document, the second the bare text. With no format in the settings, the same service
    // must accept either.
    m_peer->enqueue(QStringLiteral("GroupMasterService"),
        ScriptedHttpPeer::Reply::xml("<group_data><Group><COMPANY>Acme</COMPANY></Group></group_data>"));
    m_peer->enqueue(QStringLiteral("GroupMasterService"),
        ScriptedHttpPeer::Reply::text(QStringLiteral("Saved sucessfully")));
    auto xml = call(QStringLiteral("GroupMasterService"));
    QTRY_VERIFY(xml->done());
    QCOMPARE(xml->results.size(), 1);
    QCOMPARE(xml->results[0].result[u"group_data"][u"Group"][u"COMPANY"].text(), QStringLiteral("Acme"));

    auto text = call(QStringLiteral("GroupMasterService"));
    QTRY_VERIFY(text->done());
    QCOMPARE(text->results.size(), 1);
    QCOMPARE(text->results[0].result.text(), QStringLiteral("Saved sucessfully"));
}

void TestHttpService::replyFormatFromSettings_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<ScriptedHttpPeer::Reply>("reply");
    // The mark is a null string, not an empty one: the test asks isNull(), so a row that expects
    // an empty text would still be treated as a success.
    QTest::addColumn<QString>("text"); // none: the call fails as unreadable
    QTest::newRow("text: a document is its bare text")
        << QStringLiteral("text") << ScriptedHttpPeer::Reply::xml("<login/>") << QStringLiteral("<login/>");
    // The format is in capitals here and in lower case in the row above, so the setting's case
    // must not matter.
    QTest::newRow("xml: a bare text is unreadable")
        << QStringLiteral("XML") << ScriptedHttpPeer::Reply::text(QStringLiteral("Saved sucessfully"))
        << QString();
}

void TestHttpService::replyFormatFromSettings()
{
    QFETCH(QString, format);
    QFETCH(ScriptedHttpPeer::Reply, reply);
    QFETCH(QString, text);
    writeSettings({{QStringLiteral("services/AccountInfoService/resultFormat"), format}});
    m_peer->enqueue(QStringLiteral("AccountInfoService"), reply);
    auto probe = call(QStringLiteral("AccountInfoService"));
    QTRY_VERIFY(probe->done());
    // A null text selects the fault branch. The other branch compares the reply's whole text, so
    // "<login/>" must come through with its markup and not as an empty element.
    if (text.isNull()) {
        QCOMPARE(probe->faults.size(), 1);
        QCOMPARE(probe->faults[0].kind, ServiceFault::Kind::Unreadable);
    } else {
        QCOMPARE(probe->results.size(), 1);
        QCOMPARE(probe->results[0].result.text(), text);
    }
}

void TestHttpService::faults_data()
{
    QTest::addColumn<ScriptedHttpPeer::Reply>("reply");
    QTest::addColumn<int>("kind");

    QTest::newRow("HTTP 500") << ScriptedHttpPeer::Reply::text(QStringLiteral("internal error"), 500)
                              << int(ServiceFault::Kind::HttpStatus);
    // The server's one answer for a session it no longer knows; a refusal of the request
    // itself is another status.
    QTest::newRow("HTTP 401") << ScriptedHttpPeer::Reply::text(QStringLiteral("no session"), 401)
                              << int(ServiceFault::Kind::SessionEnded);
    QTest::newRow("HTTP 403") << ScriptedHttpPeer::Reply::text(QStringLiteral("Your role may not."), 403)
                              << int(ServiceFault::Kind::HttpStatus);
    // The Location header names a host that can't resolve. A client that followed it would end in
    // a connection failure, so the HttpStatus kind shows that it stopped at the 302.
    QTest::newRow("redirect is not followed") << ScriptedHttpPeer::Reply::text(QStringLiteral(""), 302)
                                                     .withHeader("Location", "http://example.invalid/")
                                              << int(ServiceFault::Kind::HttpStatus);
    // The ID element is never closed, so the end tag of login doesn't match.
    QTest::newRow("garbage XML") << ScriptedHttpPeer::Reply::xml("<login><ID>1</login>")
                                 << int(ServiceFault::Kind::Unreadable);
    // Well formed apart from its document type declaration, which defines an entity and then uses
    // it. The reply must be refused and not expanded to "y".
    QTest::newRow("hostile XML") << ScriptedHttpPeer::Reply::xml("<!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>")
                                 << int(ServiceFault::Kind::Unreadable);
    // The bytes 0xFF and 0xFE never occur in UTF-8 text, so this body can't be decoded although it
    // is announced as plain text.
    QTest::newRow("binary text") << ScriptedHttpPeer::Reply::raw(200, "text/plain", "\xFF\xFE\x00\x01")
                                 << int(ServiceFault::Kind::Unreadable);
    // The body is 5007 bytes with its tags, against the limit of 1000 that the test sets. It is
    // sound XML, so only its size can make it fail.
    QTest::newRow("body over the limit")
        << ScriptedHttpPeer::Reply::xml("<a>" + QByteArray(5000, 'x') + "</a>")
        << int(ServiceFault::Kind::TooLarge);
    // Not a shorter reply: "Saved sucessfully" cut to "Saved" would read as a refusal.
    QTest::newRow("reply cut in the middle")
        << ScriptedHttpPeer::Reply::text(QStringLiteral("Saved sucessfully")).cutAfter(5)
        << int(ServiceFault::Kind::Transport);
    // Eighteen bytes end just after the opening bracket of the NAME tag. The fault has to be
    // Transport and not Unreadable: the reply was lost on the way, and the server's document was
    // not at fault.
    QTest::newRow("document cut in the middle")
        << ScriptedHttpPeer::Reply::xml("<login><ID>1</ID><NAME>Ada</NAME></login>").cutAfter(18)
        << int(ServiceFault::Kind::Transport);
    QTest::newRow("connection dropped")
        << ScriptedHttpPeer::Reply::drop() << int(ServiceFault::Kind::Transport);
    QTest::newRow("no answer in time") << ScriptedHttpPeer::Reply::hold() << int(ServiceFault::Kind::Timeout);
}

// Each row must end in exactly one fault and no result. The kinds are compared as int because the
// table's column holds plain ints.
void TestHttpService::faults()
{
    QFETCH(ScriptedHttpPeer::Reply, reply);
    QFETCH(int, kind);
    // The short timeout lets the held reply fail well within the five seconds QTRY_VERIFY waits,
    // which the default of 30000 ms would not. The limit of 1000 bytes is above the other rows'
    // bodies, so it affects only the oversized one.
    writeSettings(
        {{QStringLiteral("server/timeoutMs"), 200}, {QStringLiteral("server/maxReplyBytes"), 1000}});
    // Twice: the network layer resends a request once when the connection closes unanswered.
    m_peer->enqueue(QStringLiteral("loginService"), reply);
    m_peer->enqueue(QStringLiteral("loginService"), reply);
    auto probe = call(QStringLiteral("loginService"));
    QTRY_VERIFY(probe->done());
    QCOMPARE(probe->results.size(), 0);
    QCOMPARE(probe->faults.size(), 1);
    QCOMPARE(int(probe->faults[0].kind), kind);
}

void TestHttpService::serverDown()
{
    // Listening on port 0 makes the system pick a free port. Closing the socket again leaves a
    // port number on which nothing listens, so the connection is refused at once.
    QTcpServer probePort;
    QVERIFY(probePort.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probePort.serverPort();
    probePort.close();
    // This base URL is written over the peer's own, so the call never reaches m_peer.
    writeSettings({{QStringLiteral("server/baseUrl"), QStringLiteral("http://127.0.0.1:%1").arg(port)}});
    auto probe = call(QStringLiteral("loginService"));
    QTRY_VERIFY(probe->done());
    QCOMPARE(probe->faults.size(), 1);
    QCOMPARE(probe->faults[0].kind, ServiceFault::Kind::Transport);
}

// Connected, but the server reads nothing and says nothing (a hung process, a full queue): the
// call ends at the client's timeout, as a timeout, not at the server's leisure.
void TestHttpService::aServerThatAcceptsAndNeverReadsTimesOut()
{
    // The connection is completed by the listening socket, but nothing here takes it up or reads
    // from it. That is what separates this case from serverDown, where connecting itself fails and
    // the kind is Transport.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    writeSettings(
        {{QStringLiteral("server/baseUrl"), QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort())},
            {QStringLiteral("server/timeoutMs"), 200}});
    auto probe = call(QStringLiteral("CallBackSaveService"));
    QTRY_VERIFY(probe->done());
    QCOMPARE(probe->faults.size(), 1);
    QCOMPARE(probe->faults[0].kind, ServiceFault::Kind::Timeout);
}

void TestHttpService::aReplyArrivesWithinItsDeadline_data()
{
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<ScriptedHttpPeer::Reply>("reply");
    QTest::addColumn<bool>("arrives"); // or the call ends as a timeout
    const QByteArray small(2000, 'x');
    // Measured in the client's own step for large replies, so that the rows stay on the right side
    // of that threshold if the constant changes.
    const QByteArray big = QByteArray(8 * PendingCall::bigReplyStep, 'x');
    // Every byte is progress, so the network layer's own timeout never comes: only the
    // call's deadline ends it, and the busy display with it.
    QTest::newRow("a small reply, a byte now and then")
        << 300 << ScriptedHttpPeer::Reply::text(QString::fromLatin1(small)).trickled(1, 50) << false;
    // A large announced length earns more time, not unlimited time.
    QTest::newRow("a large reply, a byte now and then")
        << 300
        << ScriptedHttpPeer::Reply::raw(200, "text/plain", QByteArray(3 * PendingCall::bigReplyStep, 'x'))
               .trickled(1, 50)
        << false;
    // Longer than one timeout in all, never a timeout without progress: it is let in.
    QTest::newRow("a large reply on a slow link")
        << 1500
        << ScriptedHttpPeer::Reply::raw(200, "text/plain", big).trickled(PendingCall::bigReplyStep, 400)
        << true;
}

void TestHttpService::aReplyArrivesWithinItsDeadline()
{
    QFETCH(int, timeoutMs);
    QFETCH(ScriptedHttpPeer::Reply, reply);
    QFETCH(bool, arrives);
    writeSettings({{QStringLiteral("server/timeoutMs"), timeoutMs}});
    m_peer->enqueue(QStringLiteral("loadAllGroupCompaniesService"), reply);
    auto probe = call(QStringLiteral("loadAllGroupCompaniesService"));
    // The default wait of five seconds is too tight here, since the deadline of a large reply is
    // longer than the timeout in the settings.
    QTRY_VERIFY_WITH_TIMEOUT(probe->done(), 40000);
    if (arrives) {
        QCOMPARE(probe->faults.size(), 0);
        QCOMPARE(probe->results.size(), 1);
        // The length is enough to show that no piece was lost: the body is all ASCII, so one byte
        // gives one character.
        QCOMPARE(probe->results[0].result.text().size(), reply.body.size());
    } else {
        QCOMPARE(probe->results.size(), 0);
        QCOMPARE(probe->faults.size(), 1);
        QCOMPARE(probe->faults[0].kind, ServiceFault::Kind::Timeout);
    }
}

void TestHttpService::httpsTrustsTheAuthoritiesItIsGiven_data()
{
    QTest::addColumn<bool>("named");
    QTest::newRow("its certificate named in the settings") << true;
    // Told apart from a lost connection: the network is fine, the certificate is not.
    QTest::newRow("a certificate nobody vouches for") << false;
}

void TestHttpService::httpsTrustsTheAuthoritiesItIsGiven()
{
    QFETCH(bool, named);
    TlsHttpPeer server;
    QVERIFY(server.listen());
    // Sends the client to the TLS peer. The entry for the certificate file is added only in the
    // named row, so the two rows differ in that setting alone.
    QMap<QString, QVariant> settings{{QStringLiteral("server/baseUrl"), server.baseUrl()}};
    if (named) {
        const QString file = m_dir.filePath(QStringLiteral("authorities.pem"));
        QVERIFY(TlsHttpPeer::writeCertificate(file));
        settings.insert(QStringLiteral("server/caCertificates"), file);
    }
    writeSettings(settings);
    auto probe = call(QStringLiteral("countryList"));
    QTRY_VERIFY(probe->done());
    if (named) {
        QCOMPARE(probe->results.size(), 1);
        QCOMPARE(probe->results[0].result.text(), QStringLiteral("ok"));
        QCOMPARE(server.requestCount(), 1);
    } else {
        QCOMPARE(probe->faults.size(), 1);
        QCOMPARE(probe->faults[0].kind, ServiceFault::Kind::Untrusted);
        // The handshake fails before anything is sent, so the server must not have seen a request,
        // and with it the user's data, at all.
        QCOMPARE(server.requestCount(), 0);
    }
}

// Services that add a record must not be repeated by the network layer. An edit or a load can be,
// because doing it twice leaves the same state as doing it once.
void TestHttpService::aRequestThatAddsARecordIsSentOnce_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<bool>("once");
    QTest::newRow("a new contact") << QStringLiteral("employeeSaveService") << true;
    QTest::newRow("a new callback") << QStringLiteral("CallBackSaveService") << true;
    QTest::newRow("a call's outcome and its follow-up") << QStringLiteral("FeedbackService") << true;
    QTest::newRow("a new group") << QStringLiteral("CreateCompanyGroup") << true;
    QTest::newRow("an edit") << QStringLiteral("employeeEditService") << false;
    QTest::newRow("a load") << QStringLiteral("loadAllGroupUsersService") << false;
}

// The connection closes after the request, unanswered: the server may have stored it. A
// request that adds a record is then not sent again behind the user's back.
void TestHttpService::aRequestThatAddsARecordIsSentOnce()
{
    QFETCH(QString, service);
    QFETCH(bool, once);
    m_peer->enqueue(service, ScriptedHttpPeer::Reply::drop());
    // Only a repeated request can reach this second reply. So a result means that the request was
    // sent again, and a Transport fault that it wasn't.
    m_peer->enqueue(service, ScriptedHttpPeer::Reply::text(QStringLiteral("Saved sucessfully")));
    QUrlQuery params;
    HTTPService::addParameter(params, QStringLiteral("NAME"), QStringLiteral("Åsa & Bo +1 %41"));
    auto probe = call(service, params);
    QTRY_VERIFY(probe->done());
    // The whole body went out, read once or not.
    QCOMPARE(m_peer->requests().first().value(QStringLiteral("NAME")), QStringLiteral("Åsa & Bo +1 %41"));
    if (once) {
        QCOMPARE(probe->faults.size(), 1);
        QCOMPARE(probe->faults[0].kind, ServiceFault::Kind::Transport);
        QCOMPARE(m_peer->requestsFor(service).size(), 1);
    } else {
        QCOMPARE(probe->results.size(), 1);
        QCOMPARE(m_peer->requestsFor(service).size(), 2);
    }
}

void TestHttpService::anAddSentAgainKeepsItsKeyUntilAnswered_data()
{
    QTest::addColumn<QString>("service");
    // The reply to the first request decides whether the submission counts as answered. A dropped
    // connection or a 500 leaves the outcome open and keeps the key, while a plain text reply,
    // even a refusal, settles it.
    QTest::addColumn<ScriptedHttpPeer::Reply>("first");
    // The second request's content: "same", "stamped anew" (its moments alone differ) or "changed".
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("sameKey");
    const QString product = QStringLiteral("productSaveService");
    const auto saved = ScriptedHttpPeer::Reply::text(QStringLiteral("Saved sucessfully"));
    QTest::newRow("lost answer, sent again") << product << ScriptedHttpPeer::Reply::drop() << "same" << true;
    QTest::newRow("lost answer, stamped anew")
        << product << ScriptedHttpPeer::Reply::drop() << "stamped anew" << true;
    QTest::newRow("server failure, sent again")
        << product
        << ScriptedHttpPeer::Reply::text(QStringLiteral("The server could not complete the request."), 500)
        << "same" << true;
    QTest::newRow("lost answer, then other content")
        << product << ScriptedHttpPeer::Reply::drop() << "changed" << false;
    QTest::newRow("answered, the same again: another record") << product << saved << "same" << false;
    // Sent without an error status, so this refusal is an answer like any other. The next attempt
    // gets a new key although its content is the same.
    QTest::newRow("refused, sent again")
        << product << ScriptedHttpPeer::Reply::text(QStringLiteral("Please enter the product name."))
        << "same" << false;
    QTest::newRow("a follow-up, lost answer, stamped anew")
        << QStringLiteral("FeedbackService") << ScriptedHttpPeer::Reply::drop() << "stamped anew" << true;
}

// The user's second tap after a failure is the same submission, so the server can answer it
// with the first one's outcome; once an answer came, the same form is a new record.
void TestHttpService::anAddSentAgainKeepsItsKeyUntilAnswered()
{
    QFETCH(QString, service);
    QFETCH(ScriptedHttpPeer::Reply, first);
    QFETCH(QString, second);
    QFETCH(bool, sameKey);
    m_peer->enqueue(service, first);
    // Answers requests for which nothing is queued, here the second one. It would also answer a
    // repeat by the network layer, which would then show up as a third request in the count below.
    m_peer->setFallback(ScriptedHttpPeer::Reply::text(QStringLiteral("Saved sucessfully")));
    // Names the fields that hold a time of sending. They are left out when two submissions are
    // compared: 9:0:0 and 9:0:7 with the same NAME are one submission, while Solar and Solar X are
    // two.
    const QStringList moments{QStringLiteral("CREATED_ON")};
    const auto form = [](const QString &name, const QString &createdOn) {
        QUrlQuery params;
        HTTPService::addParameter(params, QStringLiteral("NAME"), name);
        HTTPService::addParameter(params, QStringLiteral("CREATED_ON"), createdOn);
        return params;
    };
    HTTPService *http = VelquorServiceLocator::getInstance()->getHTTPService(service);
    auto probe = std::make_shared<Probe>();
    // Sent through the service directly because the list of moments has to be passed along. The
    // responder is added before control goes back to the event loop, so no reply can be handled
    // ahead of it.
    http->send(form(QStringLiteral("Solar"), QStringLiteral("2024-3-5 9:0:0")), moments)->addResponder(probe);
    QTRY_VERIFY(probe->done());
    probe = std::make_shared<Probe>();
    http->send(form(second == u"changed" ? QStringLiteral("Solar X") : QStringLiteral("Solar"),
                   second == u"stamped anew" ? QStringLiteral("2024-3-5 9:0:7")
                                             : QStringLiteral("2024-3-5 9:0:0")),
            moments)
        ->addResponder(probe);
    QTRY_VERIFY(probe->done());

    const auto requests = m_peer->requestsFor(service);
    // Exactly two: one for each send. A third would mean that the network layer had repeated the
    // dropped request by itself.
    QCOMPARE(requests.size(), 2);
    const QString key = requests[0].value(QString::fromLatin1(HTTPService::submissionKeyName));
    // Checks the form as well as the equality. Two missing keys would also be equal and would let
    // the sameKey rows pass.
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(key).hasMatch(), qPrintable(key));
    QCOMPARE(requests[1].value(QString::fromLatin1(HTTPService::submissionKeyName)) == key, sameKey);
}

void TestHttpService::pendingCallsCompleteToTheirOwnResponders()
{
    // Three calls stay below the six connections QNetworkAccessManager opens to one host in
    // parallel. With more calls than that, the rest would wait for a held one and the count of
    // held requests would never be reached.
    for (int i = 0; i < 3; ++i)
        m_peer->enqueue(QStringLiteral("loadAllGroupUsersService"), ScriptedHttpPeer::Reply::hold());
    QList<std::shared_ptr<Probe>> probes;
    // Weak references don't keep the probes alive, so they can tell later whether anything else
    // still does.
    QList<std::weak_ptr<Probe>> watch;
    for (int i = 0; i < 3; ++i) {
        QUrlQuery q;
        HTTPService::addParameter(q, QStringLiteral("GROUP_ID"), QString::number(i));
        probes << call(QStringLiteral("loadAllGroupUsersService"), q);
        watch << probes.last();
    }
    QTRY_COMPARE(m_peer->heldRequests().size(), 3);
    // Answer in reverse order; each answer names the request it belongs to.
    const QList<int> held = m_peer->heldRequests();
    for (qsizetype i = held.size() - 1; i >= 0; --i) {
        // The requests may arrive in another order than they were sent, so the group is read from
        // the request itself and not taken from i. Each request in this test is held, so position
        // i means the same request in both lists.
        const QString group = m_peer->requests()[i].value(QStringLiteral("GROUP_ID"));
        m_peer->answerHeld(held[i], ScriptedHttpPeer::Reply::text(QStringLiteral("for ") + group));
    }
    for (int i = 0; i < 3; ++i) {
        QTRY_VERIFY(probes[i]->done());
        QCOMPARE(probes[i]->results.size(), 1);
        QCOMPARE(probes[i]->results[0].result.text(), QStringLiteral("for %1").arg(i));
    }
    // The calls let go of their responders once they have run.
    probes.clear();
    for (const auto &w : watch)
        QVERIFY(w.expired());
}

void TestHttpService::sessionCookieIsKeptUntilSignOut()
{
    m_peer->enqueue(QStringLiteral("loginService"),
        ScriptedHttpPeer::Reply::xml("<login><ID>1</ID></login>")
            .withHeader("Set-Cookie", "velquor_session=abc123; HttpOnly; SameSite=Strict; Path=/velquor"));
    // Covers the three later requests, including the logout, for which no reply is queued.
    m_peer->setFallback(ScriptedHttpPeer::Reply::text(QStringLiteral("ok")));
    auto login = call(QStringLiteral("loginService"));
    QTRY_VERIFY(login->done());
    QCOMPARE(m_peer->requests()[0].header("cookie"), QByteArray());

    auto next = call(QStringLiteral("GroupMasterService"));
    QTRY_VERIFY(next->done());
    // Only the name and value go back to the server, not the attributes. The cookie's path
    // /velquor covers each service's address.
    QCOMPARE(m_peer->requests()[1].header("cookie"), QByteArray("velquor_session=abc123"));

    // Signing out tells the server with the session's cookie, without waiting for its answer,
    // and forgets the cookie at once.
    VelquorUtility::logout();
    auto after = call(QStringLiteral("GroupMasterService"));
    QTRY_VERIFY(after->done());
    // Waits for the count, because the logout isn't tied to a probe and may still be on its way
    // when the last call is done.
    QTRY_COMPARE(m_peer->requests().size(), 4);
    QCOMPARE(m_peer->requests()[2].service, QStringLiteral("logoutService"));
    QCOMPARE(m_peer->requests()[2].header("cookie"), QByteArray("velquor_session=abc123"));
    QCOMPARE(m_peer->requests()[3].service, QStringLiteral("GroupMasterService"));
    QCOMPARE(m_peer->requests()[3].header("cookie"), QByteArray());
}

void TestHttpService::replyLimitsComeFromTheSettings_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QByteArray>("body");
    // Six elements nested in each other, against a limit of 4.
    QTest::newRow("depth") << QStringLiteral("server/maxReplyDepth") << 4
                           << QByteArray("<a><b><c><d><e><f>x</f></e></d></c></b></a>");
    QByteArray many = "<a>";
    for (int i = 0; i < 30; ++i)
        many += "<b>" + QByteArray::number(i) + "</b>";
    // Thirty b elements and the a around them make 31, against a limit of 20. The nesting is only
    // two deep, so the depth limit plays no part.
    QTest::newRow("elements") << QStringLiteral("server/maxReplyElements") << 20 << many + "</a>";
}

void TestHttpService::replyLimitsComeFromTheSettings()
{
    QFETCH(QString, key);
    QFETCH(int, limit);
    QFETCH(QByteArray, body);
    // Within the built-in limits the reply is read ...
    m_peer->enqueue(QStringLiteral("loginService"), ScriptedHttpPeer::Reply::xml(body));
    auto plain = call(QStringLiteral("loginService"));
    QTRY_VERIFY(plain->done());
    QCOMPARE(plain->results.size(), 1);
    // ... and past a lower limit the settings give, it is refused.
    writeSettings({{key, limit}});
    m_peer->enqueue(QStringLiteral("loginService"), ScriptedHttpPeer::Reply::xml(body));
    auto limited = call(QStringLiteral("loginService"));
    QTRY_VERIFY(limited->done());
    QCOMPARE(limited->results.size(), 0);
    QCOMPARE(limited->faults.size(), 1);
    QCOMPARE(limited->faults[0].kind, ServiceFault::Kind::Unreadable);
}

namespace {
// Callbacks as a report carries them, to about `bytes` bytes.
QByteArray callbacksOf(int bytes)
{
    QByteArray xml = "<CallBacks>";
    for (int i = 0; xml.size() < bytes; ++i)
        xml += "<CALLBACK><CALLBACK_DETAILS_ID>" + QByteArray::number(i)
            + "</CALLBACK_DETAILS_ID></CALLBACK>";
    return xml + "</CallBacks>";
}
} // namespace

// A report covers every callback of a team over any range and is counted, not kept: a large
// group's report is several times the size of the lists the byte limit is meant for, and used
// to fail as a connection failure. Its own limit is larger; the count of elements it may hold
// stays what the general limit allows, so a reply of empty elements still costs no more.
void TestHttpService::aReportMayBeLargerThanAList_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<QByteArray>("body");
    // The int value of the expected ServiceFault::Kind. A negative number marks the row whose
    // reply is read.
    QTest::addColumn<int>("fault"); // -1: read
    const QByteArray threeTimes = callbacksOf(3000);
    QTest::newRow("a list three times the limit")
        << QStringLiteral("myCallBacksService") << threeTimes << int(ServiceFault::Kind::TooLarge);
    QTest::newRow("a report three times the limit")
        << QStringLiteral("CallBacksReportService") << threeTimes << -1;
    QTest::newRow("a report five times the limit")
        << QStringLiteral("CallBacksReportService") << callbacksOf(5000) << int(ServiceFault::Kind::TooLarge);
    // The 301 elements take only 1207 bytes, less than the report of three times the limit that is
    // read. So the size can't be what stops it, and the fault must be Unreadable and not TooLarge.
    QByteArray empty = "<a>";
    for (int i = 0; i < 300; ++i)
        empty += "<b/>";
    QTest::newRow("a report of more elements than the limit allows")
        << QStringLiteral("CallBacksReportService") << empty + "</a>" << int(ServiceFault::Kind::Unreadable);
}

void TestHttpService::aReportMayBeLargerThanAList()
{
    QFETCH(QString, service);
    QFETCH(QByteArray, body);
    QFETCH(int, fault);
    // Sets the general byte limit only. The larger limit for reports and the number of elements
    // allowed both have to follow from it: 93 elements in 3049 bytes pass, 301 elements don't.
    writeSettings({{QStringLiteral("server/maxReplyBytes"), 1000}});
    m_peer->enqueue(service, ScriptedHttpPeer::Reply::xml(body));
    m_peer->enqueue(service, ScriptedHttpPeer::Reply::xml(body));
    auto probe = call(service);
    QTRY_VERIFY(probe->done());
    if (fault < 0) {
        QCOMPARE(probe->faults.size(), 0);
        QCOMPARE(probe->results.size(), 1);
        // The body holds 46 callbacks, so more than 40 shows that the report was read to its end
        // and not cut at the general limit, which would leave about 15.
        QVERIFY(probe->results[0].result[u"CallBacks"][u"CALLBACK"].items().size() > 40);
        return;
    }
    QCOMPARE(probe->results.size(), 0);
    QCOMPARE(probe->faults.size(), 1);
    QCOMPARE(int(probe->faults[0].kind), fault);
}

// Starts a QCoreApplication without any GUI, so the tests run on a machine with no display. The
// moc file is included below because the class with Q_OBJECT is declared in this source and not in
// a header.
QTEST_GUILESS_MAIN(TestHttpService)
#include "tst_httpservice.moc"
