#pragma once

#include "toolkit/View.h"
#include "toolkit/core/ObservableFlag.h"
#include "toolkit/core/ObservableText.h"

#include <QPointer>

class BusyIndicator;
class QLabel;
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
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fieldFocusIn(QLineEdit *field);
    void fieldFocusOut(QLineEdit *field);
    void showPlaceholder(QLineEdit *field, bool shown);
    QString placeholderOf(const QLineEdit *field) const;

    QLineEdit *userName = nullptr;
    QLineEdit *password = nullptr;
    QLabel *loginImage = nullptr;
    QLabel *messageLabel = nullptr;
    BusyIndicator *busyDisplay = nullptr;
    QPointer<ResetAccountInfo> accountInfo;
};
