#include "view/company/ViewCompany.h"

#include "vo/CompanyVo.h"

#include <QLabel>
#include <QPlainTextEdit>

ViewCompany::ViewCompany() : MasterDataForm(QStringLiteral("Company Details")) { }

ViewCompany::~ViewCompany() = default;

void ViewCompany::createFields()
{
    companyName = addValue("companyName", QStringLiteral("Company name"));
    compAddress = addField(QStringLiteral("compAddress"), QStringLiteral("Address"), new QPlainTextEdit);
    compAddress->setReadOnly(true);
    compAddress->setFixedHeight(110);
    primaryEmail = addValue("primaryEmail", QStringLiteral("E-mail"));
    phoneNo = addValue("phoneNo", QStringLiteral("Phone"));
    country = addValue("country", QStringLiteral("Country"));
    registrationNo = addValue("registrationNo", QStringLiteral("Registration no."));
    website = addValue("website", QStringLiteral("Website"));
    category = addValue("category", QStringLiteral("Industry"));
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
