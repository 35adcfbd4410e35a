#include "ResetAccountInfo.h"

#include "Login.h"
#include "events/VelquorEvent.h"
#include "toolkit/FormRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ResetAccountInfo::ResetAccountInfo(Login *log) : PopUp(log), log(log)
{
    setObjectName(QStringLiteral("resetAccountInfo"));
    setProperty("role", QStringLiteral("card"));

    auto *heading = new QLabel(tr("Forgot your account?"));
    heading->setProperty("role", QStringLiteral("heading"));
    auto *hint = new QLabel(tr("Your user ID and a temporary password will be mailed to this address."));
    hint->setWordWrap(true);
    hint->setProperty("role", QStringLiteral("fieldLabel"));

    emailID = new QLineEdit;
    emailID->setObjectName(QStringLiteral("emailID"));
    emailID->setPlaceholderText(tr("E-mail address"));
    connect(emailID, &QLineEdit::returnPressed, this, &ResetAccountInfo::sendInfo);

    cancelBtn = new QPushButton(tr("Cancel"));
    cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    connect(cancelBtn, &QPushButton::clicked, this, [this] { closePopUp(); });
    sendInfoBtn = new QPushButton(tr("Send"));
    sendInfoBtn->setObjectName(QStringLiteral("sendInfoBtn"));
    sendInfoBtn->setProperty("primary", true);
    connect(sendInfoBtn, &QPushButton::clicked, this, &ResetAccountInfo::sendInfo);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch(1);
    buttons->addWidget(cancelBtn);
    buttons->addWidget(sendInfoBtn);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 20, 28, 20);
    layout->setSpacing(10);
    layout->addWidget(heading);
    layout->addWidget(hint);
    layout->addWidget(new FormRow({}, emailID));
    layout->addStretch(1);
    layout->addLayout(buttons);
}

void ResetAccountInfo::sendInfo()
{
    if (!log->validateEmail(emailID))
        return;
    VelquorEvent event(VelquorEvent::SEND_ACCOUNT_INFO_EVENT);
    event.accountInfoEmail = emailID->text(); // as typed: the server decides what it matches
    event.dispatch();
    closePopUp(true);
}
