#pragma once

#include "command/SaveReading.h"

class UserVO;

// Sends a new user; on success closes the form. The new user reaches the users list with its next load.
class UserSaveCommand : public RecordSave<UserVO, &VelquorEvent::newUserVo, &VelquorDeligate::saveUser>
{
public:
    UserSaveCommand();
};
