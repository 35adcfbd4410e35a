#include "command/UserSaveCommand.h"

#include "Login.h"

// No reload: the users list keeps its content until its next load. No alert for a failed
// call: the text waits on the login screen.
UserSaveCommand::UserSaveCommand()
    : RecordSave({.faultAlert = CONNECTION_FAILED_STOP, .faultMessage = &Login::message()})
{ }
