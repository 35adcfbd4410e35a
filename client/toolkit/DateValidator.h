#pragma once

#include "toolkit/DateFormatter.h"
#include "toolkit/Validator.h"

// A date: a date or date-time value (a date spinner), or a text in the input pattern;
// optionally within [minDate, maxDate].
class DateValidator : public Validator
{
    Q_OBJECT

public:
    explicit DateValidator(QObject *parent = nullptr);

    // The pattern a typed date must follow (DateFormatter's pattern language).
    QString inputFormat() const { return m_format.pattern(); }
    void setInputFormat(const QString &pattern) { m_format.setPattern(pattern); }

    // Invalid: no limit.
    QDateTime minDate() const { return m_minDate; }
    void setMinDate(const QDateTime &moment) { m_minDate = moment; }
    QDateTime maxDate() const { return m_maxDate; }
    void setMaxDate(const QDateTime &moment) { m_maxDate = moment; }

    // "%1" stands for the input pattern, or the limit.
    QString invalidDateError() const { return m_invalidDateError; }
    void setInvalidDateError(const QString &text) { m_invalidDateError = text; }
    QString beforeMinError() const { return m_beforeMinError; }
    void setBeforeMinError(const QString &text) { m_beforeMinError = text; }
    QString afterMaxError() const { return m_afterMaxError; }
    void setAfterMaxError(const QString &text) { m_afterMaxError = text; }

protected:
    QString checkValue(const QVariant &value) const override;

private:
    DateFormatter m_format;
    QDateTime m_minDate;
    QDateTime m_maxDate;
    QString m_invalidDateError;
    QString m_beforeMinError;
    QString m_afterMaxError;
};
