#include "StopSignals.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int stopSignals[] = {SIGTERM, SIGINT};

std::atomic<bool> signalled{false};
std::atomic<int> wakeDescriptor{-1};

// Only what is safe inside a signal handler: the watcher thread does the rest.
void onSignal(int number)
{
    if (signalled.exchange(true)) {
        std::signal(number, SIG_DFL);
        std::raise(number);
        return;
    }
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeDescriptor.load(), &byte, 1);
}

} // namespace

StopSignals::StopSignals(int graceSeconds, std::function<void()> stopping, std::function<void()> overdue)
    : m_graceSeconds(graceSeconds), m_stopping(std::move(stopping)), m_overdue(std::move(overdue))
{ }

StopSignals::~StopSignals()
{
    if (m_wake[1] < 0)
        return;
    for (const int number : stopSignals)
        std::signal(number, SIG_DFL);
    finished();
    // Wakes a watcher still waiting for a signal: it reads the end of the pipe.
    ::close(m_wake[1]);
    wakeDescriptor = -1;
    m_watcher.join();
    ::close(m_wake[0]);
}

bool StopSignals::install(QString *error)
{
    if (::pipe2(m_wake, O_CLOEXEC) != 0) {
        *error = QStringLiteral("cannot watch for stop signals: %1")
                     .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    wakeDescriptor = m_wake[1];
    signalled = false;
    m_watcher = std::thread([this] { watch(); });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : stopSignals)
        ::sigaction(number, &action, nullptr);
    return true;
}

void StopSignals::finished()
{
    const std::lock_guard lock(m_mutex);
    m_finished = true;
    m_done.notify_all();
}

void StopSignals::watch()
{
    char byte = 0;
    ssize_t got = 0;
    do
        got = ::read(m_wake[0], &byte, 1);
    while (got < 0 && errno == EINTR);
    if (got != 1)
        return; // the object goes away without a signal having come
    m_stopping();
    std::unique_lock lock(m_mutex);
    if (m_done.wait_for(lock, std::chrono::seconds(m_graceSeconds), [this] { return m_finished; }))
        return;
    m_overdue();
    std::_Exit(1);
}
