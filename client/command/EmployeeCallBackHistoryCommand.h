#pragma once

#include "command/CallBackListReading.h"
#include "command/LatestRequest.h"

// Loads one contact's callbacks into employeeHistoryCallBacks (emptied and refilled in
// place) and opens a new history pop-up over the application for each reply that has any.
// Only the latest request is answered: a user who asked again (another contact, or a second
// tap) sees that one history, once, whatever order the replies come in.
class EmployeeCallBackHistoryCommand : public CallBackListReading
{
public:
    void execute(const VelquorEvent &event) override;
    void result(const ServiceReply &reply) override;
    void fault(const ServiceFault &info) override;

private:
    LatestRequest<EmployeeCallBackHistoryCommand> m_request;
};
