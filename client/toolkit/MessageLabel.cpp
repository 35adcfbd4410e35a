#include "toolkit/MessageLabel.h"

#include "toolkit/AccessibleAs.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {
class AccessibleMessage : public QAccessibleWidget
{
public:
    explicit AccessibleMessage(MessageLabel *line) : QAccessibleWidget(line, QAccessible::StaticText) { }

    QAccessible::Role role() const override
    {
        return line()->message().isEmpty() ? QAccessible::StaticText : QAccessible::AlertMessage;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return line()->message();
        return QAccessibleWidget::text(t);
    }

private:
    MessageLabel *line() const { return static_cast<MessageLabel *>(widget()); }
};
} // namespace

MessageLabel::MessageLabel(QWidget *parent) : QLabel(parent)
{
    accessibleAs<MessageLabel, AccessibleMessage>();
}

void MessageLabel::setMessage(const QString &message)
{
    if (message == text())
        return;
    setText(message);
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    if (message.isEmpty())
        return;
    QAccessibleEvent announced(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&announced);
}
