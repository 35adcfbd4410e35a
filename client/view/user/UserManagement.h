#pragma once

#include "view/ManagementScreen.h"
#include "view/user/AddUser.h"
#include "view/user/EditUser.h"
#include "view/user/UserManagementCallout.h"
#include "view/user/UserManagementKind.h"
#include "view/user/viewUser.h"

// The group's users: search, view, edit, add and retire them.
class UserManagement : public ManagementScreen<UserManagementKind>
{
    Q_OBJECT

public:
    UserManagement();

    std::shared_ptr<UserVO> currentUser() const { return selected(); }

public Q_SLOTS:
    void userSearchHandler() { searchHandler(); }
};
