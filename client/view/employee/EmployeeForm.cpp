#include "view/employee/EmployeeForm.h"

#include "VelquorUtility.h"
#include "components/mobile/MobileComboBox.h"
#include "model/VelquorModel.h"
#include "toolkit/EmailValidator.h"
#include "toolkit/StringValidator.h"
#include "vo/CompanyVo.h"
#include "vo/EmployeeVo.h"

#include <QCheckBox>
#include <QLineEdit>

EmployeeForm::EmployeeForm(const QString &title) : MasterDataForm(title) { }

EmployeeForm::~EmployeeForm() = default;

void EmployeeForm::createFields()
{
    companyNameValid = new StringValidator(this);
    companyNameValid->setRequiredFieldError(u"Please choose the contact's company."_qs);
    empNameValid = new StringValidator(this);
    empNameValid->setRequiredFieldError(u"Please enter the contact's name."_qs);
    emailIDValid = new EmailValidator(this);
    emailIDValid->setRequired(false);
    // Either state of the mark is an answer.
    isRegisteredForDndValid = new Validator(this);
    isRegisteredForDndValid->setRequired(false);

    companyName = new MobileComboBox;
    companyName->setDataProvider(VelquorModel::getInstance()->allGroupCompnies());
    companyName->setLabelField(u"companyName"_qs);
    companyName->setPrompt(u"Choose the company"_qs);
    // Picked by the form itself: the record holds the company's identifier.
    addField(u"companyName"_qs, u"Company"_qs, companyName, companyNameValid, "");
    addField(u"empName"_qs, u"Name"_qs, new QLineEdit, empNameValid, "name");
    addField(u"position"_qs, u"Position"_qs, new QLineEdit);
    addField(u"emailID"_qs, u"E-mail"_qs, new QLineEdit, emailIDValid, "email");
    addField(u"phoneNo"_qs, u"Phone"_qs, new QLineEdit);
    addField(u"isRegisteredForDnd"_qs, u"Do not disturb"_qs,
        new QCheckBox(u"Registered for do not disturb"_qs), isRegisteredForDndValid, "isDND_Active");
    addSaveAndReset();
    load();
}

void EmployeeForm::showContact(const EmployeeVo &record)
{
    const std::shared_ptr<CompanyVo> company = VelquorUtility::getCompanyByID(record.company_id());
    if (company)
        companyName->setSelectedItem(company.get());
    else
        companyName->setSelectedItem(QVariant());
    showRecord(record);
}

void EmployeeForm::takeContact(EmployeeVo &record) const
{
    takeEntries(record);
    if (const auto *company = companyName->selectedRecord<CompanyVo>())
        record.setCompany_id(company->companyID());
}
