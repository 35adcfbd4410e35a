#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTime>

#include <climits>

#include <optional>

// The local zone's offset from UTC per calendar day, asked of the system once per day.
// Building a local date-time costs a full zone look-up each time (microseconds, and a
// re-read of the zone file when TZ is unset); the dates of a reply fall on few days, so
// the records read them through this. A day on which the offset changes has no single
// offset: its times take the full look-up. Moments already made are handed out again
// (a QDateTime with an offset is shared, not copied): a batch of callbacks assigned or
// created together carries the same times many times over.
class LocalDayOffsets
{
public:
    // The moment a wall-clock time stands for, or none on a day with a change (or for a
    // date outside the calendar), when the caller must ask the zone itself.
    std::optional<QDateTime> moment(QDate date, QTime time);
    // The same moment as milliseconds since the epoch, made without a QDateTime (for code that
    // only compares moments, thousands at a time).
    std::optional<qint64> epochMs(QDate date, QTime time);

private:
    // The day's offset in seconds, or changeDay.
    int offsetOn(QDate date);
    // The offset a wall-clock time is read with: none for an invalid date or time, or on a day
    // with a change.
    std::optional<int> steadyOffset(QDate date, QTime time);

    // Bound the tables for a reply whose dates span centuries or never repeat.
    static constexpr qsizetype maxDays = 4096;
    static constexpr qsizetype maxMoments = 16384;
    static constexpr int changeDay = INT_MIN;
    QHash<qint64, int> m_offsets; // julian day -> offset in seconds, or changeDay
    QHash<qint64, QDateTime> m_moments; // seconds of the wall clock since the julian epoch -> moment
};
