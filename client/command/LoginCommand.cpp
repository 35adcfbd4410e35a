#include "command/LoginCommand.h"

#include "Constants.h"
#include "Login.h"
#include "VelquorUtility.h"
#include "deligate/VelquorDeligate.h"
#include "events/VelquorEvent.h"
#include "model/HomeAction.h"
#include "model/VelquorModel.h"
#include "security/vo/UserVO.h"
#include "toolkit/ViewNavigator.h"
#include "view/VelquorHome.h"

namespace {
const HomeAction myCallbacks{
    u"My Callbacks"_qs, u"Click here to see your all call backs to customers."_qs, u"mycallbackImage"_qs};
const HomeAction addCallbacks{
    u"Add New Callbacks"_qs, u"Click here to add a new Call back to to customer."_qs, u"phoneImage"_qs};
const HomeAction assignCallbacks{u"Assign Callbacks"_qs,
    u"Click here to assign call back targets to your team."_qs, u"assigncallbackImage"_qs};
const HomeAction reports{
    u"Reports"_qs, u"Click here to view your(/team's) sales reports."_qs, u"reportImage"_qs};
const HomeAction userManagement{
    u"User Management"_qs, u"Click here to add/edit/delete application users."_qs, u"userImage"_qs};
const HomeAction companyManagement{
    u"Company Management"_qs, u"Click here to add/edit/delete company imformation."_qs, u"companyImage"_qs};
const HomeAction productManagement{
    u"Product Management"_qs, u"Click here to add/edit/delete product imformation."_qs, u"productImage"_qs};
const HomeAction employeeManagement{u"Employee Management"_qs,
    u"Click here to add/edit/delete Employee imformation."_qs, u"employeeImage"_qs};

void dispatchWithGroup(const QString &type, int groupID)
{
    VelquorEvent event(type);
    event.groupID = groupID;
    event.dispatch();
}
} // namespace

QList<HomeAction> LoginCommand::homeActionsFor(const QString &role)
{
    if (role == Constants::ADMIN_ROLE)
        return {myCallbacks, assignCallbacks, addCallbacks, reports, employeeManagement, companyManagement,
            productManagement, userManagement};
    if (role == Constants::MANAGER_ROLE)
        return {myCallbacks, assignCallbacks, addCallbacks, reports, employeeManagement, productManagement};
    if (role == Constants::TEAM_MEMBER_ROLE)
        return {myCallbacks, addCallbacks, reports, employeeManagement};
    return {};
}

void LoginCommand::execute(const VelquorEvent &event)
{
    VelquorDeligate(self()).isAuthenticated(event.userId, event.password);
}

void LoginCommand::result(const ServiceReply &reply)
{
    const ReplyValue &login = reply.result[u"login"];
    if (login) {
        VelquorModel *model = VelquorModel::getInstance();
        // The record never holds the password, whatever the reply carries.
        const std::shared_ptr<UserVO> user = UserVO::fromLoginReply(login);
        model->setLogedInUserInfo(user);
        model->setLoadCallBackID(user->userID());

        dispatchWithGroup(VelquorEvent::GROUP_MASTER_DATA_EVENT, user->groupID());
        dispatchWithGroup(VelquorEvent::LOAD_GROUP_EMPLOYESS_DATA_EVENT, user->groupID());
        dispatchWithGroup(VelquorEvent::LOAD_GROUP_COMPNIES_DATA_EVENT, user->groupID());
        dispatchWithGroup(VelquorEvent::LOAD_GROUP_USERS_DATA_EVENT, user->groupID());
        dispatchWithGroup(VelquorEvent::LOAD_GROUP_PRODUCTS_DATA_EVENT, user->groupID());
        VelquorEvent(VelquorEvent::LOAD_COUNTRY_LIST_EVENT).dispatch();

        VelquorUtility::createCallBackTimer();
        VelquorEvent(VelquorEvent::LOAD_ASSIGN_CALLBACK_EVENT).dispatch();

        if (HomeActionList *actions = model->homeActionCollection()) {
            actions->clear();
            for (const HomeAction &action : homeActionsFor(user->role()))
                actions->append(std::make_shared<HomeAction>(action));
        }
        // The one push without the slide.
        if (ViewNavigator *navigator = model->currentView())
            navigator->pushView<VelquorHome>(QVariant::fromValue(user));
    } else {
        Login::message() = u"Invalid User ID and Password !"_qs;
    }
    Login::isBusyVisible() = false;
}

void LoginCommand::fault(const ServiceFault &)
{
    Login::isBusyVisible() = false;
    showAlert(CONNECTION_FAILED);
}
