#include "view/CompanySuperAccount.h"

#include "events/VelquorEvent.h"
#include "toolkit/EmailValidator.h"
#include "toolkit/PhoneNumberValidator.h"
#include "toolkit/StringValidator.h"
#include "toolkit/core/Clock.h"

#include <QFrame>
#include <QLineEdit>

CompanySuperAccount::CompanySuperAccount() : FormScreen(isBusyVisible())
{
    setTitle(u"Company Super Account"_qs);
}

CompanySuperAccount::~CompanySuperAccount() = default;

ObservableFlag &CompanySuperAccount::isBusyVisible()
{
    static ObservableFlag flag(false);
    return flag;
}

void CompanySuperAccount::createForm()
{
    card()->setObjectName(u"registrationCard"_qs);
    setIntro(u"The super user's sign-in details are mailed to the primary e-mail address."_qs);

    // One column, in the order the validators check the entries.
    auto check = [this](Validator *check, const QString &missing) {
        check->setRequiredFieldError(missing);
        return check;
    };
    addField(u"groupName"_qs, u"Group Name"_qs, new QLineEdit,
        check(new StringValidator(this), u"Please enter the group name."_qs));
    addField(u"ownerName"_qs, u"Owner Name"_qs, new QLineEdit,
        check(new StringValidator(this), u"Please enter the owner's name."_qs), "owner");
    addField(u"companyName"_qs, u"Company Name"_qs, new QLineEdit,
        check(new StringValidator(this), u"Please enter the company name."_qs));
    addField(u"primaryEMail"_qs, u"Primary E-mail"_qs, new QLineEdit,
        check(new EmailValidator(this), u"Please enter the primary e-mail address."_qs));
    addField(u"contactNo"_qs, u"Contact No."_qs, new QLineEdit,
        check(new PhoneNumberValidator(this), u"Please enter a contact phone number."_qs));
    addField(u"website"_qs, u"Website"_qs, new QLineEdit,
        check(new StringValidator(this), u"Please enter the website."_qs));

    addCancelButton(u"cancelBtn"_qs, u"Cancel"_qs);
    addSaveButton(u"createAccountBtn"_qs, u"Register"_qs);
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
