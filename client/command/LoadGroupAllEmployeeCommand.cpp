/*
 * Requests the contacts of the event's group and passes the reply to refill for the model's list.
 */
#include "command/LoadGroupAllEmployeeCommand.h"

#include "deligate/VelquorDeligate.h"
#include "events/VelquorEvent.h"
#include "model/VelquorModel.h"
#include "vo/EmployeeVo.h"

#include <QCoreApplication>

void LoadGroupAllEmployeeCommand::execute(const VelquorEvent &event)
{
    VelquorDeligate(self()).loadAllGroupEmployees(event.groupID);
}

void LoadGroupAllEmployeeCommand::result(const ServiceReply &reply)
{
    // The old rows go before group_data is looked for, so this text appears over an emptied list.
    refill<EmployeeVo>(reply.result, VelquorModel::getInstance()->allGroupEmployees(), u"EMPLOYEE",
        QCoreApplication::translate("LoadGroupAllEmployeeCommand", "No Employee data found !"));
}
