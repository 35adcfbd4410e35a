#include "toolkit/KeepAwake.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {
const QString interfaceName = QStringLiteral("org.freedesktop.ScreenSaver");
}

KeepAwake::KeepAwake(QObject *parent) : KeepAwake(QDBusConnection::sessionBus(), parent) { }

KeepAwake::KeepAwake(const QDBusConnection &bus, QObject *parent) : QObject(parent), m_bus(bus) { }

KeepAwake::~KeepAwake()
{
    release();
}

bool KeepAwake::inhibit(const QString &reason)
{
    if (!m_bus.isConnected() || !m_bus.interface() || !m_bus.interface()->isServiceRegistered(serviceName))
        return false;
    if (isActive())
        return true;
    m_released = false;
    QDBusMessage call
        = QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName, QStringLiteral("Inhibit"));
    call << QCoreApplication::applicationName() << reason;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError() || reply.value() == 0)
            return;
        m_cookie = reply.value();
        if (m_released) // released before the answer came
            release();
        else
            Q_EMIT activeChanged(true);
    });
    return true;
}

void KeepAwake::release()
{
    m_released = true;
    if (!m_cookie)
        return;
    m_bus.asyncCall(
        QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName, QStringLiteral("UnInhibit"))
        << m_cookie);
    m_cookie = 0;
    Q_EMIT activeChanged(false);
}
