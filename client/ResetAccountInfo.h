#pragma once

#include "toolkit/PopUp.h"

class Login;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

// The pop-up of the login screen that asks the server to mail a forgotten account's
// user name and a temporary password to its e-mail address.
class ResetAccountInfo : public PopUp
{
    Q_OBJECT

public:
    static constexpr int popUpWidth = 523;
    static constexpr int popUpHeight = 300;

    explicit ResetAccountInfo(Login *log);

    QLineEdit *emailField() const { return emailID; }

public Q_SLOTS:
    void sendInfo();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    Login *log;
    QLineEdit *emailID;
    QPushButton *sendInfoBtn;
    QPushButton *cancelBtn;
    QHBoxLayout *buttonRow = nullptr;
};
