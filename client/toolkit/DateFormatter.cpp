#include "toolkit/DateFormatter.h"

#include "toolkit/core/LocalTime.h"

DateFormatter::DateFormatter(QString pattern) : m_pattern(std::move(pattern)) { }

QString DateFormatter::format(const QDateTime &moment) const
{
    return moment.isValid() ? m_locale.toString(moment, m_pattern) : QString();
}

QString DateFormatter::format(const QDate &date) const
{
    // The day's first moment: midnight, or where a clock change skips it the moment after.
    return date.isValid() ? format(LocalTime::at(date, QTime(0, 0))) : QString();
}

QString DateFormatter::format(const QVariant &value) const
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return format(value.toDateTime());
    case QMetaType::QDate:
        return format(value.toDate());
    case QMetaType::QString:
        // Text makes a round trip: with d/M/yyyy, " 5/3/2024 " comes back trimmed, and text that
        // does not match parses to an invalid moment and so gives an empty string.
        return format(parse(value.toString()));
    default:
        return {};
    }
}

QDateTime DateFormatter::parse(const QString &text) const
{
    QDateTime moment = m_locale.toDateTime(text.trimmed(), m_pattern);
    if (!moment.isValid()) {
        // A pattern without a time reads as a date at midnight.
        const QDate date = m_locale.toDate(text.trimmed(), m_pattern);
        if (date.isValid())
            moment = LocalTime::at(date, QTime(0, 0));
    }
    return moment;
}
