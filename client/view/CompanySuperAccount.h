#pragma once

#include "security/vo/GroupVo.h"
#include "toolkit/core/ObservableFlag.h"
#include "view/FormScreen.h"

// The registration form of a company that has no account yet: it creates the group and
// its super user, whose sign-in details the server mails to the primary address.
class CompanySuperAccount : public FormScreen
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
    void save() override { createSuperUser(); }

protected:
    void createForm() override;
};
