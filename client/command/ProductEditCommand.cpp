#include "command/ProductEditCommand.h"

ProductEditCommand::ProductEditCommand()
    : RecordSave({.reloadEvent = VelquorEvent::LOAD_GROUP_PRODUCTS_DATA_EVENT, .refusalAlert = true})
{ }
