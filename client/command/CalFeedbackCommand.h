#pragma once

#include "command/SaveReading.h"

#include <memory>

class CallBackVo;

// Sends the outcome of a call, with its follow-up callback when there is one; on success
// closes the feedback form, otherwise shows the server's words and keeps the form.
class CalFeedbackCommand : public SaveReading
{
public:
    CalFeedbackCommand();
    void execute(const VelquorEvent &event) override;

private:
    std::shared_ptr<CallBackVo> m_feedback;
    std::shared_ptr<CallBackVo> m_followUp;
};
