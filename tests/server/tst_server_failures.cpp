// Writes on a storage that fails them: on a full SQLite file (a page limit just above its size)
// and on a PostgreSQL that raises inside the statement or at the commit. Every write must
// answer 500, keep nothing of itself, log one line, and leave the reads served.
#include "ServerFixture.h"

#include "Database.h"
#include "VelquorServer.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

#include "toolkit/core/Clock.h"

namespace {

QStringList logged;

void keepLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    logged.append(message);
}

// No file of this process may grow any more: the disk is full for every write that reaches
// it, which for SQLite in WAL mode is the commit.
class FullDisk
{
public:
    FullDisk()
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit none = m_saved;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk() { setrlimit(RLIMIT_FSIZE, &m_saved); }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

private:
    rlimit m_saved{};
};

const QStringList tables{QStringLiteral("company_groups"), QStringLiteral("users"),
    QStringLiteral("companies"), QStringLiteral("employees"), QStringLiteral("products"),
    QStringLiteral("callbacks"), QStringLiteral("sessions"), QStringLiteral("sign_in_failures")};

} // namespace

class ServerFailures : public QObject
{
    Q_OBJECT

    ServerFixture f;
    ServerFixture::Seed s;

    // Every row of every table as text: what "nothing stored" compares.
    QString snapshot()
    {
        QString all;
        for (const QString &table : tables) {
            QSqlQuery query = f.database().run(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
            while (query.next()) {
                for (int i = 0; i < query.record().count(); ++i)
                    all += query.value(i).toString() + QLatin1Char('|');
                all += QLatin1Char('\n');
            }
        }
        return all;
    }

    bool sqlite() { return f.database().kind() == Database::Kind::Sqlite; }

    // The database file may not grow beyond what it holds now: a real "database or disk is full"
    // for any write that needs one more page.
    void fillTheDisk()
    {
        f.database().run(QStringLiteral("CREATE TABLE filler (b BLOB)"));
        QSqlQuery size = f.database().run(QStringLiteral("PRAGMA page_count"));
        QVERIFY(size.next());
        const qint64 pages = size.value(0).toLongLong();
        size.finish();
        f.database().run(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 2));
        // Use up the little room left, so the next page any write asks for is refused.
        for (int i = 0; i < 100; ++i) {
            try {
                f.database().run(QStringLiteral("INSERT INTO filler VALUES (randomblob(900))"));
            } catch (...) {
                return;
            }
        }
        QFAIL("the page limit never refused a write");
    }

    // Every change of the data fails: a trigger raising inside the statement, or (PostgreSQL) a
    // deferred one raising only when the transaction commits.
    void failEveryChange(bool atCommit)
    {
        if (sqlite()) {
            for (const QString &table : tables) {
                for (const char *event : {"INSERT", "UPDATE", "DELETE"}) {
                    f.database().run(QStringLiteral("CREATE TEMP TRIGGER fail_%1_%2 BEFORE %2 ON main.%1 "
                                                    "BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                                         .arg(table, QLatin1String(event)));
                }
            }
            return;
        }
        f.database().run(QStringLiteral("CREATE FUNCTION injected_failure() RETURNS trigger LANGUAGE plpgsql "
                                        "AS $$ BEGIN RAISE EXCEPTION 'injected failure'; END $$"));
        for (const QString &table : tables) {
            f.database().run(atCommit
                    ? QStringLiteral(
                        "CREATE CONSTRAINT TRIGGER fail_%1 AFTER INSERT OR UPDATE OR DELETE ON %1 "
                        "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION "
                        "injected_failure()")
                          .arg(table)
                    : QStringLiteral("CREATE TRIGGER fail_%1 BEFORE INSERT OR UPDATE OR DELETE ON %1 "
                                     "FOR EACH ROW EXECUTE FUNCTION injected_failure()")
                          .arg(table));
        }
    }

    QString expand(QString value)
    {
        const std::pair<const char *, qint64> ids[] = {{"{groupA}", s.groupA}, {"{memberA}", s.memberA},
            {"{managerA}", s.managerA}, {"{companyA}", s.companyA}, {"{employeeA}", s.employeeA},
            {"{productA}", s.productA}, {"{callbackA}", s.callbackA}};
        for (const auto &[name, id] : ids)
            value.replace(QLatin1String(name), QString::number(id));
        // Long enough to need pages of its own wherever it is stored.
        value.replace(QLatin1String("{big}"), QString(9000, QLatin1Char('x')));
        return value;
    }

    QByteArray sessionOf(const QString &caller)
    {
        if (caller == QLatin1String("admin"))
            return f.sessionFor(s.adminA);
        if (caller == QLatin1String("manager"))
            return f.sessionFor(s.managerA);
        if (caller == QLatin1String("member"))
            return f.sessionFor(s.memberA);
        return {};
    }

private Q_SLOTS:
    void init()
    {
        VELQUOR_START(f);
        Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
        s = f.seed();
    }
    void cleanup()
    {
        qInstallMessageHandler(nullptr);
        f.stop();
    }

    void writeFailureIsRefusedAndStoresNothing_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("caller");
        QTest::addColumn<ServerFixture::Fields>("fields");
        // Whether the write carries text long enough to hit a full SQLite file; the others
        // store a few bytes that may still fit into a page, and meet a failing trigger there.
        QTest::addColumn<bool>("grows");
        QTest::addColumn<bool>("atCommit");
        using F = ServerFixture::Fields;
        const F callback{{"EMPLOYEE_ID", "{employeeA}"}, {"PRODUCT_ID", "{productA}"},
            {"CALL_BACK_DATE", "2024-3-9 9:0:0"}, {"DETAILS", "{big}"}, {"ASSIGNED_TO", "{memberA}"}};
        struct Write
        {
            const char *name, *operation, *caller;
            F fields;
            bool grows;
        };
        const Write writes[] = {
            {"sign-in", "loginService", "", {{"userID", "memberA"}, {"password", ServerFixture::password()}},
                false},
            {"sign-out", "logoutService", "member", {}, false},
            {"account recovery", "AccountInfoService", "", {{"EMAIL", "memberA@example.com"}}, false},
            {"group registration", "CreateCompanyGroup", "",
                {{"GROUP_NAME", "{big}"}, {"COMPANY", "Gamma Ltd"}, {"GROUP_OWNER", "Gail"},
                    {"PRIMARY_EMAIL", "gail@example.com"}},
                true},
            {"user save", "UserSaveService", "admin",
                {{"GROUP_ID", "{groupA}"}, {"NAME", "{big}"}, {"USER_NAME", "newbie"},
                    {"ROLE", "TEAM MEMBER"}, {"EMAIL", "newbie@example.com"}},
                true},
            {"user edit", "UserEditService", "admin",
                {{"GROUP_ID", "{groupA}"}, {"ID", "{memberA}"}, {"NAME", "{big}"}, {"USER_NAME", "memberA"},
                    {"ROLE", "TEAM MEMBER"}},
                true},
            {"company save", "companySaveService", "admin",
                {{"GROUP_ID", "{groupA}"}, {"COMPANY_NAME", "{big}"}}, true},
            {"company edit", "companyEditService", "admin",
                {{"GROUP_ID", "{groupA}"}, {"COMPANY_ID", "{companyA}"}, {"COMPANY_NAME", "{big}"}}, true},
            {"contact save", "employeeSaveService", "member",
                {{"COMPANY_ID", "{companyA}"}, {"NAME", "{big}"}}, true},
            {"contact edit", "employeeEditService", "member",
                {{"EMPLOYEE_ID", "{employeeA}"}, {"COMPANY_ID", "{companyA}"}, {"NAME", "{big}"}}, true},
            {"product save", "productSaveService", "manager",
                {{"GROUP_ID", "{groupA}"}, {"PRODUCT_NAME", "{big}"}}, true},
            {"product edit", "productEditService", "manager",
                {{"GROUP_ID", "{groupA}"}, {"PRODUCT_ID", "{productA}"}, {"PRODUCT_NAME", "{big}"}}, true},
            {"callback save", "CallBackSaveService", "member", callback, true},
            {"callback update", "CallBackUpdateService", "manager",
                F{{"CALLBACK_DETAILS_ID", "{callbackA}"}} + callback, true},
            {"feedback", "FeedbackService", "member",
                F{{"FEEDBACK_ID", "{callbackA}"}, {"FEEDBACK_ACTION", "Request Callback"},
                    {"FEEDBACK_COMMENTS", "{big}"}, {"FEEDBACK_POTENTIAL", "3"}}
                    + callback,
                true},
        };
        for (const Write &write : writes) {
            for (const bool atCommit : {false, true}) {
                QTest::addRow("%s, %s", write.name, atCommit ? "at commit" : "in the statement")
                    << QString::fromLatin1(write.operation) << QString::fromLatin1(write.caller)
                    << write.fields << write.grows << atCommit;
            }
        }
    }

    void writeFailureIsRefusedAndStoresNothing()
    {
        QFETCH(QString, operation);
        QFETCH(QString, caller);
        QFETCH(ServerFixture::Fields, fields);
        QFETCH(bool, grows);
        QFETCH(bool, atCommit);
        for (auto &[key, value] : fields)
            value = expand(value);
        const QByteArray session = sessionOf(caller);
        const QByteArray reader = f.sessionFor(s.adminA);
        const QString before = snapshot();
        std::optional<FullDisk> full;
        if (sqlite() && atCommit)
            full.emplace();
        else if (sqlite() && grows)
            fillTheDisk();
        else
            failEveryChange(atCommit);

        logged.clear();
        qInstallMessageHandler(keepLog);
        const auto reply = f.post(operation, fields, session);
        qInstallMessageHandler(nullptr);
        QCOMPARE(reply.status, 500);
        QCOMPARE(reply.text(), QString("The server could not complete the request."));
        QVERIFY2(logged.size() == 1, qPrintable(logged.join(QStringLiteral(" ### "))));
        QVERIFY2(!logged.first().contains(QLatin1Char('\n')), qPrintable(logged.first()));
        QCOMPARE(snapshot(), before);
        QVERIFY(f.mails().isEmpty());

        // Reads go on, even with the session's last-use update due and failing.
        Clock::advance(120 * 1000);
        qInstallMessageHandler(keepLog);
        const auto companies
            = f.post("loadAllGroupCompaniesService", {{"GROUP_ID", QString::number(s.groupA)}}, reader);
        qInstallMessageHandler(nullptr);
        QCOMPARE(companies.status, 200);
        QVERIFY(companies.text().contains("Acme"));
    }
};

QTEST_GUILESS_MAIN(ServerFailures)
#include "tst_server_failures.moc"
