// Authorization, sessions, sign-in throttling and bad input, over real HTTP.
#include "ServerFixture.h"

#include "AccountOperations.h"
#include "Database.h"
#include "FormDecoder.h"
#include "HttpTransport.h"
#include "SignInThrottle.h"
#include "VelquorServer.h"
#include "VelquorService.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QXmlStreamReader>

#include "toolkit/core/Clock.h"

// Qt Test calls init() before and cleanup() after each row of a test, and a slot named like a test
// with _data behind it fills that test's rows. A typical test opens a session for one of the
// seeded users, takes a snapshot, sends one request, then compares status, text and stored rows.
// Refusals are checked against the snapshot, because a right status alone would not show that
// nothing was written.
class ServerSecurity : public QObject
{
    Q_OBJECT

    ServerFixture f;
    // Identifiers of the seeded records. init() fills them anew before each row, so a value must
    // be read from here inside the test, not kept from one row to the next. The _data slots run
    // without such a seeding of their own, which is why their rows carry names or placeholders
    // instead of identifiers.
    ServerFixture::Seed s;

    QString id(qint64 value) const { return QString::number(value); }

    // Everything stored for group A, to prove a refused request changed nothing.
    QString snapshotOfGroupA() { return snapshotOf(s.groupA); }
    // Two snapshots are equal when the listed tables hold the same rows for the group, column by
    // column. Sessions and sign-in failures are not in the list, so opening a session does not
    // show up through those tables. A table added for group data has to be added here, or a
    // refused request could change it unnoticed.
    QString snapshotOf(qint64 group)
    {
        QString out;
        for (const char *table :
            {"company_groups", "users", "companies", "employees", "products", "callbacks"}) {
            // The group's own row is found by its id, while the other tables point to the group
            // through group_id.
            const QString where
                = QLatin1String(table) == QLatin1String("company_groups") ? "id = ?" : "group_id = ?";
            // Only the table name and the condition, both literals from above, are pasted into the
            // statement; the group is bound. ORDER BY id is needed because without it the database
            // may return equal rows in another order and the comparison would fail.
            QSqlQuery q = f.database().run(
                QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY id").arg(table, where), {group});
            while (q.next()) {
                // The column count comes from the result, so a column added to a table is compared
                // without a change here. A null and an empty text both give an empty piece and
                // cannot be told apart in a snapshot.
                for (int i = 0; i < q.record().count(); ++i)
                    out += q.value(i).toString() + QLatin1Char('|');
                out += QLatin1Char('\n');
            }
        }
        return out;
    }

    // A form post as it goes over the wire, for the tests that write to the connection themselves.
    static QByteArray wirePost(const QByteArray &service, const QByteArray &form, const QByteArray &session,
        const QByteArray &moreHeaders = {})
    {
        // The form must already be percent-encoded, as its size in bytes becomes the
        // Content-Length by which the server finds the next request on the same connection.
        // moreHeaders is put in as it stands, so each line in it must bring its own CRLF.
        return "POST /velquor/" + service + " HTTP/1.1\r\nHost: x\r\n" + moreHeaders
            + "X-Velquor-Client: t\r\n"
              "Content-Type: application/x-www-form-urlencoded\r\nCookie: velquor_session="
            + session + "\r\nContent-Length: " + QByteArray::number(form.size()) + "\r\n\r\n" + form;
    }

    // Gives a request that is valid in itself and names group A's records whoever the caller is,
    // so a refusal can only come from who asks. self matters to CallBackAssigneService alone,
    // where a user asks for their own list.
    ServerFixture::Fields fieldsFor(const QString &service, qint64 self)
    {
        const QString g = id(s.groupA);
        // Built on each call rather than kept static, because the identifiers in s change with
        // each seeding.
        const QHash<QString, ServerFixture::Fields> fields{
            {"GroupMasterService", {{"GROUP_ID", g}}},
            {"loadAllGroupUsersService", {{"GROUP_ID", g}}},
            {"loadAllGroupCompaniesService", {{"GROUP_ID", g}}},
            {"loadAllGroupEmployeesService", {{"GROUP_ID", g}}},
            {"loadAllGroupProductsService", {{"GROUP_ID", g}}},
            {"productSaveService", {{"PRODUCT_ID", "0"}, {"GROUP_ID", g}, {"PRODUCT_NAME", "P"}}},
            {"productEditService", {{"PRODUCT_ID", id(s.productA)}, {"GROUP_ID", g}, {"PRODUCT_NAME", "P2"}}},
            {"employeeSaveService", {{"EMPLOYEE_ID", "0"}, {"COMPANY_ID", id(s.companyA)}, {"NAME", "N"}}},
            {"employeeEditService",
                {{"EMPLOYEE_ID", id(s.employeeA)}, {"COMPANY_ID", id(s.companyA)}, {"NAME", "N2"}}},
            {"UserSaveService",
                {{"ID", "0"}, {"NAME", "U"}, {"USER_NAME", "u1"}, {"PASSWORD", "pw pw pw pw"},
                    {"ROLE", "TEAM MEMBER"}, {"GROUP_ID", g}}},
            {"UserEditService",
                {{"ID", id(s.memberA)}, {"NAME", "M"}, {"USER_NAME", "memberA"}, {"ROLE", "TEAM MEMBER"},
                    {"GROUP_ID", g}, {"IS_ACTIVE", "true"}}},
            {"companySaveService", {{"ID", "0"}, {"COMPANY_NAME", "C"}, {"GROUP_ID", g}}},
            {"companyEditService", {{"COMPANY_ID", id(s.companyA)}, {"COMPANY_NAME", "C2"}, {"GROUP_ID", g}}},
            {"CallBackUpdateService",
                {{"CALLBACK_DETAILS_ID", id(s.callbackA)}, {"EMPLOYEE_ID", id(s.employeeA)},
                    {"CALL_BACK_DATE", "2024-3-5 9:0:0"}, {"ASSIGNED_TO", id(s.memberA)}}},
            {"FeedbackService", {{"FEEDBACK_ID", id(s.callbackA)}, {"FEEDBACK_ACTION", "No Answer"}}},
            {"CallBackSaveService",
                {{"EMPLOYEE_ID", id(s.employeeA)}, {"CALL_BACK_DATE", "2024-3-5 9:0:0"},
                    {"ASSIGNED_TO", id(s.memberA)}}},
            {"myCallBacksService", {{"ASSIGNED_TO", id(s.memberA)}}},
            {"EmployeeCallBackHistoryService", {{"EMPLOYEE_ID", id(s.employeeA)}}},
            {"CallBackAssigneService", {{"ASSIGNED_TO", id(self)}}},
            {"CallBacksReportService", {{"USER_ID", id(s.memberA)}}},
        };
        // A name without an entry gives an empty form and no error, so a service added to the
        // table of everyOperationByRole_data() needs its fields here as well.
        return fields.value(service);
    }

private Q_SLOTS:
    void init()
    {
        // The seed goes into the database of the started server, so the order of these two steps
        // is fixed.
        VELQUOR_START(f);
        s = f.seed();
    }
    // Qt Test runs this after a failed row too, so a row that stops early does not leave its
    // server to the next one.
    void cleanup() { f.stop(); }

    // Twenty services with five callers each make 100 rows. The expected status is 200 for a
    // permitted call, 403 for a known user without the right, and 401 when nobody is signed in.
    void everyOperationByRole_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("actor");
        QTest::addColumn<int>("expected");
        // One service with the status expected for each role inside group A. The other two
        // callers, a foreign admin and nobody, follow a common rule and are added in the loop
        // below.
        struct Row
        {
            const char *service;
            int admin, manager, member;
        };
        const Row rows[] = {
            {"GroupMasterService", 200, 200, 200},
            {"loadAllGroupUsersService", 200, 200, 200},
            {"loadAllGroupCompaniesService", 200, 200, 200},
            {"loadAllGroupEmployeesService", 200, 200, 200},
            {"loadAllGroupProductsService", 200, 200, 200},
            {"productSaveService", 200, 200, 403},
            {"productEditService", 200, 200, 403},
            {"employeeSaveService", 200, 200, 200},
            {"employeeEditService", 200, 200, 200},
            {"UserSaveService", 200, 200, 403},
            {"UserEditService", 200, 200, 403},
            {"companySaveService", 200, 403, 403},
            {"companyEditService", 200, 403, 403},
            {"CallBackUpdateService", 200, 200, 403},
            {"FeedbackService", 200, 200, 200},
            {"CallBackSaveService", 200, 200, 200},
            {"myCallBacksService", 200, 200, 200},
            {"EmployeeCallBackHistoryService", 200, 200, 200},
            {"CallBackAssigneService", 200, 200, 200},
            {"CallBacksReportService", 200, 200, 200},
        };
        for (const Row &row : rows) {
            QTest::addRow("%s as admin", row.service) << row.service << "admin" << row.admin;
            QTest::addRow("%s as manager", row.service) << row.service << "manager" << row.manager;
            QTest::addRow("%s as team member", row.service) << row.service << "member" << row.member;
            // Another group's admin sends group A's identifiers; only its own assign list answers.
            QTest::addRow("%s as another group", row.service)
                << row.service << "other" << (QString(row.service) == "CallBackAssigneService" ? 200 : 403);
            // No service in this table answers without a session, so 401 is fixed here and not a
            // column.
            QTest::addRow("%s without session", row.service) << row.service << "none" << 401;
        }
    }
    // The acting user is chosen by name because the seeded identifiers are not yet known when the
    // rows are made.
    void everyOperationByRole()
    {
        QFETCH(QString, service);
        QFETCH(QString, actor);
        QFETCH(int, expected);
        const QHash<QString, qint64> users{{"admin", s.adminA}, {"manager", s.managerA},
            {"member", s.memberA}, {"other", s.adminB}, {"none", 0}};
        // "none" gives 0, and 0 means that no session is opened and an empty one is sent. A
        // misspelt actor would give 0 as well, and its row would then be answered with 401.
        const qint64 user = users.value(actor);
        const QByteArray session = user ? f.sessionFor(user) : QByteArray();
        // Taken after the session is opened, so that a difference later on can only stem from the
        // post itself.
        const QString before = snapshotOfGroupA();

        const auto reply = f.post(service, fieldsFor(service, user), session);
        QCOMPARE(reply.status, expected);
        if (expected == 200) {
            // Writing services answer with one of two fixed texts, reading ones with XML. The
            // texts are compared character for character.
            const bool outcome = reply.text() == "Saved sucessfully" || reply.text() == "Updated sucessfully";
            QVERIFY2(outcome || reply.contentType.startsWith("text/xml"), qPrintable(reply.text()));
        } else {
            // A refusal must give its reason as plain text, with a body that is not empty, and
            // must leave group A as it was.
            QCOMPARE(reply.contentType, QByteArray("text/plain; charset=utf-8"));
            QVERIFY(!reply.body.isEmpty());
            QCOMPARE(snapshotOfGroupA(), before);
        }
        // This check also covers the one service that answers the foreign admin with 200: its list
        // must not hold anything of group A either.
        if (actor == "other") {
            for (const char *secret : {"Alpha", "Acme", "Ann Contact", "Widget", "memberA"})
                QVERIFY2(!reply.body.contains(secret), secret);
            // The "<" after the number closes the match, so callback 1 is not mistaken for
            // callback 12.
            QVERIFY(
                !reply.body.contains(QStringLiteral("<CALLBACK_DETAILS_ID>%1<").arg(s.callbackA).toUtf8()));
        }
    }

    // Who acts on whose callbacks, by role and by where the other user stands: oneself, one's
    // team (for a team member: a colleague under the same manager; for a manager or an admin: a
    // user who reports to them), someone of the group outside that team, and another group.
    void whoActsOnWhom_data()
    {
        // Five operations, three actors and four targets make 60 rows. The two "report" names are
        // not services; whoActsOnWhom() turns both into CallBacksReportService with a different
        // field.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("actor");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("refusal"); // a refusal at 200: its text
        // R: refused at 200 with the reason. A callback of the group that the list a user loaded
        // still shows may have been handed to another team since; the form then says so instead
        // of reporting a failed connection.
        constexpr int R = -200;
        // The four numbers of a role follow the order of targets[] below, so the two must be
        // changed together.
        struct Rule
        {
            const char *operation;
            int member[4], manager[4], admin[4]; // own, team, other team, other group
        };
        // As an example, FeedbackService gives a member 200 for their own callback, R for a
        // colleague's or for that of someone in another team, and 403 for another group's. "report
        // by team" names the head of a team, so a manager gets 200 for themselves and 403 for a
        // user who reports to them.
        const Rule rules[] = {
            {"myCallBacksService", {200, 403, 403, 403}, {200, 200, 403, 403}, {200, 200, 200, 403}},
            {"report by user", {200, 403, 403, 403}, {200, 200, 403, 403}, {200, 200, 200, 403}},
            {"report by team", {200, 403, 403, 403}, {200, 403, 403, 403}, {200, 200, 200, 403}},
            {"CallBackUpdateService", {403, 403, 403, 403}, {200, 200, R, 403}, {200, 200, 200, 403}},
            {"FeedbackService", {200, R, R, 403}, {200, 200, R, 403}, {200, 200, 200, 403}},
        };
        const char *targets[] = {"own", "team", "other team", "other group"};
        for (const Rule &rule : rules) {
            // Each role's array is passed as a pointer to its four numbers. Only the first pair
            // spells out its type; the list takes its element type from it, and the other two are
            // built to match.
            for (const auto &[actor, expected] : {std::pair<const char *, const int *>{"member", rule.member},
                     {"manager", rule.manager}, {"admin", rule.admin}}) {
                for (int t = 0; t < 4; ++t) {
                    // R is split into two columns here: status 200 plus the refusal text. A real
                    // 200 or 403 gets an empty text, and the test takes the empty text to mean
                    // that the status decides alone.
                    QTest::addRow("%s: %s on %s", rule.operation, actor, targets[t])
                        << rule.operation << actor << targets[t] << (expected[t] == R ? 200 : expected[t])
                        << (expected[t] == R ? QStringLiteral("You may not change that callback.")
                                             : QString());
                }
            }
        }
    }
    // Adds one callback assigned to the target user, lets the actor try the operation on it, and
    // then checks either that nothing moved or that the operation took effect.
    void whoActsOnWhom()
    {
        QFETCH(QString, operation);
        QFETCH(QString, actor);
        QFETCH(QString, target);
        QFETCH(int, expected);
        QFETCH(QString, refusal);
        // A second member of the manager's team, a colleague of memberA.
        QSqlQuery mate = f.database().run(
            "INSERT INTO users (group_id, name, user_name, user_name_key, password_hash, role, "
            "reporting_manager_id) VALUES (?, 'MATE', 'mateA', 'matea', 'x', 'TEAM MEMBER', ?) RETURNING id",
            {s.groupA, s.managerA});
        // The new user never signs in here, so any text does for the password hash. What makes
        // them a colleague of memberA is the shared reporting_manager_id.
        QVERIFY(mate.next());
        const qint64 mateA = mate.value(0).toLongLong();
        // Ends the statement before the server has to write; left open, it would hold the write
        // lock.
        mate.finish();
        const QHash<QString, qint64> actors{
            {"member", s.memberA}, {"manager", s.managerA}, {"admin", s.adminA}};
        // The same word means a different user for each actor. "team" is a colleague for the
        // member, but a user who reports to them for the manager and the admin. "other team" is
        // loneMemberA and "other group" is adminB throughout.
        const QHash<QString, QHash<QString, qint64>> whom{
            {"member",
                {{"own", s.memberA}, {"team", mateA}, {"other team", s.loneMemberA},
                    {"other group", s.adminB}}},
            {"manager",
                {{"own", s.managerA}, {"team", s.memberA}, {"other team", s.loneMemberA},
                    {"other group", s.adminB}}},
            {"admin",
                {{"own", s.adminA}, {"team", s.managerA}, {"other team", s.loneMemberA},
                    {"other group", s.adminB}}},
        };
        const qint64 other = whom[actor][target];
        // Decides which group the callback is stored in and which group the snapshots cover, so
        // that a refused request is checked where the damage would show.
        const bool foreign = target == QLatin1String("other group");
        // An open callback of that user, in that user's group.
        QSqlQuery added = f.database().run(
            "INSERT INTO callbacks (group_id, employee_id, callback_date, details, assigned_to) VALUES "
            "(?, ?, '2024-03-06 10:00:00', 'before', ?) RETURNING id",
            {foreign ? s.groupB : s.groupA, foreign ? s.employeeB : s.employeeA, other});
        QVERIFY(added.next());
        const QString callback = added.value(0).toString();
        added.finish();
        const QByteArray session = f.sessionFor(actors[actor]);
        // Taken after the callback and the colleague are stored, as both belong to the setup and
        // not to the request under test.
        const QString before = snapshotOf(foreign ? s.groupB : s.groupA);

        ServerFixture::Fields fields;
        // The two writing operations send the text "after", which is looked for in the database at
        // the end. The callback starts with the details "before", so finding "after" shows that
        // this request wrote it. The update names the target as assignee again, so the callback
        // stays with its user.
        if (operation == QLatin1String("myCallBacksService"))
            fields = {{"ASSIGNED_TO", id(other)}};
        else if (operation == QLatin1String("report by user"))
            fields = {{"USER_ID", id(other)}};
        else if (operation == QLatin1String("report by team"))
            fields = {{"RO_MANAGER", id(other)}};
        else if (operation == QLatin1String("CallBackUpdateService"))
            fields = {{"CALLBACK_DETAILS_ID", callback}, {"EMPLOYEE_ID", id(s.employeeA)},
                {"CALL_BACK_DATE", "2024-3-7 9:0:0"}, {"DETAILS", "after"}, {"ASSIGNED_TO", id(other)}};
        else
            fields = {
                {"FEEDBACK_ID", callback}, {"FEEDBACK_ACTION", "No Answer"}, {"FEEDBACK_COMMENTS", "after"}};
        const QString service = operation.startsWith(QLatin1String("report"))
            ? QStringLiteral("CallBacksReportService")
            : operation;
        const auto reply = f.post(service, fields, session);
        QCOMPARE(reply.status, expected);
        // A status of 200 proves nothing for an R row, as a success has the same one. The text
        // tells them apart.
        if (!refusal.isEmpty())
            QCOMPARE(reply.text(), refusal);
        // Both kinds of refusal end here, the one by status and the one at 200 with a reason.
        // Neither may change the group or show the callback in its body.
        if (expected != 200 || !refusal.isEmpty()) {
            QCOMPARE(snapshotOf(foreign ? s.groupB : s.groupA), before);
            QVERIFY(!reply.body.contains("<CALLBACK_DETAILS_ID>" + callback.toUtf8() + "<"));
            return;
        }
        // Allowed means done: the list holds the callback, the change is stored.
        if (operation == QLatin1String("report by team")) {
            // The callback is assigned to the user named in RO_MANAGER, not to someone who reports
            // to them, so its presence is not asked for and only the kind of answer is checked.
            QVERIFY(reply.contentType.startsWith("text/xml"));
        } else if (service == QLatin1String("CallBackUpdateService")
            || service == QLatin1String("FeedbackService")) {
            QCOMPARE(reply.text(), QString("Updated sucessfully"));
            QSqlQuery stored
                = f.database().run("SELECT details, comments FROM callbacks WHERE id = ?", {callback});
            QVERIFY(stored.next());
            // The update writes its text to details, column 0 of this query, and the feedback
            // writes it to comments, column 1.
            QCOMPARE(stored.value(service == QLatin1String("FeedbackService") ? 1 : 0).toString(),
                QString("after"));
        } else {
            QVERIFY2(reply.body.contains("<CALLBACK_DETAILS_ID>" + callback.toUtf8() + "<"),
                reply.body.constData());
        }
    }

    // Each row is a statement with one placeholder for the user's id, so the test can run either
    // of them the same way. The second reaches the group through its user.
    void accountRecoveryMailsOnlyActiveAccounts_data()
    {
        QTest::addColumn<QString>("deactivate");
        QTest::newRow("a user who left") << "UPDATE users SET is_active = 0 WHERE id = ?";
        QTest::newRow("a group no longer active") << "UPDATE company_groups SET is_active = 0 WHERE id = "
                                                     "(SELECT group_id FROM users WHERE id = ?)";
    }
    void accountRecoveryMailsOnlyActiveAccounts()
    {
        QFETCH(QString, deactivate);
        // Done before the recovery is asked for, with the user's address left as it is, so the
        // account is still there to be found and only its being inactive can stop the mail.
        f.database().run(deactivate, {s.memberA});
        QCOMPARE(f.post("AccountInfoService", {{"EMAIL", "memberA@example.com"}}).text(),
            QString("Account information could not be found for the given email ID."));
        QVERIFY(f.mails().isEmpty());
        QSqlQuery temporary
            = f.database().run("SELECT temp_password_hash FROM users WHERE id = ?", {s.memberA});
        // A null here shows that no temporary password was made. Looking at the mails alone would
        // miss one that was stored but not sent.
        QVERIFY(temporary.next());
        QVERIFY(temporary.value(0).isNull());
    }

    // The caller is always the admin of group B, who has every right there. A refusal is therefore
    // about the one foreign identifier in the form and not about the role.
    void foreignIdentifierInOwnRecord_data()
    {
        // Markers that begin with %B_ become group B's records in both requests. They name the
        // record being changed, while the short markers name what it is tied to.
        QTest::addColumn<QString>("service");
        QTest::addColumn<ServerFixture::Fields>("fields");
        // %g, %c, %e, %p, %u stand for a group, company, contact, product and user: group A's in
        // the request that must be refused, the caller's own (group B) in the one that must pass.
        const QString date = "2024-3-9 9:0:0";
        QTest::newRow("contact saved into a company")
            << "employeeSaveService" << ServerFixture::Fields{{"COMPANY_ID", "%c"}, {"NAME", "N"}};
        QTest::newRow("contact moved to a company")
            << "employeeEditService"
            << ServerFixture::Fields{{"EMPLOYEE_ID", "%B_EMPLOYEE"}, {"COMPANY_ID", "%c"}, {"NAME", "N"}};
        // The product is the caller's own and only the group id differs. A foreign group id has to
        // be refused, not quietly replaced by the caller's group.
        QTest::newRow("product edited with a group id")
            << "productEditService"
            << ServerFixture::Fields{{"PRODUCT_ID", "%B_PRODUCT"}, {"GROUP_ID", "%g"}, {"PRODUCT_NAME", "P"}};
        QTest::newRow("company edited with a group id")
            << "companyEditService"
            << ServerFixture::Fields{{"COMPANY_ID", "%B_COMPANY"}, {"GROUP_ID", "%g"}, {"COMPANY_NAME", "C"}};
        // Reporting to someone of another group would tie the new user to a team there, so the
        // manager is checked like any other record.
        QTest::newRow("user saved reporting to a manager")
            << "UserSaveService"
            << ServerFixture::Fields{{"NAME", "U"}, {"USER_NAME", "u.b"}, {"PASSWORD", "pw pw pw pw"},
                   {"ROLE", "TEAM MEMBER"}, {"REPORTING_MANAGER_ID", "%u"}};
        QTest::newRow("callback for a contact")
            << "CallBackSaveService"
            << ServerFixture::Fields{{"EMPLOYEE_ID", "%e"}, {"CALL_BACK_DATE", date}};
        // The contact is the caller's own, which leaves the product as the only identifier that
        // can cause the refusal. The row after this one does the same for the assignee.
        QTest::newRow("callback about a product") << "CallBackSaveService"
                                                  << ServerFixture::Fields{{"EMPLOYEE_ID", "%B_EMPLOYEE"},
                                                         {"PRODUCT_ID", "%p"}, {"CALL_BACK_DATE", date}};
        QTest::newRow("callback assigned to a user") << "CallBackSaveService"
                                                     << ServerFixture::Fields{{"EMPLOYEE_ID", "%B_EMPLOYEE"},
                                                            {"ASSIGNED_TO", "%u"}, {"CALL_BACK_DATE", date}};
        QTest::newRow("callback changed to a contact")
            << "CallBackUpdateService"
            << ServerFixture::Fields{
                   {"CALLBACK_DETAILS_ID", "%B_CALLBACK"}, {"EMPLOYEE_ID", "%e"}, {"CALL_BACK_DATE", date}};
        QTest::newRow("callback handed to a user")
            << "CallBackUpdateService"
            << ServerFixture::Fields{{"CALLBACK_DETAILS_ID", "%B_CALLBACK"}, {"EMPLOYEE_ID", "%B_EMPLOYEE"},
                   {"ASSIGNED_TO", "%u"}, {"CALL_BACK_DATE", date}};
        // This feedback also carries the contact and the date of a next callback, so one form
        // names two records and both have to be checked.
        QTest::newRow("follow-up for a contact")
            << "FeedbackService"
            << ServerFixture::Fields{{"FEEDBACK_ID", "%B_CALLBACK"}, {"FEEDBACK_ACTION", "Request Callback"},
                   {"EMPLOYEE_ID", "%e"}, {"CALL_BACK_DATE", date}};
        QTest::newRow("list of a user")
            << "myCallBacksService" << ServerFixture::Fields{{"ASSIGNED_TO", "%u"}};
        QTest::newRow("report on a user")
            << "CallBacksReportService" << ServerFixture::Fields{{"USER_ID", "%u"}};
        QTest::newRow("report on a team")
            << "CallBacksReportService" << ServerFixture::Fields{{"RO_MANAGER", "%u"}};
    }
    // Sends the same form twice, first with group A's identifier and then with the caller's own.
    void foreignIdentifierInOwnRecord()
    {
        QFETCH(QString, service);
        QFETCH(ServerFixture::Fields, fields);
        const QByteArray adminB = f.sessionFor(s.adminB);
        // Works on a copy, so the template in fields can be filled a second time with the other
        // choice.
        auto with = [&](bool foreign) {
            ServerFixture::Fields out = fields;
            for (auto &[key, value] : out) {
                // The replacements cannot disturb each other: matching is case-sensitive, so %c
                // does not hit %B_COMPANY, and the values put in are plain digits without a
                // percent sign. For %u the choice is between managerA and the caller, adminB.
                value.replace("%B_EMPLOYEE", id(s.employeeB))
                    .replace("%B_PRODUCT", id(s.productB))
                    .replace("%B_COMPANY", id(s.companyB))
                    .replace("%B_CALLBACK", id(s.callbackB))
                    .replace("%g", id(foreign ? s.groupA : s.groupB))
                    .replace("%c", id(foreign ? s.companyA : s.companyB))
                    .replace("%e", id(foreign ? s.employeeA : s.employeeB))
                    .replace("%p", id(foreign ? s.productA : s.productB))
                    .replace("%u", id(foreign ? s.managerA : s.adminB));
            }
            return out;
        };
        const QString beforeA = snapshotOfGroupA();
        // The caller's own group is watched too, since a request stopped halfway could have
        // changed the caller's record before the foreign identifier was noticed.
        const QString beforeB = snapshotOf(s.groupB);
        // The refused request has to go first: the passing one may write to group B, and the
        // comparison with beforeB would then fail.
        const auto refused = f.post(service, with(true), adminB);
        QCOMPARE(refused.status, 403);
        QCOMPARE(snapshotOfGroupA(), beforeA);
        QCOMPARE(snapshotOf(s.groupB), beforeB);
        // The same request naming the caller's own record passes: the one identifier was the reason.
        const auto passed = f.post(service, with(false), adminB);
        QCOMPARE(passed.status, 200);
        QVERIFY2(passed.text() == "Saved sucessfully" || passed.text() == "Updated sucessfully"
                || passed.contentType.startsWith("text/xml"),
            qPrintable(passed.text()));
    }

    // A member may assign to themselves and their own manager, a manager to their team, an admin
    // to anyone in the group. Inside the group a refusal comes at 200 with a text, across groups
    // it is a 403.
    void assignmentsStayWithinTheTeam_data()
    {
        QTest::addColumn<QString>("actor");
        QTest::addColumn<QString>("assignee");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("reply");
        const QString saved = "Saved sucessfully";
        // Answered at 200, so the form shows why: a user list loaded at sign-in may still show a
        // user who has moved to another team since.
        const QString notTheTeam = "You may not assign callbacks to that user.";
        QTest::newRow("member to self") << "member"
                                        << "member" << 200 << saved;
        QTest::newRow("member to own manager") << "member"
                                               << "manager" << 200 << saved;
        QTest::newRow("member to someone else") << "member"
                                                << "lone" << 200 << notTheTeam;
        QTest::newRow("manager to team member") << "manager"
                                                << "member" << 200 << saved;
        QTest::newRow("manager outside the team") << "manager"
                                                  << "lone" << 200 << notTheTeam;
        QTest::newRow("admin to anyone") << "admin"
                                         << "lone" << 200 << saved;
        QTest::newRow("admin to another group")
            << "admin"
            << "otherAdmin" << 403 << "That record does not belong to your group.";
    }
    void assignmentsStayWithinTheTeam()
    {
        QFETCH(QString, actor);
        QFETCH(QString, assignee);
        QFETCH(int, expected);
        QFETCH(QString, reply);
        const QHash<QString, qint64> users{{"admin", s.adminA}, {"manager", s.managerA},
            {"member", s.memberA}, {"lone", s.loneMemberA}, {"otherAdmin", s.adminB}};
        // Counts the callbacks of both groups, so one stored in the wrong group would be noticed
        // as well.
        const qint64 before = f.count("SELECT COUNT(*) FROM callbacks");
        const auto answer = f.post("CallBackSaveService",
            {{"EMPLOYEE_ID", id(s.employeeA)}, {"CALL_BACK_DATE", "2024-3-5 9:0:0"},
                {"ASSIGNED_TO", id(users.value(assignee))}},
            f.sessionFor(users.value(actor)));
        QCOMPARE(answer.status, expected);
        QCOMPARE(answer.text(), reply);
        // Exactly one more after a save and none after a refusal, whether that came with 403 or
        // with 200.
        QCOMPARE(f.count("SELECT COUNT(*) FROM callbacks"), before + (reply == "Saved sucessfully" ? 1 : 0));
    }

    // The assign form sends the whole callback with its new assignee through the update.
    void assignFormGivesCallbacksOnlyToActiveUsersOfTheTeam_data()
    {
        QTest::addColumn<QString>("actor");
        QTest::addColumn<QString>("assignee");
        // When true, the assignee is made inactive before the request is sent. It stands for a
        // user who left while the sender's form still offered them.
        QTest::addColumn<bool>("assigneeLeft");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reply");
        const QString updated = "Updated sucessfully";
        const QString notOurs = "That record does not belong to your group.";
        const QString inactive = "That user is no longer active.";
        QTest::newRow("manager to team member") << "manager"
                                                << "member" << false << 200 << updated;
        QTest::newRow("manager to self") << "manager"
                                         << "manager" << false << 200 << updated;
        // The assignee is still active in this row, so the team is the only ground for the
        // refusal. In the "left" rows it is the other way round: the assignee would be allowed if
        // active.
        QTest::newRow("manager outside the team")
            << "manager"
            << "lone" << false << 200 << "You may not assign callbacks to that user.";
        QTest::newRow("manager to another group") << "manager"
                                                  << "otherAdmin" << false << 403 << notOurs;
        QTest::newRow("manager to a member who left") << "manager"
                                                      << "member" << true << 200 << inactive;
        QTest::newRow("admin to anyone") << "admin"
                                         << "lone" << false << 200 << updated;
        QTest::newRow("admin to a user who left") << "admin"
                                                  << "lone" << true << 200 << inactive;
        QTest::newRow("admin to another group") << "admin"
                                                << "otherAdmin" << false << 403 << notOurs;
    }
    // Uses the update service and checks the stored row afterwards, where
    // assignmentsStayWithinTheTeam() creates new callbacks and counts them.
    void assignFormGivesCallbacksOnlyToActiveUsersOfTheTeam()
    {
        QFETCH(QString, actor);
        QFETCH(QString, assignee);
        QFETCH(bool, assigneeLeft);
        QFETCH(int, status);
        QFETCH(QString, reply);
        const QHash<QString, qint64> users{{"admin", s.adminA}, {"manager", s.managerA},
            {"member", s.memberA}, {"lone", s.loneMemberA}, {"otherAdmin", s.adminB}};
        // Declared outside the block below, since the identifier is needed after the statement
        // that returned it is gone. The callback is stored without naming an assignee, so the
        // request under test is the one that gives it to somebody.
        QString callback;
        {
            // Done with before the server writes: an open statement would hold the write lock.
            QSqlQuery added = f.database().run(
                "INSERT INTO callbacks (group_id, employee_id, callback_date) VALUES (?, ?, "
                "'2024-03-06 10:00:00') RETURNING id",
                {s.groupA, s.employeeA});
            QVERIFY(added.next());
            callback = added.value(0).toString();
        }
        if (assigneeLeft)
            f.database().run("UPDATE users SET is_active = 0 WHERE id = ?", {users.value(assignee)});
        // Taken after the assignee may have been made inactive, because that change lies in the
        // users table and would otherwise look like an effect of the request.
        const QString before = snapshotOfGroupA();

        const auto answer = f.post("CallBackUpdateService",
            {{"CALLBACK_DETAILS_ID", callback}, {"EMPLOYEE_ID", id(s.employeeA)},
                {"CALL_BACK_DATE", "2024-3-7 9:0:0"}, {"ASSIGNED_TO", id(users.value(assignee))},
                {"ASSIGNED_ON", "2024-3-5 9:0:0"}},
            f.sessionFor(users.value(actor)));
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.text(), reply);
        // The text decides here and not the status, since several refusals of this test also come
        // with 200.
        if (reply != "Updated sucessfully") {
            QCOMPARE(snapshotOfGroupA(), before);
            return;
        }
        QSqlQuery stored
            = f.database().run("SELECT assigned_to, callback_date FROM callbacks WHERE id = ?", {callback});
        QVERIFY(stored.next());
        QCOMPARE(stored.value(0).toLongLong(), users.value(assignee));
        // The form sends dates without leading zeros, and they are stored with them: "2024-3-7
        // 9:0:0" becomes "2024-03-07 09:00:00".
        QCOMPARE(stored.value(1).toString(), QString("2024-03-07 09:00:00"));
    }

    // Two limits are tested apart from each other: the age of a session, while it is kept in use,
    // and the time since its last use.
    void sessionsExpireWhenIdleAndWhenOld()
    {
        // A fixed clock moves only through advance(), so the limits are reached exactly and the
        // test does not have to wait.
        Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(8, 0)));
        const QByteArray token = f.sessionFor(s.memberA);
        const ServerFixture::Fields mine{{"ASSIGNED_TO", id(s.memberA)}};
        // Used every 29 minutes, the session lives until its twelfth hour.
        for (int i = 0; i < 24; ++i) {
            // advance() takes milliseconds. The 24 steps of 29 minutes add up to 696 minutes, or
            // 11 hours and 36 minutes.
            Clock::advance(29 * 60 * 1000);
            QCOMPARE(f.post("myCallBacksService", mine, token).status, 200);
        }
        // One more step makes 725 minutes, 12 hours and 5 minutes. The session was idle for just
        // 29 minutes, which passed 24 times before, so its age is what ends it.
        Clock::advance(29 * 60 * 1000);
        const auto old = f.post("myCallBacksService", mine, token);
        QCOMPARE(old.status, 401);
        QCOMPARE(old.text(), QString("Please sign in: there is no session or it has expired."));

        const QByteArray idle = f.sessionFor(s.memberA);
        // A new session left alone for 31 minutes is refused while young, which puts the idle
        // limit between the 29 minutes accepted above and these 31.
        Clock::advance(31 * 60 * 1000);
        QCOMPARE(f.post("myCallBacksService", mine, idle).status, 401);
        // A token that was never handed out gets the same status as an expired one.
        QCOMPARE(f.post("myCallBacksService", mine, "0123456789abcdef0123456789abcdef").status, 401);
    }

    void signingOutEndsThatSessionOnly()
    {
        // The same user signs in twice, as from two devices, and each sign-in must give a session
        // of its own for the rest of the test to mean anything.
        const QByteArray here = f.signIn("memberA", ServerFixture::password());
        const QByteArray there = f.signIn("memberA", ServerFixture::password());
        QVERIFY(!here.isEmpty() && !there.isEmpty());
        const ServerFixture::Fields mine{{"ASSIGNED_TO", id(s.memberA)}};
        const auto reply = f.post("logoutService", {}, here);
        QCOMPARE(reply.text(), QString("Signed out."));
        QVERIFY(reply.cookies.isEmpty());
        QCOMPARE(f.post("myCallBacksService", mine, here).status, 401);
        // The session is already gone, so signing out again is refused like any other call without
        // one.
        QCOMPARE(f.post("logoutService", {}, here).status, 401);
        QCOMPARE(f.post("myCallBacksService", mine, there).status, 200);
    }

    // A recovery replaces the password once its temporary one is used: whoever had signed in
    // with the old one (a stolen phone, a guessed password) is signed out everywhere. Signing in
    // with the old password meanwhile ends nothing.
    void aRecoveredPasswordEndsTheOtherSessions()
    {
        // The order of the sign-ins matters: one happens before the recovery is asked for, one
        // with the old password after it, and both must last until the temporary password is used
        // for the first time.
        const ServerFixture::Fields mine{{"ASSIGNED_TO", id(s.memberA)}};
        const QByteArray stolen = f.signIn("memberA", ServerFixture::password());
        QVERIFY(!stolen.isEmpty());
        QCOMPARE(f.post("AccountInfoService", {{"EMAIL", "memberA@example.com"}}).text(),
            QString("Account information sent sucessfully !"));
        const QStringList mails = f.mails();
        QVERIFY(!mails.isEmpty());
        // The temporary password is read from the mail, as a user would get it, because the
        // database holds a hash of it.
        const QString temporary = ServerFixture::mailLine(mails.last(), "Temporary password");
        QVERIFY(!temporary.isEmpty());
        const QByteArray old = f.signIn("memberA", ServerFixture::password());
        QVERIFY(!old.isEmpty());
        // Asking for a recovery ends nothing by itself, and neither did the sign-in with the old
        // password just before. Otherwise anyone who knows the address could sign the user out.
        QCOMPARE(f.post("myCallBacksService", mine, stolen).status, 200);

        const QByteArray recovered = f.signIn("memberA", temporary);
        QVERIFY(!recovered.isEmpty());
        // The session opened with the temporary password must survive the clearing of the others
        // that this same sign-in caused.
        QCOMPARE(f.post("myCallBacksService", mine, recovered).status, 200);
        for (const QByteArray &ended : {stolen, old}) {
            const auto reply = f.post("myCallBacksService", mine, ended);
            QCOMPARE(reply.status, 401);
            QCOMPARE(reply.text(), QString("Please sign in: there is no session or it has expired."));
        }
        // Now the password, it signs in as any password does, ending nothing.
        QVERIFY(!f.signIn("memberA", temporary).isEmpty());
        QCOMPARE(f.post("myCallBacksService", mine, recovered).status, 200);
    }

    // Covers the short pause after a few failures and then the ceiling for an hour, on two
    // different accounts so that the first part does not count towards the second.
    void failedSignInsAreThrottledPerAccount()
    {
        // With the clock standing still, the five failures fall in one moment and the pause cannot
        // run out between them, however slow the machine is.
        Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(8, 0)));
        for (int i = 0; i < 5; ++i)
            QVERIFY(f.signIn("memberA", "guess").isEmpty());
        // Held back even with the right password, for a few seconds only; other accounts are not.
        const auto held
            = f.post("loginService", {{"userID", "memberA"}, {"password", ServerFixture::password()}});
        QCOMPARE(held.text(),
            QString("Too many failed sign-ins for this user ID. Please wait a few minutes and try again."));
        // Another account signs in from the same address at the same moment, so the address as a
        // whole is not held back.
        QVERIFY(!f.signIn("managerA", ServerFixture::password()).isEmpty());
        // Six seconds are enough here for the pause after five failures to end.
        Clock::advance(6000);
        QVERIFY(!f.signIn("memberA", ServerFixture::password()).isEmpty());

        // At most 100 failures an hour, however slowly they come.
        const qint64 now = Clock::now().toSecsSinceEpoch();
        // The failures are written straight into the table, as making 100 of them would mean
        // waiting out their pauses. The key must match what the server computes for this client:
        // the user name in lower case together with the address the test connects from.
        f.database().run("INSERT INTO sign_in_failures (account_key, window_start, failures, last_failed_at) "
                         "VALUES (?, ?, 100, ?)",
            {SignInThrottle::key("admina", "127.0.0.1"), now - 3000, now - 525});
        // The window is now 3000 + 400 = 3400 seconds old, still inside its hour, and the last
        // failure lies 525 + 400 = 925 seconds back. The sign-in is refused because of the 100
        // failures.
        Clock::advance(400 * 1000);
        QVERIFY(f.signIn("adminA", ServerFixture::password()).isEmpty());
        // After another 3600 seconds the window is 7000 seconds old, its hour is over and its
        // failures no longer count.
        Clock::advance(3600 * 1000);
        QVERIFY(!f.signIn("adminA", ServerFixture::password()).isEmpty());
    }

    // Failures count per name and source: a stranger who knows a user name holds back only
    // themselves, not the user signing in from elsewhere. One client's IPv6 addresses (a /64)
    // are one source.
    void aStrangersFailuresHoldBackOnlyTheStranger_data()
    {
        QTest::addColumn<QString>("stranger");
        QTest::addColumn<QString>("user");
        // True where both addresses must count as one source, so the user shares the pause that
        // the stranger caused.
        QTest::addColumn<bool>("userHeld");
        QTest::newRow("another IPv4 address") << "203.0.113.9"
                                              << "198.51.100.4" << false;
        QTest::newRow("the same IPv4 address") << "203.0.113.9"
                                               << "203.0.113.9" << true;
        // An IPv4 address wrapped in IPv6 must give the same key as its plain form, or one client
        // would have two allowances.
        QTest::newRow("IPv4 written as IPv6") << "::ffff:203.0.113.9"
                                              << "203.0.113.9" << true;
        // A /64 is the first four groups of the address. They are the same here, and the differing
        // rest is left out of the key. In the next row the fourth group is 7 against 8, which
        // makes two sources.
        QTest::newRow("the same /64") << "2001:db8:0:7::1"
                                      << "2001:db8:0:7:abcd::2" << true;
        QTest::newRow("another /64") << "2001:db8:0:7::1"
                                     << "2001:db8:0:8::1" << false;
    }
    void aStrangersFailuresHoldBackOnlyTheStranger()
    {
        QFETCH(QString, stranger);
        QFETCH(QString, user);
        QFETCH(bool, userHeld);
        Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(8, 0)));
        // The service is called directly, with the client's address as an argument. Requests over
        // HTTP from this test would all come from the same machine and could not stand for two
        // sources.
        VelquorService &service = *f.server().service();
        const auto signIn = [&](const QString &password, const QString &client) {
            return service.handle(
                "loginService", {{"userID", "memberA"}, {"password", password}}, {}, client);
        };
        const QString held
            = "Too many failed sign-ins for this user ID. Please wait a few minutes and try again.";
        // Runs up to the limit and not past it: each of these tries is still answered as a wrong
        // password, and the next one is the first to be held back.
        for (int i = 0; i < SignInThrottle::failuresBeforePause; ++i)
            QCOMPARE(
                QString::fromUtf8(signIn("guess", stranger).body), QString("Invalid User ID and Password !"));
        // The right password makes it clear that the pause is what refuses, not the check of the
        // password.
        QCOMPARE(QString::fromUtf8(signIn(ServerFixture::password(), stranger).body), held);
        const OperationReply mine = signIn(ServerFixture::password(), user);
        // Compares two truths, so a row with false also fails when the user is held back without
        // need.
        QCOMPARE(QString::fromUtf8(mine.body) == held, userHeld);
        // A sign-in that succeeds sets a cookie and one that is held back sets none, so an empty
        // list must go with userHeld.
        QCOMPARE(mine.cookies.isEmpty(), userHeld);
    }

    // Guesses from many sources at once still meet a ceiling per name.
    void failuresFromEverywhereHaveACeiling()
    {
        Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(8, 0)));
        const qint64 now = Clock::now().toSecsSinceEpoch();
        // Each source is filled up to its own limit, and this many of them together reach the
        // limit of the account. The division drops a remainder, so the account's limit has to be a
        // multiple of the source's for the sum to get there.
        const int sources = SignInThrottle::maxAccountFailuresPerHour / SignInThrottle::maxFailuresPerHour;
        for (int i = 0; i < sources; ++i)
            f.database().run(
                "INSERT INTO sign_in_failures (account_key, window_start, failures, last_failed_at) "
                "VALUES (?, ?, ?, ?)",
                {SignInThrottle::key("membera", QStringLiteral("198.51.100.%1").arg(i + 1)), now - 600,
                    SignInThrottle::maxFailuresPerHour, now - 600});
        // None of the stored sources is the address this sign-in comes from. It has no failures of
        // its own and is refused for the sum over the name.
        QVERIFY(f.signIn("memberA", ServerFixture::password()).isEmpty());
        QVERIFY(!f.signIn("managerA", ServerFixture::password()).isEmpty());
        // The windows began 600 seconds before the start, so they are now 4200 seconds old and
        // past their hour.
        Clock::advance(3600 * 1000);
        QVERIFY(!f.signIn("memberA", ServerFixture::password()).isEmpty());
    }

    // A registration sent again with its key (its answer was lost) is answered as the first
    // was: nothing is stored or mailed again, and it takes nothing of the caller's allowance,
    // which counts registrations, not how often one was asked for.
    void aRegistrationSentAgainWithItsKeyCostsNothing()
    {
        // Holds the time still, so that the registrations all fall within one hour and none drops
        // out of the count.
        Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(8, 0)));
        // n makes the group's name and its owner's address different, while the key alone tells
        // the server whether a registration was sent before.
        auto registerGroup = [&](int n, const QString &key) {
            return f.post("CreateCompanyGroup",
                {{"GROUP_NAME", QStringLiteral("G%1").arg(n)}, {"COMPANY", "C"}, {"GROUP_OWNER", "O"},
                    {"PRIMARY_EMAIL", QStringLiteral("owner%1@example.com").arg(n)},
                    {"SUBMISSION_KEY", key}});
        };
        const QString key = QStringLiteral("0123456789abcdef0123456789abcdef");
        // The condition is <=, so the form goes out once more than a client may register. If
        // repeats were counted, the last one would be refused.
        for (int i = 0; i <= AccountOperations::registrationsPerClient; ++i)
            QCOMPARE(registerGroup(0, key).text(), QString("Saved sucessfully"));
        QCOMPARE(f.count("SELECT COUNT(*) FROM company_groups WHERE group_name = 'G0'"), 1);
        QCOMPARE(f.mails().size(), 1);
        // The caller's other registrations of the hour still pass, each with a key of its own.
        for (int n = 1; n < AccountOperations::registrationsPerClient; ++n)
            QCOMPARE(registerGroup(n, QStringLiteral("%1").arg(n, 32, 10, QLatin1Char('0'))).text(),
                QString("Saved sucessfully"));
        // The first registration sent one mail and the loop above limit - 1, which gives the limit
        // exactly. The loop's keys are n padded with zeros to 32 characters, so 7 becomes 31 zeros
        // and a 7.
        QCOMPARE(f.mails().size(), AccountOperations::registrationsPerClient);
    }

    // Each row breaks one thing and leaves the rest of the request in order, so the expected text
    // names the check that has to catch it.
    void badRequestsAreRefusedAndLoseNothing_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        // Whether the X-Velquor-Client header is sent. Only the first row leaves it out.
        QTest::addColumn<bool>("header");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        const QString save = "/velquor/productSaveService";
        const QByteArray form = "application/x-www-form-urlencoded";
        QTest::newRow("no client header")
            << QByteArray("POST") << save << QByteArray("PRODUCT_NAME=x") << false << form << 403
            << "Requests must carry the X-Velquor-Client header.";
        QTest::newRow("GET") << QByteArray("GET") << save << QByteArray() << true << form << 405
                             << "Services are called with POST.";
        QTest::newRow("unknown service") << QByteArray("POST") << "/velquor/dropTables" << QByteArray()
                                         << true << form << 404 << "Unknown service dropTables.";
        QTest::newRow("outside /velquor")
            << QByteArray("POST") << "/admin" << QByteArray() << true << form << 404 << "Not found.";
        // The value alone has the permitted size, and the 13 bytes of "PRODUCT_NAME=" push the
        // body over it.
        QTest::newRow("over 1 MiB") << QByteArray(
            "POST") << save << QByteArray("PRODUCT_NAME=") + QByteArray(HttpTransport::maxBodyBytes, 'a')
                                    << true << form << 413 << "The request body is larger than 1 MiB.";
        QTest::newRow("bad escape") << QByteArray("POST") << save << QByteArray("PRODUCT_NAME=%zz") << true
                                    << form << 400 << "The request body is not valid form data.";
        // The escapes are well formed here, unlike in the row before, but the bytes FF and FE
        // never occur in UTF-8.
        QTest::newRow("not UTF-8") << QByteArray("POST") << save << QByteArray("PRODUCT_NAME=%ff%fe") << true
                                   << form << 400 << "The request body is not valid form data.";
        // Taking the first or the last of two values would be a guess, so a repeated field is
        // refused by name.
        QTest::newRow("repeated key")
            << QByteArray("POST") << save << QByteArray("PRODUCT_NAME=a&PRODUCT_NAME=b") << true << form
            << 400 << "The request body repeats the field PRODUCT_NAME.";
        QTest::newRow("not a form") << QByteArray("POST") << save << QByteArray("{\"PRODUCT_NAME\":1}")
                                    << true << QByteArray("application/json") << 400
                                    << "The request body must be application/x-www-form-urlencoded.";
        // "%C3%A9" is "é" in UTF-8, and "Ã©" to a form that says it is Latin-1.
        QTest::newRow("not UTF-8 by its charset")
            << QByteArray("POST") << save << QByteArray("PRODUCT_NAME=%C3%A9") << true
            << QByteArray("application/x-www-form-urlencoded; charset=ISO-8859-1") << 400
            << "The request body must be application/x-www-form-urlencoded in UTF-8.";
        // Decoded, the field reads "1 OR 1=1". It must be refused as a whole and not read as the
        // number it starts with.
        QTest::newRow("group id not a number")
            << QByteArray("POST") << save << QByteArray("GROUP_ID=1%20OR%201=1&PRODUCT_NAME=x") << true
            << form << 400 << "Field GROUP_ID must be a whole number.";
        // An identifier is exactly its digits: the loose forms other readers accept are refused.
        for (const char *loose : {"%201", "1%20", "%2B1", "01", "1%0A", "-1", "1.0", "2147483648", "%20"}) {
            // Decoded, these are 1 with a space before or after it, with a plus sign, a leading
            // zero, a line feed or a minus sign, then 1.0, a lone space, and 2147483648, which is
            // one more than a signed 32-bit number can hold. The value is handed to addRow() as an
            // argument, so its percent signs are not taken for a format.
            QTest::addRow("group id %s", loose)
                << QByteArray("POST") << save << QByteArray("PRODUCT_NAME=x&GROUP_ID=") + loose << true
                << form << 400 << "Field GROUP_ID must be a whole number.";
        }
        QTest::newRow("NUL in a text") << QByteArray("POST") << save << QByteArray("PRODUCT_NAME=a%00b")
                                       << true << form << 400 << "The request body is not valid form data.";
        QTest::newRow("NUL in a key") << QByteArray("POST") << save << QByteArray("PRODUCT_NAME%00=a") << true
                                      << form << 400 << "The request body is not valid form data.";
        QTest::newRow("price not a number")
            << QByteArray("POST") << save << QByteArray("PRODUCT_NAME=x&PRICE_PER_UNIT_KG=cheap") << true
            << form << 400 << "Field PRICE_PER_UNIT_KG must be a number.";
        QTest::newRow("truth not a truth")
            << QByteArray("POST") << save << QByteArray("PRODUCT_NAME=x&IS_ACTIVE=maybe") << true << form
            << 400 << "Field IS_ACTIVE must be true or false.";
        // The date has the right form, but February has no 30th day, so the calendar has to be
        // checked as well as the pattern.
        QTest::newRow("bad date") << QByteArray("POST") << save
                                  << QByteArray("PRODUCT_NAME=x&CREATED_ON=2024-2-30%200:0:0") << true << form
                                  << 400 << "Field CREATED_ON must be a date and time.";
        QTest::newRow("date with a line feed")
            << QByteArray("POST") << save << QByteArray("PRODUCT_NAME=x&CREATED_ON=2024-3-5%209:0:0%0A")
            << true << form << 400 << "Field CREATED_ON must be a date and time.";
        // A field that is missing gets a text of its own, different from the one for a field that
        // is not a number.
        QTest::newRow("missing group id")
            << QByteArray("POST") << "/velquor/loadAllGroupProductsService" << QByteArray() << true << form
            << 400 << "Field GROUP_ID is required.";
    }
    void badRequestsAreRefusedAndLoseNothing()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(bool, header);
        QFETCH(QByteArray, contentType);
        QFETCH(int, status);
        QFETCH(QString, text);
        // An admin's session goes with each request, so that neither a missing session nor a role
        // can be the reason for a refusal.
        QList<std::pair<QByteArray, QByteArray>> headers{
            {"Content-Type", contentType}, {"Cookie", "velquor_session=" + f.sessionFor(s.adminA)}};
        if (header)
            headers.append(std::pair<QByteArray, QByteArray>("X-Velquor-Client", "Velquor/0.1"));
        const QString before = snapshotOfGroupA();
        const auto reply = f.request(method, path, body, headers);
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.contentType, QByteArray("text/plain; charset=utf-8"));
        QCOMPARE(reply.text(), text);
        QCOMPARE(snapshotOfGroupA(), before);
        // The server keeps serving.
        QCOMPARE(f.post("countryList").status, 200);
    }

    void aBodyWithoutAContentTypeIsRefused()
    {
        const QByteArray body = "GROUP_ID=" + QByteArray::number(s.groupA) + "&PRODUCT_NAME=x";
        const QString before = snapshotOfGroupA();
        // The head is written out by hand so that it holds no Content-Type line at all. The
        // session and the fields are good, which leaves the missing type as the only ground.
        // Connection: close makes this answer the last thing on the connection, so its end can be
        // compared with the expected text.
        const QByteArray reply
            = f.raw("POST /velquor/productSaveService HTTP/1.1\r\nHost: x\r\n"
                    "X-Velquor-Client: raw\r\nConnection: close\r\nCookie: velquor_session="
                + f.sessionFor(s.adminA) + "\r\nContent-Length: " + QByteArray::number(body.size())
                + "\r\n\r\n" + body);
        QVERIFY2(reply.startsWith("HTTP/1.1 400"), reply.constData());
        QVERIFY(reply.endsWith("The request body must be application/x-www-form-urlencoded."));
        QCOMPARE(snapshotOfGroupA(), before);
    }

    // A request whose end one reader finds elsewhere than another: behind a front that reads it
    // the other way, what this server took for the next request would be part of a body, or the
    // start of the next caller's request. It is refused, nothing after it on the connection
    // runs, and the connection ends.
    void aRequestWhoseEndIsUnclearIsRefused_data()
    {
        // The framing lines are put into the head of the first request and decide where it ends.
        // body is what follows that head, and a complete second request comes after it.
        QTest::addColumn<QByteArray>("framing");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("refused");
        // %n is the length of the rest of the connection's bytes, the hidden request included.
        QTest::newRow("two lengths") << QByteArray("Content-Length: 0\r\nContent-Length: %n\r\n")
                                     << QByteArray() << true;
        // A list in one header line is the same contradiction as two lines and has to be caught as
        // well.
        QTest::newRow("a list of lengths") << QByteArray("Content-Length: 0, %n\r\n") << QByteArray() << true;
        QTest::newRow("a negative length") << QByteArray("Content-Length: -1\r\n") << QByteArray() << true;
        // The number has 23 digits, more than 64 bits can hold, and must not be cut down or wrap
        // around to a length that looks usable.
        QTest::newRow("a length past any number")
            << QByteArray("Content-Length: 99999999999999999999999\r\n") << QByteArray() << true;
        // Both orders of the two headers are tried, here and in the next row, so the outcome
        // cannot depend on which one is seen first.
        QTest::newRow("a length and chunks")
            << QByteArray("Content-Length: %n\r\nTransfer-Encoding: chunked\r\n") << QByteArray("0\r\n\r\n")
            << true;
        QTest::newRow("chunks and a length")
            << QByteArray("Transfer-Encoding: chunked\r\nContent-Length: %n\r\n") << QByteArray("0\r\n\r\n")
            << true;
        // Chunks show where a body ends only when chunked is the last coding applied, and here
        // another one follows it.
        QTest::newRow("a coding besides chunks")
            << QByteArray("Transfer-Encoding: chunked, identity\r\n") << QByteArray("0\r\n\r\n") << true;
        // The client's own forms, by length or in chunks, are read as before, the next one too.
        QTest::newRow("one length") << QByteArray("Content-Length: 0\r\n") << QByteArray() << false;
        QTest::newRow("chunks") << QByteArray("Transfer-Encoding: chunked\r\n") << QByteArray("0\r\n\r\n")
                                << false;
    }
    // Sends two requests in one go. The second would save a product named Hidden, so the products
    // table shows whether the server took it for a request of its own.
    void aRequestWhoseEndIsUnclearIsRefused()
    {
        QFETCH(QByteArray, framing);
        QFETCH(QByteArray, body);
        QFETCH(bool, refused);
        // Ends the connection after it when it is read as a request of its own.
        const QByteArray hidden = wirePost("productSaveService",
            "GROUP_ID=" + QByteArray::number(s.groupA) + "&PRODUCT_NAME=Hidden", f.sessionFor(s.adminA),
            "Connection: close\r\n");
        // For the rows with chunks the body is the 5 bytes of the closing chunk, so %n becomes 5
        // plus the length of the hidden request. A reader that goes by %n takes all of it for a
        // body, and one that goes by 0 or by the chunks finds a second request.
        const QByteArray rest = body + hidden;
        const QByteArray got
            = f.raw("POST /velquor/countryList HTTP/1.1\r\nHost: x\r\nX-Velquor-Client: t\r\n"
                    "Content-Type: application/x-www-form-urlencoded\r\n"
                + QByteArray(framing).replace("%n", QByteArray::number(rest.size())) + "\r\n" + rest);
        QSqlQuery stored = f.database().run("SELECT COUNT(*) FROM products WHERE product_name = 'Hidden'");
        QVERIFY(stored.next());
        // The rows with a clear end are the counter-check: both requests are answered and the
        // product is stored, so the hidden request is known to work when it is read.
        if (!refused) {
            QCOMPARE(got.count("HTTP/1.1 200"), 2);
            QCOMPARE(stored.value(0).toInt(), 1);
            return;
        }
        QVERIFY2(got.startsWith("HTTP/1.1 400"), got.left(300).constData());
        // One status line in total means that what followed was not even answered with an error.
        QCOMPARE(got.count("HTTP/1.1 "), 1);
        // The server has lost track of where the next request would start, so it must announce
        // that it ends the connection.
        QVERIFY(got.contains("\r\nConnection: close\r\n"));
        QVERIFY(got.endsWith("The request's length is unclear: it must be given once, by Content-Length or "
                             "Transfer-Encoding: chunked."));
        QCOMPARE(stored.value(0).toInt(), 0);
    }

    // An answer to HEAD is the head of GET's without its body: a front that keeps its
    // connections to the server open (nginx does) reads no body after it, and took the body for
    // the start of the next caller's answer, which it then could not read.
    void anAnswerToHeadHasNoBody_data()
    {
        // The service is in the rows because its answer to GET is a 405 with a text, and an
        // error's body must be left out after HEAD just as a page's is.
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("health") << "/health" << 200;
        QTest::newRow("help") << "/help" << 200;
        QTest::newRow("a service") << "/velquor/countryList" << 405;
    }
    void anAnswerToHeadHasNoBody()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        // The second request goes out together with the first, so its answer follows directly on
        // the same connection. A body sent after the HEAD answer would show up between the two.
        const QByteArray got = f.raw("HEAD " + path.toUtf8()
            + " HTTP/1.1\r\nHost: x\r\n\r\n"
              "GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        // The first empty line ends the head of the first answer, as no header can contain one.
        const qsizetype headEnd = got.indexOf("\r\n\r\n");
        QVERIFY2(got.startsWith("HTTP/1.1 " + QByteArray::number(status) + " ") && headEnd > 0,
            got.left(300).constData());
        // Its length is GET's.
        const QByteArray head = got.left(headEnd + 2);
        const qsizetype at = head.indexOf("\r\nContent-Length: ");
        QVERIFY(at > 0);
        const qsizetype valueAt = at + qstrlen("\r\nContent-Length: ");
        // The number announced to HEAD is compared with the body that GET really returns. head
        // keeps the CRLF of its last line, so the search for the end of the number also succeeds
        // when Content-Length comes last.
        QCOMPARE(head.mid(valueAt, head.indexOf("\r\n", valueAt) - valueAt).toLongLong(),
            f.request("GET", path, {}, {}).body.size());
        // The next answer follows the head at once.
        QVERIFY2(got.mid(headEnd + 4).startsWith("HTTP/1.1 200 "), got.mid(headEnd + 4, 100).constData());
        // The health page's body is "ok". Ending with exactly that shows that the second answer
        // arrived whole and nothing came after it.
        QVERIFY(got.endsWith("\r\n\r\nok"));
    }

    // A caller who sends request after request and never reads the answers had them pile up in
    // the server's memory without end, gigabytes a minute from one connection: past a bound the
    // connection is let go, and the server goes on serving the others.
    void aCallerWhoNeverReadsTheAnswersIsLetGo()
    {
        // A group's product list of some 300 KiB, each answer from the reply cache.
        for (int i = 0; i < 1000; ++i)
            f.database().run("INSERT INTO products (group_id, product_name, description) VALUES (?, ?, ?)",
                {s.groupA, QStringLiteral("Product %1").arg(i), QString(250, QLatin1Char('d'))});
        const QByteArray group = "GROUP_ID=" + QByteArray::number(s.groupA);
        const QByteArray session = f.sessionFor(s.adminA);
        // Counts the sockets below the server object that are still connected, which works because
        // the server runs in this process. It is evaluated again on each try of the QTRY macros,
        // and these let the events be handled that the server needs to make progress.
        const auto connections = [&] {
            int open = 0;
            for (const QTcpSocket *socket : f.server().findChildren<QTcpSocket *>())
                open += socket->state() == QAbstractSocket::ConnectedState ? 1 : 0;
            return open;
        };
        // Stays alive and is not closed by the test, so a count of zero later on can only come
        // from the server ending the connection.
        QTcpSocket reader;
        // This side takes one byte and no more: the answers wait at the server.
        reader.setReadBufferSize(1);
        reader.connectToHost(f.server().config().address, f.server().port());
        QVERIFY(reader.waitForConnected(5000));
        // Waits until the server has taken the connection in. Without this, the wait for zero
        // further down could succeed before there was anything to let go.
        QTRY_COMPARE(connections(), 1);
        // About 100 MiB of answers, asked for in some 100 KiB, and then a product saved.
        reader.write(wirePost("loadAllGroupProductsService", group, session).repeated(300)
            + wirePost("productSaveService", group + "&PRODUCT_NAME=Late", session));
        // The test leaves up to 20 seconds, because the server has to take in the requests and
        // fill its side up to the bound first.
        QTRY_COMPARE_WITH_TIMEOUT(connections(), 0, 20000);
        // Let go then, not once idle after its last answer: the save that came after never ran.
        QCOMPARE(f.count("SELECT COUNT(*) FROM products WHERE product_name = 'Late'"), 0);
        // The same list with the same session over a connection that is read: the session is not
        // punished for what the other connection did, and the server still answers.
        QCOMPARE(f.post("loadAllGroupProductsService", {{"GROUP_ID", id(s.groupA)}}, session).status, 200);
    }

    void textsKeepEveryCharacterAsSent()
    {
        // A byte order mark is text like any other inside a form value, at its start too.
        const QChar bom(0xFEFF);
        QString error;
        // The escapes EF BB BF are U+FEFF in UTF-8. They stand before a key, before a value and as
        // a whole value, the three places where a decoder might drop them as a mark.
        const auto fields = FormDecoder::decode("%EF%BB%BFKEY=%EF%BB%BFvalue&B=%EF%BB%BF", &error);
        QVERIFY(fields);
        QCOMPARE(fields->value(QString(bom) + "KEY"), QString(bom) + "value");
        QCOMPARE(fields->value("B"), QString(bom));
        // Through storage and back (the storage drivers read a leading one as a byte order mark).
        const QString name = QStringLiteral("Widget") + bom + QStringLiteral("\u00A0Pro");
        const QByteArray admin = f.sessionFor(s.adminA);
        QCOMPARE(
            f.post("productSaveService", {{"GROUP_ID", id(s.groupA)}, {"PRODUCT_NAME", name}}, admin).text(),
            QString("Saved sucessfully"));
        // The newest product has the highest id, so it comes first in this order.
        QSqlQuery stored = f.database().run("SELECT product_name FROM products ORDER BY id DESC");
        QVERIFY(stored.next());
        QCOMPARE(stored.value(0).toString(), name);
        // Ends the read before the posts below make the server write again. In the loop the query
        // is destroyed at the end of each pass for the same effect.
        stored.finish();
        // A form that names its character set, UTF-8, is read as any other.
        for (const QByteArray charset : {"; charset=UTF-8", "; Charset=\"utf-8\""}) {
            // The name of the parameter and its value are accepted in either case, and the value
            // with or without quotes.
            const auto reply = f.request("POST", "/velquor/productSaveService",
                "GROUP_ID=" + id(s.groupA).toUtf8() + "&PRODUCT_NAME=%C3%A9t%C3%A9",
                {{"Content-Type", "application/x-www-form-urlencoded" + charset},
                    {"Cookie", "velquor_session=" + admin}, {"X-Velquor-Client", "Velquor/0.1"}});
            QCOMPARE(reply.text(), QString("Saved sucessfully"));
            QSqlQuery named = f.database().run("SELECT product_name FROM products ORDER BY id DESC");
            QVERIFY(named.next());
            QCOMPARE(named.value(0).toString(), QStringLiteral("\u00E9t\u00E9"));
        }
    }

    void controlCharactersNeverBreakTheXml()
    {
        const QByteArray admin = f.sessionFor(s.adminA);
        // The name holds two control characters that XML 1.0 cannot carry even as references, and
        // "]]>", which would end a CDATA section too early.
        QCOMPARE(
            f.post("productSaveService",
                 {{"GROUP_ID", id(s.groupA)}, {"PRODUCT_NAME", QString("bell\x07 and \x01 ]]> end")}}, admin)
                .text(),
            QString("Saved sucessfully"));
        const auto reply = f.post("loadAllGroupProductsService", {{"GROUP_ID", id(s.groupA)}}, admin);
        // The answer is read by a real XML parser, so a stray character or an early end shows up
        // as a parse error, which a search for a piece of text would not reveal.
        QXmlStreamReader reader(reply.body);
        QStringList names;
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement
                && reader.name() == QLatin1String("PRODUCT_NAME"))
                names.append(reader.readElementText());
        }
        // Comes before the names are looked at: atEnd() is also true after an error, so the list
        // could be short or empty, and last() must not be called on an empty list.
        QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
        // The control characters are dropped without a replacement. Two spaces remain after "and",
        // the ones that stood on either side of the second character. "]]>" arrives unchanged.
        QCOMPARE(names.last(), QString("bell and  ]]> end"));
    }
};

QTEST_GUILESS_MAIN(ServerSecurity)
#include "tst_server_security.moc"
