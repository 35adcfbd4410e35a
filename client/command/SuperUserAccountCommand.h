#pragma once

#include "command/VelquorCommand.h"

#include <memory>

struct GroupVo;

// Registers a new company group with its super user; on success returns to the login
// screen with word of the e-mail that carries the sign-in details.
class SuperUserAccountCommand : public VelquorCommand
{
public:
    void execute(const VelquorEvent &event) override;
    void result(const ServiceReply &reply) override;
    void fault(const ServiceFault &info) override;

    static inline const QString CREATED_MESSAGE
        = QStringLiteral("Your Company's Super User account is created sucessfully!.Please check your email "
                         "id for login credentials."
                         "\nIf you doesn't find the email in your inbox, then please try to have a look into "
                         "your spam folder.");

private:
    std::shared_ptr<GroupVo> m_group;
};
