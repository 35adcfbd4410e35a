#pragma once

#include <QEvent>
#include <QString>

#include <functional>
#include <memory>

class CallBackVo;
class QObject;

// Raised by a tapped line of a callback list (or by a screen that selects a callback):
// carries the callback, or none. A bubbling event goes from its target up through the
// target's parents until a listener accepts it.
class CallBackSelectionChangeEvent : public QEvent
{
public:
    // The event's one type, by name.
    static inline const QString TYPE_NAME = QStringLiteral("CallBackSelectionChangeEvent");
    static QEvent::Type eventType();

    explicit CallBackSelectionChangeEvent(
        std::shared_ptr<CallBackVo> selected, bool bubbles = false, bool cancelable = false);

    std::shared_ptr<CallBackVo> selectedCallback;
    bool bubbles() const { return m_bubbles; }
    bool cancelable() const { return m_cancelable; }

    // Delivers the event to `target` and, while it bubbles and no listener has accepted
    // it, to each parent in turn.
    void raise(QObject *target);

    using Listener = std::function<void(const std::shared_ptr<CallBackVo> &)>;
    // Calls `listener` for every such event that reaches `target`, until `target` goes;
    // the listener accepts the event. Returns the listening object (a child of target).
    static QObject *listen(QObject *target, Listener listener);

private:
    bool m_bubbles;
    bool m_cancelable;
};
