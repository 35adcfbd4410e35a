#include "WireDate.h"

#include "toolkit/core/Clock.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

const QStringList monthNames{
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const QStringList dayNames{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

} // namespace

std::optional<QDateTime> WireDate::fromParts(int year, int month, int day, int hour, int minute, int second)
{
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (year < 1 || year > 9999 || !date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

std::optional<QDateTime> WireDate::parse(const QString &text)
{
    static const QRegularExpression wire(
        QStringLiteral("^(\\d{1,4})-(\\d{1,2})-(\\d{1,2}) (\\d{1,2}):(\\d{1,2}):(\\d{1,2})(\\.\\d+)?$"));
    static const QRegularExpression object(QStringLiteral(
        "^([A-Z][a-z]{2}) ([A-Z][a-z]{2}) (\\d{1,2}) (\\d{2}):(\\d{2}):(\\d{2}) GMT[+-]\\d{4} (\\d{4})$"));

    if (const auto m = wire.match(text); m.hasMatch()) {
        return fromParts(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
            m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    }
    if (const auto m = object.match(text); m.hasMatch()) {
        const int month = int(monthNames.indexOf(m.captured(2))) + 1;
        if (month == 0 || !dayNames.contains(m.captured(1)))
            return std::nullopt;
        return fromParts(m.captured(7).toInt(), month, m.captured(3).toInt(), m.captured(4).toInt(),
            m.captured(5).toInt(), m.captured(6).toInt());
    }
    return std::nullopt;
}

QString WireDate::toWire(const QDateTime &value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(d.year())
        .arg(d.month())
        .arg(d.day())
        .arg(t.hour())
        .arg(t.minute())
        .arg(t.second());
}

QString WireDate::toStorage(const QDateTime &value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

std::optional<QDateTime> WireDate::fromStorage(const QString &text)
{
    // Read by parts: a stored wall-clock time may fall into a local daylight-saving gap.
    static const QRegularExpression stored(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2}) (\\d{2}):(\\d{2}):(\\d{2})$"));
    const auto m = stored.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return fromParts(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
        m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
}

QDateTime WireDate::now()
{
    const QDateTime local = Clock::now();
    return QDateTime(
        local.date(), QTime(local.time().hour(), local.time().minute(), local.time().second()), Qt::UTC);
}
