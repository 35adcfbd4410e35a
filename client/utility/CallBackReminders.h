#pragma once

#include "toolkit/LocalNotification.h"

#include "model/VelquorModel.h"

#include <QList>
#include <QString>

#include <memory>

class CallBackVo;
class QTimer;
class QVariant;

// Keeps the signed-in user's callbacks fresh and reminds of calls that are due: a
// repeating timer, started at sign-in and stopped at sign-out, asks for them again every
// period; after each load, one local notification for every callback due less than 15
// minutes before or after now, in the place of the one raised for that callback before, and
// none left for a callback that has gone from the list; opening one brings the user to that
// callback.
// A timer counts only the time the program ran: while the device sleeps it stands still, and
// a clock stepped (network time after a wake, the user) moves every due time against it. So
// the wall clock is watched too: when it has moved a minute or more away from what the timer
// counted, the callbacks are asked for at once and the timer starts its period again.
class CallBackReminders
{
public:
    // The refresh period: 10 minutes.
    static constexpr int REFRESH_MS = 600000;
    // How often the wall clock is compared with the timer, and how far apart they may be.
    static constexpr int CLOCK_LOOK_MS = 60000;
    static constexpr qint64 CLOCK_TOLERANCE_MS = 60000;
    // Creates the repeating timer and starts it, with the watch on the wall clock; its first
    // tick comes one period later. A timer left from an earlier sign-in is stopped first, so
    // one runs at most. Reminders left from another user's sign-in are withdrawn: they name
    // that user's customers.
    static void start();
    // One tick: asks for the signed-in user's callbacks again.
    static void refresh();
    // Stops the timer and the watch and detaches their ticks.
    static void stop();
    // The running timer; nullptr while signed out.
    static QTimer *timer();
    // The timer of the look at the wall clock; nullptr while signed out.
    static QTimer *clockLook();

    static inline const QString NOTIFICATION_CODE = QStringLiteral("MY_CUSTOM_NOTIFICATION");
    static constexpr qint64 WINDOW_MS = 900000;

    struct Reminder
    {
        std::shared_ptr<CallBackVo> callback;
        QString body;
    };
    // The reminders `callbacks` call for at `now`, in list order: those due strictly less
    // than 15 minutes before or after it (none without a due time), each with its body.
    // Contacts are found through one index over `contacts`, not a scan per callback.
    static QList<Reminder> remindersDue(
        const CallBackVoList *callbacks, const EmployeeVoList *contacts, const QDateTime &now);
    // After a load: withdraws the reminders of callbacks no longer in allmyCallBacks, then
    // raises remindersDue of it now, each in the place of the reminder shown for the same
    // callback; nothing without a notification service.
    static void createCallBackNotifications();
    // "your call to NAME is due at H:M today.", "Customer" for a contact not in the list.
    // Near midnight the window reaches into another day: a call due on the day after `now`
    // ends "tomorrow.", one overdue since the day before "yesterday.".
    static QString reminderBody(const CallBackVo &callback, const QString &contactName, const QDateTime &now);
    // A reminder with the fixed settings, the callback as its data and its identifier as the tag.
    static LocalNotification createNotification(const QString &title, const QString &body,
        const QString &ticker, const std::shared_ptr<CallBackVo> &callback);

    // The user opened a reminder: the callback's screen on a full copy of the callback as the
    // signed-in user's list holds it now. One whose callback has left the list opens the
    // screen without a chosen callback, which loads the list anew; one of another user's call
    // opens nothing. With that screen already on top, it chooses the callback there (or
    // reloads it) rather than open a second one over it.
    static void onNotificationActionEvent(const QString &code, const QVariant &data);
    // Status reports change nothing.
    static void onNotificationStatusEvent(const QString &code, const QString &status);

    CallBackReminders() = delete;
};
