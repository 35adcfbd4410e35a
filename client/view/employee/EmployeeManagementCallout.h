#pragma once

#include "view/ManagementCalloutOf.h"
#include "view/employee/EmployeeManagementKind.h"

// View, edit and delete for the contact a long press on the contacts' list chose.
class EmployeeManagementCallout : public ManagementCalloutOf<EmployeeManagementKind>
{
    Q_OBJECT

public:
    explicit EmployeeManagementCallout(QWidget *parent = nullptr);

    std::shared_ptr<EmployeeVo> currentEmployee() const { return current(); }
};
