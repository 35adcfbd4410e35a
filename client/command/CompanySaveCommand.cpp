#include "command/CompanySaveCommand.h"

#include "model/ScreenState.h"

// A refusal shows the server's text: a user must learn why nothing was saved.
CompanySaveCommand::CompanySaveCommand()
    : RecordSave({.reloadEvent = VelquorEvent::LOAD_GROUP_COMPNIES_DATA_EVENT,
        .refusalAlert = true,
        .busy = &ScreenState::awaitingReply(u"MasterDataForm")})
{ }
