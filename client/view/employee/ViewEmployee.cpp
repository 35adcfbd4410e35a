/*
 * Shows one contact read only. createFields() makes the rows and then has loadUserDetailsHandler()
 * fill them from the record in the form's data, with the company's name looked up separately.
 */
#include "view/employee/ViewEmployee.h"

#include "VelquorUtility.h"
#include "vo/CompanyVo.h"
#include "vo/EmployeeVo.h"

#include <QLabel>

ViewEmployee::ViewEmployee() : MasterDataForm(tr("Employee Details")) { }

ViewEmployee::~ViewEmployee() = default;

void ViewEmployee::createFields()
{
    companyName = addValue("companyName", tr("Company"));
    empName = addValue("empName", tr("Name"));
    position = addValue("position", tr("Position"));
    emailID = addAddress("emailID", tr("E-mail"));
    phoneNo = addValue("phoneNo", tr("Phone"));
    isRegisteredForDnd = addValue("isRegisteredForDnd", tr("Do not disturb"));
    addAuditRows();
    // Comes after the rows exist, since it writes through their pointers.
    loadUserDetailsHandler();
}

void ViewEmployee::loadUserDetailsHandler()
{
    const auto record = data().value<std::shared_ptr<EmployeeVo>>();
    if (!record)
        return;
    // The contact carries just the company's identifier. If the lookup finds nothing, the company
    // row is left as it is and the rest are still filled.
    if (const auto company = VelquorUtility::getCompanyByID(record->company_id()))
        companyName->setText(company->companyName());
    empName->setText(record->name());
    position->setText(record->position());
    phoneNo->setText(record->phoneNo());
    emailID->setText(record->email());
    isRegisteredForDnd->setText(record->isDND_Active() ? tr("Yes") : tr("No"));
    showAudit(*record);
}
