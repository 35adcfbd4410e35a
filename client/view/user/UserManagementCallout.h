#pragma once

#include "view/ManagementCalloutOf.h"
#include "view/user/UserManagementKind.h"

// View, edit and delete for the user a long press on the list chose.
class UserManagementCallout : public ManagementCalloutOf<UserManagementKind>
{
    Q_OBJECT

public:
    explicit UserManagementCallout(QWidget *parent = nullptr);

    std::shared_ptr<UserVO> currentUser() const { return current(); }
};
