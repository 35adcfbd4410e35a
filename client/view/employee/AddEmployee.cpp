/*
 * Adds a contact: the rows open from a default EmployeeVo, and a save that passes the checks fills
 * a new record, stamps it and sends it with ADD_EMPLOYEE_EVENT.
 */
#include "view/employee/AddEmployee.h"

#include "events/VelquorEvent.h"
#include "vo/EmployeeVo.h"

AddEmployee::AddEmployee() : EmployeeForm(tr("Add Employee")) { }

AddEmployee::~AddEmployee() = default;

void AddEmployee::load()
{
    // A blank contact, which reset brings back.
    showContact(EmployeeVo());
}

void AddEmployee::save()
{
    if (!validate())
        return;
    // Made anew for each save, so saving again after a refusal does not write into the record sent
    // before.
    auto record = std::make_shared<EmployeeVo>();
    takeContact(*record);
    stampNew(*record);
    VelquorEvent event(VelquorEvent::ADD_EMPLOYEE_EVENT);
    event.newEmployeeVo = record;
    send(event);
}
