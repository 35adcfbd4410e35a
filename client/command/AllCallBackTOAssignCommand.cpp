#include "command/AllCallBackTOAssignCommand.h"

#include "command/CallBackScreens.h"
#include "deligate/VelquorDeligate.h"

#include <QCoreApplication>

void AllCallBackTOAssignCommand::execute(const VelquorEvent &)
{
    VelquorDeligate(self()).loadAssignCallBacks();
}

void AllCallBackTOAssignCommand::result(const ServiceReply &reply)
{
    VelquorModel *model = VelquorModel::getInstance();
    // Dropped before the reply is read, so that an empty reply cannot leave the previous callbacks
    // on offer.
    model->setAllCallbacksToAssign(nullptr);
    const QList<ReplyValue> elements = callbacksOf(reply.result);
    if (!elements.isEmpty()) {
        auto *list = new CallBackVoList;
        model->setAllCallbacksToAssign(list);
        appendAll(list, elements);
    } else {
        showAlert(QCoreApplication::translate("AllCallBackTOAssignCommand", "No data found !"));
    }
    CallBackScreens::lowerAssignBusy();
}

void AllCallBackTOAssignCommand::fault(const ServiceFault &)
{
    CallBackScreens::lowerAssignBusy();
    alertConnectionFailed();
}
