#pragma once

// The desktop's notification service, stood in for on the session bus, for the tests that
// raise and open reminders.

#include "Velquor.h"
#include "support/NotificationService.h"
#include "toolkit/LocalNotificationManager.h"
#include "utility/CallBackReminders.h"

#include <memory>

// The stand-in, started, with no reminder of the app's shown, so the first one raised alerts;
// none when the bus is missing or the name is taken.
inline std::unique_ptr<NotificationService> startReminderService()
{
    auto service = std::make_unique<NotificationService>();
    if (!service->start())
        return nullptr;
    Velquor::notificationManager()->cancel(CallBackReminders::NOTIFICATION_CODE);
    return service;
}
