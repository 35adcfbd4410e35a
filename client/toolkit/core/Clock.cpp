/*
 * Answers now() from one replaceable function shared by the whole process; while that function is
 * empty, as at start and after reset(), the system clock answers.
 */
#include "toolkit/core/Clock.h"

namespace {
std::function<QDateTime()> &source()
{
    static std::function<QDateTime()> current;
    return current;
}
} // namespace

QDateTime Clock::now()
{
    const auto &s = source();
    return s ? s() : QDateTime::currentDateTime();
}

void Clock::setFixed(const QDateTime &moment)
{
    source() = [moment] { return moment; };
}

void Clock::setSource(std::function<QDateTime()> s)
{
    source() = std::move(s);
}

void Clock::reset()
{
    source() = {};
}

void Clock::advance(qint64 msecs)
{
    setFixed(now().addMSecs(msecs));
}
