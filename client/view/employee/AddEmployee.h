#pragma once

#include "view/MasterDataForm.h"

class EmployeeFields;

// A new contact of one of the group's companies.
class AddEmployee : public MasterDataForm
{
    Q_OBJECT

public:
    AddEmployee();
    ~AddEmployee() override;

    EmployeeFields *fields() const { return m_fields; }

public Q_SLOTS:
    void saveNewEmployee();
    void restoreDefaults();

protected:
    void createFields() override;

private:
    EmployeeFields *m_fields = nullptr;
};
