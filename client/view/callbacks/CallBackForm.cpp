/*
 * Builds the rows shared by the callback forms derived from it and keeps the contact picker in
 * step with the company picker. A company pick, or one restored after the form was covered, leads
 * to offerContactsOf, which swaps in a new list of that company's active contacts. A contact pick
 * either has the derived form show its do-not-disturb warning or closes the callout. Saving is
 * left to the derived forms, which can get a checked date from futureDate.
 */
#include "view/callbacks/CallBackForm.h"

#include "VelquorUtility.h"
#include "components/mobile/MobileComboBox.h"
#include "components/mobile/events/MobileComboEvent.h"
#include "toolkit/DateSpinner.h"
#include "toolkit/DateValidator.h"
#include "toolkit/Validator.h"
#include "util/VelquorCallout.h"
#include "view/ManagementFilterModel.h"
#include "view/ReporteeChoices.h"
#include "view/ScreenChrome.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <stdexcept>

CallBackForm::CallBackForm(const QString &title, ObservableFlag &busy, ObservableFlag *awaiting)
    : FormScreen(busy, Look::Page, awaiting)
{
    setTitle(title);
}

CallBackForm::~CallBackForm() = default;

int CallBackForm::signedInUserID()
{
    const auto &user = VelquorModel::getInstance()->logedInUserInfo();
    return user ? user->userID() : 0;
}

// A derived form that overrides this has to call it before it touches the pickers, the buttons or
// the callout, since they are all null until then.
void CallBackForm::createForm()
{
    VelquorModel *model = VelquorModel::getInstance();

    ScreenChrome::addLogoutButton(*this);
    ScreenChrome::addBackAndHelp(*this);

    // Returns the plain Validator type, so the first three checks can be made and stored in one
    // step. dateValid needs its own DateValidator type and is therefore stored first and passed in
    // afterwards.
    auto required = [this](Validator *check, const QString &missing) {
        check->setRequiredFieldError(missing);
        return check;
    };
    compValid = required(new Validator(this), tr("Please choose the company."));
    empNameValid = required(new Validator(this), tr("Please choose the contact to call."));
    productValid = required(new Validator(this), tr("Please choose the product."));
    dateValid = new DateValidator(this);
    required(dateValid, tr("Please choose the date and time of the call."));

    // labelField names the property of a record that the picker shows as its text, so it has to
    // match a property of the records in the list.
    auto combo = [](const QString &labelField, QAbstractItemModel *items, const QString &prompt) {
        auto *box = new MobileComboBox;
        box->setLabelField(labelField);
        box->setDataProvider(items);
        box->setPrompt(prompt);
        return box;
    };
    // Starts empty: there are no contacts to choose from until a company is picked or a derived
    // form fills the list.
    employeCollection = new EmployeeVoList(this);
    // Named apart from the record's properties: the rows are filled by hand, not by name.
    companyName = addField(QStringLiteral("companyName"), tr("Company"),
        combo(QStringLiteral("companyName"),
            ManagementFilterModel::activeOnly(model->allGroupCompnies(), this), tr("Choose a company")),
        compValid, "");
    empName = addField(QStringLiteral("empName"), tr("Contact"),
        combo(QStringLiteral("name"), employeCollection, tr("Choose a contact of the company")), empNameValid,
        "");
    productName = addField(QStringLiteral("productName"), tr("Product"),
        combo(QStringLiteral("product_name"),
            ManagementFilterModel::activeOnly(model->allGroupProducts(), this), tr("Choose a product")),
        productValid, "");
    // The picker gets no list here; it is handed to ReporteeChoices just below. assigneeCheck is
    // virtual, so the derived form decides at this point whether the row is checked.
    assignedTo = addField(QStringLiteral("assignedTo"), tr("Assigned to"),
        combo(QStringLiteral("name"), nullptr, tr("Choose who makes the call")), assigneeCheck(), "");
    // Only users who can still take a call are offered: the server refuses the others.
    m_assignees = new ReporteeChoices(*assignedTo, ReporteeChoices::Offer::ActiveOnly, this);
    callBackDate = addField(QStringLiteral("callBackDate"), tr("Call on"), new DateSpinner, dateValid, "");
    callBackDate->setDisplayMode(DateSpinner::DateAndTime);
    callBackDate->setMinuteStepSize(5);
    details = addField(QStringLiteral("details"), tr("Details"), new QPlainTextEdit, nullptr, "");
    // Tab moves on to the next field instead of putting a tab character into the details.
    details->setTabChangesFocus(true);
    details->setMinimumHeight(96);
    details->setMaximumHeight(140);
    connect(companyName, &MobileComboBox::mobileComboChangeEvent, this, &CallBackForm::companyPicked);
    connect(empName, &MobileComboBox::mobileComboChangeEvent, this, &CallBackForm::contactPicked);

    resetBtn = addResetButton(QStringLiteral("resetBtn"), tr("Reset"));
    saveBtn = addSaveButton(QStringLiteral("saveBtn"), tr("Save"));
    message = new QLabel;
    message->setObjectName(QStringLiteral("message"));
    message->setWordWrap(true);
    message->setStyleSheet(QStringLiteral("color: #c0392b; font-size: 19px;"));
    addBelowButtons(message);

    callOut = new VelquorCallout(this);
    callOut->setObjectName(QStringLiteral("dndCallout"));
    // Wide enough that a name and the warning read on one or two lines.
    callOut->setTextWidth(380);
}

// A pick that holds no company is passed over, and the contacts offered so far stay.
void CallBackForm::companyPicked(MobileComboEvent *event)
{
    if (const auto *company = qobject_cast<const CompanyVo *>(event->selectedItem.value<QObject *>()))
        offerContactsOf(*company);
}

// The picker is moved to the new list before the old one is given up, so it is not left on a list
// that is gone. deleteLater puts the deletion off until control is back in the event loop, as this
// can run inside an event raised by a picker.
void CallBackForm::offerContactsOf(const CompanyVo &company)
{
    // A new list each time; the contact already chosen stays chosen, even one of another
    // company, and is what the save sends.
    EmployeeVoList *previous = employeCollection;
    employeCollection = new EmployeeVoList(this);
    QList<std::shared_ptr<EmployeeVo>> contacts = VelquorUtility::getEmployeesForCompany(company.companyID());
    contacts.removeIf([](const std::shared_ptr<EmployeeVo> &contact) { return !contact->isActive(); });
    employeCollection->appendRecords(contacts);
    empName->setDataProvider(employeCollection);
    previous->deleteLater();
}

void CallBackForm::entriesRestored(const QStringList &names)
{
    // A company or a contact differs from the built form only by picks in it, and a contact is
    // picked from the list of a company picked here (perhaps the one the form was filled with).
    if (!names.contains(companyName->objectName()) && !names.contains(empName->objectName()))
        return;
    // With a contact restored but no company chosen there is nothing to go by, and the list stays
    // as it was built.
    if (const auto *company = companyName->selectedRecord<CompanyVo>())
        offerContactsOf(*company);
}

// Picking a contact without do-not-disturb closes the callout, so a warning about the contact
// picked before does not stay beside the new name. A pick that holds no contact changes nothing.
void CallBackForm::contactPicked(MobileComboEvent *event)
{
    const auto *contact = qobject_cast<const EmployeeVo *>(event->selectedItem.value<QObject *>());
    if (!contact)
        return;
    if (contact->isDND_Active())
        showDoNotDisturb(*contact);
    else
        callOut->closePopUp();
}

// There are two ways to fail: isValidCallBack returns false for a date that is not ahead of now,
// and throws std::invalid_argument when there is no date to compare. Both end in a message and no
// value, so a caller has only the optional to check. On success the message line is left as it
// was.
std::optional<QDateTime> CallBackForm::futureDate(const QString &unreadable) const
{
    const QDateTime date = callBackDate->selectedDate();
    try {
        if (VelquorUtility::isValidCallBack(date))
            return date;
        message->setText(tr("Call Back must be a future date !"));
    } catch (const std::invalid_argument &) {
        message->setText(unreadable);
    }
    return std::nullopt;
}
