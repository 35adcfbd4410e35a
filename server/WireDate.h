#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Dates as they travel and as they are stored. The server keeps the group's wall-clock time as
// the client sent it: a value is a date and a time of day with no zone, held in a UTC QDateTime
// only so that no daylight-saving gap can move it.
class WireDate
{
public:
    // Accepts the wire text "yyyy-M-d H:m:s" (leading zeros allowed, a fraction of a second
    // ignored) and the date-object text "ddd MMM d HH:mm:ss GMT+hhmm yyyy" (the offset is
    // ignored: the wall-clock time is kept as sent). Anything else, or a date that does not
    // exist, gives none.
    static std::optional<QDateTime> parse(const QString &text);
    // Builds a wall-clock value from its six parts; none when they name no real moment.
    static std::optional<QDateTime> fromParts(int year, int month, int day, int hour, int minute, int second);

    // "2024-3-5 9:7:3": the form replies use.
    static QString toWire(const QDateTime &value);
    // "2024-03-05 09:07:03": the stored form, which sorts as it reads.
    static QString toStorage(const QDateTime &value);
    static std::optional<QDateTime> fromStorage(const QString &text);

    // The server's present wall-clock time, from the replaceable clock.
    static QDateTime now();
};
