#include "command/UserSaveCommand.h"

#include "model/ScreenState.h"
#include "toolkit/core/ObservableText.h"

// The users are reloaded, as after every other save: the list the form closes to, and the pick
// lists of managers and assignees, show the new user (left out until the next sign-in, the user
// seemed not saved, and a second try was refused as a name already taken). A refusal (a user
// name already taken) shows the server's text: a user must learn why nothing was saved. No
// alert for a failed call: the text waits on the login screen.
UserSaveCommand::UserSaveCommand()
    : RecordSave({.reloadEvent = VelquorEvent::LOAD_GROUP_USERS_DATA_EVENT,
        .refusalAlert = true,
        .faultAlert = CONNECTION_FAILED_STOP,
        .faultMessage = &ScreenState::loginMessage(),
        .busy = &ScreenState::awaitingReply(u"MasterDataForm")})
{ }
