#pragma once

#include <QObject>
#include <QThreadPool>

#include <functional>

// The few worker threads that check passwords. Argon2id takes tens of milliseconds and much
// memory by design; run on the thread that serves every request, a stream of wrong sign-ins
// would hold up everyone else. The work runs here and its result comes back on the thread
// that owns the pool, where the storage is.
class PasswordPool : public QObject
{
public:
    // `waiting` bounds the checks queued or running at once, and so the memory they take.
    PasswordPool(int workers, int waiting, QObject *parent = nullptr);
    ~PasswordPool() override;

    // Runs `work` on a worker, then `done` with its result on the pool's thread. Returns false,
    // running nothing, when the pool already has as much as it may hold.
    bool run(std::function<int()> work, std::function<void(int)> done);

    // One worker fewer than the machine has cores (at least one, at most four): a core stays
    // free for the requests.
    static int defaultWorkers();

private:
    QThreadPool m_pool;
    int m_waiting = 0;
    int m_maxWaiting;
};
