#pragma once

#include "command/VelquorCommand.h"

#include <memory>

class EmployeeVo;

// Sends a changed (or deleted) contact; on success reloads the contacts and pops the top view.
class EmployeeEditCommand : public VelquorCommand
{
public:
    void execute(const VelquorEvent &event) override;
    void result(const ServiceReply &reply) override;
    void fault(const ServiceFault &info) override;

private:
    std::shared_ptr<EmployeeVo> m_record; // the record sent, kept for the command's lifetime
};
