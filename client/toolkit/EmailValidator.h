#pragma once

#include "toolkit/Validator.h"

// An e-mail address: one @, a name before it in ASCII, and a domain of dot-separated labels
// (letters, digits, hyphens) with a top-level part of at least two letters after it. A domain
// may be written in any script (olga@bücher.example): it counts as the form DNS knows it by.
class EmailValidator : public Validator
{
    Q_OBJECT

public:
    explicit EmailValidator(QObject *parent = nullptr);

    QString missingAtSignError() const { return m_missingAtSignError; }
    void setMissingAtSignError(const QString &text) { m_missingAtSignError = text; }
    QString tooManyAtSignsError() const { return m_tooManyAtSignsError; }
    void setTooManyAtSignsError(const QString &text) { m_tooManyAtSignsError = text; }
    QString missingUsernameError() const { return m_missingUsernameError; }
    void setMissingUsernameError(const QString &text) { m_missingUsernameError = text; }
    QString invalidDomainError() const { return m_invalidDomainError; }
    void setInvalidDomainError(const QString &text) { m_invalidDomainError = text; }
    QString invalidCharError() const { return m_invalidCharError; }
    void setInvalidCharError(const QString &text) { m_invalidCharError = text; }

protected:
    QString checkValue(const QVariant &value) const override;

private:
    QString m_missingAtSignError;
    QString m_tooManyAtSignsError;
    QString m_missingUsernameError;
    QString m_invalidDomainError;
    QString m_invalidCharError;
};
