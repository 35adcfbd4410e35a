#pragma once

#include <QDateTime>

// The local moment of a date and a time of day as the wall clock shows them.
class LocalTime
{
public:
    // A time that a daylight-saving change skips (2:30 on the night clocks go from 2:00 to
    // 3:00) is read with the offset in force before the change, as a clock that was not put
    // forward would show it: it lands the same distance past the gap (3:30). A time that occurs
    // twice (2:30 on the night clocks go from 3:00 back to 2:00) is its first occurrence, the
    // one in summer time, every time it is asked. Invalid only for an invalid date or time.
    static QDateTime at(const QDate &date, const QTime &time);

    LocalTime() = delete;
};
