#pragma once

#include "command/VelquorCommand.h"

#include <memory>

class CallBackVo;

// Sends a changed callback; on success closes the edit form without a word.
class CallBackUpdateCommand : public VelquorCommand
{
public:
    void execute(const VelquorEvent &event) override;
    void result(const ServiceReply &reply) override;
    void fault(const ServiceFault &info) override;

private:
    std::shared_ptr<CallBackVo> m_record;
};
