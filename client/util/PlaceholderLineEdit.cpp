#include "util/PlaceholderLineEdit.h"

#include "toolkit/AccessibleAs.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QStyle>

namespace {
// The field as a screen reader reads it: its text is what the user entered, never the
// placeholder standing in for it, and nothing readable of a masked entry.
class AccessiblePlaceholderLineEdit : public QAccessibleWidget,
                                      public QAccessibleTextInterface,
                                      public QAccessibleEditableTextInterface
{
public:
    explicit AccessiblePlaceholderLineEdit(PlaceholderLineEdit *field)
        : QAccessibleWidget(field, QAccessible::EditableText)
    { }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !field()->isReadOnly();
        state.readOnly = field()->isReadOnly();
        state.selectableText = true;
        state.passwordEdit = field()->isMasked();
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return field()->isMasked() ? QString(entry().size(), u'*') : entry();
        return QAccessibleWidget::text(t);
    }

    // Selection and cursor, in what the user entered: none while the placeholder shows.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && selectionCount() == 1) {
            *startOffset = field()->selectionStart();
            *endOffset = field()->selectionEnd();
        }
    }
    int selectionCount() const override { return entered() && field()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int) override { field()->deselect(); }
    void setSelection(int, int startOffset, int endOffset) override
    {
        if (entered())
            field()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return entered() ? field()->cursorPosition() : 0; }
    void setCursorPosition(int position) override
    {
        if (entered())
            field()->setCursorPosition(position);
    }

    QString text(int startOffset, int endOffset) const override
    {
        if (field()->isMasked() || startOffset > endOffset)
            return {};
        return entry().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(entry().size()); }

    QRect characterRect(int offset) const override
    {
        if (!entered() || offset < 0 || offset >= characterCount())
            return {};
        const QFontMetrics metrics(field()->font());
        const QString shown = field()->displayText();
        const QRect box = field()->contentsRect() - field()->textMargins();
        const QRect glyph(box.left() + metrics.horizontalAdvance(shown.left(offset)), box.top(),
            metrics.horizontalAdvance(shown.mid(offset, 1)), box.height());
        return QRect(field()->mapToGlobal(glyph.topLeft()), glyph.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return entered() ? field()->cursorPositionAt(field()->mapFromGlobal(point)) : -1;
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        setCursorPosition(endIndex);
        setCursorPosition(startIndex);
    }
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        Q_UNUSED(offset);
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // Edits from assistive technology: written into a field showing its placeholder, the
    // text replaces the placeholder, as typing would.
    void deleteText(int startOffset, int endOffset) override
    {
        if (!entered())
            return;
        field()->setSelection(startOffset, endOffset - startOffset);
        field()->del();
    }
    void insertText(int offset, const QString &text) override
    {
        if (!entered()) {
            field()->setText(text);
            return;
        }
        field()->setCursorPosition(offset);
        field()->insert(text);
    }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        if (!entered()) {
            field()->setText(text);
            return;
        }
        field()->setSelection(startOffset, endOffset - startOffset);
        field()->insert(text);
    }

private:
    PlaceholderLineEdit *field() const { return static_cast<PlaceholderLineEdit *>(widget()); }
    bool entered() const { return !field()->isPlaceholderShown(); }
    QString entry() const { return field()->entry(); }
};
} // namespace

PlaceholderLineEdit::PlaceholderLineEdit(const QString &placeholder, bool masked, QWidget *parent)
    : QLineEdit(parent), m_placeholder(placeholder), m_masked(masked)
{
    accessibleAs<PlaceholderLineEdit, AccessiblePlaceholderLineEdit>();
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
