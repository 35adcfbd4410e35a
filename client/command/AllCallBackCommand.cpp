#include "command/AllCallBackCommand.h"

#include "VelquorUtility.h"
#include "deligate/VelquorDeligate.h"
#include "model/ScreenState.h"
#include "toolkit/core/ObservableFlag.h"
#include "toolkit/core/ObservableText.h"

#include <QCoreApplication>

void AllCallBackCommand::execute(const VelquorEvent &)
{
    m_askedBy = VelquorModel::getInstance()->logedInUserInfo();
    VelquorDeligate(self()).loadmyCallBacks();
}

void AllCallBackCommand::result(const ServiceReply &reply)
{
    // Compared by owner, so a sign-in that has ended since differs from none and from the next.
    const std::shared_ptr<UserVO> &user = VelquorModel::getInstance()->logedInUserInfo();
    if (m_askedBy.owner_before(user) || user.owner_before(m_askedBy)) {
        ScreenState::busy(u"CallBackView", true) = false;
        return;
    }
    CallBackVoList *list = VelquorModel::getInstance()->allmyCallBacks();
    if (list)
        list->clear();
    const QList<ReplyValue> elements = callbacksOf(reply.result);
    if (!elements.isEmpty()) {
        appendAll(list, elements);
        VelquorUtility::createCallBackNotifications();
    } else {
        // Said quietly: a user without callbacks is no fault.
        ScreenState::loginMessage()
            = QCoreApplication::translate("AllCallBackCommand", "No callback data found !");
    }
    ScreenState::busy(u"CallBackView", true) = false;
}

void AllCallBackCommand::fault(const ServiceFault &)
{
    ScreenState::busy(u"CallBackView", true) = false;
    showAlert(CONNECTION_FAILED);
}
