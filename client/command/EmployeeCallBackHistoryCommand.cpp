#include "command/EmployeeCallBackHistoryCommand.h"

#include "command/CallBackScreens.h"
#include "deligate/VelquorDeligate.h"
#include "events/VelquorEvent.h"

#include <QCoreApplication>

void EmployeeCallBackHistoryCommand::execute(const VelquorEvent &event)
{
    VelquorDeligate(self()).loadEmployeeCallBackHistory(event.employeeHistoryID);
}

void EmployeeCallBackHistoryCommand::result(const ServiceReply &reply)
{
    CallBackVoList *list = VelquorModel::getInstance()->employeeHistoryCallBacks();
    if (list)
        list->clear();
    const QList<ReplyValue> elements = callbacksOf(reply.result);
    if (!elements.isEmpty()) {
        appendAll(list, elements);
        CallBackScreens::openHistory();
    } else {
        showAlert(QCoreApplication::translate("EmployeeCallBackHistoryCommand", "No history data found !"));
    }
    CallBackScreens::lowerHistoryBusy();
}

void EmployeeCallBackHistoryCommand::fault(const ServiceFault &)
{
    CallBackScreens::lowerHistoryBusy();
    showAlert(CONNECTION_FAILED);
}
