/*
 * Shows one customer company read only. Building the rows and filling them are separate steps:
 * createFields() makes the rows and ends by calling viewCompanyDetails(), which copies the record
 * held in the form's data into them.
 */
#include "view/company/ViewCompany.h"

#include "vo/CompanyVo.h"

#include <QLabel>
#include <QPlainTextEdit>

ViewCompany::ViewCompany() : MasterDataForm(tr("Company Details")) { }

ViewCompany::~ViewCompany() = default;

void ViewCompany::createFields()
{
    companyName = addValue("companyName", tr("Company name"));
    compAddress = addField(QStringLiteral("compAddress"), tr("Address"), new QPlainTextEdit);
    // The address sits in a multi-line input, not a value row, so typing has to be switched off
    // here.
    compAddress->setReadOnly(true);
    compAddress->setFixedHeight(110);
    primaryEmail = addAddress("primaryEmail", tr("E-mail"));
    phoneNo = addValue("phoneNo", tr("Phone"));
    country = addValue("country", tr("Country"));
    registrationNo = addValue("registrationNo", tr("Registration no."));
    website = addAddress("website", tr("Website"));
    category = addValue("category", tr("Industry"));
    addAuditRows();
    viewCompanyDetails();
}

void ViewCompany::viewCompanyDetails()
{
    const auto record = data().value<std::shared_ptr<CompanyVo>>();
    // Without a record no row is written, the audit rows included.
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
