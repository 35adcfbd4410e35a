#include "command/UserSaveCommand.h"

#include "Login.h"
#include "deligate/VelquorDeligate.h"
#include "events/VelquorEvent.h"
#include "security/vo/UserVO.h"

void UserSaveCommand::execute(const VelquorEvent &event)
{
    m_record = event.newUserVo;
    VelquorDeligate(self()).saveUser(m_record);
}

void UserSaveCommand::result(const ServiceReply &reply)
{
    // No reload: the users list keeps its content until its next load.
    if (reply.result.isText() && reply.result.text() == SAVED)
        popTopView();
}

void UserSaveCommand::fault(const ServiceFault &)
{
    // No alert: the text waits on the login screen.
    Login::message() = CONNECTION_FAILED_STOP;
}
