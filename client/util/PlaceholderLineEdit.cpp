#include "util/PlaceholderLineEdit.h"

#include <QStyle>

PlaceholderLineEdit::PlaceholderLineEdit(const QString &placeholder, bool masked, QWidget *parent)
    : QLineEdit(parent), m_placeholder(placeholder), m_masked(masked)
{
    // The placeholder is the field's only label: once typed over it is gone from the screen,
    // but a screen reader still needs to say what the field is for.
    setAccessibleName(m_placeholder);
    connect(this, &QLineEdit::textChanged, this, [this] {
        // Text set from outside (typing, clear(), setText) is an entry, not the placeholder.
        if (m_placeholderShown && text() != m_placeholder)
            setPlaceholderShown(false);
        Q_EMIT entryChanged(entry());
    });
    setText(m_placeholder);
    setPlaceholderShown(true);
}

void PlaceholderLineEdit::setPlaceholderShown(bool shown)
{
    if (m_masked)
        setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    if (shown == m_placeholderShown)
        return;
    m_placeholderShown = shown;
    // The theme greys the placeholder through this property; a field not yet polished reads
    // it when it is.
    if (testAttribute(Qt::WA_WState_Polished)) {
        style()->unpolish(this);
        style()->polish(this);
    }
    Q_EMIT entryChanged(entry());
}

void PlaceholderLineEdit::focusInEvent(QFocusEvent *event)
{
    if (text() == m_placeholder)
        clear();
    setPlaceholderShown(false);
    QLineEdit::focusInEvent(event);
}

void PlaceholderLineEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (text().isEmpty()) {
        setText(m_placeholder);
        setPlaceholderShown(true);
    }
}
