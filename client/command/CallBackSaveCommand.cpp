#include "command/CallBackSaveCommand.h"

#include "command/CallBackScreens.h"
#include "deligate/VelquorDeligate.h"
#include "events/VelquorEvent.h"
#include "services/ReplyValue.h"
#include "vo/CallBackVo.h"

void CallBackSaveCommand::execute(const VelquorEvent &event)
{
    m_record = event.newCallbackVo;
    VelquorDeligate(self()).saveNewCallback(m_record);
}

void CallBackSaveCommand::result(const ServiceReply &reply)
{
    if (replyText(reply.result) == SAVED) {
        popTopView();
        showAlert(u"Callback Added sucessfully !"_qs);
    }
    // Any other reply: the form stays open with its entries.
    CallBackScreens::lowerAddBusy();
}

void CallBackSaveCommand::fault(const ServiceFault &)
{
    CallBackScreens::lowerAddBusy();
    showAlert(CONNECTION_FAILED);
}
