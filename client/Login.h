#pragma once

#include "toolkit/View.h"
#include "toolkit/core/ObservableFlag.h"
#include "toolkit/core/ObservableText.h"

#include <QPointer>

class BusyDisplay;
class EmailValidator;
class StringValidator;
class QLabel;
class PlaceholderLineEdit;
class QLineEdit;
class QPushButton;
class ResetAccountInfo;

// The first screen: sign in, ask for a forgotten account's details, or register a new
// company. Its message line and busy display follow class-level values that the
// commands write, so a text left while signed in is still shown after logout.
class Login : public View
{
    Q_OBJECT

public:
    Login();
    ~Login() override;

    static ObservableFlag &isBusyVisible();
    static ObservableText &message();

    // The texts the two fields carry while empty and unfocused.
    static QString userIdPlaceholder() { return u"UserID"_qs; }
    static QString passwordPlaceholder() { return u"Password"_qs; }

    // Checks the e-mail field of the account-info pop-up.
    bool validateEmail(QLineEdit *emailField);

public Q_SLOTS:
    void login();
    void resetLogin();
    void resetLoginCredentials();
    void createAccountHandler();

protected:
    void createChildren() override;

private:
    static constexpr int cardWidth = 600;
    static constexpr int cardMargin = 40;

    PlaceholderLineEdit *userName = nullptr;
    PlaceholderLineEdit *password = nullptr;
    QLabel *loginImage = nullptr;
    QLabel *messageLabel = nullptr;
    BusyDisplay *busyDisplay = nullptr;
    StringValidator *userIDValid = nullptr;
    StringValidator *passowordValid = nullptr;
    EmailValidator *emailValid = nullptr;
    QPointer<ResetAccountInfo> accountInfo;
};
