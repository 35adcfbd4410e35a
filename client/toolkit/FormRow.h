#pragma once

#include <QWidget>

class Form;
class MessageLabel;
class QLabel;

// One row of a Form: a label, the field, and under the field the reason it was refused
// (set by validators, hidden while empty, announced to a screen reader as it appears).
// A screen reader hears the field named by the label as written, without the required
// mark drawn after it, and told in the field's description that it is required and why
// it was refused.
class FormRow : public QWidget
{
    Q_OBJECT

public:
    explicit FormRow(const QString &label = {}, QWidget *field = nullptr, QWidget *parent = nullptr);

    QString label() const;
    void setLabel(const QString &label);

    QWidget *field() const { return m_field; }
    // Puts a field in the row (the row takes it over; a previous field is deleted).
    void setField(QWidget *field);

    // Shows a required mark after the label.
    bool isRequired() const { return m_required; }
    void setRequired(bool required);

    // Stacked: the label above the field, each as wide as the row (a narrow phone screen);
    // otherwise the label at the field's left.
    bool isStacked() const { return m_stacked; }
    void setStacked(bool stacked);

    QString errorText() const;
    void setErrorText(const QString &text);

    // The form the row belongs to, also while it is taken out of it.
    Form *form() const { return m_form; }
    bool isInForm() const;

private:
    friend class Form;
    void updateLabel();
    void updateSpoken();
    void arrange();

    QLabel *m_label;
    MessageLabel *m_error;
    QWidget *m_field = nullptr;
    QString m_labelText;
    // What the row last gave its field to say; a name the field came with is left alone.
    QString m_spokenName;
    QString m_spokenDescription;
    bool m_required = false;
    bool m_stacked = false;
    Form *m_form = nullptr;
};
