#include "command/CallBackSaveCommand.h"

#include "model/ScreenState.h"

// Any other reply: the form stays open with its entries.
CallBackSaveCommand::CallBackSaveCommand()
    : RecordSave({.savedAlert = QStringLiteral("Callback Added sucessfully !"),
        .busy = &ScreenState::busy(u"AddCallBack")})
{ }
