#include "toolkit/FormRow.h"

#include "toolkit/Form.h"
#include "toolkit/MessageLabel.h"

#include <QAccessible>
#include <QGridLayout>
#include <QLabel>

FormRow::FormRow(const QString &label, QWidget *field, QWidget *parent)
    : QWidget(parent), m_label(new QLabel(this)), m_error(new MessageLabel(this)), m_labelText(label)
{
    setObjectName(QStringLiteral("formRow"));
    m_label->setObjectName(QStringLiteral("rowLabel"));
    m_error->setObjectName(QStringLiteral("errorLabel"));
    m_error->setWordWrap(true);
    m_error->hide();

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setHorizontalSpacing(16);
    layout->setVerticalSpacing(2);
    arrange();
    updateLabel();
    if (field)
        setField(field);
}

QString FormRow::label() const
{
    return m_labelText;
}

void FormRow::setLabel(const QString &label)
{
    m_labelText = label;
    updateLabel();
}

void FormRow::setField(QWidget *field)
{
    if (field == m_field)
        return;
    delete m_field;
    m_field = field;
    m_spokenName.clear();
    m_spokenDescription.clear();
    if (m_field) {
        m_label->setBuddy(m_field);
        arrange();
        updateSpoken();
    }
}

void FormRow::setStacked(bool stacked)
{
    if (stacked == m_stacked)
        return;
    m_stacked = stacked;
    arrange();
}

void FormRow::arrange()
{
    auto *grid = static_cast<QGridLayout *>(layout());
    // All three leave the grid before being given new cells. The field may be null, as in the
    // constructor's first call.
    for (QWidget *widget : {static_cast<QWidget *>(m_label), m_field, static_cast<QWidget *>(m_error)}) {
        if (widget)
            grid->removeWidget(widget);
    }
    // Beside the field a label keeps a column of its own, so the fields of a form line up;
    // above it, the label needs no more room than its text.
    m_label->setAlignment(m_stacked ? Qt::AlignLeft | Qt::AlignBottom : Qt::AlignRight | Qt::AlignVCenter);
    m_label->setMinimumWidth(m_stacked ? 0 : 180);
    const int fieldRow = m_stacked ? 1 : 0;
    const int fieldColumn = m_stacked ? 0 : 1;
    grid->addWidget(m_label, 0, 0);
    if (m_field)
        grid->addWidget(m_field, fieldRow, fieldColumn);
    // The error sits right under the field: row 1, column 1 when side by side, row 2, column 0
    // when stacked.
    grid->addWidget(m_error, fieldRow + 1, fieldColumn);
    // Both stretches are set each time, because the grid would otherwise keep those of the
    // previous arrangement.
    grid->setColumnStretch(0, m_stacked ? 1 : 0);
    grid->setColumnStretch(1, m_stacked ? 0 : 1);
    // The form's layout keeps the row's old size until told: a stacked row needs less width.
    updateGeometry();
}

void FormRow::setRequired(bool required)
{
    m_required = required;
    updateLabel();
}

void FormRow::updateLabel()
{
    m_label->setText(m_required ? m_labelText + QStringLiteral(" *") : m_labelText);
    m_label->setVisible(!m_labelText.isEmpty());
    // The mark is drawn for the eye; read out, "Company star" would say nothing of what it means.
    m_label->setAccessibleName(m_labelText);
    m_label->setAccessibleDescription(m_required ? tr("Required") : QString());
    updateSpoken();
}

void FormRow::updateSpoken()
{
    if (!m_field)
        return;
    // Only a field named by the label it is the buddy of is renamed, and a description is set
    // only where the field has none of its own or has the one this row gave it: a field that
    // says something of its own (a placeholder, a check box's text, the value a label shows)
    // keeps it.
    if (m_field->accessibleName() == m_spokenName && !m_labelText.isEmpty()
        && !qobject_cast<QLabel *>(m_field)) {
        bool byLabel = !m_spokenName.isEmpty();
        if (!byLabel) {
            QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(m_field);
            byLabel = spoken && spoken->text(QAccessible::Name) == m_label->text();
        }
        if (byLabel) {
            m_spokenName = m_labelText;
            m_field->setAccessibleName(m_spokenName);
        }
    }
    // A described field is spoken by its description alone, no longer by its tool tip, which
    // is where a validator puts its reason: the reason goes into the description too.
    QStringList description;
    if (!m_error->message().isEmpty())
        description << m_error->message();
    if (m_required)
        description << tr("Required");
    if (m_field->accessibleDescription() == m_spokenDescription) {
        m_spokenDescription = description.join(u' ');
        m_field->setAccessibleDescription(m_spokenDescription);
    }
}

QString FormRow::errorText() const
{
    return m_error->text();
}

void FormRow::setErrorText(const QString &text)
{
    m_error->setVisible(!text.isEmpty());
    m_error->setMessage(text);
    updateSpoken();
}

bool FormRow::isInForm() const
{
    // m_form stays set while the row is taken out, so the form must be asked for its position too.
    // The cast is there because indexOf() takes a non-const pointer.
    return m_form && m_form->indexOf(const_cast<FormRow *>(this)) >= 0;
}
