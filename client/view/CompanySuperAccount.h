#pragma once

#include "toolkit/View.h"
#include "toolkit/core/ObservableFlag.h"

// The registration form of a company that has no account yet: it creates the group and
// its super user, whose sign-in details the server mails to the primary address.
class CompanySuperAccount : public View
{
    Q_OBJECT

public:
    CompanySuperAccount();
    ~CompanySuperAccount() override;

    static ObservableFlag &isBusyVisible();

protected:
    void createChildren() override;
};
