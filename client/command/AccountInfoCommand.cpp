/*
 * Reports the outcome of an account mail request in two places: an answer from the server, good or
 * bad, becomes the login message, while a failed call raises an alert.
 */
#include "command/AccountInfoCommand.h"

#include "deligate/VelquorDeligate.h"
#include "events/VelquorEvent.h"
#include "model/ScreenState.h"
#include "toolkit/core/ObservableText.h"

#include <QCoreApplication>

void AccountInfoCommand::execute(const VelquorEvent &event)
{
    VelquorDeligate(self()).sendAccountInfo(event.accountInfoEmail);
}

void AccountInfoCommand::result(const ServiceReply &reply)
{
    // The server answers with this text on success; it is compared as sent, shown translated.
    static const QString sent = QStringLiteral("Account information sent sucessfully !");
    // Success needs an exact match: a text that differs by one letter or space, or a reply that is
    // not text, ends in the not-found message.
    if (reply.result.isText() && reply.result.text() == sent)
        ScreenState::loginMessage()
            = QCoreApplication::translate("AccountInfoCommand", "Account information sent sucessfully !");
    else
        ScreenState::loginMessage() = QCoreApplication::translate(
            "AccountInfoCommand", "Account information could not be found for the given email ID.");
}

void AccountInfoCommand::fault(const ServiceFault &)
{
    showAlert(CONNECTION_FAILED);
}
