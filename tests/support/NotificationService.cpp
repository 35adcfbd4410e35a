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
    Q_EMIT NotificationClosed(id, reason);
}

uint NotificationService::Notify(const QString &appName, uint, const QString &icon, const QString &summary,
    const QString &body, const QStringList &actions, const QVariantMap &hints, int timeout)
{
    const uint id = nextId++;
    calls.append({id, appName, icon, summary, body, actions, hints, timeout});
    return id;
}

void NotificationService::CloseNotification(uint id)
{
    closed << id;
}

QStringList NotificationService::GetCapabilities()
{
    return capabilities;
}
