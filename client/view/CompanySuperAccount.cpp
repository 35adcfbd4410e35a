#include "view/CompanySuperAccount.h"

#include "VelquorUtility.h"
#include "events/VelquorEvent.h"
#include "toolkit/EmailValidator.h"
#include "toolkit/FormRow.h"
#include "toolkit/PhoneNumberValidator.h"
#include "toolkit/StringValidator.h"
#include "toolkit/core/Clock.h"
#include "view/BusyDisplay.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CompanySuperAccount::CompanySuperAccount()
{
    setTitle(u"Company Super Account"_qs);
}

CompanySuperAccount::~CompanySuperAccount() = default;

ObservableFlag &CompanySuperAccount::isBusyVisible()
{
    static ObservableFlag flag(false);
    return flag;
}

void CompanySuperAccount::createChildren()
{
    auto *card = new QFrame;
    card->setProperty("role", u"card"_qs);
    card->setMaximumWidth(1040);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(32);
    grid->setVerticalSpacing(6);

    auto field = [&](QLineEdit *&edit, const char *name, const QString &label, int row, int column) {
        edit = new QLineEdit;
        edit->setObjectName(QString::fromLatin1(name));
        auto *formRow = new FormRow(label, edit);
        formRow->setRequired(true);
        grid->addWidget(formRow, row, column, Qt::AlignTop);
    };
    field(groupName, "groupName", u"Group Name"_qs, 0, 0);
    field(ownerName, "ownerName", u"Owner Name"_qs, 0, 1);
    field(companyName, "companyName", u"Company Name"_qs, 1, 0);
    field(website, "website", u"Website"_qs, 1, 1);
    field(primaryEMail, "primaryEMail", u"Primary E-mail"_qs, 2, 0);
    field(contactNo, "contactNo", u"Contact No."_qs, 2, 1);

    auto validator = [this](auto *check, QLineEdit *field, const QString &missing) {
        check->setSource(field);
        check->setRequiredFieldError(missing);
        return check;
    };
    groupNameValid = validator(new StringValidator(this), groupName, u"Please enter the group name."_qs);
    ownerValid = validator(new StringValidator(this), ownerName, u"Please enter the owner's name."_qs);
    companyNameValid
        = validator(new StringValidator(this), companyName, u"Please enter the company name."_qs);
    primaryEmailValid
        = validator(new EmailValidator(this), primaryEMail, u"Please enter the primary e-mail address."_qs);
    contactValid
        = validator(new PhoneNumberValidator(this), contactNo, u"Please enter a contact phone number."_qs);
    websiteValid = validator(new StringValidator(this), website, u"Please enter the website."_qs);

    busyDisplay = new BusyDisplay(isBusyVisible());

    cancelBtn = new QPushButton(u"Cancel"_qs);
    cancelBtn->setObjectName(u"cancelBtn"_qs);
    connect(cancelBtn, &QPushButton::clicked, this, [] { VelquorUtility::goBack(); });
    createAccountBtn = new QPushButton(u"Create Account"_qs);
    createAccountBtn->setObjectName(u"createAccountBtn"_qs);
    createAccountBtn->setProperty("primary", true);
    connect(createAccountBtn, &QPushButton::clicked, this, &CompanySuperAccount::createSuperUser);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addWidget(busyDisplay);
    buttons->addStretch(1);
    buttons->addWidget(cancelBtn);
    buttons->addWidget(createAccountBtn);

    auto *intro = new QLabel(u"Register your company. The super user's sign-in details are sent to the "
                             u"primary e-mail address."_qs);
    intro->setWordWrap(true);
    intro->setProperty("role", u"fieldLabel"_qs);

    auto *form = new QVBoxLayout(card);
    form->setContentsMargins(40, 32, 40, 32);
    form->setSpacing(20);
    form->addWidget(intro);
    form->addLayout(grid);
    form->addLayout(buttons);

    auto *layout = new QVBoxLayout(content());
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addStretch(1);
    layout->addWidget(card, 0, Qt::AlignHCenter);
    layout->addStretch(2);

    // Tab through the entries in the order the validators check them.
    setTabOrder(groupName, ownerName);
    setTabOrder(ownerName, companyName);
    setTabOrder(companyName, primaryEMail);
    setTabOrder(primaryEMail, contactNo);
    setTabOrder(contactNo, website);
}

GroupVo CompanySuperAccount::groupFromEntries() const
{
    GroupVo group;
    group.companyName = companyName->text();
    group.contactNo = contactNo->text();
    group.createdOn = Clock::now();
    group.groupName = groupName->text();
    group.isActive = true;
    group.owner = ownerName->text();
    group.primaryEMail = primaryEMail->text();
    group.website = website->text();
    return group;
}

void CompanySuperAccount::createSuperUser()
{
    // All six run, in the order of the form, so that every refused field is marked.
    if (!Validator::validateAll(
            {groupNameValid, ownerValid, companyNameValid, primaryEmailValid, contactValid, websiteValid}))
        return;
    isBusyVisible() = true;
    VelquorEvent event(VelquorEvent::CREATE_SUPER_ACCOUNT_EVENT);
    event.newGroupVo = std::make_shared<GroupVo>(groupFromEntries());
    event.dispatch();
}
