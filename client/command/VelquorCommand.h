#pragma once

#include "services/Responder.h"

#include <memory>

class VelquorEvent;

// What every command meets: execute sends one request through a VelquorDeligate with
// the command as its responder; then result or fault runs once. The pending call holds
// the command, so it lives exactly until its result or fault has run.
class VelquorCommand : public Responder, public std::enable_shared_from_this<VelquorCommand>
{
public:
    virtual void execute(const VelquorEvent &event) = 0;

protected:
    std::shared_ptr<Responder> self() { return shared_from_this(); }
};
