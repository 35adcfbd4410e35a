#include "view/CompanySuperAccount.h"

#include "events/VelquorEvent.h"
#include "model/ScreenState.h"
#include "toolkit/EmailValidator.h"
#include "toolkit/PhoneNumberValidator.h"
#include "toolkit/StringValidator.h"
#include "toolkit/core/Clock.h"

#include <QFrame>
#include <QLineEdit>

CompanySuperAccount::CompanySuperAccount() : FormScreen(isBusyVisible())
{
    setTitle(tr("Company Super Account"));
}

CompanySuperAccount::~CompanySuperAccount() = default;

ObservableFlag &CompanySuperAccount::isBusyVisible()
{
    return ScreenState::busy(u"CompanySuperAccount");
}

void CompanySuperAccount::createForm()
{
    card()->setObjectName(u"registrationCard"_qs);
    setIntro(tr("The super user's sign-in details are mailed to the primary e-mail address."));

    // One column, in the order the validators check the entries.
    auto check = [this](Validator *check, const QString &missing) {
        check->setRequiredFieldError(missing);
        return check;
    };
    addField(u"groupName"_qs, tr("Group Name"), new QLineEdit,
        check(new StringValidator(this), tr("Please enter the group name.")));
    addField(u"ownerName"_qs, tr("Owner Name"), new QLineEdit,
        check(new StringValidator(this), tr("Please enter the owner's name.")), "owner");
    addField(u"companyName"_qs, tr("Company Name"), new QLineEdit,
        check(new StringValidator(this), tr("Please enter the company name.")));
    addField(u"primaryEMail"_qs, tr("Primary E-mail"), new QLineEdit,
        check(new EmailValidator(this), tr("Please enter the primary e-mail address.")));
    addField(u"contactNo"_qs, tr("Contact No."), new QLineEdit,
        check(new PhoneNumberValidator(this), tr("Please enter a contact phone number.")));
    addField(u"website"_qs, tr("Website"), new QLineEdit,
        check(new StringValidator(this), tr("Please enter the website.")));

    addCancelButton(u"cancelBtn"_qs, tr("Cancel"));
    addSaveButton(u"createAccountBtn"_qs, tr("Register"));
}

GroupVo CompanySuperAccount::groupFromEntries() const
{
    GroupVo group;
    takeEntries(group);
    group.createdOn = Clock::now();
    group.isActive = true;
    return group;
}

void CompanySuperAccount::createSuperUser()
{
    // All six run, in the order of the form, so that every refused field is marked.
    if (!validate())
        return;
    isBusyVisible() = true;
    VelquorEvent event(VelquorEvent::CREATE_SUPER_ACCOUNT_EVENT);
    event.newGroupVo = std::make_shared<GroupVo>(groupFromEntries());
    event.dispatch();
}
