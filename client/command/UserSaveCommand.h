#pragma once

#include "command/VelquorCommand.h"

#include <memory>

class UserVO;

// Sends a new user; on success closes the form. The new user reaches the users list with its next load.
class UserSaveCommand : public VelquorCommand
{
public:
    void execute(const VelquorEvent &event) override;
    void result(const ServiceReply &reply) override;
    void fault(const ServiceFault &info) override;

private:
    std::shared_ptr<UserVO> m_record; // the record sent, kept for the command's lifetime
};
