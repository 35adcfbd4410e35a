#include "command/CalFeedbackCommand.h"

#include <QCoreApplication>

CalFeedbackCommand::CalFeedbackCommand()
    : SaveReading({.savedReply = UPDATED,
        .savedAlert
        = QCoreApplication::translate("CalFeedbackCommand", "Callback Feedback updated sucessfully !"),
        .refusalAlert = true})
{ }

void CalFeedbackCommand::execute(const VelquorEvent &event)
{
    m_feedback = event.callFeedbackVo;
    m_followUp = event.newCallbackVo;
    VelquorDeligate(self()).callFeedbackInfo(m_feedback, m_followUp);
}
