/*
 * Binds the generic management screen to companies through CompanyManagementKind. The includes
 * bring in the full types that the kind's header only declares, and the members here are
 * company-named ways into the base's selection and search.
 */
#pragma once

#include "view/ManagementScreen.h"
#include "view/company/AddCompany.h"
#include "view/company/CompanyManagementCallout.h"
#include "view/company/CompanyManagementKind.h"
#include "view/company/EditCompany.h"
#include "view/company/ViewCompany.h"

// The group's companys: search, view, edit, add and retire them.
class CompanyManagement : public ManagementScreen<CompanyManagementKind>
{
    Q_OBJECT

public:
    CompanyManagement();

    std::shared_ptr<CompanyVo> currentCompany() const { return selected(); }

public Q_SLOTS:
    void companySearchHandler() { searchHandler(); }
};
