#pragma once

#include "view/employee/EmployeeForm.h"

// A new contact of one of the group's companies.
class AddEmployee : public EmployeeForm
{
    Q_OBJECT

public:
    AddEmployee();
    ~AddEmployee() override;

public Q_SLOTS:
    void save() override;
    // Nothing picked, empty fields, the mark cleared.
    void restoreDefaults() { reset(); }

protected:
    void load() override;
};
