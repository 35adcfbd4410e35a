/*
 * Reads a field's value, runs it through the enabled, required and form checks in that order, and
 * shows the outcome on the field and its enclosing form row. A registry shared by the validators
 * maps each field to those attached to it, so a passing one can leave another's message showing.
 * Attaching a source also connects its change signal, which repeats the check only while this
 * validator holds an error.
 */
#include "toolkit/Validator.h"

#include "toolkit/FormRow.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextEdit>
#include <QTime>

namespace {
// The validators of each field, so one that passes does not lift another's mark.
QMultiHash<QWidget *, Validator *> &validatorsOf()
{
    static QMultiHash<QWidget *, Validator *> registry;
    return registry;
}

FormRow *rowOf(QWidget *field)
{
    for (QWidget *w = field ? field->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *row = qobject_cast<FormRow *>(w))
            return row;
    }
    return nullptr;
}

void showMark(QWidget *field, const QString &message)
{
    const bool invalid = !message.isEmpty();
    // Repolishing is skipped when neither the state nor the message differs, as happens on
    // repeated checks while typing.
    if (field->property("invalid").toBool() == invalid && field->toolTip() == message)
        return;
    field->setProperty("invalid", invalid);
    field->setToolTip(message);
    // Style sheets read dynamic properties only when the widget is polished again.
    field->style()->unpolish(field);
    field->style()->polish(field);
    field->update();
    if (FormRow *row = rowOf(field))
        row->setErrorText(message);
}
} // namespace

Validator::Validator(QObject *parent) : QObject(parent), m_requiredFieldError(tr("This field is required."))
{ }

Validator::~Validator()
{
    // Detaching lifts this validator's mark and takes its pointer out of the shared registry,
    // which would otherwise dangle.
    setSource(nullptr);
}

void Validator::setSource(QWidget *source, const QByteArray &property)
{
    // The mark is cleared while m_source still names the old field; after the reassignment below,
    // that field could no longer be reached.
    if (m_source) {
        setMark({});
        validatorsOf().remove(m_source, this);
        disconnect(m_watch);
    }
    m_source = source;
    m_property = property;
    if (!source)
        return;
    validatorsOf().insert(source, this);
    // The raw pointer is captured as the registry key because m_source is already null by the time
    // destroyed is emitted.
    connect(source, &QObject::destroyed, this, [this, source] { validatorsOf().remove(source, this); });

    const QMetaMethod changed = metaObject()->method(metaObject()->indexOfSlot("sourceChanged()"));
    // A QTextEdit's user property is its HTML, which holds markup even when no text is entered, so
    // text edits are watched and read as plain text unless a property is named.
    if (auto *edit = qobject_cast<QTextEdit *>(source); edit && m_property.isEmpty()) {
        m_watch = connect(edit, &QTextEdit::textChanged, this, &Validator::sourceChanged);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(source); plain && m_property.isEmpty()) {
        m_watch = connect(plain, &QPlainTextEdit::textChanged, this, &Validator::sourceChanged);
    } else {
        const QMetaObject *meta = source->metaObject();
        const QMetaProperty p
            = m_property.isEmpty() ? meta->userProperty() : meta->property(meta->indexOfProperty(m_property));
        // The notify signal is known only at run time, hence the connection through meta-methods.
        // Without such a signal the mark waits for the next validate().
        if (p.hasNotifySignal())
            m_watch = connect(source, p.notifySignal(), this, changed);
    }
}

QVariant Validator::sourceValue() const
{
    if (!m_source)
        return {};
    if (m_property.isEmpty()) {
        if (auto *edit = qobject_cast<QTextEdit *>(m_source.data()))
            return edit->toPlainText();
        if (auto *edit = qobject_cast<QPlainTextEdit *>(m_source.data()))
            return edit->toPlainText();
        const QMetaProperty p = m_source->metaObject()->userProperty();
        return p.isValid() ? p.read(m_source) : QVariant();
    }
    return m_source->property(m_property.constData());
}

void Validator::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled)
        setMark({});
}

bool Validator::isEmpty(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return true;
    // Types without a case here count as present, so the number 0 or false satisfies a required
    // field.
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().trimmed().isEmpty();
    case QMetaType::QDate:
        return !value.toDate().isValid();
    case QMetaType::QDateTime:
        return !value.toDateTime().isValid();
    case QMetaType::QTime:
        return !value.toTime().isValid();
    case QMetaType::QObjectStar:
        return value.value<QObject *>() == nullptr;
    case QMetaType::QStringList:
        return value.toStringList().isEmpty();
    case QMetaType::QVariantList:
        return value.toList().isEmpty();
    default:
        return false;
    }
}

QString Validator::text(const QVariant &value)
{
    return value.toString().trimmed();
}

QString Validator::check(const QVariant &value) const
{
    if (!m_enabled)
        return {};
    // Absent values end here, so checkValue() of a subclass only sees values that are present.
    if (isEmpty(value))
        return m_required ? m_requiredFieldError : QString();
    return checkValue(value);
}

QString Validator::checkValue(const QVariant &) const
{
    return {};
}

bool Validator::validate()
{
    const QString message = check(sourceValue());
    setMark(message);
    Q_EMIT validated(message.isEmpty(), message);
    return message.isEmpty();
}

bool Validator::validateAll(const QList<Validator *> &validators)
{
    bool all = true;
    // validate() stands left of && so that it runs even after an earlier failure; swapped, the
    // first bad field would hide the rest.
    for (Validator *validator : validators)
        all = validator->validate() && all;
    return all;
}

void Validator::sourceChanged()
{
    // A field not yet refused is left alone while the user is still typing; only an existing mark
    // is checked again.
    if (isMarked())
        validate();
}

void Validator::setMark(const QString &message)
{
    m_error = message;
    if (!m_source)
        return;
    // The field shows the reason of the first of its validators that refuses it.
    QString shown = message;
    // If this validator passes while another on the same field still refuses, the other's message
    // replaces the empty one and the field stays marked.
    if (shown.isEmpty()) {
        const auto others = validatorsOf().values(m_source);
        for (const Validator *other : others) {
            if (other != this && other->isMarked()) {
                shown = other->errorMessage();
                break;
            }
        }
    }
    showMark(m_source, shown);
}
