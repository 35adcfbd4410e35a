/*
 * Walks through a phone number one character at a time, counting digits and refusing characters
 * outside the allowed set, then compares the count with the limits.
 */
#include "toolkit/PhoneNumberValidator.h"

PhoneNumberValidator::PhoneNumberValidator(QObject *parent)
    : Validator(parent),
      m_invalidCharError(tr("A phone number may contain only digits, blanks and + - ( ) .")),
      m_wrongLengthError(tr("Enter a phone number of %1 to %2 digits."))
{ }

QString PhoneNumberValidator::checkValue(const QVariant &value) const
{
    const QString number = text(value);
    int digits = 0;
    for (qsizetype i = 0; i < number.size(); ++i) {
        const QChar c = number.at(i);
        // Only ASCII digits count; a + is skipped at index 0 but refused anywhere later, so "+49
        // 30" has 4 digits.
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c == u'+' && i == 0)
            continue;
        else if (!QStringLiteral(" -.()").contains(c))
            return m_invalidCharError;
    }
    if (digits < m_minDigits || digits > m_maxDigits)
        return m_wrongLengthError.arg(m_minDigits).arg(m_maxDigits);
    return {};
}
