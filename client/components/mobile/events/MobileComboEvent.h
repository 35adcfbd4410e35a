#pragma once

#include <QEvent>
#include <QString>
#include <QVariant>

class QObject;

// What a MobileComboBox announces: a pick from its list ("mobileComboChangeEvent",
// bubbling) or a tap on the drop arrow of its skin ("listDisplayEvent").
//
// It is a QEvent of kind eventKind(), so a container can receive the bubbling event in
// its event() or through an event filter; the combo also hands it to the Qt signal of
// the same name.
class MobileComboEvent : public QEvent
{
public:
    static inline const QString MobileComboChangeEvent = QStringLiteral("mobileComboChangeEvent");
    static inline const QString ListDisplayEvent = QStringLiteral("listDisplayEvent");

    explicit MobileComboEvent(const QString &type, bool bubbles = false, bool cancelable = false);

    // The registered QEvent::Type of every MobileComboEvent.
    static QEvent::Type eventKind();

    QString eventType() const { return m_type; }
    bool bubbles() const { return m_bubbles; }
    bool cancelable() const { return m_cancelable; }

    QVariant selectedItem;
    int oldIndex = -1;
    int newIndex = -1;

    // Keeps the event from the containers further up.
    void stopPropagation() { m_stopped = true; }
    bool isPropagationStopped() const { return m_stopped; }
    // Only a cancelable event can be cancelled.
    void preventDefault()
    {
        if (m_cancelable)
            m_defaultPrevented = true;
    }
    bool isDefaultPrevented() const { return m_defaultPrevented; }

    // Sends the event to `target` and, when it bubbles, to each of its parents in turn,
    // each listener running to its end before dispatch returns.
    static void dispatch(QObject *target, MobileComboEvent &event);

private:
    QString m_type;
    bool m_bubbles;
    bool m_cancelable;
    bool m_stopped = false;
    bool m_defaultPrevented = false;
};
