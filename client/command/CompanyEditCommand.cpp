/*
 * Sets up the shared save flow so that a refused company change is reported.
 */
#include "command/CompanyEditCommand.h"

#include "model/ScreenState.h"

CompanyEditCommand::CompanyEditCommand()
    : RecordSave({.reloadEvent = VelquorEvent::LOAD_GROUP_COMPNIES_DATA_EVENT,
        .refusalAlert = true,
        .busy = &ScreenState::awaitingReply(u"MasterDataForm")})
{ }
