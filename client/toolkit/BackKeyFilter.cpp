#include "toolkit/BackKeyFilter.h"

#include <QKeyEvent>

BackKeyFilter::BackKeyFilter(QObject *parent) : QObject(parent) { }

bool BackKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Back) {
            // Accepting the override keeps shortcuts on the key from firing as well.
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
