#pragma once

#include "command/SaveReading.h"

class UserVO;

// Sends a new user; on success reloads the users and closes the form.
class UserSaveCommand : public RecordSave<UserVO, &VelquorEvent::newUserVo, &VelquorDeligate::saveUser>
{
public:
    UserSaveCommand();
};
