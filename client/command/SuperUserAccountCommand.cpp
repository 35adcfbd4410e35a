#include "command/SuperUserAccountCommand.h"

#include "Login.h"
#include "deligate/VelquorDeligate.h"
#include "events/VelquorEvent.h"
#include "security/vo/GroupVo.h"
#include "view/CompanySuperAccount.h"

void SuperUserAccountCommand::execute(const VelquorEvent &event)
{
    m_group = event.newGroupVo;
    VelquorDeligate(self()).createGroup(m_group);
}

void SuperUserAccountCommand::result(const ServiceReply &reply)
{
    if (reply.result.isText() && reply.result.text() == SAVED) {
        popTopView();
        Login::message() = CREATED_MESSAGE;
    } else {
        // The refusal as the server worded it; the form stays open with its entries.
        showAlert(replyText(reply.result));
    }
    CompanySuperAccount::isBusyVisible() = false;
}

void SuperUserAccountCommand::fault(const ServiceFault &)
{
    CompanySuperAccount::isBusyVisible() = false;
    showAlert(CONNECTION_FAILED_STOP);
}
