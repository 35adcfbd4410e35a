#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class KeepAwake;
class StartOptions;
class LocalNotificationManager;
class ViewNavigator;

// The application object: applies the settings, creates the event-to-command table and
// the registry of server operations before any screen exists, sets up the device
// (notifications, keep-awake, touch input, back key), hands the one view stack to the
// model and shows the login screen on it.
class Velquor : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString currentState READ currentState WRITE setCurrentState NOTIFY currentStateChanged)

public:
    // The window's size in the landscape state; portrait swaps the two.
    static constexpr int landscapeWidth = 1280;
    static constexpr int landscapeHeight = 800;
    static constexpr int authoringDensity = 160;

    // Reads the program's own options ("--config FILE") into the client settings.
    // Returns false, with a reason in `error`, for an option it cannot use or a settings file
    // (the one named, or the default one where it exists) that cannot be used.
    static bool applyArguments(const QStringList &arguments, QString *error = nullptr);
    static bool applyOptions(const StartOptions &options, QString *error = nullptr);

    explicit Velquor(QObject *parent = nullptr);
    ~Velquor() override;

    // The one application object while it exists.
    static Velquor *instance();

    // The local-notification manager the callback reminders use; nullptr until start-up
    // has created it.
    static LocalNotificationManager *notificationManager();
    // Puts another manager in its place (one on another bus, none); the caller keeps it.
    static void setNotificationManager(LocalNotificationManager *manager);

    QWidget *window() const { return m_window; }
    ViewNavigator *navigator() const { return m_navigator; }
    void show();

    // "landscape" (initial) or "portrait"; the two carry no differences in layout.
    static QStringList states();
    QString currentState() const { return m_state; }
    void setCurrentState(const QString &state);
    // Asks the device to turn the display to landscape.
    void requestLandscape();

Q_SIGNALS:
    void currentStateChanged(const QString &state);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createServices();
    bool preinitialize();
    void creationComplete();
    void keepDisplayAwake();

    QPointer<QWidget> m_window;
    KeepAwake *m_keepAwake = nullptr;
    bool m_painted = false;
    QObject *m_backKeyFilter = nullptr;
    ViewNavigator *m_navigator = nullptr;
    QString m_state;
};
