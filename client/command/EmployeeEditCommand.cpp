#include "command/EmployeeEditCommand.h"

#include "deligate/VelquorDeligate.h"
#include "events/VelquorEvent.h"
#include "vo/EmployeeVo.h"

void EmployeeEditCommand::execute(const VelquorEvent &event)
{
    m_record = event.newEmployeeVo;
    VelquorDeligate(self()).editEmployee(m_record);
}

void EmployeeEditCommand::result(const ServiceReply &reply)
{
    if (reply.result.isText() && reply.result.text() == SAVED) {
        // The reload leaves now; its reply comes after the pop.
        reloadGroupList(VelquorEvent::LOAD_GROUP_EMPLOYESS_DATA_EVENT);
        popTopView();
    } else {
        showAlert(replyText(reply.result));
    }
}

void EmployeeEditCommand::fault(const ServiceFault &)
{
    showAlert(CONNECTION_FAILED);
}
