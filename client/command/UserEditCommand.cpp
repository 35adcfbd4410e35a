#include "command/UserEditCommand.h"

#include "deligate/VelquorDeligate.h"
#include "events/VelquorEvent.h"
#include "security/vo/UserVO.h"

void UserEditCommand::execute(const VelquorEvent &event)
{
    m_record = event.newUserVo;
    VelquorDeligate(self()).updateUser(m_record);
}

void UserEditCommand::result(const ServiceReply &reply)
{
    if (reply.result.isText() && reply.result.text() == SAVED) {
        reloadGroupList(VelquorEvent::LOAD_GROUP_USERS_DATA_EVENT);
        popTopView();
        showAlert(u"Record updated sucessfully !"_qs);
    } else {
        showAlert(replyText(reply.result));
    }
}

void UserEditCommand::fault(const ServiceFault &)
{
    showAlert(CONNECTION_FAILED_STOP);
}
