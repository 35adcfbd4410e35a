/*
 * Drives the client's callback commands through real events against a scripted HTTP peer and
 * checks what each reply or failure leaves behind in the model, the alerts, the navigator and the
 * busy flags. Two tables, one for the loads and one for the sends, describe what each command
 * should do; the data functions store an index into them and the test bodies look the row up
 * again. A test first queues its replies on the peer, then dispatches an event, waits for the
 * command to finish and only then compares. The later tests make the peer hold a reply back so
 * that the user, the screen or a newer request can change before the answer arrives. The bench,
 * the model and the screen flags are shared between tests, so init() rebuilds the starting state
 * and cleanup() takes it down each time.
 */
#include "CommandBench.h"

#include "Velquor.h"
#include "command/VelquorCommand.h"
#include "controller/VelquorController.h"
#include "events/VelquorEvent.h"
#include "model/ScreenState.h"
#include "support/NotificationService.h"
#include "toolkit/LocalNotificationManager.h"
#include "toolkit/View.h"
#include "toolkit/core/Clock.h"
#include "utility/CallBackReminders.h"
#include "view/callbacks/CallBackDisplay.h"
#include "view/callbacks/CallBackView.h"
#include "view/callbacks/EmployeeCallBackHistory.h"

#include <QApplication>
#include <QPointer>

namespace {
// The two screens differ only in their title, which is how a test tells whether a command popped:
// with SendingScreen pushed over ListScreen, an active title of "list" means the form is gone and
// "form" means it stayed.
class ListScreen : public View
{
protected:
    void createChildren() override { setTitle(QStringLiteral("list")); }
};
class SendingScreen : public View
{
protected:
    void createChildren() override { setTitle(QStringLiteral("form")); }
};

// Builds a reply with one CALLBACK per id, in the order given, all for employee 3 and with the
// same due time. callbacks({3, 1, 2}) yields ids 3, 1, 2 in that order, so a test can see whether
// the order survives parsing. The default time has no leading zeros: 9:5:0 is five minutes past
// nine.
QByteArray callbacks(const QList<int> &ids, const QString &due = QStringLiteral("2030-1-2 9:5:0"))
{
    QByteArray out = "<CallBacks>";
    for (int id : ids) {
        out += QStringLiteral(
            "<CALLBACK><CALLBACK_DETAILS_ID>%1</CALLBACK_DETAILS_ID><EMPLOYEE_ID>3</EMPLOYEE_ID>"
            "<CALL_BACK_DATE>%2</CALL_BACK_DATE></CALLBACK>")
                   .arg(id)
                   .arg(due)
                   .toUtf8();
    }
    return out + "</CallBacks>";
}

// The screens whose busy flags init() raises and checkBusyFlags() inspects. Both must use the same
// list: a screen checked here but not raised beforehand would look as if the command had lowered
// its flag.
const QStringList &busyScreens()
{
    static const QStringList all = {QStringLiteral("CallBackView"), QStringLiteral("AssignCallBack"),
        QStringLiteral("EmployeeCallBackHistory"), QStringLiteral("AddCallBack")};
    return all;
}

// Only the flag of the screen that waited is lowered, after a reply and after a fault alike.
void checkBusyFlags(const QString &lowered)
{
    // An empty name matches no screen, so it demands that all four flags are still raised. That is
    // what the update and feedback rows need, as they name no busy screen. With "AddCallBack",
    // that one must be down and the other three up. The failure message names the first screen
    // that is wrong.
    for (const QString &screen : busyScreens())
        QVERIFY2(ScreenState::busy(screen).value() == (screen != lowered), qPrintable(screen));
}

// A null list gives an empty result, just like a list without callbacks. A test for which that
// difference matters has to look at the pointer itself.
QList<int> idsOf(const CallBackVoList *list)
{
    QList<int> out;
    if (list) {
        for (const auto &c : *list)
            out << c->callBackID();
    }
    return out;
}

// One row per load command. Test data carries the row's index rather than the row, so the struct
// needs no registration as a Qt metatype.
struct Load
{
    QString event;
    QString service;
    // A function and not a stored pointer, because the list to assign is replaced by each load
    // that brings callbacks; calling it after the reply gives the list the model holds by then.
    std::function<CallBackVoList *()> list;
    QString noData; // the alert without callbacks; none: no alert
    QString busy; // the screen whose busy flag the reply or fault lowers
};

// Built on the first call and constant afterwards, so an index put into the data rows still names
// the same load when the test body runs. A load added here gets its reply and fault rows without
// further changes.
const QList<Load> &loads()
{
    static const QList<Load> all = {
        {VelquorEvent::LOAD_MY_CALLBACK_EVENT, QStringLiteral("myCallBacksService"),
            [] { return VelquorModel::getInstance()->allmyCallBacks(); }, QString(),
            QStringLiteral("CallBackView")},
        {VelquorEvent::LOAD_ASSIGN_CALLBACK_EVENT, QStringLiteral("CallBackAssigneService"),
            [] { return VelquorModel::getInstance()->allCallbacksToAssign(); },
            QStringLiteral("No data found !"), QStringLiteral("AssignCallBack")},
        {VelquorEvent::EMPLOYEE_CALLBACK_HISTORY_EVENT, QStringLiteral("EmployeeCallBackHistoryService"),
            [] { return VelquorModel::getInstance()->employeeHistoryCallBacks(); },
            QStringLiteral("No history data found !"), QStringLiteral("EmployeeCallBackHistory")},
    };
    return all;
}

// One row per send command. The empty strings carry meaning: no success alert, no busy flag or no
// waiting form, and the tests branch on them.
struct Send
{
    QString event;
    QString service;
    QString success; // the reply that pops
    QString successAlert; // none: no alert
    bool refusalAlert; // any other reply shows its text
    QString busy; // the screen whose busy flag the reply or fault lowers; none: no flag
    QString awaiting; // the form whose wait for the reply it ends; none: no such form
};

// The success texts are compared letter by letter, including their spelling with one c. Spelling
// them correctly here would turn the "correct spelling" rows of sendReplies_data() into a second
// success case, since the replacement would find nothing to change.
const QList<Send> &sends()
{
    static const QList<Send> all = {
        {VelquorEvent::SAVE_CALLBACK_EVENT, QStringLiteral("CallBackSaveService"),
            QStringLiteral("Saved sucessfully"), QStringLiteral("Callback Added sucessfully !"), true,
            QStringLiteral("AddCallBack"), QString()},
        {VelquorEvent::UPDATE_CALLBACK_EVENT, QStringLiteral("CallBackUpdateService"),
            QStringLiteral("Updated sucessfully"), QString(), true, QString(),
            QStringLiteral("EditCallBack")},
        {VelquorEvent::CALL_FEEDBACK_EVENT, QStringLiteral("FeedbackService"),
            QStringLiteral("Updated sucessfully"), QStringLiteral("Callback Feedback updated sucessfully !"),
            true, QString(), QStringLiteral("CallBackFeedback")},
    };
    return all;
}

// Puts the same record into all three fields, so one function serves the save, update and feedback
// events alike. The wait flag has to be raised before the dispatch; otherwise finding it lowered
// afterwards would prove nothing about the command.
void dispatchSend(const Send &s)
{
    if (!s.awaiting.isEmpty())
        ScreenState::awaitingReply(s.awaiting) = true; // as the form does when it sends
    VelquorEvent event(s.event);
    auto record = std::make_shared<CallBackVo>();
    record->setCallBackID(5);
    record->setAction(QStringLiteral("No Answer"));
    event.newCallbackVo = record;
    event.updateCallbackVo = record;
    event.callFeedbackVo = record;
    event.dispatch();
}

// The employee is set for every load type, though only the history tests depend on it. The default
// of 3 is the EMPLOYEE_ID that loadReplies() expects to find in the request.
void dispatchLoad(const QString &type, int employee = 3)
{
    VelquorEvent event(type);
    event.employeeHistoryID = employee;
    event.dispatch();
}
} // namespace

// Qt Test runs the private slots in the order declared, calls init() and cleanup() around each
// data row, and takes the rows for a slot from the slot of the same name ending in _data. Renaming
// one of such a pair without the other leaves the test without its rows.
class TestCallBackCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void everyCallbackTypeHasItsCommand();
    void loadReplies_data();
    void loadReplies();
    void myCallbacksRefillTheSameList();
    void toAssignIsANewListPerLoad();
    void unreadableDueTimesGiveLinesWithoutOne();
    void loadFaults_data();
    void loadFaults();

    void sendReplies_data();
    void sendReplies();
    void sendFaults_data();
    void sendFaults();

    void myCallbacksRaiseRemindersForEachLoad();
    void myCallbacksAnsweredAfterTheSignInEndedAreDropped_data();
    void myCallbacksAnsweredAfterTheSignInEndedAreDropped();
    void toAssignAnsweredAfterTheSignInEndedIsDropped_data();
    void toAssignAnsweredAfterTheSignInEndedIsDropped();
    void historyRepliesNobodyWaitsForShowNothing_data();
    void historyRepliesNobodyWaitsForShowNothing();
    void historyAnswersOnlyTheLatestRequest_data();
    void historyAnswersOnlyTheLatestRequest();
    void myCallbacksStayBusyUntilTheLatestLoadIsAnswered_data();
    void myCallbacksStayBusyUntilTheLatestLoadIsAnswered();

private:
    // Answers one held request and waits for its command to run; any other stays pending.
    void answerHeld(int request, const ScriptedHttpPeer::Reply &reply)
    {
        // The count is taken before the answer is released, since the command may finish soon
        // afterwards. With two calls pending this returns once one is left, so the caller can
        // check the state between the two answers.
        const int pending = CommandBench::pendingCalls();
        bench.peer->answerHeld(request, reply);
        QTRY_COMPARE(CommandBench::pendingCalls(), pending - 1);
    }
    // Replies held back by the test may wait longer than the bench's short timeout.
    static void waitLongForReplies()
    {
        // The new timeout must be stored before reload(), which makes the service locator take up
        // the changed settings, and the tests call this before they dispatch. With the short
        // timeout, a held request could end as a connection failure before the test answers it.
        QSettings settings(ClientSettings::path(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("server/timeoutMs"), 60000);
        settings.sync();
        VelquorServiceLocator::getInstance()->reload();
    }
    // The history pop-ups open over the application.
    int openHistories() const
    {
        // Searches the window's whole object tree and counts only pop-ups that report themselves
        // open, so one that was closed but still exists as a child does not count.
        int open = 0;
        for (const EmployeeCallBackHistory *history :
            bench.navigator->window()->findChildren<EmployeeCallBackHistory *>()) {
            if (history->isOpen())
                ++open;
        }
        return open;
    }

    // A notification service on the session bus and the app's manager talking to it, the
    // clock at 9:00 on 2 January 2030.
    bool startReminders()
    {
        // The service has to be running before the manager that talks to it is created. The
        // manager stays owned by this class and Velquor gets only a plain pointer, which cleanup()
        // takes back. With the clock fixed at 9:00, the default due time of callbacks() lies
        // exactly five minutes ahead.
        notifications = std::make_unique<NotificationService>();
        if (!notifications->start())
            return false;
        reminders = std::make_unique<LocalNotificationManager>();
        Velquor::setNotificationManager(reminders.get());
        Clock::setFixed(QDateTime(QDate(2030, 1, 2), QTime(9, 0)));
        return true;
    }

    CommandBench bench;
    std::unique_ptr<NotificationService> notifications;
    std::unique_ptr<LocalNotificationManager> reminders;
};

void TestCallBackCommands::initTestCase()
{
    bench.setUp();
}

// Signs in user 8, the id loadReplies() looks for in ASSIGNED_TO, and puts the form above the
// list. All busy flags start raised, so a command shows which one it lowers, and one lowered by
// mistake is noticed too.
void TestCallBackCommands::init()
{
    bench.reset();
    CommandBench::signedIn(8, 2);
    bench.navigator->pushView<ListScreen>();
    bench.navigator->pushView<SendingScreen>();
    for (const QString &screen : busyScreens())
        ScreenState::busy(screen) = true;
}

void TestCallBackCommands::cleanup()
{
    // Velquor's plain pointer is cleared before the manager it points to is destroyed, and the
    // manager goes before the service it talks to. Tests that never called startReminders() pass
    // through here as well; resetting an empty unique_ptr does nothing. The clock is released so
    // that the next test does not inherit 9:00.
    bench.tearDown();
    Velquor::setNotificationManager(nullptr);
    reminders.reset();
    notifications.reset();
    Clock::reset();
}

// Compares ordered lists, so a missing command, an extra one and a different order all fail. The
// report type is removed from both sides, which leaves open whether it has a command.
void TestCallBackCommands::everyCallbackTypeHasItsCommand()
{
    const QStringList types = VelquorEvent::types();
    QStringList expected = types;
    expected.removeAll(VelquorEvent::LOAD_REPORT_CALLBACK_DATA_EVENT);
    QStringList registered = VelquorController::getInstance()->registeredTypes();
    registered.removeAll(VelquorEvent::LOAD_REPORT_CALLBACK_DATA_EVENT);
    QCOMPARE(registered, expected);
}

// Five replies for each of the three loads, fifteen rows in all. The ids 3, 1, 2 are out of order
// on purpose: a command that sorted them would be noticed. The last three rows are different ways
// of saying that there are no callbacks, and they must all end the same way.
void TestCallBackCommands::loadReplies_data()
{
    QTest::addColumn<int>("load");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QList<int>>("ids");
    for (int i = 0; i < loads().size(); ++i) {
        const QString s = loads()[i].service;
        QTest::addRow("%s, three in document order", qPrintable(s))
            << i << callbacks({3, 1, 2}) << QList<int>{3, 1, 2};
        QTest::addRow("%s, one", qPrintable(s)) << i << callbacks({5}) << QList<int>{5};
        QTest::addRow("%s, CallBacks without CALLBACK", qPrintable(s))
            << i << QByteArray("<CallBacks/>") << QList<int>{};
        QTest::addRow("%s, no CallBacks", qPrintable(s)) << i << QByteArray("<group_data/>") << QList<int>{};
        QTest::addRow("%s, empty reply", qPrintable(s)) << i << QByteArray() << QList<int>{};
    }
}

void TestCallBackCommands::loadReplies()
{
    QFETCH(int, load);
    QFETCH(QByteArray, reply);
    QFETCH(QList<int>, ids);
    const Load &l = loads()[load];
    // An empty byte array stands for a text reply without content, as opposed to an XML document
    // that holds no callbacks.
    bench.peer->enqueue(l.service,
        reply.isEmpty() ? ScriptedHttpPeer::Reply::text(QStringLiteral(""))
                        : ScriptedHttpPeer::Reply::xml(reply));
    dispatchLoad(l.event);
    SETTLE();

    QCOMPARE(bench.sent.services, QStringList{l.service});
    QCOMPARE(idsOf(l.list()), ids);
    const bool none = ids.isEmpty();
    QCOMPARE(CommandBench::alertText(), none ? l.noData : QString());
    if (l.event == VelquorEvent::LOAD_MY_CALLBACK_EVENT) {
        QCOMPARE(bench.peer->requests().first().value(QStringLiteral("ASSIGNED_TO")), QStringLiteral("8"));
        // Said quietly on the login screen's message, never as an alert.
        QCOMPARE(Login::message().value(), none ? QStringLiteral("No callback data found !") : QString());
    } else {
        QVERIFY(Login::message().value().isNull());
    }
    // idsOf() reads null as empty, so the check on the ids above cannot tell the two apart; this
    // one requires a null pointer when there is nothing to assign and a list otherwise.
    if (l.event == VelquorEvent::LOAD_ASSIGN_CALLBACK_EVENT)
        QCOMPARE(l.list() == nullptr, none); // none, not an empty list
    if (l.event == VelquorEvent::EMPLOYEE_CALLBACK_HISTORY_EVENT)
        QCOMPARE(bench.peer->requests().first().value(QStringLiteral("EMPLOYEE_ID")), QStringLiteral("3"));
    // One screen from the bench plus the two pushed by init().
    QCOMPARE(bench.navigator->length(), 3); // no load navigates
    checkBusyFlags(l.busy);
}

// Both pointers are taken before any load and must stay valid throughout, as a holder of the list
// relies on its being refilled in place. The second reply must replace the first: after {1, 2} and
// then {7} the list reads {7}, not {1, 2, 7}.
void TestCallBackCommands::myCallbacksRefillTheSameList()
{
    VelquorModel *model = VelquorModel::getInstance();
    CallBackVoList *before = model->allmyCallBacks();
    CallBackVoList *history = model->employeeHistoryCallBacks();
    bench.peer->enqueue(
        QStringLiteral("myCallBacksService"), ScriptedHttpPeer::Reply::xml(callbacks({1, 2})));
    bench.peer->enqueue(QStringLiteral("myCallBacksService"), ScriptedHttpPeer::Reply::xml(callbacks({7})));
    bench.peer->enqueue(
        QStringLiteral("EmployeeCallBackHistoryService"), ScriptedHttpPeer::Reply::xml(callbacks({4})));
    bench.peer->enqueue(
        QStringLiteral("EmployeeCallBackHistoryService"), ScriptedHttpPeer::Reply::xml("<CallBacks/>"));
    dispatchLoad(VelquorEvent::LOAD_MY_CALLBACK_EVENT);
    SETTLE();
    // These two run at the same time. The replies are queued by service name, so each load gets
    // its own answer whichever request arrives first.
    dispatchLoad(VelquorEvent::LOAD_MY_CALLBACK_EVENT);
    dispatchLoad(VelquorEvent::EMPLOYEE_CALLBACK_HISTORY_EVENT);
    SETTLE();
    QCOMPARE(model->allmyCallBacks(), before);
    QCOMPARE(idsOf(before), QList<int>{7});
    QCOMPARE(idsOf(history), QList<int>{4});
    dispatchLoad(VelquorEvent::EMPLOYEE_CALLBACK_HISTORY_EVENT, 9);
    SETTLE();
    QCOMPARE(model->employeeHistoryCallBacks(), history);
    QVERIFY(history->isEmpty()); // another contact without callbacks shows none of the first's
}

// The opposite rule to the other two lists: each load with callbacks puts a new object into the
// model.
void TestCallBackCommands::toAssignIsANewListPerLoad()
{
    VelquorModel *model = VelquorModel::getInstance();
    bench.peer->enqueue(
        QStringLiteral("CallBackAssigneService"), ScriptedHttpPeer::Reply::xml(callbacks({1, 2})));
    bench.peer->enqueue(
        QStringLiteral("CallBackAssigneService"), ScriptedHttpPeer::Reply::xml(callbacks({3})));
    dispatchLoad(VelquorEvent::LOAD_ASSIGN_CALLBACK_EVENT);
    SETTLE();
    // A QPointer becomes null if the list is deleted. With a plain pointer, a new list allocated
    // at the address of a deleted one would look like the same list and fail the comparison below.
    const QPointer<CallBackVoList> first = model->allCallbacksToAssign();
    QVERIFY(first);
    // A screen still holding the first list keeps its content.
    const QList<std::shared_ptr<CallBackVo>> held = first->records();
    dispatchLoad(VelquorEvent::LOAD_ASSIGN_CALLBACK_EVENT);
    SETTLE();
    QVERIFY(model->allCallbacksToAssign() != first.data());
    QCOMPARE(idsOf(model->allCallbacksToAssign()), QList<int>{3});
    QCOMPARE(held.size(), 2);
}

// Covers three ways to have no usable due time: words instead of a date, no element at all, and a
// date without a time. All three callbacks must stay in the list with an invalid time instead of
// being dropped or given midnight.
void TestCallBackCommands::unreadableDueTimesGiveLinesWithoutOne()
{
    bench.peer->enqueue(QStringLiteral("myCallBacksService"),
        ScriptedHttpPeer::Reply::xml("<CallBacks><CALLBACK><CALLBACK_DETAILS_ID>1</CALLBACK_DETAILS_ID>"
                                     "<CALL_BACK_DATE>tomorrow at nine</CALL_BACK_DATE></CALLBACK>"
                                     "<CALLBACK><CALLBACK_DETAILS_ID>2</CALLBACK_DETAILS_ID></CALLBACK>"
                                     "<CALLBACK><CALLBACK_DETAILS_ID>3</CALLBACK_DETAILS_ID>"
                                     "<CALL_BACK_DATE>2030-1-2</CALL_BACK_DATE></CALLBACK></CallBacks>"));
    dispatchLoad(VelquorEvent::LOAD_MY_CALLBACK_EVENT);
    SETTLE();
    const CallBackVoList *list = VelquorModel::getInstance()->allmyCallBacks();
    QCOMPARE(idsOf(list), (QList<int>{1, 2, 3}));
    for (const auto &callback : *list) {
        QVERIFY(!callback->callbackdate().isValid());
        // No urgency is guessed for a line without a due time.
        QVERIFY(CallBackDisplay::colorCode(*callback).isNull());
        QCOMPARE(CallBackDisplay::urgencyDescription(*callback), QStringLiteral("No due time"));
    }
    QVERIFY(CallBackReminders::remindersDue(list, nullptr, Clock::now()).isEmpty());
    QVERIFY(CommandBench::alertText().isNull());
}

// Four kinds of failure for each load, twelve rows. The garbage row is a reply that arrives but
// cannot be read, and it must end like a lost connection.
void TestCallBackCommands::loadFaults_data()
{
    QTest::addColumn<int>("load");
    QTest::addColumn<CommandBench::Failure>("failure");
    for (int i = 0; i < loads().size(); ++i) {
        const QString s = loads()[i].service;
        QTest::addRow("%s, server down", qPrintable(s)) << i << CommandBench::Failure::ServerDown;
        QTest::addRow("%s, HTTP 500", qPrintable(s)) << i << CommandBench::Failure::Http500;
        QTest::addRow("%s, garbage", qPrintable(s)) << i << CommandBench::Failure::GarbageBody;
        QTest::addRow("%s, timeout", qPrintable(s)) << i << CommandBench::Failure::Timeout;
    }
}

void TestCallBackCommands::loadFaults()
{
    QFETCH(int, load);
    QFETCH(CommandBench::Failure, failure);
    const Load &l = loads()[load];
    VelquorModel *model = VelquorModel::getInstance();
    // Record 99 goes into all three lists, so whichever load fails, its list has something to
    // lose. A command that cleared the list before looking at the reply would leave it empty.
    auto stale = std::make_shared<CallBackVo>();
    stale->setCallBackID(99);
    model->allmyCallBacks()->append(stale);
    model->employeeHistoryCallBacks()->append(stale);
    auto *assign = new CallBackVoList;
    assign->append(stale);
    model->setAllCallbacksToAssign(assign);

    bench.fail(l.service, failure);
    dispatchLoad(l.event);
    // Waits for the alert first, as a timeout takes a while to show. The settling afterwards gives
    // a retry the chance to be sent before the services are counted.
    QTRY_COMPARE(CommandBench::alertText(), VelquorCommand::CONNECTION_FAILED);
    SETTLE();
    QCOMPARE(idsOf(l.list()), QList<int>{99}); // the list stays as it was
    QCOMPARE(bench.sent.services, QStringList{l.service}); // nothing retried
    checkBusyFlags(l.busy);
}

// Six replies for each send, of which only the first counts as success. The others come close to
// it or carry no text, so that a command accepting a similar wording is noticed.
void TestCallBackCommands::sendReplies_data()
{
    QTest::addColumn<int>("send");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("document"); // the reply is an XML document, not a text
    for (int i = 0; i < sends().size(); ++i) {
        const Send &s = sends()[i];
        QTest::addRow("%s, success", qPrintable(s.service)) << i << s.success << false;
        QTest::addRow("%s, refused", qPrintable(s.service))
            << i << QStringLiteral("Callback not found !") << false;
        QTest::addRow("%s, correct spelling", qPrintable(s.service))
            << i << QString(s.success).replace(QStringLiteral("sucess"), QStringLiteral("success")) << false;
        // Swaps the two success texts: a save is answered with the update's wording and the others
        // with the save's. Each command may accept only its own.
        QTest::addRow("%s, the other success text", qPrintable(s.service))
            << i << (s.success == VelquorCommand::SAVED ? VelquorCommand::UPDATED : VelquorCommand::SAVED)
            << false;
        QTest::addRow("%s, empty reply", qPrintable(s.service)) << i << QStringLiteral("") << false;
        QTest::addRow("%s, a document", qPrintable(s.service)) << i << QStringLiteral("") << true;
    }
}

void TestCallBackCommands::sendReplies()
{
    QFETCH(int, send);
    QFETCH(QString, reply);
    QFETCH(bool, document);
    const Send &s = sends()[send];
    bench.peer->enqueue(s.service,
        document ? ScriptedHttpPeer::Reply::xml("<CallBacks/>") : ScriptedHttpPeer::Reply::text(reply));
    dispatchSend(s);
    SETTLE();

    // The match is exact, so "Saved successfully" counts as a refusal for the save: the form stays
    // and that text becomes the alert. A document is never a success, whatever it contains.
    const bool success = !document && reply == s.success;
    QCOMPARE(bench.sent.services, QStringList{s.service}); // no list is reloaded
    // Popped on success, the alert shown on the screen below; otherwise the form stays.
    QCOMPARE(
        bench.navigator->activeView()->title(), success ? QStringLiteral("list") : QStringLiteral("form"));
    // Stays null when no alert is expected. QCOMPARE treats a null and an empty QString as equal,
    // so the same check serves a silent success and a refusal without text.
    QString alert;
    if (success)
        alert = s.successAlert;
    else if (s.refusalAlert)
        alert = reply; // the server's words; empty for a document
    QCOMPARE(CommandBench::alertText(), alert);
    checkBusyFlags(s.busy);
    if (!s.awaiting.isEmpty())
        QVERIFY(!ScreenState::awaitingReply(s.awaiting)); // the form may send again
}

void TestCallBackCommands::sendFaults_data()
{
    QTest::addColumn<int>("send");
    QTest::addColumn<CommandBench::Failure>("failure");
    for (int i = 0; i < sends().size(); ++i) {
        const QString s = sends()[i].service;
        QTest::addRow("%s, server down", qPrintable(s)) << i << CommandBench::Failure::ServerDown;
        QTest::addRow("%s, HTTP 500", qPrintable(s)) << i << CommandBench::Failure::Http500;
        QTest::addRow("%s, timeout", qPrintable(s)) << i << CommandBench::Failure::Timeout;
    }
}

// After a failure the form must still be there and no longer waiting, so the user can send again.
// The single service name shows that the command did not repeat the send by itself, which could
// store a callback twice.
void TestCallBackCommands::sendFaults()
{
    QFETCH(int, send);
    QFETCH(CommandBench::Failure, failure);
    const Send &s = sends()[send];
    bench.fail(s.service, failure);
    dispatchSend(s);
    SETTLE();
    QCOMPARE(CommandBench::alertText(), VelquorCommand::CONNECTION_FAILED);
    QCOMPARE(bench.navigator->activeView()->title(), QStringLiteral("form"));
    QCOMPARE(bench.sent.services, QStringList{s.service});
    checkBusyFlags(s.busy);
    if (!s.awaiting.isEmpty())
        QVERIFY(!ScreenState::awaitingReply(s.awaiting));
}

void TestCallBackCommands::myCallbacksRaiseRemindersForEachLoad()
{
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("no session bus: run the tests under dbus-run-session");
    QVERIFY(startReminders());

    // Due in 5 minutes; the other in an hour.
    QByteArray reply = callbacks({1}, QStringLiteral("2030-1-2 9:5:0"));
    // Joins two documents into one: mid(11) cuts the eleven characters of "<CallBacks>" from the
    // second, and what remains, with its closing tag, replaces the closing tag of the first. The
    // number has to follow any change to the root element's name.
    reply.replace("</CallBacks>", callbacks({2}, QStringLiteral("2030-1-2 10:0:0")).mid(11));
    bench.peer->enqueue(QStringLiteral("myCallBacksService"), ScriptedHttpPeer::Reply::xml(reply));
    bench.peer->enqueue(QStringLiteral("myCallBacksService"), ScriptedHttpPeer::Reply::xml(reply));
    bench.peer->enqueue(QStringLiteral("myCallBacksService"), ScriptedHttpPeer::Reply::xml("<CallBacks/>"));
    dispatchLoad(VelquorEvent::LOAD_MY_CALLBACK_EVENT);
    SETTLE();
    // One reminder for two callbacks: at 9:00 the one due at 9:05 is announced, the one at 10:00
    // is not yet.
    QTRY_COMPARE(notifications->calls.size(), 1);
    QCOMPARE(notifications->calls[0].body, QStringLiteral("your call to Customer is due at 9:5 today."));
    const uint shown = notifications->calls[0].id;
    // The next load announces it again, in the place of the first reminder; a load without
    // callbacks takes it away.
    dispatchLoad(VelquorEvent::LOAD_MY_CALLBACK_EVENT);
    SETTLE();
    QTRY_COMPARE(notifications->calls.size(), 2);
    QCOMPARE(notifications->calls[1].replacesId, shown);
    QCOMPARE(notifications->shown, QList<uint>{shown});
    QCOMPARE(reminders->shownCount(CallBackReminders::NOTIFICATION_CODE), 1);
    dispatchLoad(VelquorEvent::LOAD_MY_CALLBACK_EVENT);
    SETTLE();
    QCOMPARE(reminders->shownCount(CallBackReminders::NOTIFICATION_CODE), 0);
    // The reminder is taken away by closing it, not by sending another one, so the number of
    // notifications sent stays at two.
    QTRY_COMPARE(notifications->closed, QList<uint>{shown});
    QCOMPARE(notifications->calls.size(), 2);
}

void TestCallBackCommands::myCallbacksAnsweredAfterTheSignInEndedAreDropped_data()
{
    QTest::addColumn<int>("nextUser");
    // User 0 stands for nobody signed in; any other number is signed in as the next user while the
    // load is under way.
    QTest::newRow("signed out") << 0;
    QTest::newRow("another user signed in") << 9;
}

// A load still on its way when its user signs out (the ten-minute refresh, say) must not
// fill the list again nor remind anyone of that user's calls.
void TestCallBackCommands::myCallbacksAnsweredAfterTheSignInEndedAreDropped()
{
    QFETCH(int, nextUser);
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("no session bus: run the tests under dbus-run-session");
    QVERIFY(startReminders());
    ScreenState::loginMessage() = QString();

    bench.peer->enqueue(QStringLiteral("myCallBacksService"), ScriptedHttpPeer::Reply::hold());
    dispatchLoad(VelquorEvent::LOAD_MY_CALLBACK_EVENT);
    // The request must have reached the peer before the user changes; otherwise it might go out
    // under the new sign-in and the test would check something else.
    QTRY_COMPARE(bench.peer->heldRequests().size(), 1);
    VelquorModel::getInstance()->allmyCallBacks()->clear();
    if (nextUser)
        CommandBench::signedIn(nextUser, 2);
    else
        VelquorModel::getInstance()->setLogedInUserInfo(nullptr);
    bench.peer->answerHeld(bench.peer->heldRequests()[0],
        ScriptedHttpPeer::Reply::xml(callbacks({1}, QStringLiteral("2030-1-2 9:5:0"))));
    SETTLE();

    QVERIFY(VelquorModel::getInstance()->allmyCallBacks()->isEmpty());
    QCOMPARE(ScreenState::loginMessage().value(), QString());
    // The answer is dropped, but the busy flag still has to come down, or the screen would stay
    // busy for the next user.
    QVERIFY(!ScreenState::busy(u"CallBackView").value());
    QCOMPARE(reminders->shownCount(CallBackReminders::NOTIFICATION_CODE), 0);
}

void TestCallBackCommands::toAssignAnsweredAfterTheSignInEndedIsDropped_data()
{
    QTest::addColumn<int>("nextUser");
    QTest::addColumn<QByteArray>("reply"); // none: the connection fails
    for (const int nextUser : {0, 9}) {
        const char *signIn = nextUser ? "another user signed in" : "signed out";
        QTest::addRow("%s, callbacks", signIn) << nextUser << callbacks({4, 5});
        QTest::addRow("%s, none", signIn) << nextUser << QByteArray("<CallBacks/>");
        QTest::addRow("%s, connection failed", signIn) << nextUser << QByteArray();
    }
}

// Every sign-in loads the callbacks to hand out; a user who signs out before the answer must
// not leave that list to the next user, nor find "No data found !" or a connection alert
// over the sign-in screen (the server refuses a load whose session the sign-out ended).
void TestCallBackCommands::toAssignAnsweredAfterTheSignInEndedIsDropped()
{
    QFETCH(int, nextUser);
    QFETCH(QByteArray, reply);
    VelquorModel *model = VelquorModel::getInstance();
    // The model already holds a list with record 99. The QPointer lets the test check at the end
    // that this object was neither deleted nor replaced, and the id that it was not refilled.
    QPointer<CallBackVoList> earlier = new CallBackVoList;
    auto kept = std::make_shared<CallBackVo>();
    kept->setCallBackID(99);
    earlier->append(kept);
    model->setAllCallbacksToAssign(earlier);

    waitLongForReplies();
    bench.peer->enqueue(QStringLiteral("CallBackAssigneService"), ScriptedHttpPeer::Reply::hold());
    dispatchLoad(VelquorEvent::LOAD_ASSIGN_CALLBACK_EVENT);
    QTRY_COMPARE(bench.peer->heldRequests().size(), 1);
    if (nextUser)
        CommandBench::signedIn(nextUser, 2);
    else
        model->setLogedInUserInfo(nullptr);
    bench.peer->answerHeld(bench.peer->heldRequests()[0],
        reply.isEmpty() ? ScriptedHttpPeer::Reply::drop() : ScriptedHttpPeer::Reply::xml(reply));
    SETTLE();

    QVERIFY(earlier && model->allCallbacksToAssign() == earlier.data());
    QCOMPARE(idsOf(earlier), QList<int>{99});
    QCOMPARE(CommandBench::alertText(), QString());
    QVERIFY(!ScreenState::busy(u"AssignCallBack").value());
}

void TestCallBackCommands::historyRepliesNobodyWaitsForShowNothing_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QByteArray>("reply"); // none: the connection fails
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QString>("alert");
    // What the list holds before the load. After a change of user it must stay so with no alert,
    // even when the connection fails. If the user only left the screen, the reply still counts:
    // {4} or an empty list is stored, and a failure is reported.
    const QList<int> before{99};
    for (const char *signIn : {"signed out", "another user signed in"}) {
        QTest::addRow("%s, history", signIn)
            << QString::fromLatin1(signIn) << callbacks({4}) << before << QString();
        QTest::addRow("%s, no history", signIn)
            << QString::fromLatin1(signIn) << QByteArray("<CallBacks/>") << before << QString();
        QTest::addRow("%s, connection failed", signIn)
            << QString::fromLatin1(signIn) << QByteArray() << before << QString();
    }
    // Still the user's own: the list holds it, but nothing opens over the screen they went to.
    QTest::newRow("screen left, history")
        << QStringLiteral("left") << callbacks({4}) << QList<int>{4} << QString();
    QTest::newRow("screen left, no history")
        << QStringLiteral("left") << QByteArray("<CallBacks/>") << QList<int>{} << QString();
    QTest::newRow("screen left, connection failed")
        << QStringLiteral("left") << QByteArray() << before << VelquorCommand::CONNECTION_FAILED;
}

// A history asked for and answered after its user signed out, or left the callback, must not
// open over whatever the device shows by then.
void TestCallBackCommands::historyRepliesNobodyWaitsForShowNothing()
{
    QFETCH(QString, meanwhile);
    QFETCH(QByteArray, reply);
    QFETCH(QList<int>, ids);
    QFETCH(QString, alert);
    VelquorModel *model = VelquorModel::getInstance();
    auto earlier = std::make_shared<CallBackVo>();
    earlier->setCallBackID(99);
    model->employeeHistoryCallBacks()->append(earlier);

    waitLongForReplies();
    bench.peer->enqueue(QStringLiteral("EmployeeCallBackHistoryService"), ScriptedHttpPeer::Reply::hold());
    dispatchLoad(VelquorEvent::EMPLOYEE_CALLBACK_HISTORY_EVENT);
    QTRY_COMPARE(bench.peer->heldRequests().size(), 1);
    // Popping removes the form the history was asked from, while user 8 stays signed in.
    if (meanwhile == u"left")
        bench.navigator->popView();
    else if (meanwhile == u"signed out")
        model->setLogedInUserInfo(nullptr);
    else
        CommandBench::signedIn(9, 2);
    bench.peer->answerHeld(bench.peer->heldRequests()[0],
        reply.isEmpty() ? ScriptedHttpPeer::Reply::drop() : ScriptedHttpPeer::Reply::xml(reply));
    SETTLE();

    QCOMPARE(idsOf(model->employeeHistoryCallBacks()), ids);
    QCOMPARE(openHistories(), 0);
    QCOMPARE(CommandBench::alertText(), alert);
    QVERIFY(!ScreenState::busy(u"EmployeeCallBackHistory").value());
}

void TestCallBackCommands::historyAnswersOnlyTheLatestRequest_data()
{
    QTest::addColumn<bool>("latestFirst");
    QTest::addColumn<bool>("earlierFails");
    QTest::newRow("answered in order") << false << false;
    QTest::newRow("the latest answered first") << true << false;
    QTest::newRow("the earlier fails") << false << true;
}

// A second tap on History, or the history of another contact asked for while the first is on
// its way: one pop-up, with the contact asked for last.
void TestCallBackCommands::historyAnswersOnlyTheLatestRequest()
{
    QFETCH(bool, latestFirst);
    QFETCH(bool, earlierFails);
    waitLongForReplies();
    for (int i = 0; i < 2; ++i)
        bench.peer->enqueue(
            QStringLiteral("EmployeeCallBackHistoryService"), ScriptedHttpPeer::Reply::hold());
    dispatchLoad(VelquorEvent::EMPLOYEE_CALLBACK_HISTORY_EVENT, 3);
    QTRY_COMPARE(bench.peer->heldRequests().size(), 1);
    dispatchLoad(VelquorEvent::EMPLOYEE_CALLBACK_HISTORY_EVENT, 5);
    QTRY_COMPARE(bench.peer->heldRequests().size(), 2);
    // The second request was sent only after the first had been held, so the held list is in
    // sending order. Both numbers are read before anything is answered.
    const int earlier = bench.peer->heldRequests()[0];
    const int latest = bench.peer->heldRequests()[1];
    const auto answerEarlier = [&] {
        answerHeld(earlier,
            earlierFails ? ScriptedHttpPeer::Reply::drop()
                         : ScriptedHttpPeer::Reply::xml(callbacks({31, 32})));
    };
    const auto answerLatest = [&] { answerHeld(latest, ScriptedHttpPeer::Reply::xml(callbacks({51}))); };
    // In either order the result must be the same: the ids 31 and 32 of contact 3 are dropped, 51
    // of contact 5 stays and one pop-up opens. If the earlier request fails, that must not raise
    // an alert either, as nobody waits for it any more.
    if (latestFirst) {
        answerLatest();
        answerEarlier();
    } else {
        answerEarlier();
        // Still waiting for the contact asked for last.
        QCOMPARE(openHistories(), 0);
        QVERIFY(ScreenState::busy(u"EmployeeCallBackHistory").value());
        answerLatest();
    }

    QCOMPARE(idsOf(VelquorModel::getInstance()->employeeHistoryCallBacks()), QList<int>{51});
    QCOMPARE(openHistories(), 1);
    QCOMPARE(CommandBench::alertText(), QString());
    QVERIFY(!ScreenState::busy(u"EmployeeCallBackHistory").value());
}

// The last row lets the newest load fail: that ends the wait just as a list would, so the screen
// does not stay busy.
void TestCallBackCommands::myCallbacksStayBusyUntilTheLatestLoadIsAnswered_data()
{
    QTest::addColumn<bool>("latestFirst");
    QTest::addColumn<bool>("earlierFails");
    QTest::addColumn<bool>("latestFails");
    QTest::newRow("answered in order") << false << false << false;
    QTest::newRow("the latest answered first") << true << false << false;
    QTest::newRow("the earlier fails") << false << true << false;
    QTest::newRow("the latest fails") << false << false << true;
}

// Refresh tapped while the screen's own load is still on its way (or the ten-minute load
// meets the screen's): the busy display stays until the load sent last is answered, so the
// user is not shown a list as loaded that is about to change.
void TestCallBackCommands::myCallbacksStayBusyUntilTheLatestLoadIsAnswered()
{
    QFETCH(bool, latestFirst);
    QFETCH(bool, earlierFails);
    QFETCH(bool, latestFails);
    waitLongForReplies();
    for (int i = 0; i < 2; ++i)
        bench.peer->enqueue(QStringLiteral("myCallBacksService"), ScriptedHttpPeer::Reply::hold());
    dispatchLoad(VelquorEvent::LOAD_MY_CALLBACK_EVENT);
    QTRY_COMPARE(bench.peer->heldRequests().size(), 1);
    dispatchLoad(VelquorEvent::LOAD_MY_CALLBACK_EVENT);
    QTRY_COMPARE(bench.peer->heldRequests().size(), 2);
    const int earlier = bench.peer->heldRequests()[0];
    const int latest = bench.peer->heldRequests()[1];
    const auto reply = [](bool fails, int id) {
        return fails ? ScriptedHttpPeer::Reply::drop() : ScriptedHttpPeer::Reply::xml(callbacks({id}));
    };

    // When the newest load is answered first, the flag drops at once and the late answer must not
    // raise it again. In the other order the earlier answer, whether a list or a failure, must
    // leave it up.
    if (latestFirst) {
        answerHeld(latest, reply(latestFails, 51));
        QVERIFY(!ScreenState::busy(u"CallBackView").value());
        answerHeld(earlier, reply(earlierFails, 31));
    } else {
        answerHeld(earlier, reply(earlierFails, 31));
        QVERIFY(ScreenState::busy(u"CallBackView").value());
        answerHeld(latest, reply(latestFails, 51));
    }
    QVERIFY(!ScreenState::busy(u"CallBackView").value());
}

// QTEST_MAIN creates the application object the screens need before it runs the tests. The moc
// file is included at the end because the class with Q_OBJECT is defined in this source file and
// the generated code needs its full definition.
QTEST_MAIN(TestCallBackCommands)
#include "tst_callbackcommands.moc"
