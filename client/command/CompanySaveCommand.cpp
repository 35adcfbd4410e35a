#include "command/CompanySaveCommand.h"

CompanySaveCommand::CompanySaveCommand()
    : RecordSave({.reloadEvent = VelquorEvent::LOAD_GROUP_COMPNIES_DATA_EVENT})
{ }
