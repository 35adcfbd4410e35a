#pragma once

#include "command/SaveReading.h"

class EmployeeVo;

// Sends a changed (or deleted) contact; on success reloads the contacts and pops the top view.
class EmployeeEditCommand
    : public RecordSave<EmployeeVo, &VelquorEvent::newEmployeeVo, &VelquorDeligate::editEmployee>
{
public:
    EmployeeEditCommand();
};
