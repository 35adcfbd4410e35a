/*
 * Binds the generic management screen to contacts through EmployeeManagementKind. The includes
 * bring in the full types that the kind's header only declares, and the members here are
 * contact-named ways into the base's selection and search.
 */
#pragma once

#include "view/ManagementScreen.h"
#include "view/employee/AddEmployee.h"
#include "view/employee/EditEmployee.h"
#include "view/employee/EmployeeManagementCallout.h"
#include "view/employee/EmployeeManagementKind.h"
#include "view/employee/ViewEmployee.h"

// The group's contacts: search, view, edit, add and retire them.
class EmployeeManagement : public ManagementScreen<EmployeeManagementKind>
{
    Q_OBJECT

public:
    EmployeeManagement();

    std::shared_ptr<EmployeeVo> currentEmployee() const { return selected(); }

public Q_SLOTS:
    void employeeSearchHandler() { searchHandler(); }
};
