#pragma once

#include "services/ServiceFault.h"
#include "services/ServiceReply.h"

// The receiving end of one pending call: exactly one of the two runs, once, on the UI thread.
class Responder
{
public:
    virtual ~Responder() = default;
    virtual void result(const ServiceReply &reply) = 0;
    virtual void fault(const ServiceFault &info) = 0;
};
