#include "Velquor.h"

#include "Login.h"
#include "controller/VelquorController.h"
#include "model/VelquorModel.h"
#include "resources/VelquorResources.h"
#include "services/ClientSettings.h"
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
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        QString path;
        if (arg == QStringLiteral("--config")) {
            if (i + 1 >= arguments.size())
                return fail(QStringLiteral("--config needs the path of a settings file"));
            path = arguments.at(++i);
        } else if (arg.startsWith(QStringLiteral("--config="))) {
            path = arg.mid(9);
        } else {
            continue;
        }
        // A mistyped path would otherwise run silently against the default server.
        if (!QFileInfo(path).isFile())
            return fail(QStringLiteral("settings file not found: ") + path);
        ClientSettings::setPath(QFileInfo(path).absoluteFilePath());
    }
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
