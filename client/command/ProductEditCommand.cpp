/*
 * Sets up the shared save reading for product edits: a refusal shows the server's text, and the
 * MasterDataForm flag is cleared on reply or fault.
 */
#include "command/ProductEditCommand.h"

#include "model/ScreenState.h"

ProductEditCommand::ProductEditCommand()
    : RecordSave({.reloadEvent = VelquorEvent::LOAD_GROUP_PRODUCTS_DATA_EVENT,
        .refusalAlert = true,
        .busy = &ScreenState::awaitingReply(u"MasterDataForm")})
{ }
