#include "toolkit/LocalNotificationManager.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {
const QString interfaceName = QStringLiteral("org.freedesktop.Notifications");
const QString defaultAction = QStringLiteral("default");
// Kept on the watcher of a Notify call that the service has not answered yet.
const char *const codeProperty = "notificationCode";
const char *const cancelledProperty = "notificationCancelled";
// Where the body stands among the arguments of Notify.
constexpr int bodyArgument = 4;
} // namespace

LocalNotificationManager::LocalNotificationManager(QObject *parent)
    : QObject(parent), m_bus(QString()), m_sessionBus(true)
{ }

LocalNotificationManager::LocalNotificationManager(const QDBusConnection &bus, QObject *parent)
    : QObject(parent), m_bus(bus)
{ }

QDBusConnection &LocalNotificationManager::bus() const
{
    if (m_sessionBus) {
        m_sessionBus = false;
        m_bus = QDBusConnection::sessionBus();
    }
    return m_bus;
}

void LocalNotificationManager::subscribe()
{
    if (m_subscribed || !bus().isConnected())
        return;
    m_subscribed = true;
    // Subscribed before the first Notify goes out on the same connection, so no answer to
    // it can come before.
    m_bus.connect(serviceName, objectPath, interfaceName, QStringLiteral("ActionInvoked"), this,
        SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(serviceName, objectPath, interfaceName, QStringLiteral("NotificationClosed"), this,
        SLOT(onNotificationClosed(uint, uint)));
}

bool LocalNotificationManager::isSupported() const
{
    QDBusConnection &connection = bus();
    return connection.isConnected() && connection.interface()
        && connection.interface()->isServiceRegistered(serviceName);
}

int LocalNotificationManager::shownCount(const QString &code) const
{
    int count = m_pending.value(code);
    for (const Shown &shown : m_shown) {
        if (shown.code == code)
            ++count;
    }
    return count;
}

bool LocalNotificationManager::notify(const QString &code, const LocalNotification &n)
{
    if (!isSupported())
        return false;

    // Later notifications under a code that alerts once come in quietly.
    const bool alert = n.alertPolicy == LocalNotification::AlertEachTime || shownCount(code) == 0;

    QVariantMap hints;
    hints.insert(
        QStringLiteral("urgency"), QVariant::fromValue<uchar>(n.repeatAlertUntilAcknowledged ? 2 : 1));
    if (n.ongoing)
        hints.insert(QStringLiteral("resident"), true);
    if (alert && n.playSound)
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    else
        hints.insert(QStringLiteral("suppress-sound"), true);
    hints.insert(QStringLiteral("x-vibrate"), alert && n.vibrate);
    if (!n.tickerText.isEmpty())
        hints.insert(QStringLiteral("x-ticker-text"), n.tickerText);
    if (n.numberAnnotation > 0)
        hints.insert(QStringLiteral("x-number"), n.numberAnnotation);
    hints.insert(QStringLiteral("x-code"), code);

    QStringList actions;
    if (n.hasAction)
        actions << defaultAction << n.actionLabel;

    QDBusMessage call
        = QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName, QStringLiteral("Notify"));
    call << QCoreApplication::applicationName() << uint(0) << n.iconKind << n.title << n.body << actions
         << hints << int(n.ongoing || n.repeatAlertUntilAcknowledged ? 0 : -1);

    subscribe();
    // Asynchronous: the service may live on this very thread (it does in tests).
    ++m_pending[code];
    const Shown shown{code, n.data, n.cancelOnSelect};
    // The body is plain text. A service that reads bodies as markup would take a "&" or a "<"
    // in a name for markup and show something else, so it gets the text escaped; whether it
    // does is asked each time, as the service may have been replaced since the last one.
    auto *asking
        = new QDBusPendingCallWatcher(m_bus.asyncCall(QDBusMessage::createMethodCall(serviceName, objectPath,
                                          interfaceName, QStringLiteral("GetCapabilities"))),
            this);
    asking->setProperty(codeProperty, code);
    connect(asking, &QDBusPendingCallWatcher::finished, this, [this, asking, shown, call, body = n.body] {
        asking->deleteLater();
        const QDBusPendingReply<QStringList> capabilities = *asking;
        QDBusMessage escaped = call;
        if (!capabilities.isError() && capabilities.value().contains(QStringLiteral("body-markup"))) {
            QList<QVariant> arguments = call.arguments();
            arguments[bodyArgument] = body.toHtmlEscaped();
            escaped.setArguments(arguments);
        }
        // Cancelled while asking: raised all the same and closed as soon as the service names
        // it, like one cancelled before the service has answered.
        send(shown, escaped, asking->property(cancelledProperty).toBool());
    });
    return true;
}

void LocalNotificationManager::send(const Shown &shown, const QDBusMessage &call, bool cancelled)
{
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    watcher->setProperty(codeProperty, shown.code);
    watcher->setProperty(cancelledProperty, cancelled);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, shown] {
        watcher->deleteLater();
        const bool cancelled = watcher->property(cancelledProperty).toBool();
        if (!cancelled && --m_pending[shown.code] <= 0)
            m_pending.remove(shown.code);
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError()) {
            qWarning("Notification not shown: %s", qPrintable(reply.error().message()));
            return;
        }
        if (cancelled) {
            close(reply.value());
            return;
        }
        m_shown.insert(reply.value(), shown);
    });
}

void LocalNotificationManager::close(uint id)
{
    m_bus.asyncCall(QDBusMessage::createMethodCall(
                        serviceName, objectPath, interfaceName, QStringLiteral("CloseNotification"))
        << id);
}

void LocalNotificationManager::cancel(const QString &code)
{
    // Raised but not yet answered: closed as soon as the service names them.
    const auto pending = findChildren<QDBusPendingCallWatcher *>(Qt::FindDirectChildrenOnly);
    for (QDBusPendingCallWatcher *watcher : pending) {
        if (watcher->property(codeProperty).toString() == code)
            watcher->setProperty(cancelledProperty, true);
    }
    m_pending.remove(code);
    for (auto it = m_shown.begin(); it != m_shown.end();) {
        if (it->code == code) {
            close(it.key());
            it = m_shown.erase(it);
        } else {
            ++it;
        }
    }
}

void LocalNotificationManager::onActionInvoked(uint id, const QString &actionKey)
{
    const auto it = m_shown.constFind(id);
    if (it == m_shown.cend() || actionKey != defaultAction)
        return;
    const Shown shown = *it;
    if (shown.cancelOnSelect) {
        m_shown.remove(id);
        close(id);
    }
    Q_EMIT notificationAction(shown.code, shown.data);
}

void LocalNotificationManager::onNotificationClosed(uint id, uint reason)
{
    const auto it = m_shown.constFind(id);
    if (it == m_shown.cend())
        return;
    const QString code = it->code;
    m_shown.erase(it);
    static const QStringList reasons{QStringLiteral("undefined"), QStringLiteral("expired"),
        QStringLiteral("dismissed"), QStringLiteral("closed")};
    Q_EMIT notificationStatus(code, reason < uint(reasons.size()) ? reasons.at(reason) : reasons.first());
}
