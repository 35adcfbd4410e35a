#include "command/EmployeeSaveCommand.h"

EmployeeSaveCommand::EmployeeSaveCommand()
    : RecordSave({.reloadEvent = VelquorEvent::LOAD_GROUP_EMPLOYESS_DATA_EVENT})
{ }
