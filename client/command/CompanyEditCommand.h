#pragma once

#include "command/VelquorCommand.h"

#include <memory>

class CompanyVo;

// Sends a changed (or deleted) company; on success reloads the companies and pops the top view.
class CompanyEditCommand : public VelquorCommand
{
public:
    void execute(const VelquorEvent &event) override;
    void result(const ServiceReply &reply) override;
    void fault(const ServiceFault &info) override;

private:
    std::shared_ptr<CompanyVo> m_record; // the record sent, kept for the command's lifetime
};
