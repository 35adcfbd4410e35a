#pragma once

#include "view/MasterDataForm.h"

#include <memory>

class UserFields;
class UserVO;

// Changes one application user. Like the company form it works on the model's own record;
// a save makes the user active again, so a deleted user can be brought back.
class EditUser : public MasterDataForm
{
    Q_OBJECT

public:
    EditUser();
    ~EditUser() override;

    UserFields *fields() const { return m_fields; }
    const std::shared_ptr<UserVO> &newUser() const { return m_newUser; }

public Q_SLOTS:
    // Fills the inputs from the record (at creation and on reset).
    void loadUserDetailsHandler();
    void saveNewUser();

protected:
    void createFields() override;

private:
    UserFields *m_fields = nullptr;
    std::shared_ptr<UserVO> m_newUser;
};
