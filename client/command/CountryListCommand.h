#pragma once

#include "command/VelquorCommand.h"

// Loads the country names that the company forms offer.
class CountryListCommand : public VelquorCommand
{
public:
    void execute(const VelquorEvent &event) override;
    void result(const ServiceReply &reply) override;
    void fault(const ServiceFault &info) override;
};
