#pragma once

#include "toolkit/core/ObservableFlag.h"
#include "toolkit/core/ObservableText.h"
#include "view/FormScreen.h"

#include <QPointer>

class EmailValidator;
class MessageLabel;
class QLabel;
class PlaceholderLineEdit;
class QLineEdit;
class ResetAccountInfo;

// The first screen: sign in, ask for a forgotten account's details, or register a new
// company. Its message line and busy display follow class-level values that the
// commands write, so a text left while signed in is still shown after logout.
class Login : public FormScreen
{
    Q_OBJECT

public:
    Login();
    ~Login() override;

    static ObservableFlag &isBusyVisible();
    static ObservableText &message();

    // The texts the two fields carry while empty and unfocused.
    static QString userIdPlaceholder() { return tr("UserID"); }
    static QString passwordPlaceholder() { return tr("Password"); }

    // Checks the e-mail field of the account-info pop-up.
    bool validateEmail(QLineEdit *emailField);

public Q_SLOTS:
    void login();
    void resetLogin();
    void resetLoginCredentials();
    void createAccountHandler();
    void save() override { login(); }

protected:
    void createForm() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A wrapped text does not make its card taller by itself: the message line takes the
    // height its text needs at the width it has.
    void fitMessage();

    PlaceholderLineEdit *userName = nullptr;
    PlaceholderLineEdit *password = nullptr;
    QLabel *loginImage = nullptr;
    MessageLabel *messageLabel = nullptr;
    EmailValidator *emailValid = nullptr;
    QPointer<ResetAccountInfo> accountInfo;
};
