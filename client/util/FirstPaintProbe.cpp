/*
 * Watches all application events for the first paint of an object of the given class, reports it
 * on stdout and quits.
 */
#include "util/FirstPaintProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>

FirstPaintProbe::FirstPaintProbe(QByteArray className, QObject *parent)
    : QObject(parent), m_className(std::move(className))
{
    // The application object must already exist here.
    QCoreApplication::instance()->installEventFilter(this);
}

bool FirstPaintProbe::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_seen && event->type() == QEvent::Paint && watched->inherits(m_className.constData())) {
        m_seen = true;
        std::fputs("first paint\n", stdout);
        // Piped output is buffered, so flush for the reader.
        std::fflush(stdout);
        // After this paint has finished.
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    }
    return QObject::eventFilter(watched, event);
}
