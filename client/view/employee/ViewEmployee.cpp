#include "view/employee/ViewEmployee.h"

#include "VelquorUtility.h"
#include "vo/CompanyVo.h"
#include "vo/EmployeeVo.h"

#include <QLabel>

ViewEmployee::ViewEmployee() : MasterDataForm(u"Employee Details"_qs) { }

ViewEmployee::~ViewEmployee() = default;

void ViewEmployee::createFields()
{
    companyName = addValue("companyName", u"Company"_qs);
    empName = addValue("empName", u"Name"_qs);
    position = addValue("position", u"Position"_qs);
    emailID = addValue("emailID", u"E-mail"_qs);
    phoneNo = addValue("phoneNo", u"Phone"_qs);
    isRegisteredForDnd = addValue("isRegisteredForDnd", u"Do not disturb"_qs);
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
    isRegisteredForDnd->setText(record->isDND_Active() ? u"Yes"_qs : u"No"_qs);
    showAudit(*record);
}
