#include "Velquor.h"

#include "Login.h"
#include "StartOptions.h"
#include "controller/VelquorController.h"
#include "model/VelquorModel.h"
#include "resources/VelquorResources.h"
#include "services/ClientSettings.h"
#include "services/ClientSettingsCheck.h"
#include "services/VelquorServiceLocator.h"
#include "toolkit/BackKeyFilter.h"
#include "toolkit/KeepAwake.h"
#include "toolkit/LocalNotificationManager.h"
#include "toolkit/Theme.h"
#include "toolkit/ViewNavigator.h"
#include "utility/CallBackReminders.h"
#include "view/Screens.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QWidget>

namespace {
Velquor *&current()
{
    static Velquor *app = nullptr;
    return app;
}

LocalNotificationManager *&notifications()
{
    static LocalNotificationManager *manager = nullptr;
    return manager;
}
} // namespace

bool Velquor::applyArguments(const QStringList &arguments, QString *error)
{
    StartOptions options;
    return options.parse(arguments, error) && applyOptions(options, error);
}

bool Velquor::applyOptions(const StartOptions &options, QString *error)
{
    // Without --config the file already in use is checked, the default one unless a caller
    // set another; it may be missing, which keeps every default.
    const QString path
        = options.configGiven ? QFileInfo(options.configPath).absoluteFilePath() : ClientSettings::path();
    // A mistyped path or key would otherwise run silently against the default server.
    if (const QString problem = ClientSettingsCheck::problem(path, options.configGiven); !problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    if (options.configGiven)
        ClientSettings::setPath(path);
    return true;
}

Velquor::Velquor(QObject *parent) : QObject(parent), m_state(QStringLiteral("landscape"))
{
    current() = this;

    VelquorResources::ensureLoaded();
    Screens::registerAll();
    // The toolkit's touch sheet (finger-sized check boxes, date spinner and sliders) under the
    // program's own, which wins where both speak.
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance()))
        Theme::apply(*application, VelquorResources::styleSheet());

    m_window = new QWidget;
    m_window->setObjectName(QStringLiteral("velquorWindow"));
    m_window->setWindowTitle(QStringLiteral("Velquor"));
    m_window->setAttribute(Qt::WA_StyledBackground);
    m_window->resize(landscapeWidth, landscapeHeight);
    m_window->installEventFilter(this);
    auto *layout = new QVBoxLayout(m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    m_navigator = new ViewNavigator(m_window);
    m_navigator->setObjectName(QStringLiteral("viewNavigator"));
    layout->addWidget(m_navigator);

    createServices();
    preinitialize();
    creationComplete();
    m_navigator->pushView<Login>();
}

Velquor::~Velquor()
{
    if (VelquorModel::getInstance()->currentView() == m_navigator)
        VelquorModel::getInstance()->setCurrentView(nullptr);
    delete m_window;
    if (current() == this)
        current() = nullptr;
}

Velquor *Velquor::instance()
{
    return current();
}

LocalNotificationManager *Velquor::notificationManager()
{
    return notifications();
}

void Velquor::setNotificationManager(LocalNotificationManager *manager)
{
    notifications() = manager;
}

void Velquor::show()
{
    m_window->show();
}

QStringList Velquor::states()
{
    return {QStringLiteral("landscape"), QStringLiteral("portrait")};
}

void Velquor::setCurrentState(const QString &state)
{
    if (state == m_state || !states().contains(state))
        return;
    m_state = state;
    Q_EMIT currentStateChanged(m_state);
}

void Velquor::requestLandscape()
{
    // On a desktop the "device" is the window: turn it by swapping its sides.
    const QSize size = m_window->size();
    if (size.height() > size.width())
        m_window->resize(size.height(), size.width());
    setCurrentState(QStringLiteral("landscape"));
}

bool Velquor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize) {
        const QSize size = static_cast<QResizeEvent *>(event)->size();
        setCurrentState(
            size.height() > size.width() ? QStringLiteral("portrait") : QStringLiteral("landscape"));
    }
    // The screen is kept awake from the first frame on: reaching the session bus takes round
    // trips the sign-in screen need not wait for, and until a frame is up there is nothing
    // on the display to keep. Queued, so the frame being painted finishes first.
    if (watched == m_window && event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        QMetaObject::invokeMethod(this, &Velquor::keepDisplayAwake, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void Velquor::keepDisplayAwake()
{
    // Without a screen-saver service there is nothing to keep awake; the program runs on.
    m_keepAwake = new KeepAwake(this);
    m_keepAwake->inhibit(QStringLiteral("Velquor is running"));
}

void Velquor::createServices()
{
    // The event-to-command table and the registry of server operations exist before any
    // screen; the registry reads the settings applied above (again, if it already existed).
    VelquorController::getInstance();
    VelquorServiceLocator::load();
}

bool Velquor::preinitialize()
{
    // The manager lives as long as the program: reminders may outlive one window.
    if (!notifications()) {
        notifications() = new LocalNotificationManager(qApp);
        // An opened reminder brings the user to its callback.
        connect(notifications(), &LocalNotificationManager::notificationAction, qApp,
            &CallBackReminders::onNotificationActionEvent);
        connect(notifications(), &LocalNotificationManager::notificationStatus, qApp,
            &CallBackReminders::onNotificationStatusEvent);
    }
    // Single touch points: screens see touch begin and end.
    m_window->setAttribute(Qt::WA_AcceptTouchEvents);
    QApplication::setAttribute(Qt::AA_SynthesizeMouseForUnhandledTouchEvents, true);
    // The device's back key never pops a screen or leaves the program.
    m_backKeyFilter = new BackKeyFilter(this);
    qApp->installEventFilter(m_backKeyFilter);
    return true;
}

void Velquor::creationComplete()
{
    VelquorModel::getInstance()->setCurrentView(m_navigator);
}
