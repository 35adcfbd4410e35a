#include "ScreenFixture.h"

#include "VelquorUtility.h"
#include "services/ClientSettings.h"
#include "toolkit/Callout.h"
#include "toolkit/DateSpinner.h"
#include "toolkit/Form.h"
#include "toolkit/FormRow.h"
#include "toolkit/KeepAwake.h"
#include "toolkit/LocalNotificationManager.h"
#include "toolkit/SlideViewTransition.h"

#include <QCheckBox>
#include <QDBusConnection>
#include <QLabel>
#include <QRadioButton>
#include <QShortcut>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// A signed-in screen to stack above the login screen.
class PlainScreen : public View
{
    Q_OBJECT
};

// The device's screen saver, on a connection of its own to the test's session bus.
class ScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    int inhibits = 0;
    int releases = 0;

public Q_SLOTS:
    // Exported to D-Bus by slot name, so the name and the argument types have to stay as the
    // screen saver interface defines them.
    uint Inhibit(const QString &, const QString &)
    {
        ++inhibits;
        // The cookie a caller hands back to end its request. UnInhibit() takes any value, so the
        // test counts calls and does not compare cookies.
        return 5;
    }
    void UnInhibit(uint) { ++releases; }
};

// Counts the back-key presses and releases that get past the application to a widget.
class BackKeyCounter : public QObject
{
public:
    int seen = 0;

protected:
    // Returns false so that the event goes on to its widget: counting must not change what is
    // observed. A full key click that gets through adds 2, one for the press and one for the
    // release.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Back)
            ++seen;
        return false;
    }
};

class ShellTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsOnTheLoginScreenInLandscape();
    void startUpSetsUpTheDevice();
    void configOption_data();
    void configOption();
    void orientationStates();
    void slideTransitionIsSharedAndResetOnEveryCall();
    void goBackPopsOneScreen();
    void logoutReturnsToLoginAndEmptiesTheUsersLists();
    void closeCallout();
    void backKeyNeverLeavesAScreen();
    void controlsAreFingerSized_data();
    void controlsAreFingerSized();
    void screensLeftInAHurryAreFreed();
};

void ShellTest::startsOnTheLoginScreenInLandscape()
{
    ScreenFixture f;
    // The model points at the navigator from start-up on; code without a navigator of its own,
    // such as a static helper, can reach the screens through it.
    QCOMPARE(VelquorModel::getInstance()->currentView(), f.navigator());
    QCOMPARE(f.navigator()->length(), 1);
    QVERIFY(qobject_cast<Login *>(f.active()));
    QCOMPARE(f.active()->title(), QStringLiteral("Velquor"));
    QCOMPARE(f.app->currentState(), QStringLiteral("landscape"));
    QCOMPARE(f.app->window()->size(), QSize(Velquor::landscapeWidth, Velquor::landscapeHeight));
    QVERIFY(f.app->window()->width() > f.app->window()->height());
}

void ShellTest::startUpSetsUpTheDevice()
{
    // Without a bus the calls to the screen saver cannot be seen, so the test is skipped and does
    // not fail.
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("no session bus: run the tests under dbus-run-session");
    QDBusConnection bus
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("deviceServices"));
    ScreenSaver saver;
    // The object comes before the service name, so that whoever sees the name also finds the
    // object. Both come before the fixture, because the request is made during start-up.
    QVERIFY(bus.registerObject(KeepAwake::objectPath, &saver, QDBusConnection::ExportAllSlots));
    QVERIFY(bus.registerService(KeepAwake::serviceName));
    {
        // Lives in a block of its own: its end destroys the program while the saver is still there
        // to count the release.
        ScreenFixture f;
        // The screen stays awake while the program runs.
        QTRY_COMPARE(saver.inhibits, 1);
        QCOMPARE(saver.releases, 0);
        // The reminders' notification manager exists from start-up on, whether or not the
        // device shows notifications.
        QVERIFY(Velquor::notificationManager());
        // Screens get touch points.
        QVERIFY(f.app->window()->testAttribute(Qt::WA_AcceptTouchEvents));
    }
    // Leaving lets the screen sleep again.
    QTRY_COMPARE(saver.releases, 1);
    // A named connection stays open until it is disconnected, so without this the service name
    // would remain taken after the saver is gone.
    bus.unregisterService(KeepAwake::serviceName);
    bus.unregisterObject(KeepAwake::objectPath);
}

void ShellTest::configOption_data()
{
    // @FILE and @DIR are placeholders, because the temporary directory exists only once the test
    // function runs. A row may be accepted without using a file, as with an option the program
    // does not take as its own.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("usesFile");

    QTest::newRow("separate value") << QStringList{QStringLiteral("velquor"), QStringLiteral("--config"),
        QStringLiteral("@FILE")} << true
                                    << true;
    QTest::newRow("joined value") << QStringList{QStringLiteral("velquor"), QStringLiteral("--config=@FILE")}
                                  << true << true;
    QTest::newRow("other options pass")
        << QStringList{QStringLiteral("velquor"), QStringLiteral("--screenshots"), QStringLiteral("x")}
        << true << false;
    QTest::newRow("value missing") << QStringList{QStringLiteral("velquor"), QStringLiteral("--config")}
                                   << false << false;
    QTest::newRow("no such file") << QStringList{QStringLiteral("velquor"), QStringLiteral("--config"),
        QStringLiteral("@DIR/missing.ini")}
                                  << false << false;
}

void ShellTest::configOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, accepted);
    QFETCH(bool, usesFile);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("client.ini"));
    {
        // The file closes at the end of this block, so its content is written out before the
        // settings read it.
        QFile ini(file);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[server]\nbaseUrl=http://127.0.0.1:4711/\n");
    }
    for (QString &arg : arguments)
        arg.replace(QStringLiteral("@FILE"), file).replace(QStringLiteral("@DIR"), dir.path());

    // An empty path brings the default back. It is noted here so that rows which set no file,
    // refused ones included, can be checked to leave it unchanged.
    ClientSettings::setPath({});
    const QString defaultPath = ClientSettings::path();
    QString error;
    QCOMPARE(Velquor::applyArguments(arguments, &error), accepted);
    // The error text and the result go together: a text exactly when the arguments are refused.
    QCOMPARE(error.isEmpty(), accepted);
    QCOMPARE(ClientSettings::path(), usesFile ? file : defaultPath);
    // The address in the file ends with a slash and the one read back does not, so this also
    // covers the trimming.
    if (usesFile)
        QCOMPARE(ClientSettings::baseUrl(), QStringLiteral("http://127.0.0.1:4711"));
    // The path is static and would otherwise point into a temporary directory that is deleted when
    // this function ends.
    ClientSettings::setPath({});
}

void ShellTest::orientationStates()
{
    ScreenFixture f;
    QSignalSpy changes(f.app.get(), &Velquor::currentStateChanged);
    f.app->window()->resize(800, 1280);
    QTRY_COMPARE(f.app->currentState(), QStringLiteral("portrait"));
    // The login screen asks for landscape on submit: the window turns back.
    f.app->requestLandscape();
    QTRY_COMPARE(f.app->currentState(), QStringLiteral("landscape"));
    // The sides are swapped: 800 x 1280 becomes 1280 x 800.
    QCOMPARE(f.app->window()->size(), QSize(1280, 800));
    // One change to portrait and one back. Sizes passed through on the way must not add signals.
    QCOMPARE(changes.count(), 2);
}

void ShellTest::slideTransitionIsSharedAndResetOnEveryCall()
{
    // Every property is then moved away from its usual value, so that the reset can be seen on
    // each of them.
    SlideViewTransition *slide = VelquorUtility::getSlideViewTransition();
    slide->setDuration(10);
    slide->setDirection(SlideViewTransition::Left);
    slide->setMode(SlideViewTransition::Cover);
    slide->setEasingCurve(QEasingCurve::Linear);
    slide->setSuspendBackgroundProcessing(false);

    // This second call does the reset, so the values are read after it. A screen that wants other
    // settings has to make them after fetching the transition, and they last until the next fetch.
    QCOMPARE(VelquorUtility::getSlideViewTransition(), slide);
    QCOMPARE(slide->duration(), 1500);
    QCOMPARE(slide->direction(), SlideViewTransition::Down);
    QCOMPARE(slide->mode(), SlideViewTransition::Push);
    QCOMPARE(slide->easingCurve().type(), QEasingCurve::OutBounce);
    QVERIFY(slide->suspendBackgroundProcessing());
}

void ShellTest::goBackPopsOneScreen()
{
    ScreenFixture f;
    // Two screens on top of the login screen make 3. Going back gives 2, then 1, and the third
    // call leaves it at 1.
    f.navigator()->pushView<PlainScreen>();
    f.navigator()->pushView<PlainScreen>();
    VelquorUtility::goBack();
    QCOMPARE(f.navigator()->length(), 2);
    VelquorUtility::goBack();
    VelquorUtility::goBack(); // the login screen stays
    QCOMPARE(f.navigator()->length(), 1);
    QVERIFY(qobject_cast<Login *>(f.active()));
}

void ShellTest::logoutReturnsToLoginAndEmptiesTheUsersLists()
{
    ScreenFixture f;
    VelquorModel *model = VelquorModel::getInstance();
    auto user = std::make_shared<UserVO>();
    user->setName(QStringLiteral("Ada"));
    model->setLogedInUserInfo(user);
    // Each list gets one record, so its size tells afterwards whether signing out emptied it (0)
    // or kept it (1).
    model->allCountriesList()->append(QStringLiteral("Norway"));
    model->allGroupCompnies()->append(std::make_shared<CompanyVo>());
    model->allGroupEmployees()->append(std::make_shared<EmployeeVo>());
    model->allGroupUsersCollection()->append(std::make_shared<UserVO>());
    model->allmyCallBacks()->append(std::make_shared<CallBackVo>());
    model->reportCallBacks()->append(std::make_shared<ReportVo>());
    model->allGroupProducts()->append(std::make_shared<ProductVo>());
    model->allCallbacksToAssign()->append(std::make_shared<CallBackVo>());
    model->homeActionCollection()->append(std::make_shared<HomeAction>());

    // Home, a list and a form above the login screen.
    for (int i = 0; i < 3; ++i)
        f.navigator()->pushView<PlainScreen>(i, VelquorUtility::getSlideViewTransition());
    // Created after the pushes, so it counts the screen changes of the sign-out alone.
    QSignalSpy shown(f.navigator(), &ViewNavigator::activeViewChanged);
    // Gives the sign-out a running timer to stop; the first step recorded shows whether it was
    // still running when the login screen appeared.
    VelquorUtility::createCallBackTimer();

    // What an observer of the model and the stack sees, in order.
    QStringList steps;
    QObject observer; // the model outlives this test: so must no connection
    connect(f.navigator(), &ViewNavigator::activeViewChanged, &observer, [&] {
        steps << (VelquorUtility::timer() ? QStringLiteral("login shown, refresh running")
                                          : QStringLiteral("login shown"));
    });
    auto watch = [&](ObservableListModel *list, const QString &name) {
        // The list and the name are copied into the slot because they are parameters of watch(),
        // gone by the time the signal comes. The steps are taken by reference and outlive the
        // observer, which is declared after them.
        connect(list, &ObservableListModel::countChanged, &observer, [&steps, list, name] {
            if (list->rowCount() == 0)
                steps << name;
        });
    };
    watch(model->allCountriesList(), QStringLiteral("allCountriesList"));
    watch(model->allGroupCompnies(), QStringLiteral("allGroupCompnies"));
    watch(model->allGroupEmployees(), QStringLiteral("allGroupEmployees"));
    watch(model->allGroupUsersCollection(), QStringLiteral("allGroupUsersCollection"));
    watch(model->allmyCallBacks(), QStringLiteral("allmyCallBacks"));
    watch(model->reportCallBacks(), QStringLiteral("reportCallBacks"));
    connect(model, &VelquorModel::logedInUserInfoChanged, &observer, [&] {
        if (!model->logedInUserInfo())
            steps << QStringLiteral("signed out");
    });

    VelquorUtility::logout();

    // The timer stops before the login screen shows, the lists are emptied after that, and the
    // user is taken away last. Screens are therefore gone before the data they show is.
    QCOMPARE(steps,
        QStringList({"login shown", "allCountriesList", "allGroupCompnies", "allGroupEmployees",
            "allGroupUsersCollection", "allmyCallBacks", "reportCallBacks", "signed out"}));
    QCOMPARE(f.navigator()->length(), 1);
    QVERIFY(qobject_cast<Login *>(f.active()));
    QCOMPARE(shown.count(), 1); // straight to the login screen, no screen in between
    QVERIFY(!model->logedInUserInfo());
    QCOMPARE(model->allCountriesList()->size(), 0);
    QCOMPARE(model->allGroupCompnies()->size(), 0);
    QCOMPARE(model->allGroupEmployees()->size(), 0);
    QCOMPARE(model->allGroupUsersCollection()->size(), 0);
    QCOMPARE(model->allmyCallBacks()->size(), 0);
    QCOMPARE(model->reportCallBacks()->size(), 0);
    // Kept until the next sign-in replaces them.
    QCOMPARE(model->allGroupProducts()->size(), 1);
    QCOMPARE(model->allCallbacksToAssign()->size(), 1);
    QCOMPARE(model->homeActionCollection()->size(), 1);

    // The callback refresh stops with the sign-out.
    VelquorUtility::createCallBackTimer();
    QVERIFY(VelquorUtility::timer());
    // The login screen is already on top this time, so the timer has to stop without a change of
    // screen.
    VelquorUtility::logout();
    QVERIFY(!VelquorUtility::timer());

    // Signing out with nothing loaded is harmless.
    VelquorUtility::logout();
    QCOMPARE(f.navigator()->length(), 1);
}

void ShellTest::closeCallout()
{
    ScreenFixture f;
    VelquorUtility::closeCallout(nullptr);

    // Declared after the fixture, so it is destroyed first and takes itself off its parent screen,
    // which would otherwise delete it.
    Callout callout(f.active());
    callout.resize(200, 100);
    callout.openOn(f.find(QStringLiteral("login")));
    QVERIFY(callout.isOpen());
    VelquorUtility::closeCallout(&callout);
    QVERIFY(!callout.isOpen());
}

void ShellTest::backKeyNeverLeavesAScreen()
{
    ScreenFixture f;
    // Anything that would act on the key: a shortcut of the window, the focused control.
    int shortcuts = 0;
    // The shortcut really goes back when it fires, so a key that got through would also shorten
    // the stack.
    QShortcut back(QKeySequence(Qt::Key_Back), f.app->window());
    connect(&back, &QShortcut::activated, this, [&] {
        ++shortcuts;
        VelquorUtility::goBack();
    });
    // The first pass runs on the login screen, where going back changes nothing and the counters
    // have to tell. The second runs on the screen pushed at the end of the first, where the length
    // would drop as well.
    for (int depth = 1; depth <= 2; ++depth) {
        // Keys go to the focused control; a screen without one takes them itself.
        QWidget *target = f.active()->focusWidget() ? f.active()->focusWidget() : f.active();
        BackKeyCounter counter;
        target->installEventFilter(&counter);
        QTest::keyClick(target, Qt::Key_Back);
        QTest::keyPress(f.app->window(), Qt::Key_Back);
        QTest::keyRelease(f.app->window(), Qt::Key_Back);
        QCOMPARE(counter.seen, 0);
        QCOMPARE(shortcuts, 0);
        QCOMPARE(f.navigator()->length(), depth);
        target->removeEventFilter(&counter);
        f.navigator()->pushView<CompanySuperAccount>();
        f.settle();
    }
    QVERIFY(f.app->window()->isVisible());
}

QTEST_MAIN(ShellTest)
namespace {
// What lives in the application now: every object under it and under its windows.
int liveObjects()
{
    int count = int(qApp->findChildren<QObject *>().size());
    for (const QWidget *top : QApplication::topLevelWidgets())
        count += 1 + int(top->findChildren<QObject *>().size());
    return count;
}
} // namespace

// A user on a slow network opening screen after screen from home and backing out of each
// before its slide (or its load) has finished: every screen left is freed with its lists,
// models, pop-ups and callouts, so a day of it costs nothing, and the stack is back to home.
void ShellTest::screensLeftInAHurryAreFreed()
{
    ScreenFixture f;
    // The loads the screens send on creation go nowhere: none is answered.
    for (const QString &type : VelquorEvent::types())
        VelquorController::getInstance()->addCommand<RecordingCommand>(type);
    auto user = std::make_shared<UserVO>();
    user->setUserID(8);
    user->setGroupID(2);
    user->setName(QStringLiteral("Ada"));
    user->setRole(QStringLiteral("ADMIN"));
    VelquorModel::getInstance()->setLogedInUserInfo(user);
    f.navigator()->pushRegisteredView(QStringLiteral("VelquorHome"), QVariant::fromValue(user));
    f.settle();

    const QStringList screens = {QStringLiteral("CallBackView"), QStringLiteral("AddCallBack"),
        QStringLiteral("AssignCallBack"), QStringLiteral("Reporting"), QStringLiteral("EmployeeManagement"),
        QStringLiteral("CompanyManagement"), QStringLiteral("UserManagement"),
        QStringLiteral("ProductManagement")};
    const auto round = [&] {
        for (const QString &screen : screens) {
            QVERIFY(f.navigator()->pushRegisteredView(screen, {}, VelquorUtility::getSlideViewTransition()));
            VelquorUtility::goBack(); // while it still slides in
        }
        f.settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // The first rounds make what the program keeps once made (the shared alert, say) and let
    // go of what the start left behind.
    round();
    round();
    const int settled = liveObjects();
    for (int i = 0; i < 3; ++i)
        round();
    QCOMPARE(f.navigator()->viewClassNames(),
        (QStringList{QStringLiteral("Login"), QStringLiteral("VelquorHome")}));
    QCOMPARE(liveObjects(), settled);
    VelquorModel::getInstance()->setLogedInUserInfo(nullptr);
}

#include "tst_shell.moc"

void ShellTest::controlsAreFingerSized_data()
{
    QTest::addColumn<QString>("kind");
    // The name of the row is also the value that selects the control in the test. A name that
    // matches none of the branches there gives a date spinner.
    for (const char *kind : {"check box", "radio button", "slider", "date spinner"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// The program's look holds the toolkit's touch sizes under its own colours and type: every
// control a finger taps is at least 44 pixels high, and a form's labels stay whole beside it.
void ShellTest::controlsAreFingerSized()
{
    QFETCH(QString, kind);
    ScreenFixture f;
    QWidget *control = nullptr;
    if (kind == QStringLiteral("check box"))
        control = new QCheckBox(QStringLiteral("Registered for do not disturb"));
    else if (kind == QStringLiteral("radio button"))
        control = new QRadioButton(QStringLiteral("My team"));
    else if (kind == QStringLiteral("slider"))
        control = new QSlider(Qt::Horizontal);
    else
        control = new DateSpinner;
    auto *form = new Form(f.active()->content());
    // The form is sized by hand, wide enough for label and control to stand side by side.
    form->resize(600, 400);
    FormRow *row = form->addRow(QStringLiteral("Assigned to *"), control);
    form->show();
    QTRY_VERIFY(control->isVisible());

    // A date spinner is tall as a whole even if its buttons are small, so its visible buttons are
    // measured in its place. A check box, radio button or slider has none and is measured itself.
    QList<QWidget *> targets; // a control, or the buttons it is made of
    for (QToolButton *button : control->findChildren<QToolButton *>()) {
        if (button->isVisible())
            targets << button;
    }
    if (targets.isEmpty())
        targets << control;
    for (QWidget *target : targets)
        QVERIFY2(target->height() >= 44,
            qPrintable(target->objectName() + QStringLiteral(" ") + QString::number(target->height())));
    auto *label = row->findChild<QLabel *>(QStringLiteral("rowLabel"));
    // The label must be at least as wide as its text on one line, so a large control cannot
    // squeeze it.
    QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
}
