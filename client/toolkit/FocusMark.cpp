/*
 * Watches events of the whole application and keeps at most one widget marked through a style
 * property. Key and pointer presses switch a shared mode, and focus changes place or clear the
 * mark according to it.
 */
#include "toolkit/FocusMark.h"

#include "toolkit/Theme.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

namespace {
constexpr char markProperty[] = "keyboardFocus";
}

FocusMark::FocusMark(QObject *parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

bool FocusMark::isMarked(const QWidget *widget)
{
    return widget && widget->property(markProperty).toBool();
}

bool FocusMark::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (!m_keyboard) {
            m_keyboard = true;
            // The widget gained focus before this key, so no FocusIn will come to mark it.
            mark(QApplication::focusWidget());
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        if (m_keyboard) {
            m_keyboard = false;
            unmark();
        }
        break;
    case QEvent::FocusIn:
        if (watched->isWidgetType()) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (m_keyboard || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
                mark(static_cast<QWidget *>(watched));
        }
        break;
    case QEvent::FocusOut:
        if (watched == m_marked)
            unmark();
        break;
    default:
        break;
    }
    // The base class returns false, so the event still reaches its receiver.
    return QObject::eventFilter(watched, event);
}

void FocusMark::mark(QWidget *widget)
{
    if (widget == m_marked)
        return;
    // Comes before the check below, so a widget that takes no mark still clears the old one.
    unmark();
    // Only controls: a screen holding the focus for its keys is no control to ring.
    if (!widget || !(widget->focusPolicy() & Qt::TabFocus))
        return;
    m_marked = widget;
    Theme::setStyleProperty(widget, markProperty, true);
    widget->update();
}

void FocusMark::unmark()
{
    // The QPointer is null once its widget is destroyed, leaving nothing to restyle.
    if (QWidget *widget = m_marked) {
        m_marked = nullptr;
        Theme::setStyleProperty(widget, markProperty, false);
        widget->update();
    }
}
