#include "command/CallBackUpdateCommand.h"

#include "model/ScreenState.h"

// Any other reply: the form stays open with its entries, and the server's words say why, as on
// the add form.
CallBackUpdateCommand::CallBackUpdateCommand()
    : RecordSave(
        {.savedReply = UPDATED, .refusalAlert = true, .busy = &ScreenState::awaitingReply(u"EditCallBack")})
{ }
