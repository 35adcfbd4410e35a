/*
 * Builds menu entries from a label and a callback, and lets callers list or trigger them by label,
 * passing over separators.
 */
#include "toolkit/ViewMenu.h"

#include <QActionEvent>

ViewMenu::ViewMenu(QWidget *parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("viewMenu"));
}

QAction *ViewMenu::addItem(const QString &label, std::function<void()> onTriggered)
{
    QAction *action = addAction(label);
    // The menu is the connection's context, so the callback is dropped with it.
    if (onTriggered)
        connect(action, &QAction::triggered, this, [onTriggered = std::move(onTriggered)] { onTriggered(); });
    return action;
}

QStringList ViewMenu::labels() const
{
    QStringList result;
    for (const QAction *action : actions()) {
        if (!action->isSeparator())
            result << action->text();
    }
    return result;
}

bool ViewMenu::trigger(const QString &label)
{
    for (QAction *action : actions()) {
        // With duplicate labels, the first match in menu order is triggered.
        if (!action->isSeparator() && action->text() == label) {
            action->trigger();
            return true;
        }
    }
    return false;
}

void ViewMenu::actionEvent(QActionEvent *event)
{
    // QMenu handles the event first, so listeners to itemsChanged() find its own bookkeeping done.
    QMenu::actionEvent(event);
    if (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionRemoved)
        Q_EMIT itemsChanged();
}
