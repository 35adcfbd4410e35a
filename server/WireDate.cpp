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
    // \\z, not $: a "$" would let a line feed after the date through.
    static const QRegularExpression wire(
        QStringLiteral("^(\\d{1,4})-(\\d{1,2})-(\\d{1,2}) (\\d{1,2}):(\\d{1,2}):(\\d{1,2})(\\.\\d+)?\\z"));
    static const QRegularExpression object(QStringLiteral(
        "^([A-Z][a-z]{2}) ([A-Z][a-z]{2}) (\\d{1,2}) (\\d{2}):(\\d{2}):(\\d{2}) GMT[+-]\\d{4} (\\d{4})\\z"));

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
    QString out;
    out.reserve(19);
    out += QString::number(d.year()) + QLatin1Char('-') + QString::number(d.month()) + QLatin1Char('-')
        + QString::number(d.day()) + QLatin1Char(' ') + QString::number(t.hour()) + QLatin1Char(':')
        + QString::number(t.minute()) + QLatin1Char(':') + QString::number(t.second());
    return out;
}

std::optional<QString> WireDate::storageToWire(QStringView stored)
{
    // "yyyy-MM-dd HH:mm:ss": copy each number without its leading zeros.
    if (stored.size() != 19 || stored[4] != QLatin1Char('-') || stored[7] != QLatin1Char('-')
        || stored[10] != QLatin1Char(' ') || stored[13] != QLatin1Char(':') || stored[16] != QLatin1Char(':'))
        return std::nullopt;
    static constexpr int starts[] = {0, 5, 8, 11, 14, 17};
    static constexpr int lengths[] = {4, 2, 2, 2, 2, 2};
    static constexpr char separators[] = {'-', '-', ' ', ':', ':'};
    QString out;
    out.reserve(19);
    int value[6] = {};
    for (int part = 0; part < 6; ++part) {
        int i = starts[part];
        const int end = i + lengths[part];
        for (int k = i; k < end; ++k) {
            // ASCII digits only: another script's digits are no number the client reads.
            if (stored[k] < QLatin1Char('0') || stored[k] > QLatin1Char('9'))
                return std::nullopt;
            value[part] = value[part] * 10 + (stored[k].unicode() - '0');
        }
        while (i < end - 1 && stored[i] == QLatin1Char('0'))
            ++i;
        out += stored.mid(i, end - i);
        if (part < 5)
            out += QLatin1Char(separators[part]);
    }
    // Only a moment that exists: a hand-made row must not reach a client as an unreadable date.
    if (value[0] < 1 || !QDate::isValid(value[0], value[1], value[2]) || value[3] > 23 || value[4] > 59
        || value[5] > 59)
        return std::nullopt;
    return out;
}

QString WireDate::toStorage(const QDateTime &value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

std::optional<QDateTime> WireDate::fromStorage(const QString &text)
{
    // Read by parts: a stored wall-clock time may fall into a local daylight-saving gap.
    static const QRegularExpression stored(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2}) (\\d{2}):(\\d{2}):(\\d{2})\\z"));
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
