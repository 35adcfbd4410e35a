#pragma once

#include "security/vo/GroupVo.h"
#include "toolkit/View.h"
#include "toolkit/core/ObservableFlag.h"

class BusyDisplay;
class Validator;
class QLineEdit;
class QPushButton;

// The registration form of a company that has no account yet: it creates the group and
// its super user, whose sign-in details the server mails to the primary address.
class CompanySuperAccount : public View
{
    Q_OBJECT

public:
    CompanySuperAccount();
    ~CompanySuperAccount() override;

    static ObservableFlag &isBusyVisible();

    // The record the register button sends, from the entries as typed.
    GroupVo groupFromEntries() const;

public Q_SLOTS:
    void createSuperUser();

protected:
    void createChildren() override;

private:
    QLineEdit *groupName = nullptr;
    QLineEdit *ownerName = nullptr;
    QLineEdit *companyName = nullptr;
    QLineEdit *primaryEMail = nullptr;
    QLineEdit *contactNo = nullptr;
    QLineEdit *website = nullptr;
    QPushButton *createAccountBtn = nullptr;
    QPushButton *cancelBtn = nullptr;
    BusyDisplay *busyDisplay = nullptr;
    Validator *groupNameValid = nullptr;
    Validator *ownerValid = nullptr;
    Validator *companyNameValid = nullptr;
    Validator *primaryEmailValid = nullptr;
    Validator *contactValid = nullptr;
    Validator *websiteValid = nullptr;
};
