#include "command/CompanySaveCommand.h"

#include "deligate/VelquorDeligate.h"
#include "events/VelquorEvent.h"
#include "vo/CompanyVo.h"

void CompanySaveCommand::execute(const VelquorEvent &event)
{
    m_record = event.newCompanyVo;
    VelquorDeligate(self()).saveCompany(m_record);
}

void CompanySaveCommand::result(const ServiceReply &reply)
{
    if (reply.result.isText() && reply.result.text() == SAVED) {
        // The reload leaves now; its reply comes after the pop.
        reloadGroupList(VelquorEvent::LOAD_GROUP_COMPNIES_DATA_EVENT);
        popTopView();
    }
    // Any other reply: the form stays open with its entries, and nothing is said.
}

void CompanySaveCommand::fault(const ServiceFault &)
{
    showAlert(CONNECTION_FAILED);
}
