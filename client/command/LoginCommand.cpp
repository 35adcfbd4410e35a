#include "command/LoginCommand.h"

#include "VelquorUtility.h"
#include "deligate/VelquorDeligate.h"
#include "events/VelquorEvent.h"
#include "model/HomeAction.h"
#include "model/HomeActionTable.h"
#include "model/ScreenState.h"
#include "model/VelquorModel.h"
#include "security/vo/UserVO.h"
#include "toolkit/ViewNavigator.h"
#include "toolkit/core/ObservableFlag.h"
#include "toolkit/core/ObservableText.h"

#include <QCoreApplication>

namespace {
void dispatchWithGroup(const QString &type, int groupID)
{
    VelquorEvent event(type);
    event.groupID = groupID;
    event.dispatch();
}
} // namespace

QList<HomeAction> LoginCommand::homeActionsFor(const QString &role)
{
    return HomeActionTable::actionsFor(role);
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

        if (HomeActionList *actions = model->homeActionCollection())
            HomeActionTable::fill(*actions, user->role());
        // The one push without the slide. Home stands on the login screen, wherever the user
        // went while the sign-in was on its way (the registration form, tapped meanwhile): a
        // form left under home would come back on the way out, signed in.
        if (ViewNavigator *navigator = model->currentView()) {
            if (navigator->length() > 1)
                navigator->popToFirstView();
            navigator->pushRegisteredView(QStringLiteral("VelquorHome"), QVariant::fromValue(user));
        }
    } else {
        ScreenState::loginMessage()
            = QCoreApplication::translate("LoginCommand", "Invalid User ID and Password !");
    }
    ScreenState::busy(u"Login") = false;
}

void LoginCommand::fault(const ServiceFault &)
{
    ScreenState::busy(u"Login") = false;
    showAlert(CONNECTION_FAILED);
}
