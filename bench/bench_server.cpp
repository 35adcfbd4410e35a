// Requests per second for loading 200 callbacks over HTTP, next to the same reply bytes served
// statically by the same HTTP layer, and the operation alone without HTTP.
#include "Crypto.h"
#include "Database.h"
#include "VelquorServer.h"
#include "VelquorService.h"

#include <QCoreApplication>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <future>

#include "toolkit/core/Clock.h"

namespace {

struct Fixture
{
    QByteArray token;
    qint64 userId = 0;
};

// A group whose one user has 200 open callbacks, and a live session for that user.
Fixture seed(Database &db)
{
    auto id = [&](const QString &sql, const QVariantList &values) {
        QSqlQuery q = db.run(sql + QStringLiteral(" RETURNING id"), values);
        q.next();
        return q.value(0).toLongLong();
    };
    const qint64 group = id("INSERT INTO company_groups (group_name) VALUES ('Bench')", {});
    Fixture f;
    f.userId = id("INSERT INTO users (group_id, name, user_name, user_name_key, password_hash, role) VALUES "
                  "(?, 'Bench User', 'bench', 'bench', 'x', 'TEAM MEMBER')",
        {group});
    const qint64 company = id("INSERT INTO companies (group_id, company_name) VALUES (?, 'Acme')", {group});
    const qint64 employee
        = id("INSERT INTO employees (group_id, company_id, name) VALUES (?, ?, 'Ann')", {group, company});
    const qint64 product = id("INSERT INTO products (group_id, product_name) VALUES (?, 'Widget')", {group});
    db.transaction();
    for (int i = 0; i < 200; ++i) {
        db.run(
            "INSERT INTO callbacks (group_id, employee_id, product_id, callback_date, details, assigned_to, "
            "assigned_on, created_by, created_on, modified_by, modified_on) VALUES (?, ?, ?, ?, "
            "'Follow up on the quote sent last week.', ?, '2024-03-01 08:00:00', ?, '2024-03-01 08:00:00', "
            "?, "
            "'2024-03-01 08:00:00')",
            {group, employee, product,
                QStringLiteral("2024-03-%1 %2:%3:00")
                    .arg(1 + i % 28, 2, 10, QChar('0'))
                    .arg(8 + i % 10, 2, 10, QChar('0'))
                    .arg(i % 60, 2, 10, QChar('0')),
                f.userId, f.userId, f.userId});
    }
    db.commit();
    f.token = Crypto::newSessionToken();
    const qint64 now = Clock::now().toSecsSinceEpoch();
    db.run("INSERT INTO sessions (token_hash, user_id, group_id, created_at, last_seen_at) "
           "SELECT ?, id, group_id, ?, ? FROM users WHERE id = ?",
        {QString::fromLatin1(Crypto::tokenHash(f.token)), now, now, f.userId});
    return f;
}

// The server and a static responder on a thread of their own, as a deployment would run them.
class ServerThread : public QThread
{
public:
    explicit ServerThread(QString dir) : m_dir(std::move(dir)) { }
    struct Ready
    {
        quint16 servicePort = 0, staticPort = 0;
        QByteArray token, form, replyBytes;
    };
    std::future<Ready> ready() { return m_ready.get_future(); }

protected:
    void run() override
    {
        ServerConfig config;
        config.databaseUrl = QStringLiteral("sqlite:") + m_dir + QStringLiteral("/bench.sqlite");
        config.outboxDir = m_dir + QStringLiteral("/outbox");
        VelquorServer server(config);
        Ready r;
        r.servicePort = server.start();
        const Fixture f = seed(*server.database());
        r.token = f.token;
        r.form = "ASSIGNED_TO=" + QByteArray::number(f.userId);
        r.replyBytes = server.service()
                           ->handle(QStringLiteral("myCallBacksService"),
                               {{QStringLiteral("ASSIGNED_TO"), QString::number(f.userId)}}, f.token)
                           .body;
        QHttpServer staticServer;
        const QByteArray body = r.replyBytes;
        staticServer.route("/static", [body](const QHttpServerRequest &) {
            return QHttpServerResponse("text/xml; charset=utf-8", body);
        });
        r.staticPort = staticServer.listen(QHostAddress::LocalHost, 0);
        m_ready.set_value(r);
        exec();
    }

private:
    QString m_dir;
    std::promise<Ready> m_ready;
};

// A minimal keep-alive HTTP/1.1 client on a blocking socket.
class Client
{
public:
    explicit Client(quint16 port) : m_port(port) { }
    // Sends one POST and returns the body length of the reply (0 on failure).
    qsizetype post(const QByteArray &path, const QByteArray &cookie, const QByteArray &form)
    {
        if (m_socket.state() != QAbstractSocket::ConnectedState) {
            m_socket.connectToHost(QHostAddress::LocalHost, m_port);
            if (!m_socket.waitForConnected(5000))
                return 0;
        }
        QByteArray request = "POST " + path
            + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Velquor-Client: bench\r\n"
              "Content-Type: application/x-www-form-urlencoded\r\nCookie: velquor_session="
            + cookie + "\r\nContent-Length: " + QByteArray::number(form.size()) + "\r\n\r\n" + form;
        m_socket.write(request);
        QByteArray data;
        qsizetype headerEnd = -1;
        qsizetype length = -1;
        while (true) {
            if (headerEnd < 0) {
                headerEnd = data.indexOf("\r\n\r\n");
                if (headerEnd >= 0) {
                    const QByteArray head = data.left(headerEnd).toLower();
                    const qsizetype at = head.indexOf("content-length:");
                    length = head.mid(at + 15, head.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
                }
            }
            if (headerEnd >= 0 && data.size() >= headerEnd + 4 + length)
                break;
            if (!m_socket.waitForReadyRead(5000))
                return 0;
            data += m_socket.readAll();
        }
        if (data.left(headerEnd).toLower().contains("connection: close"))
            m_socket.disconnectFromHost();
        return length;
    }

private:
    quint16 m_port;
    QTcpSocket m_socket;
};

QTemporaryDir *benchDir()
{
    static QTemporaryDir dir;
    return &dir;
}

ServerThread *serverThread = nullptr;

ServerThread::Ready &server()
{
    static ServerThread::Ready ready = [] {
        serverThread = new ServerThread(benchDir()->path());
        auto future = serverThread->ready();
        serverThread->start();
        return future.get();
    }();
    return ready;
}

void BM_MyCallbacks200OverHttp(benchmark::State &state)
{
    ServerThread::Ready &s = server();
    Client client(s.servicePort);
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes += client.post("/velquor/myCallBacksService", s.token, s.form);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(bytes);
    state.counters["reply_bytes"] = double(s.replyBytes.size());
}
BENCHMARK(BM_MyCallbacks200OverHttp)->UseRealTime();

void BM_SameBytesServedStatically(benchmark::State &state)
{
    ServerThread::Ready &s = server();
    Client client(s.staticPort);
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes += client.post("/static", s.token, s.form);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_SameBytesServedStatically)->UseRealTime();

// The operation alone: storage query and XML writing, no sockets.
void BM_MyCallbacks200WithoutHttp(benchmark::State &state)
{
    QTemporaryDir dir;
    ServerConfig config;
    config.databaseUrl = QStringLiteral("sqlite:") + dir.path() + QStringLiteral("/direct.sqlite");
    config.outboxDir = dir.path() + QStringLiteral("/outbox");
    VelquorServer server(config);
    server.start();
    const Fixture f = seed(*server.database());
    const QHash<QString, QString> fields{{QStringLiteral("ASSIGNED_TO"), QString::number(f.userId)}};
    for (auto _ : state)
        benchmark::DoNotOptimize(
            server.service()->handle(QStringLiteral("myCallBacksService"), fields, f.token));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MyCallbacks200WithoutHttp);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (serverThread) {
        serverThread->quit();
        serverThread->wait();
        delete serverThread;
    }
    return 0;
}
