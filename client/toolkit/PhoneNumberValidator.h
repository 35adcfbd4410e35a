#pragma once

#include "toolkit/Validator.h"

// A phone number: digits with the usual separators (blank, hyphen, dot, brackets) and
// an optional leading +, with between minDigits and maxDigits digits.
class PhoneNumberValidator : public Validator
{
    Q_OBJECT
    Q_PROPERTY(int minDigits READ minDigits WRITE setMinDigits)
    Q_PROPERTY(int maxDigits READ maxDigits WRITE setMaxDigits)

public:
    explicit PhoneNumberValidator(QObject *parent = nullptr);

    int minDigits() const { return m_minDigits; }
    void setMinDigits(int digits) { m_minDigits = digits; }
    int maxDigits() const { return m_maxDigits; }
    void setMaxDigits(int digits) { m_maxDigits = digits; }

    QString invalidCharError() const { return m_invalidCharError; }
    void setInvalidCharError(const QString &text) { m_invalidCharError = text; }
    // "%1" and "%2" stand for minDigits and maxDigits.
    QString wrongLengthError() const { return m_wrongLengthError; }
    void setWrongLengthError(const QString &text) { m_wrongLengthError = text; }

protected:
    QString checkValue(const QVariant &value) const override;

private:
    int m_minDigits = 7;
    int m_maxDigits = 15;
    QString m_invalidCharError;
    QString m_wrongLengthError;
};
