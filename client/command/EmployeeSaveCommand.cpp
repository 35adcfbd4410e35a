#include "command/EmployeeSaveCommand.h"

#include "model/ScreenState.h"

// A refusal shows the server's text: a user must learn why nothing was saved.
EmployeeSaveCommand::EmployeeSaveCommand()
    : RecordSave({.reloadEvent = VelquorEvent::LOAD_GROUP_EMPLOYESS_DATA_EVENT,
        .refusalAlert = true,
        .busy = &ScreenState::awaitingReply(u"MasterDataForm")})
{ }
