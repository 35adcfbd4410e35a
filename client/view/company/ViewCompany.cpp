#include "view/company/ViewCompany.h"

#include "vo/CompanyVo.h"

#include <QLabel>
#include <QPlainTextEdit>

ViewCompany::ViewCompany() : MasterDataForm(u"Company Details"_qs) { }

ViewCompany::~ViewCompany() = default;

void ViewCompany::createFields()
{
    companyName = addValue("companyName", u"Company name"_qs);
    compAddress = addField(u"compAddress"_qs, u"Address"_qs, new QPlainTextEdit);
    compAddress->setReadOnly(true);
    compAddress->setFixedHeight(110);
    primaryEmail = addValue("primaryEmail", u"E-mail"_qs);
    phoneNo = addValue("phoneNo", u"Phone"_qs);
    country = addValue("country", u"Country"_qs);
    registrationNo = addValue("registrationNo", u"Registration no."_qs);
    website = addValue("website", u"Website"_qs);
    category = addValue("category", u"Industry"_qs);
    addAuditRows();
    viewCompanyDetails();
}

void ViewCompany::viewCompanyDetails()
{
    const auto record = data().value<std::shared_ptr<CompanyVo>>();
    if (!record)
        return;
    companyName->setText(record->companyName());
    website->setText(record->website());
    phoneNo->setText(record->primaryPhone());
    primaryEmail->setText(record->primaryEmail());
    compAddress->setPlainText(record->company_address());
    registrationNo->setText(record->registrationNo());
    country->setText(record->country());
    category->setText(record->category());
    showAudit(*record);
}
