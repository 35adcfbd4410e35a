#include "command/CallBackSaveCommand.h"

#include "model/ScreenState.h"

#include <QCoreApplication>

// Any other reply: the form stays open with its entries.
CallBackSaveCommand::CallBackSaveCommand()
    : RecordSave(
        {.savedAlert = QCoreApplication::translate("CallBackSaveCommand", "Callback Added sucessfully !"),
            .busy = &ScreenState::busy(u"AddCallBack")})
{ }
