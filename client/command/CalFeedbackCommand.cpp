#include "command/CalFeedbackCommand.h"

#include "deligate/VelquorDeligate.h"
#include "events/VelquorEvent.h"
#include "services/ReplyValue.h"
#include "vo/CallBackVo.h"

void CalFeedbackCommand::execute(const VelquorEvent &event)
{
    m_feedback = event.callFeedbackVo;
    m_followUp = event.newCallbackVo;
    VelquorDeligate(self()).callFeedbackInfo(m_feedback, m_followUp);
}

void CalFeedbackCommand::result(const ServiceReply &reply)
{
    const QString text = replyText(reply.result);
    if (text == UPDATED) {
        popTopView();
        showAlert(u"Callback Feedback updated sucessfully !"_qs);
    } else {
        showAlert(text);
    }
}

void CalFeedbackCommand::fault(const ServiceFault &)
{
    showAlert(CONNECTION_FAILED);
}
