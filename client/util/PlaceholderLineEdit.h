#pragma once

#include <QLineEdit>

// A text field that carries its placeholder as its own text: the placeholder goes when the
// field gains the focus and comes back when it loses the focus empty. A masked field hides
// what the user types but shows its placeholder readably. `entry` is what the user
// entered: empty while the placeholder shows, so a validator reading it sees no value. A
// screen reader hears the placeholder as the field's name and `entry` as its value, so an
// empty field is not said twice ("UserID, UserID") and a masked one is said as a password.
class PlaceholderLineEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QString entry READ entry NOTIFY entryChanged)
    Q_PROPERTY(bool placeholderShown READ isPlaceholderShown NOTIFY entryChanged)

public:
    explicit PlaceholderLineEdit(const QString &placeholder, bool masked = false, QWidget *parent = nullptr);

    QString placeholder() const { return m_placeholder; }
    bool isPlaceholderShown() const { return m_placeholderShown; }
    bool isMasked() const { return m_masked; }
    QString entry() const { return m_placeholderShown ? QString() : text(); }

Q_SIGNALS:
    void entryChanged(const QString &entry);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void setPlaceholderShown(bool shown);

    QString m_placeholder;
    bool m_masked;
    bool m_placeholderShown = false;
};
