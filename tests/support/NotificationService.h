#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// A desktop notification service of the tests' own: it takes the bus name
// org.freedesktop.Notifications on a connection of its own to the session bus, records
// every notification it is sent and can play the user opening or dismissing one. Like a
// desktop's, it shows a replacement in the place (and under the id) of the notification it
// replaces while that one is shown.
class NotificationService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Call
    {
        uint id = 0;
        uint replacesId = 0;
        QString appName, icon, summary, body;
        QStringList actions;
        QVariantMap hints;
        int timeout = 0;
    };
    QList<Call> calls;
    QList<uint> closed;
    // What the notification list holds: the ids not closed, in the order they came.
    QList<uint> shown;
    uint nextId = 7;
    // What GetCapabilities answers.
    QStringList capabilities{QStringLiteral("actions"), QStringLiteral("body")};

    NotificationService();
    ~NotificationService() override;

    // Takes the bus name; false when the bus is missing or the name is taken.
    bool start();
    void stop();
    bool isStarted() const { return m_started; }

    // The user opens the notification `id` (its "default" action).
    void invoke(uint id, const QString &actionKey = QStringLiteral("default"));
    // The notification goes away: 1 expired, 2 dismissed, 3 closed.
    void close(uint id, uint reason);
    // The last text shown under `id`.
    QString bodyOf(uint id) const;

public Q_SLOTS:
    uint Notify(const QString &appName, uint replacesId, const QString &icon, const QString &summary,
        const QString &body, const QStringList &actions, const QVariantMap &hints, int timeout);
    void CloseNotification(uint id);
    QStringList GetCapabilities();

Q_SIGNALS:
    void ActionInvoked(uint id, const QString &action_key);
    void NotificationClosed(uint id, uint reason);

private:
    QDBusConnection m_bus;
    bool m_started = false;
};
