/*
 * Asks the desktop's screen saver service over D-Bus to hold off, and later withdraws the request.
 * The calls do not wait: inhibit() sends the request, and the answer brings a cookie that
 * release() must hand back. Between the two, m_request marks a request under way and m_released
 * records that it is no longer wanted.
 */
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
    if (!m_request)
        return;
    // Asked but not yet answered: hand the grant back as soon as it comes, or the screen
    // would stay awake after us.
    QDBusPendingCallWatcher *request = m_request;
    // The usual handler must not run on a destroyed object, and without a parent the watcher
    // outlives this one. The new handler therefore uses only its own copy of the bus and the
    // watcher.
    request->disconnect(this);
    request->setParent(nullptr);
    connect(request, &QDBusPendingCallWatcher::finished, request, [bus = m_bus, request] {
        request->deleteLater();
        const QDBusPendingReply<uint> reply = *request;
        if (reply.isError() || reply.value() == 0)
            return;
        bus.asyncCall(QDBusMessage::createMethodCall(
                          serviceName, objectPath, interfaceName, QStringLiteral("UnInhibit"))
            << reply.value());
    });
}

// True means asked for or already held, not granted; activeChanged(true) reports the grant.
bool KeepAwake::inhibit(const QString &reason)
{
    if (!m_bus.isConnected() || !m_bus.interface() || !m_bus.interface()->isServiceRegistered(serviceName))
        return false;
    // Cancels a release made while the answer is pending: inhibit, release, inhibit sends a single
    // request and keeps its grant.
    m_released = false;
    if (isActive() || m_request) // held, or asked for already
        return true;
    QDBusMessage call
        = QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName, QStringLiteral("Inhibit"));
    call << QCoreApplication::applicationName() << reason;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    m_request = watcher;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        m_request = nullptr;
        const QDBusPendingReply<uint> reply = *watcher;
        // Zero counts as no grant, because a zero m_cookie means that nothing is held.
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
    // Cleared so that a second release sends nothing.
    m_cookie = 0;
    Q_EMIT activeChanged(false);
}
