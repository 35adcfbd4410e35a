#include "toolkit/EmailValidator.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace {
// What a name before the @ may hold. Letters beyond ASCII there need a relay that takes
// internationalised mail (SMTPUTF8), which many do not: an account made with such an
// address could never be mailed its password, so the name stays within ASCII.
bool allowedInName(QChar c)
{
    static const QString others = QStringLiteral(".!#$%&'*+/=?^_`{|}~-");
    return c.unicode() < 0x80 && (c.isLetterOrNumber() || others.contains(c));
}

// A domain as DNS knows it: dot-separated labels of letters, digits and hyphens, none longer
// than DNS allows, and a top-level part of letters, or one beyond ASCII in its xn-- form.
// A domain written beyond ASCII (bücher.example) counts in that form (xn--bcher-kva.example),
// each of its labels as a name in its own script that neither starts nor ends with a hyphen.
bool isDomain(const QString &domain)
{
    if (domain.isEmpty() || domain.contains(QChar::Space))
        return false;
    const QString ascii = QString::fromLatin1(QUrl::toAce(domain));
    static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    static const QRegularExpression topLevel(QStringLiteral("^([A-Za-z]{2,}|xn--[A-Za-z0-9-]+)$"));
    const QStringList labels = ascii.split(u'.');
    if (labels.size() < 2 || !topLevel.match(labels.last()).hasMatch())
        return false;
    return std::all_of(labels.begin(), labels.end(), [](const QString &part) {
        if (!label.match(part).hasMatch())
            return false;
        if (!part.startsWith(QLatin1String("xn--"), Qt::CaseInsensitive))
            return true;
        // A label that does not decode comes back as it was.
        const QString written = QUrl::fromAce(part.toLatin1(), QUrl::IgnoreIDNWhitelist);
        return !written.isEmpty() && written.compare(part, Qt::CaseInsensitive) != 0
            && !written.startsWith(u'-') && !written.endsWith(u'-') && !written.front().isMark();
    });
}
} // namespace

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
    // Beyond ASCII only the domain may go, and only with letters: no blanks, no controls.
    const qsizetype lastAt = address.lastIndexOf(u'@');
    const qsizetype domainStart = lastAt < 0 ? address.size() : lastAt + 1;
    for (qsizetype i = 0; i < address.size(); ++i) {
        const QChar c = address.at(i);
        const bool fine = c == u'@' || allowedInName(c)
            || (i >= domainStart && c.unicode() >= 0x80 && !c.isSpace()
                && c.category() != QChar::Other_Control);
        if (!fine)
            return m_invalidCharError;
    }
    const qsizetype at = address.indexOf(u'@');
    if (at < 0)
        return m_missingAtSignError;
    if (address.indexOf(u'@', at + 1) >= 0)
        return m_tooManyAtSignsError;
    const QString name = address.left(at);
    if (name.isEmpty())
        return m_missingUsernameError;
    if (name.startsWith(u'.') || name.endsWith(u'.') || name.contains(QStringLiteral("..")))
        return m_invalidCharError;
    if (!isDomain(address.mid(at + 1)))
        return m_invalidDomainError;
    return {};
}
