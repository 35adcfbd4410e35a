#pragma once

#include "toolkit/LocalNotification.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>

#include <memory>
#include <optional>

// Local notifications through the freedesktop notification service
// (org.freedesktop.Notifications on the session bus). Every notification is raised
// under a text code; several may be shown under the same code, and one with a tag replaces
// the one of its code and tag still shown. When the user opens one, notificationAction()
// brings back its code and attached data.
class LocalNotificationManager : public QObject
{
    Q_OBJECT

public:
    static inline const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");

    explicit LocalNotificationManager(QObject *parent = nullptr);
    // For tests and other buses.
    explicit LocalNotificationManager(const QDBusConnection &bus, QObject *parent = nullptr);

    // Whether the device can show notifications: the service is on the bus now.
    bool isSupported() const;

    // Raises a notification; false when the service is missing (nothing is shown then).
    // The service answers later; until then the notification counts as shown. One with the
    // tag of a notification of `code` still shown replaces it in place, quietly under a code
    // that alerts once; asked for before the service has named the earlier one, it goes out
    // as soon as the service has (a newer one asked for meanwhile goes instead).
    bool notify(const QString &code, const LocalNotification &notification);

    // Removes every notification raised under `code`, also those the service has not
    // confirmed yet.
    void cancel(const QString &code);
    // Removes the notification of `code` with `tag`, also one not confirmed yet.
    void cancel(const QString &code, const QString &tag);

    // Notifications raised under `code` that are still shown.
    int shownCount(const QString &code) const;
    // The tags of the notifications raised under `code` that are still shown.
    QStringList shownTags(const QString &code) const;

Q_SIGNALS:
    // The user opened a notification.
    void notificationAction(const QString &code, const QVariant &data);
    // A notification went away: "expired", "dismissed", "closed" or "undefined".
    void notificationStatus(const QString &code, const QString &status);

private Q_SLOTS:
    void onActionInvoked(uint id, const QString &actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    void close(uint id);
    // The bus, connected on first use: the session bus is only reached when a notification
    // is asked about or raised, not while the program starts.
    QDBusConnection &bus() const;
    // Listens for the service's answers to what the user does; before the first notification
    // there is nothing to listen for.
    void subscribe();

    // One place in the service's list: what was raised there last.
    struct Shown
    {
        QString code;
        QString tag;
        QVariant data;
        bool cancelOnSelect = true;
        uint id = 0; // the service's name for it; 0 until the service has given one
        bool sending = false; // a Notify for it is under way
        bool withdrawn = false; // cancelled while under way: closed as soon as it is named
        std::optional<QDBusMessage> next; // a replacement asked for while one is under way
    };
    using Place = std::shared_ptr<Shown>;
    // Sends a Notify call for `place`, replacing what the service shows there, if anything.
    void send(const Place &place, const QDBusMessage &call);
    void sent(const Place &place, uint id, bool shown);
    void withdraw(const Place &place);
    Place find(const QString &code, const QString &tag) const;
    Place find(uint id) const;

    mutable QDBusConnection m_bus;
    mutable bool m_sessionBus = false; // m_bus is still to be the session bus
    bool m_subscribed = false;
    // A few dozen at most: a notification list longer than that is read by nobody.
    QList<Place> m_shown;
};
