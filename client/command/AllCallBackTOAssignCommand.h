#pragma once

#include "command/CallBackListReading.h"

// Loads the callbacks the signed-in user may hand on. Each load that brings callbacks
// sets allCallbacksToAssign to a new list object; whoever holds an earlier list keeps
// its content. Without callbacks the list stays none.
class AllCallBackTOAssignCommand : public CallBackListReading
{
public:
    void execute(const VelquorEvent &event) override;
    void result(const ServiceReply &reply) override;
    void fault(const ServiceFault &info) override;
};
