/*
 * Keeps saves flowing over HTTP to a server on a temporary SQLite file while the sqlite3 program
 * copies that file, then starts a second server on the copy and compares. Each finished save sends
 * the next one, so the traffic runs only while a wait turns the event loop. The counters and
 * marker lists those replies fill tell what the copy must hold, and the first server stops only
 * when no reply is outstanding.
 */
#include "Database.h"
#include "DemoSeed.h"
#include "VelquorServer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The SQLite backup as docs/deployment.md tells an operator to take it: sqlite3's .backup of the
// live file while the server goes on saving, then a server started on the copy.
class SqliteBackupTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void backupWhileWritingRestoresWhole();
};

namespace {

// The leading slash replaces whatever path base has. The reply comes back unfinished, and the
// caller deletes it.
QNetworkReply *post(QNetworkAccessManager &network, const QUrl &base, const QString &operation,
    const QByteArray &body, const QByteArray &session = {})
{
    QNetworkRequest request(base.resolved(QUrl(QStringLiteral("/velquor/") + operation)));
    request.setRawHeader("X-Velquor-Client", "Velquor/0.1");
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    // Manual keeps the manager's cookie jar out of it: the session sent is the one passed in, and
    // a sign-in sends none.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    if (!session.isEmpty())
        request.setRawHeader("Cookie", "velquor_session=" + session);
    return network.post(request, body);
}

// Takes the first value of each row; without rows the list is empty, and value(0) on it gives an
// empty string.
QStringList column(Database &database, const QString &sql)
{
    QSqlQuery query = database.run(sql);
    QStringList values;
    while (query.next())
        values << query.value(0).toString();
    return values;
}

} // namespace

void SqliteBackupTest::backupWhileWritingRestoresWhole()
{
    QStandardPaths::setTestModeEnabled(true);
    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite3.isEmpty())
        QSKIP("the sqlite3 program is not installed");
    // Declared before the servers, so it is destroyed after them and the folder outlives their use
    // of it.
    QTemporaryDir dir;
    ServerConfig config;
    config.databaseUrl = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("live.sqlite"));
    config.outboxDir = dir.filePath(QStringLiteral("outbox"));
    VelquorServer live(config);
    QString error;
    QVERIFY2(live.start(&error) != 0, qPrintable(error));
    bool seeded = false;
    QVERIFY(DemoSeed::seedIfEmpty(*live.database(), &seeded, &error));
    const QString employee
        = column(*live.database(), QStringLiteral("SELECT id FROM employees ORDER BY id LIMIT 1")).value(0);
    const QString lena
        = column(*live.database(), QStringLiteral("SELECT id FROM users WHERE user_name_key = 'lena'"))
              .value(0);

    QNetworkAccessManager network;
    QNetworkReply *login = post(
        network, live.baseUrl(), QStringLiteral("loginService"), "userID=lena&password=demo-member-1184");
    QTRY_VERIFY(login->isFinished());
    const QByteArray cookie = login->rawHeader("Set-Cookie");
    // "velquor_session=" is 16 characters long: in velquor_session=abc; the value starts at 16 and
    // the semicolon stands at 19, so 19 - 16 = 3 characters are taken.
    const QByteArray session = cookie.mid(16, cookie.indexOf(';') - 16);
    QCOMPARE(session.size(), 32);
    delete login;

    // Saves go on, four at a time, until the backup has finished and some more after it.
    int sent = 0, acknowledged = 0, inFlight = 0;
    QStringList acknowledgedMarkers, acknowledgedBeforeBackup;
    bool backupDone = false;
    int afterBackup = 0;
    // Captures itself by reference so that a finished save can send the next; it must outlive the
    // last reply. reply and marker are copied, since this call has returned by then.
    std::function<void()> save = [&] {
        const QString marker = QStringLiteral("backup-%1").arg(sent++);
        const QByteArray body
            = QStringLiteral("EMPLOYEE_ID=%1&ASSIGNED_TO=%2&CALL_BACK_DATE=2027-2-1+9:0:0&DETAILS=%3")
                  .arg(employee, lena, marker)
                  .toUtf8();
        QNetworkReply *reply
            = post(network, live.baseUrl(), QStringLiteral("CallBackSaveService"), body, session);
        ++inFlight;
        connect(reply, &QNetworkReply::finished, this, [&, reply, marker] {
            --inFlight;
            if (reply->readAll() == "Saved sucessfully") {
                ++acknowledged;
                acknowledgedMarkers << marker;
            }
            reply->deleteLater();
            // Until the backup ends each reply is replaced, which keeps four in flight. After it,
            // replies 1 to 19 are still replaced and the 20th is not, so the last three run out
            // and afterBackup ends at 23.
            if (!backupDone || ++afterBackup < 20)
                save();
        });
    };
    for (int i = 0; i < 4; ++i)
        save();
    QTRY_VERIFY(acknowledged >= 20);

    // Watched by signal, not with waitForFinished, which would hold up the replies here and with
    // them the saves the backup is to run against.
    QProcess backup;
    connect(&backup, &QProcess::finished, this, [&] { backupDone = true; });
    // No reply is handled between this copy and the start, so every marker in it was acknowledged
    // before sqlite3 ran.
    acknowledgedBeforeBackup = acknowledgedMarkers;
    backup.start(sqlite3,
        {dir.filePath(QStringLiteral("live.sqlite")),
            QStringLiteral(".backup '%1'").arg(dir.filePath(QStringLiteral("backup.sqlite")))});
    QTRY_VERIFY_WITH_TIMEOUT(backupDone, 30000);
    QCOMPARE(backup.exitCode(), 0);
    QVERIFY2(backup.readAllStandardError().isEmpty(), "sqlite3 complained");
    QTRY_VERIFY(afterBackup >= 20 && inFlight == 0);
    // The backup may delay a save but not make one fail: each one sent must have got the success
    // text.
    QCOMPARE(acknowledged, sent);
    live.stop();

    // Restore: the copy takes the live file's place and a server starts on it.
    ServerConfig restoredConfig = config;
    restoredConfig.databaseUrl = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("backup.sqlite"));
    VelquorServer restored(restoredConfig);
    QVERIFY2(restored.start(&error) != 0, qPrintable(error));
    QCOMPARE(column(*restored.database(), QStringLiteral("PRAGMA integrity_check")),
        QStringList{QStringLiteral("ok")});
    QCOMPARE(column(*restored.database(), QStringLiteral("PRAGMA foreign_key_check")), QStringList());
    // The copy holds a moment of the live data: every save acknowledged before it began, each
    // save once, and not those made after it.
    const QStringList saved = column(*restored.database(),
        QStringLiteral("SELECT details FROM callbacks WHERE details LIKE 'backup-%' ORDER BY id"));
    qInfo("%lld saves acknowledged before the backup began, %lld in the copy, %d in all",
        qlonglong(acknowledgedBeforeBackup.size()), qlonglong(saved.size()), sent);
    for (const QString &marker : acknowledgedBeforeBackup)
        QVERIFY2(saved.contains(marker), qPrintable(marker));
    QCOMPARE(QSet<QString>(saved.cbegin(), saved.cend()).size(), saved.size());
    // The 19 saves sent after the backup ended cannot be in the copy, so an equal count would mean
    // the server was reading the live file.
    QVERIFY(saved.size() < sent);

    // And it serves: the demo sign-in works and the saved callbacks are listed.
    QNetworkReply *again = post(
        network, restored.baseUrl(), QStringLiteral("loginService"), "userID=lena&password=demo-member-1184");
    QTRY_VERIFY(again->isFinished());
    const QByteArray newCookie = again->rawHeader("Set-Cookie");
    QVERIFY(newCookie.startsWith("velquor_session="));
    delete again;
    QNetworkReply *list = post(network, restored.baseUrl(), QStringLiteral("myCallBacksService"), {},
        newCookie.mid(16, newCookie.indexOf(';') - 16));
    QTRY_VERIFY(list->isFinished());
    QCOMPARE(list->readAll().count("<DETAILS>backup-"), saved.size());
    delete list;
}

QTEST_GUILESS_MAIN(SqliteBackupTest)
#include "tst_sqlite_backup.moc"
