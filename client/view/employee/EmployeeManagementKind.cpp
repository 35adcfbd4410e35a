#include "view/employee/EmployeeManagementKind.h"

ManagementList::Kind EmployeeManagementKind::kind()
{
    ManagementList::Kind kind;
    kind.title = u"Employee Management"_qs;
    kind.longPressMs = 2000;
    kind.searchCase = Qt::CaseInsensitive;
    kind.menuQuestion = u"Are you sure want to delete  Employee -"_qs;
    return kind;
}

bool EmployeeManagementKind::matches(const EmployeeVo &record, const ManagementSearch &search)
{
    return search.matches(record.name());
}
