#pragma once

#include "toolkit/LocalNotification.h"

#include <QString>

#include <memory>

class CallBackVo;
class QVariant;

// Reminders of calls that are due: after each load of the signed-in user's callbacks, one
// local notification for every callback due less than 15 minutes before or after now;
// opening one brings the user to that callback.
class CallBackReminders
{
public:
    static inline const QString NOTIFICATION_CODE = QStringLiteral("MY_CUSTOM_NOTIFICATION");
    static constexpr qint64 WINDOW_MS = 900000;
    static inline const QString TITLE = QStringLiteral("Velquor- Call Back Alert");
    static inline const QString TICKER = QStringLiteral("Orvendal- Velquor");

    // Walks allmyCallBacks in order; nothing without a notification service.
    static void createCallBackNotifications();
    // "your call to NAME is due at H:M today.", "Customer" for a contact not in the list.
    static QString reminderBody(const CallBackVo &callback, const QString &contactName);
    // A reminder with the fixed settings and the callback as its data.
    static LocalNotification createNotification(const QString &title, const QString &body,
        const QString &ticker, const std::shared_ptr<CallBackVo> &callback);

    // The user opened a reminder: the callback's screen on a full copy of the callback.
    static void onNotificationActionEvent(const QString &code, const QVariant &data);
    // Status reports change nothing.
    static void onNotificationStatusEvent(const QString &code, const QString &status);

    CallBackReminders() = delete;
};
