/*
 * Sends call feedback and its follow-up together, and sets how SaveReading treats the answer.
 */
#include "command/CalFeedbackCommand.h"

#include "model/ScreenState.h"

#include <QCoreApplication>

CalFeedbackCommand::CalFeedbackCommand()
    : SaveReading({.savedReply = UPDATED,
        .savedAlert
        = QCoreApplication::translate("CalFeedbackCommand", "Callback Feedback updated sucessfully !"),
        .refusalAlert = true,
        .busy = &ScreenState::awaitingReply(u"CallBackFeedback")})
{ }

void CalFeedbackCommand::execute(const VelquorEvent &event)
{
    // Held in members, both records stay alive after the event is gone, for as long as the command
    // exists.
    m_feedback = event.callFeedbackVo;
    m_followUp = event.newCallbackVo;
    VelquorDeligate(self()).callFeedbackInfo(m_feedback, m_followUp);
}
