#include "ResetAccountInfo.h"

#include "Login.h"
#include "events/VelquorEvent.h"
#include "toolkit/FormRow.h"
#include "toolkit/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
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
    // The row has no label: the prompt says what the field is for, to a screen reader too.
    emailID->setAccessibleName(emailID->placeholderText());
    connect(emailID, &QLineEdit::returnPressed, this, &ResetAccountInfo::sendInfo);

    cancelBtn = new QPushButton(tr("Cancel"));
    cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    connect(cancelBtn, &QPushButton::clicked, this, [this] { closePopUp(); });
    sendInfoBtn = new QPushButton(tr("Send"));
    sendInfoBtn->setObjectName(QStringLiteral("sendInfoBtn"));
    sendInfoBtn->setProperty("primary", true);
    connect(sendInfoBtn, &QPushButton::clicked, this, &ResetAccountInfo::sendInfo);

    buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(16);
    buttonRow->addStretch(1);
    buttonRow->addWidget(cancelBtn);
    buttonRow->addWidget(sendInfoBtn);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 20, 28, 20);
    layout->setSpacing(10);
    layout->addWidget(heading);
    layout->addWidget(hint);
    layout->addWidget(new FormRow({}, emailID));
    layout->addStretch(1);
    layout->addLayout(buttonRow);
}

void ResetAccountInfo::resizeEvent(QResizeEvent *event)
{
    PopUp::resizeEvent(event);
    // buttonRow is null until the constructor has built the row; a resize before that has nothing
    // to arrange.
    if (!buttonRow)
        return;
    // Narrower than its own size (a phone held upright), its buttons share what room there is.
    const bool narrow = event->size().width() < popUpWidth;
    for (QPushButton *button : {cancelBtn, sendInfoBtn})
        Theme::setStyleProperty(button, "narrow", narrow);
    // Index 0 is the empty stretch, 1 is Cancel and 2 is Send, in the order the constructor added
    // them. At 523 pixels or more the stretch takes the spare room and pushes the buttons right;
    // at 522 it gets none and the two buttons share it equally.
    buttonRow->setStretch(0, narrow ? 0 : 1);
    buttonRow->setStretch(1, narrow ? 1 : 0);
    buttonRow->setStretch(2, narrow ? 1 : 0);
}

void ResetAccountInfo::sendInfo()
{
    // A refused address leaves the pop-up open with the text in place, so the user can correct it.
    if (!log->validateEmail(emailID))
        return;
    VelquorEvent event(VelquorEvent::SEND_ACCOUNT_INFO_EVENT);
    event.accountInfoEmail = emailID->text(); // as typed: the server decides what it matches
    event.dispatch();
    closePopUp(true);
}
