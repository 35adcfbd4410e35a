#pragma once

#include "command/VelquorCommand.h"

#include <memory>

class CallBackVo;

// Sends the outcome of a call, with its follow-up callback when there is one; on success
// closes the feedback form, otherwise shows the server's words and keeps the form.
class CalFeedbackCommand : public VelquorCommand
{
public:
    void execute(const VelquorEvent &event) override;
    void result(const ServiceReply &reply) override;
    void fault(const ServiceFault &info) override;

private:
    std::shared_ptr<CallBackVo> m_feedback;
    std::shared_ptr<CallBackVo> m_followUp;
};
