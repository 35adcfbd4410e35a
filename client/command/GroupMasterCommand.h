#pragma once

#include "command/VelquorCommand.h"

// Loads the details of the signed-in user's group into groupDetails of the model.
class GroupMasterCommand : public VelquorCommand
{
public:
    void execute(const VelquorEvent &event) override;
    void result(const ServiceReply &reply) override;
    void fault(const ServiceFault &info) override;
};
