// The kept replies of the read operations: a reply is served again only while nothing of its
// group changed, whichever server instance on the database made the change, and never to
// another asker or after the asker's session or role changed.
#include "Crypto.h"
#include "Database.h"
#include "ServerFixture.h"
#include "VelquorServer.h"
#include "VelquorService.h"

#include <QTest>

class ServerCache : public QObject
{
    Q_OBJECT

    ServerFixture f;
    ServerFixture::Seed s;

    QByteArray as(qint64 userId) { return f.sessionFor(userId); }
    static QString id(qint64 value) { return QString::number(value); }

private Q_SLOTS:
    void init()
    {
        VELQUOR_START(f);
        s = f.seed();
    }
    void cleanup() { f.stop(); }

    // Reads go to this instance over HTTP; the writes come through a second instance on the
    // same database, as behind a front with several instances.
    void writesThroughAnotherInstanceAreSeenAtOnce()
    {
        ServerConfig config;
        config.databaseUrl = f.databaseUrl();
        config.outboxDir = f.outbox() + QStringLiteral("-other");
        VelquorServer other(config);
        QString error;
        QVERIFY2(other.start(&error) != 0, qPrintable(error));
        const QByteArray admin = as(s.adminA);
        const QByteArray member = as(s.memberA);

        const QByteArray before
            = f.post("loadAllGroupProductsService", {{"GROUP_ID", id(s.groupA)}}, admin).body;
        QCOMPARE(f.post("loadAllGroupProductsService", {{"GROUP_ID", id(s.groupA)}}, admin).body, before);
        QVERIFY(before.contains("<PRODUCT>"));
        QVERIFY(!before.contains("Second product"));
        const OperationReply saved = other.service()->handle(QStringLiteral("productSaveService"),
            {{QStringLiteral("PRODUCT_ID"), QStringLiteral("0")}, {QStringLiteral("GROUP_ID"), id(s.groupA)},
                {QStringLiteral("PRODUCT_NAME"), QStringLiteral("Second product")}},
            admin);
        QCOMPARE(saved.body, QByteArray("Saved sucessfully"));
        QVERIFY(f.post("loadAllGroupProductsService", {{"GROUP_ID", id(s.groupA)}}, admin)
                    .body.contains("Second product"));

        // A write the other instance's storage makes by any path, not only an operation.
        const QByteArray mine = f.post("myCallBacksService", {}, member).body;
        QCOMPARE(f.post("myCallBacksService", {}, member).body, mine);
        other.database()->run(
            "UPDATE callbacks SET details = 'Changed elsewhere' WHERE id = ?", {s.callbackA});
        QVERIFY(f.post("myCallBacksService", {}, member).body.contains("Changed elsewhere"));
        other.database()->run("DELETE FROM callbacks WHERE id = ?", {s.callbackA});
        QVERIFY(!f.post("myCallBacksService", {}, member).body.contains("Changed elsewhere"));

        // A write to another group leaves this group's kept replies alone, and its own are fresh.
        const QByteArray adminB = as(s.adminB);
        const QByteArray groupB
            = f.post("loadAllGroupProductsService", {{"GROUP_ID", id(s.groupB)}}, adminB).body;
        other.database()->run("UPDATE products SET product_name = 'Renamed B' WHERE id = ?", {s.productB});
        QVERIFY(f.post("loadAllGroupProductsService", {{"GROUP_ID", id(s.groupB)}}, adminB)
                    .body.contains("Renamed B"));
        QVERIFY(!groupB.contains("Renamed B"));
        QVERIFY(f.post("loadAllGroupProductsService", {{"GROUP_ID", id(s.groupA)}}, admin)
                    .body.contains("Second product"));
    }

    void keptRepliesAreTheAskersOwn()
    {
        // The same request from two askers of one group, and from another group.
        const QByteArray mine = f.post("myCallBacksService", {}, as(s.memberA)).body;
        QVERIFY(mine.contains("<CALLBACK_DETAILS_ID>" + QByteArray::number(s.callbackA) + "<"));
        const QByteArray lone = f.post("myCallBacksService", {}, as(s.loneMemberA)).body;
        QVERIFY(!lone.contains("<CALLBACK>"));
        // A colleague alike in everything but the person: same group, role and manager.
        QSqlQuery twin = f.database().run(
            "INSERT INTO users (group_id, name, user_name, user_name_key, password_hash, role, "
            "reporting_manager_id) SELECT group_id, 'TWIN', 'twin', 'twin', password_hash, role, "
            "reporting_manager_id FROM users WHERE id = ? RETURNING id",
            {s.memberA});
        QVERIFY(twin.next());
        const qint64 twinId = twin.value(0).toLongLong();
        twin.finish();
        QVERIFY(!f.post("myCallBacksService", {}, as(twinId)).body.contains("<CALLBACK>"));
        QCOMPARE(f.post("myCallBacksService", {}, as(s.memberA)).body, mine);
        const QByteArray usersA
            = f.post("loadAllGroupUsersService", {{"GROUP_ID", id(s.groupA)}}, as(s.adminA)).body;
        const QByteArray usersB
            = f.post("loadAllGroupUsersService", {{"GROUP_ID", id(s.groupB)}}, as(s.adminB)).body;
        QVERIFY(usersA.contains("MEMBERA") && !usersB.contains("MEMBERA"));
        // Fields are part of the request: a manager's look at a member's list is that list.
        const QByteArray managerOwn = f.post("myCallBacksService", {}, as(s.managerA)).body;
        const QByteArray managerOnMember
            = f.post("myCallBacksService", {{"ASSIGNED_TO", id(s.memberA)}}, as(s.managerA)).body;
        QCOMPARE(managerOnMember, mine);
        QVERIFY(managerOwn != mine);
    }

    // Many askers at once, as on a busy server: on PostgreSQL their sessions are looked up
    // together, several in one query, and each must still get its own reply or its refusal.
    void askersAtOnceGetTheirOwnReplies()
    {
        struct Asker
        {
            qint64 user, group, employee, product;
        };
        const QList<Asker> askers{{s.memberA, s.groupA, s.employeeA, s.productA},
            {s.loneMemberA, s.groupA, s.employeeA, s.productA},
            {s.managerA, s.groupA, s.employeeA, s.productA}, {s.adminA, s.groupA, s.employeeA, s.productA},
            {s.adminB, s.groupB, s.employeeB, s.productB}};
        QList<QByteArray> sessions;
        for (const Asker &asker : askers) {
            f.database().run(
                "INSERT INTO callbacks (group_id, employee_id, product_id, callback_date, details, "
                "assigned_to, created_on) VALUES (?, ?, ?, '2024-03-05 09:07:03', ?, ?, "
                "'2024-03-01 08:00:00')",
                {asker.group, asker.employee, asker.product, QStringLiteral("for user %1").arg(asker.user),
                    asker.user});
            sessions.append(as(asker.user));
        }
        const QByteArray signedOut = as(s.memberA);
        f.database().run(
            "DELETE FROM sessions WHERE token_hash = ?", {QString::fromLatin1(Crypto::tokenHash(signedOut))});

        QList<ServerFixture::Call> calls;
        QList<QByteArray> wanted; // empty: refused
        for (int round = 0; round < 4; ++round) {
            for (qsizetype i = 0; i < askers.size(); ++i) {
                calls.append({"myCallBacksService", {}, sessions.at(i)});
                wanted.append(QStringLiteral("for user %1").arg(askers.at(i).user).toUtf8());
            }
            calls.append({"myCallBacksService", {}, signedOut});
            wanted.append(QByteArray());
            calls.append({"myCallBacksService", {}, QByteArray(32, 'x')});
            wanted.append(QByteArray());
        }
        const QList<ServerFixture::Reply> replies = f.postAll(calls);
        QCOMPARE(replies.size(), calls.size());
        for (qsizetype i = 0; i < replies.size(); ++i) {
            if (wanted.at(i).isEmpty()) {
                QCOMPARE(replies.at(i).status, 401);
                continue;
            }
            QCOMPARE(replies.at(i).status, 200);
            QVERIFY2(replies.at(i).body.contains(wanted.at(i)), wanted.at(i).constData());
            // Nobody else's callback in it.
            QCOMPARE(replies.at(i).body.count("for user "), 1);
        }
    }

    void aRoleChangeOrSignOutEndsKeptReplies()
    {
        const QByteArray manager = as(s.managerA);
        const ServerFixture::Fields mine{{"ASSIGNED_TO", id(s.managerA)}};
        f.database().run("UPDATE callbacks SET assigned_to = NULL WHERE id = ?", {s.callbackA});
        QVERIFY(f.post("CallBackAssigneService", mine, manager).body.contains("<CALLBACK>"));
        // As a team member the same request hands out nothing of the group's.
        f.database().run("UPDATE users SET role = 'TEAM MEMBER' WHERE id = ?", {s.managerA});
        QVERIFY(!f.post("CallBackAssigneService", mine, manager).body.contains("<CALLBACK>"));
        // A reply a member may see is not kept past the end of the session.
        const QByteArray member = as(s.memberA);
        QCOMPARE(f.post("myCallBacksService", {}, member).status, 200);
        f.database().run("DELETE FROM sessions WHERE user_id = ?", {s.memberA});
        QCOMPARE(f.post("myCallBacksService", {}, member).status, 401);
        // Deactivated, the same user's next session is refused.
        f.database().run("UPDATE users SET is_active = 0 WHERE id = ?", {s.memberA});
        QCOMPARE(f.post("myCallBacksService", {}, as(s.memberA)).status, 401);
    }
};

QTEST_GUILESS_MAIN(ServerCache)
#include "tst_server_cache.moc"
