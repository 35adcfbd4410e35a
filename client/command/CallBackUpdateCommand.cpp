#include "command/CallBackUpdateCommand.h"

#include "deligate/VelquorDeligate.h"
#include "events/VelquorEvent.h"
#include "services/ReplyValue.h"
#include "vo/CallBackVo.h"

void CallBackUpdateCommand::execute(const VelquorEvent &event)
{
    m_record = event.updateCallbackVo;
    VelquorDeligate(self()).updateCallback(m_record);
}

void CallBackUpdateCommand::result(const ServiceReply &reply)
{
    // Any other reply: the form stays open with its entries, and nothing is said.
    if (replyText(reply.result) == UPDATED)
        popTopView();
}

void CallBackUpdateCommand::fault(const ServiceFault &)
{
    showAlert(CONNECTION_FAILED);
}
