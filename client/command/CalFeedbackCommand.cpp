#include "command/CalFeedbackCommand.h"

CalFeedbackCommand::CalFeedbackCommand()
    : SaveReading({.savedReply = UPDATED,
        .savedAlert = QStringLiteral("Callback Feedback updated sucessfully !"),
        .refusalAlert = true})
{ }

void CalFeedbackCommand::execute(const VelquorEvent &event)
{
    m_feedback = event.callFeedbackVo;
    m_followUp = event.newCallbackVo;
    VelquorDeligate(self()).callFeedbackInfo(m_feedback, m_followUp);
}
