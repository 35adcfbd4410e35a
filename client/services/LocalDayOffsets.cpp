/*
 * Converts local wall-clock times with one cached offset per day, tested at the day's two ends.
 * Both public conversions go through steadyOffset(), which yields nothing when a single offset
 * cannot be relied on.
 */
#include "services/LocalDayOffsets.h"

int LocalDayOffsets::offsetOn(QDate date)
{
    const qint64 day = date.toJulianDay();
    auto at = m_offsets.constFind(day);
    // A full table is emptied and refilled, which costs only repeated look-ups.
    if (at == m_offsets.cend()) {
        if (m_offsets.size() >= maxDays)
            m_offsets.clear();
        // One offset from the first to the last second of the day means no change within
        // it (zones change at most once a day).
        const QDateTime first(date, QTime(0, 0));
        const QDateTime last(date, QTime(23, 59, 59, 999));
        const bool steady = first.isValid() && last.isValid() && first.offsetFromUtc() == last.offsetFromUtc()
            && first.date() == date && last.date() == date;
        at = m_offsets.insert(day, steady ? first.offsetFromUtc() : changeDay);
    }
    return *at;
}

std::optional<int> LocalDayOffsets::steadyOffset(QDate date, QTime time)
{
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const int offset = offsetOn(date);
    if (offset == changeDay)
        return std::nullopt;
    return offset;
}

std::optional<QDateTime> LocalDayOffsets::moment(QDate date, QTime time)
{
    const std::optional<int> offset = steadyOffset(date, time);
    if (!offset)
        return std::nullopt;
    const qint64 wall = date.toJulianDay() * 86400 + time.msecsSinceStartOfDay() / 1000;
    // The key counts whole seconds, so a time with milliseconds bypasses the table; 10:00:00.500
    // would otherwise be answered with 10:00:00.
    if (time.msec() == 0) {
        const auto known = m_moments.constFind(wall);
        if (known != m_moments.cend())
            return *known;
    }
    QDateTime made(date, time, Qt::OffsetFromUTC, *offset);
    // Once full, this table keeps its entries and takes no more.
    if (time.msec() == 0 && m_moments.size() < maxMoments)
        m_moments.insert(wall, made);
    return made;
}

std::optional<qint64> LocalDayOffsets::epochMs(QDate date, QTime time)
{
    const std::optional<int> offset = steadyOffset(date, time);
    if (!offset)
        return std::nullopt;
    constexpr qint64 epochDay = 2440588; // 1970-01-01
    // With an offset of 3600, midnight on 1970-01-02 gives 86400000 + 0 - 3600000 = 82800000.
    return (date.toJulianDay() - epochDay) * 86400000 + time.msecsSinceStartOfDay() - qint64(*offset) * 1000;
}
