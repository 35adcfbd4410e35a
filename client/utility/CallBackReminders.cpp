#include "utility/CallBackReminders.h"

#include "events/VelquorEvent.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace {
QPointer<QTimer> &refreshTimer()
{
    static QPointer<QTimer> timer;
    return timer;
}
} // namespace

void CallBackReminders::start()
{
    stop();
    auto *timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(REFRESH_MS);
    timer->setSingleShot(false);
    QObject::connect(timer, &QTimer::timeout, timer, &CallBackReminders::refresh);
    refreshTimer() = timer;
    timer->start();
}

void CallBackReminders::refresh()
{
    VelquorEvent(VelquorEvent::LOAD_MY_CALLBACK_EVENT).dispatch();
}

void CallBackReminders::stop()
{
    if (QTimer *timer = refreshTimer()) {
        timer->stop();
        timer->disconnect();
        timer->deleteLater();
    }
    refreshTimer() = nullptr;
}

QTimer *CallBackReminders::timer()
{
    return refreshTimer();
}
