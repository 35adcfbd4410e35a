#include "toolkit/FormRow.h"

#include "toolkit/Form.h"

#include <QGridLayout>
#include <QLabel>

FormRow::FormRow(const QString &label, QWidget *field, QWidget *parent)
    : QWidget(parent), m_label(new QLabel(this)), m_error(new QLabel(this)), m_labelText(label)
{
    setObjectName(QStringLiteral("formRow"));
    m_label->setObjectName(QStringLiteral("rowLabel"));
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_label->setMinimumWidth(180);
    m_error->setObjectName(QStringLiteral("errorLabel"));
    m_error->setWordWrap(true);
    m_error->hide();

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setHorizontalSpacing(16);
    layout->setVerticalSpacing(2);
    layout->addWidget(m_label, 0, 0);
    layout->addWidget(m_error, 1, 1);
    layout->setColumnStretch(1, 1);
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
    if (m_field) {
        static_cast<QGridLayout *>(layout())->addWidget(m_field, 0, 1);
        m_label->setBuddy(m_field);
    }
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
}

QString FormRow::errorText() const
{
    return m_error->text();
}

void FormRow::setErrorText(const QString &text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

bool FormRow::isInForm() const
{
    return m_form && m_form->indexOf(const_cast<FormRow *>(this)) >= 0;
}
