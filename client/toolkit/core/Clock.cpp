#include "toolkit/core/Clock.h"

#include <mutex>

namespace {
// The server asks for "now" on more than one thread (its mail goes from a thread of its own)
// while a test may set it.
std::mutex &guard()
{
    static std::mutex mutex;
    return mutex;
}

std::function<QDateTime()> &source()
{
    static std::function<QDateTime()> current;
    return current;
}
} // namespace

QDateTime Clock::now()
{
    std::function<QDateTime()> s;
    {
        const std::lock_guard lock(guard());
        s = source();
    }
    return s ? s() : QDateTime::currentDateTime();
}

void Clock::setFixed(const QDateTime &moment)
{
    setSource([moment] { return moment; });
}

void Clock::setSource(std::function<QDateTime()> s)
{
    const std::lock_guard lock(guard());
    source() = std::move(s);
}

void Clock::reset()
{
    setSource({});
}

void Clock::advance(qint64 msecs)
{
    setFixed(now().addMSecs(msecs));
}
