#pragma once

#include <QList>
#include <QWidget>

class FormRow;
class QVBoxLayout;

// A column of labelled rows. A row can be taken out of the form (it disappears and no
// longer counts as part of it) and put back later at the place it had, between the
// same neighbours.
class Form : public QWidget
{
    Q_OBJECT

public:
    explicit Form(QWidget *parent = nullptr);
    ~Form() override;

    // Appends a row for `field`; the form owns both.
    FormRow *addRow(const QString &label, QWidget *field);
    void addRow(FormRow *row);
    // Inserts a row at a position among the rows in the form (clamped to the ends).
    void insertRow(int index, FormRow *row);

    // The rows in the form, top to bottom (taken-out rows are not among them).
    QList<FormRow *> rows() const;
    // Position of a row among rows(), -1 when it is taken out or not of this form.
    int indexOf(FormRow *row) const;

    // Takes a row out of the form; it stays owned by the form, hidden.
    void takeRow(FormRow *row);
    // Puts a taken-out row back at the place it had among the others.
    void putBack(FormRow *row);

    // Narrower than this, a form has no room for a column of labels beside its fields (a
    // phone held upright): its rows are stacked.
    static constexpr int narrowWidth = 620;

    // Every row, in the form or taken out, with its label above its field (see FormRow).
    bool isStacked() const { return m_stacked; }
    void setStacked(bool stacked);

Q_SIGNALS:
    void rowsChanged();

private:
    void place(FormRow *row, int index);

    QVBoxLayout *m_layout;
    QList<FormRow *> m_order; // every row of the form, in form order, in or out
    bool m_stacked = false;
};
