#pragma once

#include "toolkit/LocalNotification.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>

class QDBusMessage;

// Local notifications through the freedesktop notification service
// (org.freedesktop.Notifications on the session bus). Every notification is raised
// under a text code; several may be shown under the same code. When the user opens one,
// notificationAction() brings back its code and attached data.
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
    // The service answers later; until then the notification counts as shown.
    bool notify(const QString &code, const LocalNotification &notification);

    // Removes every notification raised under `code`, also those the service has not
    // confirmed yet.
    void cancel(const QString &code);

    // Notifications raised under `code` that are still shown.
    int shownCount(const QString &code) const;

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

    struct Shown
    {
        QString code;
        QVariant data;
        bool cancelOnSelect = true;
    };
    // Sends a Notify call and keeps what it raised once the service has named it; one
    // already cancelled is closed then instead.
    void send(const Shown &shown, const QDBusMessage &call, bool cancelled);

    mutable QDBusConnection m_bus;
    mutable bool m_sessionBus = false; // m_bus is still to be the session bus
    bool m_subscribed = false;
    QHash<uint, Shown> m_shown;
    QHash<QString, int> m_pending; // sent, no id yet
};
