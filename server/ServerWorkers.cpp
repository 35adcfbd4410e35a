/*
 * Runs extra server instances, each built, started and destroyed on its own thread. start() brings
 * them up one at a time, waiting on a promise that run() fulfils once its instance listens or has
 * failed; stop() ends each event loop, joins the thread and then frees it.
 */
#include "ServerWorkers.h"

#include "VelquorServer.h"

#include <future>

class ServerWorkers::Worker : public QThread
{
public:
    explicit Worker(ServerConfig config) : m_config(std::move(config)) { }

    // Empty when the worker listens.
    QString started()
    {
        auto future = m_started.get_future();
        start();
        return future.get();
    }

protected:
    void run() override
    {
        // Made here and not in the constructor, which runs on the caller's thread, so the server's
        // objects belong to this one.
        VelquorServer server(m_config);
        QString error;
        if (server.start(&error) == 0) {
            m_started.set_value(error.isEmpty() ? QStringLiteral("a worker could not start") : error);
            return;
        }
        m_started.set_value(QString());
        exec();
    }

private:
    ServerConfig m_config;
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
        auto *worker = new Worker(config);
        const QString why = worker->started();
        if (!why.isEmpty()) {
            // Not yet in m_threads, so stop() would miss it.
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
