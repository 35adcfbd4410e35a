#pragma once

#include "command/SaveReading.h"

class EmployeeVo;

// Sends a new contact; on success reloads the contacts and closes the form.
class EmployeeSaveCommand
    : public RecordSave<EmployeeVo, &VelquorEvent::newEmployeeVo, &VelquorDeligate::saveEmployee>
{
public:
    EmployeeSaveCommand();
};
