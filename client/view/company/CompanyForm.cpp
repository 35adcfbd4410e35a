#include "view/company/CompanyForm.h"

#include "Constants.h"
#include "components/mobile/MobileComboBox.h"
#include "model/VelquorModel.h"
#include "toolkit/EmailValidator.h"
#include "toolkit/PhoneNumberValidator.h"
#include "toolkit/StringValidator.h"
#include "vo/CompanyVo.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
template <class Check> Check *check(QObject *owner, bool required, const QString &missing = {})
{
    auto *check = new Check(owner);
    check->setRequired(required);
    if (!missing.isEmpty())
        check->setRequiredFieldError(missing);
    return check;
}

QString picked(const MobileComboBox *combo)
{
    const QVariant item = combo->selectedItem();
    return item.isValid() ? item.toString() : QString();
}

void pick(MobileComboBox *combo, const QString &name)
{
    combo->setSelectedItem(name.isNull() ? QVariant() : QVariant(name));
}
} // namespace

CompanyForm::CompanyForm(const QString &title) : MasterDataForm(title) { }

CompanyForm::~CompanyForm() = default;

void CompanyForm::createFields()
{
    VelquorModel *model = VelquorModel::getInstance();
    country = new MobileComboBox;
    country->setDataProvider(model->allCountriesList());
    connect(model, &VelquorModel::allCountriesListChanged, country,
        [this, model] { country->setDataProvider(model->allCountriesList()); });
    country->setPrompt(u"Choose the country"_qs);
    category = new MobileComboBox;
    category->setDataProvider(Constants::categoryArr());
    category->setPrompt(u"Choose the industry"_qs);
    auto *address = new QPlainTextEdit;
    address->setTabChangesFocus(true);
    address->setFixedHeight(110);

    addField(u"companyName"_qs, u"Company name"_qs, new QLineEdit,
        check<StringValidator>(this, true, u"Please enter the company name."_qs));
    addField(u"compAddress"_qs, u"Address"_qs, address,
        check<StringValidator>(this, true, u"Please enter the company's address."_qs), "company_address");
    addField(u"primaryEmail"_qs, u"E-mail"_qs, new QLineEdit, check<EmailValidator>(this, false));
    addField(
        u"phoneNo"_qs, u"Phone"_qs, new QLineEdit, check<PhoneNumberValidator>(this, false), "primaryPhone");
    // The pick lists are read and set by name below.
    addField(u"country"_qs, u"Country"_qs, country,
        check<StringValidator>(this, true, u"Please choose the country."_qs), "");
    addField(
        u"registrationNo"_qs, u"Registration no."_qs, new QLineEdit, check<StringValidator>(this, false));
    addField(u"website"_qs, u"Website"_qs, new QLineEdit, check<StringValidator>(this, false));
    addField(u"category"_qs, u"Industry"_qs, category,
        check<StringValidator>(this, true, u"Please choose the industry."_qs), "");
    addSaveAndReset();
    load();
}

void CompanyForm::showCompany(const CompanyVo &record)
{
    pick(country, record.country());
    pick(category, record.category());
    showRecord(record);
}

void CompanyForm::takeCompany(CompanyVo &record) const
{
    takeEntries(record);
    record.setCountry(picked(country));
    record.setCategory(picked(category));
}
