/*
 * Carries a selected callback from the object where it was raised to a listening function,
 * synchronously, through Qt's event delivery. The listener sits as an event filter on its target
 * and is owned by it. Accepting the event in the filter is what ends the climb in raise.
 */
#include "events/CallBackSelectionChangeEvent.h"

#include <QCoreApplication>
#include <QObject>

namespace {
// Filters the events of its parent and hands each selection to the listener.
class SelectionListener : public QObject
{
public:
    SelectionListener(QObject *target, CallBackSelectionChangeEvent::Listener listener)
        : QObject(target), m_listener(std::move(listener))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A filter sees all events of its target, so the type must match before the cast below is
        // valid.
        if (watched == parent() && event->type() == CallBackSelectionChangeEvent::eventType()) {
            auto *selection = static_cast<CallBackSelectionChangeEvent *>(event);
            selection->accept();
            m_listener(selection->selectedCallback);
            // Returning true ends delivery here: of several listeners on one target, only the last
            // installed is called.
            return true;
        }
        return false;
    }

private:
    CallBackSelectionChangeEvent::Listener m_listener;
};
} // namespace

QEvent::Type CallBackSelectionChangeEvent::eventType()
{
    // Registered once; a second number would no longer match in the filter.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

CallBackSelectionChangeEvent::CallBackSelectionChangeEvent(
    std::shared_ptr<CallBackVo> selected, bool bubbles, bool cancelable)
    : QEvent(eventType()), selectedCallback(std::move(selected)), m_bubbles(bubbles), m_cancelable(cancelable)
{ }

void CallBackSelectionChangeEvent::raise(QObject *target)
{
    for (QObject *at = target; at; at = m_bubbles ? at->parent() : nullptr) {
        // A new QEvent counts as accepted, so without this reset the climb would stop at the
        // target even with no listener there.
        setAccepted(false);
        QCoreApplication::sendEvent(at, this);
        if (isAccepted())
            return;
    }
}

QObject *CallBackSelectionChangeEvent::listen(QObject *target, Listener listener)
{
    return new SelectionListener(target, std::move(listener));
}
