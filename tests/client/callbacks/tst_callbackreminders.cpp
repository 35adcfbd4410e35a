#include "CallBackScreenFixture.h"
#include "ReminderService.h"

#include "VelquorUtility.h"
#include "support/NotificationService.h"
#include "toolkit/LocalNotificationManager.h"
#include "utility/CallBackReminders.h"
#include "view/callbacks/CallBackDetails.h"
#include "view/callbacks/CallBackView.h"

#include <QLabel>
#include <QMetaProperty>
#include <QtTest>

class CallBackRemindersTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CallBackScreenFixture> f;
    std::unique_ptr<NotificationService> service;
    VelquorModel *model() const { return VelquorModel::getInstance(); }

    static std::shared_ptr<CallBackVo> dueIn(int id, qint64 msecs, int contact = 3)
    {
        auto c = records::callback(id, contact, 11, CallBackScreenFixture::now().addMSecs(msecs));
        return c;
    }
    // Raises the reminders for the list and waits until the service has every one.
    int raised()
    {
        LocalNotificationManager *manager = Velquor::notificationManager();
        const int before = manager->shownCount(CallBackReminders::NOTIFICATION_CODE);
        VelquorUtility::createCallBackNotifications();
        const int count = manager->shownCount(CallBackReminders::NOTIFICATION_CODE) - before;
        [&] { QTRY_COMPARE(int(service->calls.size()), count); }();
        return count;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus: run the tests under dbus-run-session");
    }
    void init()
    {
        f = std::make_unique<CallBackScreenFixture>();
        service = startReminderService();
        QVERIFY(service);
    }
    void cleanup()
    {
        service.reset();
        f.reset();
    }

    void windowIsStrictlyInsideFifteenMinutes_data()
    {
        QTest::addColumn<qint64>("msecs");
        QTest::addColumn<bool>("reminded");
        QTest::newRow("in 14 min 59 s") << qint64(899000) << true;
        QTest::newRow("in 15 min less 1 ms") << qint64(899999) << true;
        QTest::newRow("in exactly 15 min") << qint64(900000) << false;
        QTest::newRow("this very millisecond") << qint64(0) << false;
        QTest::newRow("1 ms ago") << qint64(-1) << true;
        QTest::newRow("14 min ago") << qint64(-840000) << true;
        QTest::newRow("15 min ago") << qint64(-900000) << false;
        QTest::newRow("an hour ago") << qint64(-3600000) << false;
    }
    void windowIsStrictlyInsideFifteenMinutes()
    {
        QFETCH(qint64, msecs);
        QFETCH(bool, reminded);
        model()->allmyCallBacks()->append(dueIn(1, msecs));
        QCOMPARE(raised(), reminded ? 1 : 0);
    }

    void aDueTimeInAnotherZoneCountsByItsInstant()
    {
        // Ten minutes ahead, written as UTC and as a zone far from the local one.
        const QDateTime soon = CallBackScreenFixture::now().addSecs(600);
        model()->allmyCallBacks()->append(records::callback(1, 3, 11, soon.toUTC()));
        model()->allmyCallBacks()->append(records::callback(2, 3, 11, soon.toOffsetFromUtc(13 * 3600)));
        model()->allmyCallBacks()->append(records::callback(3, 3, 11, soon.addSecs(3600).toUTC()));
        QCOMPARE(raised(), 2);
    }

    void eachReminderSaysWhoAndWhen()
    {
        Clock::setFixed(QDateTime(QDate(2030, 3, 5), QTime(8, 55)));
        auto first = records::callback(1, 3, 11, QDateTime(QDate(2030, 3, 5), QTime(9, 5)));
        auto unknown = records::callback(2, 77, 11, QDateTime(QDate(2030, 3, 5), QTime(9, 0)));
        auto noDue = records::callback(3, 3, 11, QDateTime());
        auto later = records::callback(4, 3, 11, QDateTime(QDate(2030, 3, 5), QTime(12, 0)));
        for (const auto &c : {first, noDue, unknown, later})
            model()->allmyCallBacks()->append(c);
        QCOMPARE(raised(), 2);

        // In the order of the list, under the one code, with every setting of a reminder.
        QCOMPARE(service->calls[0].body, QStringLiteral("your call to Åse Ødegård is due at 9:5 today."));
        QCOMPARE(service->calls[1].body, QStringLiteral("your call to Customer is due at 9:0 today."));
        for (const NotificationService::Call &call : service->calls) {
            QCOMPARE(call.summary, QStringLiteral("Velquor- Call Back Alert"));
            QCOMPARE(call.hints.value(QStringLiteral("x-ticker-text")).toString(),
                QStringLiteral("Orvendal- Velquor"));
            QCOMPARE(call.hints.value(QStringLiteral("x-code")).toString(),
                QStringLiteral("MY_CUSTOM_NOTIFICATION"));
            QCOMPARE(call.actions, (QStringList{QStringLiteral("default"), QStringLiteral("Open")}));
            QCOMPARE(call.icon, LocalNotification::ALERT_ICON);
            QCOMPARE(call.timeout, -1); // not ongoing, not repeating
            QVERIFY(!call.hints.contains(QStringLiteral("x-number")));
        }
        // Only the first under the code alerts: sound and vibration.
        QVERIFY(service->calls[0].hints.contains(QStringLiteral("sound-name")));
        QCOMPARE(service->calls[0].hints.value(QStringLiteral("x-vibrate")).toBool(), true);
        QCOMPARE(service->calls[1].hints.value(QStringLiteral("suppress-sound")).toBool(), true);
        QCOMPARE(service->calls[1].hints.value(QStringLiteral("x-vibrate")).toBool(), false);
    }

    // Near midnight the window reaches into the next day or the one before: the body says which.
    void theDayOfTheCallIsNamed_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("dueAt");
        QTest::addColumn<QString>("ending");
        const QDate day(2030, 3, 5);
        QTest::newRow("late evening, same day")
            << QDateTime(day, QTime(23, 50)) << QDateTime(day, QTime(23, 59, 59))
            << QStringLiteral("23:59 today.");
        QTest::newRow("late evening, after midnight")
            << QDateTime(day, QTime(23, 55)) << QDateTime(day.addDays(1), QTime(0, 5))
            << QStringLiteral("0:5 tomorrow.");
        QTest::newRow("just after midnight, overdue since yesterday") << QDateTime(day,
            QTime(0, 5)) << QDateTime(day.addDays(-1), QTime(23, 55)) << QStringLiteral("23:55 yesterday.");
        QTest::newRow("just after midnight, same day")
            << QDateTime(day, QTime(0, 5)) << QDateTime(day, QTime(0, 0)) << QStringLiteral("0:0 today.");
    }
    void theDayOfTheCallIsNamed()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, dueAt);
        QFETCH(QString, ending);
        model()->allmyCallBacks()->append(records::callback(1, 3, 11, dueAt));
        const auto due
            = CallBackReminders::remindersDue(model()->allmyCallBacks(), model()->allGroupEmployees(), now);
        QCOMPARE(due.size(), 1);
        QCOMPARE(due[0].body, QStringLiteral("your call to Åse Ødegård is due at ") + ending);
    }

    // The body is plain text: a service that reads markup gets it escaped, so a name with
    // markup characters shows as written there too.
    void aNameReachesTheServiceAsWritten_data()
    {
        QTest::addColumn<bool>("markup");
        QTest::addColumn<QString>("body");
        const QString name = QStringLiteral("Ann & <Bo> \"Ø\" #1 +47");
        QTest::newRow("plain service")
            << false << QStringLiteral("your call to %1 is due at 9:15 today.").arg(name);
        QTest::newRow("markup service")
            << true
            << QStringLiteral("your call to Ann &amp; &lt;Bo&gt; &quot;Ø&quot; #1 +47 is due at 9:15 today.");
    }
    void aNameReachesTheServiceAsWritten()
    {
        QFETCH(bool, markup);
        QFETCH(QString, body);
        if (markup)
            service->capabilities << QStringLiteral("body-markup");
        f->contact->setName(QStringLiteral("Ann & <Bo> \"Ø\" #1 +47"));
        model()->allmyCallBacks()->append(dueIn(1, 600000));
        QCOMPARE(raised(), 1);
        QCOMPARE(service->calls[0].body, body);
        QCOMPARE(service->calls[0].summary, QStringLiteral("Velquor- Call Back Alert"));
    }

    void openingAReminderShowsACopyOfItsCallback()
    {
        auto callback = dueIn(5, 600000);
        callback->setDetails(QStringLiteral("asked about prices"));
        callback->setAction(QStringLiteral("Call Rescheduled"));
        callback->setComment(QStringLiteral(""));
        callback->setPotential(3);
        callback->setAssignedTo(8);
        model()->allmyCallBacks()->append(callback);
        QCOMPARE(raised(), 1);

        service->invoke(service->calls[0].id);
        QTRY_VERIFY(qobject_cast<CallBackView *>(f->active()));
        f->settle();
        auto *view = qobject_cast<CallBackView *>(f->active());
        QCOMPARE(f->navigator()->length(), 3); // over the home screen
        const std::shared_ptr<CallBackVo> shown = view->callBackVo();
        QVERIFY(shown && shown != callback);
        const QMetaObject *meta = shown->metaObject();
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
            QCOMPARE(meta->property(i).read(shown.get()), meta->property(i).read(callback.get()));
        QVERIFY(!shown->comment().isNull());
        QCOMPARE(view->callbackDetail()->productName->text(), QStringLiteral("Salmon?"));
        // Shown without a load; the notification leaves the list.
        QVERIFY(f->sent(VelquorEvent::LOAD_MY_CALLBACK_EVENT).isEmpty());
        QTRY_VERIFY(service->closed.contains(service->calls[0].id));
    }

    void aReminderOpensOnlyForItsOwnUser_data()
    {
        QTest::addColumn<int>("nextUser"); // 0: nobody signs in again
        QTest::newRow("signed out") << 0;
        QTest::newRow("another user signed in") << 9;
    }
    void aReminderOpensOnlyForItsOwnUser()
    {
        QFETCH(int, nextUser);
        auto callback = dueIn(5, 600000);
        callback->setAssignedTo(8);
        model()->allmyCallBacks()->append(callback);
        QCOMPARE(raised(), 1);
        VelquorUtility::logout();
        f->settle();
        if (nextUser) {
            auto other = records::user(nextUser, QStringLiteral("Other"));
            model()->setLogedInUserInfo(other);
            f->navigator()->pushView<VelquorHome>(QVariant::fromValue(other));
            f->settle();
        }
        View *before = f->active();
        // A reminder left from an earlier sign-in opens nothing: its callback is not this user's.
        CallBackReminders::onNotificationActionEvent(
            CallBackReminders::NOTIFICATION_CODE, QVariant::fromValue(callback));
        f->settle();
        QCOMPARE(f->active(), before);
        QVERIFY(!qobject_cast<CallBackView *>(f->active()));
    }

    void noServiceNoReminderAndNothingElseChanges()
    {
        service->stop();
        model()->allmyCallBacks()->append(dueIn(1, 60000));
        QCOMPARE(raised(), 0);
        QCOMPARE(model()->allmyCallBacks()->size(), 1);
        QVERIFY(qobject_cast<VelquorHome *>(f->active()));
    }
};

QTEST_MAIN(CallBackRemindersTest)
#include "tst_callbackreminders.moc"
