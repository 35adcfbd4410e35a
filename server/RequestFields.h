#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>

// The decoded form fields of one request with typed readers. A reader throws OperationError
// with status 400 for a value of the wrong type; a missing key reads as none.
class RequestFields
{
public:
    RequestFields() = default;
    explicit RequestFields(QHash<QString, QString> values);

    bool has(const QString &key) const { return m_values.contains(key); }
    const QHash<QString, QString> &values() const { return m_values; }

    // The text as sent, or none when the key is absent.
    std::optional<QString> text(const QString &key) const;
    // The text with surrounding blanks removed; none when absent or blank.
    std::optional<QString> trimmed(const QString &key) const;
    // A whole number; none when absent or empty.
    std::optional<qint64> integer(const QString &key) const;
    // A whole number that must be present.
    qint64 requiredInteger(const QString &key) const;
    // "true"/"false" (also "1"/"0"); none when absent or empty.
    std::optional<bool> truth(const QString &key) const;
    // A decimal number; none when absent, empty or "NaN" (the client's "no price").
    std::optional<double> real(const QString &key) const;
    // A date in either of the accepted text forms; none when absent or empty.
    std::optional<QDateTime> date(const QString &key) const;

private:
    QHash<QString, QString> m_values;
};
