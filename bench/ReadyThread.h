#pragma once

#include <QThread>

#include <future>

// A thread that runs a server of its own and hands back what a benchmark needs to reach it
// (its port or URL, a seeded fixture) once the server is up: started() waits for that.
template <class Ready> class ReadyThread : public QThread
{
public:
    Ready started()
    {
        auto future = m_ready.get_future();
        start();
        return future.get();
    }

protected:
    // Called once from run(), whether the server came up or not.
    void ready(const Ready &value) { m_ready.set_value(value); }

private:
    std::promise<Ready> m_ready;
};
