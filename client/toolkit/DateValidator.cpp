/*
 * Turns a date-time, date or typed text into one moment and checks it against the optional limits;
 * the first check that fails supplies the message, and an empty string means the value passed.
 */
#include "toolkit/DateValidator.h"

#include "toolkit/core/LocalTime.h"

DateValidator::DateValidator(QObject *parent)
    : Validator(parent),
      m_invalidDateError(tr("Enter a date as %1.")),
      m_beforeMinError(tr("Enter a date on or after %1.")),
      m_afterMaxError(tr("Enter a date on or before %1."))
{ }

QString DateValidator::checkValue(const QVariant &value) const
{
    QDateTime moment;
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        moment = value.toDateTime();
        break;
    case QMetaType::QDate:
        // A day whose midnight a clock change skips is a date all the same.
        moment = LocalTime::at(value.toDate(), QTime(0, 0));
        break;
    case QMetaType::QString:
        moment = m_format.parse(value.toString());
        break;
    default:
        // Other types leave the moment invalid, so they get the invalid-date message below.
        break;
    }
    if (!moment.isValid())
        return m_invalidDateError.arg(m_format.pattern());
    // Both limits are inclusive and compare the time too: a maximum of 10 May 00:00 rejects 10 May
    // 09:00.
    if (m_minDate.isValid() && moment < m_minDate)
        return m_beforeMinError.arg(m_format.format(m_minDate));
    if (m_maxDate.isValid() && moment > m_maxDate)
        return m_afterMaxError.arg(m_format.format(m_maxDate));
    return {};
}
