/*
 * Builds the input widgets of a company inside a given form and moves values between them and a
 * CompanyVo. The constructor creates each input, ties a validator to it and adds its row; after
 * that fill() and writeTo() are mirror images over the same eight values, and validate() is meant
 * to come before writeTo(), which checks nothing itself. The two pick lists go through picked()
 * and pick(), which turn "nothing selected" into a null string and back.
 */
#include "view/company/CompanyFields.h"

#include "Constants.h"
#include "components/mobile/MobileComboBox.h"
#include "model/VelquorModel.h"
#include "toolkit/EmailValidator.h"
#include "toolkit/Form.h"
#include "toolkit/FormRow.h"
#include "toolkit/PhoneNumberValidator.h"
#include "toolkit/StringValidator.h"
#include "view/FieldWiring.h"
#include "vo/CompanyVo.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
using W = FieldWiring;

// An invalid variant, meaning no selection, becomes a null QString rather than an empty one, so
// pick() can later tell it apart and select nothing again.
QString picked(const MobileComboBox *combo)
{
    const QVariant item = combo->selectedItem();
    return item.isValid() ? item.toString() : QString();
}

// Tests isNull(), not isEmpty(): a null name clears the selection, while an empty but non-null
// name is still handed to the list as a value.
void pick(MobileComboBox *combo, const QString &name)
{
    combo->setSelectedItem(name.isNull() ? QVariant() : QVariant(name));
}
} // namespace

// Members are initialised in the header's declaration order, inputs first, so every validator here
// watches an input that already exists. Moving a validator above its input in the header would
// pass it an uninitialised pointer. Optional inputs give false and an empty message, since there
// is no missing-entry text to show for them.
CompanyFields::CompanyFields(Form *form, QObject *parent)
    : QObject(parent),
      companyName(W::named(new QLineEdit, "companyName")),
      compAddress(W::named(new QPlainTextEdit, "compAddress")),
      primaryEmail(W::named(new QLineEdit, "primaryEmail")),
      phoneNo(W::named(new QLineEdit, "phoneNo")),
      country(W::named(new MobileComboBox, "country")),
      registrationNo(W::named(new QLineEdit, "registrationNo")),
      website(W::named(new QLineEdit, "website")),
      category(W::named(new MobileComboBox, "category")),
      nameValid(
          W::watching(new StringValidator(this), companyName, true, u"Please enter the company name."_qs)),
      addressValid(W::watching(
          new StringValidator(this), compAddress, true, u"Please enter the company's address."_qs)),
      emailValid(W::watching(new EmailValidator(this), primaryEmail, false, {})),
      phoneNoValid(W::watching(new PhoneNumberValidator(this), phoneNo, false, {})),
      countryValid(W::watching(new StringValidator(this), country, true, u"Please choose the country."_qs)),
      registrationValid(W::watching(new StringValidator(this), registrationNo, false, {})),
      webSiteValid(W::watching(new StringValidator(this), website, false, {})),
      categoryValid(W::watching(new StringValidator(this), category, true, u"Please choose the industry."_qs))
{
    // Without this, Tab would insert a tab character into the address instead of moving to the
    // next input.
    compAddress->setTabChangesFocus(true);
    compAddress->setFixedHeight(110);
    VelquorModel *model = VelquorModel::getInstance();
    country->setDataProvider(model->allCountriesList());
    // The combo box is the connection's context object, so Qt drops the connection when it is
    // destroyed. The lambda asks the model again at each signal instead of keeping the list
    // pointer it saw first.
    connect(model, &VelquorModel::allCountriesListChanged, country,
        [this, model] { country->setDataProvider(model->allCountriesList()); });
    country->setPrompt(u"Choose the country"_qs);
    category->setDataProvider(Constants::categoryArr());
    category->setPrompt(u"Choose the industry"_qs);

    // This flag belongs to the row; the validator has its own, set in the initialiser list. Keep
    // the two in step: companyName is required in both places, primaryEmail in neither.
    form->addRow(u"Company name"_qs, companyName)->setRequired(true);
    form->addRow(u"Address"_qs, compAddress)->setRequired(true);
    form->addRow(u"E-mail"_qs, primaryEmail);
    form->addRow(u"Phone"_qs, phoneNo);
    form->addRow(u"Country"_qs, country)->setRequired(true);
    form->addRow(u"Registration no."_qs, registrationNo);
    form->addRow(u"Website"_qs, website);
    form->addRow(u"Industry"_qs, category)->setRequired(true);
}

// A validator missing from this list has no say in the result, so a new check has to be added here
// as well as in the constructor.
bool CompanyFields::validate() const
{
    return Validator::validateAll({nameValid, addressValid, emailValid, phoneNoValid, countryValid,
        registrationValid, webSiteValid, categoryValid});
}

// The loop takes the QLineEdit inputs only; the address is a QPlainTextEdit and the pick lists
// have no text to clear, so they follow separately.
void CompanyFields::clear()
{
    for (QLineEdit *edit : {companyName, primaryEmail, phoneNo, registrationNo, website})
        edit->clear();
    compAddress->clear();
    country->setSelectedItem(QVariant());
    category->setSelectedItem(QVariant());
}

void CompanyFields::fill(const CompanyVo &record)
{
    companyName->setText(record.companyName());
    website->setText(record.website());
    phoneNo->setText(record.primaryPhone());
    primaryEmail->setText(record.primaryEmail());
    compAddress->setPlainText(record.company_address());
    registrationNo->setText(record.registrationNo());
    pick(country, record.country());
    pick(category, record.category());
}

// Sets these eight values and no others, so a caller that passes in a loaded record keeps its
// identifier and the like.
void CompanyFields::writeTo(CompanyVo &record) const
{
    record.setCompanyName(companyName->text());
    record.setWebsite(website->text());
    record.setPrimaryPhone(phoneNo->text());
    record.setPrimaryEmail(primaryEmail->text());
    record.setCompany_address(compAddress->toPlainText());
    record.setRegistrationNo(registrationNo->text());
    record.setCountry(picked(country));
    record.setCategory(picked(category));
}
