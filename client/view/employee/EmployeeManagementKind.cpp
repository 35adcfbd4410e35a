/*
 * Compares a search with a contact by its name alone.
 */
#include "view/employee/EmployeeManagementKind.h"

bool EmployeeManagementKind::matches(const EmployeeVo &record, const ManagementSearch &search)
{
    return search.matches(record.name());
}
