#pragma once

#include "command/SaveReading.h"

class UserVO;

// Sends a changed (or deleted) user; on success reloads the users, pops the top view and confirms.
class UserEditCommand : public RecordSave<UserVO, &VelquorEvent::newUserVo, &VelquorDeligate::updateUser>
{
public:
    UserEditCommand();
};
