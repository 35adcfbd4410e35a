#include "toolkit/core/LocalTime.h"

QDateTime LocalTime::at(const QDate &date, const QTime &time)
{
    if (!date.isValid() || !time.isValid())
        return {};
    const QDateTime local(date, time);
    if (local.isValid())
        return local;
    // Skipped by a daylight-saving change: the offset in force before the change lands the
    // same distance past the gap.
    const QDateTime before(date.addDays(-1), time);
    if (!before.isValid())
        return {};
    const QDateTime reading(date, time, Qt::UTC);
    return QDateTime::fromMSecsSinceEpoch(
        reading.toMSecsSinceEpoch() - qint64(before.offsetFromUtc()) * 1000, Qt::LocalTime);
}
