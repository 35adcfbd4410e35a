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
    setObjectName(u"resetAccountInfo"_qs);
    setProperty("role", u"card"_qs);

    auto *heading = new QLabel(u"Forgot your account?"_qs);
    heading->setProperty("role", u"heading"_qs);
    auto *hint = new QLabel(u"Your user ID and a temporary password will be mailed to this address."_qs);
    hint->setWordWrap(true);
    hint->setProperty("role", u"fieldLabel"_qs);

    emailID = new QLineEdit;
    emailID->setObjectName(u"emailID"_qs);
    emailID->setPlaceholderText(u"E-mail address"_qs);
    connect(emailID, &QLineEdit::returnPressed, this, &ResetAccountInfo::sendInfo);

    cancelBtn = new QPushButton(u"Cancel"_qs);
    cancelBtn->setObjectName(u"cancelBtn"_qs);
    connect(cancelBtn, &QPushButton::clicked, this, [this] { closePopUp(); });
    sendInfoBtn = new QPushButton(u"Send"_qs);
    sendInfoBtn->setObjectName(u"sendInfoBtn"_qs);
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
