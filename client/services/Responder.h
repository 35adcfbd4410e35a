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

    // What the pending call runs with the outcome: `reply` or `info`, the other null. It runs
    // the one of the two above that the outcome calls for; a responder that must see every
    // outcome before its own reading (the commands, for a session the server has ended) puts
    // itself in between here.
    virtual void complete(const ServiceReply *reply, const ServiceFault *info)
    {
        if (reply)
            result(*reply);
        else if (info)
            fault(*info);
    }
};
