// Requests per second for my-callbacks with 200 callbacks (the full reply, checked byte for
// byte in length) from velquor-server's workers, next to nginx with as many worker processes
// serving the same bytes as a static file. Both are loaded alike over loopback: eight
// keep-alive connections per worker, each sending a fixed number of requests, so that each
// worker always has a request to work on and the figure is what a core serves; the median of
// three such runs counts. At one worker the same is measured with two connections too: there
// a request's every wait (the load generator, the server, the database) adds to the time
// between two requests, so that row shows how much waiting is left, not what a core can do.
#include "BenchSeed.h"
#include "BenchTable.h"
#include "EventLoopChoice.h"
#include "ReadyThread.h"
#include "ServerWorkers.h"
#include "VelquorServer.h"
#include "VelquorService.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace {

constexpr int requestsPerConnection = 1500;

// One keep-alive connection sending the same request again and again; counts the replies
// whose body has the expected length.
class Connection
{
public:
    Connection(quint16 port, QByteArray request) : m_request(std::move(request))
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int on = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        if (::connect(m_fd, reinterpret_cast<const sockaddr *>(&a), sizeof a) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~Connection()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // The body length of one reply, or -1. Only the head is kept; the body is counted, so
    // the client costs little next to either server.
    qsizetype exchange()
    {
        if (m_fd < 0 || ::send(m_fd, m_request.constData(), size_t(m_request.size()), MSG_NOSIGNAL) < 0)
            return -1;
        m_head.clear();
        qsizetype length = -1;
        qsizetype body = 0;
        static thread_local char chunk[1 << 18];
        for (;;) {
            const ssize_t got = ::recv(m_fd, chunk, sizeof chunk, 0);
            if (got <= 0)
                return -1;
            if (length >= 0) {
                body += got;
            } else {
                m_head.append(chunk, qsizetype(got));
                const qsizetype headEnd = m_head.indexOf("\r\n\r\n");
                if (headEnd < 0)
                    continue;
                const QByteArray head = m_head.left(headEnd).toLower();
                const qsizetype at = head.indexOf("content-length:");
                if (!head.startsWith("http/1.1 200") || at < 0)
                    return -1;
                length = head.mid(at + 15, head.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
                body = m_head.size() - headEnd - 4;
            }
            if (body >= length)
                return body == length ? length : -1;
        }
    }

private:
    int m_fd = -1;
    QByteArray m_request;
    QByteArray m_head;
};

// Requests per second over `connections` connections, or 0 when a reply was wrong.
double loadOnce(quint16 port, const QByteArray &request, qsizetype expectedLength, int connections)
{
    std::atomic<bool> wrong{false};
    std::atomic<int> ready{0};
    std::promise<void> go;
    std::shared_future<void> start = go.get_future().share();
    std::vector<std::thread> clients;
    for (int c = 0; c < connections; ++c) {
        clients.emplace_back([&] {
            Connection connection(port, request);
            ready.fetch_add(1);
            start.wait();
            for (int i = 0; i < requestsPerConnection; ++i) {
                if (connection.exchange() != expectedLength) {
                    wrong = true;
                    return;
                }
            }
        });
    }
    while (ready.load() < connections)
        std::this_thread::yield();
    QElapsedTimer timer;
    timer.start();
    go.set_value();
    for (std::thread &client : clients)
        client.join();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    return wrong ? 0 : double(connections) * requestsPerConnection / seconds;
}

// velquor-server's first worker on a thread of its own and the others beside it, as
// `velquor-server --workers N` runs them.
struct ServiceReady
{
    quint16 port = 0;
    QByteArray request;
    QByteArray reply;
};

class Service : public ReadyThread<ServiceReady>
{
public:
    using Ready = ServiceReady;
    Service(ServerConfig config, int workers) : m_config(std::move(config)), m_workers(workers) { }

protected:
    void run() override
    {
        m_config.transport.sharePort = true;
        VelquorServer server(m_config);
        Ready r;
        QString error;
        r.port = server.start(&error);
        if (r.port == 0) {
            std::fprintf(stderr, "server: %s\n", qPrintable(error));
            ready(r);
            return;
        }
        const Fixture f = seed(*server.database());
        const QByteArray form = "ASSIGNED_TO=" + QByteArray::number(f.userId);
        r.request
            = "POST /velquor/myCallBacksService HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Velquor-Client: bench\r\n"
              "Content-Type: application/x-www-form-urlencoded\r\nCookie: velquor_session="
            + f.token + "\r\nContent-Length: " + QByteArray::number(form.size()) + "\r\n\r\n" + form;
        r.reply = server.service()
                      ->handle(QStringLiteral("myCallBacksService"),
                          {{QStringLiteral("ASSIGNED_TO"), QString::number(f.userId)}}, f.token)
                      .body;
        ServerWorkers more;
        if (!more.start(m_config, r.port, m_workers - 1, &error)) {
            std::fprintf(stderr, "workers: %s\n", qPrintable(error));
            r.port = 0;
        }
        ready(r);
        if (r.port)
            exec();
    }

private:
    ServerConfig m_config;
    int m_workers;
};

quint16 freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<const sockaddr *>(&a), sizeof a);
    socklen_t size = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &size);
    ::close(fd);
    return ntohs(a.sin_port);
}

// nginx with `workers` worker processes serving `body` as a static file, stopped with the object.
class Nginx
{
public:
    Nginx(const QString &dir, const QByteArray &body, int workers) : m_port(freePort())
    {
        QDir().mkpath(dir);
        QFile file(dir + QStringLiteral("/callbacks.xml"));
        file.open(QIODevice::WriteOnly);
        file.write(body);
        file.close();
        const QString conf = QStringLiteral(
            "daemon off; master_process on; worker_processes %1; pid %2/nginx.pid; "
            "error_log %2/error.log error; events { worker_connections 1024; } "
            "http { access_log off; keepalive_requests 1000000; client_body_temp_path %2/body; "
            "proxy_temp_path %2/proxy; fastcgi_temp_path %2/fastcgi; uwsgi_temp_path %2/uwsgi; "
            "scgi_temp_path %2/scgi; default_type text/xml; "
            "server { listen 127.0.0.1:%3; location = /callbacks.xml { root %2; } } }\n")
                                 .arg(workers)
                                 .arg(dir)
                                 .arg(m_port);
        QFile confFile(dir + QStringLiteral("/nginx.conf"));
        confFile.open(QIODevice::WriteOnly);
        confFile.write(conf.toUtf8());
        confFile.close();
        const QString nginx = QStandardPaths::findExecutable(QStringLiteral("nginx"),
            {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin"), QStringLiteral("/usr/bin")});
        if (nginx.isEmpty())
            return;
        m_process.start(
            nginx, {QStringLiteral("-p"), dir, QStringLiteral("-c"), dir + QStringLiteral("/nginx.conf")});
        if (!m_process.waitForStarted(5000))
            return;
        // Ready once it answers.
        for (int attempt = 0; attempt < 100; ++attempt) {
            Connection probe(m_port, request());
            if (probe.exchange() == body.size()) {
                m_running = true;
                return;
            }
            QThread::msleep(20);
        }
    }
    ~Nginx()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            m_process.waitForFinished(5000);
        }
    }
    bool running() const { return m_running; }
    quint16 port() const { return m_port; }
    static QByteArray request() { return "GET /callbacks.xml HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"; }

private:
    quint16 m_port;
    QProcess m_process;
    bool m_running = false;
};

// The median of three runs, after one to warm up.
double load(quint16 port, const QByteArray &request, qsizetype expectedLength, int connections)
{
    loadOnce(port, request, expectedLength, connections);
    double runs[3];
    for (double &run : runs)
        run = loadOnce(port, request, expectedLength, connections);
    std::sort(std::begin(runs), std::end(runs));
    return runs[1];
}

} // namespace

int main(int argc, char **argv)
{
    // As velquor-server runs its workers.
    EventLoopChoice::preferQtOwn();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // nginx's workers run as an unprivileged user when started by root: they must read the file.
    QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::ExeOther | QFile::ReadOther);
    // SQLite always; PostgreSQL too when scripts/bench has started one (a schema per run).
    struct Storage
    {
        QString name;
        QString url; // empty: a SQLite file in the run's folder
    };
    QList<Storage> storages{{QStringLiteral("SQLite"), {}}};
    const QString postgres = qEnvironmentVariable("VELQUOR_BENCH_POSTGRES_URL");
    if (!postgres.isEmpty())
        storages.append({QStringLiteral("PostgreSQL"), postgres});
    for (const Storage &storage : storages) {
        for (const int workers : {1, 2, 4, 8}) {
            const QString run = dir.path() + QStringLiteral("/%1-w%2").arg(storage.name).arg(workers);
            QDir().mkpath(run);
            ServerConfig config = benchConfig(run, QStringLiteral("bench.sqlite"));
            if (!storage.url.isEmpty())
                config.databaseUrl = storage.url + (storage.url.contains(QLatin1Char('?')) ? "&" : "?")
                    + QStringLiteral("schema=bench_w%1_%2")
                          .arg(workers)
                          .arg(QCoreApplication::applicationPid());
            Service service(config, workers);
            const Service::Ready ready = service.started();
            if (ready.port == 0)
                return 1;
            // Connections per worker: the load the goal is for, and at one worker also two.
            constexpr int goalLoad = 8;
            const QList<int> loads = workers == 1 ? QList<int>{goalLoad, 2} : QList<int>{goalLoad};
            QList<double> ours;
            for (const int perWorker : loads)
                ours.append(load(ready.port, ready.request, ready.reply.size(), perWorker * workers));
            service.quit();
            service.wait();

            Nginx nginx(run + QStringLiteral("/nginx"), ready.reply, workers);
            if (!nginx.running()) {
                std::printf("nginx did not start; P6 needs it (scripts/setup installs it)\n");
                return 1;
            }
            for (qsizetype i = 0; i < loads.size(); ++i) {
                const int perWorker = loads.at(i);
                const double reference
                    = load(nginx.port(), Nginx::request(), ready.reply.size(), perWorker * workers);
                const QByteArray measure = QStringLiteral(
                    "P6 my-callbacks, 200 callbacks (%1 KB), %2, %3 worker%4, %5 connections "
                    "each, req/s vs nginx static")
                                               .arg(ready.reply.size() / 1024)
                                               .arg(storage.name)
                                               .arg(workers)
                                               .arg(workers == 1 ? "" : "s")
                                               .arg(perWorker)
                                               .toUtf8();
                BenchTable::row(measure.constData(), BenchTable::number(ours.at(i), "req/s"),
                    BenchTable::number(reference, "req/s"), reference > 0 ? ours.at(i) / reference : 0,
                    perWorker == goalLoad ? ">= 0.5" : "-");
            }
        }
    }
    return 0;
}
