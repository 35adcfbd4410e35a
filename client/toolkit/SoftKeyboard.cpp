#include "toolkit/SoftKeyboard.h"

#include <QEvent>
#include <QWidget>

namespace {
const char *const filterName = "softKeyboardSuppressor";
}

SoftKeyboard::SoftKeyboard(QWidget *control) : QObject(control)
{
    setObjectName(QString::fromLatin1(filterName));
    control->setAttribute(Qt::WA_InputMethodEnabled, false);
    control->installEventFilter(this);
}

void SoftKeyboard::setSuppressed(QWidget *control, bool suppressed)
{
    if (!control)
        return;
    auto *existing
        = control->findChild<SoftKeyboard *>(QString::fromLatin1(filterName), Qt::FindDirectChildrenOnly);
    if (suppressed && !existing)
        new SoftKeyboard(control);
    else if (!suppressed && existing) {
        delete existing;
        control->setAttribute(Qt::WA_InputMethodEnabled, true);
    }
}

bool SoftKeyboard::isSuppressed(const QWidget *control)
{
    return control
        && control->findChild<SoftKeyboard *>(QString::fromLatin1(filterName), Qt::FindDirectChildrenOnly);
}

bool SoftKeyboard::eventFilter(QObject *watched, QEvent *event)
{
    // The keyboard comes up for a control that takes input-method text when it gains the
    // focus or is tapped. Just before each of those moments the control is made to refuse
    // it again (widgets such as QLineEdit turn it back on when their settings change).
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchEnd:
        static_cast<QWidget *>(watched)->setAttribute(Qt::WA_InputMethodEnabled, false);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
