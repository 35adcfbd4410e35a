#include "command/AllCallBackCommand.h"

#include "Login.h"
#include "VelquorUtility.h"
#include "deligate/VelquorDeligate.h"
#include "view/callbacks/CallBackView.h"

void AllCallBackCommand::execute(const VelquorEvent &)
{
    VelquorDeligate(self()).loadmyCallBacks();
}

void AllCallBackCommand::result(const ServiceReply &reply)
{
    CallBackVoList *list = VelquorModel::getInstance()->allmyCallBacks();
    if (list)
        list->clear();
    const QList<ReplyValue> elements = callbacksOf(reply.result);
    if (!elements.isEmpty()) {
        appendAll(list, elements);
        VelquorUtility::createCallBackNotifications();
    } else {
        // Said quietly: a user without callbacks is no fault.
        Login::message() = u"No callback data found !"_qs;
    }
    CallBackView::isBusyVisible() = false;
}

void AllCallBackCommand::fault(const ServiceFault &)
{
    CallBackView::isBusyVisible() = false;
    showAlert(CONNECTION_FAILED);
}
