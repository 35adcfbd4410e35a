#include "utility/WallClock.h"

#include "toolkit/core/LocalTime.h"
#include "vo/DecimalText.h"

#include <QStringTokenizer>

QDateTime WallClock::reading(
    int year, int month, int day, qint64 hours, qint64 minutes, qint64 seconds, int msecs)
{
    const QDate firstOfYear(year, 1, 1);
    if (!firstOfYear.isValid())
        return {};
    // Carrying is done on the wall clock, not on elapsed time, so a daylight-saving change
    // in between moves nothing.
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
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(rest * 1000) + msecs), Qt::UTC);
}

QDateTime WallClock::readWireText(const QString &text)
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
    const QDateTime read = reading(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]);
    // Only the years the wire text and the server's storage both carry.
    if (!read.isValid() || read.date().year() < 1 || read.date().year() > 9999)
        return {};
    return read;
}

QDateTime WallClock::readingOf(const QDateTime &moment)
{
    const QDateTime local = moment.toLocalTime();
    return QDateTime(local.date(), local.time(), Qt::UTC);
}

QDateTime WallClock::local(const QDateTime &reading)
{
    if (!reading.isValid())
        return {};
    return LocalTime::at(reading.date(), reading.time());
}
