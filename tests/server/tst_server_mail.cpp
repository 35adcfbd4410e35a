// Mail leaves through the outbox folder, or through SMTP to a small listener run here.
#include "ServerFixture.h"

#include "Crypto.h"
#include "Database.h"
#include "MailDelivery.h"
#include "MailKeyFile.h"
#include "MailMessage.h"
#include "MailOutbox.h"
#include "OutboxMailer.h"
#include "SmtpMailer.h"
#include "VelquorServer.h"
#include "VelquorService.h"

#include "toolkit/core/Clock.h"

#include <QDir>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <sys/stat.h>
#include <thread>

#include <QSqlQuery>

Q_DECLARE_METATYPE(Mailer::Outcome)

namespace {

// Speaks just enough SMTP to accept one message, on its own thread, as a relay elsewhere would.
class SmtpListener
{
public:
    struct Options
    {
        // When given, the relay takes the connection at once but greets only once it is ready,
        // as a relay slow to answer does.
        std::shared_future<void> greetWhen;
        // The answer to RCPT TO: a relay that will never take an address says so with a 5xx.
        QByteArray recipientReply = "250 ok";
        QByteArray senderReply = "250 ok"; // to MAIL FROM
        QByteArray messageReply = "250 queued"; // once the message is in
        // What the relay offers besides itself in its answer to EHLO ("AUTH PLAIN", say).
        QList<QByteArray> extensions;
    };

    SmtpListener() : SmtpListener(Options{}) { }
    static Options withGreeting(std::shared_future<void> greetWhen)
    {
        Options options;
        options.greetWhen = std::move(greetWhen);
        return options;
    }
    explicit SmtpListener(std::shared_future<void> greetWhen)
        : SmtpListener(withGreeting(std::move(greetWhen)))
    { }
    explicit SmtpListener(Options options) : m_options(std::move(options))
    {
        std::promise<quint16> bound;
        m_port = bound.get_future().share();
        m_connected = m_connectedPromise.get_future().share();
        m_thread = std::thread([this, b = std::move(bound)]() mutable { run(std::move(b)); });
    }
    ~SmtpListener() { m_thread.join(); }

    quint16 port() { return m_port.get(); }
    QString url() { return QStringLiteral("smtp://127.0.0.1:%1").arg(port()); }
    // Ready once a client has connected (and the relay has not greeted it yet).
    std::shared_future<void> connected() const { return m_connected; }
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
        if (!server.waitForNewConnection(20000)) {
            m_connectedPromise.set_value();
            return;
        }
        QTcpSocket *socket = server.nextPendingConnection();
        m_connectedPromise.set_value();
        if (m_options.greetWhen.valid())
            m_options.greetWhen.wait_for(std::chrono::seconds(30));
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
                        say(m_options.messageReply);
                    }
                } else if (line.startsWith("EHLO") || line.startsWith("HELO")) {
                    for (const QByteArray &extension : std::as_const(m_options.extensions))
                        say("250-" + extension);
                    say("250 test");
                } else if (line.startsWith("MAIL")) {
                    say(m_options.senderReply);
                } else if (line.startsWith("RCPT")) {
                    say(m_options.recipientReply);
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

    Options m_options;
    std::shared_future<quint16> m_port;
    std::promise<void> m_connectedPromise;
    std::shared_future<void> m_connected;
    std::thread m_thread;
    QByteArray m_transcript;
};

// A reader of the mail the server writes, as a mail program would read it: header lines
// unfolded, encoded-words decoded one by one, the body decoded by its transfer encoding.
struct ReadMail
{
    QHash<QByteArray, QString> headers;
    QString body;
    qsizetype longestLine = 0;
    qsizetype longestHeaderLine = 0;
    // An encoded-word whose bytes were not whole UTF-8 characters.
    bool brokenWord = false;
};

QByteArray unquotedPrintable(const QByteArray &text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '=' && text.mid(i + 1, 2) == "\r\n") {
            i += 2;
        } else if (text[i] == '=' && i + 2 < text.size()) {
            out += QByteArray::fromHex(text.mid(i + 1, 2));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

QString decodedWords(const QByteArray &value, bool *broken)
{
    static const QRegularExpression word(QStringLiteral("=\\?([^?]+)\\?([BbQq])\\?([^?]*)\\?="));
    const QString text = QString::fromUtf8(value);
    QString out;
    qsizetype at = 0;
    bool afterWord = false;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString between = text.mid(at, match.capturedStart() - at);
        // Blanks between two encoded-words are folding, not text.
        if (!(afterWord && between.trimmed().isEmpty()))
            out += between;
        QByteArray bytes = match.captured(3).toLatin1();
        if (match.captured(2).toUpper() == "B") {
            bytes = QByteArray::fromBase64(bytes);
        } else {
            bytes.replace('_', ' ');
            bytes = unquotedPrintable(bytes);
        }
        const QString decoded = QString::fromUtf8(bytes);
        if (decoded.contains(QChar::ReplacementCharacter) || decoded.toUtf8() != bytes)
            *broken = true;
        out += decoded;
        at = match.capturedEnd();
        afterWord = true;
    }
    return out + text.mid(at);
}

ReadMail readMail(const QByteArray &mail)
{
    ReadMail read;
    const qsizetype split = mail.indexOf("\r\n\r\n");
    const QByteArray head = mail.left(split);
    QByteArray body = mail.mid(split + 4);
    for (const QByteArray &line : mail.split('\n'))
        read.longestLine = std::max(read.longestLine, line.size() - (line.endsWith('\r') ? 1 : 0));
    QList<QByteArray> fields;
    for (const QByteArray &line : head.split('\n')) {
        const QByteArray bare = line.endsWith('\r') ? line.chopped(1) : line;
        read.longestHeaderLine = std::max(read.longestHeaderLine, bare.size());
        if ((bare.startsWith(' ') || bare.startsWith('\t')) && !fields.isEmpty())
            fields.last() += bare;
        else
            fields.append(bare);
    }
    for (const QByteArray &field : std::as_const(fields)) {
        const qsizetype colon = field.indexOf(':');
        read.headers.insert(
            field.left(colon), decodedWords(field.mid(colon + 1).trimmed(), &read.brokenWord));
    }
    if (read.headers.value("Content-Transfer-Encoding") == "quoted-printable")
        body = unquotedPrintable(body);
    read.body = QString::fromUtf8(body).replace("\r\n", "\n");
    return read;
}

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
    void cleanup()
    {
        f.stop();
        // What a test put where the outbox folder belongs, should it have failed before removing it.
        QFile::remove(f.outbox());
    }

    // The relay is given the address with its domain in the form DNS knows (xn--...), on the
    // envelope and in the header, as a relay without internationalised mail needs it; the
    // mail itself tells the user ID as it was registered, which is what signs in.
    void registrationMailGoesThroughSmtp_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("relayed");
        QTest::newRow("ascii") << "ulla@smtp.example"
                               << "ulla@smtp.example";
        QTest::newRow("domain beyond ascii")
            << QString::fromUtf8("olga@bücher.example") << "olga@xn--bcher-kva.example";
    }
    void registrationMailGoesThroughSmtp()
    {
        QFETCH(QString, address);
        QFETCH(QString, relayed);
        QString why;
        if (ServerFixture::backend(&why) == ServerFixture::Outcome::Skipped)
            QSKIP(qPrintable(why));
        SmtpListener listener;
        VELQUOR_START(f, listener.url());
        const auto reply = f.post("CreateCompanyGroup",
            {{"GROUP_NAME", "Smtp Group"}, {"COMPANY", "Smtp Ltd"}, {"GROUP_OWNER", "Ülla Owner"},
                {"PRIMARY_EMAIL", address}});
        QCOMPARE(reply.text(), QString("Saved sucessfully"));
        const QString transcript = QString::fromUtf8(listener.transcript());
        QVERIFY2(transcript.contains("MAIL FROM:<velquor@localhost>"), qPrintable(transcript));
        QVERIFY2(transcript.contains("RCPT TO:<" + relayed + ">"), qPrintable(transcript));
        QVERIFY(transcript.contains("To: " + relayed + "\n"));
        QVERIFY(transcript.contains("Content-Type: text/plain; charset=utf-8\n"));
        QVERIFY(transcript.contains("User ID: " + address + "\n"));
        QVERIFY(transcript.contains(QString::fromUtf8("Hello Ülla Owner,")));
        const QString password = transcript.section("Password: ", 1).section('\n', 0, 0);
        QCOMPARE(password.size(), 12);
        QVERIFY(f.mails().isEmpty());
        QVERIFY(!f.signIn(address, password).isEmpty());
    }

    // The answer to a registration leaves before its mail: a relay slow to answer must not hold
    // up the answer to a change that has committed, or the client would take it for a failure
    // and its next try would find the account already there. Nor may it hold up any request
    // after it: the relay is spoken to on a thread of its own.
    void theAnswerDoesNotWaitForTheRelay_data()
    {
        QTest::addColumn<QStringList>("services");
        QTest::newRow("the registration's own answer") << QStringList{"CreateCompanyGroup"};
        QTest::newRow("a request behind it") << QStringList{"CreateCompanyGroup", "countryList"};
    }
    void theAnswerDoesNotWaitForTheRelay()
    {
        QFETCH(QStringList, services);
        QString why;
        if (ServerFixture::backend(&why) == ServerFixture::Outcome::Skipped)
            QSKIP(qPrintable(why));
        // The relay takes the connection and stays silent until every answer is in.
        std::promise<void> answered;
        SmtpListener listener(answered.get_future().share());
        VELQUOR_START(f, listener.url());

        // The client on a thread of its own, since the server runs on this one.
        const QByteArray registration
            = "GROUP_NAME=G&COMPANY=C&GROUP_OWNER=O&PRIMARY_EMAIL=slow%40relay.example";
        std::atomic<bool> done = false;
        QList<QByteArray> answers;
        std::thread client([&, port = f.server().port()] {
            for (const QString &service : services) {
                const QByteArray body = service == "CreateCompanyGroup" ? registration : QByteArray();
                const QByteArray request = "POST /velquor/" + service.toLatin1()
                    + " HTTP/1.1\r\nHost: x\r\n"
                      "X-Velquor-Client: t\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                      "Connection: close\r\nContent-Length: "
                    + QByteArray::number(body.size()) + "\r\n\r\n" + body;
                QByteArray answer;
                QTcpSocket socket;
                socket.connectToHost(QHostAddress::LocalHost, port);
                if (socket.waitForConnected(5000)) {
                    socket.write(request);
                    while (socket.waitForReadyRead(30000))
                        answer += socket.readAll();
                }
                answers.append(answer);
            }
            answered.set_value();
            done = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(done, 60000);
        client.join();
        QCOMPARE(answers.size(), services.size());
        QVERIFY2(answers.first().endsWith("\r\n\r\nSaved sucessfully"), answers.first().constData());
        for (const QByteArray &answer : std::as_const(answers))
            QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.constData());
        // Answered, the registration's mail went out as soon as the relay greeted.
        QVERIFY(QString::fromUtf8(listener.transcript()).contains("RCPT TO:<slow@relay.example>"));
        QTRY_COMPARE(count("SELECT COUNT(*) FROM mail_outbox"), 0);
    }

    // A relay that offers no TLS (or a network that strips the offer) is never handed the
    // relay's user and password in the clear: the mail waits, and the log says why without them.
    void relayCredentialsNeverGoInTheClear()
    {
        QString why;
        if (ServerFixture::backend(&why) == ServerFixture::Outcome::Skipped)
            QSKIP(qPrintable(why));
        SmtpListener::Options withAuth;
        withAuth.extensions = {"AUTH PLAIN LOGIN"};
        SmtpListener listener(withAuth);
        VELQUOR_START(f, QStringLiteral("smtp://velquor:s3cret@127.0.0.1:%1").arg(listener.port()));
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression("^(?!.*s3cret)velquor-server: mail to o@c.example failed \\(attempt 1\\)"));
        QCOMPARE(f.post("CreateCompanyGroup",
                      {{"GROUP_NAME", "G"}, {"COMPANY", "C"}, {"GROUP_OWNER", "O"},
                          {"PRIMARY_EMAIL", "o@c.example"}})
                     .text(),
            QString("Saved sucessfully"));
        const QByteArray transcript = listener.transcript();
        QVERIFY2(transcript.startsWith("EHLO"), transcript.constData());
        QVERIFY2(!transcript.contains("AUTH") && !transcript.contains("MAIL FROM"), transcript.constData());
        QVERIFY(!transcript.contains(QByteArray("\0velquor\0s3cret", 15).toBase64()));
        QVERIFY(f.server().mailDelivery()->waitUntilIdle());
        QCOMPARE(count("SELECT attempts FROM mail_outbox"), 1);
        QVERIFY(!f.server().mailDescription().contains("s3cret"));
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
        QVERIFY(f.server().mailDelivery()->waitUntilIdle());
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
        QCOMPARE(f.server().mailDelivery()->deliverNow(), 1);
        const QStringList mails = f.mails();
        QCOMPARE(mails.size(), 1);
        QVERIFY(mails.first().contains("Olga"));
        QVERIFY(!f.signIn("o@c.example", ServerFixture::mailLine(mails.first(), "Password")).isEmpty());
    }

    // A relay that cannot be reached ends the round at the first message, and requests just
    // after leave their mail to the retry rounds: each would wait as long for the same answer
    // (a relay that takes the connection and never greets costs ten seconds a message),
    // holding up all the mail behind it.
    void aRelayThatCannotBeReachedEndsTheRound()
    {
        QString why;
        const auto outcome = startWithoutRelay(&why);
        if (outcome == ServerFixture::Outcome::Skipped)
            QSKIP(qPrintable(why));
        QVERIFY2(outcome == ServerFixture::Outcome::Started, qPrintable(why));
        // The round at start-up is over before the messages are there.
        QVERIFY(f.server().mailDelivery()->waitUntilIdle());
        Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
        const qint64 now = Clock::now().toSecsSinceEpoch();
        for (const char *to : {"a@b.example", "c@d.example", "e@f.example"})
            f.database().run("INSERT INTO mail_outbox (recipient, subject, body, queued_at, next_attempt_at) "
                             "VALUES (?, 's', 'b', ?, ?)",
                {QString::fromLatin1(to), now, now});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("mail to a@b.example failed \\(attempt 1\\)"));
        QCOMPARE(f.server().mailDelivery()->deliverNow(), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM mail_outbox WHERE attempts = 0"), 2);
        // Nor does the mail of a change just after wait for it again: it is left to the retry round.
        QCOMPARE(f.post("CreateCompanyGroup",
                      {{"GROUP_NAME", "G"}, {"COMPANY", "C"}, {"GROUP_OWNER", "O"},
                          {"PRIMARY_EMAIL", "g@h.example"}})
                     .text(),
            QString("Saved sucessfully"));
        QVERIFY(f.server().mailDelivery()->waitUntilIdle());
        QCOMPARE(count("SELECT COUNT(*) FROM mail_outbox WHERE attempts = 0"), 3);

        // Once mail can leave again, the next round sends what waited, the first after its pause.
        QVERIFY2(f.restart(&why, QString()) == ServerFixture::Outcome::Started, qPrintable(why));
        f.server().mailDelivery()->deliverNow();
        QCOMPARE(f.mails().size(), 3);
        Clock::advance(MailOutbox::retryDelay(1) * 1000);
        QCOMPARE(f.server().mailDelivery()->deliverNow(), 1);
        QCOMPARE(f.mails().size(), 4);
    }

    // An address the relay will never take (a 5xx answer) is final: logged once with the
    // relay's reason and kept out of every later round, instead of asked again every hour.
    void aRelayThatRefusesTheAddressForGoodIsNotAskedAgain()
    {
        QString why;
        if (ServerFixture::backend(&why) == ServerFixture::Outcome::Skipped)
            QSKIP(qPrintable(why));
        SmtpListener::Options refusing;
        refusing.recipientReply = "550 5.1.1 <nobody@refused.example>: Recipient address rejected";
        SmtpListener listener(refusing);
        VELQUOR_START(f, listener.url());
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression("^velquor-server: mail to nobody@refused.example refused for good, not tried "
                               "again: 550 5.1.1 <nobody@refused.example>: Recipient address rejected$"));
        QCOMPARE(f.post("CreateCompanyGroup",
                      {{"GROUP_NAME", "G"}, {"COMPANY", "C"}, {"GROUP_OWNER", "O"},
                          {"PRIMARY_EMAIL", "nobody@refused.example"}})
                     .text(),
            QString("Saved sucessfully"));
        const QString transcript = QString::fromUtf8(listener.transcript());
        QVERIFY2(transcript.contains("RCPT TO:<nobody@refused.example>"), qPrintable(transcript));
        QVERIFY(!transcript.contains("DATA"));
        QTRY_COMPARE(count("SELECT COUNT(*) FROM mail_outbox"), 0);
        // The account stands: its owner may still recover it through another address later.
        QCOMPARE(count("SELECT COUNT(*) FROM users"), 1);
    }

    // A failure that may pass (a relay away, a full disk) is tried again for as long as a mail
    // system keeps a message, and then dropped, saying so, rather than tried for ever.
    void mailThatCannotLeaveForDaysIsDropped()
    {
        VELQUOR_START(f);
        Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
        const qint64 now = Clock::now().toSecsSinceEpoch();
        QVERIFY(QDir(f.outbox()).removeRecursively());
        QFile blocker(f.outbox());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        f.database().run(
            "INSERT INTO mail_outbox (recipient, subject, body, queued_at, next_attempt_at, attempts) "
            "VALUES ('old@x.example', 's', 'b', ?, ?, 130), ('young@x.example', 's', 'b', ?, ?, 0)",
            {now - MailOutbox::lifetimeSeconds, now, now - MailOutbox::lifetimeSeconds + 60, now});
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression("^velquor-server: mail to old@x.example dropped, not delivered in 5 days "
                               "\\(131 attempts\\): Cannot create the outbox folder"));
        QCOMPARE(f.server().mailDelivery()->deliverNow(), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM mail_outbox WHERE recipient = 'old@x.example'"), 0);
        QCOMPARE(count("SELECT attempts FROM mail_outbox WHERE recipient = 'young@x.example'"), 0);
        // Younger than that, it waits for the next try.
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression("^velquor-server: mail to young@x.example failed \\(attempt 1\\)"));
        QCOMPARE(f.server().mailDelivery()->deliverNow(), 0);
        QCOMPARE(count("SELECT attempts FROM mail_outbox WHERE recipient = 'young@x.example'"), 1);
    }

    // What the relay answers decides what becomes of a message: a refusal for good of the
    // recipient or of the message itself is final; a refusal that may pass, or one of this
    // server's own sender (its setting, the same for every message), is tried again.
    void whatTheRelayAnswersDecidesWhetherMailIsTriedAgain_data()
    {
        QTest::addColumn<QByteArray>("sender");
        QTest::addColumn<QByteArray>("recipient");
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<Mailer::Outcome>("outcome");
        QTest::addColumn<QString>("error");
        QTest::newRow("taken") << QByteArray("250 ok") << QByteArray("250 ok") << QByteArray("250 queued")
                               << Mailer::Outcome::Sent << QString();
        QTest::newRow("no such recipient")
            << QByteArray("250 ok") << QByteArray("550 5.1.1 no such user") << QByteArray("250 queued")
            << Mailer::Outcome::Refused << "550 5.1.1 no such user";
        QTest::newRow("message refused")
            << QByteArray("250 ok") << QByteArray("250 ok") << QByteArray("554 5.7.1 refused as spam")
            << Mailer::Outcome::Refused << "554 5.7.1 refused as spam";
        QTest::newRow("recipient busy")
            << QByteArray("250 ok") << QByteArray("450 4.2.1 try again later") << QByteArray("250 queued")
            << Mailer::Outcome::Failed << "the relay's answer: 450 4.2.1 try again later";
        QTest::newRow("message deferred")
            << QByteArray("250 ok") << QByteArray("250 ok") << QByteArray("451 4.3.0 queue full")
            << Mailer::Outcome::Failed << "the relay's answer: 451 4.3.0 queue full";
        QTest::newRow("sender refused")
            << QByteArray("553 5.7.1 sender not allowed") << QByteArray("250 ok") << QByteArray("250 queued")
            << Mailer::Outcome::Failed << "the relay's answer: 553 5.7.1 sender not allowed";
    }
    void whatTheRelayAnswersDecidesWhetherMailIsTriedAgain()
    {
        QFETCH(QByteArray, sender);
        QFETCH(QByteArray, recipient);
        QFETCH(QByteArray, message);
        QFETCH(Mailer::Outcome, outcome);
        QFETCH(QString, error);
        SmtpListener::Options relay;
        relay.senderReply = sender;
        relay.recipientReply = recipient;
        relay.messageReply = message;
        SmtpListener listener(relay);
        SmtpMailer mailer(listener.url(), "Velquor <velquor@localhost>");
        QString why;
        QCOMPARE(mailer.send({"a@b.example", "Your account", "Password: x"}, &why), outcome);
        QVERIFY2(error.isEmpty() ? why.isEmpty() : why.contains(error), qPrintable(why));
        QVERIFY(!why.contains("Password"));
        listener.transcript();
    }

    // A stop waits for the message being sent, and only for it: the rest stays in the outbox
    // table, free for the next start to send at once.
    void aStopFinishesTheMessageBeingSentAndKeepsTheRest()
    {
        QString why;
        if (ServerFixture::backend(&why) == ServerFixture::Outcome::Skipped)
            QSKIP(qPrintable(why));
        std::promise<void> stopAsked;
        SmtpListener listener(stopAsked.get_future().share());
        VELQUOR_START(f, listener.url());
        const qint64 now = Clock::now().toSecsSinceEpoch();
        for (const char *to : {"a@b.example", "c@d.example", "e@f.example"})
            f.database().run("INSERT INTO mail_outbox (recipient, subject, body, queued_at, next_attempt_at) "
                             "VALUES (?, 's', 'b', ?, ?)",
                {QString::fromLatin1(to), now, now});
        MailDelivery &mail = *f.server().mailDelivery();
        mail.wake();
        // The first message is under way (the relay has its connection) when the stop comes.
        QCOMPARE(listener.connected().wait_for(std::chrono::seconds(30)), std::future_status::ready);
        mail.requestStop();
        stopAsked.set_value();
        mail.stop();
        const QString transcript = QString::fromUtf8(listener.transcript());
        QVERIFY2(transcript.contains("RCPT TO:<a@b.example>\n") && transcript.contains("\n.\n"),
            qPrintable(transcript));
        QCOMPARE(count("SELECT COUNT(*) FROM mail_outbox WHERE recipient = 'a@b.example'"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM mail_outbox WHERE attempts = 0 AND claimed_until = 0"), 2);

        QVERIFY2(f.restart(&why, QString()) == ServerFixture::Outcome::Started, qPrintable(why));
        const QStringList mails = f.mails();
        QCOMPARE(mails.size(), 2);
        QCOMPARE(count("SELECT COUNT(*) FROM mail_outbox"), 0);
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
        QCOMPARE(f.server().mailDelivery()->deliverNow(), 1);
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
        QVERIFY(f.server().mailDelivery()->waitUntilIdle());
        QVERIFY(QFile::remove(f.outbox()));
        // Not due before its pause is over, and then sent once.
        MailDelivery &mail = *f.server().mailDelivery();
        Clock::advance((MailOutbox::retryDelay(1) - 1) * 1000);
        QCOMPARE(mail.deliverNow(), 0);
        QVERIFY(f.mails().isEmpty());
        Clock::advance(1000);
        QCOMPARE(mail.deliverNow(), 1);
        QCOMPARE(mail.deliverNow(), 0);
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
        QCOMPARE(f.server().mailDelivery()->deliverNow(), 0);
        Clock::advance(MailOutbox::claimSeconds * 1000);
        QCOMPARE(f.server().mailDelivery()->deliverNow(), 1);
        QCOMPARE(f.mails().size(), 1);
    }

    // Names and addresses come from registration and user forms, with no length limit short of
    // the request's size: whatever they hold, every line stays within the 998 octets mail
    // allows (header lines within 78, as they fold), and a mail program reads back the text.
    void longAndForeignNamesMakeLinesMailCarries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("readTo");
        QTest::addColumn<QString>("readFrom");
        const QString from = "Velquor <velquor@localhost>";
        QTest::newRow("short") << "Northwind"
                               << "a@b.example" << from << "a@b.example" << from;
        QTest::newRow("long ascii words") << QString("Northwind Sales ").repeated(70).trimmed()
                                          << "a@b.example" << from << "a@b.example" << from;
        QTest::newRow("one long ascii word")
            << QString(1200, 'x') << "a@b.example" << from << "a@b.example" << from;
        QTest::newRow("long non-ascii") << QString::fromUtf8("Größe Ñandú 😀 ").repeated(80) << "a@b.example"
                                        << from << "a@b.example" << from;
        QTest::newRow("non-ascii without blanks")
            << QString::fromUtf8("ü😀").repeated(400) << "a@b.example" << from << "a@b.example" << from;
        QTest::newRow("text that looks encoded") << "=?UTF-8?B?SGk=?="
                                                 << "a@b.example" << from << "a@b.example" << from;
        QTest::newRow("non-ascii domain")
            << QString::fromUtf8("Jürgen") << QString::fromUtf8("juergen@bücher.example") << from
            << QString::fromUtf8("juergen@xn--bcher-kva.example") << from;
        QTest::newRow("non-ascii address")
            << QString::fromUtf8("Jürgen") << QString::fromUtf8("jürgen@bücher.example") << from
            << QString::fromUtf8("jürgen@bücher.example") << from;
        QTest::newRow("sender with a non-ascii name")
            << "Northwind"
            << "a@b.example" << QString::fromUtf8("Velquor Bücher <velquor@example.com>") << "a@b.example"
            << QString::fromUtf8("Velquor Bücher <velquor@example.com>");
        QTest::newRow("sender with a comma in its name") << "Northwind"
                                                         << "a@b.example"
                                                         << "Sales, North <velquor@example.com>"
                                                         << "a@b.example"
                                                         << "\"Sales, North\" <velquor@example.com>";
    }
    void longAndForeignNamesMakeLinesMailCarries()
    {
        QFETCH(QString, name);
        QFETCH(QString, to);
        QFETCH(QString, from);
        QFETCH(QString, readTo);
        QFETCH(QString, readFrom);
        const MailMessage message{to, "Your Velquor account for " + name,
            "Hello " + name + ",\n\nthe group \"" + name + "\" is registered.\n\nUser ID: " + to
                + "\nPassword: p=ss w0rd\n.\nend\n"};
        const QByteArray mail
            = message.toRfc5322(from, QDateTime(QDate(2024, 3, 5), QTime(9, 0)), "1@velquor");
        const ReadMail read = readMail(mail);
        QVERIFY2(read.longestLine <= 998, qPrintable(QString::number(read.longestLine)));
        QVERIFY2(read.longestHeaderLine <= 78, qPrintable(QString::number(read.longestHeaderLine)));
        QVERIFY(!read.brokenWord);
        QCOMPARE(read.headers.value("Subject"), message.subject);
        QCOMPARE(read.headers.value("To"), readTo);
        QCOMPARE(read.headers.value("From"), readFrom);
        QCOMPARE(read.body, message.body);
        // Short lines of plain text stay readable as they are.
        if (name == "Northwind")
            QVERIFY(mail.contains("\r\nPassword: p=ss w0rd\r\n"));
    }

    // The same through a registration, whose subject and greeting carry the group's and the
    // owner's names: the mail is whole and its password signs in.
    void aRegistrationWithLongNamesMailsItsPassword()
    {
        VELQUOR_START(f);
        const QString group = QString::fromUtf8("Gruppe Größe ").repeated(80).trimmed();
        const QString owner = QString::fromUtf8("Ülla ").repeated(200).trimmed();
        QCOMPARE(f.post("CreateCompanyGroup",
                      {{"GROUP_NAME", group}, {"COMPANY", "C"}, {"GROUP_OWNER", owner},
                          {"PRIMARY_EMAIL", "long@names.example"}})
                     .text(),
            QString("Saved sucessfully"));
        const QStringList mails = f.mails();
        QCOMPARE(mails.size(), 1);
        const ReadMail read = readMail(mails.first().toUtf8());
        QVERIFY2(read.longestLine <= 998, qPrintable(QString::number(read.longestLine)));
        QCOMPARE(read.headers.value("Subject"), "Your Velquor account for " + group);
        QVERIFY(read.body.startsWith("Hello " + owner + ",\n"));
        QVERIFY(read.body.contains("the group \"" + group + "\" is registered"));
        const QString password
            = ServerFixture::mailLine(QString(read.body).replace("\n", "\r\n"), "Password");
        QVERIFY(!f.signIn("long@names.example", password).isEmpty());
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
