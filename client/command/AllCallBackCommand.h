#pragma once

#include "command/CallBackListReading.h"
#include "command/LatestRequest.h"

// Loads the signed-in user's own callbacks into allmyCallBacks, emptied and refilled in
// place, and raises the reminders for those due soon, withdrawing those of callbacks that
// have left it (also when it comes back empty). Each reply fills the list as it comes in;
// only that of the load sent last ends the wait of the callbacks screen, so a second load (a
// refresh, the screen opened again, the timer) keeps its busy display until it is answered.
class AllCallBackCommand : public CallBackListReading
{
public:
    void execute(const VelquorEvent &event) override;
    void result(const ServiceReply &reply) override;
    void fault(const ServiceFault &info) override;

private:
    void endWait() const;

    LatestRequest<AllCallBackCommand> m_request;
};
