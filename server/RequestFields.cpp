/*
 * Reads typed values from one request's text fields. The readers build on text() or trimmed(), so
 * absence is settled first and passes through as none; only a value that is present and unreadable
 * throws. Integers and dates are taken untrimmed, while truth values and reals may have blanks
 * around them.
 */
#include "RequestFields.h"

#include "OperationError.h"
#include "WireDate.h"

#include <cmath>

RequestFields::RequestFields(QHash<QString, QString> values) : m_values(std::move(values)) { }

std::optional<QString> RequestFields::text(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QString> RequestFields::trimmed(const QString &key) const
{
    const auto value = text(key);
    if (!value)
        return std::nullopt;
    const QString t = value->trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return t;
}

std::optional<qint64> RequestFields::integer(const QString &key) const
{
    const auto value = text(key);
    if (!value || value->isEmpty())
        return std::nullopt;
    // Exactly the digits of the number: no blank, sign or leading zero, nothing after it.
    bool digits = value->size() <= 10 && (value->size() == 1 || value->front() != QLatin1Char('0'));
    for (const QChar c : *value)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const qint64 number = digits ? value->toLongLong() : -1;
    if (number < 0 || number > 2147483647)
        throw OperationError::badRequest(QStringLiteral("Field %1 must be a whole number.").arg(key));
    return number;
}

qint64 RequestFields::requiredInteger(const QString &key) const
{
    // An empty value counts as missing here, while 0 is accepted.
    const auto value = integer(key);
    if (!value)
        throw OperationError::badRequest(QStringLiteral("Field %1 is required.").arg(key));
    return *value;
}

std::optional<bool> RequestFields::truth(const QString &key) const
{
    const auto value = trimmed(key);
    if (!value)
        return std::nullopt;
    // The comparison is exact, so "TRUE" is refused, whereas " 1 " has been trimmed and passes.
    if (*value == QLatin1String("true") || *value == QLatin1String("1"))
        return true;
    if (*value == QLatin1String("false") || *value == QLatin1String("0"))
        return false;
    throw OperationError::badRequest(QStringLiteral("Field %1 must be true or false.").arg(key));
}

std::optional<double> RequestFields::real(const QString &key) const
{
    const auto value = trimmed(key);
    // Tested before the conversion, which could accept "NaN" as a number and then have it refused
    // as not finite.
    if (!value || value->compare(QLatin1String("NaN"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    bool ok = false;
    const double number = value->toDouble(&ok);
    // Infinity converts without an error, so it needs its own test.
    if (!ok || !std::isfinite(number))
        throw OperationError::badRequest(QStringLiteral("Field %1 must be a number.").arg(key));
    return number;
}

std::optional<QDateTime> RequestFields::date(const QString &key) const
{
    // Read as sent: a blank or line break around a date is not part of any date form.
    const auto value = text(key);
    if (!value || value->isEmpty())
        return std::nullopt;
    const auto parsed = WireDate::parse(*value);
    if (!parsed)
        throw OperationError::badRequest(QStringLiteral("Field %1 must be a date and time.").arg(key));
    return parsed;
}
