#pragma once

#include "command/VelquorCommand.h"

#include <memory>

class CallBackVo;

// Sends a new callback; on success closes the add form and says so.
class CallBackSaveCommand : public VelquorCommand
{
public:
    void execute(const VelquorEvent &event) override;
    void result(const ServiceReply &reply) override;
    void fault(const ServiceFault &info) override;

private:
    std::shared_ptr<CallBackVo> m_record; // the record sent, kept for the command's lifetime
};
