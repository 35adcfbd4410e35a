#pragma once

#include "command/SaveReading.h"

class CallBackVo;

// Sends a changed callback; on success closes the edit form without a word, on a refusal
// shows why.
class CallBackUpdateCommand
    : public RecordSave<CallBackVo, &VelquorEvent::updateCallbackVo, &VelquorDeligate::updateCallback>
{
public:
    CallBackUpdateCommand();
};
