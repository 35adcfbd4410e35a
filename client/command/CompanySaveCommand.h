#pragma once

#include "command/VelquorCommand.h"

#include <memory>

class CompanyVo;

// Sends a new company; on success reloads the companies and closes the form.
class CompanySaveCommand : public VelquorCommand
{
public:
    void execute(const VelquorEvent &event) override;
    void result(const ServiceReply &reply) override;
    void fault(const ServiceFault &info) override;

private:
    std::shared_ptr<CompanyVo> m_record; // the record sent, kept for the command's lifetime
};
