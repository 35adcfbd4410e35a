/*
 * Checks one real deployment end to end: three server instances on one PostgreSQL cluster, with
 * nginx serving TLS in front. Requests take two routes. Those of the client library go through
 * call(), which hands back a Probe that is filled once the event loop delivers the answer; raw
 * ones use the cluster's post and get, through nginx or straight to a numbered instance. The tests
 * share the cluster, its database and the process-wide service locator, so their order matters:
 * the log test counts requests of earlier tests, and the instance killed near the end stays dead.
 */
#include "DeployCluster.h"

#include "services/ClientSettings.h"
#include "services/HTTPService.h"
#include "services/PendingCall.h"
#include "services/VelquorServiceLocator.h"

#include <QNetworkCookieJar>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Keeps the outcome of one call until a test looks at it. Both members start empty, and done()
// turns true when either callback has stored its argument.
struct Probe : Responder
{
    std::optional<ServiceReply> reply;
    std::optional<ServiceFault> failure;
    void result(const ServiceReply &r) override { reply = r; }
    void fault(const ServiceFault &f) override { failure = f; }
    bool done() const { return reply || failure; }
    // A fault gives an empty string, so comparing with an expected answer text treats it as a
    // mismatch without a separate check.
    QString text() const { return reply ? reply->result.text() : QString(); }
};

// Returns without waiting for the answer. The caller has to keep the event loop running, with
// qWaitFor, QTRY_ macros or processEvents, until done() is true.
std::shared_ptr<Probe> call(const QString &service, const QList<std::pair<QString, QString>> &fields = {})
{
    QUrlQuery query;
    for (const auto &[key, value] : fields)
        HTTPService::addParameter(query, key, value);
    auto probe = std::make_shared<Probe>();
    VelquorServiceLocator::getInstance()->getHTTPService(service)->send(query)->addResponder(probe);
    return probe;
}

const QString lena = QStringLiteral("lena"), lenaPassword = QStringLiteral("demo-member-1184");
// Compared letter for letter with the server's answer, so a change of wording there has to be made
// here too.
const QString held
    = QStringLiteral("Too many failed sign-ins for this user ID. Please wait a few minutes and try again.");

} // namespace

class DeployTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void clientLibraryWorksOverHttpsWithTheConfiguredAuthority_data();
    void clientLibraryWorksOverHttpsWithTheConfiguredAuthority();
    void aSessionIsHonouredByEveryInstance();
    void signInThrottleHoldsAcrossInstances();
    void theFrontLimitsPublicOperationsAndBodies();
    void theRequestLogNamesOperationAndUserButNoSecret();
    void killingAnInstanceUnderLoadLosesNoAcknowledgedWrite();
    void postgresRestartUnderLoadLosesNoAcknowledgedWrite();

private:
    void useClientSettings(bool withAuthority);
    // Lena signs in through the client library with the authority configured.
    bool signInThroughClient();
    // Saves callbacks through the client library with a few in flight; calls `midway` once after
    // `midwayAfter` have been answered. Returns the markers of the saves that were acknowledged.
    QStringList saveUnderLoad(const QString &prefix, int count, int midwayAfter,
        const std::function<void()> &midway, int *failures);
    QStringList storedMarkers(const QString &prefix);

    // Stays null until initTestCase has found the tools the deployment needs.
    std::unique_ptr<DeployCluster> m_cluster;
    QTemporaryDir m_settings;
    qint64 m_lenaId = 0;
    // An employee of Lena's group, whichever the query returns first; saveUnderLoad sends it with
    // each save.
    qint64 m_employeeId = 0;
};

// Failing or skipping here keeps Qt Test from running the test functions, so they can take a
// complete cluster and both ids for granted.
void DeployTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    const QString missing = DeployCluster::missingTools();
    if (!missing.isEmpty()) {
        // Any non-zero number in this variable turns missing tools into a failure. Unset or not a
        // number reads as 0, and the test is skipped instead.
        if (qEnvironmentVariableIntValue("VELQUOR_REQUIRE_POSTGRES"))
            QFAIL(qPrintable(missing));
        QSKIP(qPrintable(QStringLiteral("deployment test skipped, ") + missing));
    }
    m_cluster = std::make_unique<DeployCluster>();
    QString error;
    // The order follows the dependencies: the instances need the database, and nginx needs both
    // the certificates and the instances it is to stand in front of.
    QVERIFY2(m_cluster->startPostgres(&error), qPrintable(error));
    QVERIFY2(m_cluster->makeCertificates(&error), qPrintable(error));
    for (int i = 0; i < 3; ++i)
        QVERIFY2(m_cluster->startInstance(&error), qPrintable(error));
    QVERIFY2(m_cluster->startNginx(&error), qPrintable(error));

    const auto rows
        = m_cluster->query(QStringLiteral("SELECT u.id, e.id FROM users u JOIN employees e ON "
                                          "e.group_id = u.group_id WHERE u.user_name_key = 'lena' LIMIT 1"));
    // Stops before rows[0] is read when the seeded data has no lena or her group has no employees.
    QCOMPARE(rows.size(), 1);
    m_lenaId = rows[0][0].toLongLong();
    m_employeeId = rows[0][1].toLongLong();
}

void DeployTest::cleanupTestCase()
{
    m_cluster.reset();
}

void DeployTest::useClientSettings(bool withAuthority)
{
    const QString path = m_settings.filePath(QStringLiteral("velquor.ini"));
    {
        // The inner scope matters: QSettings writes its changes at the latest when it is
        // destroyed, so the file is complete before the client is pointed at it. The same file
        // serves each call, and clear() removes an authority left by an earlier one.
        QSettings settings(path, QSettings::IniFormat);
        settings.clear();
        settings.setValue(QStringLiteral("server/baseUrl"), m_cluster->baseUrl().toString());
        settings.setValue(QStringLiteral("server/timeoutMs"), 20000);
        if (withAuthority)
            settings.setValue(QStringLiteral("server/caCertificates"), m_cluster->caFile());
    }
    ClientSettings::setPath(path);
    VelquorServiceLocator::getInstance()->clearSession();
    VelquorServiceLocator::getInstance()->reload();
    // Each run starts its TLS sessions afresh, so an accepted handshake is not reused.
    VelquorServiceLocator::getInstance()->networkAccessManager()->clearConnectionCache();
}

bool DeployTest::signInThroughClient()
{
    useClientSettings(true);
    auto login = call(QStringLiteral("loginService"),
        {{QStringLiteral("userID"), lena}, {QStringLiteral("password"), lenaPassword}});
    // A reply alone does not mean success, since a refused sign-in also comes back with status 200
    // and a plain message. The ID in the login element is what tells them apart.
    return QTest::qWaitFor([&] { return login->done(); }, 20000) && login->reply
        && login->reply->result[u"login"].has(u"ID");
}

void DeployTest::clientLibraryWorksOverHttpsWithTheConfiguredAuthority_data()
{
    QTest::addColumn<bool>("withAuthority");
    QTest::newRow("authority from the settings") << true;
    // Verification stays on: without the authority the self-made certificate is refused.
    QTest::newRow("no authority") << false;
}

void DeployTest::clientLibraryWorksOverHttpsWithTheConfiguredAuthority()
{
    QFETCH(bool, withAuthority);
    useClientSettings(withAuthority);
    auto login = call(QStringLiteral("loginService"),
        {{QStringLiteral("userID"), lena}, {QStringLiteral("password"), lenaPassword}});
    QTRY_VERIFY_WITH_TIMEOUT(login->done(), 20000);
    if (!withAuthority) {
        QVERIFY(login->failure);
        // Told apart from a lost connection: the certificate, not the network, is why.
        QCOMPARE(login->failure->kind, ServiceFault::Kind::Untrusted);
        // The handshake fails before any HTTP answer exists, hence no status.
        QCOMPARE(login->failure->httpStatus, 0);
        return;
    }
    QVERIFY2(login->reply, login->failure ? qPrintable(login->failure->message) : "");
    QCOMPARE(login->reply->result[u"login"][u"ID"].text(), QString::number(m_lenaId));
    // The cookie came back marked Secure and the jar sends it over https.
    const auto cookies
        = VelquorServiceLocator::getInstance()->networkAccessManager()->cookieJar()->cookiesForUrl(
            m_cluster->baseUrl().resolved(QUrl(QStringLiteral("/velquor/myCallBacksService"))));
    // The path starts with a slash, so it replaces any path of the base URL. The jar then picks
    // cookies by host, path and scheme, as it would for a real request.
    QCOMPARE(cookies.size(), 1);
    QVERIFY(cookies.first().isSecure());
    QVERIFY(cookies.first().isHttpOnly());
    // Several calls, spread by nginx over the instances, all find the session.
    QList<std::shared_ptr<Probe>> lists;
    // All nine are sent before the first is awaited, so they overlap.
    for (int i = 0; i < 9; ++i)
        lists << call(QStringLiteral("myCallBacksService"));
    for (const auto &list : lists) {
        QTRY_VERIFY_WITH_TIMEOUT(list->done(), 20000);
        QVERIFY2(list->reply, list->failure ? qPrintable(list->failure->message) : "");
        QCOMPARE(list->reply->httpStatus, 200);
    }
}

void DeployTest::aSessionIsHonouredByEveryInstance()
{
    const QByteArray token = m_cluster->signIn(lena, lenaPassword);
    QVERIFY(!token.isEmpty());
    for (int i = 0; i < m_cluster->instanceCount(); ++i) {
        // Skips nginx, so each instance in turn has to recognise a token that was issued through
        // the front.
        const auto reply = m_cluster->post(QStringLiteral("myCallBacksService"), {}, token, i);
        QCOMPARE(reply.status, 200);
        QVERIFY2(reply.body.contains("<CallBacks"), reply.body.left(200).constData());
    }
    // A well-filled token that no sign-in issued gets 401, which shows that the 200s above depend
    // on the session.
    const auto stranger = m_cluster->post(QStringLiteral("myCallBacksService"), {}, QByteArray(32, 'a'), 1);
    QCOMPARE(stranger.status, 401);
}

void DeployTest::signInThrottleHoldsAcrossInstances()
{
    // Failures land on different instances; the pause they earn is in the database, so every
    // instance, and nginx's pick of one, holds the account back, even with the right password.
    for (int i = 0; i < 5; ++i) {
        // With three instances the five failures go to 0, 1, 2, 0 and 1, so no instance sees more
        // than two of them itself. The account is tom's; holding back lena would break the later
        // tests that sign in as her.
        const auto reply = m_cluster->post(QStringLiteral("loginService"),
            {{QStringLiteral("userID"), QStringLiteral("tom")},
                {QStringLiteral("password"), QStringLiteral("wrong")}},
            {}, i % m_cluster->instanceCount());
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.text(), QStringLiteral("Invalid User ID and Password !"));
    }
    for (int i = 0; i < m_cluster->instanceCount(); ++i) {
        const auto reply = m_cluster->post(QStringLiteral("loginService"),
            {{QStringLiteral("userID"), QStringLiteral("tom")},
                {QStringLiteral("password"), QStringLiteral("demo-member-2973")}},
            {}, i);
        QCOMPARE(reply.text(), held);
        QVERIFY(reply.cookies.isEmpty());
    }
    QVERIFY(m_cluster->signIn(QStringLiteral("tom"), QStringLiteral("demo-member-2973")).isEmpty());
}

void DeployTest::theFrontLimitsPublicOperationsAndBodies()
{
    // Countries: a burst of 20 passes, then the address is refused until it slows down.
    int passed = 0, limited = 0;
    for (int i = 0; i < 40; ++i) {
        const int status = m_cluster->post(QStringLiteral("countryList"), {}).status;
        // The comparisons add 1 or 0. More than 20 may pass, because the allowance can refill
        // while the loop runs, so the check below sets only a lower bound.
        passed += status == 200;
        limited += status == 429;
    }
    QVERIFY2(passed >= 20 && limited > 0,
        qPrintable(QStringLiteral("%1 passed, %2 limited").arg(passed).arg(limited)));
    // Rules out any third status among the 40 answers.
    QCOMPARE(passed + limited, 40);
    // The limit is the front's: an instance asked directly still answers.
    QCOMPARE(m_cluster->post(QStringLiteral("countryList"), {}, {}, 0).status, 200);

    // 1,572,864 characters, or 1.5 MiB before the field name is added. The request carries no
    // session, so 413 rather than 401 also shows that size is judged first.
    const QString big(1536 * 1024, QLatin1Char('x'));
    QCOMPARE(
        m_cluster->post(QStringLiteral("CallBackSaveService"), {{QStringLiteral("DETAILS"), big}}).status,
        413);
    // No data and no session needed for the health check, and the front publishes no other path.
    QCOMPARE(m_cluster->get(QStringLiteral("/health")).text(), QStringLiteral("ok"));
    QCOMPARE(m_cluster->get(QStringLiteral("/")).status, 404);
    QCOMPARE(m_cluster->get(QStringLiteral("/help")).status, 200);
}

void DeployTest::theRequestLogNamesOperationAndUserButNoSecret()
{
    const QByteArray token = m_cluster->signIn(lena, lenaPassword);
    QVERIFY(!token.isEmpty());
    QCOMPARE(m_cluster->post(QStringLiteral("myCallBacksService"), {}, token).status, 200);
    // Anchored at both ends, so an added, missing or reordered field fails the match. Groups 1 to
    // 4 are client, operation, status and user, with a dash for a request without a user.
    static const QRegularExpression line(
        QStringLiteral("^time=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z client=(\\S+) "
                       "operation=(\\w+) status=(\\d{3}) "
                       "duration_ms=\\d+\\.\\d{3} user=(\\d+|-)$"));
    QString all;
    for (int i = 0; i < m_cluster->instanceCount(); ++i)
        all += m_cluster->instanceLog(i);
    int signIns = 0, lists = 0;
    QString requests;
    for (const QString &text : all.split(QLatin1Char('\n'))) {
        // The demo banner of the seeding instance prints the demo passwords; request lines never.
        if (!text.startsWith(QLatin1String("time=")))
            continue;
        requests += text + QLatin1Char('\n');
        const auto match = line.match(text);
        QVERIFY2(match.hasMatch(), qPrintable(text));
        QCOMPARE(match.captured(1), QStringLiteral("127.0.0.1"));
        const bool lenaAsked = match.captured(4) == QString::number(m_lenaId);
        signIns += match.captured(2) == QLatin1String("loginService") && lenaAsked;
        lists += match.captured(2) == QLatin1String("myCallBacksService") && lenaAsked;
    }
    // Lena's sign-ins so far are one through the client library, one in the session test and one
    // here. Her lists are 9, 3 and 1 in the same tests, 13 in all. Run alone, this test would find
    // one of each.
    QVERIFY(signIns >= 2);
    QVERIFY(lists >= 10);
    // The token is searched for in the whole output, the passwords only in the request lines.
    QVERIFY(!all.contains(QString::fromLatin1(token)));
    QVERIFY(!requests.contains(lenaPassword));
    QVERIFY(!requests.contains(QStringLiteral("wrong")));
}

// Everything runs on one thread: top up to eight open saves, process events, then collect what was
// answered. Each save ends as acknowledged or failed, so the two counts add up to `count`. The
// loop has no deadline and relies on each call ending in a reply or a fault.
QStringList DeployTest::saveUnderLoad(
    const QString &prefix, int count, int midwayAfter, const std::function<void()> &midway, int *failures)
{
    QStringList acknowledged;
    QList<std::pair<QString, std::shared_ptr<Probe>>> inFlight;
    int sent = 0, answered = 0;
    *failures = 0;
    constexpr int concurrency = 8;
    while (answered < count) {
        while (sent < count && inFlight.size() < concurrency) {
            const QString marker = QStringLiteral("%1-%2").arg(prefix).arg(sent++);
            inFlight << std::pair{marker,
                call(QStringLiteral("CallBackSaveService"),
                    {{QStringLiteral("EMPLOYEE_ID"), QString::number(m_employeeId)},
                        {QStringLiteral("CALL_BACK_DATE"), QStringLiteral("2027-1-5 10:0:0")},
                        {QStringLiteral("ASSIGNED_TO"), QString::number(m_lenaId)},
                        {QStringLiteral("DETAILS"), marker}})};
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        for (auto it = inFlight.begin(); it != inFlight.end();) {
            if (!it->second->done()) {
                ++it;
                continue;
            }
            // The spelling is part of the comparison: if it differs from the server's answer, each
            // save counts as failed.
            if (it->second->text() == QLatin1String("Saved sucessfully"))
                acknowledged << it->first;
            else
                ++*failures;
            it = inFlight.erase(it);
            // Runs in the middle of the sweep, with up to seven other saves still in the list. A
            // `midwayAfter` of -1 never matches, because the count starts at 1.
            if (++answered == midwayAfter)
                midway();
        }
    }
    return acknowledged;
}

QStringList DeployTest::storedMarkers(const QString &prefix)
{
    QStringList markers;
    // The pattern is anchored at the start, so "kill-" finds "kill-0" but not "after-kill-0". Rows
    // are returned as stored, duplicates included.
    for (const auto &row :
        m_cluster->query(QStringLiteral("SELECT details FROM callbacks WHERE details LIKE ? ORDER BY id"),
            {prefix + QLatin1Char('%')}))
        markers << row[0].toString();
    return markers;
}

void DeployTest::killingAnInstanceUnderLoadLosesNoAcknowledgedWrite()
{
    QVERIFY(signInThroughClient());

    int failures = 0;
    // Nothing starts instance 1 again, so the next test asks only 0 and 2 for their health.
    const QStringList acknowledged = saveUnderLoad(
        QStringLiteral("kill"), 150, 40, [this] { m_cluster->killInstance(1); }, &failures);
    qInfo("%d saves failed when the instance died", failures);
    // Only saves in flight to the killed instance, or sent on a kept-alive connection to it, may
    // fail; nginx stops sending it more.
    QVERIFY2(failures <= 16, qPrintable(QString::number(failures)));
    QCOMPARE(acknowledged.size() + failures, 150);
    // Every acknowledged save is stored, and none of them twice (nginx never resent a save the
    // dead instance had received).
    QStringList stored = storedMarkers(QStringLiteral("kill-"));
    // Checked in one direction only: a save may be stored although its answer was lost, so extra
    // markers are no error.
    for (const QString &marker : acknowledged)
        QVERIFY2(stored.contains(marker), qPrintable(marker));
    // The set drops repeats, so equal sizes mean that no marker was stored twice, acknowledged or
    // not.
    QCOMPARE(QSet<QString>(stored.cbegin(), stored.cend()).size(), stored.size());

    // The client keeps working through the others.
    const QStringList after = saveUnderLoad(
        QStringLiteral("after-kill"), 20, -1, [] {}, &failures);
    QCOMPARE(failures, 0);
    QCOMPARE(after.size(), 20);
}

void DeployTest::postgresRestartUnderLoadLosesNoAcknowledgedWrite()
{
    QVERIFY(signInThroughClient());

    int failures = 0;
    QString error;
    const QStringList acknowledged = saveUnderLoad(
        QStringLiteral("pgdown"), 60, 20, [this] { m_cluster->killPostgres(); }, &failures);
    // With the database gone the instances answer 500 and say so in their health.
    QVERIFY(failures > 0);
    QCOMPARE(m_cluster->get(QStringLiteral("/health"), 0).status, 503);

    // PostgreSQL was killed without a shutdown checkpoint, so it recovers from its write-ahead log
    // here. The acknowledged saves have to survive that.
    QVERIFY2(m_cluster->startPostgres(&error), qPrintable(error));
    // The instances recover without a restart.
    for (int i : {0, 2})
        QTRY_COMPARE_WITH_TIMEOUT(m_cluster->get(QStringLiteral("/health"), i).status, 200, 20000);
    // There is no new sign-in, so zero failures also shows that the session outlived the database
    // restart.
    const QStringList after = saveUnderLoad(
        QStringLiteral("pgback"), 20, -1, [] {}, &failures);
    QCOMPARE(failures, 0);
    QCOMPARE(after.size(), 20);

    const QStringList stored = storedMarkers(QStringLiteral("pgdown-"));
    for (const QString &marker : acknowledged)
        QVERIFY2(stored.contains(marker), qPrintable(marker));
}

QTEST_MAIN(DeployTest)
#include "tst_deploy.moc"
