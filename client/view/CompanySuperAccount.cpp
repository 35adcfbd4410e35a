/*
 * Declares the registration form's fields and turns its entries into a GroupVo. FormScreen builds
 * the card, calls createForm() once and then arranges the rows and buttons. A tap on the register
 * button passes FormScreen::submit() and save() to reach createSuperUser(), which validates,
 * raises the busy flag and dispatches the event with the record.
 */
#include "view/CompanySuperAccount.h"

#include "events/VelquorEvent.h"
#include "model/ScreenState.h"
#include "toolkit/EmailValidator.h"
#include "toolkit/PhoneNumberValidator.h"
#include "toolkit/StringValidator.h"
#include "toolkit/core/Clock.h"

#include <QFrame>
#include <QLineEdit>

// The flag comes from a static function, so it can be handed to the base class before this object
// is built.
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
    card()->setObjectName(QStringLiteral("registrationCard"));
    setIntro(tr("The super user's sign-in details are mailed to the primary e-mail address."));

    // One column, in the order the validators check the entries.
    auto check = [this](Validator *check, const QString &missing) {
        // Returns the validator, so that it can be created, given its message and passed on in one
        // expression.
        check->setRequiredFieldError(missing);
        return check;
    };
    addField(QStringLiteral("groupName"), tr("Group Name"), new QLineEdit,
        check(new StringValidator(this), tr("Please enter the group name.")));
    // The last argument names the record property this entry fills; the other fields use their
    // object name for that.
    addField(QStringLiteral("ownerName"), tr("Owner Name"), new QLineEdit,
        check(new StringValidator(this), tr("Please enter the owner's name.")), "owner");
    addField(QStringLiteral("companyName"), tr("Company Name"), new QLineEdit,
        check(new StringValidator(this), tr("Please enter the company name.")));
    addField(QStringLiteral("primaryEMail"), tr("Primary E-mail"), new QLineEdit,
        check(new EmailValidator(this), tr("Please enter the primary e-mail address.")));
    addField(QStringLiteral("contactNo"), tr("Contact No."), new QLineEdit,
        check(new PhoneNumberValidator(this), tr("Please enter a contact phone number.")));
    addField(QStringLiteral("website"), tr("Website"), new QLineEdit,
        check(new StringValidator(this), tr("Please enter the website.")));

    addCancelButton(QStringLiteral("cancelBtn"), tr("Cancel"));
    addSaveButton(QStringLiteral("createAccountBtn"), tr("Register"));
}

GroupVo CompanySuperAccount::groupFromEntries() const
{
    GroupVo group;
    // Copies each entry into the writable property of the same name; the two values set below have
    // no field on the form.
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
    // Raised before the dispatch: while it is true, submit() ignores further taps, so the group is
    // not sent twice.
    isBusyVisible() = true;
    VelquorEvent event(VelquorEvent::CREATE_SUPER_ACCOUNT_EVENT);
    // Shared ownership lets a handler keep the record after this local event is gone.
    event.newGroupVo = std::make_shared<GroupVo>(groupFromEntries());
    event.dispatch();
}
