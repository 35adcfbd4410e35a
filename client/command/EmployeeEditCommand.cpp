/*
 * Sets up the shared save flow so that a refused contact change is reported.
 */
#include "command/EmployeeEditCommand.h"

#include "model/ScreenState.h"

EmployeeEditCommand::EmployeeEditCommand()
    : RecordSave({.reloadEvent = VelquorEvent::LOAD_GROUP_EMPLOYESS_DATA_EVENT,
        .refusalAlert = true,
        .busy = &ScreenState::awaitingReply(u"MasterDataForm")})
{ }
