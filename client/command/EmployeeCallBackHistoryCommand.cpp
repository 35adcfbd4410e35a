#include "command/EmployeeCallBackHistoryCommand.h"

#include "command/CallBackScreens.h"
#include "deligate/VelquorDeligate.h"
#include "events/VelquorEvent.h"

#include <QCoreApplication>

void EmployeeCallBackHistoryCommand::execute(const VelquorEvent &event)
{
    m_request.take();
    VelquorDeligate(self()).loadEmployeeCallBackHistory(event.employeeHistoryID);
}

void EmployeeCallBackHistoryCommand::result(const ServiceReply &reply)
{
    // An earlier contact's history would show under the later one's, or a second pop-up open
    // over the first.
    if (m_request.overtaken())
        return;
    CallBackVoList *list = VelquorModel::getInstance()->employeeHistoryCallBacks();
    if (list)
        list->clear();
    const QList<ReplyValue> elements = callbacksOf(reply.result);
    appendAll(list, elements);
    // The history belongs beside the callback it was asked for: over another screen it would
    // stand for something the user is no longer looking at.
    if (!senderLeft()) {
        if (!elements.isEmpty())
            CallBackScreens::openHistory();
        else
            showAlert(
                QCoreApplication::translate("EmployeeCallBackHistoryCommand", "No history data found !"));
    }
    CallBackScreens::lowerHistoryBusy();
}

void EmployeeCallBackHistoryCommand::fault(const ServiceFault &)
{
    if (m_request.overtaken())
        return;
    CallBackScreens::lowerHistoryBusy();
    alertConnectionFailed();
}
