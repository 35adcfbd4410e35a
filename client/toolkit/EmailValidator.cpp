/*
 * Checks an address from the general to the particular and returns the text of the first rule it
 * breaks, or an empty string. The order matters, since later steps rely on earlier ones: the split
 * into name and domain needs exactly one @ sign.
 */
#include "toolkit/EmailValidator.h"

#include <QRegularExpression>

EmailValidator::EmailValidator(QObject *parent)
    : Validator(parent),
      m_missingAtSignError(tr("An e-mail address needs an @ sign.")),
      m_tooManyAtSignsError(tr("An e-mail address has only one @ sign.")),
      m_missingUsernameError(tr("Enter the name before the @ sign.")),
      m_invalidDomainError(tr("Enter a domain after the @ sign, such as example.com.")),
      m_invalidCharError(tr("The e-mail address contains a character that is not allowed."))
{ }

QString EmailValidator::checkValue(const QVariant &value) const
{
    const QString address = text(value);
    // The @ is among the allowed characters, as its count is judged below. "a b" is refused here
    // for its space, before its missing @ is noticed.
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~@-]+$"));
    if (!allowed.match(address).hasMatch())
        return m_invalidCharError;
    const qsizetype at = address.indexOf(u'@');
    if (at < 0)
        return m_missingAtSignError;
    if (address.indexOf(u'@', at + 1) >= 0)
        return m_tooManyAtSignsError;
    const QString name = address.left(at);
    if (name.isEmpty())
        return m_missingUsernameError;
    // Dots may only separate parts of the name: ".ann", "ann." and "a..b" are refused.
    if (name.startsWith(u'.') || name.endsWith(u'.') || name.contains(QStringLiteral("..")))
        return m_invalidCharError;
    // At least one label with its dot must precede the last part, so "example" alone fails. A
    // label may hold hyphens but not begin or end with one: "a-b.com" passes, "-a.com" does not.
    static const QRegularExpression domain(
        QStringLiteral("^([A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?\\.)+[A-Za-z]{2,}$"));
    if (!domain.match(address.mid(at + 1)).hasMatch())
        return m_invalidDomainError;
    return {};
}
