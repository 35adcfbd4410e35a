#pragma once

#include "view/user/UserForm.h"

// A new application user; the server mails them their sign-in details.
class AddUser : public UserForm
{
    Q_OBJECT

public:
    AddUser();
    ~AddUser() override;

public Q_SLOTS:
    void saveNewUser();
    void save() override { saveNewUser(); }
    // Empty fields, nothing picked.
    void restoreDefaults() { reset(); }

protected:
    void load() override;
};
