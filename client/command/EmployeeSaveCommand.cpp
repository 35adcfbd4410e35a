#include "command/EmployeeSaveCommand.h"

#include "deligate/VelquorDeligate.h"
#include "events/VelquorEvent.h"
#include "vo/EmployeeVo.h"

void EmployeeSaveCommand::execute(const VelquorEvent &event)
{
    m_record = event.newEmployeeVo;
    VelquorDeligate(self()).saveEmployee(m_record);
}

void EmployeeSaveCommand::result(const ServiceReply &reply)
{
    if (reply.result.isText() && reply.result.text() == SAVED) {
        // The reload leaves now; its reply comes after the pop.
        reloadGroupList(VelquorEvent::LOAD_GROUP_EMPLOYESS_DATA_EVENT);
        popTopView();
    }
    // Any other reply: the form stays open with its entries, and nothing is said.
}

void EmployeeSaveCommand::fault(const ServiceFault &)
{
    showAlert(CONNECTION_FAILED);
}
