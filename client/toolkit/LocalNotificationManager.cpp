#include "toolkit/LocalNotificationManager.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {
const QString interfaceName = QStringLiteral("org.freedesktop.Notifications");
const QString defaultAction = QStringLiteral("default");
// Where the id to replace and the body stand among the arguments of Notify.
constexpr int replacesArgument = 1;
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
    int count = 0;
    for (const Place &place : m_shown) {
        if (place->code == code && !place->withdrawn)
            ++count;
    }
    return count;
}

QStringList LocalNotificationManager::shownTags(const QString &code) const
{
    QStringList tags;
    for (const Place &place : m_shown) {
        if (place->code == code && !place->withdrawn && !place->tag.isEmpty())
            tags << place->tag;
    }
    return tags;
}

LocalNotificationManager::Place LocalNotificationManager::find(const QString &code, const QString &tag) const
{
    for (const Place &place : m_shown) {
        if (place->code == code && place->tag == tag && !place->withdrawn)
            return place;
    }
    return nullptr;
}

LocalNotificationManager::Place LocalNotificationManager::find(uint id) const
{
    for (const Place &place : m_shown) {
        if (id != 0 && place->id == id && !place->withdrawn)
            return place;
    }
    return nullptr;
}

bool LocalNotificationManager::notify(const QString &code, const LocalNotification &n)
{
    if (!isSupported())
        return false;

    // Later notifications under a code that alerts once come in quietly; so does one that
    // takes the place of an earlier one, which counts as still shown.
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
    Place place = n.tag.isEmpty() ? nullptr : find(code, n.tag);
    if (!place) {
        place = std::make_shared<Shown>();
        place->code = code;
        place->tag = n.tag;
        m_shown.append(place);
    }
    // The newest data, also for the earlier notification opened before its replacement shows.
    place->data = n.data;
    place->cancelOnSelect = n.cancelOnSelect;
    // One call at a time per place: a second one sent before the service has named the
    // first would not know what to replace and would stand beside it.
    if (place->sending)
        place->next = call;
    else
        send(place, call);
    return true;
}

void LocalNotificationManager::send(const Place &place, const QDBusMessage &call)
{
    place->sending = true;
    // Asynchronous: the service may live on this very thread (it does in tests).
    // The body is plain text. A service that reads bodies as markup would take a "&" or a "<"
    // in a name for markup and show something else, so it gets the text escaped; whether it
    // does is asked each time, as the service may have been replaced since the last one.
    auto *asking
        = new QDBusPendingCallWatcher(m_bus.asyncCall(QDBusMessage::createMethodCall(serviceName, objectPath,
                                          interfaceName, QStringLiteral("GetCapabilities"))),
            this);
    connect(asking, &QDBusPendingCallWatcher::finished, this, [this, asking, place, call] {
        asking->deleteLater();
        const QDBusPendingReply<QStringList> capabilities = *asking;
        QList<QVariant> arguments = call.arguments();
        arguments[replacesArgument] = QVariant::fromValue(place->id);
        if (!capabilities.isError() && capabilities.value().contains(QStringLiteral("body-markup")))
            arguments[bodyArgument] = arguments.at(bodyArgument).toString().toHtmlEscaped();
        QDBusMessage message = call;
        message.setArguments(arguments);
        // Withdrawn while asking: raised all the same and closed as soon as the service names
        // it, like one withdrawn before the service has answered.
        auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, place] {
            watcher->deleteLater();
            const QDBusPendingReply<uint> reply = *watcher;
            if (reply.isError())
                qWarning("Notification not shown: %s", qPrintable(reply.error().message()));
            sent(place, reply.isError() ? 0 : reply.value(), !reply.isError());
        });
    });
}

void LocalNotificationManager::sent(const Place &place, uint id, bool shown)
{
    place->sending = false;
    if (shown) {
        // A service that does not replace in place names a new one: the earlier one goes, so
        // that one place never shows two.
        if (place->id != 0 && place->id != id)
            close(place->id);
        place->id = id;
    }
    if (place->withdrawn) {
        if (place->id != 0)
            close(place->id);
        m_shown.removeOne(place);
    } else if (place->next) {
        const QDBusMessage next = *place->next;
        place->next.reset();
        send(place, next);
    } else if (place->id == 0) {
        m_shown.removeOne(place); // never shown
    }
}

void LocalNotificationManager::withdraw(const Place &place)
{
    place->next.reset();
    if (place->sending) {
        place->withdrawn = true;
        return;
    }
    close(place->id);
    m_shown.removeOne(place);
}

void LocalNotificationManager::close(uint id)
{
    m_bus.asyncCall(QDBusMessage::createMethodCall(
                        serviceName, objectPath, interfaceName, QStringLiteral("CloseNotification"))
        << id);
}

void LocalNotificationManager::cancel(const QString &code)
{
    const QList<Place> places = m_shown;
    for (const Place &place : places) {
        if (place->code == code && !place->withdrawn)
            withdraw(place);
    }
}

void LocalNotificationManager::cancel(const QString &code, const QString &tag)
{
    if (const Place place = find(code, tag))
        withdraw(place);
}

void LocalNotificationManager::onActionInvoked(uint id, const QString &actionKey)
{
    const Place place = find(id);
    if (!place || actionKey != defaultAction)
        return;
    const QString code = place->code;
    const QVariant data = place->data;
    if (place->cancelOnSelect)
        withdraw(place);
    Q_EMIT notificationAction(code, data);
}

void LocalNotificationManager::onNotificationClosed(uint id, uint reason)
{
    const Place place = find(id);
    if (!place)
        return;
    // Gone from the list: a replacement still under way comes in as a new notification.
    place->id = 0;
    if (!place->sending)
        m_shown.removeOne(place);
    static const QStringList reasons{QStringLiteral("undefined"), QStringLiteral("expired"),
        QStringLiteral("dismissed"), QStringLiteral("closed")};
    Q_EMIT notificationStatus(
        place->code, reason < uint(reasons.size()) ? reasons.at(reason) : reasons.first());
}
