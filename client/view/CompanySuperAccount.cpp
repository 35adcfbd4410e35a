#include "view/CompanySuperAccount.h"

#include "VelquorUtility.h"
#include "events/VelquorEvent.h"
#include "toolkit/EmailValidator.h"
#include "toolkit/Form.h"
#include "toolkit/FormRow.h"
#include "toolkit/PhoneNumberValidator.h"
#include "toolkit/StringValidator.h"
#include "toolkit/core/Clock.h"
#include "view/BusyDisplay.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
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
    card->setObjectName(u"registrationCard"_qs);
    // As wide as a landscape tablet allows, narrower in portrait.
    card->setMaximumWidth(900);

    // One column, in the order the validators check the entries.
    auto *form = new Form;
    auto field = [form](QLineEdit *&edit, const char *name, const QString &label) {
        edit = new QLineEdit;
        edit->setObjectName(QString::fromLatin1(name));
        form->addRow(label, edit)->setRequired(true);
    };
    field(groupName, "groupName", u"Group Name"_qs);
    field(ownerName, "ownerName", u"Owner Name"_qs);
    field(companyName, "companyName", u"Company Name"_qs);
    field(primaryEMail, "primaryEMail", u"Primary E-mail"_qs);
    field(contactNo, "contactNo", u"Contact No."_qs);
    field(website, "website", u"Website"_qs);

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
    createAccountBtn = new QPushButton(u"Register"_qs);
    createAccountBtn->setObjectName(u"createAccountBtn"_qs);
    createAccountBtn->setProperty("primary", true);
    connect(createAccountBtn, &QPushButton::clicked, this, &CompanySuperAccount::createSuperUser);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    // In a holder of its own, so the display keeps its place in the row.
    auto *busyHolder = new QWidget;
    auto *busyLayout = new QHBoxLayout(busyHolder);
    busyLayout->setContentsMargins(0, 0, 0, 0);
    busyLayout->addWidget(busyDisplay);
    buttons->addWidget(busyHolder);
    buttons->addStretch(1);
    buttons->addWidget(cancelBtn);
    buttons->addWidget(createAccountBtn);

    auto *intro
        = new QLabel(u"The super user's sign-in details are mailed to the primary e-mail address."_qs);
    intro->setWordWrap(true);
    intro->setProperty("role", u"fieldLabel"_qs);

    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(40, 24, 48, 24);
    column->setSpacing(12);
    column->addWidget(intro);
    column->addWidget(form);
    column->addLayout(buttons);

    // The form scrolls when the screen is too short for it, or the soft keyboard covers
    // part of it, rather than squeezing its fields.
    auto *page = new QWidget;
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(card, 100);
    row->addStretch(1);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(24, 16, 24, 16);
    pageLayout->addStretch(1);
    pageLayout->addLayout(row);
    pageLayout->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"registrationScroll"_qs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The screen's own background shows through.
    scroll->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_qs);
    scroll->setWidget(page);
    QScroller::grabGesture(scroll->viewport(), QScroller::TouchGesture);

    auto *layout = new QVBoxLayout(content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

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
