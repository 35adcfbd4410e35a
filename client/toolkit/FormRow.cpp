/*
 * Lays out a label, a field and an error text in one grid, in either of two arrangements. The
 * setters store their value and then call arrange() when positions change or updateLabel() when
 * the label's text does. Whether the row is in a form is asked of the form each time, not stored
 * here.
 */
#include "toolkit/FormRow.h"

#include "toolkit/Form.h"

#include <QGridLayout>
#include <QLabel>

FormRow::FormRow(const QString &label, QWidget *field, QWidget *parent)
    : QWidget(parent), m_label(new QLabel(this)), m_error(new QLabel(this)), m_labelText(label)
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
    // Needs the grid to be installed already, since it fetches it through layout(). A field given
    // to the constructor causes a second pass through setField().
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
    // Setting the same field again must stop here, or the delete below would destroy the very
    // field being set.
    if (field == m_field)
        return;
    delete m_field;
    m_field = field;
    if (m_field) {
        // The buddy lets a shortcut in the label move the focus to the field.
        m_label->setBuddy(m_field);
        arrange();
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
    // The mark goes only into the shown text, so label() returns the text as it was set. An empty
    // label is hidden even when required, so no lone asterisk appears.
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
    // m_form stays set while the row is taken out, so the form must be asked for its position too.
    // The cast is there because indexOf() takes a non-const pointer.
    return m_form && m_form->indexOf(const_cast<FormRow *>(this)) >= 0;
}
