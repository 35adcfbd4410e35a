#include "command/CallBackUpdateCommand.h"

#include "model/ScreenState.h"

// Any other reply: the form stays open with its entries, and nothing is said.
CallBackUpdateCommand::CallBackUpdateCommand()
    : RecordSave({.savedReply = UPDATED, .busy = &ScreenState::awaitingReply(u"EditCallBack")})
{ }
