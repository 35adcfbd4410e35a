/*
 * Runs blocking work on a private thread pool and posts each result to the owner's event loop,
 * which must be running for done to be called. The counter has no lock, so run() must be called on
 * the owning thread.
 */
#include "PasswordPool.h"

#include <QThread>

#include <algorithm>

PasswordPool::PasswordPool(int workers, int waiting, QObject *parent) : QObject(parent), m_maxWaiting(waiting)
{
    m_pool.setMaxThreadCount(std::max(1, workers));
}

PasswordPool::~PasswordPool()
{
    // Results still on their way are dropped with this object; nothing runs after it.
    m_pool.clear();
    m_pool.waitForDone();
}

int PasswordPool::defaultWorkers()
{
    return std::clamp(QThread::idealThreadCount() - 1, 1, 4);
}

bool PasswordPool::run(std::function<int()> work, std::function<void(int)> done)
{
    if (m_waiting >= m_maxWaiting)
        return false;
    ++m_waiting;
    m_pool.start([this, work = std::move(work), done = std::move(done)]() mutable {
        const int result = work();
        QMetaObject::invokeMethod(
            this,
            [this, done = std::move(done), result] {
                // The place is freed before done runs, so done may itself call run().
                --m_waiting;
                done(result);
            },
            Qt::QueuedConnection);
    });
    return true;
}
