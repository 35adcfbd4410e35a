#pragma once

#include "toolkit/Validator.h"

// A required text with optional length limits (counted without leading and trailing
// blanks). Values that are not text (a picked record) pass the length checks.
class StringValidator : public Validator
{
    Q_OBJECT
    Q_PROPERTY(int minLength READ minLength WRITE setMinLength)
    Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength)

public:
    explicit StringValidator(QObject *parent = nullptr);

    // -1: no limit.
    int minLength() const { return m_minLength; }
    void setMinLength(int length) { m_minLength = length; }
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length) { m_maxLength = length; }

    // "%1" stands for the limit.
    QString tooShortError() const { return m_tooShortError; }
    void setTooShortError(const QString &text) { m_tooShortError = text; }
    QString tooLongError() const { return m_tooLongError; }
    void setTooLongError(const QString &text) { m_tooLongError = text; }

protected:
    QString checkValue(const QVariant &value) const override;

private:
    int m_minLength = -1;
    int m_maxLength = -1;
    QString m_tooShortError;
    QString m_tooLongError;
};
