// Requests per second for loading 200 callbacks over HTTP, next to the same reply bytes served
// statically by the same HTTP layer, and the operation alone without HTTP.
#include "BenchSeed.h"
#include "Crypto.h"
#include "Database.h"
#include "EventLoopChoice.h"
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
        VelquorServer server(benchConfig(m_dir, QStringLiteral("bench.sqlite")));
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
    // Sends one POST and returns the body length of a 200 reply; 0 for a failure or any other
    // status, so a refused request is never timed as a fast answer.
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
        return data.startsWith("HTTP/1.1 200 ") ? length : 0;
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
    for (auto _ : state) {
        const qsizetype got = client.post("/velquor/myCallBacksService", s.token, s.form);
        // A refusal is short and fast; only the full reply counts.
        if (got != s.replyBytes.size()) {
            state.SkipWithError("the reply is not the full list");
            break;
        }
        bytes += got;
    }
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
    for (auto _ : state) {
        const qsizetype got = client.post("/static", s.token, s.form);
        if (got == 0) {
            state.SkipWithError("the static server did not answer");
            break;
        }
        bytes += got;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_SameBytesServedStatically)->UseRealTime();

// The operation alone, no sockets: the kept reply when `afresh` is false, otherwise made anew
// each time because a write came between (the storage query and the writing).
void runWithoutHttp(benchmark::State &state, bool afresh)
{
    QTemporaryDir dir;
    VelquorServer server(benchConfig(dir.path(), QStringLiteral("direct.sqlite")));
    server.start();
    const Fixture f = seed(*server.database());
    const QHash<QString, QString> fields{{QStringLiteral("ASSIGNED_TO"), QString::number(f.userId)}};
    for (auto _ : state) {
        if (afresh) {
            state.PauseTiming();
            server.database()->run(QStringLiteral("UPDATE group_versions SET version = version + 1"));
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(
            server.service()->handle(QStringLiteral("myCallBacksService"), fields, f.token));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_MyCallbacks200WithoutHttp(benchmark::State &state)
{
    runWithoutHttp(state, false);
}
BENCHMARK(BM_MyCallbacks200WithoutHttp);

void BM_MyCallbacks200MadeAfresh(benchmark::State &state)
{
    runWithoutHttp(state, true);
}
BENCHMARK(BM_MyCallbacks200MadeAfresh);

} // namespace

int main(int argc, char **argv)
{
    // As velquor-server runs its workers.
    EventLoopChoice::preferQtOwn();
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
