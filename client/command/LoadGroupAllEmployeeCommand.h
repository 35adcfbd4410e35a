#pragma once

#include "command/GroupListReading.h"

// Replaces allGroupEmployees of the model with the group's records from the server.
class LoadGroupAllEmployeeCommand : public GroupListReading
{
public:
    void execute(const VelquorEvent &event) override;
    void result(const ServiceReply &reply) override;
};
