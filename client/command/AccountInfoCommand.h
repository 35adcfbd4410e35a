#pragma once

#include "command/VelquorCommand.h"

// Asks the server to mail a user's account details to the address given.
class AccountInfoCommand : public VelquorCommand
{
public:
    void execute(const VelquorEvent &event) override;
    void result(const ServiceReply &reply) override;
    void fault(const ServiceFault &info) override;
};
