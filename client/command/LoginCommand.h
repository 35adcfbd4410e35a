#pragma once

#include "command/VelquorCommand.h"

#include <QString>

struct HomeAction;

// Signs the user in. On a login reply it stores the user, starts the loads of the
// group's data and the callback refresh, fills the home actions of the user's role and
// opens the home screen; otherwise it leaves its text on the login screen.
class LoginCommand : public VelquorCommand
{
public:
    void execute(const VelquorEvent &event) override;
    void result(const ServiceReply &reply) override;
    void fault(const ServiceFault &info) override;

    // The home actions of a role, in list order; none for a text that is no role.
    static QList<HomeAction> homeActionsFor(const QString &role);
};
