#include "view/employee/ViewEmployee.h"

#include "VelquorUtility.h"
#include "vo/CompanyVo.h"
#include "vo/EmployeeVo.h"

#include <QLabel>

ViewEmployee::ViewEmployee() : MasterDataForm(QStringLiteral("Employee Details")) { }

ViewEmployee::~ViewEmployee() = default;

void ViewEmployee::createFields()
{
    companyName = addValue("companyName", QStringLiteral("Company"));
    empName = addValue("empName", QStringLiteral("Name"));
    position = addValue("position", QStringLiteral("Position"));
    emailID = addValue("emailID", QStringLiteral("E-mail"));
    phoneNo = addValue("phoneNo", QStringLiteral("Phone"));
    isRegisteredForDnd = addValue("isRegisteredForDnd", QStringLiteral("Do not disturb"));
    addAuditRows();
    loadUserDetailsHandler();
}

void ViewEmployee::loadUserDetailsHandler()
{
    const auto record = data().value<std::shared_ptr<EmployeeVo>>();
    if (!record)
        return;
    if (const auto company = VelquorUtility::getCompanyByID(record->company_id()))
        companyName->setText(company->companyName());
    empName->setText(record->name());
    position->setText(record->position());
    phoneNo->setText(record->phoneNo());
    emailID->setText(record->email());
    isRegisteredForDnd->setText(record->isDND_Active() ? QStringLiteral("Yes") : QStringLiteral("No"));
    showAudit(*record);
}
