/*
 * Answers the desktop's D-Bus notification calls and leaves their traces in public lists for a
 * test to read. Notify adds to the calls and to the shown ids, CloseNotification and close take an
 * id out of the shown ones, and that list decides whether a later Notify reuses an id. Calls
 * arrive over the bus only between start and stop, and the destructor runs stop.
 */
#include "NotificationService.h"

namespace {
const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
} // namespace

NotificationService::NotificationService()
    : m_bus(
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("testNotificationService")))
{ }

NotificationService::~NotificationService()
{
    stop();
}

bool NotificationService::start()
{
    if (!m_bus.isConnected())
        return false;
    // The object is registered before the name, so a client that sees the name appear finds the
    // object already there.
    m_started = m_bus.registerObject(
                    objectPath, this, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals)
        && m_bus.registerService(serviceName);
    return m_started;
}

void NotificationService::stop()
{
    if (!m_started)
        return;
    m_bus.unregisterObject(objectPath);
    m_bus.unregisterService(serviceName);
    m_started = false;
}

void NotificationService::invoke(uint id, const QString &actionKey)
{
    Q_EMIT ActionInvoked(id, actionKey);
}

void NotificationService::close(uint id, uint reason)
{
    shown.removeAll(id);
    Q_EMIT NotificationClosed(id, reason);
}

QString NotificationService::bodyOf(uint id) const
{
    // Searched from the newest call, since a replacement adds another call under the same id.
    for (auto call = calls.crbegin(); call != calls.crend(); ++call) {
        if (call->id == id)
            return call->body;
    }
    return {};
}

uint NotificationService::Notify(const QString &appName, uint replacesId, const QString &icon,
    const QString &summary, const QString &body, const QStringList &actions, const QVariantMap &hints,
    int timeout)
{
    // One no longer shown is not replaced: the new one comes as a new notification.
    const bool replaces = replacesId != 0 && shown.contains(replacesId);
    // With nextId at 7, a first call gets 7; a second one replacing 7 keeps 7 while that is shown,
    // and gets 8 once it was closed.
    const uint id = replaces ? replacesId : nextId++;
    if (!replaces)
        shown << id;
    calls.append({id, replacesId, appName, icon, summary, body, actions, hints, timeout});
    return id;
}

void NotificationService::CloseNotification(uint id)
{
    closed << id;
    shown.removeAll(id);
}

QStringList NotificationService::GetCapabilities()
{
    return capabilities;
}
