// The schema's version and upgrade, the demo seed, and the date texts the server accepts.
#include "ServerFixture.h"

#include "Database.h"
#include "DemoSeed.h"
#include "OperationError.h"
#include "Schema.h"
#include "VelquorServer.h"
#include "WireDate.h"
#include "toolkit/core/Clock.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QUrlQuery>

#include <future>
#include <thread>

namespace {

// A second server on the same database, on a thread of its own: another instance of a
// deployment that runs several behind one proxy.
class SecondInstance : public QThread
{
public:
    // The config is taken by value and moved in, so the new thread reads a copy of its own.
    // Constructing starts nothing: start() has to be called before port().
    explicit SecondInstance(ServerConfig config) : m_config(std::move(config)) { }
    // quit() ends the event loop that run() entered and wait() blocks until run() has returned.
    // The server on run()'s stack is therefore destroyed on its own thread, while m_config and
    // m_port still exist.
    ~SecondInstance() override
    {
        quit();
        wait();
    }
    // Blocks until run() has reported the result of the server's start, and forever if the thread
    // was never started. Call it once per object: a promise hands out its future a single time,
    // and a second get_future() throws.
    quint16 port() { return m_port.get_future().get(); }

protected:
    void run() override
    {
        // Built here and not as a member, because members of a QThread are created on the thread
        // that makes the object. Only what run() creates belongs to the new thread, whose event
        // loop exec() then turns.
        VelquorServer server(m_config);
        // Set before exec(), which does not return until quit(). A failed start passes its 0 on as
        // well, so the caller of port() gets an answer instead of hanging.
        m_port.set_value(server.start());
        exec();
    }

private:
    ServerConfig m_config;
    std::promise<quint16> m_port;
};

// Returns once another PostgreSQL connection waits for one of `db`'s locks (or after 20 s).
void waitTillAnotherWaitsFor(Database &db)
{
    // 2000 tries with a pause of 10 ms make the 20 s. Running out of tries is not reported: the
    // caller simply goes on, and its own checks have to show the difference.
    for (int tries = 0; tries < 2000; ++tries) {
        // pg_backend_pid() is the connection the query runs on, and pg_blocking_pids(pid) lists
        // the sessions another one waits for. The query must therefore go over the very connection
        // that holds the locks; over any other it would count that one's waiters.
        QSqlQuery waiting = db.run(
            "SELECT COUNT(*) FROM pg_stat_activity WHERE pg_backend_pid() = ANY(pg_blocking_pids(pid))");
        if (waiting.next() && waiting.value(0).toInt() > 0)
            return;
        QThread::msleep(10);
    }
}

// The same form posted at once to each of `ports`, over connections of their own; the texts
// of the answers, in the order of the ports (empty for one that did not come within 20 s).
QStringList postAtOnce(QNetworkAccessManager &network, const QList<quint16> &ports, const QString &service,
    const QList<std::pair<QString, QString>> &fields, const QByteArray &session)
{
    QUrlQuery form;
    for (const auto &[key, value] : fields)
        form.addQueryItem(key, value);
    QList<QNetworkReply *> replies;
    for (const quint16 port : ports) {
        QNetworkRequest request(
            QUrl(QStringLiteral("http://127.0.0.1:%1/velquor/%2").arg(port).arg(service)));
        request.setRawHeader("X-Velquor-Client", "test");
        request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
        if (!session.isEmpty())
            request.setRawHeader("Cookie", "velquor_session=" + session);
        replies.append(network.post(request, form.toString(QUrl::FullyEncoded).toUtf8()));
    }
    QStringList texts;
    for (QNetworkReply *reply : replies) {
        if (!reply->isFinished())
            QSignalSpy(reply, &QNetworkReply::finished).wait(20000);
        texts.append(QString::fromUtf8(reply->readAll()));
        reply->deleteLater();
    }
    return texts;
}

// The operations that add a record, for the tests of their submission key.
enum class Add { Product, Contact, Company, User, Callback, FollowUp, Registration };

void addRows()
{
    QTest::addColumn<Add>("add");
    // How many records two requests without a key store: the operations that refuse a second
    // of the same (a taken name, an outcome already recorded) store one.
    QTest::addColumn<int>("storedWithoutKey");
    QTest::addColumn<QString>("outcome");
    const QString saved = QStringLiteral("Saved sucessfully");
    QTest::newRow("product") << Add::Product << 2 << saved;
    QTest::newRow("contact") << Add::Contact << 2 << saved;
    QTest::newRow("company") << Add::Company << 2 << saved;
    QTest::newRow("user") << Add::User << 1 << saved;
    QTest::newRow("callback") << Add::Callback << 2 << saved;
    QTest::newRow("follow-up") << Add::FollowUp << 1 << QStringLiteral("Updated sucessfully");
    QTest::newRow("registration") << Add::Registration << 1 << saved;
}

const QString submissionKey = QStringLiteral("SUBMISSION_KEY");

} // namespace

Q_DECLARE_METATYPE(Add)

class ServerStorage : public QObject
{
    Q_OBJECT

    ServerFixture f;

    qint64 count(const QString &sql) { return f.count(sql); }

    // Another instance on the fixture's database, started.
    std::unique_ptr<SecondInstance> secondInstance()
    {
        ServerConfig config;
        config.databaseUrl = f.databaseUrl();
        config.outboxDir = f.outbox();
        auto second = std::make_unique<SecondInstance>(config);
        second->start();
        return second;
    }

    // One add's request in group A or B, the record it stores named `tag`.
    struct AddRequest
    {
        QString service;
        ServerFixture::Fields fields;
        QByteArray session;
        QString stored; // counts the records named `tag`
    };
    AddRequest addRequest(Add add, const ServerFixture::Seed &seed, bool groupB, const QString &tag)
    {
        const auto n = [](qint64 v) { return QString::number(v); };
        const qint64 group = groupB ? seed.groupB : seed.groupA;
        const QByteArray admin = f.sessionFor(groupB ? seed.adminB : seed.adminA);
        const QByteArray member = groupB ? admin : f.sessionFor(seed.memberA);
        const qint64 employee = groupB ? seed.employeeB : seed.employeeA;
        const QString named = QStringLiteral("'%1'").arg(tag);
        switch (add) {
        case Add::Product:
            return {"productSaveService", {{"GROUP_ID", n(group)}, {"PRODUCT_NAME", tag}}, admin,
                "SELECT COUNT(*) FROM products WHERE product_name = " + named};
        case Add::Contact:
            return {"employeeSaveService",
                {{"COMPANY_ID", n(groupB ? seed.companyB : seed.companyA)}, {"NAME", tag}}, member,
                "SELECT COUNT(*) FROM employees WHERE name = " + named};
        case Add::Company:
            return {"companySaveService", {{"GROUP_ID", n(group)}, {"COMPANY_NAME", tag}}, admin,
                "SELECT COUNT(*) FROM companies WHERE company_name = " + named};
        case Add::User:
            return {"UserSaveService",
                // User names are unique across groups.
                {{"GROUP_ID", n(group)}, {"NAME", tag},
                    {"USER_NAME", tag + (groupB ? "-b" : "") + "@example.com"}, {"ROLE", "TEAM MEMBER"},
                    {"PASSWORD", ServerFixture::password()}},
                admin, "SELECT COUNT(*) FROM users WHERE name = " + named};
        case Add::Callback:
            return {"CallBackSaveService",
                {{"EMPLOYEE_ID", n(employee)}, {"CALL_BACK_DATE", "2024-3-9 9:0:0"}, {"DETAILS", tag}},
                member, "SELECT COUNT(*) FROM callbacks WHERE details = " + named};
        case Add::FollowUp: {
            // An open callback of its own to record the outcome of.
            QSqlQuery added = f.database().run(
                "INSERT INTO callbacks (group_id, employee_id, callback_date, assigned_to) VALUES "
                "(?, ?, '2024-03-05 09:00:00', ?) RETURNING id",
                {group, employee, groupB ? seed.adminB : seed.memberA});
            added.next();
            const QString callback = added.value(0).toString();
            added.finish();
            return {"FeedbackService",
                {{"FEEDBACK_ID", callback}, {"FEEDBACK_ACTION", "Call Rescheduled"},
                    {"FEEDBACK_COMMENTS", "again"}, {"EMPLOYEE_ID", n(employee)},
                    {"CALL_BACK_DATE", "2024-3-9 9:0:0"}, {"DETAILS", tag}},
                member, "SELECT COUNT(*) FROM callbacks WHERE details = " + named};
        }
        case Add::Registration:
            return {"CreateCompanyGroup",
                {{"GROUP_NAME", tag}, {"COMPANY", "C"}, {"GROUP_OWNER", "O"},
                    {"PRIMARY_EMAIL", tag + "@example.com"}},
                {}, "SELECT COUNT(*) FROM company_groups WHERE group_name = " + named};
        }
        return {};
    }
    ServerFixture::Reply post(const AddRequest &request, const QString &key)
    {
        ServerFixture::Fields fields = request.fields;
        if (!key.isNull())
            fields.append({submissionKey, key});
        return f.post(request.service, fields, request.session);
    }

private Q_SLOTS:
    // Qt Test calls this after every test function and data row, also after a failed or skipped
    // one, where the rest of the body is not reached. It therefore also runs when nothing was
    // started, as after the date tests.
    void cleanup() { f.stop(); }

    void schemaCarriesItsVersionAndSurvivesARestart()
    {
        VELQUOR_START(f);
        QCOMPARE(Schema::version(f.database()), Schema::currentVersion);
        const auto seed = f.seed();
        QString why;
        QCOMPARE(f.restart(&why), ServerFixture::Outcome::Started);
        // Opening again upgrades nothing and loses nothing.
        QCOMPARE(count("SELECT COUNT(*) FROM schema_version"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM callbacks"), 2);
        // Signing in shows that the account and its password hash are still usable after the
        // restart, which a row count cannot show.
        QVERIFY(!f.signIn("memberA", ServerFixture::password()).isEmpty());
        Q_UNUSED(seed);
    }

    void storageIsDurableAndKeepsReferencesWhole()
    {
        VELQUOR_START(f);
        if (f.database().kind() == Database::Kind::Sqlite) {
            auto pragma = [&](const char *name) {
                QSqlQuery q = f.database().run(QStringLiteral("PRAGMA %1").arg(QLatin1String(name)));
                q.next();
                return q.value(0).toString();
            };
            // The journal mode is kept in the database file, but synchronous and foreign_keys
            // belong to a connection. They are therefore asked over the fixture's database object
            // and not over a newly opened one.
            QCOMPARE(pragma("journal_mode"), QString("wal"));
            QCOMPARE(pragma("synchronous"), QString("2")); // FULL
            QCOMPARE(pragma("foreign_keys"), QString("1"));
        }
        // A callback for a contact that does not exist is refused by the storage itself.
        const auto seed = f.seed();
        // The expected message has to be announced before the statement runs. It is a check too:
        // Qt Test fails the test if no such warning comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("SQL failed"));
        bool refused = false;
        try {
            f.database().run("INSERT INTO callbacks (group_id, employee_id, callback_date) VALUES "
                             "(?, 999999, '2024-03-05 09:00:00')",
                {seed.groupA});
        } catch (const OperationError &) {
            // run() reports a failed statement by throwing, so the flag is set only if the storage
            // refused the row. The count below then shows that just the two seeded callbacks are
            // there.
            refused = true;
        }
        QVERIFY(refused);
        QCOMPARE(count("SELECT COUNT(*) FROM callbacks"), 2);
    }

    void refusesADatabaseNewerThanItself()
    {
        VELQUOR_START(f);
        f.database().run("UPDATE schema_version SET version = 99");
        ServerConfig config;
        config.databaseUrl = f.databaseUrl();
        config.outboxDir = f.outbox();
        VelquorServer second(config);
        QString error;
        // A server that cannot start returns port 0 and puts the reason into error. Only the
        // beginning of the message is compared.
        QCOMPARE(second.start(&error), quint16(0));
        QVERIFY2(error.startsWith("Cannot create or upgrade the schema of"), qPrintable(error));
        // Without this the 99 would stay in the database for whatever opens it next.
        f.database().run("UPDATE schema_version SET version = 1");
    }

    void postgresRestartIsSurvived()
    {
        // The environment is asked, not the database's kind, so the test can be skipped before a
        // server is started.
        if (qEnvironmentVariable("VELQUOR_TEST_BACKEND") != QLatin1String("postgres"))
            QSKIP("PostgreSQL only: SQLite has no connection to lose");
        VELQUOR_START(f);
        f.seed();
        const QByteArray admin = f.sessionFor(1);
        QCOMPARE(f.post("loadAllGroupUsersService", {{"GROUP_ID", "1"}}, admin).status, 200);
        // End the server's own connections from another one, as a database restart would: the
        // one of its statements and the one it looks sessions up on.
        QSqlQuery pid = f.database().run("SELECT pg_backend_pid()");
        QVERIFY(pid.next());
        const qint64 backend = pid.value(0).toLongLong();
        // Closes the result set before the connection beneath it is cut off.
        pid.finish();
        // The look-up connection is recognised by its application name, which ends in the process
        // id; in process 4321 it is velquor-server/4321. The server runs inside the test's
        // process, so the test's own id is the right one, and servers of other processes are not
        // counted.
        const QString lookups = QStringLiteral("velquor-server/%1").arg(QCoreApplication::applicationPid());
        // A third connection that matches neither condition of the termination below, so it
        // survives to watch the other two go and come back.
        Database other;
        QString error;
        QVERIFY2(other.open(f.databaseUrl(), &error), qPrintable(error));
        // Gives -1 if no row came back, a value that can match neither the 0 nor the 1 expected
        // below.
        const auto lookupConnections = [&] {
            QSqlQuery query
                = other.run("SELECT COUNT(*) FROM pg_stat_activity WHERE application_name = ?", {lookups});
            return query.next() ? query.value(0).toInt() : -1;
        };
        QCOMPARE(lookupConnections(), 1);
        // The look-up connection may notice its end while the test waits below.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("session look-up connection failed"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("lost the connection"));
        // The statement connection is found by the process id read above, the look-up connection
        // by its name.
        other.run(
            "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE pid = ? OR application_name = ?",
            {backend, lookups});
        // pg_terminate_backend only sends a signal, so the connection can still be listed for a
        // moment. Going on at once might reach a connection that is still alive and prove nothing
        // about losing it.
        QTRY_COMPARE(lookupConnections(), 0);
        // The first request after the cut has to succeed: the lost connection must not show up as
        // an error at the client.
        QCOMPARE(f.post("loadAllGroupUsersService", {{"GROUP_ID", "1"}}, admin).status, 200);
        // Sessions are looked up the slow way meanwhile, and the connection for them comes back.
        QCOMPARE(f.post("loadAllGroupUsersService", {{"GROUP_ID", "1"}}, admin).status, 200);
        // Each try posts again, and one and the same try has to see both a 200 and exactly one
        // look-up connection, within 20 s.
        QTRY_VERIFY_WITH_TIMEOUT(f.post("loadAllGroupUsersService", {{"GROUP_ID", "1"}}, admin).status == 200
                && lookupConnections() == 1,
            20000);
        // A session that was never issued still gets 401, so the recovered look-up has not begun
        // to accept just anything.
        QCOMPARE(f.post("myCallBacksService", {}, QByteArray(32, 'x')).status, 401);
    }

    void demoSeedFillsAnEmptyDatabaseOnce()
    {
        VELQUOR_START(f);
        bool seeded = false;
        QString error;
        QVERIFY2(DemoSeed::seedIfEmpty(f.database(), &seeded, &error), qPrintable(error));
        QVERIFY(seeded);
        QCOMPARE(count("SELECT COUNT(*) FROM users WHERE role = 'ADMIN'"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM users WHERE role = 'MANAGER'"), 2);
        QCOMPARE(
            count(
                "SELECT COUNT(*) FROM users WHERE role = 'TEAM MEMBER' AND reporting_manager_id IS NOT NULL"),
            4);
        QCOMPARE(count("SELECT COUNT(*) FROM companies"), 10);
        QVERIFY(count("SELECT COUNT(DISTINCT country) FROM companies") > 3);
        QVERIFY(count("SELECT COUNT(DISTINCT category) FROM companies") > 3);
        // Customers where they are: each its own address, numbers of several countries, and its
        // contacts' mail at its own domain; calls with notes of their own, not one line 200 times.
        QCOMPARE(count("SELECT COUNT(DISTINCT address) FROM companies"), 10);
        QVERIFY(count("SELECT COUNT(DISTINCT substr(primary_phone, 1, 3)) FROM companies") > 3);
        QCOMPARE(count("SELECT COUNT(*) FROM employees e JOIN companies c ON c.id = e.company_id "
                       "WHERE e.email NOT LIKE '%@' || substr(c.primary_email, 6)"),
            0);
        QVERIFY(count("SELECT COUNT(DISTINCT details) FROM callbacks") > 3);
        QVERIFY(count("SELECT COUNT(DISTINCT comments) FROM callbacks") > 3);
        QCOMPARE(count("SELECT COUNT(*) FROM employees"), 40);
        QVERIFY(count("SELECT COUNT(*) FROM employees WHERE is_dnd_active = 1") > 0);
        QCOMPARE(count("SELECT COUNT(*) FROM products"), 8);
        QCOMPARE(count("SELECT COUNT(*) FROM callbacks"), 200);
        QVERIFY(count("SELECT COUNT(*) FROM callbacks WHERE action IS NOT NULL") > 50);
        const QString today = WireDate::toStorage(WireDate::now()).left(10);
        QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM callbacks WHERE callback_date < '%1'").arg(today))
            > 0);
        QVERIFY(
            count(QStringLiteral("SELECT COUNT(*) FROM callbacks WHERE callback_date LIKE '%1%'").arg(today))
            > 0);
        QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM callbacks WHERE callback_date > '%1 23:59:59'")
                          .arg(today))
            > 0);
        // Callbacks due in the coming days were made before now, not on a day still to come.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM callbacks WHERE created_on > '%1' OR "
                                      "assigned_on > '%1'")
                           .arg(WireDate::toStorage(WireDate::now()))),
            0);
        // No demo password is stored as it is printed.
        for (const DemoSeed::SignIn &signIn : DemoSeed::signIns())
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM users WHERE password_hash = '%1'")
                               .arg(signIn.password)),
                0);
        QVERIFY(!f.signIn(DemoSeed::signIns().at(1).userName, DemoSeed::signIns().at(1).password).isEmpty());

        QVERIFY(DemoSeed::seedIfEmpty(f.database(), &seeded, &error));
        QVERIFY(!seeded);
        QCOMPARE(count("SELECT COUNT(*) FROM callbacks"), 200);
    }

    void twoInstancesRecordOneOutcome()
    {
        VELQUOR_START(f);
        const auto seed = f.seed();
        const auto second = secondInstance();
        const quint16 secondPort = second->port();
        QVERIFY(secondPort != 0);
        const QByteArray member = f.sessionFor(seed.memberA);

        // Both instances get the same feedback at once, round after round: one outcome and one
        // follow-up must come of each, however the two interleave.
        QNetworkAccessManager network;
        for (int round = 0; round < 40; ++round) {
            QSqlQuery added = f.database().run(
                "INSERT INTO callbacks (group_id, employee_id, callback_date, assigned_to) VALUES "
                "(?, ?, '2024-03-05 09:00:00', ?) RETURNING id",
                {seed.groupA, seed.employeeA, seed.memberA});
            QVERIFY(added.next());
            const QString callback = added.value(0).toString();
            added.finish();
            QStringList texts = postAtOnce(network, {f.server().port(), secondPort}, "FeedbackService",
                {{"FEEDBACK_ID", callback}, {"FEEDBACK_ACTION", "Call Rescheduled"},
                    {"FEEDBACK_COMMENTS", "again"}, {"EMPLOYEE_ID", QString::number(seed.employeeA)},
                    {"CALL_BACK_DATE", "2024-3-9 9:0:0"}, {"DETAILS", "follow-up of " + callback}},
                member);
            texts.sort();
            QCOMPARE(texts,
                QStringList(
                    {"The outcome of this callback has already been recorded.", "Updated sucessfully"}));
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM callbacks WHERE details = 'follow-up of %1'")
                               .arg(callback)),
                1);
        }
    }

    // The user's second tap after a lost answer carries the first one's key: it is answered
    // the first outcome and stores nothing more. Keys are per user and group; no key is as before.
    void anAddRepeatedWithItsKeyStoresOnce_data() { addRows(); }
    void anAddRepeatedWithItsKeyStoresOnce()
    {
        QFETCH(Add, add);
        QFETCH(int, storedWithoutKey);
        QFETCH(QString, outcome);
        VELQUOR_START(f);
        const auto seed = f.seed();
        const QString key = QStringLiteral("0123456789abcdef0123456789abcdef");

        const AddRequest once = addRequest(add, seed, false, "Once");
        const auto first = post(once, key);
        QCOMPARE(first.text(), outcome);
        const qint64 mails = f.mails().size();
        const auto again = post(once, key);
        QCOMPARE(again.status, first.status);
        QCOMPARE(again.contentType, first.contentType);
        QCOMPARE(again.text(), first.text());
        QCOMPARE(count(once.stored), 1);
        QCOMPARE(f.mails().size(), mails);

        if (add == Add::Contact || add == Add::Callback) {
            // The same key from another user of the group (the same device after a sign-out)
            // is that user's own add.
            AddRequest colleague = once;
            colleague.session = f.sessionFor(seed.adminA);
            QCOMPARE(post(colleague, key).text(), outcome);
            QCOMPARE(count(once.stored), 2);
            QCOMPARE(post(colleague, key).text(), outcome);
            QCOMPARE(count(once.stored), 2);
        }
        if (add != Add::Registration) {
            // The same key in another group is that group's own.
            const AddRequest other = addRequest(add, seed, true, "Once");
            QCOMPARE(post(other, key).text(), outcome);
            QCOMPARE(count(once.stored), add == Add::Contact || add == Add::Callback ? 3 : 2);
        }

        const AddRequest plain = addRequest(add, seed, false, "Plain");
        QCOMPARE(post(plain, {}).text(), outcome);
        // A follow-up is recorded against its callback: a second is refused as already done.
        post(plain, {});
        QCOMPARE(count(plain.stored), storedWithoutKey);
    }

    // Two repeats at once on two instances of one database: the key's uniqueness is the
    // storage's, so one stores and both answer its outcome.
    void repeatsOnTwoInstancesAtOnceStoreOnce_data() { addRows(); }
    void repeatsOnTwoInstancesAtOnceStoreOnce()
    {
        QFETCH(Add, add);
        QFETCH(QString, outcome);
        VELQUOR_START(f);
        const auto seed = f.seed();
        const auto second = secondInstance();
        const quint16 secondPort = second->port();
        QVERIFY(secondPort != 0);
        // Fewer rounds for the adds that hash a password, and registrations are limited per caller.
        const bool hashes = add == Add::User || add == Add::Registration;
        QNetworkAccessManager network;
        for (int round = 0; round < (hashes ? 4 : 20); ++round) {
            const AddRequest request = addRequest(add, seed, false, QStringLiteral("Round%1").arg(round));
            ServerFixture::Fields fields = request.fields;
            fields.append({submissionKey, QStringLiteral("round-%1-0123456789abcdef").arg(round)});
            QCOMPARE(postAtOnce(
                         network, {f.server().port(), secondPort}, request.service, fields, request.session),
                QStringList({outcome, outcome}));
            QCOMPARE(count(request.stored), 1);
        }
    }

    void submissionKeysExpireAfterADay()
    {
        VELQUOR_START(f);
        const auto seed = f.seed();
        Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
        const QString key = QStringLiteral("0123456789abcdef0123456789abcdef");
        QCOMPARE(
            post(addRequest(Add::Product, seed, false, "Daily"), key).text(), QString("Saved sucessfully"));
        Clock::advance(23 * 3600 * 1000LL);
        QCOMPARE(
            post(addRequest(Add::Product, seed, false, "Daily"), key).text(), QString("Saved sucessfully"));
        QCOMPARE(count("SELECT COUNT(*) FROM products WHERE product_name = 'Daily'"), 1);
        // Past a day the key is gone, with the next add of the group, and the same form is a new add.
        Clock::advance(2 * 3600 * 1000LL);
        QCOMPARE(
            post(addRequest(Add::Product, seed, false, "Daily"), key).text(), QString("Saved sucessfully"));
        QCOMPARE(count("SELECT COUNT(*) FROM products WHERE product_name = 'Daily'"), 2);
        QCOMPARE(count("SELECT COUNT(*) FROM submission_keys"), 1);
        Clock::reset();
    }

    void malformedSubmissionKeysAreRefused_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("short") << "0123456789abcde";
        QTest::newRow("long") << QString(65, u'a');
        QTest::newRow("blank inside") << "0123456789 abcdef";
        QTest::newRow("not ASCII") << QString::fromUtf8("0123456789abcdef\u00e9");
    }
    void malformedSubmissionKeysAreRefused()
    {
        QFETCH(QString, key);
        VELQUOR_START(f);
        const auto seed = f.seed();
        const auto reply = post(addRequest(Add::Product, seed, false, "Malformed"), key);
        QCOMPARE(reply.status, 400);
        QCOMPARE(reply.text(), QString("SUBMISSION_KEY must be 16 to 64 letters, digits or dashes."));
        QCOMPARE(count("SELECT COUNT(*) FROM products WHERE product_name = 'Malformed'"), 0);
    }

    // An administrator stepping down holds the group's row so that two such changes cannot
    // retire the last two admins. That hold must not stop the group's other writes: a feedback
    // that has recorded its outcome (and so holds the group's data version) inserts its
    // follow-up next, and each would wait for the other until PostgreSQL broke one off.
    void anAdminSteppingDownLetsAFeedbackFinish()
    {
        VELQUOR_START(f);
        if (f.database().kind() != Database::Kind::Postgres)
            QSKIP("SQLite lets one writer in at a time: no two writes wait for each other.");
        const auto seed = f.seed();
        // Gives the group a second administrator, so that adminA's stepping down is not refused
        // for leaving none.
        f.database().run("UPDATE users SET role = 'ADMIN' WHERE id = ?", {seed.managerA});

        // The feedback, half-way, on a connection of its own; it inserts the follow-up once the
        // change of role waits for it.
        std::promise<void> outcomeRecorded;
        std::promise<QString> followUp;
        // The url is read on the test's thread before the new one starts; the rest is captured by
        // reference and stays valid because the thread is joined. The thread opens its own
        // Database, since a Qt SQL connection may be used only on the thread that created it.
        std::thread feedback([&, url = f.databaseUrl()] {
            Database db;
            QString error;
            // Both promises are set here too, or the test would wait forever for a thread that has
            // already given up.
            if (!db.open(url, &error)) {
                outcomeRecorded.set_value();
                followUp.set_value(error);
                return;
            }
            try {
                db.transaction();
                db.run("UPDATE callbacks SET action = 'Call Rescheduled', caller_id = ? WHERE id = ?",
                    {seed.memberA, seed.callbackA});
                // The update is done but not committed, so its locks are held from here until the
                // commit below.
                outcomeRecorded.set_value();
                waitTillAnotherWaitsFor(db);
                // The role change is now waiting for this transaction. If its hold on the group's
                // row also kept out new rows that refer to the group, each side would wait for the
                // other here.
                db.insert("INSERT INTO callbacks (group_id, employee_id, callback_date, assigned_to) "
                          "VALUES (?, ?, '2024-03-09 09:00:00', ?) RETURNING id",
                    {seed.groupA, seed.employeeA, seed.managerA});
                followUp.set_value(
                    db.commit() ? QStringLiteral("committed") : QStringLiteral("not committed"));
            } catch (const OperationError &failure) {
                // The rollback releases the locks, so the waiting request can go on. The message
                // then takes the place of "committed" and fails the comparison in the test.
                db.rollback();
                followUp.set_value(failure.message());
            }
        });
        // The request may start only once the feedback holds its locks; earlier, it could finish
        // without meeting them.
        outcomeRecorded.get_future().wait();
        const auto retired = f.post("UserEditService",
            {{"ID", QString::number(seed.adminA)}, {"NAME", "A"}, {"USER_NAME", "adminA"}, {"ROLE", "ADMIN"},
                {"IS_ACTIVE", "false"}},
            f.sessionFor(seed.adminA));
        const QString followUpOutcome = followUp.get_future().get();
        // Joined before anything is compared: a failing QCOMPARE returns from the function, and
        // destroying a std::thread that is still joinable ends the program.
        feedback.join();
        QCOMPARE(followUpOutcome, QString("committed"));
        QCOMPARE(retired.text(), QString("Saved sucessfully"));
        QCOMPARE(count("SELECT COUNT(*) FROM callbacks WHERE callback_date = '2024-03-09 09:00:00'"), 1);
    }

    // A user name that another request is just taking: this one waits for it and, once the other
    // has committed, is refused as taken, with nothing of it stored, rather than failing.
    void aUserNameTakenMeanwhileIsRefusedAsTaken_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<ServerFixture::Fields>("fields");
        QTest::addColumn<QString>("refusal");
        // Has to be the same name as the one written out in the other request's insert.
        const QString held = QStringLiteral("held@example.com");
        QTest::newRow("registration")
            << "CreateCompanyGroup"
            << ServerFixture::Fields{{"GROUP_NAME", "G"}, {"COMPANY", "C"}, {"GROUP_OWNER", "O"},
                   {"PRIMARY_EMAIL", held}}
            << QStringLiteral("An account for %1 already exists. Please use another primary e-mail "
                              "address, or recover the account's password.")
                   .arg(held);
        QTest::newRow("new user") << "UserSaveService"
                                  << ServerFixture::Fields{{"NAME", "N"}, {"USER_NAME", held},
                                         {"ROLE", "TEAM MEMBER"}, {"PASSWORD", ServerFixture::password()}}
                                  << QStringLiteral("The user name %1 is already taken.").arg(held);
        // The ID is absent because it is known only after seeding; the test function adds it for
        // this service.
        QTest::newRow("renamed user")
            << "UserEditService"
            << ServerFixture::Fields{{"NAME", "N"}, {"USER_NAME", held}, {"ROLE", "TEAM MEMBER"}}
            << QStringLiteral("The user name %1 is already taken.").arg(held);
    }
    void aUserNameTakenMeanwhileIsRefusedAsTaken()
    {
        QFETCH(QString, service);
        QFETCH(ServerFixture::Fields, fields);
        QFETCH(QString, refusal);
        VELQUOR_START(f);
        if (f.database().kind() != Database::Kind::Postgres)
            QSKIP(
                "SQLite lets one writer in at a time: no write can find a name free that another is taking.");
        const auto seed = f.seed();
        if (service == "UserEditService")
            fields.append({"ID", QString::number(seed.memberA)});
        // Taken before the request, so that a registration refused half-way can be shown to leave
        // no group behind.
        const qint64 groups = count("SELECT COUNT(*) FROM company_groups");

        // The other request, on a connection of its own: it takes the name and commits once the
        // request under test waits for it.
        std::promise<void> taken;
        std::promise<QString> committed;
        std::thread other([&, url = f.databaseUrl()] {
            Database db;
            QString error;
            if (!db.open(url, &error)) {
                taken.set_value();
                committed.set_value(error);
                return;
            }
            try {
                db.transaction();
                // Until the commit, the request under test cannot see this row, so a look-up would
                // find the name free. Its own write then has to wait at the unique key until this
                // transaction ends.
                db.insert("INSERT INTO users (group_id, name, user_name, user_name_key, password_hash, role) "
                          "VALUES (?, 'Held', 'held@example.com', 'held@example.com', 'x', 'TEAM MEMBER') "
                          "RETURNING id",
                    {seed.groupB});
                taken.set_value();
                waitTillAnotherWaitsFor(db);
                committed.set_value(
                    db.commit() ? QStringLiteral("committed") : QStringLiteral("not committed"));
            } catch (const OperationError &failure) {
                db.rollback();
                committed.set_value(failure.message());
            }
        });
        taken.get_future().wait();
        // This shows that the request really ran into the other one. Had it found the name by a
        // look-up beforehand, there would be no duplicate key warning and the test would fail.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("SQL failed.*duplicate key"));
        const auto reply = f.post(service, fields, f.sessionFor(seed.adminA));
        const QString otherOutcome = committed.get_future().get();
        other.join();
        QCOMPARE(otherOutcome, QString("committed"));
        // The refusal is an ordinary answer: status 200 with the reason as its text, not an error
        // status.
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.text(), refusal);
        // The one row is the other request's. The checks after it cover the rest: no new group,
        // memberA still under its old name, and no mail queued or written.
        QCOMPARE(count("SELECT COUNT(*) FROM users WHERE user_name_key = 'held@example.com'"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM company_groups"), groups);
        QCOMPARE(count("SELECT COUNT(*) FROM users WHERE user_name = 'memberA'"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM mail_outbox"), 0);
        QVERIFY(f.mails().isEmpty());
    }

    // An empty second column means that the text has to be refused.
    void dateTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::newRow("wire") << "2024-3-5 9:7:3"
                              << "2024-03-05 09:07:03";
        QTest::newRow("wire with zeros") << "2024-03-05 09:07:03"
                                         << "2024-03-05 09:07:03";
        QTest::newRow("fraction of a second") << "2024-3-5 9:7:3.0"
                                              << "2024-03-05 09:07:03";
        // The offset is read past, not applied: with GMT+0100 here and GMT-0500 in the next row,
        // 09:07:03 stays 09:07:03 and does not become 08:07:03 or 14:07:03.
        QTest::newRow("date object keeps the wall clock") << "Tue Mar 5 09:07:03 GMT+0100 2024"
                                                          << "2024-03-05 09:07:03";
        QTest::newRow("date object, other offset") << "Tue Mar 5 09:07:03 GMT-0500 2024"
                                                   << "2024-03-05 09:07:03";
        QTest::newRow("last second of a year") << "2023-12-31 23:59:59"
                                               << "2023-12-31 23:59:59";
        // 2024 is a leap year, so February has a 29th but no 30th; the date must not roll over to
        // 1 March.
        QTest::newRow("no such day") << "2024-2-30 9:0:0"
                                     << "";
        QTest::newRow("hour 24") << "2024-3-5 24:0:0"
                                 << "";
        QTest::newRow("date only") << "2024-3-5"
                                   << "";
        QTest::newRow("unknown month") << "Tue Foo 5 09:07:03 GMT+0100 2024"
                                       << "";
        QTest::newRow("localised day") << "Di Mar 5 09:07:03 GMT+0100 2024"
                                       << "";
        // Together with the rows down to year 10000 this fixes the range as years 1 to 9999, which
        // fit the four digits of the stored form.
        QTest::newRow("first second of the calendar") << "1-1-1 0:0:0"
                                                      << "0001-01-01 00:00:00";
        QTest::newRow("last second of the calendar") << "9999-12-31 23:59:59"
                                                     << "9999-12-31 23:59:59";
        QTest::newRow("year 0") << "0-12-31 23:59:59"
                                << "";
        QTest::newRow("year 10000") << "10000-1-1 0:0:0"
                                    << "";
        // The whole text has to match. In a regular expression a plain $ also matches before a
        // final line feed and would let this one through.
        QTest::newRow("trailing line feed") << "2024-3-5 9:7:3\n"
                                            << "";
        QTest::newRow("date object, trailing line feed") << "Tue Mar 5 09:07:03 GMT+0100 2024\n"
                                                         << "";
        QTest::newRow("leading blank") << " 2024-3-5 9:7:3"
                                       << "";
    }
    void dateTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        const auto parsed = WireDate::parse(text);
        // A refused text becomes a null QString, which compares equal to the empty text in the
        // table.
        QCOMPARE(parsed ? WireDate::toStorage(*parsed) : QString(), stored);
        if (parsed) {
            // Both ways to the wire form have to agree, and parsing that form has to give the same
            // moment again.
            QCOMPARE(WireDate::storageToWire(stored), WireDate::toWire(*parsed));
            QCOMPARE(WireDate::parse(WireDate::toWire(*parsed)), parsed);
        }
    }

    // A stored text that names no moment (a row written by hand) gives no wire text at all.
    void storedTextsThatAreNoMoment_data()
    {
        QTest::addColumn<QString>("stored");
        // Each text has the right shape but one field out of range: hour 33, hour 24, 30 February,
        // year 0, month 13, minute 60 and second 60.
        for (const char *text : {"2023-12-31 33:59:59", "9999-12-31 24:59:59", "2024-02-30 00:00:00",
                 "0000-01-01 00:00:00", "2024-13-01 00:00:00", "2024-01-01 00:60:00", "2024-01-01 00:00:60"})
            QTest::newRow(text) << QString::fromLatin1(text);
        // These are the Arabic-Indic digits for 2024. A check that accepts any Unicode digit would
        // let them pass, but only ASCII digits may count.
        QTest::newRow("other digits") << QString::fromUtf8("\u0662\u0660\u0662\u0664-01-01 00:00:00");
    }
    void storedTextsThatAreNoMoment()
    {
        QFETCH(QString, stored);
        // The result has to be no value at all, which is not the same as an empty text.
        QCOMPARE(WireDate::storageToWire(stored), std::optional<QString>());
    }
};

// Runs the tests under a QCoreApplication, which gives the network code and the waits an event
// loop without needing a display.
QTEST_GUILESS_MAIN(ServerStorage)
#include "tst_server_storage.moc"
