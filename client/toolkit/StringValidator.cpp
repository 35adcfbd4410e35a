/*
 * Adds length limits to the base check, which has already dealt with absent values, so an optional
 * empty text passes whatever the minimum.
 */
#include "toolkit/StringValidator.h"

StringValidator::StringValidator(QObject *parent)
    : Validator(parent),
      m_tooShortError(tr("Enter at least %1 characters.")),
      m_tooLongError(tr("Enter no more than %1 characters."))
{ }

QString StringValidator::checkValue(const QVariant &value) const
{
    if (value.typeId() != QMetaType::QString && !value.canConvert<QString>())
        return {};
    // Trimmed length counts: with a minimum of 3, " ab " has length 2 and is refused.
    const qsizetype length = text(value).size();
    if (m_minLength >= 0 && length < m_minLength)
        return m_tooShortError.arg(m_minLength);
    if (m_maxLength >= 0 && length > m_maxLength)
        return m_tooLongError.arg(m_maxLength);
    return {};
}
