#pragma once

#include "command/CallBackListReading.h"

#include <memory>

class UserVO;

// Loads the signed-in user's own callbacks into allmyCallBacks, emptied and refilled in
// place, and raises the reminders for those due soon.
class AllCallBackCommand : public CallBackListReading
{
public:
    void execute(const VelquorEvent &event) override;
    void result(const ServiceReply &reply) override;
    void fault(const ServiceFault &info) override;

private:
    bool askerSignedOut() const;

    // The sign-in the load was asked for: a reply that comes after it has ended is no
    // longer the signed-in user's.
    std::weak_ptr<UserVO> m_askedBy;
};
