/*
 * Gives the combo's events one QEvent type registered at run time, and carries an event from its
 * target up the chain of parents until something stops it.
 */
#include "components/mobile/events/MobileComboEvent.h"

#include <QCoreApplication>
#include <QPointer>

MobileComboEvent::MobileComboEvent(const QString &type, bool bubbles, bool cancelable)
    : QEvent(eventKind()), m_type(type), m_bubbles(bubbles), m_cancelable(cancelable)
{ }

QEvent::Type MobileComboEvent::eventKind()
{
    static const auto kind = QEvent::Type(QEvent::registerEventType());
    return kind;
}

void MobileComboEvent::dispatch(QObject *target, MobileComboEvent &event)
{
    QPointer<QObject> current(target);
    while (current) {
        // The parent is read before delivery, because a listener may delete the current object.
        const QPointer<QObject> next(current->parent());
        QCoreApplication::sendEvent(current, &event);
        if (!event.bubbles() || event.isPropagationStopped())
            return;
        current = next;
    }
}
