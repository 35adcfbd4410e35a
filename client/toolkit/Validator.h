#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <QWidget>

// Checks the value of one field and marks the field when it is refused: the field gets
// the dynamic property "invalid" (the theme draws it with a red border) and the reason
// as its tool tip, and a FormRow around it shows the reason under it. Once a field is
// marked, every change of its value is checked again, so the mark goes as soon as the
// value passes.
//
// This class itself is the required-value check; the subclasses add checks of the form
// of a value that is present. An absent value (no text, only blanks, no date, no item)
// fails only when `required` is set.
class Validator : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool required READ isRequired WRITE setRequired)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(QString requiredFieldError READ requiredFieldError WRITE setRequiredFieldError)

public:
    explicit Validator(QObject *parent = nullptr);
    ~Validator() override;

    // The field to check. Its value is read from `property`, by default the widget's user
    // property (the text of a line edit, the date-time of a date editor...) and the plain
    // text of text edits.
    void setSource(QWidget *source, const QByteArray &property = {});
    QWidget *source() const { return m_source; }

    bool isRequired() const { return m_required; }
    void setRequired(bool required) { m_required = required; }
    // A disabled validator passes everything and clears its mark.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    QString requiredFieldError() const { return m_requiredFieldError; }
    void setRequiredFieldError(const QString &text) { m_requiredFieldError = text; }

    // Checks the field's present value and marks or clears the field. True when it passes.
    bool validate();
    // The reason `value` would be refused, empty when it passes; marks nothing.
    QString check(const QVariant &value) const;

    // The reason of the last refusal, empty after a pass.
    QString errorMessage() const { return m_error; }
    bool isMarked() const { return !m_error.isEmpty(); }

    // The field's value as this validator reads it.
    QVariant sourceValue() const;

    // Runs every validator (all of them, so that every bad field is marked) and tells
    // whether all passed.
    static bool validateAll(const QList<Validator *> &validators);

    // Whether a value counts as absent.
    static bool isEmpty(const QVariant &value);

Q_SIGNALS:
    void validated(bool valid, const QString &message);

protected:
    // The reason a present value is refused, empty when it passes. The default passes.
    virtual QString checkValue(const QVariant &value) const;
    // A value as text (trimmed), for the checks of text forms.
    static QString text(const QVariant &value);

private Q_SLOTS:
    void sourceChanged();

private:
    void setMark(const QString &message);

    QPointer<QWidget> m_source;
    QByteArray m_property;
    QMetaObject::Connection m_watch;
    bool m_required = true;
    bool m_enabled = true;
    QString m_requiredFieldError;
    QString m_error;
};
