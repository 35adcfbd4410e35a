#pragma once

#include "command/SaveReading.h"

class UserVO;

// Sends a changed (or deleted) user; on success reloads the users, pops the top view and confirms.
// A user who changed their own account is signed in as it now is.
class UserEditCommand : public RecordSave<UserVO, &VelquorEvent::newUserVo, &VelquorDeligate::updateUser>
{
public:
    UserEditCommand();

protected:
    void kept() override;
};
