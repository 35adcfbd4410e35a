#pragma once

#include "command/CallBackListReading.h"

// Loads the signed-in user's own callbacks into allmyCallBacks, emptied and refilled in
// place, and raises the reminders for those due soon, withdrawing those of callbacks that
// have left it (also when it comes back empty).
class AllCallBackCommand : public CallBackListReading
{
public:
    void execute(const VelquorEvent &event) override;
    void result(const ServiceReply &reply) override;
    void fault(const ServiceFault &info) override;
};
