/*
 * Tests notifications, screen saver inhibition, the handing over of addresses and the filtering of
 * the back key, with fake services in the test process answering for the desktop's. The fakes are
 * exported on a second connection to the session bus, so a call reaches them only when the event
 * loop runs; hence the many QTRY_ macros and waits on signal spies. init() gives each test a fresh
 * manager and a fake not yet on the bus, and a test that wants the service registers it. cleanup()
 * takes names and objects off the bus before the fake is destroyed.
 */
#include "toolkit/BackKeyFilter.h"
#include "toolkit/KeepAwake.h"
#include "toolkit/LocalNotificationManager.h"
#include "toolkit/UrlHandOver.h"
#include "toolkit/View.h"
#include "toolkit/ViewNavigator.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QLineEdit>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>

// A notification service of our own, on a connection of its own to the test's bus.
class FakeNotifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // One received Notify call, without its first argument, the application name. Notify fills the
    // members by position, so their order here has to match the order in its append.
    struct Call
    {
        uint replacesId;
        QString icon, summary, body;
        QStringList actions;
        QVariantMap hints;
        int timeout;
    };
    // In order of arrival: calls[n] is the notification that was given id 7 + n.
    QList<Call> calls;
    QList<uint> closed;
    // Ids start again at 7 with every fresh fake, so the tests can write them as plain numbers:
    // the third notification gets 9. The start must not be 0, which in a Notify call means that
    // there is nothing to replace.
    uint nextId = 7;

public Q_SLOTS:
    // Like a service that cannot replace in place: every notification gets a new id.
    uint Notify(const QString &, uint replacesId, const QString &icon, const QString &summary,
        const QString &body, const QStringList &actions, const QVariantMap &hints, int timeout)
    {
        calls.append({replacesId, icon, summary, body, actions, hints, timeout});
        return nextId++;
    }
    // Records the id and sends no NotificationClosed back, so when a count falls after a cancel,
    // the manager has done that by itself.
    void CloseNotification(uint id) { closed << id; }
    // Sound is not in the list, yet the tests expect sound hints in the calls.
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }

Q_SIGNALS:
    // Exported with ExportAllSignals, so a Q_EMIT in a test goes out on the bus and reaches the
    // manager as a message from the service.
    void ActionInvoked(uint id, const QString &action_key);
    void NotificationClosed(uint id, uint reason);
};

// Records what is asked of it and what is given back. Each request gets the same cookie, 42:
// seeing 42 released proves that the cookie came from the reply, while the lengths of the lists
// tell how many requests there were.
class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    QStringList reasons;
    QList<uint> released;

public Q_SLOTS:
    uint Inhibit(const QString &, const QString &reason)
    {
        reasons << reason;
        return 42;
    }
    void UnInhibit(uint cookie) { released << cookie; }
};

namespace {
// Returns the connection named "fakeServices". Qt keeps connections by name, so the first call
// opens it and later ones get the same one, which lets cleanup() undo what a test registered.
// Being separate from sessionBus(), it makes calls to the fakes pass through the bus.
QDBusConnection serviceBus()
{
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fakeServices"));
}

// Stands in for the device's dialer and messaging applications.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    // QDesktopServices calls this by the name given to setUrlHandler(), so it has to stay a slot
    // called "handle" that takes one QUrl.
    void handle(const QUrl &url) { urls << url; }
};

// A view whose field records the keys that reach it.
class KeyView : public View
{
    Q_OBJECT
protected:
    // The test looks the field up by this object name, so the two must agree.
    void createChildren() override
    {
        auto *field = new QLineEdit(content());
        field->setObjectName(QStringLiteral("field"));
    }
};
} // namespace

// Qt Test runs init() and cleanup() around every data row, not only around every function, so the
// second row of a test also starts with no service and ids from 7.
class TestDeviceServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase() skips the whole class, so a machine without a session bus
        // reports that and not a series of failures.
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus: run the tests under dbus-run-session");
        // These handlers hold for the whole process: from here on, opening a tel or sms address
        // calls the catcher and starts no application.
        QDesktopServices::setUrlHandler(QStringLiteral("tel"), &catcher, "handle");
        QDesktopServices::setUrlHandler(QStringLiteral("sms"), &catcher, "handle");
    }
    void cleanupTestCase()
    {
        // The handlers point at a member of this object, so they are withdrawn while it still
        // exists.
        QDesktopServices::unsetUrlHandler(QStringLiteral("tel"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("sms"));
    }

    void init()
    {
        notifications = std::make_unique<FakeNotifications>();
        // Created before any service is on the bus. A test that registers the fake afterwards
        // thereby also checks that the manager finds a service that turns up later.
        manager = std::make_unique<LocalNotificationManager>();
    }
    // Withdraws all registrations, also those the test did not make. The fake leaves the bus first
    // and is deleted last, so no call can be delivered to a deleted object.
    void cleanup()
    {
        QDBusConnection bus = serviceBus();
        bus.unregisterObject(LocalNotificationManager::objectPath);
        bus.unregisterService(LocalNotificationManager::serviceName);
        bus.unregisterObject(KeepAwake::objectPath);
        bus.unregisterService(KeepAwake::serviceName);
        manager.reset();
        notifications.reset();
    }

    // Nothing is registered here, so both names have no owner on the test's bus. The refusal must
    // show in the return value, and the refused notification must not be counted as shown.
    void noServiceMeansNoSupport()
    {
        QVERIFY(!manager->isSupported());
        QVERIFY(!manager->notify(QStringLiteral("CODE"), LocalNotification{}));
        QCOMPARE(manager->shownCount(QStringLiteral("CODE")), 0);
        KeepAwake awake;
        QVERIFY(!awake.inhibit(QStringLiteral("working")));
        QVERIFY(!awake.isActive());
    }

    void notificationCarriesItsSettings()
    {
        registerNotifications();
        QVERIFY(manager->isSupported());
        LocalNotification n;
        n.title = QStringLiteral("Call Back Alert");
        n.body = QStringLiteral("your call is due at 9:5 today.");
        n.tickerText = QStringLiteral("Reminder");
        n.actionLabel = QStringLiteral("Open");
        n.iconKind = QStringLiteral("dialog-warning");
        n.vibrate = true;
        n.numberAnnotation = 3;
        QVERIFY(manager->notify(QStringLiteral("REMINDER"), n));
        // The fake runs on this same thread and gets the call only when events are processed, so
        // the count is awaited before first() is read.
        QTRY_COMPARE(notifications->calls.size(), 1);
        const FakeNotifications::Call &call = notifications->calls.first();
        QCOMPARE(call.summary, n.title);
        QCOMPARE(call.body, n.body);
        QCOMPARE(call.icon, QStringLiteral("dialog-warning"));
        // The protocol wants a flat list of keys and labels in turn; "default" is the key for
        // activating the notification itself.
        QCOMPARE(call.actions, QStringList({"default", "Open"}));
        // -1 leaves the time on screen to the service.
        QCOMPARE(call.timeout, -1);
        QCOMPARE(call.hints.value("x-ticker-text").toString(), QStringLiteral("Reminder"));
        // No sound was set above, so this is what a notification sends by default.
        QCOMPARE(call.hints.value("sound-name").toString(), QStringLiteral("message-new-instant"));
        QCOMPARE(call.hints.value("x-vibrate").toBool(), true);
        QCOMPARE(call.hints.value("x-number").toInt(), 3);
        QCOMPARE(call.hints.value("x-code").toString(), QStringLiteral("REMINDER"));
    }

    void laterNotificationsUnderACodeComeQuietlyWhenAskedTo_data()
    {
        QTest::addColumn<int>("policy");
        QTest::addColumn<bool>("secondAlerts");
        QTest::newRow("first only") << int(LocalNotification::AlertFirstOnly) << false;
        QTest::newRow("each time") << int(LocalNotification::AlertEachTime) << true;
    }
    // Sends two notifications under CODE and one under OTHER. With "first only" the second carries
    // suppress-sound, no sound name and no vibration; the third alerts in both rows, because the
    // policy looks at each code by itself.
    void laterNotificationsUnderACodeComeQuietlyWhenAskedTo()
    {
        QFETCH(int, policy);
        QFETCH(bool, secondAlerts);
        registerNotifications();
        LocalNotification n;
        n.alertPolicy = LocalNotification::AlertPolicy(policy);
        n.vibrate = true;
        manager->notify(QStringLiteral("CODE"), n);
        manager->notify(QStringLiteral("CODE"), n);
        manager->notify(QStringLiteral("OTHER"), n);
        QTRY_COMPARE(notifications->calls.size(), 3);
        QCOMPARE(manager->shownCount(QStringLiteral("CODE")), 2); // both shown, not replaced
        QVERIFY(notifications->calls[0].hints.contains("sound-name"));
        QCOMPARE(notifications->calls[1].hints.contains("sound-name"), secondAlerts);
        QCOMPARE(notifications->calls[1].hints.value("suppress-sound").toBool(), !secondAlerts);
        QCOMPARE(notifications->calls[1].hints.value("x-vibrate").toBool(), secondAlerts);
        QVERIFY(notifications->calls[2].hints.contains("sound-name"));
    }

    void openingANotificationBringsBackItsData()
    {
        registerNotifications();
        QSignalSpy opened(manager.get(), &LocalNotificationManager::notificationAction);
        LocalNotification first;
        first.data = QVariantMap{{"callBackID", 11}};
        LocalNotification second;
        second.data = QVariantMap{{"callBackID", 12}};
        second.cancelOnSelect = false;
        manager->notify(QStringLiteral("CODE"), first);
        manager->notify(QStringLiteral("CODE"), second);
        QTRY_COMPARE(manager->shownCount(QStringLiteral("CODE")), 2);
        // The fake answers each call before it emits anything below, and messages from one
        // connection keep their order. The replies with ids 7 and 8 are therefore ahead of the
        // signals that name them.
        QTRY_COMPARE(notifications->calls.size(), 2);

        // 8 is the second notification, with data 12 and cancelOnSelect off: its data comes back
        // and it stays in the count.
        Q_EMIT notifications->ActionInvoked(8, QStringLiteral("default"));
        QVERIFY(opened.wait(5000));
        QCOMPARE(opened.first().at(0).toString(), QStringLiteral("CODE"));
        QCOMPARE(opened.first().at(1).toMap().value("callBackID").toInt(), 12);
        QCOMPARE(manager->shownCount(QStringLiteral("CODE")), 2); // it asked to stay

        // 7 is the first one, which goes when selected, as is the default. The manager asks the
        // service to close it, and the count falls from 2 to 1.
        Q_EMIT notifications->ActionInvoked(7, QStringLiteral("default"));
        QVERIFY(opened.wait(5000));
        QCOMPARE(opened.last().at(1).toMap().value("callBackID").toInt(), 11);
        QTRY_COMPARE(notifications->closed, QList<uint>({7}));
        QCOMPARE(manager->shownCount(QStringLiteral("CODE")), 1);

        // An id that is not ours, and a closed one, bring nothing back.
        Q_EMIT notifications->ActionInvoked(99, QStringLiteral("default"));
        Q_EMIT notifications->ActionInvoked(7, QStringLiteral("default"));
        QSignalSpy status(manager.get(), &LocalNotificationManager::notificationStatus);
        // Sent after the two stray actions and so handled after them: once its status has arrived,
        // an answer to 99 or to the closed 7 would already be in the spy. Reason 2 is the
        // protocol's code for a notification dismissed by the user.
        Q_EMIT notifications->NotificationClosed(8, 2);
        QVERIFY(status.wait(5000));
        QCOMPARE(status.first().at(0).toString(), QStringLiteral("CODE"));
        QCOMPARE(status.first().at(1).toString(), QStringLiteral("dismissed"));
        QCOMPARE(opened.count(), 2);
        QCOMPARE(manager->shownCount(QStringLiteral("CODE")), 0);
    }

    // A tag keeps one place per code: the next notification names the one it replaces, and
    // from a service that gives it a new id all the same, the earlier one is taken away.
    void aTaggedNotificationTakesThePlaceOfItsPredecessor()
    {
        registerNotifications();
        QSignalSpy opened(manager.get(), &LocalNotificationManager::notificationAction);
        const QString code = QStringLiteral("CODE");
        LocalNotification n;
        n.tag = QStringLiteral("11");
        n.data = 1;
        manager->notify(code, n);
        manager->notify(QStringLiteral("OTHER"), n); // another code: a place of its own
        // CODE now has id 7 and OTHER id 8, so the replacement below gets 9.
        QTRY_COMPARE(notifications->calls.size(), 2);
        n.data = 2;
        manager->notify(code, n);
        QTRY_COMPARE(notifications->calls.size(), 3);
        QCOMPARE(notifications->calls[2].replacesId, 7u);
        // The fake answered 9 although 7 was to be replaced. Without this close, both would stay
        // on the screen.
        QTRY_COMPARE(notifications->closed, QList<uint>{7});
        QCOMPARE(manager->shownCount(code), 1);
        QCOMPARE(manager->shownTags(code), QStringList{QStringLiteral("11")});

        // The replaced one is no longer ours; its successor brings the newer data.
        Q_EMIT notifications->ActionInvoked(7, QStringLiteral("default"));
        // Emitted after the action for 7, so if 7 were still accepted, its entry would come first
        // and the spy would hold two.
        Q_EMIT notifications->ActionInvoked(9, QStringLiteral("default"));
        QVERIFY(opened.wait(5000));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().at(1).toInt(), 2);
        QTRY_COMPARE(notifications->closed, (QList<uint>{7, 9}));

        // Opened, it left the list: the next one comes in anew; withdrawn by its tag, only it goes.
        manager->notify(code, n);
        QTRY_COMPARE(notifications->calls.size(), 4);
        // 0 means that nothing is replaced: selecting 9 freed the place of tag 11.
        QCOMPARE(notifications->calls[3].replacesId, 0u);
        // Nothing is shown under tag 12, so this must change nothing; the next line then closes id
        // 10 alone. OTHER uses tag 11 too and keeps its notification.
        manager->cancel(code, QStringLiteral("12"));
        manager->cancel(code, QStringLiteral("11"));
        QCOMPARE(manager->shownCount(code), 0);
        QTRY_COMPARE(notifications->closed, (QList<uint>{7, 9, 10}));
        QCOMPARE(manager->shownCount(QStringLiteral("OTHER")), 1);
    }

    void cancelRemovesTheNotificationsOfACode_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::newRow("shown") << true;
        QTest::newRow("not yet answered by the service") << false;
    }
    // In the "not yet answered" row cancel() follows notify() with no event loop between them, so
    // the manager has no id to close yet. It must close the notification once the reply brings the
    // id.
    void cancelRemovesTheNotificationsOfACode()
    {
        QFETCH(bool, answered);
        registerNotifications();
        manager->notify(QStringLiteral("A"), {});
        manager->notify(QStringLiteral("B"), {});
        // Notifications still waiting for their reply count as shown: no events have been
        // processed since notify().
        QCOMPARE(manager->shownCount(QStringLiteral("A")) + manager->shownCount(QStringLiteral("B")), 2);
        if (answered)
            QTRY_COMPARE(notifications->calls.size(), 2);
        manager->cancel(QStringLiteral("A"));
        QCOMPARE(manager->shownCount(QStringLiteral("A")), 0);
        // A was sent first and has id 7 in both rows; 8 belongs to B and must not appear here.
        QTRY_COMPARE(notifications->closed, QList<uint>({7}));
        QCOMPARE(manager->shownCount(QStringLiteral("B")), 1);
    }

    void keepAwakeHoldsTheScreenSaverUntilReleased()
    {
        FakeScreenSaver saver;
        QDBusConnection bus = serviceBus();
        QVERIFY(bus.registerObject(KeepAwake::objectPath, &saver, QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(KeepAwake::serviceName));
        {
            KeepAwake awake;
            QVERIFY(awake.inhibit(QStringLiteral("Velquor is running")));
            // The request is answered through the event loop, so the active state is awaited. Once
            // it is there, the fake has been called and its reasons can be compared at once.
            QTRY_VERIFY(awake.isActive());
            QCOMPARE(saver.reasons, QStringList({"Velquor is running"}));
            QVERIFY(awake.inhibit(QStringLiteral("again"))); // already held: no second request
            awake.release();
            // For the caller the hold ends at once, while the fake learns of it only when events
            // run; hence the wait on the next line.
            QVERIFY(!awake.isActive());
            QTRY_COMPARE(saver.released, QList<uint>({42}));
            awake.inhibit(QStringLiteral("once more"));
            QTRY_VERIFY(awake.isActive());
        } // leaving releases
        QTRY_COMPARE(saver.released, QList<uint>({42, 42}));
        // Three calls of inhibit() made two requests: "again" came while the first was still held.
        QCOMPARE(saver.reasons.size(), 2);
    }

    void addressesGoToTheDevice_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("received"); // empty: refused
        QTest::newRow("dialer") << "tel:+441234567"
                                << "tel:+441234567";
        // Blanks arrive as %20 and the line break as %0A, while the comma may stand in a query and
        // stays as it is.
        QTest::newRow("message with blanks and a line break") << "sms:0123?body=Dear Anna,\nsee you"
                                                              << "sms:0123?body=Dear%20Anna,%0Asee%20you";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("no scheme") << "0123 4567"
                                   << "";
    }
    void addressesGoToTheDevice()
    {
        QFETCH(QString, address);
        QFETCH(QString, received);
        // The catcher lives as long as the test object, so addresses from earlier rows have to go
        // first.
        catcher.urls.clear();
        QCOMPARE(UrlHandOver::open(address), !received.isEmpty());
        QCOMPARE(catcher.urls.size(), received.isEmpty() ? 0 : 1);
        // Compared fully encoded, because toString() by default turns %20 back into a blank.
        if (!received.isEmpty())
            QCOMPARE(catcher.urls.first().toString(QUrl::FullyEncoded), received);
    }

    // Sends the back key to a focused field and to the navigator itself, with a shortcut on that
    // key that counts and pops a view. A key that got past the filter would raise the count above
    // 0 and shorten the stack of two.
    void backKeyChangesNothingOnAnyView()
    {
        BackKeyFilter filter;
        // Installed on the application, the filter sees an event before the object it is meant
        // for.
        qApp->installEventFilter(&filter);
        ViewNavigator navigator;
        navigator.pushView<KeyView>();
        navigator.pushView<KeyView>();
        navigator.finishTransition();
        navigator.show();
        QVERIFY(QTest::qWaitForWindowExposed(&navigator));
        int shortcuts = 0;
        QShortcut back(QKeySequence(Qt::Key_Back), &navigator);
        connect(&back, &QShortcut::activated, this, [&] { ++shortcuts; });
        connect(&back, &QShortcut::activated, &navigator, [&] { navigator.popView(); });

        auto *field = navigator.activeView()->findChild<QLineEdit *>(QStringLiteral("field"));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Back);
        QTest::keyPress(&navigator, Qt::Key_Back);
        QTest::keyRelease(&navigator, Qt::Key_Back);
        QCOMPARE(shortcuts, 0);
        QCOMPARE(navigator.length(), 2);
        QTest::keyClicks(field, QStringLiteral("ok")); // other keys still arrive
        QCOMPARE(field->text(), QStringLiteral("ok"));
        qApp->removeEventFilter(&filter);
    }

private:
    // Puts the fake where the manager looks for the service. The object is registered before the
    // name, so whoever sees the name appear can already call it. Without the exported signals,
    // ActionInvoked and NotificationClosed would never leave the fake.
    void registerNotifications()
    {
        QDBusConnection bus = serviceBus();
        QVERIFY(bus.registerObject(LocalNotificationManager::objectPath, notifications.get(),
            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        QVERIFY(bus.registerService(LocalNotificationManager::serviceName));
    }

    UrlCatcher catcher;
    std::unique_ptr<FakeNotifications> notifications;
    std::unique_ptr<LocalNotificationManager> manager;
};

// The back key test shows widgets, which need a full QApplication.
QTEST_MAIN(TestDeviceServices)
#include "tst_deviceservices.moc"
