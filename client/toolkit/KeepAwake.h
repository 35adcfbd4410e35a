#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <QString>

class QDBusPendingCallWatcher;

// Keeps the screen from dimming and locking while the program runs, through the
// freedesktop screen saver service (org.freedesktop.ScreenSaver) when it exists.
class KeepAwake : public QObject
{
    Q_OBJECT

public:
    static inline const QString serviceName = QStringLiteral("org.freedesktop.ScreenSaver");
    static inline const QString objectPath = QStringLiteral("/org/freedesktop/ScreenSaver");

    explicit KeepAwake(QObject *parent = nullptr);
    explicit KeepAwake(const QDBusConnection &bus, QObject *parent = nullptr);
    ~KeepAwake() override;

    // Asks the service to stay awake; false when there is no such service.
    bool inhibit(const QString &reason);
    // Lets the screen sleep again.
    void release();

    // Whether the service has granted the request.
    bool isActive() const { return m_cookie != 0; }

Q_SIGNALS:
    void activeChanged(bool active);

private:
    QDBusConnection m_bus;
    QPointer<QDBusPendingCallWatcher> m_request; // Inhibit sent, no answer yet
    uint m_cookie = 0;
    bool m_released = false;
};
