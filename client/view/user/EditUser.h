#pragma once

#include "view/user/UserForm.h"

#include <memory>

// Changes one application user. Like the company form it works on the model's own record;
// a save makes the user active again, so a deleted user can be brought back.
class EditUser : public UserForm
{
    Q_OBJECT

public:
    EditUser();
    ~EditUser() override;

    const std::shared_ptr<UserVO> &newUser() const { return m_newUser; }

public Q_SLOTS:
    // The record into the rows (at creation and on reset).
    void loadUserDetailsHandler();
    void saveNewUser();
    void save() override { saveNewUser(); }
    void reset() override { loadUserDetailsHandler(); }

protected:
    void load() override { loadUserDetailsHandler(); }

private:
    std::shared_ptr<UserVO> m_newUser;
};
