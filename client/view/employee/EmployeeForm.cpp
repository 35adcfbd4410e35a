/*
 * Builds the contact rows shared by the add and edit forms and moves a contact between its record
 * and those rows. createFields() makes the checks first, because the rows take them as arguments,
 * and hands over to the subclass's load() at the end. The company is handled apart from the other
 * values, by identifier, in showContact() and takeContact().
 */
#include "view/employee/EmployeeForm.h"

#include "VelquorUtility.h"
#include "components/mobile/MobileComboBox.h"
#include "model/VelquorModel.h"
#include "toolkit/EmailValidator.h"
#include "toolkit/StringValidator.h"
#include "view/ManagementFilterModel.h"
#include "vo/CompanyVo.h"
#include "vo/EmployeeVo.h"

#include <QCheckBox>
#include <QLineEdit>

EmployeeForm::EmployeeForm(const QString &title) : MasterDataForm(title) { }

EmployeeForm::~EmployeeForm() = default;

void EmployeeForm::createFields()
{
    companyNameValid = new StringValidator(this);
    companyNameValid->setRequiredFieldError(tr("Please choose the contact's company."));
    empNameValid = new StringValidator(this);
    empNameValid->setRequiredFieldError(tr("Please enter the contact's name."));
    emailIDValid = new EmailValidator(this);
    // An empty e-mail passes.
    emailIDValid->setRequired(false);
    // Either state of the mark is an answer.
    isRegisteredForDndValid = new Validator(this);
    isRegisteredForDndValid->setRequired(false);

    companyName = new MobileComboBox;
    // A contact is added to, or moved to, a company that is still a customer.
    companyName->setDataProvider(
        ManagementFilterModel::activeOnly(VelquorModel::getInstance()->allGroupCompnies(), this));
    companyName->setLabelField(QStringLiteral("companyName"));
    companyName->setPrompt(tr("Choose the company"));
    // Picked by the form itself: the record holds the company's identifier.
    addField(QStringLiteral("companyName"), tr("Company"), companyName, companyNameValid, "");
    // The last argument names the record's property where it differs from the row's own name:
    // empName goes with name, emailID with email.
    addField(QStringLiteral("empName"), tr("Name"), new QLineEdit, empNameValid, "name");
    addField(QStringLiteral("position"), tr("Position"), new QLineEdit);
    addField(QStringLiteral("emailID"), tr("E-mail"), new QLineEdit, emailIDValid, "email");
    addField(QStringLiteral("phoneNo"), tr("Phone"), new QLineEdit);
    addField(QStringLiteral("isRegisteredForDnd"), tr("Do not disturb"),
        new QCheckBox(tr("Registered for do not disturb")), isRegisteredForDndValid, "isDND_Active");
    addSaveAndReset();
    // Must come last: EditEmployee's load() fills these rows and may change whether
    // companyNameValid requires a pick.
    load();
}

void EmployeeForm::showContact(const EmployeeVo &record)
{
    // An identifier that matches no company clears the pick, so a choice left from before a reset
    // cannot remain.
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
    // With nothing picked the record keeps the identifier it already has. EditEmployee relies on
    // this for a contact whose company is no longer found.
    if (const auto *company = companyName->selectedRecord<CompanyVo>())
        record.setCompany_id(company->companyID());
}
