#pragma once

#include "view/user/UserForm.h"

#include <memory>

// Changes one application user on a working copy, as the company form does: the model's
// record stays as loaded until the reload after a successful save replaces it. A save sends
// the user active again, so a deleted user can be brought back.
class EditUser : public UserForm
{
    Q_OBJECT

public:
    EditUser();
    ~EditUser() override;

    // The record as opened, and the copy that a save sends.
    const std::shared_ptr<UserVO> &oldUser() const { return m_oldUser; }
    const std::shared_ptr<UserVO> &newUser() const { return m_newUser; }

public Q_SLOTS:
    // The record as opened into a fresh working copy and the rows (at creation and on reset).
    void loadUserDetailsHandler();
    void saveNewUser();
    void save() override { saveNewUser(); }
    void reset() override { loadUserDetailsHandler(); }

protected:
    void load() override { loadUserDetailsHandler(); }

private:
    std::shared_ptr<UserVO> m_oldUser;
    std::shared_ptr<UserVO> m_newUser;
};
