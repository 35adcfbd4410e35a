#pragma once

#include "command/SaveReading.h"

class CallBackVo;

// Sends a new callback; on success closes the add form and says so, on a refusal shows why.
class CallBackSaveCommand
    : public RecordSave<CallBackVo, &VelquorEvent::newCallbackVo, &VelquorDeligate::saveNewCallback>
{
public:
    CallBackSaveCommand();
};
