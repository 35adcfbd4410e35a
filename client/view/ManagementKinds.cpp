// The family table of the four master-data lists, side by side: what each list is called,
// how long a press opens its callout, how its search treats letter case, what it asks
// before a delete from its menu. (The callout's questions sit with each kind.)
#include "view/company/CompanyManagementKind.h"
#include "view/employee/EmployeeManagementKind.h"
#include "view/product/ProductManagementKind.h"
#include "view/user/UserManagementKind.h"

ManagementList::Kind EmployeeManagementKind::kind()
{
    return {.title = u"Employee Management"_qs,
        .longPressMs = 2000,
        .searchCase = Qt::CaseInsensitive,
        .menuQuestion = u"Are you sure want to delete  Employee -"_qs};
}

ManagementList::Kind CompanyManagementKind::kind()
{
    // "ab" does not find "Abacus Ltd"; "Ab" does.
    return {.title = u"Company Management"_qs,
        .searchCase = Qt::CaseSensitive,
        .menuQuestion = u"Are you sure want to delete Company -"_qs};
}

ManagementList::Kind UserManagementKind::kind()
{
    // The only list with an add icon, and a callout that stays open until one of its icons is
    // used or the list is touched again.
    return {.title = u"User Management"_qs,
        .addIcon = true,
        .calloutClosesOnFocusLoss = false,
        .searchCase = Qt::CaseInsensitive,
        .menuQuestion = u"Are you sure want to delete  user -"_qs};
}

ManagementList::Kind ProductManagementKind::kind()
{
    return {.title = u"Product Management"_qs,
        .searchCase = Qt::CaseInsensitive,
        .menuQuestion = u"Are you sure want to delete  product -"_qs};
}
