#include "view/company/CompanyManagementKind.h"

ManagementList::Kind CompanyManagementKind::kind()
{
    ManagementList::Kind kind;
    kind.title = u"Company Management"_qs;
    kind.longPressMs = 1000;
    // "ab" does not find "Abacus Ltd"; "Ab" does.
    kind.searchCase = Qt::CaseSensitive;
    kind.menuQuestion = u"Are you sure want to delete Company -"_qs;
    return kind;
}

bool CompanyManagementKind::matches(const CompanyVo &record, const ManagementSearch &search)
{
    return search.matches(record.companyName());
}
