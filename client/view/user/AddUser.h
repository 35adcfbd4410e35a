#pragma once

#include "view/MasterDataForm.h"

class UserFields;

// A new application user; the server mails them their sign-in details.
class AddUser : public MasterDataForm
{
    Q_OBJECT

public:
    AddUser();
    ~AddUser() override;

    UserFields *fields() const { return m_fields; }

public Q_SLOTS:
    void saveNewUser();
    void restoreDefaults();

protected:
    void createFields() override;

private:
    UserFields *m_fields = nullptr;
};
