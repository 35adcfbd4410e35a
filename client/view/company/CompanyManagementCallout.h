#pragma once

#include "view/ManagementCalloutOf.h"
#include "view/company/CompanyManagementKind.h"

// View, edit and delete for the company a long press on the list chose.
class CompanyManagementCallout : public ManagementCalloutOf<CompanyManagementKind>
{
    Q_OBJECT

public:
    explicit CompanyManagementCallout(QWidget *parent = nullptr);

    std::shared_ptr<CompanyVo> currentCompany() const { return current(); }
};
