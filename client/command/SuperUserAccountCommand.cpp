/*
 * Sends the new group and reads the answer: exactly SAVED closes the form and leaves a message for
 * the login screen, while other replies are shown as an alert over the open form. A reply and a
 * fault both clear the CompanySuperAccount busy flag.
 */
#include "command/SuperUserAccountCommand.h"

#include "deligate/VelquorDeligate.h"
#include "events/VelquorEvent.h"
#include "model/ScreenState.h"
#include "security/vo/GroupVo.h"
#include "toolkit/core/ObservableFlag.h"
#include "toolkit/core/ObservableText.h"

void SuperUserAccountCommand::execute(const VelquorEvent &event)
{
    // Held by the command, so the group outlives the event that brought it.
    m_group = event.newGroupVo;
    VelquorDeligate(self()).createGroup(m_group);
}

void SuperUserAccountCommand::result(const ServiceReply &reply)
{
    if (reply.result.isText() && reply.result.text() == SAVED) {
        popTopView();
        ScreenState::loginMessage() = CREATED_MESSAGE;
    } else {
        // The refusal as the server worded it; the form stays open with its entries.
        showAlert(replyText(reply.result));
    }
    ScreenState::busy(u"CompanySuperAccount") = false;
}

void SuperUserAccountCommand::fault(const ServiceFault &)
{
    ScreenState::busy(u"CompanySuperAccount") = false;
    showAlert(CONNECTION_FAILED_STOP);
}
