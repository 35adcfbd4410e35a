#include "utility/LocalDates.h"

#include "toolkit/core/Clock.h"
#include "vo/DecimalText.h"

#include <QStringTokenizer>

#include <stdexcept>

namespace {
// The local date-time of a wall-clock date and time whose parts may lie outside their
// ranges; each excess carries into the next larger unit as calendar arithmetic does.
// Carrying is done on the wall clock, not on elapsed time, so a daylight-saving change
// in between moves nothing.
QDateTime wallClock(int year, int month, int day, qint64 hours, qint64 minutes, qint64 seconds, int msecs = 0)
{
    const QDate firstOfYear(year, 1, 1);
    if (!firstOfYear.isValid())
        return {};
    constexpr qint64 secondsPerDay = 24 * 60 * 60;
    const qint64 total = hours * 3600 + minutes * 60 + seconds;
    qint64 days = total / secondsPerDay;
    qint64 rest = total % secondsPerDay;
    if (rest < 0) {
        rest += secondsPerDay;
        --days;
    }
    const QDate date = firstOfYear.addMonths(month - 1).addDays(qint64(day) - 1 + days);
    if (!date.isValid())
        return {};
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(rest * 1000) + msecs);
    const QDateTime local(date, time);
    if (local.isValid())
        return local;
    // A wall-clock time skipped by a daylight-saving change: read it with the offset in
    // force before the change, as a clock that was not put forward would, which lands
    // the same distance past the gap.
    const QDateTime before(date.addDays(-1), time);
    if (!before.isValid())
        return {};
    const qint64 wallMs = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    return QDateTime::fromMSecsSinceEpoch(wallMs - qint64(before.offsetFromUtc()) * 1000, Qt::LocalTime);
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
    // A line break is never part of a date: a text that holds one is not a date at all.
    if (text.isNull() || text.contains(u'\n') || text.contains(u'\r'))
        return {};
    QStringView datePart;
    QStringView timePart;
    bool hasTime = false;
    int piece = 0;
    for (QStringView part : QStringTokenizer(text, u' ')) {
        if (piece == 0) {
            datePart = part;
        } else {
            timePart = part;
            hasTime = true;
            break;
        }
        ++piece;
    }
    if (!hasTime)
        return {};

    int numbers[6] = {};
    int i = 0;
    for (QStringView part : QStringTokenizer(datePart, u'-')) {
        if (i == 3)
            break;
        numbers[i++] = DecimalText::toInteger(part);
    }
    i = 3;
    for (QStringView part : QStringTokenizer(timePart, u':')) {
        if (i == 6)
            break;
        numbers[i++] = DecimalText::toInteger(part);
    }
    const QDateTime local = wallClock(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]);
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
    if (compare(now.addDays(1), due) >= 0)
        return DUE_TODAY_COLOR;
    return DUE_LATER_COLOR;
}
