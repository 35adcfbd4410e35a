/*
 * Runs the sign-in commands against a scripted HTTP peer: a test queues replies under a service
 * name, dispatches a VelquorEvent, waits on the event loop and then checks what the reply changed.
 * The results are read from state that outlives a single command: the model singleton, the
 * navigator's view stack, the static observables of Login and CompanySuperAccount, and the alert
 * text. Because that state is shared, the bench is reset before a test row and torn down after it.
 * Replies have to be queued before the request that takes them goes out, and a reply queued for a
 * service that sign-in also loads has to wait until that sign-in has settled.
 */
#include "CommandBench.h"

#include "Constants.h"
#include "command/LoginCommand.h"
#include "command/SuperUserAccountCommand.h"
#include "command/VelquorCommand.h"
#include "controller/VelquorController.h"
#include "events/VelquorEvent.h"
#include "model/HomeAction.h"
#include "model/ScreenState.h"
#include "security/vo/GroupVo.h"
#include "support/TlsHttpPeer.h"
#include "toolkit/core/Clock.h"
#include "util/PlaceholderLineEdit.h"
#include "utility/CallBackReminders.h"
#include "view/VelquorHome.h"
#include "view/callbacks/AssignCallBack.h"
#include "vo/CompanyVo.h"

#include <QApplication>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>

namespace {
// Builds the reply of a successful login for user 8 of group 2, reporting to manager 6;
// loginSignsInPerRole looks for these numbers. PASSWORD and CREATED_ON are filled in so that the
// test can show they do not reach the signed-in user. The role is inserted as it stands, so it
// must not contain XML markup characters.
const QByteArray loginReply(const QString &role)
{
    return QStringLiteral(
        "<login><ID>8</ID><NAME>Bo Li</NAME><USER_NAME>bo1</USER_NAME><PASSWORD>hash</PASSWORD>"
        "<EMAIL>bo@x.org</EMAIL><ROLE>%1</ROLE><PHONE_NO>12</PHONE_NO><IS_ACTIVE>true</IS_ACTIVE>"
        "<CREATED_BY>1</CREATED_BY><CREATED_ON>2024-1-2 3:4:5</CREATED_ON><MODIFIED_BY>1</MODIFIED_BY>"
        "<GROUP_ID>2</GROUP_ID><REPORTING_MANAGER_ID>6</REPORTING_MANAGER_ID></login>")
        .arg(role)
        .toUtf8();
}

// Keeps the order of the model's collection, so comparing the result checks the order of the home
// actions as well as their names.
QStringList labels()
{
    QStringList out;
    for (const auto &action : *VelquorModel::getInstance()->homeActionCollection())
        out << action->label;
    return out;
}

// Returns before the reply is in, so callers have to wait with QTRY_ macros or SETTLE. The event
// lives on this stack frame and is gone by the time the reply is handled.
void dispatchLogin(
    const QString &user = QStringLiteral("bo1"), const QString &password = QStringLiteral("pw"))
{
    // No form takes part here, so the flag is raised by hand. Without it a later check that the
    // flag is false would pass even if the command did not clear it.
    Login::isBusyVisible() = true; // as the login screen does on a valid submit
    VelquorEvent event(VelquorEvent::LOGIN_EVENT);
    event.userId = user;
    event.password = password;
    event.dispatch();
}
} // namespace

// Qt Test calls a function once for each row of its _data partner, with init() before and
// cleanup() after each row. A failed check returns from the test early, but cleanup() still runs,
// so the next row does not inherit its peer or views.
class TestSignInCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test, unlike the two below, which surround each row.
    void initTestCase() { bench.setUp(); }
    void init() { bench.reset(); }
    void cleanup() { bench.tearDown(); }

    void loginSignsInPerRole_data();
    void loginSignsInPerRole();
    void loginFollowUpsFillOnlyTheirOwnFields();
    void loginRefused_data();
    void loginRefused();
    void loginFault_data();
    void loginFault();
    void twoLoginsAreTwoCommands();
    void aSignInAnsweredAwayFromTheLoginScreenOpensHomeOnIt_data();
    void aSignInAnsweredAwayFromTheLoginScreenOpensHomeOnIt();
    void refreshTimer();
    void serverEndsTheSignIn_data();
    void serverEndsTheSignIn();
    void aRefusalOfAnEndedSignInEndsNoOther();
    void aLateReplyOfAnEndedSignInIsDropped_data();
    void aLateReplyOfAnEndedSignInIsDropped();
    void anUntrustedServerIsSaidSo();
    void refusalsOfOneRequestKeepTheSignIn_data();
    void refusalsOfOneRequestKeepTheSignIn();

    void groupMaster_data();
    void groupMaster();
    // The fault tests take their rows from the bench, so the commands here are put through the
    // same set of failures.
    void groupMasterFault_data() { CommandBench::addFailureRows(); }
    void groupMasterFault();

    void countryList_data();
    void countryList();
    void countryListFault_data() { CommandBench::addFailureRows(); }
    void countryListFault();

    void accountInfo_data();
    void accountInfo();
    void accountInfoFault_data() { CommandBench::addFailureRows(); }
    void accountInfoFault();

    void superUserAccount_data();
    void superUserAccount();
    void superUserAccountFault_data();
    void superUserAccountFault();

private:
    void answerFollowUps();
    // Signs in and lets the loads of sign-in finish; `held`: requests the test holds meanwhile.
    void signInSettled(const QString &role = Constants::ADMIN_ROLE, int held = 0);
    CommandBench bench;
};

// Queues one reply for each of the seven loads that follow a successful login. Call it before the
// login reply can arrive, since the loads go out as soon as that reply is handled. The companies
// get two entries, 31 and 32, where the other lists get one, and tests compare these sizes later.
void TestSignInCommands::answerFollowUps()
{
    auto &peer = *bench.peer;
    using Reply = ScriptedHttpPeer::Reply;
    peer.enqueue(QStringLiteral("GroupMasterService"),
        Reply::xml("<group_data><Group><COMPANY>Acme</COMPANY><GROUP_NAME>North</GROUP_NAME></Group>"
                   "</group_data>"));
    peer.enqueue(QStringLiteral("loadAllGroupEmployeesService"),
        Reply::xml("<group_data><EMPLOYEE><EMPLOYEE_ID>21</EMPLOYEE_ID></EMPLOYEE></group_data>"));
    peer.enqueue(QStringLiteral("loadAllGroupCompaniesService"),
        Reply::xml("<group_data><COMPANY><COMPANY_ID>31</COMPANY_ID></COMPANY>"
                   "<COMPANY><COMPANY_ID>32</COMPANY_ID></COMPANY></group_data>"));
    peer.enqueue(QStringLiteral("loadAllGroupUsersService"),
        Reply::xml("<group_data><User><ID>8</ID></User></group_data>"));
    peer.enqueue(QStringLiteral("loadAllGroupProductsService"),
        Reply::xml("<group_data><PRODUCT><PRODUCT_ID>11</PRODUCT_ID></PRODUCT></group_data>"));
    peer.enqueue(
        QStringLiteral("countryList"), Reply::xml("<countries><country>Norway</country></countries>"));
    // One callback to hand on, so sign-in itself raises no alert.
    peer.enqueue(QStringLiteral("CallBackAssigneService"),
        Reply::xml(
            "<CallBacks><CALLBACK><CALLBACK_DETAILS_ID>4</CALLBACK_DETAILS_ID></CALLBACK></CallBacks>"));
}

// Waits until the number of pending calls falls to `held`. A request the peer is holding stays
// pending, so with one held the count settles at 1 and waiting for 0 would time out. The length of
// 2 is the login screen with home on top. A check that fails in here returns from this helper
// alone; the calling test runs on.
void TestSignInCommands::signInSettled(const QString &role, int held)
{
    bench.peer->enqueue(QStringLiteral("loginService"), ScriptedHttpPeer::Reply::xml(loginReply(role)));
    answerFollowUps();
    dispatchLogin();
    QTRY_COMPARE(CommandBench::pendingCalls(), held);
    QCOMPARE(bench.navigator->length(), 2);
    QVERIFY2(CommandBench::alertText().isNull(), qPrintable(CommandBench::alertText()));
}

namespace {
// What the server answers a request whose session it no longer knows.
ScriptedHttpPeer::Reply sessionGone()
{
    // The status 401 marks the end of the session. refusalsOfOneRequestKeepTheSignIn sends 400,
    // 403, 500 and 503 and expects the opposite outcome.
    return ScriptedHttpPeer::Reply::text(
        QStringLiteral("Please sign in: there is no session or it has expired."), 401);
}

// Names the request that is the first to meet the ended session; serverEndsTheSignIn branches on
// it.
enum class Refused { SignInLoads, Save, Refresh, Wake };
} // namespace
// Lets the enum travel through a test data column. The macro specialises a Qt template, so it has
// to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Refused)

void TestSignInCommands::serverEndsTheSignIn_data()
{
    QTest::addColumn<Refused>("refused");
    // Seven requests under way, each refused.
    QTest::newRow("the loads of sign-in") << Refused::SignInLoads;
    // A form waiting for its reply; the save's own fault would write the login screen's text.
    QTest::newRow("a save") << Refused::Save;
    QTest::newRow("the callback refresh") << Refused::Refresh;
    // The session ran out while the device slept: the reload at wake meets it.
    QTest::newRow("the callback reload after a sleep") << Refused::Wake;
}

// The server ended the session (idle, too old, the user deactivated, the password replaced, its
// database reset): every later request is refused with 401 while the network is fine. The
// sign-in ends here too, as a sign-out does, and the login screen says why, once.
void TestSignInCommands::serverEndsTheSignIn()
{
    // The rows differ just in how the refused request comes about; the checks after the branch are
    // the same for all four.
    QFETCH(Refused, refused);
    VelquorModel *model = VelquorModel::getInstance();
    if (refused == Refused::SignInLoads) {
        // Only the login gets a queued reply. The loads that follow find nothing queued and take
        // the fallback, so each of them is refused.
        bench.peer->enqueue(
            QStringLiteral("loginService"), ScriptedHttpPeer::Reply::xml(loginReply(Constants::ADMIN_ROLE)));
        bench.peer->setFallback(sessionGone());
        dispatchLogin();
    } else {
        // The fallback is set after the sign-in has settled, so the sign-in itself succeeds and
        // the request sent next is the one refused.
        signInSettled();
        bench.peer->setFallback(sessionGone());
        if (refused == Refused::Save) {
            // The save is dispatched without its form, so the form's waiting flag is raised here.
            // It must be false again at the end, or the form would stay locked in its waiting
            // state.
            ScreenState::awaitingReply(u"MasterDataForm") = true;
            VelquorEvent save(VelquorEvent::ADD_NEWUSER_EVENT);
            save.newUserVo = std::make_shared<UserVO>();
            save.dispatch();
        } else if (refused == Refused::Refresh) {
            // Fires the refresh timer by hand; its real interval is ten minutes, as refreshTimer
            // checks.
            QMetaObject::invokeMethod(VelquorUtility::timer(), "timeout");
        } else {
            // Puts the clock 3600 seconds ahead before the look is fired, so the look finds an
            // hour gone at once, as after a sleep. In the other order it would see no gap.
            Clock::setFixed(Clock::now().addSecs(3600));
            QMetaObject::invokeMethod(CallBackReminders::clockLook(), "timeout");
        }
    }
    // Failed checks return early, so the clock is put back by a guard and not by a last statement.
    // A clock left fixed would reach into the tests that follow.
    const auto clockBack = qScopeGuard([] { Clock::reset(); });
    // The refusals are handled once the event loop runs below, so a spy made here is in time to
    // count the message they set.
    QSignalSpy said(&Login::message(), &ObservableText::valueChanged);
    // In the sign-in row no user is set yet at this point, so this passes at once and SETTLE does
    // the waiting. In the other rows it waits for the signed-in user to be removed, and SETTLE
    // then lets whatever is still under way finish.
    QTRY_VERIFY(!model->logedInUserInfo());
    SETTLE();

    // Home has been taken off the stack and the login screen is left as the single view.
    QCOMPARE(bench.navigator->length(), 1);
    auto *login = qobject_cast<Login *>(bench.navigator->activeView());
    QVERIFY(login);
    QCOMPARE(Login::message().value(), VelquorCommand::SIGN_IN_ENDED);
    // Counts changes of the message, not its final value: with seven loads refused, the text must
    // still be set a single time.
    QCOMPARE(said.count(), 1);
    QVERIFY2(CommandBench::alertText().isNull(), qPrintable(CommandBench::alertText()));
    // The same user signs in again with only the password to type.
    auto *userName = login->findChild<PlaceholderLineEdit *>(QStringLiteral("userName"));
    // Stops the test here if the field is not found, since the next line dereferences the pointer.
    QVERIFY(userName);
    QCOMPARE(userName->entry(), QStringLiteral("bo1"));
    // Nothing of the sign-in is left, and nothing waits for a reply that will not come.
    QVERIFY(!VelquorUtility::timer());
    QVERIFY(!CallBackReminders::clockLook());
    // In the rows that settled first these lists held two companies, one employee and one user, so
    // the zeros show that ending the sign-in empties them.
    QCOMPARE(model->allGroupCompnies()->size(), 0);
    QCOMPARE(model->allGroupEmployees()->size(), 0);
    QCOMPARE(model->allGroupUsersCollection()->size(), 0);
    QCOMPARE(model->allmyCallBacks()->size(), 0);
    // The busy flags are static and outlive the views, so a flag left true would show a busy state
    // on a screen opened later.
    QCOMPARE(Login::isBusyVisible().value(), false);
    QCOMPARE(AssignCallBack::isBusyVisible().value(), false);
    QCOMPARE(ScreenState::awaitingReply(u"MasterDataForm").value(), false);
    // Told to the server too, and the cookie forgotten.
    QCOMPARE(bench.peer->requestsFor(QStringLiteral("logoutService")).size(), 1);

    // A login screen built later offers the field's placeholder again.
    bench.navigator->pushView<Login>();
    QVERIFY(bench.navigator->activeView()
                ->findChild<PlaceholderLineEdit *>(QStringLiteral("userName"))
                ->isPlaceholderShown());
}

// A request of a sign-in that has ended (signed out, someone else signed in since) meets the
// ended session: that says nothing of the sign-in now.
void TestSignInCommands::aRefusalOfAnEndedSignInEndsNoOther()
{
    // Long enough for the held request to outlast a second sign-in.
    QSettings(ClientSettings::path(), QSettings::IniFormat)
        .setValue(QStringLiteral("server/timeoutMs"), 20000);
    // Makes the service locator read the changed settings; until then it would work with the
    // timeout it has already loaded.
    VelquorServiceLocator::getInstance()->reload();
    signInSettled();
    // Queued after the first sign-in has settled. Queued earlier, it would wait behind or compete
    // with the reply meant for the sign-in's own load of the same service.
    bench.peer->enqueue(QStringLiteral("GroupMasterService"), ScriptedHttpPeer::Reply::hold());
    VelquorEvent load(VelquorEvent::GROUP_MASTER_DATA_EVENT);
    load.groupID = 2;
    load.dispatch();
    // The sign-out must come while the request is already at the peer, so the test waits for the
    // peer to hold it. Its number is kept to answer exactly this request later.
    QTRY_COMPARE(bench.peer->heldRequests().size(), 1);
    const int held = bench.peer->heldRequests().first();
    VelquorUtility::logout();
    // A marker text: if the late refusal wrote its own message to the login screen, the last check
    // would find the marker gone.
    Login::message() = QStringLiteral("left by the sign-out");

    // The old request still counts as pending, so the second sign-in has settled when 1 call is
    // left and not 0. Its own group load takes the reply from answerFollowUps, as the hold was
    // used up before.
    signInSettled(Constants::TEAM_MEMBER_ROLE, 1);
    const auto now = VelquorModel::getInstance()->logedInUserInfo();
    bench.peer->answerHeld(held, sessionGone());
    SETTLE();
    // Compares the user object itself, so a sign-in that was ended and replaced by one with equal
    // fields would not pass.
    QCOMPARE(VelquorModel::getInstance()->logedInUserInfo(), now);
    QCOMPARE(bench.navigator->length(), 2);
    QVERIFY(CommandBench::alertText().isNull());
    QCOMPARE(Login::message().value(), QStringLiteral("left by the sign-out"));
}

// Each row names an event together with the service it calls, since the test holds the request by
// service name. nextSignIn chooses whether the late reply finds the login screen or another user's
// home.
void TestSignInCommands::aLateReplyOfAnEndedSignInIsDropped_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("service");
    QTest::addColumn<ScriptedHttpPeer::Reply>("reply");
    QTest::addColumn<bool>("nextSignIn");
    using Reply = ScriptedHttpPeer::Reply;
    // Company 77 appears in no other reply here; the sign-in's own companies are 31 and 32.
    // Finding 77 in the model therefore means that the late reply got through.
    const Reply companies
        = Reply::xml("<group_data><COMPANY><COMPANY_ID>77</COMPANY_ID></COMPANY></group_data>");
    QTest::newRow("a list, on the login screen")
        << VelquorEvent::LOAD_GROUP_COMPNIES_DATA_EVENT << QStringLiteral("loadAllGroupCompaniesService")
        << companies << false;
    // The next user's own list must not be overwritten by the last one's.
    QTest::newRow("a list, after another sign-in")
        << VelquorEvent::LOAD_GROUP_COMPNIES_DATA_EVENT << QStringLiteral("loadAllGroupCompaniesService")
        << companies << true;
    QTest::newRow("an empty list's alert")
        << VelquorEvent::LOAD_GROUP_COMPNIES_DATA_EVENT << QStringLiteral("loadAllGroupCompaniesService")
        << Reply::text(QString()) << false;
    QTest::newRow("a save's refusal") << VelquorEvent::ADD_NEWUSER_EVENT << QStringLiteral("UserSaveService")
                                      << Reply::text(QStringLiteral("That user name is taken.")) << true;
}

// A reply that comes in after its sign-in has ended belongs to a user who has gone: nothing of
// it reaches the model or the screen, and nothing is left waiting for it.
void TestSignInCommands::aLateReplyOfAnEndedSignInIsDropped()
{
    QFETCH(QString, event);
    QFETCH(QString, service);
    QFETCH(ScriptedHttpPeer::Reply, reply);
    QFETCH(bool, nextSignIn);
    QSettings(ClientSettings::path(), QSettings::IniFormat)
        .setValue(QStringLiteral("server/timeoutMs"), 20000);
    VelquorServiceLocator::getInstance()->reload();
    signInSettled();
    // The hold is queued after the sign-in has settled, because sign-in loads the companies too
    // and would otherwise take it.
    bench.peer->enqueue(service, ScriptedHttpPeer::Reply::hold());
    if (event == VelquorEvent::ADD_NEWUSER_EVENT)
        ScreenState::awaitingReply(u"MasterDataForm") = true; // as the form does as it sends
    VelquorEvent sent(event);
    // The group ID serves the list rows and the user object the save row. Setting both lets one
    // dispatch cover all the rows.
    sent.groupID = 2;
    sent.newUserVo = std::make_shared<UserVO>();
    sent.dispatch();
    QTRY_COMPARE(bench.peer->heldRequests().size(), 1);
    const int held = bench.peer->heldRequests().first();
    VelquorUtility::logout();
    VelquorModel *model = VelquorModel::getInstance();
    // Signing out empties the list at once, while the old request is still unanswered. This gives
    // the later counts a known start.
    QCOMPARE(model->allGroupCompnies()->size(), 0);
    if (nextSignIn)
        signInSettled(Constants::TEAM_MEMBER_ROLE, 1); // its own companies: 31 and 32
    // The count to be kept: 0 on the login screen, 2 after another sign-in.
    const int companies = model->allGroupCompnies()->size();
    Login::message() = QStringLiteral("as it was");

    bench.peer->answerHeld(held, reply);
    SETTLE();
    // The late list holds one company, so replacing the list would give 1, and appending to it
    // would give 1 or 3. None of these equals the expected 0 or 2.
    QCOMPARE(model->allGroupCompnies()->size(), companies);
    for (const auto &company : *model->allGroupCompnies())
        QVERIFY(company->companyID() != 77);
    QVERIFY2(CommandBench::alertText().isNull(), qPrintable(CommandBench::alertText()));
    QCOMPARE(Login::message().value(), QStringLiteral("as it was"));
    // In the save row the flag was true when the user signed out. The dropped reply can no longer
    // clear it, so ending the sign-in has to.
    QCOMPARE(ScreenState::awaitingReply(u"MasterDataForm").value(), false);
    QCOMPARE(bench.navigator->length(), nextSignIn ? 2 : 1);
}

// https to a server whose certificate does not verify: nothing was sent, the network is fine,
// and the user is told so instead of being asked to check their connection.
void TestSignInCommands::anUntrustedServerIsSaidSo()
{
    // Takes the place of the bench's peer for this test; the base URL is pointed at it and the
    // locator reloaded before the login is dispatched.
    TlsHttpPeer server;
    QVERIFY(server.listen());
    QSettings(ClientSettings::path(), QSettings::IniFormat)
        .setValue(QStringLiteral("server/baseUrl"), server.baseUrl());
    VelquorServiceLocator::getInstance()->reload();
    dispatchLogin();
    QTRY_COMPARE(CommandBench::alertText(), VelquorCommand::SERVER_UNTRUSTED);
    SETTLE();
    QCOMPARE(Login::isBusyVisible().value(), false);
    QVERIFY(!VelquorModel::getInstance()->logedInUserInfo());
    QCOMPARE(bench.navigator->length(), 1);
    // Certificate verification comes before the HTTP request, so the peer counts no request and
    // the login form with the password is not delivered.
    QCOMPARE(server.requestCount(), 0);
}

// Statuses other than 401. The bodies are plain texts, but the user sees the general connection
// alert in each row.
void TestSignInCommands::refusalsOfOneRequestKeepTheSignIn_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::newRow("role refused") << 403 << QStringLiteral("Your role may not use GroupMasterService.");
    QTest::newRow("malformed") << 400 << QStringLiteral("Field GROUP_ID must be a whole number.");
    QTest::newRow("server error") << 500 << QStringLiteral("The server could not complete the request.");
    QTest::newRow("unavailable") << 503 << QStringLiteral("Service Unavailable");
}

// Only the session's refusal ends the sign-in: any other refusal is of that request alone.
void TestSignInCommands::refusalsOfOneRequestKeepTheSignIn()
{
    QFETCH(int, status);
    QFETCH(QString, body);
    signInSettled();
    const auto user = VelquorModel::getInstance()->logedInUserInfo();
    // As the sign-in has already used its own group reply, this refusal goes to the request
    // dispatched next.
    bench.peer->enqueue(QStringLiteral("GroupMasterService"), ScriptedHttpPeer::Reply::text(body, status));
    VelquorEvent load(VelquorEvent::GROUP_MASTER_DATA_EVENT);
    load.groupID = 2;
    load.dispatch();
    QTRY_COMPARE(CommandBench::alertText(), VelquorCommand::CONNECTION_FAILED_BANG);
    SETTLE();
    QCOMPARE(VelquorModel::getInstance()->logedInUserInfo(), user);
    QCOMPARE(bench.navigator->length(), 2);
    // The refresh timer has to survive as well; the sign-in would otherwise seem intact while its
    // callbacks stopped being reloaded.
    QVERIFY(VelquorUtility::timer());
}

// Lists the home actions a role is given, in display order. Assign Callbacks and Product
// Management are missing for a team member, and Company and User Management are there for an admin
// alone.
void TestSignInCommands::loginSignsInPerRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QStringList>("actions");
    QTest::newRow("admin") << Constants::ADMIN_ROLE
                           << QStringList{QStringLiteral("My Callbacks"), QStringLiteral("Assign Callbacks"),
                                  QStringLiteral("Add New Callbacks"), QStringLiteral("Reports"),
                                  QStringLiteral("Employee Management"), QStringLiteral("Company Management"),
                                  QStringLiteral("Product Management"), QStringLiteral("User Management")};
    QTest::newRow("manager") << Constants::MANAGER_ROLE
                             << QStringList{QStringLiteral("My Callbacks"),
                                    QStringLiteral("Assign Callbacks"), QStringLiteral("Add New Callbacks"),
                                    QStringLiteral("Reports"), QStringLiteral("Employee Management"),
                                    QStringLiteral("Product Management")};
    QTest::newRow("team member") << Constants::TEAM_MEMBER_ROLE
                                 << QStringList{QStringLiteral("My Callbacks"),
                                        QStringLiteral("Add New Callbacks"), QStringLiteral("Reports"),
                                        QStringLiteral("Employee Management")};
    // The role is matched exactly. This lower-case spelling is no known role, so the user is
    // signed in but gets an empty list of actions.
    QTest::newRow("no such role") << QStringLiteral("admin") << QStringList{};
}

void TestSignInCommands::loginSignsInPerRole()
{
    QFETCH(QString, role);
    QFETCH(QStringList, actions);
    VelquorModel *model = VelquorModel::getInstance();
    // A previous user's actions are replaced, not added to.
    model->homeActionCollection()->append(
        std::make_shared<HomeAction>(HomeAction{QStringLiteral("old"), {}, {}}));

    bench.peer->enqueue(QStringLiteral("loginService"), ScriptedHttpPeer::Reply::xml(loginReply(role)));
    answerFollowUps();
    // Space, plus and percent have a meaning of their own in form encoding. Sent unescaped, the
    // plus would be read back as a space, so the check on the received password below would fail.
    dispatchLogin(QStringLiteral("bo1"), QStringLiteral("p w+%"));
    QTRY_VERIFY(model->logedInUserInfo());

    const auto user = model->logedInUserInfo();
    QCOMPARE(user->userID(), 8);
    QCOMPARE(user->name(), QStringLiteral("Bo Li"));
    QCOMPARE(user->role(), role);
    QCOMPARE(user->groupID(), 2);
    QCOMPARE(user->reportManger(), 6);
    // The reply carries a password and a creation time, yet neither is taken over into the user
    // kept in the model.
    QVERIFY(user->password().isNull());
    QVERIFY(!user->createdOn().isValid());
    // The callbacks to load are those of the signed-in user, so this takes the user's ID, 8.
    QCOMPARE(model->loadCallBackID(), 8);
    QCOMPARE(labels(), actions);

    // The home screen, without the slide, with the signed-in user as its data.
    QCOMPARE(bench.navigator->length(), 2);
    auto *home = qobject_cast<VelquorHome *>(bench.navigator->activeView());
    QVERIFY(home);
    // The view is given the very object the model holds, not a copy with the same values.
    QCOMPARE(home->data().value<std::shared_ptr<UserVO>>(), user);
    QCOMPARE(Login::isBusyVisible().value(), false);
    QVERIFY(Login::message().value().isNull());

    // The follow-up loads leave in this order; my callbacks are not among them.
    QStringList expected = {QStringLiteral("loginService"), QStringLiteral("GroupMasterService"),
        QStringLiteral("loadAllGroupEmployeesService"), QStringLiteral("loadAllGroupCompaniesService"),
        QStringLiteral("loadAllGroupUsersService"), QStringLiteral("loadAllGroupProductsService"),
        QStringLiteral("countryList")};
    // The assigned callbacks are requested only if a command is registered for their event, so the
    // expected list follows the controller.
    if (VelquorController::getInstance()->hasCommand(VelquorEvent::LOAD_ASSIGN_CALLBACK_EVENT))
        expected << QStringLiteral("CallBackAssigneService");
    // Compared before SETTLE: the loads must already have been sent by the time the user is
    // visible in the model, without waiting for one another's replies.
    QCOMPARE(bench.sent.services, expected);
    SETTLE();
    QCOMPARE(
        bench.peer->requestsFor(QStringLiteral("loginService")).first().value(QStringLiteral("password")),
        QStringLiteral("p w+%"));
    // Positions 1 to 5 run from GroupMasterService to loadAllGroupProductsService. These take the
    // group from the login reply, which is 2. Position 0 is the login and position 6 the country
    // list, which is sent without fields.
    for (int i = 1; i <= 5; ++i)
        QCOMPARE(bench.peer->requestsFor(expected[i]).first().value(QStringLiteral("GROUP_ID")),
            QStringLiteral("2"));
    QVERIFY(bench.peer->requestsFor(QStringLiteral("countryList")).first().form.isEmpty());

    QVERIFY(VelquorUtility::timer());
    QVERIFY(VelquorUtility::timer()->isActive());
    QVERIFY(CommandBench::alertText().isNull());
}

// The loads run side by side, so this checks that each reply ends up in its own part of the model.
// The callback list stays at 0 although CallBackAssigneService returned one callback: that reply
// belongs elsewhere.
void TestSignInCommands::loginFollowUpsFillOnlyTheirOwnFields()
{
    bench.peer->enqueue(
        QStringLiteral("loginService"), ScriptedHttpPeer::Reply::xml(loginReply(Constants::ADMIN_ROLE)));
    answerFollowUps();
    dispatchLogin();
    SETTLE();
    VelquorModel *model = VelquorModel::getInstance();
    QCOMPARE(model->groupDetails()[u"COMPANY"].text(), QStringLiteral("Acme"));
    QCOMPARE(model->allGroupEmployees()->size(), 1);
    QCOMPARE(model->allGroupCompnies()->size(), 2);
    QCOMPARE(model->allGroupUsersCollection()->size(), 1);
    QCOMPARE(model->allGroupProducts()->size(), 1);
    QCOMPARE(model->allCountriesList()->strings(), QStringList{QStringLiteral("Norway")});
    QCOMPARE(model->allmyCallBacks()->size(), 0);
    QVERIFY(CommandBench::alertText().isNull());
}

// The last two rows hold no refusal text at all. A reply without a login element is treated as a
// refusal and leads to the same message.
void TestSignInCommands::loginRefused_data()
{
    QTest::addColumn<ScriptedHttpPeer::Reply>("reply");
    QTest::newRow("refusal") << ScriptedHttpPeer::Reply::text(
        QStringLiteral("Invalid User ID and Password !"));
    QTest::newRow("empty reply") << ScriptedHttpPeer::Reply::text(QStringLiteral(""));
    QTest::newRow("other document") << ScriptedHttpPeer::Reply::xml("<group_data/>");
}

void TestSignInCommands::loginRefused()
{
    QFETCH(ScriptedHttpPeer::Reply, reply);
    bench.peer->enqueue(QStringLiteral("loginService"), reply);
    dispatchLogin();
    QTRY_COMPARE(Login::message().value(), QStringLiteral("Invalid User ID and Password !"));
    QCOMPARE(Login::isBusyVisible().value(), false);
    QVERIFY(!VelquorModel::getInstance()->logedInUserInfo());
    QCOMPARE(bench.navigator->length(), 1);
    QVERIFY(!VelquorUtility::timer());
    SETTLE();
    // SETTLE gives follow-up loads time to appear; a single request shows that a refused login
    // starts none.
    QCOMPARE(bench.peer->requests().size(), 1);
    QVERIFY(CommandBench::alertText().isNull());
}

void TestSignInCommands::loginFault_data()
{
    CommandBench::addFailureRows();
}

// A failed call is reported by an alert and leaves the login message null, the reverse of a
// refusal, which sets the message and raises no alert.
void TestSignInCommands::loginFault()
{
    QFETCH(CommandBench::Failure, failure);
    bench.fail(QStringLiteral("loginService"), failure);
    dispatchLogin();
    QTRY_COMPARE(CommandBench::alertText(), VelquorCommand::CONNECTION_FAILED);
    QCOMPARE(Login::isBusyVisible().value(), false);
    QVERIFY(Login::message().value().isNull());
    QVERIFY(!VelquorModel::getInstance()->logedInUserInfo());
    QCOMPARE(bench.navigator->length(), 1);
    QVERIFY(!VelquorUtility::timer());
    SETTLE();
    // Zero is allowed too, since a failure may keep the login request from reaching the peer's
    // record.
    QVERIFY(bench.peer->requests().size() <= 1); // nothing else was dispatched
}

void TestSignInCommands::twoLoginsAreTwoCommands()
{
    // Both replies are held so that the two commands are waiting at the same time and can be
    // answered in reverse order.
    bench.peer->enqueue(QStringLiteral("loginService"), ScriptedHttpPeer::Reply::hold());
    bench.peer->enqueue(QStringLiteral("loginService"), ScriptedHttpPeer::Reply::hold());
    dispatchLogin(QStringLiteral("first"));
    dispatchLogin(QStringLiteral("second"));
    QTRY_COMPARE(bench.peer->heldRequests().size(), 2);
    QCOMPARE(bench.peer->requests()[0].value(QStringLiteral("userID")), QStringLiteral("first"));
    QCOMPARE(bench.peer->requests()[1].value(QStringLiteral("userID")), QStringLiteral("second"));

    // The second is refused, then the first succeeds: each command reads its own reply.
    bench.peer->answerHeld(bench.peer->heldRequests()[1],
        ScriptedHttpPeer::Reply::text(QStringLiteral("Invalid User ID and Password !")));
    QTRY_COMPARE(Login::message().value(), QStringLiteral("Invalid User ID and Password !"));
    // Queued just before the login that succeeds; the refused one sends no loads that could use
    // these replies up.
    answerFollowUps();
    // The first request has been the front entry from the start, and answering the second does not
    // move it, so index 0 still means the first login.
    bench.peer->answerHeld(
        bench.peer->heldRequests()[0], ScriptedHttpPeer::Reply::xml(loginReply(Constants::TEAM_MEMBER_ROLE)));
    QTRY_VERIFY(VelquorModel::getInstance()->logedInUserInfo());
    QCOMPARE(bench.navigator->length(), 2);
    SETTLE();
}

void TestSignInCommands::aSignInAnsweredAwayFromTheLoginScreenOpensHomeOnIt_data()
{
    QTest::addColumn<bool>("twice"); // the sign-in tapped again before the first was answered
    QTest::newRow("the registration form opened meanwhile") << false;
    QTest::newRow("two sign-ins answered") << true;
}

// Sign in tapped on a slow network, then the user moves on before the answer comes: home
// opens on the login screen alone, and Back or sign-out leads nowhere else.
void TestSignInCommands::aSignInAnsweredAwayFromTheLoginScreenOpensHomeOnIt()
{
    QFETCH(bool, twice);
    const int logins = twice ? 2 : 1;
    for (int i = 0; i < logins; ++i)
        bench.peer->enqueue(QStringLiteral("loginService"), ScriptedHttpPeer::Reply::hold());
    for (int i = 0; i < logins; ++i)
        dispatchLogin();
    QTRY_COMPARE(bench.peer->heldRequests().size(), logins);
    // A copy of the numbers, taken before the first answer, so the loop does not depend on how the
    // peer's own list changes as requests are answered.
    const QList<int> held = bench.peer->heldRequests();
    // Puts the registration form on top, so the login screen is not the active view when the
    // answer arrives.
    if (!twice)
        bench.navigator->pushView<CompanySuperAccount>();
    for (int i = 0; i < logins; ++i) {
        // Each answered login sends its own loads, so a fresh set of replies is needed on each
        // pass.
        answerFollowUps();
        bench.peer->answerHeld(held[i], ScriptedHttpPeer::Reply::xml(loginReply(Constants::ADMIN_ROLE)));
        // value(1) gives an empty string while the stack has a single view, so polling is harmless
        // before home appears. On the second pass home is already there and this holds at once.
        QTRY_COMPARE(bench.navigator->viewClassNames().value(1), QStringLiteral("VelquorHome"));
    }
    SETTLE();
    // Compares the whole stack: the registration form must be gone, and two answered sign-ins must
    // not leave two home screens.
    QCOMPARE(bench.navigator->viewClassNames(),
        (QStringList{QStringLiteral("Login"), QStringLiteral("VelquorHome")}));
}

void TestSignInCommands::refreshTimer()
{
    // A tick is seen as the request for my callbacks, or, while that loader is not
    // registered, as a stand-in command that only counts.
    static int probed; // outlives the test: the registration stays with the controller
    // The static keeps its value between runs of this test, so the count starts again from zero
    // here.
    probed = 0;
    // Counts in execute() and sends nothing, so result() and fault() have nothing to do. It writes
    // through a pointer to the static above, which is still valid if the controller creates
    // another Probe after this test.
    struct Probe : VelquorCommand
    {
        int *count;
        explicit Probe(int *c) : count(c) { }
        void execute(const VelquorEvent &) override { ++*count; }
        void result(const ServiceReply &) override { }
        void fault(const ServiceFault &) override { }
    };
    auto *controller = VelquorController::getInstance();
    // An existing registration is left alone; the probe is added only where the event has no
    // command, since dispatching it would then leave no trace to count.
    if (!controller->hasCommand(VelquorEvent::LOAD_MY_CALLBACK_EVENT))
        controller->addCommand(
            VelquorEvent::LOAD_MY_CALLBACK_EVENT, [] { return std::make_shared<Probe>(&probed); });
    // Adds both ways of seeing a tick. Just one of them can grow in a run: the probe sends no
    // request, and a registered loader does not touch the probe's count.
    const auto ticks
        = [&] { return probed + int(bench.sent.services.count(QStringLiteral("myCallBacksService"))); };
    // A registered loader sends a real request on a tick; the empty list answers it without
    // changing what is checked here.
    bench.peer->setFallback(ScriptedHttpPeer::Reply::xml("<CallBacks/>"));

    VelquorUtility::createCallBackTimer();
    QTimer *first = VelquorUtility::timer();
    QVERIFY(first);
    // In milliseconds: 600000 is ten minutes.
    QCOMPARE(first->interval(), 600000);
    QVERIFY(!first->isSingleShot());
    QVERIFY(first->isActive());
    QCOMPARE(ticks(), 0); // no tick at once

    // Emits the signal directly, so the tick runs within this call and can be counted on the next
    // line without waiting.
    QMetaObject::invokeMethod(first, "timeout");
    QCOMPARE(ticks(), 1);

    // A second sign-in leaves one timer running.
    const QPointer<QTimer> firstGuard(first);
    VelquorUtility::createCallBackTimer();
    // A QPointer becomes null when its timer is deleted. The checks below therefore accept a timer
    // that is deleted at once as well as one that is stopped and deleted later.
    const QPointer<QTimer> second(VelquorUtility::timer());
    QVERIFY(second && second != first);
    QVERIFY(!firstGuard || !firstGuard->isActive());

    // Stopped and detached: a late tick of the old timer reloads nothing.
    VelquorUtility::stopCallBackTimer();
    QVERIFY(!VelquorUtility::timer());
    QVERIFY(!second || !second->isActive());
    // If the old timer object still exists, its signal is fired once more. Stopping it would not
    // prevent this tick from reloading; its connection has to be cut too, and the count stays at
    // 1.
    if (second)
        QMetaObject::invokeMethod(second, "timeout");
    QCOMPARE(ticks(), 1);
    SETTLE();
}

// Three different replies without a group, namely a document lacking Group, another root element
// and an empty body, lead to the same alert.
void TestSignInCommands::groupMaster_data()
{
    QTest::addColumn<ScriptedHttpPeer::Reply>("reply");
    QTest::addColumn<QString>("company"); // none: groupDetails keeps its earlier value
    QTest::addColumn<QString>("alert");
    using Reply = ScriptedHttpPeer::Reply;
    QTest::newRow("group") << Reply::xml(
        "<group_data><Group><COMPANY>Acme</COMPANY><WEBSITE>a.example</WEBSITE>"
        "</Group></group_data>")
                           << QStringLiteral("Acme") << QString();
    QTest::newRow("no Group") << Reply::xml("<group_data><User/></group_data>") << QString()
                              << QStringLiteral("No Group data found !");
    QTest::newRow("no group_data") << Reply::xml("<countries/>") << QString()
                                   << QStringLiteral("No Group data found !");
    QTest::newRow("empty reply") << Reply::text(QStringLiteral("")) << QString()
                                 << QStringLiteral("No Group data found !");
}

void TestSignInCommands::groupMaster()
{
    QFETCH(ScriptedHttpPeer::Reply, reply);
    QFETCH(QString, company);
    QFETCH(QString, alert);
    // Puts a known value into the model first, so the test can tell a reply that leaves the group
    // untouched from one that clears it.
    ReplyValue earlier = ReplyValue::makeRecord();
    earlier.addMember(QStringLiteral("COMPANY"), ReplyValue::fromText(QStringLiteral("Earlier")));
    VelquorModel::getInstance()->setGroupDetails(earlier);

    bench.peer->enqueue(QStringLiteral("GroupMasterService"), reply);
    VelquorEvent event(VelquorEvent::GROUP_MASTER_DATA_EVENT);
    event.groupID = 5;
    event.dispatch();
    SETTLE();
    QCOMPARE(bench.peer->requests()[0].value(QStringLiteral("GROUP_ID")), QStringLiteral("5"));
    const ReplyValue &group = VelquorModel::getInstance()->groupDetails();
    // A null company in the row means that no group was read: the first row expects Acme, the
    // other three expect Earlier.
    QCOMPARE(group[u"COMPANY"].text(), company.isNull() ? QStringLiteral("Earlier") : company);
    QCOMPARE(CommandBench::alertText(), alert);
}

// Nothing is put into the model beforehand, so groupDetails must still be absent after the
// failure.
void TestSignInCommands::groupMasterFault()
{
    QFETCH(CommandBench::Failure, failure);
    bench.fail(QStringLiteral("GroupMasterService"), failure);
    VelquorEvent(VelquorEvent::GROUP_MASTER_DATA_EVENT).dispatch();
    QTRY_COMPARE(CommandBench::alertText(), VelquorCommand::CONNECTION_FAILED_BANG);
    QVERIFY(VelquorModel::getInstance()->groupDetails().isAbsent());
}

// A single country has to come out as a list of one, and a reply without the countries element as
// an empty list, not as an error.
void TestSignInCommands::countryList_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("countries");
    QTest::newRow("several") << QByteArray("<countries><country>Norway</country><country>Chile</country>"
                                           "<country>Japan</country></countries>")
                             << QStringList{QStringLiteral("Norway"), QStringLiteral("Chile"),
                                    QStringLiteral("Japan")};
    QTest::newRow("one") << QByteArray("<countries><country>Norway</country></countries>")
                         << QStringList{QStringLiteral("Norway")};
    QTest::newRow("none") << QByteArray("<countries/>") << QStringList{};
    QTest::newRow("no countries element") << QByteArray("<group_data/>") << QStringList{};
}

void TestSignInCommands::countryList()
{
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, countries);
    // An entry from before, which must be gone in each row. In the last two rows that leaves the
    // list empty, and no alert or login message is given for it.
    VelquorModel::getInstance()->allCountriesList()->append(QStringLiteral("Stale"));
    bench.peer->enqueue(QStringLiteral("countryList"), ScriptedHttpPeer::Reply::xml(reply));
    VelquorEvent(VelquorEvent::LOAD_COUNTRY_LIST_EVENT).dispatch();
    SETTLE();
    QCOMPARE(VelquorModel::getInstance()->allCountriesList()->strings(), countries);
    QVERIFY(bench.peer->requests()[0].form.isEmpty());
    QVERIFY(CommandBench::alertText().isNull());
    QVERIFY(Login::message().value().isNull());
}

// A failure here is told through the login screen's message and not by an alert, and unlike an
// empty reply it leaves the earlier list in place.
void TestSignInCommands::countryListFault()
{
    QFETCH(CommandBench::Failure, failure);
    VelquorModel::getInstance()->allCountriesList()->append(QStringLiteral("Kept"));
    bench.fail(QStringLiteral("countryList"), failure);
    VelquorEvent(VelquorEvent::LOAD_COUNTRY_LIST_EVENT).dispatch();
    QTRY_COMPARE(Login::message().value(), VelquorCommand::CONNECTION_FAILED);
    QVERIFY(CommandBench::alertText().isNull());
    QCOMPARE(VelquorModel::getInstance()->allCountriesList()->strings(), QStringList{QStringLiteral("Kept")});
}

void TestSignInCommands::accountInfo_data()
{
    QTest::addColumn<ScriptedHttpPeer::Reply>("reply");
    QTest::addColumn<QString>("message");
    const QString notFound = QStringLiteral("Account information could not be found for the given email ID.");
    QTest::newRow("sent") << ScriptedHttpPeer::Reply::text(
        QStringLiteral("Account information sent sucessfully !"))
                          << QStringLiteral("Account information sent sucessfully !");
    QTest::newRow("unknown address") << ScriptedHttpPeer::Reply::text(
        QStringLiteral("No account for this e-mail"))
                                     << notFound;
    // One space before the exclamation mark is missing, and that is enough to count as not found:
    // the command compares the whole text exactly. The spelling of the success text is part of the
    // exchange with the server and cannot be corrected on one side alone.
    QTest::newRow("almost the text") << ScriptedHttpPeer::Reply::text(
        QStringLiteral("Account information sent sucessfully!"))
                                     << notFound;
    QTest::newRow("empty reply") << ScriptedHttpPeer::Reply::text(QStringLiteral("")) << notFound;
}

// Whatever the server answers, the outcome appears as the login message. Texts other than the
// success text are replaced by the fixed not-found message and are not shown themselves.
void TestSignInCommands::accountInfo()
{
    QFETCH(ScriptedHttpPeer::Reply, reply);
    QFETCH(QString, message);
    bench.peer->enqueue(QStringLiteral("AccountInfoService"), reply);
    VelquorEvent event(VelquorEvent::SEND_ACCOUNT_INFO_EVENT);
    event.accountInfoEmail = QStringLiteral("bo@x.org");
    event.dispatch();
    QTRY_COMPARE(Login::message().value(), message);
    QCOMPARE(bench.peer->requests()[0].value(QStringLiteral("EMAIL")), QStringLiteral("bo@x.org"));
    QVERIFY(CommandBench::alertText().isNull());
}

// Unlike the answers above, a failed call raises an alert and leaves the login message null.
void TestSignInCommands::accountInfoFault()
{
    QFETCH(CommandBench::Failure, failure);
    bench.fail(QStringLiteral("AccountInfoService"), failure);
    VelquorEvent(VelquorEvent::SEND_ACCOUNT_INFO_EVENT).dispatch();
    QTRY_COMPARE(CommandBench::alertText(), VelquorCommand::CONNECTION_FAILED);
    QVERIFY(Login::message().value().isNull());
}

void TestSignInCommands::superUserAccount_data()
{
    QTest::addColumn<ScriptedHttpPeer::Reply>("reply");
    QTest::addColumn<bool>("created");
    QTest::addColumn<QString>("alert");
    QTest::newRow("saved") << ScriptedHttpPeer::Reply::text(QStringLiteral("Saved sucessfully")) << true
                           << QString();
    QTest::newRow("refused") << ScriptedHttpPeer::Reply::text(
        QStringLiteral("A group with this name exists already."))
                             << false << QStringLiteral("A group with this name exists already.");
    // Success is recognised by the exact text of the first row, so the usual spelling is treated
    // like a refusal and shown to the user as an alert.
    QTest::newRow("correct spelling is no success")
        << ScriptedHttpPeer::Reply::text(QStringLiteral("Saved successfully")) << false
        << QStringLiteral("Saved successfully");
    QTest::newRow("empty reply") << ScriptedHttpPeer::Reply::text(QStringLiteral("")) << false
                                 << QStringLiteral("");
}

void TestSignInCommands::superUserAccount()
{
    QFETCH(ScriptedHttpPeer::Reply, reply);
    QFETCH(bool, created);
    QFETCH(QString, alert);
    // Opens the form and raises its busy flag by hand, as the event is dispatched without a submit
    // on the screen. The stack then has two views, which the checks below count from.
    bench.navigator->pushView<CompanySuperAccount>();
    CompanySuperAccount::isBusyVisible() = true;
    bench.peer->enqueue(QStringLiteral("CreateCompanyGroup"), reply);
    VelquorEvent event(VelquorEvent::CREATE_SUPER_ACCOUNT_EVENT);
    event.newGroupVo = std::make_shared<GroupVo>();
    event.newGroupVo->groupName = QStringLiteral("North");
    event.dispatch();
    // The flag falls in both outcomes, so it serves as the sign that the reply has been handled
    // before the branch looks at the result.
    QTRY_COMPARE(CompanySuperAccount::isBusyVisible().value(), false);

    QCOMPARE(bench.peer->requests()[0].value(QStringLiteral("GROUP_NAME")), QStringLiteral("North"));
    if (created) {
        // Success closes the form and returns to the login screen, where the message tells the
        // user what to do next.
        QCOMPARE(bench.navigator->length(), 1);
        QVERIFY(qobject_cast<Login *>(bench.navigator->activeView()));
        QCOMPARE(Login::message().value(),
            QStringLiteral("Your Company's Super User account is created sucessfully!.Please check your "
                           "email id for login "
                           "credentials.\nIf you doesn't find the email in your inbox, then please try to "
                           "have a look into "
                           "your spam folder."));
        QVERIFY(CommandBench::alertText().isNull());
    } else {
        // After a refusal the form stays open on top of the login screen, and the server's own
        // text is shown in the alert.
        QCOMPARE(bench.navigator->length(), 2);
        QVERIFY(qobject_cast<CompanySuperAccount *>(bench.navigator->activeView()));
        QVERIFY(Login::message().value().isNull());
        QCOMPARE(CommandBench::alertText(), alert);
    }
}

void TestSignInCommands::superUserAccountFault_data()
{
    CommandBench::addFailureRows();
}

void TestSignInCommands::superUserAccountFault()
{
    QFETCH(CommandBench::Failure, failure);
    bench.navigator->pushView<CompanySuperAccount>();
    CompanySuperAccount::isBusyVisible() = true;
    bench.fail(QStringLiteral("CreateCompanyGroup"), failure);
    // The event carries no group object here, so the command has to send its request and report
    // the failure without one.
    VelquorEvent(VelquorEvent::CREATE_SUPER_ACCOUNT_EVENT).dispatch();
    QTRY_COMPARE(CommandBench::alertText(), VelquorCommand::CONNECTION_FAILED_STOP);
    QCOMPARE(CompanySuperAccount::isBusyVisible().value(), false);
    // The form stays open, so the user can try again from where they were.
    QCOMPARE(bench.navigator->length(), 2);
}

// Supplies main() with a QApplication, which the views need as widgets. The moc output is included
// below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestSignInCommands)
#include "tst_signincommands.moc"
