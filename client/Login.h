#pragma once

#include "toolkit/View.h"
#include "toolkit/core/ObservableFlag.h"
#include "toolkit/core/ObservableText.h"

class QLabel;
class QLineEdit;
class QPushButton;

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

protected:
    void createChildren() override;
};
