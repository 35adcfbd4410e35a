#include "command/AllCallBackTOAssignCommand.h"

#include "command/CallBackScreens.h"
#include "deligate/VelquorDeligate.h"

void AllCallBackTOAssignCommand::execute(const VelquorEvent &)
{
    VelquorDeligate(self()).loadAssignCallBacks();
}

void AllCallBackTOAssignCommand::result(const ServiceReply &reply)
{
    VelquorModel *model = VelquorModel::getInstance();
    model->setAllCallbacksToAssign(nullptr);
    const QList<ReplyValue> elements = callbacksOf(reply.result);
    if (!elements.isEmpty()) {
        auto *list = new CallBackVoList;
        model->setAllCallbacksToAssign(list);
        appendAll(list, elements);
    } else {
        showAlert(QStringLiteral("No data found !"));
    }
    CallBackScreens::lowerAssignBusy();
}

void AllCallBackTOAssignCommand::fault(const ServiceFault &)
{
    CallBackScreens::lowerAssignBusy();
    showAlert(CONNECTION_FAILED);
}
