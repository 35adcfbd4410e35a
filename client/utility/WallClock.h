#pragma once

#include <QDateTime>
#include <QString>

// Wall-clock readings: a date and a time of day as a clock on the wall shows them, before
// any zone is asked what moment they name. A reading is held in a UTC QDateTime only so that
// no daylight-saving rule touches it; readings order as the wall clock does.
class WallClock
{
public:
    // The reading of parts that may lie outside their ranges; each excess carries into the
    // next larger unit as calendar arithmetic does (day 0 is the last of the month before,
    // month 13 January of the next year). Invalid for a year that does not exist (0).
    static QDateTime reading(
        int year, int month, int day, qint64 hours, qint64 minutes, qint64 seconds, int msecs = 0);
    // The reading of a wire text "year-month-day hours:minutes:seconds", split at every blank,
    // "-" and ":" (a missing or unreadable number reads 0). Invalid for none, for a text
    // without a time part or with a line break, and for a reading outside the years 1 to 9999.
    static QDateTime readWireText(const QString &text);
    // The reading of a moment on the local clock.
    static QDateTime readingOf(const QDateTime &moment);
    // The local moment a reading names. A reading that a daylight-saving change skips is read
    // with the offset in force before the change, as a clock that was not put forward would.
    static QDateTime local(const QDateTime &reading);

    WallClock() = delete;
};
