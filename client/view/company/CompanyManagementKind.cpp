/*
 * Compares a search with a company by its name alone.
 */
#include "view/company/CompanyManagementKind.h"

bool CompanyManagementKind::matches(const CompanyVo &record, const ManagementSearch &search)
{
    return search.matches(record.companyName());
}
