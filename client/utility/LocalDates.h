#pragma once

#include <QDateTime>
#include <QString>

// Dates as the client writes and reads them: the wire text in local wall-clock time,
// comparisons, and the urgency colour of a due time.
class LocalDates
{
public:
    // Urgency colours of a due time.
    static inline const QString DUE_SOON_COLOR = QStringLiteral("#f61b1b"); // overdue or due within two hours
    static inline const QString DUE_TODAY_COLOR = QStringLiteral("#2fe112"); // due within a day
    static inline const QString DUE_LATER_COLOR = QStringLiteral("#000000");

    // 1 when a is later than b, 0 when both are the same millisecond, -1 otherwise.
    // Throws std::invalid_argument when either is none (invalid).
    static int compare(const QDateTime &a, const QDateTime &b);
    // True exactly when the due time is later than Clock::now(). Throws like compare().
    static bool isFuture(const QDateTime &due);
    // The local date-time of a wire text "year-month-day hours:minutes:seconds", with or
    // without leading zeros; out-of-range values carry over as in calendar arithmetic.
    // None (invalid) for none, for a text without a time part, for a text with a line
    // break, and for a year outside 1..9999, as written or after carrying.
    static QDateTime fromWire(const QString &text);
    // The wire text of a local date-time, numbers without leading zeros; none for none and
    // for a local year outside 1..9999, so every text it writes reads back.
    static QString toWire(const QDateTime &date);
    // The urgency colour of a due time, relative to Clock::now(); none for no due time.
    static QString urgencyColor(const QDateTime &due);
    // The moment after Clock::now() at which urgencyColor(due) turns to the next colour: a
    // day before the due time for a later one, two hours before it on the wall clock for
    // one due within a day; none for no due time and for one that is red already.
    static QDateTime urgencyChangesAt(const QDateTime &due);

    LocalDates() = delete;
};
