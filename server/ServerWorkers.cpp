/*
 * Runs each extra server instance on a thread of its own, where run() builds, starts and destroys
 * it, so its Qt objects belong to that thread. A promise carries the outcome of starting back to
 * the caller, so workers come up one after another. The server pointer is published and withdrawn
 * under a mutex shared by the workers, through which refuseConnections() and drain() reach it from
 * another thread.
 */
#include "ServerWorkers.h"

#include "VelquorServer.h"

#include <future>

class ServerWorkers::Worker : public QThread
{
public:
    Worker(ServerConfig config, std::mutex &serversMutex)
        : m_config(std::move(config)), m_serversMutex(serversMutex)
    { }

    // Empty when the worker listens.
    QString started()
    {
        // get() blocks until run() has set the promise, which it does on either path. A promise
        // gives out one future, so this is called once per worker.
        auto future = m_started.get_future();
        start();
        return future.get();
    }

    // The worker's server while it runs, else null; with the workers' mutex held.
    VelquorServer *server() const { return m_server; }

protected:
    void run() override
    {
        VelquorServer server(m_config);
        QString error;
        if (server.start(&error) == 0) {
            m_started.set_value(error.isEmpty() ? QStringLiteral("a worker could not start") : error);
            return;
        }
        setServer(&server);
        m_started.set_value(QString());
        exec();
        // Withdrawn before the server is destroyed at the end of run(): whoever holds the mutex
        // sees a live server or null.
        setServer(nullptr);
    }

private:
    void setServer(VelquorServer *server)
    {
        const std::lock_guard lock(m_serversMutex);
        m_server = server;
    }

    ServerConfig m_config;
    std::mutex &m_serversMutex;
    VelquorServer *m_server = nullptr;
    std::promise<QString> m_started;
};

ServerWorkers::~ServerWorkers()
{
    stop();
}

bool ServerWorkers::start(ServerConfig config, quint16 port, int count, QString *error)
{
    stop();
    config.port = port;
    config.transport.sharePort = true;
    for (int i = 0; i < count; ++i) {
        auto *worker = new Worker(config, m_serversMutex);
        const QString why = worker->started();
        if (!why.isEmpty()) {
            // After a failed start run() returns without entering its event loop, so there is
            // nothing to quit.
            worker->wait();
            delete worker;
            stop();
            if (error)
                *error = why;
            return false;
        }
        m_threads.append(worker);
    }
    return true;
}

void ServerWorkers::stop()
{
    for (Worker *worker : std::as_const(m_threads)) {
        worker->quit();
        worker->wait();
        delete worker;
    }
    m_threads.clear();
}

void ServerWorkers::refuseConnections()
{
    const std::lock_guard lock(m_serversMutex);
    for (Worker *worker : std::as_const(m_threads)) {
        if (VelquorServer *server = worker->server())
            server->refuseConnections();
    }
}

void ServerWorkers::drain(const std::function<void()> &drained)
{
    const std::lock_guard lock(m_serversMutex);
    for (Worker *worker : std::as_const(m_threads)) {
        VelquorServer *server = worker->server();
        if (!server) {
            // Called here with the mutex held, so `drained` must not take it again.
            drained();
            continue;
        }
        // Runs once the worker's thread is back in its event loop, after the request it may be
        // busy with now.
        QMetaObject::invokeMethod(server, [server, drained] { server->drain(drained); });
    }
}
