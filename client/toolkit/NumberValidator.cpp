/*
 * Turns text or a numeric value into a double and tests it against the configured limits,
 * returning the message of the first rule broken, or an empty string when none is.
 */
#include "toolkit/NumberValidator.h"

#include <QRegularExpression>

#include <cmath>

NumberValidator::NumberValidator(QObject *parent)
    : Validator(parent),
      m_invalidNumberError(tr("Enter a number.")),
      m_integerError(tr("Enter a whole number.")),
      m_negativeError(tr("Enter a number of 0 or more.")),
      m_lowerThanMinError(tr("Enter a number of at least %1.")),
      m_exceedsMaxError(tr("Enter a number of at most %1.")),
      m_precisionError(tr("Enter at most %1 decimal places."))
{ }

std::optional<double> NumberValidator::parse(const QString &text, bool thousandsSeparators)
{
    // Commas must split off groups of three: "1,234.50" and ".5" match, while "1,23", "5." and
    // "+5" do not.
    static const QRegularExpression form(
        QStringLiteral("^-?(\\d{1,3}(,\\d{3})+|\\d+)(\\.\\d+)?$|^-?\\.\\d+$"));
    const QString trimmed = text.trimmed();
    if (!form.match(trimmed).hasMatch() || (!thousandsSeparators && trimmed.contains(u',')))
        return std::nullopt;
    bool ok = false;
    // The pattern has already vetted the commas, so dropping them is enough: "1,234.50" reads as
    // 1234.5. A number too large for a double clears ok.
    const double number = QString(trimmed).remove(u',').toDouble(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

QString NumberValidator::checkValue(const QVariant &value) const
{
    std::optional<double> number;
    int places = 0;
    if (value.typeId() == QMetaType::QString) {
        const QString written = text(value);
        number = parse(written, m_thousandsSeparators);
        const qsizetype point = written.indexOf(u'.');
        // Counted from the text because a double loses trailing zeros: "1.50" has 2 places and
        // fails a precision of 1. Values that are not text keep 0.
        places = point < 0 ? 0 : int(written.size() - point - 1);
    } else {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (ok && std::isfinite(d))
            number = d;
    }
    if (!number)
        return m_invalidNumberError;
    if (m_domain == Integer && std::floor(*number) != *number)
        return m_integerError;
    if (!m_allowNegative && *number < 0)
        return m_negativeError;
    if (m_minValue && *number < *m_minValue)
        return m_lowerThanMinError.arg(*m_minValue);
    if (m_maxValue && *number > *m_maxValue)
        return m_exceedsMaxError.arg(*m_maxValue);
    if (m_precision >= 0 && places > m_precision)
        return m_precisionError.arg(m_precision);
    return {};
}
