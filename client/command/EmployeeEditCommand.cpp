#include "command/EmployeeEditCommand.h"

EmployeeEditCommand::EmployeeEditCommand()
    : RecordSave({.reloadEvent = VelquorEvent::LOAD_GROUP_EMPLOYESS_DATA_EVENT, .refusalAlert = true})
{ }
