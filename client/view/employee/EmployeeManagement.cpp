/*
 * Defines the contact screen's constructor, which adds nothing of its own.
 */
#include "view/employee/EmployeeManagement.h"

EmployeeManagement::EmployeeManagement() = default;
