#pragma once

#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// SIGTERM and SIGINT as a graceful stop. The first one calls `stopping` on a thread of this
// object's own, since every serving thread may be inside a request just then (waiting for a
// lock, say); the stop is bounded: unless finished() is called within `graceSeconds`,
// `overdue` is called and the process ends with status 1. A second signal meanwhile ends the
// process at once, as that signal does by default.
class StopSignals
{
public:
    StopSignals(int graceSeconds, std::function<void()> stopping, std::function<void()> overdue);
    ~StopSignals();
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

    // False with the reason when the handlers cannot be set up. One object at a time.
    bool install(QString *error);
    // From any thread: the stop is done, nothing is ended by force.
    void finished();

private:
    void watch();

    int m_graceSeconds;
    std::function<void()> m_stopping;
    std::function<void()> m_overdue;
    int m_wake[2] = {-1, -1};
    std::thread m_watcher;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
};
