#include "toolkit/Form.h"

#include "toolkit/FormRow.h"

#include <QVBoxLayout>

Form::Form(QWidget *parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("form"));
    m_layout->setContentsMargins(16, 16, 16, 16);
    m_layout->setSpacing(8);
    m_layout->addStretch(1);
}

Form::~Form()
{
    // The rows die with the widget after this body; their destroyed() must not reach m_order.
    for (FormRow *row : std::as_const(m_order))
        disconnect(row, nullptr, this, nullptr);
}

FormRow *Form::addRow(const QString &label, QWidget *field)
{
    auto *row = new FormRow(label, field, this);
    addRow(row);
    return row;
}

void Form::addRow(FormRow *row)
{
    insertRow(int(rows().size()), row);
}

void Form::insertRow(int index, FormRow *row)
{
    if (!row || m_order.contains(row))
        return;
    const QList<FormRow *> current = rows();
    index = qBound(0, index, int(current.size()));
    // Keep the full order consistent: the new row follows the row now above it, so rows
    // taken out after that one come back below the new row.
    const int at = index == 0 ? 0 : int(m_order.indexOf(current.at(index - 1))) + 1;
    m_order.insert(at, row);
    connect(row, &QObject::destroyed, this, [this, row] { m_order.removeAll(row); });
    row->m_form = this;
    row->setParent(this);
    row->setStacked(m_stacked);
    place(row, index);
    Q_EMIT rowsChanged();
}

QList<FormRow *> Form::rows() const
{
    QList<FormRow *> result;
    for (int i = 0; i < m_layout->count(); ++i) {
        if (auto *row = qobject_cast<FormRow *>(m_layout->itemAt(i)->widget()))
            result << row;
    }
    return result;
}

int Form::indexOf(FormRow *row) const
{
    return int(rows().indexOf(row));
}

void Form::takeRow(FormRow *row)
{
    if (indexOf(row) < 0)
        return;
    m_layout->removeWidget(row);
    row->hide();
    Q_EMIT rowsChanged();
}

void Form::putBack(FormRow *row)
{
    if (!m_order.contains(row) || indexOf(row) >= 0)
        return;
    // Its place: after every row that came before it and is in the form now.
    int index = 0;
    for (FormRow *other : m_order) {
        if (other == row)
            break;
        if (indexOf(other) >= 0)
            ++index;
    }
    place(row, index);
    Q_EMIT rowsChanged();
}

void Form::place(FormRow *row, int index)
{
    m_layout->insertWidget(index, row);
    row->show();
}

void Form::setStacked(bool stacked)
{
    m_stacked = stacked;
    for (FormRow *row : std::as_const(m_order))
        row->setStacked(stacked);
}
