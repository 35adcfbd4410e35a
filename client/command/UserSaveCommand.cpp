#include "command/UserSaveCommand.h"

#include "model/ScreenState.h"
#include "toolkit/core/ObservableText.h"

// No reload: the users list keeps its content until its next load. No alert for a failed
// call: the text waits on the login screen.
UserSaveCommand::UserSaveCommand()
    : RecordSave({.faultAlert = CONNECTION_FAILED_STOP, .faultMessage = &ScreenState::loginMessage()})
{ }
