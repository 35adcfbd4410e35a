#pragma once

#include "command/VelquorCommand.h"

#include <memory>

class UserVO;

// Sends a changed (or deleted) user; on success reloads the users, pops the top view and confirms.
class UserEditCommand : public VelquorCommand
{
public:
    void execute(const VelquorEvent &event) override;
    void result(const ServiceReply &reply) override;
    void fault(const ServiceFault &info) override;

private:
    std::shared_ptr<UserVO> m_record; // the record sent, kept for the command's lifetime
};
