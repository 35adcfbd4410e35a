#include "utility/LocalDates.h"

#include "toolkit/core/Clock.h"
#include "toolkit/core/LocalTime.h"
#include "utility/WallClock.h"

#include <stdexcept>

namespace {
// The local date-time of a wall-clock date and time whose parts may lie outside their
// ranges (see WallClock).
QDateTime wallClock(int year, int month, int day, qint64 hours, qint64 minutes, qint64 seconds, int msecs = 0)
{
    return WallClock::local(WallClock::reading(year, month, day, hours, minutes, seconds, msecs));
}

// The years both the wire text and the server's storage can carry.
bool inCalendar(const QDate &date)
{
    return date.year() >= 1 && date.year() <= 9999;
}

void checkPresent(const QDateTime &moment)
{
    if (!moment.isValid())
        throw std::invalid_argument("a date-time is required");
}
} // namespace

int LocalDates::compare(const QDateTime &a, const QDateTime &b)
{
    checkPresent(a);
    checkPresent(b);
    const qint64 x = a.toMSecsSinceEpoch();
    const qint64 y = b.toMSecsSinceEpoch();
    if (x == y)
        return 0;
    return x > y ? 1 : -1;
}

bool LocalDates::isFuture(const QDateTime &due)
{
    return compare(due, Clock::now()) == 1;
}

QDateTime LocalDates::fromWire(const QString &text)
{
    const QDateTime local = WallClock::local(WallClock::readWireText(text));
    // Carried out of the calendar ("1-0-1 0:0:0" is December of the year before 1): no date.
    if (!local.isValid() || !inCalendar(local.date()))
        return {};
    return local;
}

QString LocalDates::toWire(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    // The wire carries local wall-clock time, whatever zone the date-time was built in.
    const QDateTime local = date.toLocalTime();
    const QDate d = local.date();
    // Only what fromWire reads back; a year outside 1..9999 has no wire text.
    if (!inCalendar(d))
        return {};
    const QTime t = local.time();
    return QString::number(d.year()) + u'-' + QString::number(d.month()) + u'-' + QString::number(d.day())
        + u' ' + QString::number(t.hour()) + u':' + QString::number(t.minute()) + u':'
        + QString::number(t.second());
}

QString LocalDates::urgencyColor(const QDateTime &due)
{
    if (!due.isValid())
        return {};
    // The two-hour step is taken on the local wall clock, so start from local time.
    const QDateTime now = Clock::now().toLocalTime();
    const QDate today = now.date();
    const QTime time = now.time();
    const QDateTime inTwoHours = wallClock(
        today.year(), today.month(), today.day(), time.hour() + 2, time.minute(), time.second(), time.msec());
    if (compare(inTwoHours, due) >= 0)
        return DUE_SOON_COLOR;
    // The same time tomorrow, on the wall clock: read as every other wall-clock time is, so a
    // repeated or skipped hour tomorrow reads as it does in the due times.
    if (compare(LocalTime::at(today.addDays(1), time), due) >= 0)
        return DUE_TODAY_COLOR;
    return DUE_LATER_COLOR;
}

QDateTime LocalDates::urgencyChangesAt(const QDateTime &due)
{
    const QString color = urgencyColor(due);
    if (color == DUE_LATER_COLOR) {
        const QDateTime local = due.toLocalTime();
        return LocalTime::at(local.date().addDays(-1), local.time());
    }
    if (color == DUE_TODAY_COLOR)
        return WallClock::local(WallClock::readingOf(due).addSecs(-2 * 3600));
    return {};
}
