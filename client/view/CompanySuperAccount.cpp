#include "view/CompanySuperAccount.h"

#include "VelquorUtility.h"
#include "toolkit/BusyIndicator.h"
#include "toolkit/core/Clock.h"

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
        auto *caption = new QLabel(label);
        caption->setProperty("role", u"fieldLabel"_qs);
        caption->setBuddy(edit);
        grid->addWidget(caption, row * 2, column);
        grid->addWidget(edit, row * 2 + 1, column);
        grid->setRowMinimumHeight(row * 2 + 1, 64);
    };
    field(groupName, "groupName", u"Group Name"_qs, 0, 0);
    field(ownerName, "ownerName", u"Owner Name"_qs, 0, 1);
    field(companyName, "companyName", u"Company Name"_qs, 1, 0);
    field(website, "website", u"Website"_qs, 1, 1);
    field(primaryEMail, "primaryEMail", u"Primary E-mail"_qs, 2, 0);
    field(contactNo, "contactNo", u"Contact No."_qs, 2, 1);
    setTabOrder(groupName, ownerName);
    setTabOrder(ownerName, companyName);
    setTabOrder(companyName, primaryEMail);
    setTabOrder(primaryEMail, contactNo);
    setTabOrder(contactNo, website);

    busyDisplay = new BusyIndicator;
    busyDisplay->setObjectName(u"busyDisplay"_qs);
    busyDisplay->bindTo(isBusyVisible());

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

bool CompanySuperAccount::validateEntries()
{
    return true;
}

void CompanySuperAccount::createSuperUser()
{
    if (!validateEntries())
        return;
    isBusyVisible() = true;
    const GroupVo group = groupFromEntries();
    Q_UNUSED(group);
}
