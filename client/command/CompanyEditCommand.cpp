#include "command/CompanyEditCommand.h"

#include "deligate/VelquorDeligate.h"
#include "events/VelquorEvent.h"
#include "vo/CompanyVo.h"

void CompanyEditCommand::execute(const VelquorEvent &event)
{
    m_record = event.newCompanyVo;
    VelquorDeligate(self()).editCompany(m_record);
}

void CompanyEditCommand::result(const ServiceReply &reply)
{
    if (reply.result.isText() && reply.result.text() == SAVED) {
        // The reload leaves now; its reply comes after the pop.
        reloadGroupList(VelquorEvent::LOAD_GROUP_COMPNIES_DATA_EVENT);
        popTopView();
    } else {
        showAlert(replyText(reply.result));
    }
}

void CompanyEditCommand::fault(const ServiceFault &)
{
    showAlert(CONNECTION_FAILED);
}
