/*
 * Builds the input widgets of a contact inside a given form and moves values between them and an
 * EmployeeVo. The company is the odd one out: the record holds only an identifier, so fill() looks
 * the company up to select it and writeTo() takes the identifier back from the selected record.
 * The other values are copied straight across. validate() is separate from writeTo(), so callers
 * run it first.
 */
#include "view/employee/EmployeeFields.h"

#include "VelquorUtility.h"
#include "components/mobile/MobileComboBox.h"
#include "model/VelquorModel.h"
#include "toolkit/EmailValidator.h"
#include "toolkit/Form.h"
#include "toolkit/FormRow.h"
#include "toolkit/StringValidator.h"
#include "view/FieldWiring.h"
#include "vo/CompanyVo.h"
#include "vo/EmployeeVo.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {
// Creates the edit and its row in one step, so the order of calls is the order of rows. The
// required flag set here is the row's; the validator's own is set through FieldWiring::watching.
QLineEdit *textField(Form *form, const char *name, const QString &caption, bool required)
{
    auto *edit = FieldWiring::named(new QLineEdit, name);
    form->addRow(caption, edit)->setRequired(required);
    return edit;
}
} // namespace

// The text inputs start null because textField() also adds their rows, and those must come after
// the company row. For the same reason the validators are only created here and tied to their
// inputs at the end of the body.
EmployeeFields::EmployeeFields(Form *form, QObject *parent)
    : QObject(parent),
      companyName(new MobileComboBox),
      empName(nullptr),
      position(nullptr),
      emailID(nullptr),
      phoneNo(nullptr),
      isRegisteredForDnd(new QCheckBox(u"Registered for do not disturb"_qs)),
      companyNameValid(new StringValidator(this)),
      empNameValid(new StringValidator(this)),
      emailIDValid(new EmailValidator(this)),
      isRegisteredForDndValid(new Validator(this))
{
    companyName->setObjectName(u"companyName"_qs);
    companyName->setDataProvider(VelquorModel::getInstance()->allGroupCompnies());
    // The list holds company records, so the picker is told which of their fields to show.
    companyName->setLabelField(u"companyName"_qs);
    companyName->setPrompt(u"Choose the company"_qs);
    form->addRow(u"Company"_qs, companyName)->setRequired(true);
    empName = textField(form, "empName", u"Name"_qs, true);
    position = textField(form, "position", u"Position"_qs, false);
    emailID = textField(form, "emailID", u"E-mail"_qs, false);
    phoneNo = textField(form, "phoneNo", u"Phone"_qs, false);
    isRegisteredForDnd->setObjectName(u"isRegisteredForDnd"_qs);
    form->addRow(u"Do not disturb"_qs, isRegisteredForDnd);

    // Has to follow the textField() calls: before them empName and emailID are still null.
    FieldWiring::watching(companyNameValid, companyName, true, u"Please choose the contact's company."_qs);
    FieldWiring::watching(empNameValid, empName, true, u"Please enter the contact's name."_qs);
    FieldWiring::watching(emailIDValid, emailID, false, {});
    // Either state of the mark is an answer.
    FieldWiring::watching(isRegisteredForDndValid, isRegisteredForDnd, false, {});
}

// Position and phone have no validator, so nothing typed there can refuse a save.
bool EmployeeFields::validate() const
{
    return Validator::validateAll({companyNameValid, empNameValid, emailIDValid, isRegisteredForDndValid});
}

void EmployeeFields::clear()
{
    companyName->setSelectedItem(QVariant());
    empName->clear();
    position->clear();
    emailID->clear();
    phoneNo->clear();
    isRegisteredForDnd->setChecked(false);
}

// When the lookup finds no company the selection is cleared explicitly; otherwise the company of
// the contact shown before would stay picked and writeTo() would store it.
void EmployeeFields::fill(const EmployeeVo &record)
{
    const std::shared_ptr<CompanyVo> company = VelquorUtility::getCompanyByID(record.company_id());
    if (company)
        companyName->setSelectedItem(company.get());
    else
        companyName->setSelectedItem(QVariant());
    empName->setText(record.name());
    position->setText(record.position());
    phoneNo->setText(record.phoneNo());
    emailID->setText(record.email());
    isRegisteredForDnd->setChecked(record.isDND_Active());
}

void EmployeeFields::writeTo(EmployeeVo &record) const
{
    // With nothing picked the pointer is null and company_id keeps its value: a record that
    // arrives with 7 leaves with 7.
    if (const auto *company = companyName->selectedRecord<CompanyVo>())
        record.setCompany_id(company->companyID());
    record.setName(empName->text());
    record.setEmail(emailID->text());
    record.setPhoneNo(phoneNo->text());
    record.setPosition(position->text());
    record.setIsDND_Active(isRegisteredForDnd->isChecked());
}
