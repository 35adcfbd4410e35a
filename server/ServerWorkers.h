#pragma once

#include "ServerConfig.h"

#include <QList>
#include <QThread>

#include <memory>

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

private:
    class Worker;
    QList<Worker *> m_threads;
};
