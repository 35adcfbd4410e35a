#include "command/CallBackSaveCommand.h"

#include "model/ScreenState.h"

#include <QCoreApplication>

// Any other reply: the form stays open with its entries, and the server's words say why (an
// assignee who has left or moved to another team since the users were loaded); a refusal
// without a word would leave the user tapping Save again and again.
CallBackSaveCommand::CallBackSaveCommand()
    : RecordSave(
        {.savedAlert = QCoreApplication::translate("CallBackSaveCommand", "Callback Added sucessfully !"),
            .refusalAlert = true,
            .busy = &ScreenState::busy(u"AddCallBack")})
{ }
