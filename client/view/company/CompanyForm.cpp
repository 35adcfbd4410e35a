/*
 * Lays out the company rows on top of MasterDataForm and carries a CompanyVo into and out of them.
 * createFields() adds the rows and ends with load(), where the add or edit form decides what to
 * show. Most values travel through the base's showRecord() and takeEntries(); country and industry
 * are added with an empty record name and handled here by picked() and pick(). showCompany() and
 * takeCompany() therefore need createFields() to have run, because both pick lists are null until
 * then.
 */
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
// The validator type must be written out at each call, as it cannot be deduced from the arguments.
// The owner becomes the QObject parent and so deletes the validator with itself.
template <class Check> Check *check(QObject *owner, bool required, const QString &missing = {})
{
    auto *check = new Check(owner);
    check->setRequired(required);
    // With no text given, the validator keeps whatever message it already has.
    if (!missing.isEmpty())
        check->setRequiredFieldError(missing);
    return check;
}

// No selection comes back as a null QString, the form that pick() reads as "select nothing".
QString picked(const MobileComboBox *combo)
{
    const QVariant item = combo->selectedItem();
    return item.isValid() ? item.toString() : QString();
}

// Only a null name clears the selection; an empty non-null one is passed on as a value.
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
    // Tied to the combo box as context, so the connection ends with it; each signal fetches the
    // model's current list afresh.
    connect(model, &VelquorModel::allCountriesListChanged, country,
        [this, model] { country->setDataProvider(model->allCountriesList()); });
    country->setPrompt(tr("Choose the country"));
    category = new MobileComboBox;
    category->setDataProvider(Constants::categoryArr());
    category->setPrompt(tr("Choose the industry"));
    auto *address = new QPlainTextEdit;
    // Lets Tab leave the address instead of typing a tab character into it.
    address->setTabChangesFocus(true);
    address->setFixedHeight(110);

    addField(QStringLiteral("companyName"), tr("Company name"), new QLineEdit,
        check<StringValidator>(this, true, tr("Please enter the company name.")));
    // The last argument gives the record's name for the value where it differs from the field's:
    // compAddress is stored as company_address, and phoneNo below as primaryPhone.
    addField(QStringLiteral("compAddress"), tr("Address"), address,
        check<StringValidator>(this, true, tr("Please enter the company's address.")), "company_address");
    addField(QStringLiteral("primaryEmail"), tr("E-mail"), new QLineEdit, check<EmailValidator>(this, false));
    addField(QStringLiteral("phoneNo"), tr("Phone"), new QLineEdit, check<PhoneNumberValidator>(this, false),
        "primaryPhone");
    // The pick lists are read and set by name below.
    addField(QStringLiteral("country"), tr("Country"), country,
        check<StringValidator>(this, true, tr("Please choose the country.")), "");
    addField(QStringLiteral("registrationNo"), tr("Registration no."), new QLineEdit,
        check<StringValidator>(this, false));
    addField(QStringLiteral("website"), tr("Website"), new QLineEdit, check<StringValidator>(this, false));
    addField(QStringLiteral("category"), tr("Industry"), category,
        check<StringValidator>(this, true, tr("Please choose the industry.")), "");
    addSaveAndReset();
    // Kept last because load() fills the rows just added. It is pure virtual in this class, so
    // createFields() must run once the whole object is built, not from this constructor.
    load();
}

void CompanyForm::showCompany(const CompanyVo &record)
{
    pick(country, record.country());
    pick(category, record.category());
    showRecord(record);
}

// The base takes the text rows; the two picks are written afterwards, and an empty pick overwrites
// the record's earlier name with a null string.
void CompanyForm::takeCompany(CompanyVo &record) const
{
    takeEntries(record);
    record.setCountry(picked(country));
    record.setCategory(picked(category));
}
