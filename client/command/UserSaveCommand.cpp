#include "command/UserSaveCommand.h"

#include "model/ScreenState.h"
#include "toolkit/core/ObservableText.h"

// No reload: the users list keeps its content until its next load. A refusal (a user name
// already taken) shows the server's text: a user must learn why nothing was saved. No alert
// for a failed call: the text waits on the login screen.
UserSaveCommand::UserSaveCommand()
    : RecordSave({.refusalAlert = true,
        .faultAlert = CONNECTION_FAILED_STOP,
        .faultMessage = &ScreenState::loginMessage(),
        .busy = &ScreenState::awaitingReply(u"MasterDataForm")})
{ }
