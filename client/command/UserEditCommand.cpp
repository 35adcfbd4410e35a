#include "command/UserEditCommand.h"

#include "VelquorUtility.h"
#include "model/HomeActionTable.h"
#include "model/ScreenState.h"
#include "model/VelquorModel.h"
#include "security/vo/UserVO.h"
#include "toolkit/ViewNavigator.h"

#include <QCoreApplication>

UserEditCommand::UserEditCommand()
    : RecordSave({.reloadEvent = VelquorEvent::LOAD_GROUP_USERS_DATA_EVENT,
        .savedAlert = QCoreApplication::translate("UserEditCommand", "Record updated sucessfully !"),
        .refusalAlert = true,
        .faultAlert = CONNECTION_FAILED_STOP,
        .busy = &ScreenState::awaitingReply(u"MasterDataForm")})
{ }

void UserEditCommand::kept()
{
    VelquorModel *model = VelquorModel::getInstance();
    const std::shared_ptr<UserVO> me = model->logedInUserInfo();
    const std::shared_ptr<UserVO> &sent = record();
    if (!me || !sent || signInEnded() || sent->userID() != me->userID())
        return;
    // One's own account deleted: the server has ended this sign-in with it.
    if (!sent->isActive()) {
        VelquorUtility::logout();
        return;
    }
    // The signed-in record is changed in place, not replaced: the welcome, the pickers that
    // offer "me" and the requests still under way all hold this one record.
    me->setName(sent->name());
    me->setUserName(sent->userName());
    me->setEmail(sent->email());
    me->setPhone_no(sent->phone_no());
    me->setReportManger(sent->reportManger());
    me->setModifiedBy(sent->modifiedBy());
    me->setModifiedOn(sent->modifiedOn());
    if (me->role() == sent->role())
        return;
    me->setRole(sent->role());
    if (HomeActionList *actions = model->homeActionCollection())
        HomeActionTable::fill(*actions, me->role());
    // The screen the form closed to may be one the new role does not reach (the user list of an
    // admin who stepped down): back home, to the actions the role has.
    ViewNavigator *navigator = model->currentView();
    if (navigator && navigator->length() > 2
        && !HomeActionTable::offers(me->role(), navigator->viewClassNames().last()))
        navigator->popView();
}
