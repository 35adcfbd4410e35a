#include "command/ProductSaveCommand.h"

#include "model/ScreenState.h"

// A refusal shows the server's text: a user must learn why nothing was saved.
ProductSaveCommand::ProductSaveCommand()
    : RecordSave({.reloadEvent = VelquorEvent::LOAD_GROUP_PRODUCTS_DATA_EVENT,
        .refusalAlert = true,
        .busy = &ScreenState::awaitingReply(u"MasterDataForm")})
{ }
