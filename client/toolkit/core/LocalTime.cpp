#include "toolkit/core/LocalTime.h"

#include <optional>

namespace {
constexpr qint64 msecsPerDay = 24 * 60 * 60 * 1000;

// The local zone's offset at an instant, in seconds: one answer, whatever the clocks did
// around it. Taken from the wall clock's reading of the instant, which costs one look-up in the
// zone where asking the moment for its offset would cost two.
int offsetAt(qint64 msecsSinceEpoch)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::LocalTime);
    return int((QDateTime(local.date(), local.time(), Qt::UTC).toMSecsSinceEpoch() - msecsSinceEpoch) / 1000);
}
} // namespace

QDateTime LocalTime::at(const QDate &date, const QTime &time)
{
    if (!date.isValid() || !time.isValid())
        return {};
    // The reading taken as if it were UTC: the moment it names lies one offset before it.
    const qint64 reading = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    // The offsets in force before and after any change of the clocks on that day. The C
    // library's own answer for a reading that occurs twice depends on what it was asked last,
    // so both candidates are tried here and the earlier one that exists is taken.
    const int before = offsetAt(reading - msecsPerDay);
    const int after = offsetAt(reading + msecsPerDay);
    std::optional<qint64> found;
    const int offsets[] = {before, after};
    // Most days have one offset, and one candidate.
    for (int i = 0; i < (before == after ? 1 : 2); ++i) {
        const int offset = offsets[i];
        const qint64 moment = reading - qint64(offset) * 1000;
        if (offsetAt(moment) == offset && (!found || moment < *found))
            found = moment;
    }
    // Skipped by a change: the offset in force before it lands the same distance past the gap.
    return QDateTime::fromMSecsSinceEpoch(found.value_or(reading - qint64(before) * 1000), Qt::LocalTime);
}
