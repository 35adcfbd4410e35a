#include "command/AccountInfoCommand.h"

#include "Login.h"
#include "deligate/VelquorDeligate.h"
#include "events/VelquorEvent.h"

void AccountInfoCommand::execute(const VelquorEvent &event)
{
    VelquorDeligate(self()).sendAccountInfo(event.accountInfoEmail);
}

void AccountInfoCommand::result(const ServiceReply &reply)
{
    static const QString sent = u"Account information sent sucessfully !"_qs;
    if (reply.result.isText() && reply.result.text() == sent)
        Login::message() = sent;
    else
        Login::message() = u"Account information could not be found for the given email ID."_qs;
}

void AccountInfoCommand::fault(const ServiceFault &)
{
    showAlert(CONNECTION_FAILED);
}
