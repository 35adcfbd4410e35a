#pragma once

#include "toolkit/Validator.h"

#include <optional>

// A number written with digits, an optional leading minus, an optional decimal point
// and optional thousands separators in groups of three ("1,234.50"), or a value that
// already is a number (a spin box, a slider).
class NumberValidator : public Validator
{
    Q_OBJECT

public:
    enum Domain { Real, Integer };
    Q_ENUM(Domain)

    explicit NumberValidator(QObject *parent = nullptr);

    Domain domain() const { return m_domain; }
    void setDomain(Domain domain) { m_domain = domain; }
    bool allowNegative() const { return m_allowNegative; }
    void setAllowNegative(bool allow) { m_allowNegative = allow; }
    // Limits; std::nullopt: none.
    std::optional<double> minValue() const { return m_minValue; }
    void setMinValue(std::optional<double> value) { m_minValue = value; }
    std::optional<double> maxValue() const { return m_maxValue; }
    void setMaxValue(std::optional<double> value) { m_maxValue = value; }
    // Whether thousands separators ("1,234.50") are allowed; a field whose text is read
    // without them turns them off, so what passes is what is read.
    bool allowsThousandsSeparators() const { return m_thousandsSeparators; }
    void setAllowsThousandsSeparators(bool allow) { m_thousandsSeparators = allow; }
    // Most decimal places allowed; -1: any.
    int precision() const { return m_precision; }
    void setPrecision(int places) { m_precision = places; }

    QString invalidNumberError() const { return m_invalidNumberError; }
    void setInvalidNumberError(const QString &text) { m_invalidNumberError = text; }
    QString integerError() const { return m_integerError; }
    void setIntegerError(const QString &text) { m_integerError = text; }
    QString negativeError() const { return m_negativeError; }
    void setNegativeError(const QString &text) { m_negativeError = text; }
    // "%1" stands for the limit.
    QString lowerThanMinError() const { return m_lowerThanMinError; }
    void setLowerThanMinError(const QString &text) { m_lowerThanMinError = text; }
    QString exceedsMaxError() const { return m_exceedsMaxError; }
    void setExceedsMaxError(const QString &text) { m_exceedsMaxError = text; }
    QString precisionError() const { return m_precisionError; }
    void setPrecisionError(const QString &text) { m_precisionError = text; }

    // The number a text stands for, by the rules above; std::nullopt when it is none.
    static std::optional<double> parse(const QString &text, bool thousandsSeparators = true);

protected:
    QString checkValue(const QVariant &value) const override;

private:
    Domain m_domain = Real;
    bool m_allowNegative = true;
    bool m_thousandsSeparators = true;
    std::optional<double> m_minValue;
    std::optional<double> m_maxValue;
    int m_precision = -1;
    QString m_invalidNumberError;
    QString m_integerError;
    QString m_negativeError;
    QString m_lowerThanMinError;
    QString m_exceedsMaxError;
    QString m_precisionError;
};
