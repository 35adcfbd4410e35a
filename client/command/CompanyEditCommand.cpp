#include "command/CompanyEditCommand.h"

CompanyEditCommand::CompanyEditCommand()
    : RecordSave({.reloadEvent = VelquorEvent::LOAD_GROUP_COMPNIES_DATA_EVENT, .refusalAlert = true})
{ }
