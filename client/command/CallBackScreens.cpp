/*
 * Reaches the screens by name text alone, so renaming a screen means changing its string here; the
 * compiler will not notice.
 */
#include "command/CallBackScreens.h"

#include "model/ScreenState.h"
#include "toolkit/core/ObservableFlag.h"

void CallBackScreens::lowerAssignBusy()
{
    ScreenState::busy(u"AssignCallBack", true) = false;
}

void CallBackScreens::lowerHistoryBusy()
{
    ScreenState::busy(u"EmployeeCallBackHistory", true) = false;
}

void CallBackScreens::openHistory()
{
    ScreenState::openPopUp(u"EmployeeCallBackHistory");
}
