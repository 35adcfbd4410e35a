#include "CommandBench.h"

#include "Constants.h"
#include "command/LoginCommand.h"
#include "command/SuperUserAccountCommand.h"
#include "command/VelquorCommand.h"
#include "controller/VelquorController.h"
#include "events/VelquorEvent.h"
#include "model/HomeAction.h"
#include "security/vo/GroupVo.h"
#include "view/VelquorHome.h"

#include <QApplication>
#include <QTimer>

namespace {
const QByteArray loginReply(const QString &role)
{
    return u"<login><ID>8</ID><NAME>Bo Li</NAME><USER_NAME>bo1</USER_NAME><PASSWORD>hash</PASSWORD>"
           "<EMAIL>bo@x.org</EMAIL><ROLE>%1</ROLE><PHONE_NO>12</PHONE_NO><IS_ACTIVE>true</IS_ACTIVE>"
           "<CREATED_BY>1</CREATED_BY><CREATED_ON>2024-1-2 3:4:5</CREATED_ON><MODIFIED_BY>1</MODIFIED_BY>"
           "<GROUP_ID>2</GROUP_ID><REPORTING_MANAGER_ID>6</REPORTING_MANAGER_ID></login>"_qs.arg(role)
               .toUtf8();
}

QStringList labels()
{
    QStringList out;
    for (const auto &action : *VelquorModel::getInstance()->homeActionCollection())
        out << action->label;
    return out;
}

void dispatchLogin(const QString &user = u"bo1"_qs, const QString &password = u"pw"_qs)
{
    Login::isBusyVisible() = true; // as the login screen does on a valid submit
    VelquorEvent event(VelquorEvent::LOGIN_EVENT);
    event.userId = user;
    event.password = password;
    event.dispatch();
}
} // namespace

class TestSignInCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
    void refreshTimer();

    void groupMaster_data();
    void groupMaster();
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
    CommandBench bench;
};

void TestSignInCommands::answerFollowUps()
{
    auto &peer = *bench.peer;
    using Reply = ScriptedHttpPeer::Reply;
    peer.enqueue(u"GroupMasterService"_qs,
        Reply::xml("<group_data><Group><COMPANY>Acme</COMPANY><GROUP_NAME>North</GROUP_NAME></Group>"
                   "</group_data>"));
    peer.enqueue(u"loadAllGroupEmployeesService"_qs,
        Reply::xml("<group_data><EMPLOYEE><EMPLOYEE_ID>21</EMPLOYEE_ID></EMPLOYEE></group_data>"));
    peer.enqueue(u"loadAllGroupCompaniesService"_qs,
        Reply::xml("<group_data><COMPANY><COMPANY_ID>31</COMPANY_ID></COMPANY>"
                   "<COMPANY><COMPANY_ID>32</COMPANY_ID></COMPANY></group_data>"));
    peer.enqueue(
        u"loadAllGroupUsersService"_qs, Reply::xml("<group_data><User><ID>8</ID></User></group_data>"));
    peer.enqueue(u"loadAllGroupProductsService"_qs,
        Reply::xml("<group_data><PRODUCT><PRODUCT_ID>11</PRODUCT_ID></PRODUCT></group_data>"));
    peer.enqueue(u"countryList"_qs, Reply::xml("<countries><country>Norway</country></countries>"));
    // One callback to hand on, so sign-in itself raises no alert.
    peer.enqueue(u"CallBackAssigneService"_qs,
        Reply::xml(
            "<CallBacks><CALLBACK><CALLBACK_DETAILS_ID>4</CALLBACK_DETAILS_ID></CALLBACK></CallBacks>"));
}

void TestSignInCommands::loginSignsInPerRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QStringList>("actions");
    QTest::newRow("admin") << Constants::ADMIN_ROLE
                           << QStringList{u"My Callbacks"_qs, u"Assign Callbacks"_qs, u"Add New Callbacks"_qs,
                                  u"Reports"_qs, u"Employee Management"_qs, u"Company Management"_qs,
                                  u"Product Management"_qs, u"User Management"_qs};
    QTest::newRow("manager") << Constants::MANAGER_ROLE
                             << QStringList{u"My Callbacks"_qs, u"Assign Callbacks"_qs,
                                    u"Add New Callbacks"_qs, u"Reports"_qs, u"Employee Management"_qs,
                                    u"Product Management"_qs};
    QTest::newRow("team member") << Constants::TEAM_MEMBER_ROLE
                                 << QStringList{u"My Callbacks"_qs, u"Add New Callbacks"_qs, u"Reports"_qs,
                                        u"Employee Management"_qs};
    QTest::newRow("no such role") << u"admin"_qs << QStringList{};
}

void TestSignInCommands::loginSignsInPerRole()
{
    QFETCH(QString, role);
    QFETCH(QStringList, actions);
    VelquorModel *model = VelquorModel::getInstance();
    // A previous user's actions are replaced, not added to.
    model->homeActionCollection()->append(std::make_shared<HomeAction>(HomeAction{u"old"_qs, {}, {}}));

    bench.peer->enqueue(u"loginService"_qs, ScriptedHttpPeer::Reply::xml(loginReply(role)));
    answerFollowUps();
    dispatchLogin(u"bo1"_qs, u"p w+%"_qs);
    QTRY_VERIFY(model->logedInUserInfo());

    const auto user = model->logedInUserInfo();
    QCOMPARE(user->userID(), 8);
    QCOMPARE(user->name(), u"Bo Li"_qs);
    QCOMPARE(user->role(), role);
    QCOMPARE(user->groupID(), 2);
    QCOMPARE(user->reportManger(), 6);
    QVERIFY(user->password().isNull());
    QVERIFY(!user->createdOn().isValid());
    QCOMPARE(model->loadCallBackID(), 8);
    QCOMPARE(labels(), actions);

    // The home screen, without the slide, with the signed-in user as its data.
    QCOMPARE(bench.navigator->length(), 2);
    auto *home = qobject_cast<VelquorHome *>(bench.navigator->activeView());
    QVERIFY(home);
    QCOMPARE(home->data().value<std::shared_ptr<UserVO>>(), user);
    QCOMPARE(Login::isBusyVisible().value(), false);
    QVERIFY(Login::message().value().isNull());

    // The follow-up loads leave in this order; my callbacks are not among them.
    QStringList expected = {u"loginService"_qs, u"GroupMasterService"_qs, u"loadAllGroupEmployeesService"_qs,
        u"loadAllGroupCompaniesService"_qs, u"loadAllGroupUsersService"_qs, u"loadAllGroupProductsService"_qs,
        u"countryList"_qs};
    if (VelquorController::getInstance()->hasCommand(VelquorEvent::LOAD_ASSIGN_CALLBACK_EVENT))
        expected << u"CallBackAssigneService"_qs;
    QCOMPARE(bench.sent.services, expected);
    SETTLE();
    QCOMPARE(bench.peer->requestsFor(u"loginService"_qs).first().value(u"password"_qs), u"p w+%"_qs);
    for (int i = 1; i <= 5; ++i)
        QCOMPARE(bench.peer->requestsFor(expected[i]).first().value(u"GROUP_ID"_qs), u"2"_qs);
    QVERIFY(bench.peer->requestsFor(u"countryList"_qs).first().form.isEmpty());

    QVERIFY(VelquorUtility::timer());
    QVERIFY(VelquorUtility::timer()->isActive());
    QVERIFY(CommandBench::alertText().isNull());
}

void TestSignInCommands::loginFollowUpsFillOnlyTheirOwnFields()
{
    bench.peer->enqueue(u"loginService"_qs, ScriptedHttpPeer::Reply::xml(loginReply(Constants::ADMIN_ROLE)));
    answerFollowUps();
    dispatchLogin();
    SETTLE();
    VelquorModel *model = VelquorModel::getInstance();
    QCOMPARE(model->groupDetails()[u"COMPANY"].text(), u"Acme"_qs);
    QCOMPARE(model->allGroupEmployees()->size(), 1);
    QCOMPARE(model->allGroupCompnies()->size(), 2);
    QCOMPARE(model->allGroupUsersCollection()->size(), 1);
    QCOMPARE(model->allGroupProducts()->size(), 1);
    QCOMPARE(model->allCountriesList()->strings(), QStringList{u"Norway"_qs});
    QCOMPARE(model->allmyCallBacks()->size(), 0);
    QVERIFY(CommandBench::alertText().isNull());
}

void TestSignInCommands::loginRefused_data()
{
    QTest::addColumn<ScriptedHttpPeer::Reply>("reply");
    QTest::newRow("refusal") << ScriptedHttpPeer::Reply::text(u"Invalid User ID and Password !"_qs);
    QTest::newRow("empty reply") << ScriptedHttpPeer::Reply::text(u""_qs);
    QTest::newRow("other document") << ScriptedHttpPeer::Reply::xml("<group_data/>");
}

void TestSignInCommands::loginRefused()
{
    QFETCH(ScriptedHttpPeer::Reply, reply);
    bench.peer->enqueue(u"loginService"_qs, reply);
    dispatchLogin();
    QTRY_COMPARE(Login::message().value(), u"Invalid User ID and Password !"_qs);
    QCOMPARE(Login::isBusyVisible().value(), false);
    QVERIFY(!VelquorModel::getInstance()->logedInUserInfo());
    QCOMPARE(bench.navigator->length(), 1);
    QVERIFY(!VelquorUtility::timer());
    SETTLE();
    QCOMPARE(bench.peer->requests().size(), 1);
    QVERIFY(CommandBench::alertText().isNull());
}

void TestSignInCommands::loginFault_data()
{
    CommandBench::addFailureRows();
}

void TestSignInCommands::loginFault()
{
    QFETCH(CommandBench::Failure, failure);
    bench.fail(u"loginService"_qs, failure);
    dispatchLogin();
    QTRY_COMPARE(CommandBench::alertText(), VelquorCommand::CONNECTION_FAILED);
    QCOMPARE(Login::isBusyVisible().value(), false);
    QVERIFY(Login::message().value().isNull());
    QVERIFY(!VelquorModel::getInstance()->logedInUserInfo());
    QCOMPARE(bench.navigator->length(), 1);
    QVERIFY(!VelquorUtility::timer());
    SETTLE();
    QVERIFY(bench.peer->requests().size() <= 1); // nothing else was dispatched
}

void TestSignInCommands::twoLoginsAreTwoCommands()
{
    bench.peer->enqueue(u"loginService"_qs, ScriptedHttpPeer::Reply::hold());
    bench.peer->enqueue(u"loginService"_qs, ScriptedHttpPeer::Reply::hold());
    dispatchLogin(u"first"_qs);
    dispatchLogin(u"second"_qs);
    QTRY_COMPARE(bench.peer->heldRequests().size(), 2);
    QCOMPARE(bench.peer->requests()[0].value(u"userID"_qs), u"first"_qs);
    QCOMPARE(bench.peer->requests()[1].value(u"userID"_qs), u"second"_qs);

    // The second is refused, then the first succeeds: each command reads its own reply.
    bench.peer->answerHeld(
        bench.peer->heldRequests()[1], ScriptedHttpPeer::Reply::text(u"Invalid User ID and Password !"_qs));
    QTRY_COMPARE(Login::message().value(), u"Invalid User ID and Password !"_qs);
    answerFollowUps();
    bench.peer->answerHeld(
        bench.peer->heldRequests()[0], ScriptedHttpPeer::Reply::xml(loginReply(Constants::TEAM_MEMBER_ROLE)));
    QTRY_VERIFY(VelquorModel::getInstance()->logedInUserInfo());
    QCOMPARE(bench.navigator->length(), 2);
    SETTLE();
}

void TestSignInCommands::refreshTimer()
{
    // A tick is seen as the request for my callbacks, or, while that loader is not
    // registered, as a stand-in command that only counts.
    static int probed; // outlives the test: the registration stays with the controller
    probed = 0;
    struct Probe : VelquorCommand
    {
        int *count;
        explicit Probe(int *c) : count(c) { }
        void execute(const VelquorEvent &) override { ++*count; }
        void result(const ServiceReply &) override { }
        void fault(const ServiceFault &) override { }
    };
    auto *controller = VelquorController::getInstance();
    if (!controller->hasCommand(VelquorEvent::LOAD_MY_CALLBACK_EVENT))
        controller->addCommand(
            VelquorEvent::LOAD_MY_CALLBACK_EVENT, [] { return std::make_shared<Probe>(&probed); });
    const auto ticks = [&] { return probed + int(bench.sent.services.count(u"myCallBacksService"_qs)); };
    bench.peer->setFallback(ScriptedHttpPeer::Reply::xml("<CallBacks/>"));

    VelquorUtility::createCallBackTimer();
    QTimer *first = VelquorUtility::timer();
    QVERIFY(first);
    QCOMPARE(first->interval(), 600000);
    QVERIFY(!first->isSingleShot());
    QVERIFY(first->isActive());
    QCOMPARE(ticks(), 0); // no tick at once

    QMetaObject::invokeMethod(first, "timeout");
    QCOMPARE(ticks(), 1);

    // A second sign-in leaves one timer running.
    const QPointer<QTimer> firstGuard(first);
    VelquorUtility::createCallBackTimer();
    const QPointer<QTimer> second(VelquorUtility::timer());
    QVERIFY(second && second != first);
    QVERIFY(!firstGuard || !firstGuard->isActive());

    // Stopped and detached: a late tick of the old timer reloads nothing.
    VelquorUtility::stopCallBackTimer();
    QVERIFY(!VelquorUtility::timer());
    QVERIFY(!second || !second->isActive());
    if (second)
        QMetaObject::invokeMethod(second, "timeout");
    QCOMPARE(ticks(), 1);
    SETTLE();
}

void TestSignInCommands::groupMaster_data()
{
    QTest::addColumn<ScriptedHttpPeer::Reply>("reply");
    QTest::addColumn<QString>("company"); // none: groupDetails keeps its earlier value
    QTest::addColumn<QString>("alert");
    using Reply = ScriptedHttpPeer::Reply;
    QTest::newRow("group") << Reply::xml(
        "<group_data><Group><COMPANY>Acme</COMPANY><WEBSITE>a.example</WEBSITE>"
        "</Group></group_data>")
                           << u"Acme"_qs << QString();
    QTest::newRow("no Group") << Reply::xml("<group_data><User/></group_data>") << QString()
                              << u"No Group data found !"_qs;
    QTest::newRow("no group_data") << Reply::xml("<countries/>") << QString() << u"No Group data found !"_qs;
    QTest::newRow("empty reply") << Reply::text(u""_qs) << QString() << u"No Group data found !"_qs;
}

void TestSignInCommands::groupMaster()
{
    QFETCH(ScriptedHttpPeer::Reply, reply);
    QFETCH(QString, company);
    QFETCH(QString, alert);
    ReplyValue earlier = ReplyValue::makeRecord();
    earlier.addMember(u"COMPANY"_qs, ReplyValue::fromText(u"Earlier"_qs));
    VelquorModel::getInstance()->setGroupDetails(earlier);

    bench.peer->enqueue(u"GroupMasterService"_qs, reply);
    VelquorEvent event(VelquorEvent::GROUP_MASTER_DATA_EVENT);
    event.groupID = 5;
    event.dispatch();
    SETTLE();
    QCOMPARE(bench.peer->requests()[0].value(u"GROUP_ID"_qs), u"5"_qs);
    const ReplyValue &group = VelquorModel::getInstance()->groupDetails();
    QCOMPARE(group[u"COMPANY"].text(), company.isNull() ? u"Earlier"_qs : company);
    QCOMPARE(CommandBench::alertText(), alert);
}

void TestSignInCommands::groupMasterFault()
{
    QFETCH(CommandBench::Failure, failure);
    bench.fail(u"GroupMasterService"_qs, failure);
    VelquorEvent(VelquorEvent::GROUP_MASTER_DATA_EVENT).dispatch();
    QTRY_COMPARE(CommandBench::alertText(), VelquorCommand::CONNECTION_FAILED_BANG);
    QVERIFY(VelquorModel::getInstance()->groupDetails().isAbsent());
}

void TestSignInCommands::countryList_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("countries");
    QTest::newRow("several") << QByteArray("<countries><country>Norway</country><country>Chile</country>"
                                           "<country>Japan</country></countries>")
                             << QStringList{u"Norway"_qs, u"Chile"_qs, u"Japan"_qs};
    QTest::newRow("one") << QByteArray("<countries><country>Norway</country></countries>")
                         << QStringList{u"Norway"_qs};
    QTest::newRow("none") << QByteArray("<countries/>") << QStringList{};
    QTest::newRow("no countries element") << QByteArray("<group_data/>") << QStringList{};
}

void TestSignInCommands::countryList()
{
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, countries);
    VelquorModel::getInstance()->allCountriesList()->append(u"Stale"_qs);
    bench.peer->enqueue(u"countryList"_qs, ScriptedHttpPeer::Reply::xml(reply));
    VelquorEvent(VelquorEvent::LOAD_COUNTRY_LIST_EVENT).dispatch();
    SETTLE();
    QCOMPARE(VelquorModel::getInstance()->allCountriesList()->strings(), countries);
    QVERIFY(bench.peer->requests()[0].form.isEmpty());
    QVERIFY(CommandBench::alertText().isNull());
    QVERIFY(Login::message().value().isNull());
}

void TestSignInCommands::countryListFault()
{
    QFETCH(CommandBench::Failure, failure);
    VelquorModel::getInstance()->allCountriesList()->append(u"Kept"_qs);
    bench.fail(u"countryList"_qs, failure);
    VelquorEvent(VelquorEvent::LOAD_COUNTRY_LIST_EVENT).dispatch();
    QTRY_COMPARE(Login::message().value(), VelquorCommand::CONNECTION_FAILED);
    QVERIFY(CommandBench::alertText().isNull());
    QCOMPARE(VelquorModel::getInstance()->allCountriesList()->strings(), QStringList{u"Kept"_qs});
}

void TestSignInCommands::accountInfo_data()
{
    QTest::addColumn<ScriptedHttpPeer::Reply>("reply");
    QTest::addColumn<QString>("message");
    const QString notFound = u"Account information could not be found for the given email ID."_qs;
    QTest::newRow("sent") << ScriptedHttpPeer::Reply::text(u"Account information sent sucessfully !"_qs)
                          << u"Account information sent sucessfully !"_qs;
    QTest::newRow("unknown address") << ScriptedHttpPeer::Reply::text(u"No account for this e-mail"_qs)
                                     << notFound;
    QTest::newRow("almost the text") << ScriptedHttpPeer::Reply::text(
        u"Account information sent sucessfully!"_qs)
                                     << notFound;
    QTest::newRow("empty reply") << ScriptedHttpPeer::Reply::text(u""_qs) << notFound;
}

void TestSignInCommands::accountInfo()
{
    QFETCH(ScriptedHttpPeer::Reply, reply);
    QFETCH(QString, message);
    bench.peer->enqueue(u"AccountInfoService"_qs, reply);
    VelquorEvent event(VelquorEvent::SEND_ACCOUNT_INFO_EVENT);
    event.accountInfoEmail = u"bo@x.org"_qs;
    event.dispatch();
    QTRY_COMPARE(Login::message().value(), message);
    QCOMPARE(bench.peer->requests()[0].value(u"EMAIL"_qs), u"bo@x.org"_qs);
    QVERIFY(CommandBench::alertText().isNull());
}

void TestSignInCommands::accountInfoFault()
{
    QFETCH(CommandBench::Failure, failure);
    bench.fail(u"AccountInfoService"_qs, failure);
    VelquorEvent(VelquorEvent::SEND_ACCOUNT_INFO_EVENT).dispatch();
    QTRY_COMPARE(CommandBench::alertText(), VelquorCommand::CONNECTION_FAILED);
    QVERIFY(Login::message().value().isNull());
}

void TestSignInCommands::superUserAccount_data()
{
    QTest::addColumn<ScriptedHttpPeer::Reply>("reply");
    QTest::addColumn<bool>("created");
    QTest::addColumn<QString>("alert");
    QTest::newRow("saved") << ScriptedHttpPeer::Reply::text(u"Saved sucessfully"_qs) << true << QString();
    QTest::newRow("refused") << ScriptedHttpPeer::Reply::text(u"A group with this name exists already."_qs)
                             << false << u"A group with this name exists already."_qs;
    QTest::newRow("correct spelling is no success")
        << ScriptedHttpPeer::Reply::text(u"Saved successfully"_qs) << false << u"Saved successfully"_qs;
    QTest::newRow("empty reply") << ScriptedHttpPeer::Reply::text(u""_qs) << false << u""_qs;
}

void TestSignInCommands::superUserAccount()
{
    QFETCH(ScriptedHttpPeer::Reply, reply);
    QFETCH(bool, created);
    QFETCH(QString, alert);
    bench.navigator->pushView<CompanySuperAccount>();
    CompanySuperAccount::isBusyVisible() = true;
    bench.peer->enqueue(u"CreateCompanyGroup"_qs, reply);
    VelquorEvent event(VelquorEvent::CREATE_SUPER_ACCOUNT_EVENT);
    event.newGroupVo = std::make_shared<GroupVo>();
    event.newGroupVo->groupName = u"North"_qs;
    event.dispatch();
    QTRY_COMPARE(CompanySuperAccount::isBusyVisible().value(), false);

    QCOMPARE(bench.peer->requests()[0].value(u"GROUP_NAME"_qs), u"North"_qs);
    if (created) {
        QCOMPARE(bench.navigator->length(), 1);
        QVERIFY(qobject_cast<Login *>(bench.navigator->activeView()));
        QCOMPARE(Login::message().value(),
            u"Your Company's Super User account is created sucessfully!.Please check your email id for login "
            "credentials.\nIf you doesn't find the email in your inbox, then please try to have a look into "
            "your spam folder."_qs);
        QVERIFY(CommandBench::alertText().isNull());
    } else {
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
    bench.fail(u"CreateCompanyGroup"_qs, failure);
    VelquorEvent(VelquorEvent::CREATE_SUPER_ACCOUNT_EVENT).dispatch();
    QTRY_COMPARE(CommandBench::alertText(), VelquorCommand::CONNECTION_FAILED_STOP);
    QCOMPARE(CompanySuperAccount::isBusyVisible().value(), false);
    QCOMPARE(bench.navigator->length(), 2);
}

QTEST_MAIN(TestSignInCommands)
#include "tst_signincommands.moc"
