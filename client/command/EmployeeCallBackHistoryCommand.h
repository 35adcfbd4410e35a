#pragma once

#include "command/CallBackListReading.h"

// Loads one contact's callbacks into employeeHistoryCallBacks (emptied and refilled in
// place) and opens a new history pop-up over the application for each reply that has any.
class EmployeeCallBackHistoryCommand : public CallBackListReading
{
public:
    void execute(const VelquorEvent &event) override;
    void result(const ServiceReply &reply) override;
    void fault(const ServiceFault &info) override;
};
