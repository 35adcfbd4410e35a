// The family table of the four master-data lists, side by side: what each list is called,
// how long a press opens its callout, how its search treats letter case, what it asks
// before a delete from its menu. (The callout's questions sit with each kind.)
#include "view/company/CompanyManagementKind.h"
#include "view/employee/EmployeeManagementKind.h"
#include "view/product/ProductManagementKind.h"
#include "view/user/UserManagementKind.h"

#include <QCoreApplication>

ManagementList::Kind EmployeeManagementKind::kind()
{
    return {.title = QCoreApplication::translate("ManagementList", "Employee Management"),
        .longPressMs = 2000,
        .searchCase = Qt::CaseInsensitive,
        .menuQuestion
        = QCoreApplication::translate("ManagementList", "Are you sure want to delete  Employee -")};
}

ManagementList::Kind CompanyManagementKind::kind()
{
    // "ab" does not find "Abacus Ltd"; "Ab" does.
    return {.title = QCoreApplication::translate("ManagementList", "Company Management"),
        .searchCase = Qt::CaseSensitive,
        .menuQuestion
        = QCoreApplication::translate("ManagementList", "Are you sure want to delete Company -")};
}

ManagementList::Kind UserManagementKind::kind()
{
    // The only list with an add icon, and a callout that stays open until one of its icons is
    // used or the list is touched again.
    return {.title = QCoreApplication::translate("ManagementList", "User Management"),
        .addIcon = true,
        .calloutClosesOnFocusLoss = false,
        .searchCase = Qt::CaseInsensitive,
        .menuQuestion = QCoreApplication::translate("ManagementList", "Are you sure want to delete  user -")};
}

ManagementList::Kind ProductManagementKind::kind()
{
    return {.title = QCoreApplication::translate("ManagementList", "Product Management"),
        .searchCase = Qt::CaseInsensitive,
        .menuQuestion
        = QCoreApplication::translate("ManagementList", "Are you sure want to delete  product -")};
}
