#include "command/AllCallBackCommand.h"

#include "VelquorUtility.h"
#include "deligate/VelquorDeligate.h"
#include "model/ScreenState.h"
#include "toolkit/core/ObservableFlag.h"
#include "toolkit/core/ObservableText.h"

#include <QCoreApplication>

void AllCallBackCommand::execute(const VelquorEvent &)
{
    m_request.take();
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
    } else {
        // Said quietly: a user without callbacks is no fault.
        ScreenState::loginMessage()
            = QCoreApplication::translate("AllCallBackCommand", "No callback data found !");
    }
    // Also after an empty list: the reminders of callbacks that have left it are withdrawn.
    VelquorUtility::createCallBackNotifications();
    endWait();
}

void AllCallBackCommand::fault(const ServiceFault &)
{
    endWait();
    alertConnectionFailed();
}

void AllCallBackCommand::endWait() const
{
    if (!m_request.overtaken())
        ScreenState::busy(u"CallBackView", true) = false;
}
