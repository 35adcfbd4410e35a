#include "CallBackScreenFixture.h"
#include "ReminderService.h"

#include "VelquorUtility.h"
#include "support/LocalZone.h"
#include "support/NotificationService.h"
#include "toolkit/LocalNotificationManager.h"
#include "utility/CallBackReminders.h"
#include "view/callbacks/CallBackDetails.h"
#include "view/callbacks/CallBackView.h"

#include <QLabel>
#include <QListView>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QTimeZone>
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
    // One load, as a reply fills the list: fresh records of the user's callbacks `ids`, each
    // due that many minutes from now; then the reminders.
    void load(const QList<int> &ids)
    {
        model()->allmyCallBacks()->clear();
        ++loads;
        for (int id : ids) {
            auto callback = dueIn(id, id * 60000);
            callback->setAssignedTo(f->user->userID());
            callback->setDetails(QStringLiteral("load %1").arg(loads));
            model()->allmyCallBacks()->append(callback);
        }
        VelquorUtility::createCallBackNotifications();
    }
    int loads = 0;
    // The ids of the notifications the service shows for the calls sent so far, in order.
    QList<uint> idsOfCalls() const
    {
        QList<uint> ids;
        for (const NotificationService::Call &call : service->calls)
            ids << call.id;
        return ids;
    }
    // A user signs in as the sign-in does it: the user, the home screen, the refresh timer.
    void signIn(const std::shared_ptr<UserVO> &user)
    {
        model()->setLogedInUserInfo(user);
        f->navigator()->pushView<VelquorHome>(QVariant::fromValue(user));
        f->settle();
        VelquorUtility::createCallBackTimer();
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
        loads = 0;
    }
    void cleanup()
    {
        CallBackReminders::stop();
        // Taken away while this test's service still answers: the next test's service gives
        // the same ids, and must not see these closed.
        Velquor::notificationManager()->cancel(CallBackReminders::NOTIFICATION_CODE);
        if (service->isStarted())
            QTRY_VERIFY(service->shown.isEmpty());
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

    // Berlin's clocks go back from 3:00 to 2:00 on 27 October 2024: a call due at 2:30 is due
    // at the first 2:30, and reminded in the quarter of an hour before that one.
    void aCallInTheRepeatedHourIsRemindedBeforeItsFirstOccurrence_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("reminded");
        const QDate day(2024, 10, 27);
        QTest::newRow("2:20 summer time") << QDateTime(day, QTime(0, 20), Qt::UTC) << true;
        QTest::newRow("2:20 winter time, 50 minutes late") << QDateTime(day, QTime(1, 20), Qt::UTC) << false;
    }
    void aCallInTheRepeatedHourIsRemindedBeforeItsFirstOccurrence()
    {
        QFETCH(QDateTime, now);
        QFETCH(bool, reminded);
        if (!QTimeZone(QByteArrayLiteral("Europe/Berlin")).isValid())
            QSKIP("no time zone data");
        const LocalZone berlin("Europe/Berlin");
        // Read just after a time of the winter hour, as a reply's dates are read one after another.
        QVERIFY(VelquorUtility::dateParser(QStringLiteral("2024-10-27 3:0:0")).isValid());
        model()->allmyCallBacks()->append(
            records::callback(1, 3, 11, VelquorUtility::dateParser(QStringLiteral("2024-10-27 2:30:0"))));
        const auto due = CallBackReminders::remindersDue(
            model()->allmyCallBacks(), model()->allGroupEmployees(), now.toLocalTime());
        QCOMPARE(due.size(), reminded ? 1 : 0);
        if (reminded)
            QCOMPARE(due[0].body, QStringLiteral("your call to Åse Ødegård is due at 2:30 today."));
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

    // Every load raises the reminders again; each callback keeps one place in the list, whose
    // text is the last load's, and only the very first reminder sounds.
    void eachLoadReplacesTheReminderOfItsCallback_data()
    {
        QTest::addColumn<bool>("answeredBetweenLoads");
        QTest::newRow("the service answers between loads") << true;
        QTest::newRow("loads come faster than the service answers") << false;
    }
    void eachLoadReplacesTheReminderOfItsCallback()
    {
        QFETCH(bool, answeredBetweenLoads);
        for (int round = 1; round <= 3; ++round) {
            f->contact->setName(QStringLiteral("Åse %1").arg(round));
            load({1, 2});
            if (answeredBetweenLoads)
                QTRY_COMPARE(int(service->calls.size()), 2 * round);
        }
        // Asked for before the service had named the first two, the second load's give way
        // to the third's.
        QTRY_COMPARE(int(service->calls.size()), answeredBetweenLoads ? 6 : 4);
        const QList<uint> first{service->calls[0].id, service->calls[1].id};
        QCOMPARE(service->shown, first);
        for (qsizetype i = 2; i < service->calls.size(); ++i) {
            QCOMPARE(service->calls[i].replacesId, first[i % 2]);
            QCOMPARE(service->calls[i].id, first[i % 2]);
        }
        QCOMPARE(service->bodyOf(first[0]), QStringLiteral("your call to Åse 3 is due at 9:6 today."));
        QCOMPARE(service->bodyOf(first[1]), QStringLiteral("your call to Åse 3 is due at 9:7 today."));
        QCOMPARE(Velquor::notificationManager()->shownCount(CallBackReminders::NOTIFICATION_CODE), 2);
        QVERIFY(service->calls[0].hints.contains(QStringLiteral("sound-name")));
        for (qsizetype i = 1; i < service->calls.size(); ++i) {
            QCOMPARE(service->calls[i].hints.value(QStringLiteral("suppress-sound")).toBool(), true);
            QCOMPARE(service->calls[i].hints.value(QStringLiteral("x-vibrate")).toBool(), false);
        }
        QVERIFY(service->closed.isEmpty());

        // Opened, it brings the last load's record; a later load raises the callback anew.
        service->invoke(first[0]);
        QTRY_VERIFY(qobject_cast<CallBackView *>(f->active()));
        f->settle();
        QCOMPARE(qobject_cast<CallBackView *>(f->active())->callBackVo()->details(),
            QStringLiteral("load %1").arg(loads));
        QTRY_COMPARE(service->shown, QList<uint>{first[1]});
        const qsizetype sent = service->calls.size();
        load({1, 2});
        QTRY_COMPARE(service->calls.size(), sent + 2);
        QCOMPARE(service->calls[sent].replacesId, 0u);
        QCOMPARE(service->shown, (QList<uint>{first[1], service->calls[sent].id}));
    }

    // A callback answered, handed to someone else or deleted leaves the list at the next load,
    // and its reminder the notification list.
    void aCallbackThatLeftTheListTakesItsReminderAlong_data()
    {
        QTest::addColumn<QList<int>>("next"); // the second load; 1 and 2 were in the first
        QTest::addColumn<bool>("answeredFirst"); // the service named the first load's before
        QTest::addColumn<QList<int>>("stay"); // of the first load's reminders
        QTest::newRow("one answered") << QList<int>{1} << true << QList<int>{1};
        QTest::newRow("one answered before the service named it") << QList<int>{1} << false << QList<int>{1};
        QTest::newRow("an empty list") << QList<int>{} << true << QList<int>{};
        QTest::newRow("one answered, another one due") << QList<int>{1, 3} << true << QList<int>{1};
        QTest::newRow("all answered, another one due") << QList<int>{3} << true << QList<int>{};
    }
    void aCallbackThatLeftTheListTakesItsReminderAlong()
    {
        QFETCH(QList<int>, next);
        QFETCH(bool, answeredFirst);
        QFETCH(QList<int>, stay);
        load({1, 2});
        if (answeredFirst)
            QTRY_COMPARE(service->calls.size(), 2);
        load(next);
        const bool another = next.contains(3);
        QTRY_COMPARE(int(service->calls.size()), 2 + int(stay.size()) + int(another));
        QList<uint> shown;
        for (int id : stay)
            shown << service->calls[id - 1].id;
        // The new call's notification may go out before the one re-sent for a call that stays:
        // each reminder waits only for the answer to its own earlier notification.
        const auto added = std::find_if(service->calls.cbegin() + 2, service->calls.cend(),
            [](const NotificationService::Call &call) { return call.replacesId == 0; });
        QCOMPARE(added != service->calls.cend(), another);
        if (another)
            shown << added->id;
        // Compared by size first: Qt 6.4 compares two empty id lists through a null pointer.
        QTRY_COMPARE(service->shown.size(), shown.size());
        if (!shown.isEmpty())
            QCOMPARE(service->shown, shown);
        QCOMPARE(Velquor::notificationManager()->shownCount(CallBackReminders::NOTIFICATION_CODE),
            int(shown.size()));
        for (int id : {1, 2})
            QCOMPARE(service->closed.contains(service->calls[id - 1].id), !stay.contains(id));
        // A new reminder sounds only when nothing else is left shown.
        if (another)
            QCOMPARE(added->hints.contains(QStringLiteral("sound-name")), stay.isEmpty());

        // Opened after it was withdrawn (the service had not closed it yet): nothing opens.
        View *before = f->active();
        service->invoke(service->calls[1].id);
        if (!stay.isEmpty())
            service->invoke(service->calls[0].id);
        QTRY_COMPARE(f->active() != before, !stay.isEmpty());
        f->settle();
        if (!stay.isEmpty())
            QCOMPARE(qobject_cast<CallBackView *>(f->active())->callBackVo()->callBackID(), 1);
    }

    // An opened reminder shows the call as the signed-in user's list holds it now; one whose
    // call has gone from it brings the list, loaded anew, with no call chosen.
    void anOpenedReminderShowsTheListAsItIsNow_data()
    {
        QTest::addColumn<bool>("listed");
        QTest::newRow("still in the list, changed since") << true;
        QTest::newRow("gone from the list") << false;
    }
    void anOpenedReminderShowsTheListAsItIsNow()
    {
        QFETCH(bool, listed);
        load({1});
        const auto announced = model()->allmyCallBacks()->at(0);
        QTRY_COMPARE(service->calls.size(), 1);
        // Loaded again while no service was there to be told.
        service->stop();
        load(listed ? QList<int>{1, 2} : QList<int>{2});
        RecordingCommand::events().clear();
        CallBackReminders::onNotificationActionEvent(
            CallBackReminders::NOTIFICATION_CODE, QVariant::fromValue(announced));
        QTRY_VERIFY(qobject_cast<CallBackView *>(f->active()));
        f->settle();
        auto *view = qobject_cast<CallBackView *>(f->active());
        if (listed) {
            QCOMPARE(view->callBackVo()->details(), QStringLiteral("load 2"));
            QCOMPARE(view->callbackDetail()->details->toPlainText(), QStringLiteral("load 2"));
            QVERIFY(f->sent(VelquorEvent::LOAD_MY_CALLBACK_EVENT).isEmpty());
        } else {
            QVERIFY(!view->callBackVo());
            QVERIFY(!view->callbackDetail() || !view->callbackDetail()->isVisible());
            QCOMPARE(f->sent(VelquorEvent::LOAD_MY_CALLBACK_EVENT).size(), 1);
        }
    }

    // A reminder opened while My Callbacks is the top screen chooses its call on that screen,
    // or reloads it when the call has gone from the list: back must not show the same list again.
    void aReminderOpenedOverMyCallbacksStaysOnThatScreen_data()
    {
        QTest::addColumn<bool>("listed");
        QTest::newRow("still in the list") << true;
        QTest::newRow("gone from the list") << false;
    }
    void aReminderOpenedOverMyCallbacksStaysOnThatScreen()
    {
        QFETCH(bool, listed);
        load({1, 2});
        const auto announced = model()->allmyCallBacks()->at(1);
        QTRY_COMPARE(service->calls.size(), 2);
        f->navigator()->pushView<CallBackView>();
        f->settle();
        auto *view = qobject_cast<CallBackView *>(f->active());
        QVERIFY(view);
        const int depth = f->navigator()->length();
        // Another call's details are open when the reminder comes.
        auto *lines = view->callBackList();
        QTest::mouseClick(
            lines->viewport(), Qt::LeftButton, {}, lines->visualRect(lines->model()->index(0, 0)).center());
        QTRY_VERIFY(view->callbackDetail() && view->callbackDetail()->isVisible());
        CallBackView::isBusyVisible() = false;
        if (!listed) {
            service->stop();
            load({1});
        }
        RecordingCommand::events().clear();

        CallBackReminders::onNotificationActionEvent(
            CallBackReminders::NOTIFICATION_CODE, QVariant::fromValue(announced));
        f->settle();
        QCOMPARE(f->active(), view);
        QCOMPARE(f->navigator()->length(), depth);
        if (listed) {
            QCOMPARE(view->callBackVo()->callBackID(), 2);
            QCOMPARE(lines->currentIndex().row(), 1);
            QVERIFY(view->callbackDetail()->isVisible());
            QCOMPARE(view->callbackDetail()->details->toPlainText(), QStringLiteral("load 1"));
            QCOMPARE(view->callbackDetail()->callBackTime->text(),
                CallBackDetails::dueText(announced->callbackdate()));
            QVERIFY(f->sent(VelquorEvent::LOAD_MY_CALLBACK_EVENT).isEmpty());
            // Covered and built again, it comes back on that call, as one pushed with it would.
            QVERIFY(view->viewMenu()->trigger(CallBackView::FEEDBACK));
            f->settle();
            QVERIFY(!qobject_cast<CallBackView *>(f->active()));
            VelquorUtility::goBack();
            f->settle();
            view = qobject_cast<CallBackView *>(f->active());
            QVERIFY(view);
            QCOMPARE(view->callBackVo()->callBackID(), 2);
            QCOMPARE(view->callBackList()->currentIndex().row(), 1);
        } else {
            QVERIFY(!view->callBackVo());
            QVERIFY(!lines->selectionModel()->hasSelection());
            QVERIFY(!view->callbackDetail()->isVisible());
            QCOMPARE(f->sent(VelquorEvent::LOAD_MY_CALLBACK_EVENT).size(), 1);
            QVERIFY(CallBackView::isBusyVisible());
        }
        // Back leaves My Callbacks.
        QCOMPARE(f->navigator()->length(), depth);
        QVERIFY(view->viewMenu()->trigger(CallBackView::BACK));
        f->settle();
        QVERIFY(qobject_cast<VelquorHome *>(f->active()));
    }

    // Reminders stay in the list after a sign-out. The same user signing in again finds them
    // in place; another user's sign-in withdraws them, for they name the first user's customers.
    void remindersLeftFromASignOut_data()
    {
        QTest::addColumn<bool>("sameUser");
        QTest::newRow("the same user signs in again") << true;
        QTest::newRow("another user signs in") << false;
    }
    void remindersLeftFromASignOut()
    {
        QFETCH(bool, sameUser);
        load({1, 2});
        QTRY_COMPARE(service->calls.size(), 2);
        const QList<uint> ids = idsOfCalls();
        VelquorUtility::logout();
        f->settle();
        QVERIFY(service->closed.isEmpty());
        QCOMPARE(service->shown, ids);

        auto next = sameUser ? records::user(8, QStringLiteral("Bo Li"), 6)
                             : records::user(9, QStringLiteral("Other"));
        signIn(next);
        if (!sameUser) {
            QTRY_COMPARE(service->closed, ids);
            QVERIFY(service->shown.isEmpty());
            // Opened anyway before the service took it away: nothing of that call shows.
            service->invoke(ids[0]);
            f->settle();
            QVERIFY(qobject_cast<VelquorHome *>(f->active()));
            // This user's own reminders sound as the first ones do.
            f->user = next;
            load({3});
            QTRY_COMPARE(service->calls.size(), 3);
            QCOMPARE(service->calls[2].replacesId, 0u);
            QVERIFY(service->calls[2].hints.contains(QStringLiteral("sound-name")));
            return;
        }
        // The list of this sign-in is not loaded yet: the reminder opens it, to be loaded.
        RecordingCommand::events().clear();
        service->invoke(ids[1]);
        QTRY_VERIFY(qobject_cast<CallBackView *>(f->active()));
        f->settle();
        QVERIFY(!qobject_cast<CallBackView *>(f->active())->callBackVo());
        QCOMPARE(f->sent(VelquorEvent::LOAD_MY_CALLBACK_EVENT).size(), 1);
        QTRY_COMPARE(service->shown, QList<uint>{ids[0]});
        // The first load of this sign-in puts its reminder in the place of the one left.
        load({1});
        QTRY_COMPARE(service->calls.size(), 3);
        QCOMPARE(service->calls[2].replacesId, ids[0]);
        QCOMPARE(service->shown, QList<uint>{ids[0]});
    }

    // The refresh timer counts only the time the program ran: asleep, or under a clock stepped
    // by the network time or the user, the wall clock moves away from it. The minute look at
    // the clock then loads the list at once, once; a clock that moved with the timer, or
    // nearly so, loads nothing before the timer's tick.
    void theWallClockMovedAwayFromTheTimer_data()
    {
        QTest::addColumn<qint64>("moved"); // the wall clock, beyond what the timer counted
        QTest::addColumn<bool>("loaded");
        QTest::newRow("asleep for an hour") << qint64(3600000) << true;
        QTest::newRow("asleep for two minutes") << qint64(120000) << true;
        QTest::newRow("put forward by a network time step") << qint64(20 * 60000) << true;
        QTest::newRow("set back by an hour") << qint64(-3600000) << true;
        QTest::newRow("moved by seconds") << qint64(30000) << false;
        QTest::newRow("moved with the timer") << qint64(0) << false;
    }
    void theWallClockMovedAwayFromTheTimer()
    {
        QFETCH(qint64, moved);
        QFETCH(bool, loaded);
        signIn(f->user);
        QTimer *look = CallBackReminders::clockLook();
        QVERIFY(look && look->isActive());
        RecordingCommand::events().clear();
        Clock::advance(moved);
        QMetaObject::invokeMethod(look, "timeout");
        QCOMPARE(f->sent(VelquorEvent::LOAD_MY_CALLBACK_EVENT).size(), loaded ? 1 : 0);
        // The timer's period starts again with that load: the next looks find them agreeing.
        for (int i = 0; i < 3; ++i)
            QMetaObject::invokeMethod(look, "timeout");
        QCOMPARE(f->sent(VelquorEvent::LOAD_MY_CALLBACK_EVENT).size(), loaded ? 1 : 0);
        QVERIFY(CallBackReminders::timer()->isActive());

        // Signed out, nothing looks at the clock any more.
        VelquorUtility::logout();
        f->settle();
        QVERIFY(!CallBackReminders::clockLook());
        QVERIFY(!look || !look->isActive());
        if (look)
            QMetaObject::invokeMethod(look, "timeout");
        QCOMPARE(f->sent(VelquorEvent::LOAD_MY_CALLBACK_EVENT).size(), loaded ? 1 : 0);
    }

    // A laptop closed at 8:58 and opened at 10:00, a call due at 10:05: the reminder comes
    // with the load at wake, five minutes before the call, not with the timer's next tick. The
    // call reminded before the sleep, overdue since, is not raised again.
    void aDeviceWokenFromSleepRemindsOfTheCallsDueNow()
    {
        const QDate day = CallBackScreenFixture::now().date();
        Clock::setFixed(QDateTime(day, QTime(8, 58)));
        signIn(f->user);
        const auto reply = [&] {
            model()->allmyCallBacks()->clear();
            for (const auto &[id, due] : {std::pair{1, QTime(9, 10)}, std::pair{2, QTime(10, 5)}}) {
                auto callback = records::callback(id, 3, 11, QDateTime(day, due));
                callback->setAssignedTo(f->user->userID());
                model()->allmyCallBacks()->append(callback);
            }
            VelquorUtility::createCallBackNotifications();
        };
        reply();
        QTRY_COMPARE(int(service->calls.size()), 1);
        QCOMPARE(service->calls[0].body, QStringLiteral("your call to Åse Ødegård is due at 9:10 today."));

        RecordingCommand::events().clear();
        Clock::setFixed(QDateTime(day, QTime(10, 0)));
        QMetaObject::invokeMethod(CallBackReminders::clockLook(), "timeout");
        QCOMPARE(f->sent(VelquorEvent::LOAD_MY_CALLBACK_EVENT).size(), 1);
        reply();
        QTRY_COMPARE(int(service->calls.size()), 2);
        QCOMPARE(service->calls[1].body, QStringLiteral("your call to Åse Ødegård is due at 10:5 today."));
        QCOMPARE(service->calls[1].replacesId, 0u);
        QCOMPARE(service->shown.size(), 2);
        QMetaObject::invokeMethod(CallBackReminders::clockLook(), "timeout");
        f->settle();
        QCOMPARE(f->sent(VelquorEvent::LOAD_MY_CALLBACK_EVENT).size(), 1);
        QCOMPARE(int(service->calls.size()), 2);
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
