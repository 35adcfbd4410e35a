#pragma once

#include <QDateTime>

#include <functional>

// The one source of "now" for the whole program. Urgency colours, reminder windows,
// future-date checks and session expiry all ask here, so tests set the present
// instead of sleeping.
class Clock
{
public:
    // The present moment in local time.
    static QDateTime now();

    // Tests: make now() return this moment until reset().
    static void setFixed(const QDateTime &moment);
    // Tests: make now() ask this function.
    static void setSource(std::function<QDateTime()> source);
    // Back to the system clock.
    static void reset();

    // Moves a fixed present forward (no effect on the system clock).
    static void advance(qint64 msecs);
};
