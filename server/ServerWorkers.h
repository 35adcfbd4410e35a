#pragma once

#include "ServerConfig.h"

#include <QList>
#include <QThread>

#include <functional>
#include <memory>
#include <mutex>

class VelquorServer;

// The extra workers of a server: each a thread with its own server instance (its own
// storage connection, operations and reply cache) listening on the first instance's port, so
// requests use every core. They share nothing in memory; correctness across them rests on
// the storage, as across server processes (the data version behind the reply caches, the
// claimed outbox messages).
class ServerWorkers
{
public:
    ServerWorkers() = default;
    ~ServerWorkers();
    ServerWorkers(const ServerWorkers &) = delete;
    ServerWorkers &operator=(const ServerWorkers &) = delete;

    // Starts `count` workers on `port`, which a server with the same config (and sharePort
    // set) already listens on. False with the reason when one cannot start; those started
    // are stopped again.
    bool start(ServerConfig config, quint16 port, int count, QString *error);
    void stop();
    int count() const { return int(m_threads.size()); }

    // A graceful stop of every worker (see VelquorServer): refuseConnections() from any
    // thread; drain() asks each worker's thread to drain, and `drained` is called on that
    // thread once the worker has no connection left.
    void refuseConnections();
    void drain(const std::function<void()> &drained);

private:
    class Worker;
    QList<Worker *> m_threads;
    // Guards the workers' servers, reached from the thread a stop signal is handled on.
    std::mutex m_serversMutex;
};
