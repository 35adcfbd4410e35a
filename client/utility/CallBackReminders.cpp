#include "utility/CallBackReminders.h"

#include "Velquor.h"
#include "VelquorUtility.h"
#include "events/VelquorEvent.h"
#include "model/VelquorModel.h"
#include "toolkit/LocalNotificationManager.h"
#include "toolkit/SlideViewTransition.h"
#include "toolkit/ViewNavigator.h"
#include "toolkit/core/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <optional>
#include <utility>

namespace {
QPointer<QTimer> &refreshTimer()
{
    static QPointer<QTimer> timer;
    return timer;
}

QPointer<QTimer> &clockLookTimer()
{
    static QPointer<QTimer> timer;
    return timer;
}

// Where the refresh timer's period began, on the wall clock and on the timer's own clock,
// which does not count a sleep.
struct PeriodStart
{
    QDateTime onTheWall;
    QElapsedTimer counted;
};

PeriodStart &periodStart()
{
    static PeriodStart start;
    return start;
}

void startPeriod()
{
    periodStart().onTheWall = Clock::now();
    periodStart().counted.start();
}

void stopTimer(QPointer<QTimer> &timer)
{
    if (timer) {
        timer->stop();
        timer->disconnect();
        timer->deleteLater();
    }
    timer = nullptr;
}

// The wall clock has moved away from the refresh timer (a sleep, a clock stepped forward or
// back): the list may be hours old, and calls have come into the reminder window that the
// timer's next tick, up to a period away, would remind of only after they are due. Loaded now,
// and the timer's next tick a whole period after this load rather than a second load a few
// minutes on.
void lookAtTheClock()
{
    QTimer *timer = refreshTimer();
    if (!timer)
        return;
    const PeriodStart &start = periodStart();
    const qint64 apart = start.onTheWall.msecsTo(Clock::now()) - start.counted.elapsed();
    if (qAbs(apart) < CallBackReminders::CLOCK_TOLERANCE_MS)
        return;
    timer->start();
    startPeriod();
    CallBackReminders::refresh();
}

// Whose calls the reminders in the notification list are about: they stay there after a
// sign-out, and the same user signing in again finds them still in place.
std::optional<std::pair<int, int>> &remindedUser()
{
    static std::optional<std::pair<int, int>> user;
    return user;
}

// The reminders of another user's calls are withdrawn before this user's are raised.
void remindOnly(LocalNotificationManager &manager, const UserVO &user)
{
    const std::pair<int, int> who{user.groupID(), user.userID()};
    if (remindedUser() && *remindedUser() != who)
        manager.cancel(CallBackReminders::NOTIFICATION_CODE);
    remindedUser() = who;
}

QString tagOf(const CallBackVo &callback)
{
    return QString::number(callback.callBackID());
}

std::shared_ptr<CallBackVo> listed(const CallBackVoList *callbacks, int callBackID)
{
    if (callbacks) {
        for (const auto &callback : *callbacks) {
            if (callback && callback->callBackID() == callBackID)
                return callback;
        }
    }
    return nullptr;
}
} // namespace

void CallBackReminders::start()
{
    stop();
    LocalNotificationManager *manager = Velquor::notificationManager();
    const auto &user = VelquorModel::getInstance()->logedInUserInfo();
    if (manager && user && manager->shownCount(NOTIFICATION_CODE) > 0)
        remindOnly(*manager, *user);
    auto *timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(REFRESH_MS);
    timer->setSingleShot(false);
    // A repeating timer begins its next period as it ticks.
    QObject::connect(timer, &QTimer::timeout, timer, &startPeriod);
    QObject::connect(timer, &QTimer::timeout, timer, &CallBackReminders::refresh);
    refreshTimer() = timer;
    auto *look = new QTimer(QCoreApplication::instance());
    look->setInterval(CLOCK_LOOK_MS);
    look->setSingleShot(false);
    QObject::connect(look, &QTimer::timeout, look, &lookAtTheClock);
    clockLookTimer() = look;
    startPeriod();
    timer->start();
    look->start();
}

void CallBackReminders::refresh()
{
    VelquorEvent(VelquorEvent::LOAD_MY_CALLBACK_EVENT).dispatch();
}

void CallBackReminders::stop()
{
    stopTimer(refreshTimer());
    stopTimer(clockLookTimer());
}

QTimer *CallBackReminders::timer()
{
    return refreshTimer();
}

QTimer *CallBackReminders::clockLook()
{
    return clockLookTimer();
}

QList<CallBackReminders::Reminder> CallBackReminders::remindersDue(
    const CallBackVoList *callbacks, const EmployeeVoList *contacts, const QDateTime &now)
{
    QList<Reminder> due;
    if (!callbacks)
        return due;
    // Built at the first callback in the window: most loads bring none.
    QHash<int, QString> names;
    bool indexed = false;
    // The wall clock first: a local date-time is converted to an instant (which asks the
    // zone, the costly part) only when its wall-clock reading lies within a few hours of
    // now's; no change of the clock moves an instant further than that from its reading.
    constexpr qint64 clockChangeMargin = 3 * 3600 * 1000;
    const auto wallClock = [](const QDateTime &moment) {
        // Due times are read as local time; any other is put on the local clock first.
        const QDateTime local = moment.timeSpec() == Qt::LocalTime ? moment : moment.toLocalTime();
        return local.date().toJulianDay() * 86400000 + local.time().msecsSinceStartOfDay();
    };
    const qint64 nowOnTheWall = wallClock(now.toLocalTime());
    for (const auto &callback : *callbacks) {
        if (!callback)
            continue;
        const QDateTime dueAt = callback->callbackdate();
        if (!dueAt.isValid() || qAbs(wallClock(dueAt) - nowOnTheWall) >= WINDOW_MS + clockChangeMargin)
            continue;
        const qint64 difference = now.msecsTo(dueAt);
        if (difference <= -WINDOW_MS || difference == 0 || difference >= WINDOW_MS)
            continue;
        if (!indexed && contacts) {
            indexed = true;
            names.reserve(contacts->size());
            // The first record with an identifier wins, as the lookups have it.
            for (const auto &contact : *contacts) {
                if (contact && !names.contains(contact->employeeID()))
                    names.insert(contact->employeeID(), contact->name());
            }
        }
        const auto found = names.constFind(callback->employee_id());
        due.append({callback, reminderBody(*callback, found == names.cend() ? QString() : *found, now)});
    }
    return due;
}

void CallBackReminders::createCallBackNotifications()
{
    LocalNotificationManager *manager = Velquor::notificationManager();
    const VelquorModel *model = VelquorModel::getInstance();
    const auto &user = model->logedInUserInfo();
    if (!manager || !user || !manager->isSupported())
        return;
    remindOnly(*manager, *user);
    // A callback answered, handed to someone else or deleted has left the list: its reminder
    // would bring the user to a call that is no longer theirs. Withdrawn before the new ones
    // are raised, so a first new one alerts when nothing else is left shown.
    // The shown ones are few, the list may be long: one pass over it, no text per callback.
    QSet<int> gone;
    for (const QString &tag : manager->shownTags(NOTIFICATION_CODE))
        gone.insert(tag.toInt());
    if (const CallBackVoList *callbacks = model->allmyCallBacks()) {
        for (const auto &callback : *callbacks) {
            if (gone.isEmpty())
                break;
            if (callback)
                gone.remove(callback->callBackID());
        }
    }
    for (int callBackID : std::as_const(gone))
        manager->cancel(NOTIFICATION_CODE, QString::number(callBackID));
    for (const Reminder &reminder :
        remindersDue(model->allmyCallBacks(), model->allGroupEmployees(), Clock::now()))
        manager->notify(NOTIFICATION_CODE,
            createNotification(QCoreApplication::translate("CallBackReminders", "Velquor- Call Back Alert"),
                reminder.body, QCoreApplication::translate("CallBackReminders", "Orvendal- Velquor"),
                reminder.callback));
}

QString CallBackReminders::reminderBody(
    const CallBackVo &callback, const QString &contactName, const QDateTime &now)
{
    const QDateTime due = callback.callbackdate().toLocalTime();
    const qint64 days = now.toLocalTime().date().daysTo(due.date());
    const QString day = days > 0 ? QCoreApplication::translate("CallBackReminders", " tomorrow.")
        : days < 0               ? QCoreApplication::translate("CallBackReminders", " yesterday.")
                                 : QCoreApplication::translate("CallBackReminders", " today.");
    return QCoreApplication::translate("CallBackReminders", "your call to ")
        + (contactName.isNull() ? QCoreApplication::translate("CallBackReminders", "Customer") : contactName)
        + QCoreApplication::translate("CallBackReminders", " is due at ") + QString::number(due.time().hour())
        + u':' + QString::number(due.time().minute()) + day;
}

LocalNotification CallBackReminders::createNotification(const QString &title, const QString &body,
    const QString &ticker, const std::shared_ptr<CallBackVo> &callback)
{
    LocalNotification n;
    n.tickerText = ticker;
    n.title = title;
    n.body = body;
    n.actionLabel = QCoreApplication::translate("CallBackReminders", "Open");
    n.alertPolicy = LocalNotification::AlertFirstOnly;
    n.cancelOnSelect = true;
    n.hasAction = true;
    n.data = QVariant::fromValue(callback);
    // One reminder per callback in the list: each load's takes the place of the last one's.
    if (callback)
        n.tag = tagOf(*callback);
    n.iconKind = LocalNotification::ALERT_ICON;
    n.numberAnnotation = 0;
    n.ongoing = false;
    n.playSound = true;
    n.repeatAlertUntilAcknowledged = false;
    n.vibrate = true;
    return n;
}

void CallBackReminders::onNotificationActionEvent(const QString &, const QVariant &data)
{
    const auto attached = data.value<std::shared_ptr<CallBackVo>>();
    const VelquorModel *model = VelquorModel::getInstance();
    ViewNavigator *navigator = model->currentView();
    const auto &user = model->logedInUserInfo();
    if (!attached || !navigator || !user)
        return;
    // My Callbacks already on top is handed the call in place (and keeps it, as a pushed one
    // would, for when it is built again): a second one pushed over it would bring the same
    // list back on the way back.
    const auto show = [navigator](const std::shared_ptr<CallBackVo> &callback) {
        const QVariant data = callback ? QVariant::fromValue(callback) : QVariant();
        View *top = navigator->activeView();
        if (top && top->metaObject()->className() == QLatin1String("CallBackView")) {
            top->setData(data);
            return;
        }
        navigator->pushRegisteredView(
            QStringLiteral("CallBackView"), data, VelquorUtility::getSlideViewTransition());
    };
    // The list is the signed-in user's, as last loaded: what it holds of the callback now is
    // what is shown, not what the reminder was raised with.
    if (const auto current = listed(model->allmyCallBacks(), attached->callBackID())) {
        show(CallBackVo::copyOf(*current));
        return;
    }
    // A reminder outlives the sign-in that raised it: another user's call shows nothing of it.
    if (attached->assignedTo() != user->userID())
        return;
    // The user's own call, gone from the list (answered, handed on, deleted) or not loaded in
    // this sign-in yet: the list as it stands, loaded anew, rather than a call no longer theirs.
    show(nullptr);
}

void CallBackReminders::onNotificationStatusEvent(const QString &, const QString &) { }
