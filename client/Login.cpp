#include "Login.h"

#include "ResetAccountInfo.h"
#include "Velquor.h"
#include "VelquorUtility.h"
#include "events/VelquorEvent.h"
#include "model/ScreenState.h"
#include "resources/VelquorResources.h"
#include "toolkit/EmailValidator.h"
#include "toolkit/MessageLabel.h"
#include "toolkit/SlideViewTransition.h"
#include "toolkit/StringValidator.h"
#include "toolkit/ViewNavigator.h"
#include "util/PlaceholderLineEdit.h"
#include "view/CompanySuperAccount.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

// isBusyVisible() is static, so its flag can be handed to the base class before this object is
// built.
Login::Login() : FormScreen(isBusyVisible(), Look::Compact)
{
    setTitle(tr("Velquor"));
}

Login::~Login() = default;

ObservableFlag &Login::isBusyVisible()
{
    return ScreenState::busy(u"Login");
}

ObservableText &Login::message()
{
    return ScreenState::loginMessage();
}

void Login::createForm()
{
    // Action bar: registration and account recovery before the logo.
    auto *createAccount = new QPushButton(tr("Register Company"));
    createAccount->setObjectName(QStringLiteral("createAccountButton"));
    connect(createAccount, &QPushButton::clicked, this, &Login::createAccountHandler);
    addActionControl(createAccount);

    auto *forgotAccount = new QPushButton(tr("Forgot Account"));
    forgotAccount->setObjectName(QStringLiteral("resetLoginCredentialsButton"));
    connect(forgotAccount, &QPushButton::clicked, this, &Login::resetLoginCredentials);
    addActionControl(forgotAccount);

    loginImage = new QLabel;
    loginImage->setObjectName(QStringLiteral("loginImage"));
    loginImage->setPixmap(VelquorResources::icon(QStringLiteral("logo")).pixmap(48, 48));
    addActionControl(loginImage);

    setHeading(tr("Sign in"));
    // The placeholders are the fields' own texts; the password field masks what is typed.
    // The validators read what was entered, so a field that shows only its placeholder
    // counts as empty.
    auto entered = [this](PlaceholderLineEdit *field, const QString &missing) {
        auto *check = new StringValidator(this);
        check->setSource(field, "entry");
        check->setRequiredFieldError(missing);
        connect(field, &QLineEdit::returnPressed, this, &FormScreen::submit);
        return check;
    };
    userName = new PlaceholderLineEdit(userIdPlaceholder());
    // Back from a sign-in the server ended: the same user signs in again.
    if (const QString offered = std::exchange(ScreenState::loginUserId(), QString()); !offered.isEmpty())
        userName->setText(offered);
    addField(QStringLiteral("userName"), {}, userName, entered(userName, tr("Please enter your user ID.")));
    password = new PlaceholderLineEdit(passwordPlaceholder(), true);
    addField(QStringLiteral("password"), {}, password, entered(password, tr("Please enter your password.")));
    emailValid = new EmailValidator(this);
    emailValid->setRequiredFieldError(tr("Please enter the e-mail address of your account."));

    addResetButton(QStringLiteral("resetLogin"), tr("Reset"));
    addSaveButton(QStringLiteral("login"), tr("Login"));

    // The answer to a sign-in, a registration or a recovery request: announced to a screen
    // reader as it comes, since it shows where a blind user is not looking.
    messageLabel = new MessageLabel;
    messageLabel->setObjectName(QStringLiteral("message"));
    messageLabel->setProperty("role", QStringLiteral("message"));
    messageLabel->setWordWrap(true);
    messageLabel->setAlignment(Qt::AlignCenter);
    // As wide as the card gives it, whatever the text's longest line.
    messageLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    messageLabel->installEventFilter(this);
    messageLabel->setMessage(message().value());
    fitMessage();
    connect(&message(), &ObservableText::valueChanged, messageLabel, [this](const QString &text) {
        messageLabel->setMessage(text);
        fitMessage();
    });
    addBelowButtons(messageLabel);

    accountInfo = new ResetAccountInfo(this);
}

bool Login::eventFilter(QObject *watched, QEvent *event)
{
    // The height depends on the width, so it is worked out again at each resize. Setting it can
    // cause another resize, but at the same width the height comes out the same and the chain
    // ends.
    if (watched == messageLabel && event->type() == QEvent::Resize)
        fitMessage();
    return FormScreen::eventFilter(watched, event);
}

void Login::fitMessage()
{
    const QString text = messageLabel->text();
    // No text means height 0, so an empty message leaves no gap of its own.
    messageLabel->setFixedHeight(text.isEmpty() ? 0 : messageLabel->heightForWidth(messageLabel->width()));
}

void Login::login()
{
    if (!validate())
        return;
    // The last answer goes as the next is asked for: the same refusal again is then a new
    // line, announced to a screen reader, not one left as it was that a blind user cannot
    // tell from no answer.
    message() = QString();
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
    reset();
}

void Login::resetLoginCredentials()
{
    if (accountInfo->isOpen())
        return;
    message() = QString();
    // The opening point takes its x from the logo's left edge, in this screen's coordinates, and a
    // fixed y of 50; both are then mapped to global coordinates.
    const int x = loginImage->mapTo(this, QPoint(0, 0)).x();
    accountInfo->resize(ResetAccountInfo::popUpWidth, ResetAccountInfo::popUpHeight);
    accountInfo->openAt(this, mapToGlobal(QPoint(x, 50)), true);
    // A fresh address without the mark of the last opening's refusal; the next send checks it.
    emailValid->setSource(nullptr);
    accountInfo->emailField()->clear();
}

void Login::createAccountHandler()
{
    navigator()->pushView<CompanySuperAccount>({}, VelquorUtility::getSlideViewTransition());
}

bool Login::validateEmail(QLineEdit *emailField)
{
    // After resetLoginCredentials() has detached the source, the first send attaches the field;
    // further sends find it attached and only validate.
    if (emailValid->source() != emailField)
        emailValid->setSource(emailField);
    return emailValid->validate();
}
