#include "Login.h"

#include "ResetAccountInfo.h"
#include "Velquor.h"
#include "VelquorUtility.h"
#include "events/VelquorEvent.h"
#include "resources/VelquorResources.h"
#include "toolkit/EmailValidator.h"
#include "toolkit/FormRow.h"
#include "toolkit/SlideViewTransition.h"
#include "toolkit/StringValidator.h"
#include "toolkit/ViewNavigator.h"
#include "util/PlaceholderLineEdit.h"
#include "view/BusyDisplay.h"
#include "view/CompanySuperAccount.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Login::Login()
{
    setTitle(u"Velquor"_qs);
}

Login::~Login() = default;

ObservableFlag &Login::isBusyVisible()
{
    static ObservableFlag flag(false);
    return flag;
}

ObservableText &Login::message()
{
    static ObservableText text;
    return text;
}

void Login::createChildren()
{
    // Action bar: registration and account recovery before the logo.
    auto *createAccount = new QPushButton(u"Register Company"_qs);
    createAccount->setObjectName(u"createAccountButton"_qs);
    connect(createAccount, &QPushButton::clicked, this, &Login::createAccountHandler);
    addActionControl(createAccount);

    auto *forgotAccount = new QPushButton(u"Forgot Account"_qs);
    forgotAccount->setObjectName(u"resetLoginCredentialsButton"_qs);
    connect(forgotAccount, &QPushButton::clicked, this, &Login::resetLoginCredentials);
    addActionControl(forgotAccount);

    loginImage = new QLabel;
    loginImage->setObjectName(u"loginImage"_qs);
    loginImage->setPixmap(VelquorResources::icon(u"logo"_qs).pixmap(48, 48));
    addActionControl(loginImage);

    // Content: one card in the middle of the screen.
    auto *card = new QFrame;
    card->setProperty("role", u"card"_qs);
    card->setFixedWidth(cardWidth);
    auto *form = new QVBoxLayout(card);
    form->setContentsMargins(cardMargin, 32, cardMargin, 28);
    form->setSpacing(18);

    auto *heading = new QLabel(u"Sign in"_qs);
    heading->setProperty("role", u"heading"_qs);
    form->addWidget(heading);

    // The placeholders are the fields' own texts; the password field masks what is typed.
    userName = new PlaceholderLineEdit(userIdPlaceholder());
    userName->setObjectName(u"userName"_qs);
    password = new PlaceholderLineEdit(passwordPlaceholder(), true);
    password->setObjectName(u"password"_qs);
    for (QLineEdit *field : {userName, password}) {
        connect(field, &QLineEdit::returnPressed, this, &Login::login);
        form->addWidget(new FormRow({}, field));
    }
    // The validators read what was entered, so a field that shows only its placeholder
    // counts as empty.
    userIDValid = new StringValidator(this);
    userIDValid->setSource(userName, "entry");
    userIDValid->setRequiredFieldError(u"Please enter your user ID."_qs);
    passowordValid = new StringValidator(this);
    passowordValid->setSource(password, "entry");
    passowordValid->setRequiredFieldError(u"Please enter your password."_qs);
    emailValid = new EmailValidator(this);
    emailValid->setRequiredFieldError(u"Please enter the e-mail address of your account."_qs);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    auto *reset = new QPushButton(u"Reset"_qs);
    reset->setObjectName(u"resetLogin"_qs);
    connect(reset, &QPushButton::clicked, this, &Login::resetLogin);
    auto *submit = new QPushButton(u"Login"_qs);
    submit->setObjectName(u"login"_qs);
    submit->setProperty("primary", true);
    connect(submit, &QPushButton::clicked, this, &Login::login);
    buttons->addWidget(reset, 1);
    buttons->addWidget(submit, 1);
    form->addLayout(buttons);

    messageLabel = new QLabel;
    messageLabel->setObjectName(u"message"_qs);
    messageLabel->setProperty("role", u"message"_qs);
    messageLabel->setWordWrap(true);
    messageLabel->setAlignment(Qt::AlignCenter);
    // A wrapped text does not make its card taller by itself: size the line to its text.
    auto fitMessage = [this](const QString &text) {
        messageLabel->setText(text);
        const int width = cardWidth - 2 * cardMargin;
        messageLabel->setFixedSize(width, text.isEmpty() ? 0 : messageLabel->heightForWidth(width));
    };
    fitMessage(message().value());
    connect(&message(), &ObservableText::valueChanged, messageLabel, fitMessage);
    form->addWidget(messageLabel);

    busyDisplay = new BusyDisplay(isBusyVisible());
    form->addWidget(busyDisplay, 0, Qt::AlignHCenter);

    auto *layout = new QVBoxLayout(content());
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addStretch(1);
    layout->addWidget(card, 0, Qt::AlignHCenter);
    layout->addStretch(2);

    accountInfo = new ResetAccountInfo(this);
}

void Login::login()
{
    if (!Validator::validateAll({userIDValid, passowordValid}))
        return;
    isBusyVisible() = true;
    VelquorEvent event(VelquorEvent::LOGIN_EVENT);
    event.userId = userName->entry().trimmed();
    event.password = password->entry().trimmed();
    event.dispatch();
    if (Velquor *app = Velquor::instance())
        app->requestLandscape();
}

void Login::resetLogin()
{
    // The placeholders return as each field loses the focus.
    userName->clear();
    password->clear();
}

void Login::resetLoginCredentials()
{
    if (accountInfo->isOpen())
        return;
    message() = QString();
    const int x = loginImage->mapTo(this, QPoint(0, 0)).x();
    accountInfo->resize(ResetAccountInfo::popUpWidth, ResetAccountInfo::popUpHeight);
    accountInfo->openAt(this, mapToGlobal(QPoint(x, 50)), true);
    accountInfo->emailField()->clear();
}

void Login::createAccountHandler()
{
    navigator()->pushView<CompanySuperAccount>({}, VelquorUtility::getSlideViewTransition());
}

bool Login::validateEmail(QLineEdit *emailField)
{
    if (emailValid->source() != emailField)
        emailValid->setSource(emailField);
    return emailValid->validate();
}
