#include "Login.h"

#include "ResetAccountInfo.h"
#include "Velquor.h"
#include "VelquorUtility.h"
#include "resources/VelquorResources.h"
#include "toolkit/BusyIndicator.h"
#include "toolkit/SlideViewTransition.h"
#include "toolkit/ViewNavigator.h"
#include "view/CompanySuperAccount.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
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
    card->setFixedWidth(560);
    auto *form = new QVBoxLayout(card);
    form->setContentsMargins(40, 36, 40, 32);
    form->setSpacing(18);

    auto *heading = new QLabel(u"Sign in"_qs);
    heading->setProperty("role", u"heading"_qs);
    form->addWidget(heading);

    userName = new QLineEdit;
    userName->setObjectName(u"userName"_qs);
    password = new QLineEdit;
    password->setObjectName(u"password"_qs);
    for (QLineEdit *field : {userName, password}) {
        showPlaceholder(field, true);
        field->installEventFilter(this);
        connect(field, &QLineEdit::returnPressed, this, &Login::login);
        form->addWidget(field);
    }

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

    messageLabel = new QLabel(message().value());
    messageLabel->setObjectName(u"message"_qs);
    messageLabel->setProperty("role", u"message"_qs);
    messageLabel->setWordWrap(true);
    messageLabel->setAlignment(Qt::AlignCenter);
    connect(&message(), &ObservableText::valueChanged, messageLabel, &QLabel::setText);
    form->addWidget(messageLabel);

    busyDisplay = new BusyIndicator;
    busyDisplay->setObjectName(u"busyDisplay"_qs);
    busyDisplay->bindTo(isBusyVisible());
    form->addWidget(busyDisplay, 0, Qt::AlignHCenter);

    auto *layout = new QVBoxLayout(content());
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addStretch(1);
    layout->addWidget(card, 0, Qt::AlignHCenter);
    layout->addStretch(2);

    accountInfo = new ResetAccountInfo(this);
}

QString Login::placeholderOf(const QLineEdit *field) const
{
    return field == password ? passwordPlaceholder() : userIdPlaceholder();
}

// The placeholder is the field's own text, shown in a muted colour; the password field
// masks what is typed but not its placeholder.
void Login::showPlaceholder(QLineEdit *field, bool shown)
{
    if (shown)
        field->setText(placeholderOf(field));
    field->setProperty("placeholderShown", shown);
    if (field == password)
        field->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    field->style()->unpolish(field);
    field->style()->polish(field);
}

void Login::fieldFocusIn(QLineEdit *field)
{
    if (field->text() == placeholderOf(field))
        field->clear();
    showPlaceholder(field, false);
}

void Login::fieldFocusOut(QLineEdit *field)
{
    if (field->text().isEmpty())
        showPlaceholder(field, true);
}

bool Login::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == userName || watched == password) {
        auto *field = static_cast<QLineEdit *>(watched);
        if (event->type() == QEvent::FocusIn)
            fieldFocusIn(field);
        else if (event->type() == QEvent::FocusOut)
            fieldFocusOut(field);
    }
    return View::eventFilter(watched, event);
}

void Login::login() { }

void Login::resetLogin()
{
    userName->clear();
    password->clear();
    // Emptied fields mask again; the placeholders return as each field loses the focus.
    for (QLineEdit *field : {userName, password}) {
        if (!field->hasFocus())
            showPlaceholder(field, false);
    }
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

bool Login::validateEmail(QLineEdit *)
{
    return true;
}
