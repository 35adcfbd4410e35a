// Mail leaves through the outbox folder, or through SMTP to a small listener run here.
#include "ServerFixture.h"

#include "Crypto.h"
#include "Database.h"
#include "MailKeyFile.h"
#include "MailMessage.h"
#include "MailOutbox.h"
#include "OutboxMailer.h"
#include "VelquorServer.h"
#include "VelquorService.h"

#include "toolkit/core/Clock.h"

#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <future>
#include <sys/stat.h>
#include <thread>

#include <QSqlQuery>

namespace {

// Speaks just enough SMTP to accept one message, on its own thread: the server sends
// synchronously from the test's thread.
class SmtpListener
{
public:
    // `greetWhen`: when given, the relay takes the connection at once but greets only once it is
    // ready, as a relay slow to answer does.
    explicit SmtpListener(std::shared_future<void> greetWhen = {}) : m_greetWhen(std::move(greetWhen))
    {
        std::promise<quint16> bound;
        m_port = bound.get_future();
        m_thread = std::thread([this, b = std::move(bound)]() mutable { run(std::move(b)); });
    }
    ~SmtpListener() { m_thread.join(); }

    quint16 port() { return m_port.get(); }
    // The conversation once the client has quit.
    QByteArray transcript()
    {
        m_thread.join();
        m_thread = std::thread([] {});
        return m_transcript;
    }

private:
    void run(std::promise<quint16> bound)
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        bound.set_value(server.serverPort());
        if (!server.waitForNewConnection(20000))
            return;
        QTcpSocket *socket = server.nextPendingConnection();
        if (m_greetWhen.valid())
            m_greetWhen.wait_for(std::chrono::seconds(30));
        auto say = [&](const QByteArray &line) {
            socket->write(line + "\r\n");
            socket->waitForBytesWritten(5000);
        };
        say("220 test ESMTP");
        bool inData = false;
        QByteArray pending;
        while (socket->state() == QAbstractSocket::ConnectedState && socket->waitForReadyRead(10000)) {
            pending += socket->readAll();
            qsizetype eol;
            while ((eol = pending.indexOf("\r\n")) >= 0) {
                const QByteArray line = pending.left(eol);
                pending.remove(0, eol + 2);
                m_transcript += line + "\n";
                if (inData) {
                    if (line == ".") {
                        inData = false;
                        say("250 queued");
                    }
                } else if (line.startsWith("EHLO") || line.startsWith("HELO")) {
                    say("250 test");
                } else if (line.startsWith("DATA")) {
                    inData = true;
                    say("354 go ahead");
                } else if (line.startsWith("QUIT")) {
                    say("221 bye");
                    return;
                } else {
                    say("250 ok");
                }
            }
        }
    }

    std::shared_future<void> m_greetWhen;
    std::future<quint16> m_port;
    std::thread m_thread;
    QByteArray m_transcript;
};

} // namespace

class ServerMail : public QObject
{
    Q_OBJECT

    ServerFixture f;

    qint64 count(const QString &sql) { return f.count(sql); }

    // Starts the server with a relay address where nothing listens: every delivery is refused.
    ServerFixture::Outcome startWithoutRelay(QString *why)
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return f.start(why, QStringLiteral("smtp://127.0.0.1:%1").arg(port));
    }

private Q_SLOTS:
    void cleanup() { f.stop(); }

    void registrationMailGoesThroughSmtp()
    {
        QString why;
        if (ServerFixture::backend(&why) == ServerFixture::Outcome::Skipped)
            QSKIP(qPrintable(why));
        SmtpListener listener;
        const auto outcome = f.start(&why, QStringLiteral("smtp://127.0.0.1:%1").arg(listener.port()));
        if (outcome == ServerFixture::Outcome::Skipped)
            QSKIP(qPrintable(why));
        QVERIFY2(outcome == ServerFixture::Outcome::Started, qPrintable(why));
        const auto reply = f.post("CreateCompanyGroup",
            {{"GROUP_NAME", "Smtp Group"}, {"COMPANY", "Smtp Ltd"}, {"GROUP_OWNER", "Ülla Owner"},
                {"PRIMARY_EMAIL", "ulla@smtp.example"}});
        QCOMPARE(reply.text(), QString("Saved sucessfully"));
        const QString transcript = QString::fromUtf8(listener.transcript());
        QVERIFY2(transcript.contains("MAIL FROM:<velquor@localhost>"), qPrintable(transcript));
        QVERIFY(transcript.contains("RCPT TO:<ulla@smtp.example>"));
        QVERIFY(transcript.contains("To: ulla@smtp.example\n"));
        QVERIFY(transcript.contains("Content-Type: text/plain; charset=utf-8\n"));
        QVERIFY(transcript.contains("User ID: ulla@smtp.example\n"));
        QVERIFY(transcript.contains(QString::fromUtf8("Hello Ülla Owner,")));
        const QString password = transcript.section("Password: ", 1).section('\n', 0, 0);
        QCOMPARE(password.size(), 12);
        QVERIFY(f.mails().isEmpty());
        QVERIFY(!f.signIn("ulla@smtp.example", password).isEmpty());
    }

    // The answer to a registration leaves before its mail: a relay slow to answer must not hold
    // up the answer to a change that has committed, or the client would take it for a failure
    // and its next try would find the account already there.
    void theAnswerDoesNotWaitForTheRelay()
    {
        QString why;
        if (ServerFixture::backend(&why) == ServerFixture::Outcome::Skipped)
            QSKIP(qPrintable(why));
        std::promise<void> answered;
        SmtpListener listener(answered.get_future().share());
        const auto outcome = f.start(&why, QStringLiteral("smtp://127.0.0.1:%1").arg(listener.port()));
        if (outcome == ServerFixture::Outcome::Skipped)
            QSKIP(qPrintable(why));
        QVERIFY2(outcome == ServerFixture::Outcome::Started, qPrintable(why));

        // The client on a thread of its own, since the server runs on this one.
        const QByteArray body = "GROUP_NAME=G&COMPANY=C&GROUP_OWNER=O&PRIMARY_EMAIL=slow%40relay.example";
        const QByteArray request
            = "POST /velquor/CreateCompanyGroup HTTP/1.1\r\nHost: x\r\n"
              "X-Velquor-Client: t\r\nContent-Type: application/x-www-form-urlencoded\r\n"
              "Connection: close\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\n\r\n" + body;
        std::atomic<bool> done = false;
        QByteArray answer;
        std::thread client([&, port = f.server().port()] {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port);
            if (socket.waitForConnected(5000)) {
                socket.write(request);
                while (socket.waitForReadyRead(30000))
                    answer += socket.readAll();
            }
            answered.set_value();
            done = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(done, 60000);
        client.join();
        QVERIFY2(answer.endsWith("\r\n\r\nSaved sucessfully"), answer.constData());
        // Answered, the registration's mail went out as soon as the relay greeted.
        QVERIFY(QString::fromUtf8(listener.transcript()).contains("RCPT TO:<slow@relay.example>"));
        QCOMPARE(count("SELECT COUNT(*) FROM mail_outbox"), 0);
    }

    void mailThatCannotLeaveKeepsItsChange()
    {
        // The relay refuses. The registration has committed by then, so it stays, and its mail
        // waits in the outbox table for the next try, sealed.
        QString why;
        const auto outcome = startWithoutRelay(&why);
        if (outcome == ServerFixture::Outcome::Skipped)
            QSKIP(qPrintable(why));
        QVERIFY2(outcome == ServerFixture::Outcome::Started, qPrintable(why));
        const ServerFixture::Fields group{
            {"GROUP_NAME", "G"}, {"COMPANY", "C"}, {"GROUP_OWNER", "Olga"}, {"PRIMARY_EMAIL", "o@c.example"}};
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression("^velquor-server: mail to o@c.example failed "
                               "\\(attempt 1\\), trying again in 60 s: "));
        const auto reply = f.post("CreateCompanyGroup", group);
        QCOMPARE(reply.text(), QString("Saved sucessfully"));
        QCOMPARE(count("SELECT COUNT(*) FROM users"), 1);
        QCOMPARE(count("SELECT attempts FROM mail_outbox"), 1);

        // While it waits, the table shows nothing of it: no password, no name, no address.
        QSqlQuery stored = f.database().run("SELECT body FROM mail_outbox");
        QVERIFY(stored.next());
        const QString body = stored.value(0).toString();
        stored.finish();
        QVERIFY2(body.startsWith("sealed:"), qPrintable(body));
        QVERIFY(!body.contains("Password") && !body.contains("Olga") && !body.contains("o@c.example"));

        // Another start with the same key, now with the outbox folder: the mail leaves whole,
        // and its password signs in.
        QVERIFY2(f.restart(&why, QString()) == ServerFixture::Outcome::Started, qPrintable(why));
        Clock::advance(MailOutbox::retryDelay(1) * 1000);
        QCOMPARE(f.server().service()->deliverMail(), 1);
        const QStringList mails = f.mails();
        QCOMPARE(mails.size(), 1);
        QVERIFY(mails.first().contains("Olga"));
        QVERIFY(!f.signIn("o@c.example", ServerFixture::mailLine(mails.first(), "Password")).isEmpty());
    }

    // A relay that cannot be reached ends the round at the first message, and requests just
    // after leave their mail to the retry rounds: each would wait as long for the same answer
    // (a relay that takes the connection and never greets costs ten seconds a message),
    // holding up every request behind them.
    void aRelayThatCannotBeReachedEndsTheRound()
    {
        QString why;
        const auto outcome = startWithoutRelay(&why);
        if (outcome == ServerFixture::Outcome::Skipped)
            QSKIP(qPrintable(why));
        QVERIFY2(outcome == ServerFixture::Outcome::Started, qPrintable(why));
        // The round at start-up is over before the messages are there.
        QCoreApplication::processEvents();
        Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
        const qint64 now = Clock::now().toSecsSinceEpoch();
        for (const char *to : {"a@b.example", "c@d.example", "e@f.example"})
            f.database().run("INSERT INTO mail_outbox (recipient, subject, body, queued_at, next_attempt_at) "
                             "VALUES (?, 's', 'b', ?, ?)",
                {QString::fromLatin1(to), now, now});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("mail to a@b.example failed \\(attempt 1\\)"));
        QCOMPARE(f.server().service()->deliverMail(), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM mail_outbox WHERE attempts = 0"), 2);
        // Nor does a request wait for it again just after: its mail is left to the retry round.
        QCOMPARE(f.post("CreateCompanyGroup",
                      {{"GROUP_NAME", "G"}, {"COMPANY", "C"}, {"GROUP_OWNER", "O"},
                          {"PRIMARY_EMAIL", "g@h.example"}})
                     .text(),
            QString("Saved sucessfully"));
        QCOMPARE(count("SELECT COUNT(*) FROM mail_outbox WHERE attempts = 0"), 3);

        // Once mail can leave again, the next round sends what waited, the first after its pause.
        QVERIFY2(f.restart(&why, QString()) == ServerFixture::Outcome::Started, qPrintable(why));
        f.server().service()->deliverMail();
        QCOMPARE(f.mails().size(), 3);
        Clock::advance(MailOutbox::retryDelay(1) * 1000);
        QCOMPARE(f.server().service()->deliverMail(), 1);
        QCOMPARE(f.mails().size(), 4);
    }

    void mailSealedUnderAnotherKeyIsKeptAndTheRestGoesOn()
    {
        VELQUOR_START(f);
        Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
        const qint64 now = Clock::now().toSecsSinceEpoch();
        const QString foreign
            = "sealed:" + QString::fromLatin1(Crypto::seal(Crypto::newSealKey(), "Password: x"));
        f.database().run("INSERT INTO mail_outbox (recipient, subject, body, queued_at, next_attempt_at) "
                         "VALUES ('a@b.example', 's', ?, ?, ?), ('c@d.example', 's', ?, ?, ?)",
            {foreign, now, now, "sealed:damaged", now, now});
        // A message stored before bodies were sealed still leaves.
        f.database().run("INSERT INTO mail_outbox (recipient, subject, body, queued_at, next_attempt_at) "
                         "VALUES ('e@f.example', 's', 'plain', ?, ?)",
            {now, now});
        for (const char *to : {"a@b.example", "c@d.example"})
            QTest::ignoreMessage(QtWarningMsg,
                QRegularExpression(
                    QStringLiteral("mail to %1 failed \\(attempt 1\\).*another mail key").arg(to)));
        QCOMPARE(f.server().service()->deliverMail(), 1);
        QCOMPARE(f.mails().size(), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM mail_outbox WHERE attempts = 1"), 2);
        QSqlQuery kept = f.database().run("SELECT body FROM mail_outbox WHERE recipient = 'a@b.example'");
        QVERIFY(kept.next());
        QCOMPARE(kept.value(0).toString(), foreign);
    }

    void theMailKeyFileIsMadeOnceAndRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("keys/mail.key");
        QByteArray made;
        QString why;
        QVERIFY2(MailKeyFile::read(path, &made, &why), qPrintable(why));
        QCOMPARE(made.size(), Crypto::sealKeyBytes);
        // Readable by its owner, and by nobody else.
        const QFileDevice::Permissions permissions = QFile::permissions(path);
        QVERIFY(permissions.testFlag(QFileDevice::ReadOwner));
        QCOMPARE(permissions
                & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
            QFileDevice::Permissions());
        QByteArray again;
        QVERIFY(MailKeyFile::read(path, &again, &why));
        QCOMPARE(again, made);

        for (const QByteArray &text :
            {QByteArray("nonsense\n"), made.toHex().left(62), made.toHex() + "00"}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text);
            file.close();
            QVERIFY(!MailKeyFile::read(path, &again, &why));
            QVERIFY2(why.contains("holds no key"), qPrintable(why));
        }
    }

    void queuedMailIsTriedAgainUntilItLeaves()
    {
        VELQUOR_START(f);
        Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
        // A file where the outbox folder belongs: no mail can be written there.
        QVERIFY(QDir(f.outbox()).removeRecursively());
        QFile blocker(f.outbox());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("mail to o@c.example failed \\(attempt 1\\)"));
        QCOMPARE(f.post("CreateCompanyGroup",
                      {{"GROUP_NAME", "G"}, {"COMPANY", "C"}, {"GROUP_OWNER", "O"},
                          {"PRIMARY_EMAIL", "o@c.example"}})
                     .text(),
            QString("Saved sucessfully"));
        QVERIFY(QFile::remove(f.outbox()));
        // Not due before its pause is over, and then sent once.
        VelquorService &service = *f.server().service();
        Clock::advance((MailOutbox::retryDelay(1) - 1) * 1000);
        QCOMPARE(service.deliverMail(), 0);
        QVERIFY(f.mails().isEmpty());
        Clock::advance(1000);
        QCOMPARE(service.deliverMail(), 1);
        QCOMPARE(service.deliverMail(), 0);
        const QStringList mails = f.mails();
        QCOMPARE(mails.size(), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM mail_outbox"), 0);
        QVERIFY(!f.signIn("o@c.example", ServerFixture::mailLine(mails.first(), "Password")).isEmpty());
    }

    void aSecondInstanceNeverTakesAMessageBeingSent()
    {
        VELQUOR_START(f);
        Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
        const qint64 now = Clock::now().toSecsSinceEpoch();
        // Taken by another instance a moment ago: left alone until that claim runs out.
        f.database().run("INSERT INTO mail_outbox (recipient, subject, body, queued_at, next_attempt_at, "
                         "claimed_until) VALUES ('a@b.example', 's', 'b', ?, ?, ?)",
            {now, now, now + MailOutbox::claimSeconds});
        QCOMPARE(f.server().service()->deliverMail(), 0);
        Clock::advance(MailOutbox::claimSeconds * 1000);
        QCOMPARE(f.server().service()->deliverMail(), 1);
        QCOMPARE(f.mails().size(), 1);
    }

    void outboxWritesWholeRfc5322Files()
    {
        QTemporaryDir dir;
        OutboxMailer mailer(dir.path() + "/out", "Velquor <velquor@localhost>");
        QString error;
        QCOMPARE(mailer.send(
                     {"a@b.example", QString::fromUtf8("Grüße\r\nBcc: evil@x.example"), "line one\nline two"},
                     &error),
            Mailer::Outcome::Sent);
        const QStringList files = QDir(dir.path() + "/out").entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        QVERIFY(files.first().endsWith(".eml"));
        QFile file(dir.path() + "/out/" + files.first());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray mail = file.readAll();
        const QByteArray head = mail.left(mail.indexOf("\r\n\r\n"));
        QVERIFY(
            head.startsWith("From: Velquor <velquor@localhost>\r\nTo: a@b.example\r\nSubject: =?UTF-8?B?"));
        // The line break in the subject cannot start a header of its own.
        QVERIFY(!head.contains("\r\nBcc:"));
        QVERIFY(head.contains("\r\nDate: "));
        QVERIFY(head.contains("\r\nMessage-ID: <"));
        QVERIFY(mail.endsWith("\r\n\r\nline one\r\nline two\r\n"));
    }

    // A message may hold a password: other users of the machine never read it, whatever the
    // umask; owner and group keep what the umask gives them.
    void outboxFilesAreNotForOtherUsers_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("mode");
        QTest::newRow("umask 022") << 022 << 0640;
        QTest::newRow("umask 027, as the service runs") << 027 << 0640;
        QTest::newRow("umask 077") << 077 << 0600;
        QTest::newRow("umask 002") << 002 << 0660;
    }
    void outboxFilesAreNotForOtherUsers()
    {
        QFETCH(int, mask);
        QFETCH(int, mode);
        QTemporaryDir dir;
        const mode_t before = ::umask(mode_t(mask));
        OutboxMailer mailer(dir.path(), "Velquor <velquor@localhost>");
        QString error;
        const bool sent
            = mailer.send({"a@b.example", "Your account", "password: x"}, &error) == Mailer::Outcome::Sent;
        ::umask(before);
        QVERIFY2(sent, qPrintable(error));
        const QStringList files = QDir(dir.path()).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(dir.filePath(files.first())).constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 0777), mode);
    }

    void addressesTheServerMailsTo_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("plausible");
        QTest::newRow("plain") << "anna.meyer@customer.example.com" << true;
        QTest::newRow("no domain dot") << "anna@localhost" << false;
        QTest::newRow("two addresses") << "a@b.example,c@d.example" << false;
        QTest::newRow("line break") << "a@b.example\nBcc: c@d.example" << false;
        QTest::newRow("angle brackets") << "<a@b.example>" << false;
    }
    void addressesTheServerMailsTo()
    {
        QFETCH(QString, address);
        QFETCH(bool, plausible);
        QCOMPARE(MailMessage::isPlausibleAddress(address), plausible);
    }
};

QTEST_GUILESS_MAIN(ServerMail)
#include "tst_server_mail.moc"
